#include "roads/SPRE_ENF_frm.h"

#include "platform/files/TextFile.h"
#include "platform/rt/Error.h"
#include "platform/rt/Numbers.h"
#include "platform/rt/ScopedValue.h"
#include "platform/ui/Dialogs.h"
#include "roads/Erosivity_frm.h"
#include "roads/ReadBack.h"
#include "roads/RoadModels.h"
#include "shell/Gateway.h"
#include "shell/Globals.h"
#include "shell/VaskCalls.h"
#include "shell/WorkNames.h"
#include "vmacnames/VmacNames.h"

namespace tributa {

using platform::rt::FormatNumber;
using platform::ui::Forms;
using platform::ui::MsgBox;
using platform::ui::vbOKOnly;

namespace {

// Nothing given: empty, or the one space the form shows in a box or keeps
// for a list with nothing chosen.
bool IsNotGiven(const std::string& s) { return s.empty() || s == " "; }

bool IsConstantGrade(const std::string& s) { return s == "0" || s == "1"; }

constexpr const char* kConverterField = "Storm erosivity to convert (hundreds of foot tonf inch per acre hour)";
constexpr const char* kStormEnergyField = "Storm erosivity SE (MJ mm ha-1 hr-1)";

constexpr const char* kStormEnergyMessage =
    "Please enter a value for storm energy in megajoule millimeters per hectare per hour (MJ mm ha-1 hr-1) ";

}  // namespace

SPRE_ENF_frm::SPRE_ENF_frm() : Form("SPRE_ENF_frm") {
  SetCaption("Road Sediment Production Model - SN");
  SetWidth(8880);
  SetHeight(8025);
  for (platform::ui::Label* label : {&Label4, &Label5, &Label6, &Label8, &Run_lbl}) label->SetWordWrap(true);
  // Steps 8 to 10 as three lists side by side; the width; the storm
  // erosivity converter, its two boxes one under the other with their units
  // beside them; the model's equation.
  Label4.Move(120, 120, 2760, 885);
  Gradient_List.Move(120, 1125, 2760, 1995);
  Label5.Move(3000, 120, 2760, 885);
  Length_List.Move(3000, 1125, 2760, 1995);
  Label6.Move(5880, 120, 2760, 885);
  Graded_List.Move(5880, 1125, 2760, 1995);
  Label2.Move(120, 3270, 5400, 255);
  Width_Txt.Move(5640, 3240, 1215, 315);
  Label10.Move(120, 3750, 5400, 255);
  View_SE_Cmd.Move(5640, 3705, 3000, 375);
  Text1.Move(240, 4200, 1215, 315);
  Label9.Move(1575, 4230, 5400, 255);
  Label11.Move(1575, 4560, 2400, 255);
  SE_Txt.Move(240, 4860, 1215, 315);
  Label3.Move(1575, 4890, 7065, 255);
  Label7.Move(120, 5400, 8520, 255);
  Label8.Move(120, 5655, 8520, 465);
  Label12.Move(120, 6120, 8520, 255);
  Calc_Cmd.Move(5850, 6495, 1335, 375);
  Cancel_cmd.Move(7305, 6495, 1335, 375);
  Run_lbl.Move(120, 6990, 8520, 450);
  Label4.SetCaption("8. Choose a road gradient field");
  Label5.SetCaption("9. Choose a road length field");
  Label6.SetCaption("10. Choose a graded field (values 1 or 0 only) or choose a constant value of 1 or 0.");
  Label2.SetCaption("11. Select road width (m) or accept default 3m.");
  Label10.SetCaption("12. Convert and enter storm erosivity");
  Text1.SetText("1");
  Label9.SetCaption("Hundreds of foot * tonf * inch * (acre * hour)-1");
  Label11.SetCaption("Multiply by 17.02");
  Label3.SetCaption("Megajoule*millimeter* (hectare*hour)-1           [MJ mm ha-1 hr-1]");
  Label7.SetCaption("Road Sediment Production (kg/yr) SP = -356 + 106 * G + 3.3 * A*S + 0.6 * SE");
  Label8.SetCaption(
      "where S = road slope in m/m, A = area in m2, G = graded (1) or ungraded (0), and SE = annual storm energy "
      "in MJ mm ha-1 hr-1.");
  Label12.SetCaption("Negative values are converted to zero.");
  View_SE_Cmd.SetCaption("View storm erosivity maps");
  Calc_Cmd.SetCaption("Calculate");
  Cancel_cmd.SetCaption("Close");

  Gradient_List.LostFocus = [this] { GradItem = Gradient_List.Text(); };
  Length_List.LostFocus = [this] { LenItem = Length_List.Text(); };
  Graded_List.Click = [this] { Graded_List_Click(); };
  Width_Txt.LostFocus = [this] { Width_Txt_LostFocus(); };
  Text1.Change = [this] { Text1_Change(); };
  SE_Txt.Change = [this] { SE_Txt_Change(); };
  // The pair converts as it is typed, but only a whole number converts: a
  // text that is none is refused when its box is left, and at Calculate.
  Text1.LostFocus = [this] { RefuseNoNumber(Text1, kConverterField); };
  SE_Txt.LostFocus = [this] { RefuseNoNumber(SE_Txt, kStormEnergyField); };
  View_SE_Cmd.Click = [] { Forms::Get<SPRE_ENF_ChooseSE_frm>().Show(); };
  Calc_Cmd.Click = [this] { Calc_Cmd_Click(); };
  Cancel_cmd.Click = [this] { EndRoadWizard(*this); };
}

void SPRE_ENF_frm::Form_Load() {
  GradedItem.clear();
  const std::vector<std::string> names = ItemsTaken(DataItems(CurCover + " -line"), ItemNameRule);
  Graded_List.AddItem("0");
  Graded_List.AddItem("1");
  for (const std::string& item : names) {
    Gradient_List.AddItem(item);
    Length_List.AddItem(item);
    Graded_List.AddItem(item);
  }
  for (int i = 0; i < Length_List.ListCount(); ++i) {
    if (Length_List.List(i) == "LENGTH") {
      Length_List.SetListIndex(i);
      LenItem = "LENGTH";
    }
    // The gradient step's item, in any letter case as the engine finds it.
    if (SameName(Gradient_List.List(i), work::kGradientItem)) {
      Gradient_List.SetListIndex(i);
      GradItem = Gradient_List.List(i);
    }
    if (Graded_List.List(i) == "1") Graded_List.SetListIndex(i);
  }
  Width_Txt.SetText("3");
  RoadWidth = 3;
  SE_Txt.SetText(" ");
  // The pair opens as one: no storm erosivity in either unit until one is
  // typed (the design's "1" beside an empty megajoule box read as two values).
  Text1.SetText("");
  // The graded entry shown selected is the one the run takes.
  GradedItem = Graded_List.ListIndex() >= 0 ? Graded_List.Text() : std::string(" ");
  ShowRoadRunLine(Run_lbl);
}

void SPRE_ENF_frm::Form_Activate() { ShowRoadRunLine(Run_lbl); }

void SPRE_ENF_frm::Graded_List_Click() {
  GradedItem = Graded_List.Text();
  if (IsConstantGrade(GradedItem)) return;  // two numbers: nothing to test
  if (auto why = vmacnames::CheckItemName("Graded field", GradedItem)) {
    MsgBox(*why, vbOKOnly, kProgramTitle);
    return;
  }
  if (auto why = vmacnames::CheckCoverName("Road layer", CurCover)) {
    MsgBox(*why, vbOKOnly, kProgramTitle);
    return;
  }
  if (!UseRoadDataWorkspace()) return;
  RunWithInput({"select " + CurCover + ".aat",
                "reselect " + GradedItem + " ne 0 and " + GradedItem + " ne 1",
                "&sv junk = [show number select]; q;"},
               "tables");
  auto others = platform::rt::ReadFileNumber(GetVariable("junk"));
  if (others && *others > 0) {
    MsgBox("Please choose a graded item with values of one or zero only.", vbOKOnly, kProgramTitle);
    FocusIfPossible(Graded_List);
  }
}

void SPRE_ENF_frm::Width_Txt_LostFocus() {
  if (auto width = TypedRoadWidth(Width_Txt.Text())) RoadWidth = *width;
}

std::optional<std::string> ErosivityProblem(const std::string& field, const std::string& text) {
  if (auto why = NotANumberProblem(field, text)) return why;
  const auto value = platform::rt::ReadTypedNumber(text);
  if (value && *value < 0) return field + ": \"" + text + "\" is below 0; a storm erosivity is 0 or more.";
  return FourByteProblem(field, text);
}

bool SPRE_ENF_frm::RefuseNoNumber(platform::ui::TextBox& box, const char* field) {
  auto why = ErosivityProblem(field, box.Text());
  if (!why) return false;
  MsgBox(*why, vbOKOnly, kProgramTitle);
  return true;
}

void SPRE_ENF_frm::Text1_Change() {
  if (converting_) return;
  auto value = platform::rt::ReadTypedNumber(Text1.Text());
  if (!value) return;
  platform::rt::ScopedValue converting(converting_, true);
  SE_Txt.SetText(platform::rt::CStr(*value * kErosivityFactor));
}

void SPRE_ENF_frm::SE_Txt_Change() {
  if (converting_) return;
  auto value = platform::rt::ReadTypedNumber(SE_Txt.Text());
  if (!value) return;
  platform::rt::ScopedValue converting(converting_, true);
  Text1.SetText(platform::rt::CStr(*value / kErosivityFactor));
}

std::vector<std::string> EnfModelLines(double width, double stormEnergy) {
  const std::string aat = CurCover + ".aat";
  std::vector<std::string> lines = {"additem " + aat + " sn_sp 4 14 f 5",
          "additem " + aat + " sn_spkg_myr 4 14 f 5",
          "sel " + aat,
          "reselect " + GradItem + " ge 0",
          "calc sn_sp = -356 + 3.3 * " + GradItem + " * " + FormatNumber(width) + " * " + LenItem + " + 106 * " +
              GradedItem + " + 0.6 * " + FormatNumber(stormEnergy),
                                    "aselect; resel sn_sp < 0",
                                    "calc sn_sp = 0"};
  for (std::string& line : PerMetreLines("sn_spkg_myr", "sn_sp")) lines.push_back(std::move(line));
  lines.push_back("q");
  return lines;
}

std::optional<std::string> EnfRunProblem() {
  vmacnames::Reason why = vmacnames::CheckCoverName("Road layer", CurCover);
  if (!why) why = vmacnames::CheckCoverName("Road layer before the clip", UnclippedCover);
  if (!why) why = vmacnames::CheckItemName("Road gradient field", GradItem);
  if (!why) why = vmacnames::CheckItemName("Road length field", LenItem);
  if (!why && !IsConstantGrade(GradedItem)) why = vmacnames::CheckItemName("Graded field", GradedItem);
  if (!why && WsName == kAllWatersheds) why = vmacnames::CheckItemName("Watershed field", WsItem);
  if (why) return why;
  // The items the run writes into the layer, and those of the statistics
  // by watershed of a run over every watershed.
  const std::vector<std::string> made = {kEldoradoSp, kEldoradoSpPerMetre};
  why = RoadItemProblem("Road gradient field", GradItem, made);
  if (!why) why = RoadItemProblem("Road length field", LenItem, made);
  if (!why && !IsConstantGrade(GradedItem)) why = RoadItemProblem("Graded field", GradedItem, made);
  if (!why && WsName == kAllWatersheds) {
    std::vector<std::string> byWatershed = StatisticsItems({kEldoradoSp, "LENGTH"});
    byWatershed.insert(byWatershed.end(), made.begin(), made.end());
    byWatershed.push_back("MEAN-AREA");
    why = RoadItemProblem("Watershed field", WsItem, byWatershed);
  }
  return why;
}

void SPRE_ENF_frm::Restore() {
  SetEnabled(true);
  SetPointer(platform::ui::vbDefault);
}

void SPRE_ENF_frm::Calc_Cmd_Click() {
  auto width = platform::rt::ReadTypedNumber(Width_Txt.Text());
  if (!width || !(*width > 0)) {
    // A width of 0 or below would give a road of no or negative area.
    MsgBox(width ? *RoadWidthProblem(Width_Txt.Text()) : std::string("Please enter a road width value."), vbOKOnly,
           kProgramTitle);
    FocusIfPossible(Width_Txt);
    return;
  }
  RoadWidth = *width;
  // The converter's box may not hold a text that is no number: SE would
  // show what an earlier keystroke converted. SE itself is checked below.
  if (RefuseNoNumber(Text1, kConverterField)) {
    FocusIfPossible(Text1);
    return;
  }
  StormEnergy = SE_Txt.Text();
  auto stormEnergy = platform::rt::ReadTypedNumber(StormEnergy);
  if (IsNotGiven(StormEnergy) || !stormEnergy) {
    MsgBox(kStormEnergyMessage, vbOKOnly, kProgramTitle);
    FocusIfPossible(SE_Txt);
    return;
  }
  if (RefuseNoNumber(SE_Txt, kStormEnergyField)) {
    FocusIfPossible(SE_Txt);
    return;
  }
  if (IsNotGiven(GradItem) || IsNotGiven(GradedItem) || IsNotGiven(LenItem)) {
    MsgBox(" Choose a road gradient field, road length field or a graded field.", vbOKOnly, kProgramTitle);
    return;
  }
  if (auto why = EnfRunProblem()) {
    MsgBox(*why, vbOKOnly, kProgramTitle);
    return;
  }
  // With every watershed the results window writes "<layer>_spsn.txt".
  const bool everyWatershed = WsName == kAllWatersheds;
  if (everyWatershed && !MayReplaceFile(UnclippedCover + "_spsn.txt")) return;

  if (!UseRoadDataWorkspace()) return;
  // The statistics tables are named after the road layer, under names the
  // run list gives them.
  const auto statTable = MakeWorkDataset(DatasetKind::Table, work::RoadStatistics(UnclippedCover));
  if (!statTable) return;
  std::optional<std::string> wsstatTable;
  if (everyWatershed &&
      !(wsstatTable = MakeWorkDataset(DatasetKind::Table, work::RoadWatershedStatistics(UnclippedCover))))
    return;
  const auto held = ArcItemsToReplace({kEldoradoSp, kEldoradoSpPerMetre}, "This run writes the sediment production into it");
  if (!held) return;
  SetPointer(platform::ui::vbHourglass);
  std::vector<std::string> lines = DropLines(CurCover, *held);
  for (std::string& line : EnfModelLines(RoadWidth, *stormEnergy)) lines.push_back(std::move(line));
  RunWithInput(lines, "tables");

  // The totals are the sums of sediment and length, which every road layer
  // has, clipped to watersheds or not; the table adds the mean watershed
  // area only when the clip gave the arcs AREA. They are read only from
  // this run's table: a failed statistics run is a failure, never totals of
  // 0 or of the run before.
  const bool hasArea = ArcItemExists(CurCover, "AREA");
  const std::string& stat = *statTable;
  RunVmacCommand("&if [exists " + stat + " -INFO] &then; killinfo " + stat);
  RunVmacCommand("statistics " + CurCover + ".aat " + stat + ";sum sn_sp; sum length;" +
                 (hasArea ? " mean area;" : "") + " end; n; n;");
  RunVmacCommand("&dv junk junk2");
  RunWithInput({"sel " + stat + ";", "&sv junk = [SHOW record 1 item sum-sn_sp]",
                "&sv junk2 = [SHOW record 1 item sum-length]", "q"},
               "Tables");
  auto kg = platform::rt::ReadFileNumber(GetVariable("junk"));
  auto metres = platform::rt::ReadFileNumber(GetVariable("junk2"));
  KillWorkTable(stat);
  if (!kg || !metres) {
    Restore();
    MsgBox("The totals of the run could not be read: the road layer needs the items sn_sp and length.", vbOKOnly,
           kProgramTitle);
    return;
  }
  // The item the delivery step names as the road model's.
  RoadSpItem = platform::com::Variant("sn_sp");
  const double mg = platform::rt::Round(*kg / 1000, 1);
  float km = 0;
  try {
    km = platform::rt::Round(platform::rt::CSng(*metres) / 1000.0f, 1);
  } catch (const platform::rt::RuntimeError&) {
    Restore();
    MsgBox("The road length read back is out of range.", vbOKOnly, kProgramTitle);
    return;
  }

  bool byWatershed = false;
  if (everyWatershed) {
    SumItem = WsItem;
    const std::string& wsstat = *wsstatTable;
    RunVmacCommand("&if [exists " + wsstat + " -INFO] &then; killinfo " + wsstat);
    RunVmacCommand("statistics " + CurCover + ".aat " + wsstat + " " + SumItem +
                   "; sum sn_sp; sum length; mean area; end; n; n;");
    RunVmacCommand("&if ^ [exists " + wsstat + " -INFO] &then; &sv junk = 0; &else &SV junk = 1 ");
    byWatershed = platform::rt::ReadFileNumber(GetVariable("junk")) == 1.0;
  }
  SetPointer(platform::ui::vbDefault);
  MsgBox("Road sediment production calculations are complete. \nThe total sediment(Mg) produced from roads "
         "processed here is: " +
             ShownNumber(mg) + "\nThe length of roads (km) is: " +
             ShownNumber(platform::rt::FormatSingle(km)) +
             "\nSpatial data is available in coverage: " + CurCover,
         vbOKOnly, kProgramTitle);
  if (byWatershed) {
    SetEnabled(false);
    SPRE_Display_SN_Results& results = Forms::Get<SPRE_Display_SN_Results>();
    results.Show();
    results.ZOrder();
    FocusIfPossible(results.Close_cmd);
  }
  EndRoadWizard(*this);
}

std::array<std::string, 2> WatershedRow(const std::string& line) {
  // Split outside quotes: a watershed name may hold commas ("Mill, Upper").
  const std::vector<std::string> fields = UnloadedValues(line);
  std::string sp = fields.size() > 1 ? fields[1] : fields[0];  // no comma: the line stays the field
  if (auto value = platform::rt::ReadFileNumber(sp)) {
    try {
      sp = FormatNumber(platform::rt::Round(platform::rt::CSng(*value)));
    } catch (const platform::rt::RuntimeError&) {  // default: no value
      // Beyond a single: shown as written.
    }
  }
  return {fields[0], sp};
}

SPRE_Display_SN_Results::SPRE_Display_SN_Results() : Form("SPRE_Display_SN_Results") {
  SetCaption("Display Results from Empirical Roads Model of Sediment Production ");
  SetWidth(6180);
  SetHeight(4710);
  Label1.SetWordWrap(true);
  Label1.Move(120, 120, 5820, 465);
  MSFlexGrid1.Move(120, 705, 5820, 2925);
  Close_cmd.Move(4605, 3750, 1335, 375);
  MSFlexGrid1.SetCols(2);
  MSFlexGrid1.SetRows(2);
  MSFlexGrid1.SetFixedRows(1);
  MSFlexGrid1.SetFixedCols(1);
  Close_cmd.SetCaption("Close");
  Close_cmd.Click = [this] {
    if (platform::ui::Form* model = Forms::Find("SPRE_ENF_frm")) {
      model->SetEnabled(true);
      model->ZOrder();
    }
    platform::ui::Unload(*this);
  };
}

void SPRE_Display_SN_Results::Form_Load() {
  MSFlexGrid1.SetColWidth(0, 3000);
  MSFlexGrid1.SetColWidth(1, 2500);
  const std::string file = UnclippedCover + "_spsn.txt";
  MSFlexGrid1.SetRows(1);  // the heading row; each watershed adds one
  MSFlexGrid1.SetTextMatrix(0, 0, "Watershed");
  MSFlexGrid1.SetTextMatrix(0, 1, "SP (kg/yr)");
  // The unload writes into the workspace; the file is read from the data
  // directory.
  if (!UseRoadDataWorkspace()) return;
  const std::string wsstat = WorkDatasetName(DatasetKind::Table, work::RoadWatershedStatistics(UnclippedCover));
  RunWithInput({"select " + wsstat, "unload " + file + " " + WsItem + " sum-sn_sp sum-length mean-area delimited init",
                "q"},
               "tables");
  KillWorkTable(wsstat);
  Label1.SetCaption("This table was exported to the text file : " + file);
  const std::string path = DataDir + "\\" + file;
  try {
    platform::files::TextStream in = platform::files::TextStream::Open(path, platform::files::IOMode::ForReading);
    while (!in.AtEndOfStream()) {
      const auto row = WatershedRow(in.ReadLine());
      MSFlexGrid1.AddItem(row[0] + "\t" + ShownNumber(row[1]));
    }
  } catch (const platform::rt::RuntimeError& e) {
    MsgBox("The results file " + path + " could not be read (" + e.description() + ").",
           vbOKOnly + platform::ui::vbExclamation, kProgramTitle);
  }
}

VARNELL_REGISTER_FORM(SPRE_ENF_frm)
VARNELL_REGISTER_FORM(SPRE_Display_SN_Results)

}  // namespace tributa
