/*
 * The fixed-rate road model page and its window of published rates. Load fills the summary-field
 * list from the road layer's line items, and Activate refills it when RoadLayerCount shows the
 * layer was made anew; the box and list events keep the shared globals RoadWidth, FixedRate,
 * RoadSpItem and SumItem up to date. Calc_Cmd_Click checks the boxes again and checks every name,
 * asks before replacing a file, table or item, then runs the drop lines, FixedModelLines and the
 * optional summary lines as one "tables" input. It reads the totals back through FixedTotalMg and
 * FixedTotalKm and shows them in a message or on the results page. SPRE_Fixed_Help_Frm lists one
 * study per grid row.
 */
#include "roads/SPRE_Fixed_frm.h"

#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"
#include "platform/rt/Error.h"
#include "platform/rt/Numbers.h"
#include "platform/rt/Text.h"
#include "platform/ui/Dialogs.h"
#include "roads/ReadBack.h"
#include "roads/RoadModels.h"
#include "roads/RoadResults.h"
#include "roads/SPRE_frm.h"
#include "shell/Gateway.h"
#include "shell/Globals.h"
#include "shell/VaskCalls.h"
#include "vmacnames/VmacNames.h"

namespace tributa {

using platform::rt::FormatNumber;
using platform::ui::Forms;
using platform::ui::MsgBox;
using platform::ui::vbOKOnly;

// Shared with the other model pages' Help buttons; the leading spaces place the text along the
// wide button.
const char* const kRatesHelpCaption =
    "                     Help                          (see values from other studies).";

namespace {

constexpr const char* kFixedRateField = "Sediment production rate (kg/m2/yr)";

// The text up to `digits` characters after its first point.
std::string CutAfterPoint(const std::string& text, std::size_t digits) {
  const std::size_t point = text.find('.');
  // Text without a point comes back whole, and a short tail is kept as it is: "1234.5678" with 2
  // gives "1234.56", while "12.3" stays "12.3".
  return point == std::string::npos ? text : text.substr(0, point + 1 + digits);
}

double ShownTotal(double value) { return value > 10 ? platform::rt::Round(value) : platform::rt::Round(value, 2); }

}  // namespace

SPRE_Fixed_frm::SPRE_Fixed_frm() : Form("SPRE_Fixed_frm") {
  SetCaption("Fixed rate road sediment production.");
  SetWidth(8880);
  SetHeight(6555);
  for (platform::ui::Label* label : {&Label1, &Label4, &Label5}) label->SetWordWrap(true);
  Label1.Move(120, 120, 8520, 465);
  Label2.Move(120, 720, 5400, 255);
  Text1.Move(5640, 690, 1215, 315);
  Label3.Move(120, 1155, 5400, 255);
  Text2.Move(5640, 1125, 1215, 315);
  Label4.Move(120, 1590, 5400, 885);
  Text3.Move(5640, 1590, 1815, 315);
  Label5.Move(120, 2595, 5400, 465);
  Item_list.Move(5640, 2595, 2940, 1815);
  Help_cmd.Move(120, 4530, 8460, 375);  // its caption is spaced out to the width
  Back_Cmd.Move(4395, 5025, 1335, 375);
  Calc_Cmd.Move(5850, 5025, 1335, 375);
  Cancel_cmd.Move(7305, 5025, 1335, 375);
  Run_lbl.Move(120, 5520, 8520, 450);
  Run_lbl.SetWordWrap(true);
  Label1.SetCaption("Sediment production (kg) is calculated by the input rate times road width and road length.");
  Label2.SetCaption("Input road width in meters:");
  Text1.SetText("3");
  Label3.SetCaption("Input road sediment production rate in kg/m2 yr:");
  Label4.SetCaption(
      "Name a new field to store SP in the data layer. If it already exists, it will be overwritten. Use up to 5 "
      "characters and begin with a letter. This will also be used to name a summary table, i.e. "
      "<yourtablename>tbl.");
  Text3.SetText("SPfixed");
  Label5.SetCaption("Choose a field to summarise SP, e.g. by watershed or by surface type (optional)");
  Help_cmd.SetCaption(kRatesHelpCaption);
  Back_Cmd.SetCaption("<< Back");
  Calc_Cmd.SetCaption("Calculate");
  Cancel_cmd.SetCaption("Cancel");

  Text1.LostFocus = [this] { Text1_LostFocus(); };
  Text2.LostFocus = [this] { Text2_LostFocus(); };
  Text3.LostFocus = [this] { Text3_LostFocus(); };
  // An empty SumItem means no summary table is made.
  Item_list.Click = [this] { SumItem = Item_list.Text(); };
  Help_cmd.Click = [] { ShowPublishedRates(platform::ui::vbModeless); };
  Back_Cmd.Click = [this] { Back_Cmd_Click(); };
  Calc_Cmd.Click = [this] { Calc_Cmd_Click(); };
  Cancel_cmd.Click = [this] { EndRoadWizard(*this); };
}

void SPRE_Fixed_frm::Form_Load() {
  FillForLayer();
  ShowRoadRunLine(Run_lbl);
}

void SPRE_Fixed_frm::Form_Activate() {
  // The page is refilled only for a layer made since the last fill, so showing it again otherwise
  // keeps the user's choices.
  if (layerCount_ != RoadLayerCount) FillForLayer();
  ShowRoadRunLine(Run_lbl);
}

void SPRE_Fixed_frm::FillForLayer() {
  layerCount_ = RoadLayerCount;
  // Cut to 10 characters, as Text3_LostFocus does.
  RoadSpItem = platform::com::Variant(Text3.Text().substr(0, 10));
  // RoadWidth keeps its earlier value when the box holds no usable width.
  if (auto width = TypedRoadWidth(Text1.Text())) RoadWidth = *width;
  SumItem.clear();
  Item_list.Clear();
  for (const std::string& item : ItemsTaken(DataItems(CurCover + " -line"), TableItemNameRule))
    Item_list.AddItem(item);
}

void SPRE_Fixed_frm::Text1_LostFocus() { TakeRoadWidth(Text1.Text()); }

void SPRE_Fixed_frm::Text2_LostFocus() {
  // A value too large for the 4-byte item is refused with its own reason before the text is read
  // as a number; on any refusal FixedRate keeps its earlier value.
  if (auto why = FourByteProblem(kFixedRateField, Text2.Text())) {
    MsgBox(*why, vbOKOnly, kProgramTitle);
  } else if (auto rate = platform::rt::ReadTypedNumber(Text2.Text())) {
    FixedRate = *rate;
  } else {
    MsgBox("Please enter the road SP in kg/meters squared", vbOKOnly, kProgramTitle);
  }
}

void SPRE_Fixed_frm::Text3_LostFocus() {
  std::string name = Text3.Text();
  if (name.empty()) {
    MsgBox("Please name a field beginning with a letter to store SP.", vbOKOnly, kProgramTitle);
    // An empty box keeps the earlier SP name, but the box itself stays empty.
    name = RoadSpItem.ToString();
  }
  if (name.size() > 10) name = name.substr(0, 10);
  RoadSpItem = platform::com::Variant(name);
}

void SPRE_Fixed_frm::Back_Cmd_Click() {
  Hide();
  BackToRoadPage1();
}

std::vector<std::string> FixedModelLines(double width, double rate) {
  const std::string sp = RoadSpItem.ToString();
  const std::string aat = CurCover + ".aat";
  std::vector<std::string> lines = {"additem " + aat + " " + sp + " 4 10 f 5",
                                    "additem " + aat + " " + RoadSpPerMetreItem + " 4 16 f 3", "sel " + aat,
                                    "calc " + sp + " = length * " + FormatNumber(width) + " * " + FormatNumber(rate)};
  for (std::string& line : PerMetreLines(RoadSpPerMetreItem, sp)) lines.push_back(std::move(line));
  return lines;
}

std::optional<double> FixedTotalMg(const std::string& junk2) {
  // For example "  12345.678" is trimmed and cut to "12345.67", which gives 12.34567 Mg and is
  // shown as 12.
  auto kg = platform::rt::ReadFileNumber(CutAfterPoint(platform::rt::Trim(junk2), 2));
  if (!kg) return std::nullopt;
  return ShownTotal(*kg / 1000);
}

std::optional<double> FixedTotalKm(const std::string& junk3) {
  // The metres are read as written: 8500 gives 8.5 km.
  auto metres = platform::rt::ReadFileNumber(junk3);
  if (!metres) return std::nullopt;
  return ShownTotal(*metres / 1000);
}

void SPRE_Fixed_frm::Calc_Cmd_Click() {
  const std::string sp = RoadSpItem.ToString();
  // The per-metre item's name always follows the SP name.
  RoadSpPerMetreItem = sp + kKgPerMetre;
  // The run uses what the boxes show: a text refused when its box lost the
  // focus is not replaced by an earlier value. A rate or a width of 0 or
  // below would give no or negative sediment.
  if (auto why = FourByteProblem(kFixedRateField, Text2.Text())) {
    MsgBox(*why, vbOKOnly, kProgramTitle);
    FocusIfPossible(Text2);
    return;
  }
  // Text that is no number becomes 0, so the check below refuses it; !(x > 0) also refuses NaN.
  FixedRate = platform::rt::ReadTypedNumber(Text2.Text()).value_or(0);
  if (!(FixedRate > 0)) {
    MsgBox("Please enter a sediment production rate in kg/m2.", vbOKOnly, kProgramTitle);
    FocusIfPossible(Text2);
    return;
  }
  if (auto why = RoadWidthProblem(Text1.Text())) {
    MsgBox(*why, vbOKOnly, kProgramTitle);
    FocusIfPossible(Text1);
    return;
  }
  // Read only after RoadWidthProblem has given no reason for the same text.
  RoadWidth = *platform::rt::ReadTypedNumber(Text1.Text());
  // The summary table is named from the first 10 characters of the SP name plus "tbl".
  if (!SumItem.empty()) SumTable = sp.substr(0, 10) + "tbl";
  // The checks run in order; only the first reason is shown, and the checks after it are skipped.
  vmacnames::Reason why = vmacnames::CheckCoverName("Road layer", CurCover);
  if (!why) why = vmacnames::CheckItemName("SP field", sp);
  if (!why) why = vmacnames::CheckItemName("SP per metre field", RoadSpPerMetreItem);
  if (!why && !SumItem.empty()) why = vmacnames::CheckTableItemName("Summary field", SumItem);
  if (!why && !SumItem.empty()) why = vmacnames::CheckInfoTableName("Summary table", SumTable);
  if (!why) why = RoadNameProblem("SP field", sp, DatasetKind::Item);
  if (!why) why = RoadNameProblem("SP per metre field", RoadSpPerMetreItem, DatasetKind::Item);
  if (!why && !SumItem.empty()) why = RoadNameProblem("Summary table", SumTable, DatasetKind::Table);
  if (!why) why = SummaryItemProblem(sp);
  if (why) {
    MsgBox(*why, vbOKOnly, kProgramTitle);
    return;
  }
  // Each question below returns without a run when the user declines, so nothing is dropped or
  // written before all of them are answered.
  if (!SumItem.empty() && !MayReplaceFile(SumTable + ".txt")) return;

  if (!UseRoadDataWorkspace()) return;
  if (!SumItem.empty() && !MayReplaceSummaryTable(SumTable)) return;
  const auto held = ArcItemsToReplace({sp, RoadSpPerMetreItem}, "This run writes the sediment production into it");
  if (!held) return;
  SetPointer(platform::ui::vbHourglass);
  // The held items are dropped first, so the additem lines create them afresh.
  std::vector<std::string> lines = DropLines(CurCover, *held);
  for (std::string& line : FixedModelLines(RoadWidth, FixedRate)) lines.push_back(std::move(line));
  if (!SumItem.empty()) {
    const std::vector<std::string> summary = SummaryTableLines(CurCover, sp, false);
    lines.insert(lines.end(), summary.begin(), summary.end());
  }
  // "quit" ends the queued lines before they are run as the "tables" input.
  lines.push_back("quit");
  RunWithInput(lines, "tables");

  const TotalTexts totals = SumArcTotals(CurCover, sp);
  auto mg = FixedTotalMg(totals.sp);
  auto km = FixedTotalKm(totals.length);
  // The pointer is restored before any message box.
  SetPointer(platform::ui::vbDefault);
  if (!mg || !km) {
    MsgBox("The totals of the run could not be read: check the SP field and the road layer.", vbOKOnly,
           kProgramTitle);
    return;
  }
  // With no summary field the totals appear in a message; with one, the results page shows the
  // per-class table.
  if (SumItem.empty()) {
    MsgBox("Watershed: " + RoadRunWatershed() + "\nTotal SP (Mg/yr) = " + ShownNumber(*mg) +
               "\nTotal length (km) = " + ShownNumber(*km),
           vbOKOnly, kProgramTitle);
  } else {
    ShowRoadResults(*this, "Results: sediment production by fixed rate.", ShownNumber(*mg),
                    ShownNumber(*km));
  }
  EndRoadWizard(*this);
}

// ---------------------------------------------------------------- published rates

void ShowPublishedRates(int modal, platform::ui::Form* owner) {
  // A window already showing is brought to the front; a hidden one is shown again.
  if (platform::ui::Form* open = Forms::Find("SPRE_Fixed_Help_Frm"); open && open->Visible()) {
    open->ZOrder();
    return;
  }
  Forms::Get<SPRE_Fixed_Help_Frm>().Show(modal, owner);
}

std::array<std::string, 5> StudyFields(const std::string& line) {
  std::array<std::string, 5> fields;
  std::string rest = line;
  // Each field ends at a comma, and text after the last comma is dropped: "A,B,C" gives "A", "B"
  // and three empty fields.
  for (std::string& field : fields) {
    const std::size_t comma = rest.find(',');
    if (comma == std::string::npos) break;
    field = rest.substr(0, comma);
    rest = rest.substr(comma + 1);
  }
  return fields;
}

SPRE_Fixed_Help_Frm::SPRE_Fixed_Help_Frm() : Form("SPRE_Fixed_Help_Frm") {
  SetCaption("Fixed Rate Model Help");
  SetWidth(12060);
  SetHeight(4935);
  MSFlexGrid1.Move(120, 120, 11700, 3735);
  Get_Refs_Cmd.Move(8070, 3975, 1815, 375);
  Close_cmd.Move(10005, 3975, 1815, 375);
  // Five columns with one fixed heading row; the grid grows as the file is read.
  MSFlexGrid1.SetCols(5);
  MSFlexGrid1.SetRows(2);
  MSFlexGrid1.SetFixedRows(1);
  MSFlexGrid1.SetFixedCols(0);
  Get_Refs_Cmd.SetCaption("Get References");
  Close_cmd.SetCaption("Close");
  Get_Refs_Cmd.Click = [] { Forms::Get<Rd_Erosion_Refs_frm>().Show(); };
  Close_cmd.Click = [this] { Hide(); };
}

void SPRE_Fixed_Help_Frm::Form_Load() {
  const double widths[] = {2000, 2800, 1800, 1800, 3000};
  for (int c = 0; c < 5; ++c) MSFlexGrid1.SetColWidth(c, widths[c]);
  MSFlexGrid1.SetRowHeight(0, 800);
  const char* headings[] = {"Location", "Traffic & Slope", "Erosion Rate", "Sed. Prod. (kg/m2 yr)", "Reference"};
  for (int c = 0; c < 5; ++c) MSFlexGrid1.SetTextMatrix(0, c, headings[c]);
  // The heading cells of columns 3 and 2 get their own alignment, then the current column goes
  // back to 0.
  MSFlexGrid1.SetRow(0);
  MSFlexGrid1.SetCol(3);
  MSFlexGrid1.SetCellAlignment(7);
  MSFlexGrid1.SetCol(2);
  MSFlexGrid1.SetCellAlignment(4);
  MSFlexGrid1.SetCol(0);

  const std::string path = platform::files::AppPath() + "\\textfiles\\roaderosion.txt";
  try {
    platform::files::TextStream in = platform::files::TextStream::Open(path, platform::files::IOMode::ForReading);
    // Study k goes into row k below the heading; afterwards the rows are set to k+2, so row k+1
    // exists for the next line and one empty row stays at the bottom.
    for (int k = 1; !in.AtEndOfStream(); ++k) {
      const auto fields = StudyFields(in.ReadLine());
      for (int j = 0; j < 5; ++j) MSFlexGrid1.SetTextMatrix(k, j, fields[static_cast<std::size_t>(j)]);
      MSFlexGrid1.SetRows(k + 2);
    }
  } catch (const platform::rt::RuntimeError& e) {
    MsgBox("The table of published rates " + path + " could not be read (" + e.description() + ").",
           vbOKOnly + platform::ui::vbExclamation, kProgramTitle);
  }
}

VARNELL_REGISTER_FORM(SPRE_Fixed_frm)
VARNELL_REGISTER_FORM(SPRE_Fixed_Help_Frm)

}  // namespace tributa
