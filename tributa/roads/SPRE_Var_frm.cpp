#include "roads/SPRE_Var_frm.h"

#include "platform/files/FileSystemObject.h"
#include "platform/files/TextFile.h"
#include "platform/rt/Error.h"
#include "platform/rt/Numbers.h"
#include "platform/rt/Text.h"
#include "platform/ui/Dialogs.h"
#include "roads/ReadBack.h"
#include "roads/RoadModels.h"
#include "roads/RoadResults.h"
#include "roads/SPRE_Fixed_frm.h"
#include "shell/DataFiles.h"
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

// A value of a delimited unload: quotes around it taken off, doubled ones
// made single.
std::string Unquoted(const std::string& field) {
  if (field.size() < 2 || field.front() != '"' || field.back() != '"') return field;
  std::string value;
  for (std::size_t i = 1; i + 1 < field.size(); ++i) {
    value += field[i];
    if (field[i] == '"' && field[i + 1] == '"') ++i;
  }
  return value;
}

}  // namespace

SPRE_Var_frm::SPRE_Var_frm() : Form("SPRE_Var_frm") {
  SetCaption("Sediment Production by variable rate");
  SetWidth(8880);
  SetHeight(7350);
  for (platform::ui::Label* label : {&Label3, &Label6, &Label5, &Label4}) label->SetWordWrap(true);
  // The rule at the top; the width; the class list (step 6, with the rate
  // editor's button under it) beside the summary list (step 9); the name.
  Label3.Move(120, 120, 8520, 465);
  Label2.Move(120, 720, 5400, 255);
  Text1.Move(5640, 690, 1215, 315);
  Label6.Move(120, 1155, 3960, 675);
  Item_List.Move(120, 1890, 3960, 1815);
  Assign_VarSPRE_Cmd.Move(120, 3825, 2175, 375);
  Label5.Move(4560, 1155, 4080, 675);
  Sum_Item_List.Move(4560, 1890, 4080, 1815);
  Label4.Move(120, 4320, 5400, 885);
  Text3.Move(5640, 4320, 1815, 315);
  Help_Cmd.Move(120, 5325, 8460, 375);  // its caption is spaced out to the width
  Back_Cmd.Move(4395, 5820, 1335, 375);
  Calculate_cmd.Move(5850, 5820, 1335, 375);
  Cancel_cmd.Move(7305, 5820, 1335, 375);
  Run_lbl.Move(120, 6315, 8520, 450);
  Run_lbl.SetWordWrap(true);
  Label2.SetCaption("5. Input width in meters:");
  Text1.SetText("3");
  Label6.SetCaption("6. Select a field in the data layer to assign individual SP rates:");
  Assign_VarSPRE_Cmd.SetCaption("7. Assign SP rates");
  Assign_VarSPRE_Cmd.SetEnabled(false);
  Label4.SetCaption(
      "8. Name a new field to store SP in the data layer. If it already exists, it will be overwritten. Use up to 7 "
      "characters and begin with a letter.");
  Text3.SetText("SPvar");
  Text3.SetMaxLength(7);
  Label5.SetCaption("9. Choose a field for summarising road SP (e.g., list by watershed. Optional)");
  Label3.SetCaption(
      "Sediment production (kg) is calculated by the input rate for each type times width and length.");
  Calculate_cmd.SetCaption("Calculate");
  Calculate_cmd.SetEnabled(false);
  Help_Cmd.SetCaption(kRatesHelpCaption);
  Back_Cmd.SetCaption("<< Back");
  Cancel_cmd.SetCaption("Close");

  Text1.LostFocus = [this] { Text1_LostFocus(); };
  Item_List.Click = [this] {
    // The rate editor writes the rates into the rate item: a class item of
    // that name would lose its classes to the rates.
    if (auto why = ClassItemProblem(Item_List.Text(), CurCover)) {
      MsgBox(*why, vbOKOnly, kProgramTitle);
      ClassItem.clear();
      Assign_VarSPRE_Cmd.SetEnabled(false);
      return;
    }
    ClassItem = Item_List.Text();
    Assign_VarSPRE_Cmd.SetEnabled(true);
  };
  Assign_VarSPRE_Cmd.Click = [this] { Assign_VarSPRE_Cmd_Click(); };
  Text3.LostFocus = [this] { Text3_LostFocus(); };
  Sum_Item_List.Click = [this] { SumItem = Sum_Item_List.Text(); };
  Calculate_cmd.Click = [this] { Calculate_cmd_Click(); };
  Help_Cmd.Click = [] { ShowPublishedRates(platform::ui::vbModeless); };
  Back_Cmd.Click = [this] {
    Hide();
    BackToRoadPage1();
  };
  Cancel_cmd.Click = [this] { EndRoadWizard(*this); };
}

void SPRE_Var_frm::Form_Load() {
  FillForLayer();
  ShowRoadRunLine(Run_lbl);
}

void SPRE_Var_frm::Form_Activate() {
  if (layerCount_ != RoadLayerCount) FillForLayer();
  ShowRoadRunLine(Run_lbl);
}

// The rates were given to the layer made before: the new one has none, so
// they are given again before Calculate.
void SPRE_Var_frm::FillForLayer() {
  layerCount_ = RoadLayerCount;
  if (auto width = TypedRoadWidth(Text1.Text())) RoadWidth = *width;
  RoadSpItem = platform::com::Variant(Text3.Text());
  RoadSpPerMetreItem = Text3.Text() + kKgPerMetre;
  ClassItem.clear();
  RateItem.clear();
  SumItem.clear();
  Assign_VarSPRE_Cmd.SetEnabled(false);
  Calculate_cmd.SetEnabled(false);
  Item_List.Clear();
  Sum_Item_List.Clear();
  const std::vector<std::string> items = DataItems(CurCover + " -line");
  for (const std::string& item : ItemsTaken(items, ItemNameRule)) Item_List.AddItem(item);
  for (const std::string& item : ItemsTaken(items, TableItemNameRule)) Sum_Item_List.AddItem(item);
}

void SPRE_Var_frm::Text1_LostFocus() { TakeRoadWidth(Text1.Text()); }

void SPRE_Var_frm::Text3_LostFocus() {
  if (Text3.Text().empty()) {
    MsgBox("Please name a field beginning with a letter to store SP.", vbOKOnly, kProgramTitle);
    return;
  }
  RoadSpItem = platform::com::Variant(Text3.Text());
  RoadSpPerMetreItem = Text3.Text() + kKgPerMetre;
}

void SPRE_Var_frm::Assign_VarSPRE_Cmd_Click() {
  vmacnames::Reason why = vmacnames::CheckCoverName("Road layer", CurCover);
  if (!why) why = vmacnames::CheckItemName("Rate class field", ClassItem);
  if (!why) why = ClassItemProblem(ClassItem, CurCover);
  if (why) {
    MsgBox(*why, vbOKOnly, kProgramTitle);
    return;
  }
  // The listing is written into the workspace, and the editor reads it from
  // the data directory; the editor unloads the rates into a file of its own.
  if (!MayReplaceFiles({kClassListFile, kRatesFile})) return;
  if (!UseRoadDataWorkspace()) return;
  // The rate item before anything is written: the user's own item of that
  // name is replaced only when confirmed.
  if (!TakeRateItem()) return;
  // The count is read only from this listing: after a failed one the editor
  // would show the classes of an earlier listing.
  RunVmacCommand("&dv junk");
  const std::string count = AssignAndRead("junk", "[listunique " + CurCover + " -line " + ClassItem + " " + kClassListFile + "]");
  int16_t n = 0;
  try {
    auto value = platform::rt::ReadFileNumber(count);
    n = value ? platform::rt::CInt(FormatNumber(*value)) : 0;
  } catch (const platform::rt::RuntimeError&) {  // default: no value
    n = -2;  // more classes than a count holds
  }
  if (n < 1) {
    MsgBox("Summary process sends error - too many types (-2), could not create file(-1), or empty file (0). Error "
           "= " +
               (platform::rt::ReadFileNumber(count) ? std::to_string(n) : platform::rt::Trim(count)),
           vbOKOnly, kProgramTitle);
    return;
  }
  Forms::Get<SPRE_Assign_VarRates_frm>().Show(platform::ui::vbModal, this);
  Calculate_cmd.SetEnabled(true);
}

bool TakeRateItem() {
  RateItem = RateItemOf(CurCover);
  if (auto why = vmacnames::CheckItemName("Rate field", RateItem)) {
    MsgBox(*why, vbOKOnly, kProgramTitle);
    return false;
  }
  // An item of that name this run did not make (the road layer's own,
  // copied with it) is the user's: its values are never taken for rates.
  // The one this run made keeps the rates given at an earlier opening.
  if (MadeInThisSession(DatasetKind::Item, ArcItemKey(RateItem))) return true;
  const auto held = ArcItemsToReplace({RateItem}, "This run writes the rates you give into it");
  if (!held) return false;
  const std::string aat = CurCover + ".aat";
  if (!held->empty()) RunVmacCommand("dropitem " + aat + " " + aat + " " + RateItem);
  RunVmacCommand("additem " + aat + " " + aat + " " + RateItem + " 4 10 f 5");
  return true;
}

std::vector<std::string> VarModelLines(double width) {
  const std::string sp = RoadSpItem.ToString();
  const std::string aat = CurCover + ".aat";
  std::vector<std::string> lines = {"additem " + aat + " " + sp + " 4 10 f 5",
                                    "additem " + aat + " " + RoadSpPerMetreItem + " 4 10 f 5", "sel " + aat,
                                    "calc " + sp + " = length * " + FormatNumber(width) + " * " + RateItem};
  for (std::string& line : PerMetreLines(RoadSpPerMetreItem, sp)) lines.push_back(std::move(line));
  lines.push_back("quit");
  return lines;
}

void SPRE_Var_frm::Calculate_cmd_Click() {
  const std::string sp = RoadSpItem.ToString();
  RoadSpPerMetreItem = sp + kKgPerMetre;
  const std::string table = CurCover + "." + sp;
  // The run uses the width the box shows; 0 or below would give no or
  // negative sediment.
  if (auto problem = RoadWidthProblem(Text1.Text())) {
    MsgBox(*problem, vbOKOnly, kProgramTitle);
    FocusIfPossible(Text1);
    return;
  }
  RoadWidth = *platform::rt::ReadTypedNumber(Text1.Text());
  vmacnames::Reason why = vmacnames::CheckCoverName("Road layer", CurCover);
  if (!why) why = vmacnames::CheckItemName("SP field", sp);
  if (!why) why = vmacnames::CheckItemName("SP per metre field", RoadSpPerMetreItem);
  if (!why) why = vmacnames::CheckItemName("Rate field", RateItem);
  if (!why) why = vmacnames::CheckItemName("Rate class field", ClassItem);
  if (!why) why = ClassItemProblem(ClassItem, CurCover);
  if (!why) why = vmacnames::CheckInfoTableName("Summary table", table);
  if (!why && !SumItem.empty()) why = vmacnames::CheckTableItemName("Summary field", SumItem);
  if (!why) why = RoadNameProblem("SP field", sp, DatasetKind::Item);
  if (!why) why = RoadNameProblem("SP per metre field", RoadSpPerMetreItem, DatasetKind::Item);
  if (!why) why = RoadNameProblem("Summary table", table, DatasetKind::Table);
  // The class lengths are summed by the class field.
  if (!why) why = RoadItemProblem("Rate class field", ClassItem, StatisticsItems({"LENGTH"}));
  if (!why) why = SummaryItemProblem(sp);
  if (why) {
    MsgBox(*why, vbOKOnly, kProgramTitle);
    return;
  }
  if (!MayReplaceFiles({table + ".txt", kClassFile})) return;

  if (!UseRoadDataWorkspace()) return;
  if (!MayReplaceSummaryTable(table)) return;
  const auto held = ArcItemsToReplace({sp, RoadSpPerMetreItem}, "This run writes the sediment production into it");
  if (!held) return;
  std::optional<std::string> sums;
  if (!SumItem.empty() && !(sums = MakeWorkDataset(DatasetKind::Table, work::kRoadClassSums))) return;

  // Arcs of a class whose value the rate editor cannot write (a quote, ";",
  // blanks only ...) keep the rate 0: the user is told which and how much
  // road that leaves out before the run.
  if (auto classes = ClassLengths(CurCover, ClassItem)) {
    std::vector<ClassLength> without;
    for (const ClassLength& c : *classes) {
      if (vmacnames::QuotedLiteral("Class value", c.value).why) without.push_back(c);
    }
    TellClassesWithoutRate(ClassItem, *classes, without);
  }

  SetPointer(platform::ui::vbHourglass);
  const std::string aat = CurCover + ".aat";
  std::vector<std::string> lines = DropLines(CurCover, *held);
  for (std::string& line : VarModelLines(RoadWidth)) lines.push_back(std::move(line));
  RunWithInput(lines, "tables");
  SumTable = table;
  TotalTexts totals;
  if (!SumItem.empty()) {
    const std::string& t = *sums;
    RunVmacCommand("&if [exists " + t + " -info] &then; killinfo " + t);
    RunVmacCommand("statistics " + aat + " " + t + " " + SumItem + "; sum length; sum " + sp + "; end;");
    RunVmacCommand("&if [exists " + SumTable + " -info] &then; killinfo " + SumTable);
    RunVmacCommand("statistics " + t + " " + SumTable + "; sum sum-" + sp + " ; sum sum-length ; end;");
    totals = ReadTotals(SumTable, "sum-sum-" + sp, "sum-sum-length",
                        "sel " + t + " ; unload " + SumTable + ".txt " + SumItem + " sum-length sum-" + sp +
                            " delimited init ; ");
  } else {
    RunVmacCommand("&if [exists " + SumTable + ".txt -file] &then; &sys del " + SumTable + ".txt");
    RunVmacCommand("&if [exists " + SumTable + " -info] &then; killinfo " + SumTable);
    RunVmacCommand("statistics " + aat + " " + SumTable + "; sum length; sum " + sp + "; end;");
    totals = ReadTotals(SumTable, "sum-" + sp, "sum-length", "unload " + SumTable + ".txt delimited init ; ");
  }
  auto kg = platform::rt::ReadFileNumber(totals.sp);
  auto metres = platform::rt::ReadFileNumber(totals.length);
  SetPointer(platform::ui::vbDefault);
  if (!kg || !metres) {
    MsgBox("The totals of the run could not be read: check the rates, the SP field and the summary field.", vbOKOnly,
           kProgramTitle);
    return;
  }
  const std::string totalSp = ShownNumber(platform::rt::Round(*kg / 1000));
  const std::string totalLength = ShownNumber(platform::rt::Round(*metres / 1000));
  if (!SumItem.empty()) {
    ShowRoadResults(*this, "Results of variable rate sediment production model.", totalSp, totalLength);
  } else {
    MsgBox("Results of variable rate sediment production model.\nWatershed: " + RoadRunWatershed() +
               "\nTotal SP (Mg/yr) = " + totalSp + "\nTotal length (km) = " + totalLength,
           vbOKOnly, kProgramTitle);
  }
  EndRoadWizard(*this);
}

// ---------------------------------------------------------------- rate editor

std::string RateItemOf(const std::string& cover) { return cover.substr(0, 3) + "_rate"; }

std::optional<std::string> ClassItemProblem(const std::string& classItem, const std::string& cover) {
  return NameOfRunDataset("Rate class field", classItem,
                          {{RateItemOf(cover),
                            "the rate field of this run, which the rate editor writes the rates into: choose "
                            "another class field, or rename that item",
                            DatasetKind::Item}},
                          DatasetKind::Item);
}

std::map<std::string, std::string> RatesByClass(const std::vector<std::string>& lines) {
  std::map<std::string, std::string> rates;
  for (const std::string& line : lines) {
    const std::size_t comma = line.rfind(',');
    if (comma == std::string::npos) continue;
    rates.emplace(Unquoted(line.substr(0, comma)), platform::rt::Trim(line.substr(comma + 1)));
  }
  return rates;
}

SPRE_Assign_VarRates_frm::SPRE_Assign_VarRates_frm() : Form("SPRE_Assign_VarRates_frm") {
  SetCaption("Assign SP rates to data layer");
  SetWidth(7975);
  SetHeight(3990);
  Label1.SetWordWrap(true);
  // The grid's place is fixed: the edit box is placed by it, over the
  // current cell.
  Label1.Move(120, 60, 7000, 405);
  MSFlexGrid1.Move(1060, 480, 5100, 2925);
  In_Textbox.Move(4090, 760, 1770, 200);
  OK_cmd.Move(6400, 480, 1335, 375);
  Cancel_Cmd.Move(6400, 975, 1335, 375);
  Help_cmd.Move(6400, 1470, 1335, 375);
  MSFlexGrid1.SetCols(2);
  MSFlexGrid1.SetRows(2);
  MSFlexGrid1.SetFixedRows(1);
  MSFlexGrid1.SetFixedCols(0);
  Label1.SetCaption(
      "Double click on a box to enter the sediment production rate (kg/m2) for that type. Use 'Enter' to move down a "
      "row.");
  OK_cmd.SetCaption("OK");
  Cancel_Cmd.SetCaption("Cancel");
  Help_cmd.SetCaption("Help");

  In_Textbox.GotFocus = [this] { In_Textbox_GotFocus(); };
  In_Textbox.LostFocus = [this] { WriteRate(); };
  In_Textbox.Validate = [this](bool& Cancel) { In_Textbox_Validate(Cancel); };
  Cancel_Cmd.SetCausesValidation(false);
  In_Textbox.KeyUp = [this](int& KeyCode, int Shift) { In_Textbox_KeyUp(KeyCode, Shift); };
  MSFlexGrid1.MouseUp = [this](int, int, double, double) { MSFlexGrid1_MouseUp(); };
  OK_cmd.Click = [this] { platform::ui::Unload(*this); };
  Cancel_Cmd.Click = [this] {
    Revert();
    platform::ui::Unload(*this);
  };
  Help_cmd.Click = [this] { ShowPublishedRates(platform::ui::vbModal, this); };
}

void SPRE_Assign_VarRates_frm::Form_Load() {
  RateItem = RateItemOf(CurCover);
  MSFlexGrid1.SetColWidth(0, 3000);
  MSFlexGrid1.SetColWidth(1, 1800);
  MSFlexGrid1.SetTextMatrix(0, 0, ClassItem);
  MSFlexGrid1.SetTextMatrix(0, 1, "SP rate (kg/m2)");
  vmacnames::Reason why = vmacnames::CheckCoverName("Road layer", CurCover);
  if (!why) why = vmacnames::CheckItemName("Rate field", RateItem);
  if (!why) why = vmacnames::CheckItemName("Rate class field", ClassItem);
  if (why) {
    MsgBox(*why, vbOKOnly, kProgramTitle);
    return;
  }
  // The lines below name the layer and the rates file by bare names.
  if (!UseRoadDataWorkspace()) return;
  // The rate item is kept: rates given at an earlier opening stay, and the
  // grid shows them (TakeRateItem has made it).
  const std::string aat = CurCover + ".aat";
  if (!ArcItemExists(CurCover, RateItem)) RunVmacCommand("additem " + aat + " " + aat + " " + RateItem + " 4 10 f 5");
  const std::string ratesPath = DataDir + "\\" + kRatesFile;
  std::map<std::string, std::string> rates;
  try {
    // An old rates file that may not go is not read for this layer's rates.
    if (RemoveOldDataFile(ratesPath)) {
      RunWithInput({"sel " + aat, std::string("unload ") + kRatesFile + " " + ClassItem + " " + RateItem +
                                      " delimited init",
                    "q"},
                   "tables");
      if (platform::files::FileSystemObject().FileExists(ratesPath))
        rates = RatesByClass(platform::files::ReadLines(ratesPath));
    }
  } catch (const platform::rt::RuntimeError&) {  // default: shown empty
    // No rates to show: the cells stay empty.
  }

  std::vector<std::string> classes;
  try {
    classes = platform::files::ReadLines(DataDir + "\\" + kClassListFile);
  } catch (const platform::rt::RuntimeError&) {  // default: told later
    // No file: no classes, which the box below reports.
  }
  if (classes.empty()) {
    MsgBox("No classes of " + ClassItem + " were listed (" + kClassListFile + " is missing or empty).", vbOKOnly, kProgramTitle);
    MSFlexGrid1.SetRows(1);
    In_Textbox.SetVisible(false);
    return;
  }
  MSFlexGrid1.SetRows(static_cast<int>(classes.size()) + 1);
  for (std::size_t i = 0; i < classes.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    MSFlexGrid1.SetTextMatrix(row, 0, classes[i]);
    auto found = rates.find(classes[i]);
    std::string shown;
    if (found != rates.end()) {
      auto value = platform::rt::ReadFileNumber(found->second);
      shown = value ? FormatNumber(*value) : found->second;
    }
    MSFlexGrid1.SetTextMatrix(row, 1, ShownNumber(shown));
    found_[row] = shown;  // as the table holds it, for Revert
  }
  MSFlexGrid1.SetRow(1);
  MSFlexGrid1.SetCol(1);
  PlaceEditBox();
}

void SPRE_Assign_VarRates_frm::Form_QueryUnload(int& /*Cancel*/, int UnloadMode) {
  if (UnloadMode == platform::ui::vbFormControlMenu) Revert();  // the close box cancels
}

void SPRE_Assign_VarRates_frm::Revert() {
  for (const auto& [row, written] : written_) {
    if (!written) continue;
    auto value = platform::rt::ReadFileNumber(found_[row]);
    SendRate(MSFlexGrid1.TextMatrix(row, 0), value ? *value : 0);
  }
  written_.clear();
}

void SPRE_Assign_VarRates_frm::PlaceEditBox() {
  In_Textbox.Move(MSFlexGrid1.CellLeft() + 1090, MSFlexGrid1.CellTop() + 2 * MSFlexGrid1.RowHeight(0) + 40,
                  MSFlexGrid1.ColWidth(MSFlexGrid1.Col()) - 30, MSFlexGrid1.RowHeight(0) - 40);
}

void SPRE_Assign_VarRates_frm::In_Textbox_GotFocus() {
  EditRow = MSFlexGrid1.Row();
  EditCol = MSFlexGrid1.Col();
  EditClassValue = MSFlexGrid1.TextMatrix(EditRow, 0);
}

bool SPRE_Assign_VarRates_frm::SendRate(const std::string& classValue, double rate) {
  const vmacnames::Literal value = vmacnames::QuotedLiteral("Class value", classValue);
  vmacnames::Reason why = value.why;
  if (!why) why = vmacnames::CheckFolderPath("Data directory", DataDir);
  if (why) {
    MsgBox(*why, vbOKOnly, kProgramTitle);
    return false;
  }
  RunVmacCommand("workspace " + DataDir);
  RunWithInput({"Select " + CurCover + ".aat", "reselect " + ClassItem + " = " + value.text,
                "calc " + RateItem + " = " + FormatNumber(rate), "q"},
               "tables");
  return true;
}

std::optional<std::string> SPRE_Assign_VarRates_frm::RefusedRate(const std::string& text) const {
  if (platform::rt::Trim(text).empty()) return std::nullopt;  // nothing typed: nothing is written
  if (auto why = NotANumberProblem("SP rate of " + EditClassValue, text)) return why;
  if (*platform::rt::ReadTypedNumber(text) < 0) return std::string("Please enter a rate of 0 or more (kg/m2).");
  return std::nullopt;
}

// Leaving the box for the grid or OK with a refused text: the box says why
// and keeps its cell (Cancel does not validate).
void SPRE_Assign_VarRates_frm::In_Textbox_Validate(bool& Cancel) {
  if (EditRow < 1 || EditRow >= MSFlexGrid1.Rows()) return;
  if (auto why = RefusedRate(In_Textbox.Text())) {
    MsgBox(*why, vbOKOnly, kProgramTitle);
    Cancel = true;
  }
}

bool SPRE_Assign_VarRates_frm::WriteRate() {
  if (EditRow < 1 || EditRow >= MSFlexGrid1.Rows()) return true;
  const std::string text = In_Textbox.Text();
  if (RefusedRate(text)) return false;  // said by the caller, or by the validation
  const std::optional<double> rate = platform::rt::ReadTypedNumber(text);
  if (!rate) return true;  // blanks: nothing is written
  SetPointer(platform::ui::vbHourglass);
  if (SendRate(EditClassValue, *rate)) {
    MSFlexGrid1.SetTextMatrix(EditRow, EditCol, ShownNumber(*rate));
    written_[EditRow] = true;
  }
  SetPointer(platform::ui::vbDefault);
  return true;
}

void SPRE_Assign_VarRates_frm::In_Textbox_KeyUp(int& KeyCode, int /*Shift*/) {
  if (KeyCode != platform::ui::vbKeyReturn) return;
  // A refused text stays in the box over its cell, to be typed again.
  if (auto why = RefusedRate(In_Textbox.Text())) {
    MsgBox(*why, vbOKOnly, kProgramTitle);
    FocusIfPossible(In_Textbox);
    return;
  }
  WriteRate();
  // A written rate is not written again when the box loses the focus.
  In_Textbox.SetText("");
  if (MSFlexGrid1.Row() >= MSFlexGrid1.Rows() - 1 && MSFlexGrid1.Col() >= MSFlexGrid1.Cols() - 1) {
    FocusIfPossible(OK_cmd);
    In_Textbox.SetVisible(false);
    return;
  }
  MSFlexGrid1.SetRow(MSFlexGrid1.Row() + 1);
  PlaceEditBox();
  In_Textbox.SetVisible(true);
  In_Textbox_GotFocus();
  FocusIfPossible(In_Textbox);
}

void SPRE_Assign_VarRates_frm::MSFlexGrid1_MouseUp() {
  PlaceEditBox();
  In_Textbox.SetVisible(true);
  In_Textbox.SetText("");
  In_Textbox.ZOrder();
  In_Textbox_GotFocus();
  FocusIfPossible(In_Textbox);
}

VARNELL_REGISTER_FORM(SPRE_Var_frm)
VARNELL_REGISTER_FORM(SPRE_Assign_VarRates_frm)

}  // namespace tributa
