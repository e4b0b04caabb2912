/*
 * The PNW road model page: for each arc with a gradient, SP in kg/yr is the coefficient a times
 * the gradient squared times the length. Load fills the length and gradient lists and the summary
 * list from the road layer's items, and the list clicks and box focus changes set the shared
 * globals LenItem, GradItem, SumItem, PnwSpItem and SumTable. Calc_cmd_Click checks every name and
 * the coefficient through PnwRunProblem and asks before any replacement. With the page disabled
 * behind Wait_frm, it runs the drop and model lines, reads the totals, then runs the summary lines
 * separately, restores the page and shows the results.
 */
#include "roads/SPRE_PNW_frm.h"

#include "platform/rt/Error.h"
#include "platform/rt/Numbers.h"
#include "platform/rt/Text.h"
#include "platform/ui/Dialogs.h"
#include "roads/ReadBack.h"
#include "roads/RoadModels.h"
#include "roads/RoadResults.h"
#include "shell/Gateway.h"
#include "shell/Globals.h"
#include "shell/WorkNames.h"
#include "shell/PageInput.h"
#include "shell/VaskCalls.h"
#include "shell/Wait_frm.h"
#include "vmacnames/VmacNames.h"

namespace tributa {

using platform::ui::Forms;
using platform::ui::MsgBox;
using platform::ui::vbOKOnly;

// Heads both the results page and the totals message box.
const char* const kPnwTitle =
    "Road sediment production: PNW (West Oregon) model, from the published field study of forest roads";

namespace {

std::string SpItem() { return PnwSpItem.ToString(); }

// The per-metre name is always set together with the SP name, so the two never differ in stem.
void SetSpItem(const std::string& name) {
  PnwSpItem = platform::com::Variant(name);
  PnwSpPerMetreItem = name + kKgPerMetre;
}

// Selects the entry of that name, in any letter case as the engine finds
// items ("Gradient" is the GRADIENT the gradient step wrote), when the
// list has it.
void SelectEntry(platform::ui::ListBox& list, const std::string& name) {
  // The first matching entry is selected; with no match the list is left as it is.
  for (int i = 0; i < list.ListCount(); ++i) {
    if (SameName(list.List(i), name)) {
      list.SetListIndex(i);
      return;
    }
  }
}

}  // namespace

SPRE_PNW_frm::SPRE_PNW_frm() : Form("SPRE_PNW_frm") {
  SetCaption("Road Sediment Production Model - PNW");
  SetWidth(8640);
  SetHeight(7365);
  for (platform::ui::Label* label : {&Label1, &Label3, &Label2, &Label4, &Label7, &Run_lbl}) label->SetWordWrap(true);
  // The three item lists side by side, then one row per name or number:
  // its label on the left, its box on the right.
  Label1.Move(120, 120, 5160, 675);
  Length_List.Move(120, 915, 2520, 2205);
  Gradient_List.Move(2760, 915, 2520, 2205);
  Label3.Move(5520, 120, 2880, 675);
  Sum_item_List.Move(5520, 915, 2880, 2205);
  Label2.Move(120, 3240, 5880, 675);
  PNW_Param_txt.Move(6240, 3240, 2160, 315);
  Label4.Move(120, 4035, 5880, 675);
  PNW_item_txt.Move(6240, 4035, 2160, 315);
  Label7.Move(120, 4830, 5880, 885);
  SPpnw_txt.Move(6240, 4830, 2160, 315);
  Calc_cmd.Move(5610, 5835, 1335, 375);
  Cancel_cmd.Move(7065, 5835, 1335, 375);
  Run_lbl.Move(120, 6330, 8280, 450);
  Label1.SetCaption(
      "8. Choose a road length and road gradient value if they are different from those chosen below:");
  Label3.SetCaption("9. Choose a field to summarise results e.g. by watershed.");
  Label2.SetCaption(
      "10. Change the empirical coefficient a if needed (717 is the value of the published field study of forest "
      "roads in West Oregon).");
  Label4.SetCaption(
      "11. Name a new field to store SP in the data layer. If it already exists, it will be overwritten. Use up to 7 "
      "characters and begin with a letter.");
  PNW_item_txt.SetText("PNW");
  PNW_item_txt.SetMaxLength(7);
  Label7.SetCaption(
      "12. Name a new table to summarise SP, i.e. <yourtablename>tbl. If it already exists, it will be overwritten. "
      "Use up to 10 characters and begin with a letter. ");
  SPpnw_txt.SetText("SPpnw");
  SPpnw_txt.SetMaxLength(10);
  Calc_cmd.SetCaption("Calculate");
  Cancel_cmd.SetCaption("Cancel");

  // List clicks write the shared globals directly; the run reads them from there.
  Length_List.Click = [this] { LenItem = Length_List.Text(); };
  Gradient_List.Click = [this] { GradItem = Gradient_List.Text(); };
  Sum_item_List.Click = [this] { SumItem = Sum_item_List.Text(); };
  PNW_item_txt.LostFocus = [this] { PNW_item_txt_LostFocus(); };
  SPpnw_txt.LostFocus = [this] { SPpnw_txt_LostFocus(); };
  // This only warns; Calc reads and checks the coefficient again.
  PNW_Param_txt.LostFocus = [this] {
    if (auto why = CoefficientProblem(PNW_Param_txt.Text())) MsgBox(*why, vbOKOnly, kProgramTitle);
  };
  Calc_cmd.Click = [this] { Calc_cmd_Click(); };
  Cancel_cmd.Click = [this] { Cancel_cmd_Click(); };
}

void SPRE_PNW_frm::Form_Load() {
  // Takes the SP name from the default text of the box.
  SetSpItem(PNW_item_txt.Text());
  SPpnw_txt.SetText("SPpnw");
  SumTable = SPpnw_txt.Text();
  // No summary field is chosen when the page opens, so none is made unless the user picks one.
  Sum_item_List.SetListIndex(-1);
  SumItem.clear();
  // The items are read once; the length and gradient lists keep those that ItemNameRule accepts,
  // and the summary list keeps those that TableItemNameRule accepts.
  const std::vector<std::string> items = DataItems(CurCover + " -line");
  for (const std::string& item : ItemsTaken(items, ItemNameRule)) {
    Length_List.AddItem(item);
    Gradient_List.AddItem(item);
  }
  for (const std::string& item : ItemsTaken(items, TableItemNameRule)) Sum_item_List.AddItem(item);
  SelectEntry(Length_List, "LENGTH");
  SelectEntry(Gradient_List, work::kGradientItem);
  PNW_Param_txt.SetText("717");
  ShowRoadRunLine(Run_lbl);
}

// The lists keep what Load put in them, even if the road layer changed since.
void SPRE_PNW_frm::Form_Activate() { ShowRoadRunLine(Run_lbl); }

void SPRE_PNW_frm::PNW_item_txt_LostFocus() { SetSpItem(PNW_item_txt.Text()); }

void SPRE_PNW_frm::SPpnw_txt_LostFocus() {
  // An empty box leaves SumTable at its earlier name.
  if (SPpnw_txt.Text().empty()) {
    MsgBox("Please name a table (max 10 letters) to store SP.", vbOKOnly, kProgramTitle);
  } else {
    SumTable = SPpnw_txt.Text();
  }
  if (SumTable.size() > 10) SumTable = SumTable.substr(0, 10);
}

std::vector<std::string> PnwModelLines(double coefficient) {
  const std::string sp = SpItem();
  const std::string aat = CurCover + ".aat";
  // Arcs without a gradient keep 0 in both items.
  const std::string withGradient = "resel " + GradItem + " ne " + kRoadNoData;
  std::vector<std::string> lines = {"additem " + aat + " " + sp + " 4 16 f 2",
                                    "additem " + aat + " " + PnwSpPerMetreItem + " 4 16 f 3", "sel " + aat,
                                    withGradient,
                                    "calc " + sp + " = " + GradItem + " * " + GradItem + " * " + LenItem + " * " +
                                        platform::rt::FormatNumber(coefficient)};
  for (std::string& line : PerMetreLines(PnwSpPerMetreItem, sp, {withGradient})) lines.push_back(std::move(line));
  lines.push_back("q");
  return lines;
}

double TotalSpMg(double kg) {
  const double mg = kg / 1000;
  // 25340 kg gives 25.34 Mg, shown as 25; 4567 kg gives 4.567, shown as 4.57.
  return mg > 10 ? platform::rt::Round(mg) : platform::rt::Round(mg, 2);
}

double TotalLengthKm(double metres) {
  const double km = metres / 1000;
  // Above 10 km one decimal is kept: 12345 m gives 12.3.
  return km > 10 ? platform::rt::Round(km, 1) : platform::rt::Round(km, 2);
}

// Name checks come first and the coefficient is checked last; the first reason found is returned.
std::optional<std::string> PnwRunProblem(const std::string& coefficient) {
  vmacnames::Reason why = vmacnames::CheckCoverName("Road layer", CurCover);
  if (!why) why = vmacnames::CheckItemName("Road length field", LenItem);
  if (!why) why = vmacnames::CheckItemName("Road gradient field", GradItem);
  if (!why) why = vmacnames::CheckItemName("SP field", SpItem());
  if (!why) why = vmacnames::CheckItemName("SP per metre field", PnwSpPerMetreItem);
  if (!why && !SumItem.empty()) why = vmacnames::CheckTableItemName("Summary field", SumItem);
  if (!why && !SumItem.empty()) why = vmacnames::CheckInfoTableName("Summary table", SumTable);
  if (!why) why = RoadNameProblem("SP field", SpItem(), DatasetKind::Item);
  if (!why) why = RoadNameProblem("SP per metre field", PnwSpPerMetreItem, DatasetKind::Item);
  if (!why && !SumItem.empty()) why = RoadNameProblem("Summary table", SumTable, DatasetKind::Table);
  if (!why) why = SummaryItemProblem(SpItem());
  if (why) return why;
  return CoefficientProblem(coefficient);
}

std::optional<std::string> CoefficientProblem(const std::string& coefficient) {
  const std::optional<double> a = platform::rt::ReadTypedNumber(coefficient);
  if (!a) return "Coefficient a: \"" + coefficient + "\" is not a number.";
  // A negative coefficient would give negative sediment.
  if (*a < 0) return "Please enter a coefficient a of 0 or more: \"" + coefficient + "\" is not used.";
  return std::nullopt;
}

// Undoes what Calc_cmd_Click sets up before the run: it enables the page, hides and clears the
// wait box and resets the pointer.
void SPRE_PNW_frm::Restore() {
  SetEnabled(true);
  Wait_frm& wait = Forms::Get<Wait_frm>();
  wait.Hide();
  wait.Msg_txt.SetText("");
  SetPointer(platform::ui::vbDefault);
}

void SPRE_PNW_frm::Calc_cmd_Click() {
  const std::string coefficientText = PNW_Param_txt.Text();
  if (auto why = PnwRunProblem(coefficientText)) {
    MsgBox(*why, vbOKOnly, kProgramTitle);
    return;
  }
  // PnwRunProblem ended with CoefficientProblem on this same text, which refuses text that is no
  // number.
  const double coefficient = *platform::rt::ReadTypedNumber(coefficientText);
  if (!SumItem.empty() && !MayReplaceFile(SumTable + ".txt")) return;
  if (!UseRoadDataWorkspace()) return;
  if (!SumItem.empty() && !MayReplaceSummaryTable(SumTable)) return;
  const auto held = ArcItemsToReplace({SpItem(), PnwSpPerMetreItem}, "This run writes the sediment production into it");
  if (!held) return;

  // The page stays disabled until Restore, so it cannot be started twice while the run goes.
  SetEnabled(false);
  Wait_frm& wait = Forms::Get<Wait_frm>();
  wait.Show();
  wait.Msg_txt.SetText("Please wait... SP (kg/yr) = a * Length * Slope * Slope for every road arc");
  SetPointer(platform::ui::vbHourglass);

  // Only items the layer has are dropped: the first run raises no warning.
  std::vector<std::string> lines = DropLines(CurCover, *held);
  for (std::string& line : PnwModelLines(coefficient)) lines.push_back(std::move(line));
  RunWithInput(lines, "tables");

  const std::string sp = SpItem();
  const TotalTexts totals = SumArcTotals(CurCover, sp);
  auto kg = platform::rt::ReadFileNumber(totals.sp);
  auto metres = platform::rt::ReadFileNumber(totals.length);
  if (!kg || !metres) {
    Restore();
    MsgBox("The totals of the run could not be read: check the length and gradient fields and the coefficient.",
           vbOKOnly, kProgramTitle);
    return;
  }
  // The item the delivery step names as the road model's.
  RoadSpItem = PnwSpItem;
  // Shown to the user: the locale's decimal separator.
  const std::string totalSp = ShownNumber(TotalSpMg(*kg));
  const std::string totalLength = ShownNumber(TotalLengthKm(*metres));

  // The summary is run after the totals have been read; with no summary field the input is only
  // "q".
  std::vector<std::string> summary;
  if (!SumItem.empty()) summary = SummaryTableLines(CurCover, sp, true);
  summary.push_back("q");
  RunWithInput(summary, "tables");
  // Restore comes before the results are shown, so the page is enabled again under them.
  Restore();

  if (!SumItem.empty()) {
    ShowRoadResults(*this, kPnwTitle, totalSp, totalLength);
  } else {
    SUm_Results_frm& box = Forms::Get<SUm_Results_frm>();
    box.Label1.SetCaption(std::string(kPnwTitle) + "\nWatershed: " + RoadRunWatershed() +
                          "\nTotal SP (Mg/yr) = " + totalSp + "\nTotal length (km) = " + totalLength);
    box.Show(platform::ui::vbModal);
  }
  // The current layer is set back to the unclipped one before the wizard ends.
  CurCover = UnclippedCover;
  EndRoadWizard(*this);
}

void SPRE_PNW_frm::Cancel_cmd_Click() { EndRoadWizard(*this); }

VARNELL_REGISTER_FORM(SPRE_PNW_frm)

}  // namespace tributa
