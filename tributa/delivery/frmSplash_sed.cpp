/*
 * Builds and drives the delivery menu form. The constructor lays out, captions and wires the
 * controls, and Form_Load disables the form when the delivery parameter file cannot be loaded. The
 * hillslope button runs three interpreter scripts under the wait form, reads the number of result
 * lines per year from the first year's table, and copies the result file into a spreadsheet report
 * that it saves. The divide button checks a length and densifies the stream arcs into a work
 * layer; only when that layer exists is it copied back over the stream coverage under the old
 * name. State passes through globals such as DataDir, StreamCover, YearBegin and YearEnd, and
 * through the interpreter variable junk.
 */
#include "delivery/frmSplash_sed.h"

#include <cmath>
#include <optional>
#include <vector>

#include "platform/files/TextFile.h"
#include "platform/rt/Error.h"
#include "platform/rt/Numbers.h"
#include "platform/rt/Text.h"
#include "platform/ui/Dialogs.h"
#include "delivery/DeliveryReport.h"
#include "delivery/SDRoads_frm.h"
#include "hillslope/ParameterFiles.h"
#include "hillslope/frmSplash_SP.h"
#include "roads/ArcDensifier.h"
#include "roads/ReadBack.h"
#include "shell/Gateway.h"
#include "shell/Globals.h"
#include "shell/HelpDocument.h"
#include "shell/PageInput.h"
#include "shell/Tell.h"
#include "shell/VaskCalls.h"
#include "shell/VmacScripts.h"
#include "shell/Wait_frm.h"
#include "shell/WorkNames.h"
#include "vmacnames/VmacNames.h"

namespace tributa {

using platform::ui::Forms;
using platform::ui::MsgBox;
using platform::ui::vbOKOnly;

namespace {

// Unloads the wait form only when Forms::Find finds it loaded, so a call with no wait form shown
// does nothing.
void UnloadWait() {
  if (platform::ui::Form* wait = Forms::Find("Wait_frm")) platform::ui::Unload(*wait);
}

// The result file of an outside script must not pass for this run's when
// the script fails: an old one is deleted before the script runs.
void DeleteOldResult(const std::string& file) {
  RunVmacCommand("&if [exists " + file + " -file] &then; &sys del " + file);
}

// Every line of a text file, or nothing when it cannot be read.
std::optional<std::vector<std::string>> ReadLines(const std::string& file) {
  // Any RuntimeError, whether on open or part way through reading, gives nullopt, so a partly read
  // file is never returned.
  try {
    auto stream = platform::files::TextStream::Open(file, platform::files::IOMode::ForReading);
    std::vector<std::string> lines;
    while (!stream.AtEndOfStream()) lines.push_back(stream.ReadLine());
    return lines;
  } catch (const platform::rt::RuntimeError&) {  // default: failure answer
    return std::nullopt;
  }
}

// The interpreter answers through the variable junk, which the &if sets to true or false; any
// other value counts as false here.
bool CoverageExists(const std::string& cover) {
  RunVmacCommand("&if [exists " + cover + " -arc] &then; &sv junk = true; &else &sv junk = false");
  return GetVariable("junk") == "true";
}

}  // namespace

frmSplash_sed::frmSplash_sed() : Form("frmSplash_sed") {
  SetWidth(12495);
  SetHeight(5835);
  // The four description labels wrap inside their fixed widths instead of running past them.
  for (platform::ui::Label* label : {&Label1, &Label3, &Label4, &Label5}) label->SetWordWrap(true);
  // The suite's picture and name in a band on the left; the heading, then
  // one row per module: its button, its description beside it.
  Frame1.Move(120, 120, 2400, 4635);
  Image1.Move(120, 240, 2160, 2160);
  Label6.Move(120, 2520, 2160, 480);
  Label6.Font().Size = 18;
  Label6.Font().Bold = true;
  Label7.Move(2760, 120, 9480, 375);
  Label7.Font().Size = 12;
  Label7.Font().Bold = true;
  SDHillslope_cmd.Move(2760, 615, 4575, 495);
  Label1.Move(7455, 615, 4800, 1515);
  DivideStreams_Cmd.Move(2760, 2250, 4575, 495);
  Label3.Move(7455, 2250, 4800, 885);
  Label4.Move(2760, 2865, 3240, 465);
  length_text.Move(6120, 2865, 1215, 315);
  SDRoads_cmd.Move(2760, 3450, 4575, 495);
  Label5.Move(7455, 3450, 4800, 1305);
  Help_cmd.Move(9465, 4875, 1335, 375);
  Close_Cmd.Move(10920, 4875, 1335, 375);
  for (platform::ui::Control* c : std::initializer_list<platform::ui::Control*>{&Image1, &Label6}) {
    c->SetContainer(Frame1);
  }
  Label6.SetCaption("SILTRA");
  Label7.SetCaption("Hillslope and Road Sediment Delivery Modules");
  Label1.SetCaption(
      "Sediment from timber harvest or fires is delivered down slope to streams. Select the same data directory that "
      "was used to calculate the sediment production. A parameter file was saved from previous calculations and "
      "those inputs will be used to calculate sediment delivery.");
  SDHillslope_cmd.SetCaption("Calculate sediment delivery from hillslopes");
  Label3.SetCaption(
      "Stream segments can be split into a user-selected length. This will increase the resolution of sediment "
      "delivery and routing through the stream network. ");
  DivideStreams_Cmd.SetCaption("Divide stream arcs into shorter lengths");
  length_text.SetText("100");
  Label4.SetCaption("Input a maximum stream arc length (meters).");
  Label5.SetCaption(
      "Sediment produced by roads within a certain distance of a stream is delivered to the stream. The user will "
      "select either a distance value or use an empirial method to calculate the distance that sediment is "
      "delivered.");
  SDRoads_cmd.SetCaption("Calculate sediment delivery from roads");
  Help_cmd.SetCaption("Help");
  Close_Cmd.SetCaption("Close");

  // Each button calls its handler through a lambda capturing this; Help needs no form state and
  // captures nothing.
  SDHillslope_cmd.Click = [this] { SDHillslope_cmd_Click(); };
  DivideStreams_Cmd.Click = [this] { DivideStreams_Cmd_Click(); };
  SDRoads_cmd.Click = [this] { SDRoads_cmd_Click(); };
  Help_cmd.Click = [] { OpenHelpDocument(SiltraHelpPath()); };
  Close_Cmd.Click = [this] { Close_Cmd_Click(); };
}

void frmSplash_sed::Form_Load() {
  // A parameter file that cannot be loaded disables the whole form, so none of its buttons can
  // start a run on missing inputs.
  if (!LoadParameterFile("frmSplash_sed")) SetEnabled(false);
}

void frmSplash_sed::SDHillslope_cmd_Click() {
  // Nothing runs and no spreadsheet starts unless ModelScriptsInstalled answers true for the
  // hillslope delivery scripts.
  if (!ModelScriptsInstalled("hillslope delivery model", HillslopeDeliveryScripts())) return;
  platform::com::Ptr<platform::com::IDispatch> app;  // this click's own, not XlApp
  std::optional<SpreadsheetReport> report;
  try {
    // The spreadsheet is started before any script runs, so a failure here stops the click before
    // minutes of grid work are spent.
    report.emplace(app);
  } catch (const platform::rt::RuntimeError& e) {
    Tell("The spreadsheet could not be started: " + e.description());
    return;
  }

  SetPointer(platform::ui::vbHourglass);
  Wait_frm& wait = Forms::Get<Wait_frm>();
  wait.Show();
  wait.Msg_txt.SetText(
      "Calculation of sediment delivery to the stream will take 3-5 minutes per 10 square kilometers, "
      "depending upon computer processing power.");
  // The climate table, the delivery grids and the per-stream sums are made by three commands in
  // this order, each built from the current globals.
  RunVmacCommand(CreateClimateSdTableCall(DataDir, ClimateName));
  wait.Msg_Txt2.SetText(
      "Creating flow direction and sediment delivery grids\r\n\r\n"
      "The sediment delivery algorithm traces all hillslope drainage paths that lead to each stream cell."
      "The total percent sediment delivered for each cell is the cumulative product of percent sediment delivered "
      "from downslope cells times the percent sediment delivered for the current cell."
      "The sediment delivered to a stream segment is the sum of the sediment delivered from all upslope cells.");
  RunVmacCommand(HillSedDelCall(DataDir));
  const std::string result = DataDir + "\\" + StreamCover + ".tbl";
  DeleteOldResult(result);
  RunVmacCommand(SumStrSdCall(DataDir, StreamCover, YearBegin, YearEnd, WsItem));

  // Result lines per year: the records of the first year's table.
  const std::string table = platform::rt::Replace(StreamCover + std::to_string(YearBegin) + ".tbl", " ", "");
  // Drops junk first, so a value left in it by an earlier command is not read as this table's
  // count.
  RunVmacCommand("&dv junk");
  RunWithInput({"select " + table, "&sv junk = [show number total]", "q"}, "tables");
  const std::string count = GetVariable("junk");
  const int years = YearEnd - YearBegin + 1;

  wait.Msg_txt.SetText("Finished processing");
  wait.Msg_Txt2.SetText("Data are displayed in MS Excel spreadsheet");
  // The wait form and hourglass go away before the checks below, so their messages are not hidden
  // behind the wait form.
  UnloadWait();
  SetPointer(platform::ui::vbDefault);

  const std::optional<double> n = platform::rt::ReadFileNumber(count);
  // The count must be a whole number from 1 to 1e6: "12" passes, while "0", "12.5" or text that is
  // not a number stop the report.
  if (!n || *n < 1 || *n != std::floor(*n) || *n > 1e6) {
    Tell("The number of result lines per year could not be read from the table " + table + " (\"" + count +
         "\"), so no report is made.");
    return;
  }
  // With YearBegin 2000, YearEnd 2002 and perYear 4, years is 3, the number format below covers
  // D6:G18 and the year labels go in rows 6, 10 and 14.
  const int perYear = static_cast<int>(*n);
  const std::optional<std::vector<std::string>> lines = ReadLines(result);
  if (!lines) {
    Tell("The result file " + result + " is missing, so no report is made.");
    return;
  }

  try {
    report->Begin("Hillslope sediment delivery");
    report->Cell(1, 1, "Total Sediment delivered to streams");
    report->Cell(3, 5, "Fine textured material ");
    report->Cell(3, 7, "Coarse textured material ");
    report->Cell(4, 3, "Number of");
    report->Cell(4, 5, "(clay and silt loams) Mg/yr");
    report->Cell(4, 7, "(sandy loam) Mg/yr");
    report->Cell(5, 1, "Year");
    report->Cell(5, 2, "Watershed");
    report->Cell(5, 3, "stream arcs");
    report->Cell(5, 4, "Length (m)");
    report->Cell(5, 5, "Total");
    report->Cell(5, 6, "");
    report->Cell(5, 7, "Total");
    report->Align("A5:G5", kXlCenter);
    report->NumberFormat("D6:G" + std::to_string(6 + perYear * years), "#,##0");
    report->AutoFit("A:G");
    // Each result line fills one row from row 6 with its five fields in columns B, C, D, E and G;
    // column F stays empty under its blank heading.
    constexpr int kColumns[] = {2, 3, 4, 5, 7};
    int row = 6;
    for (const std::string& line : *lines) {
      const std::vector<std::string> fields = ReportFields(line, 5);
      for (int i = 0; i < 5; ++i) report->Cell(row, kColumns[i], fields[static_cast<std::size_t>(i)]);
      ++row;
    }
    // Years are written every perYear rows, so they line up with the data only when the file holds
    // perYear lines for each year, in year order.
    row = 6;
    for (int year = YearBegin; year <= YearEnd; ++year) {
      report->Cell(row, 1, int32_t{year});
      row += perYear;
    }
    // Save returns the name it saved under, which goes into the message; the spreadsheet is quit
    // only after a successful save.
    const std::string saved = report->Save(kHillslopeReportFile);
    Tell(SavedReportMessage(saved));
    report->Quit();
  } catch (const platform::rt::RuntimeError& e) {
    Tell("The hillslope sediment delivery report could not be written: " + e.description());
  }
}

void frmSplash_sed::DivideStreams_Cmd_Click() {
  const std::string text = length_text.Text();
  if (text.empty()) {
    Tell("Please enter a maximum value for stream segment lengths.");
    return;
  }
  // Below 1 the division would never end.
  std::optional<int16_t> length;
  // Text that is not a number, or a number CInt cannot fit in int16_t, leaves length empty: "100"
  // gives 100, while "40000" or "abc" are refused.
  if (const std::optional<double> typed = platform::rt::ReadTypedNumber(text)) {
    try {
      length = platform::rt::CInt(*typed);
    } catch (const platform::rt::RuntimeError&) {  // default: no value
      length.reset();
    }
  }
  if (!length || *length < 1) {
    Tell("The maximum stream segment length must be a whole number of metres from 1 to 32767.");
    return;
  }
  const std::string old = StreamCover;
  // The name checked is the old cover plus the typed text, e.g. "streams" and "100" give
  // "streams100".
  if (auto why = vmacnames::CheckCoverName("Divided stream coverage", old + text)) {
    Tell(*why);
    return;
  }
  // The divided coverage is a work layer of the run: a name someone else's
  // dataset holds gives way to one of the run's own.
  const auto name = MakeWorkDataset(DatasetKind::Layer, old + text);
  // Without a name nothing changes; MaxSegLen is set only after this point.
  if (!name) return;
  const std::string divided = *name;
  MaxSegLen = *length;

  SetPointer(platform::ui::vbHourglass);
  Wait_frm& wait = Forms::Get<Wait_frm>();
  wait.Show();
  wait.Msg_txt.SetText(
      "Processing can take between 5 - 10 minutes depending on length of the stream network and computer power.");
  wait.Msg_Txt2.SetText("Errors may appear if the stream layer has already been divided. \r\n\r\n"
                        "Please click on OK for each error window and the model will continue running.");
  // DensifyArcs and RejoinArcAttributes take no arguments and run after these globals are set;
  // StreamCover holds the divided name until it is set back below.
  DensifyKind = "Streams";
  CurCover = old;
  StreamCover = divided;
  bool made = DensifyArcs();
  if (made) {
    RejoinArcAttributes();
    // A run that reports success counts only when the divided coverage really exists afterwards.
    made = CoverageExists(divided);
  }
  if (!made) {
    // The user's streams are only replaced by a divided coverage that exists.
    StreamCover = old;
    SetPointer(platform::ui::vbDefault);
    UnloadWait();
    Tell("The divided stream coverage " + divided + " could not be made; " + old + " is left as it was.");
    return;
  }
  // The old coverage is removed, the items old# and old-id are dropped from the divided coverage's
  // arc attribute table, and the divided coverage is copied under the old name, so StreamCover
  // keeps its name and gains the shorter arcs.
  RunVmacCommand("&if [exists " + old + " -arc] or [exists " + old + " -grid] &then; kill " + old + " all");
  RunVmacCommand("dropitem " + divided + ".aat " + divided + ".aat " + old + "# " + old + "-id");
  RunVmacCommand("copy " + divided + " " + old);
  StreamCover = old;
  SetPointer(platform::ui::vbDefault);
  Tell("Stream layer arcs are shortened to " + std::to_string(MaxSegLen) + "m");
  UnloadWait();
}

void frmSplash_sed::SDRoads_cmd_Click() {
  // The menu is unloaded before the road form is shown, and an empty stream or road cover gives a
  // prompt to select one instead of a name.
  platform::ui::Unload(*this);
  SDRoads_frm& form = Forms::Get<SDRoads_frm>();
  form.Pathname_lbl.SetCaption("1. The data directory is: " + DataDir);
  form.WS_Cover_lbl.SetCaption("2. The clipped watershed cover is: " + WsCover);
  form.Stream_lbl.SetCaption(StreamCover.empty() ? "3. Select a stream coverage."
                                                 : "3. The clipped stream cover is: " + StreamCover);
  form.Label2.SetCaption(RoadCover.empty() ? "4. Select a road layer."
                                           : "4. The clipped road coverage is: " + RoadCover);
  form.Show();
}

void frmSplash_sed::Close_Cmd_Click() {
  // Closing returns to frmSplash_SP rather than leaving no form shown.
  platform::ui::Unload(*this);
  Forms::Get<frmSplash_SP>().Show();
}

VARNELL_REGISTER_FORM(frmSplash_sed)

}  // namespace tributa
