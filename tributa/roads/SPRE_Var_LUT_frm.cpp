#include "roads/SPRE_Var_LUT_frm.h"

#include "platform/rt/Error.h"
#include "platform/rt/Numbers.h"
#include "platform/rt/Text.h"
#include "platform/ui/Dialogs.h"
#include "roads/ReadBack.h"
#include "roads/RoadModels.h"
#include "roads/RoadResults.h"
#include "shell/Gateway.h"
#include "shell/Globals.h"
#include "shell/Nav_workspace_frm.h"
#include "shell/VaskCalls.h"
#include "shell/WorkDatasets.h"
#include "vmacnames/VmacNames.h"

namespace tributa {

using platform::rt::FormatNumber;
using platform::ui::Forms;
using platform::ui::MsgBox;
using platform::ui::vbOKOnly;

namespace {

// The definition of an item, read only from this command ("width,output
// width,type,decimals").
std::string Definition(const std::string& expression) {
  RunVmacCommand("&dv Junk");
  RunVmacCommand("&SV Junk = " + expression);
  return GetVariable("Junk");
}

// What the item `item` is to the run, when the run reads it ("the summary
// field of this run"); empty when it is none of the run's items.
std::string RunItemRole(const std::vector<RunDataset>& run, const std::string& item) {
  for (const RunDataset& dataset : run) {
    if (dataset.kind == DatasetKind::Item && !dataset.name.empty() && SameName(dataset.name, item))
      return dataset.role;
  }
  return {};
}

std::vector<std::string> SplitCommas(const std::string& text) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    fields.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return fields;
    start = comma + 1;
  }
}

}  // namespace

SPRE_Var_LUT_frm::SPRE_Var_LUT_frm() : Form("SPRE_Var_LUT_frm") {
  SetCaption("Import look up table and join to coverage.");
  SetWidth(9960);
  SetHeight(9480);
  for (platform::ui::Label* label : {&Label1, &Label4, &Label5, &Label8, &Label3, &Label6, &Label7})
    label->SetWordWrap(true);
  // The rule at the top, then the steps in three columns: the look-up
  // table, its join field and its rate field; the layer's join field, the
  // summary field and the summary table's name.
  Label2.Move(120, 120, 9600, 255);
  Label1.Move(120, 435, 9600, 885);
  Label4.Move(120, 1440, 3120, 1305);
  Table_list.Move(120, 2865, 3120, 1815);
  table_list_junk.Move(120, 2865, 3120, 1815);  // never shown
  Label5.Move(3360, 1440, 3120, 1305);
  Table_item_list.Move(3360, 2865, 3120, 1815);
  Label8.Move(6600, 1440, 3120, 1305);
  Table_SPRate_List.Move(6600, 2865, 3120, 1815);
  Label3.Move(120, 4800, 3120, 1095);
  Cover_item_list.Move(120, 6015, 3120, 1815);
  Label6.Move(3360, 4800, 3120, 1095);
  Sum_Item_List.Move(3360, 6015, 3120, 1815);
  Label7.Move(6600, 4800, 3120, 1515);
  SPfixed_txt.Move(6600, 6435, 1815, 315);
  Back_Cmd.Move(3315, 7950, 2055, 375);
  Calc_Cmd.Move(5490, 7950, 2055, 375);
  Cancel_cmd.Move(7665, 7950, 2055, 375);
  Run_lbl.Move(120, 8445, 9600, 450);
  Run_lbl.SetWordWrap(true);
  Label2.SetCaption("Use this option to import a look-up table and join it to your coverage.");
  Label1.SetCaption(
      "The look-up table must contain at least a join field and sediment production values.  The join field must "
      "exactly match a field in your coverage.   A sediment production value must be associated with each category "
      "in the join field, and these values will be assigned to the line segments in your coverage as identified by "
      "the join field. ");
  Label4.SetCaption(
      "6. Select a look-up table of erosion rates to join to the data layer. This list filters standard Varnell file "
      "extensions (aat, pat, vat, bnd, sta, tic).");
  table_list_junk.SetVisible(false);
  Label5.SetCaption("7. Select a field from the table to join it to the data layer.");
  Label8.SetCaption("8. Select the SP rate field from the look-up table.");
  Label3.SetCaption("9. Select a field from the data layer to join to the table.");
  Label6.SetCaption(
      "10. Choose a field to summarise sediment production, e.g., by watershed or road surface type  (optional).");
  Label7.SetCaption(
      "Name a new table to summarise sediment production.  If this already exists, it will be overwritten.  The name "
      "must begin with a letter and cannot include any blanks.");
  SPfixed_txt.SetMaxLength(8);
  Calc_Cmd.SetCaption("Join and Calculate");
  Back_Cmd.SetCaption("<< Back");
  Cancel_cmd.SetCaption("Cancel");

  Table_list.Click = [this] { Table_list_Click(); };
  Table_item_list.Click = [this] { LutTableItem = Table_item_list.Text(); };
  Table_SPRate_List.Click = [this] { Table_SPRate_List_Click(); };
  Cover_item_list.Click = [this] { LutCoverItem = Cover_item_list.Text(); };
  Sum_Item_List.Click = [this] { SumItem = Sum_Item_List.Text(); };
  SPfixed_txt.LostFocus = [this] { SPfixed_txt_LostFocus(); };
  Calc_Cmd.Click = [this] { Calc_Cmd_Click(); };
  Back_Cmd.Click = [this] {
    platform::ui::Unload(*this);
    BackToRoadPage1();
  };
  Cancel_cmd.Click = [this] { EndRoadWizard(*this); };
}

bool IsLookUpCandidate(const std::string& table) {
  if (IsWorkTable(table)) return false;  // the program's own summary and join tables
  const std::string name = platform::rt::UCase(table);
  for (const char* pattern : {"*.PAT", "*.AAT", "*.BND", "*.TIC", "*.VAT", "*.STA"}) {
    if (platform::rt::Like(name, pattern)) return false;
  }
  return true;
}

void SPRE_Var_LUT_frm::Form_Load() {
  // Page 1's Continue has made and deleted tables since the data directory
  // was chosen: the tables offered are those there now.
  RereadDataDirectory();
  for (const std::string& table : ListItems(InfoFileList)) {
    table_list_junk.AddItem(table);
    if (IsLookUpCandidate(table)) Table_list.AddItem(table);
  }
  SPfixed_txt.SetText("");
  SumTable.clear();
  SumItem.clear();
  LutTable.clear();
  LutTableItem.clear();
  LutCoverItem.clear();
  const std::vector<std::string> items = DataItems(CurCover + " -arc");
  for (const std::string& item : ItemsTaken(items, ItemNameRule)) Cover_item_list.AddItem(item);
  for (const std::string& item : ItemsTaken(items, TableItemNameRule)) Sum_Item_List.AddItem(item);
  ShowRoadRunLine(Run_lbl);
}

void SPRE_Var_LUT_frm::Form_Activate() { ShowRoadRunLine(Run_lbl); }

void SPRE_Var_LUT_frm::Table_list_Click() {
  Table_item_list.Clear();
  Table_SPRate_List.Clear();
  LutTableItem.clear();
  RoadSpItem = platform::com::Variant(std::string());
  LutTable = Table_list.Text();
  for (const std::string& item : ItemsTaken(DataItems(LutTable + " -INFO"), ItemNameRule)) {
    Table_item_list.AddItem(item);
    Table_SPRate_List.AddItem(item);
  }
}

void SPRE_Var_LUT_frm::Table_SPRate_List_Click() {
  RoadSpItem = platform::com::Variant(Table_SPRate_List.Text());
  vmacnames::Reason why = vmacnames::CheckInfoTableName("Look-up table", LutTable);
  if (!why) why = vmacnames::CheckItemName("SP rate field", RoadSpItem.ToString());
  if (why) {
    MsgBox(*why, vbOKOnly, kProgramTitle);
    return;
  }
  if (!UseRoadDataWorkspace()) return;
  const auto fields =
      SplitCommas(Definition("[iteminfo " + LutTable + " -INFO " + RoadSpItem.ToString() + " -DEFINITION]"));
  const std::string type = fields.size() > 2 ? platform::rt::Trim(fields[2]) : std::string();
  if (type != "I" && type != "B" && type != "F" && type != "N") {
    MsgBox("Please choose a SP rate field containing numeric data.", vbOKOnly, kProgramTitle);
  }
}

void SPRE_Var_LUT_frm::SPfixed_txt_LostFocus() {
  if (SPfixed_txt.Text().empty()) {
    MsgBox("Please name a table to store SP.", vbOKOnly, kProgramTitle);
  } else {
    SumTable = SPfixed_txt.Text();
  }
  if (SumTable.size() > 10) SumTable = SumTable.substr(0, 10);
}

bool IsArcTableOwnItem(const std::string& cover, const std::string& item) {
  return vmacnames::IsFeatureTableItem(cover + ".aat", item);
}

std::optional<double> LutTotalMg(const std::string& junk2) {
  std::string text = platform::rt::Trim(junk2);
  const std::size_t point = text.find('.');
  if (point != std::string::npos) text = text.substr(0, point + 4);
  auto kg = platform::rt::ReadFileNumber(text);
  if (!kg) return std::nullopt;
  return *kg / 1000;
}

std::optional<double> LutTotalKm(const std::string& junk3) {
  std::string text = platform::rt::Trim(junk3);
  auto whole = platform::rt::ReadFileNumber(text);  // a number as a whole before it is cut
  if (!whole) return std::nullopt;
  const std::size_t point = text.find('.');
  if (point != std::string::npos) text = text.substr(0, point);
  auto metres = platform::rt::ReadFileNumber(text);
  return (metres ? *metres : 0) / 1000;
}

void SPRE_Var_LUT_frm::Calc_Cmd_Click() {
  if (LutTable.empty() || SumTable.empty() || LutTableItem.empty() || LutCoverItem.empty()) {
    MsgBox("Input data missing, make sure that join data layer, table and field are selected, and that you have named "
           "the summary table.",
           vbOKOnly, kProgramTitle);
    return;
  }
  const std::string sp = RoadSpItem.ToString();
  vmacnames::Reason why = vmacnames::CheckCoverName("Road layer", CurCover);
  if (!why) why = vmacnames::CheckInfoTableName("Look-up table", LutTable);
  if (!why) why = vmacnames::CheckItemName("Table join field", LutTableItem);
  if (!why) why = vmacnames::CheckItemName("Layer join field", LutCoverItem);
  if (!why) why = vmacnames::CheckItemName("SP rate field", sp);
  if (!why) why = vmacnames::CheckInfoTableName("Summary table", SumTable);
  if (!why && !SumItem.empty()) why = vmacnames::CheckTableItemName("Summary field", SumItem);
  if (!why) why = RoadNameProblem("Summary table", SumTable, DatasetKind::Table);
  // The class lengths are summed by the layer's join field.
  if (!why) why = RoadItemProblem("Layer join field", LutCoverItem, StatisticsItems({"LENGTH"}));
  if (!why) why = SummaryItemProblem(sp);
  if (why) {
    MsgBox(*why, vbOKOnly, kProgramTitle);
    return;
  }
  // The summary's text file, and the work file the classes without a row
  // are counted in.
  std::vector<std::string> files = {kClassFile};
  if (!SumItem.empty()) files.insert(files.begin(), SumTable + ".txt");
  if (!MayReplaceFiles(files)) return;

  if (!UseRoadDataWorkspace()) return;
  if (!SumItem.empty() && !MayReplaceSummaryTable(SumTable)) return;

  const std::string tableDefinition =
      Definition("[iteminfo " + LutTable + " -INFO " + LutTableItem + " -DEFINITION]");
  const std::string layerDefinition =
      Definition("[iteminfo " + CurCover + " -line " + LutCoverItem + " -DEFINITION]");
  // Totals of a layer the table was not joined to would be totals of
  // nothing, or of an earlier join: the run stops.
  if (tableDefinition != layerDefinition || LutTableItem != LutCoverItem ||
      SplitCommas(tableDefinition).size() != 4) {
    MsgBox("Table and Cover join items do not match: " + LutTableItem + " " + tableDefinition + " and " +
               LutCoverItem + " " + layerDefinition,
           vbOKOnly, kProgramTitle);
    return;
  }
  // The join brings the table's other items and adds none the layer has
  // already: the items of an earlier run are dropped first, so that a
  // second run with a changed table gives its new values. The arc table's
  // own items are never dropped, nor any other item the run reads (the
  // summary field, the join field): a table that holds one is refused.
  const std::vector<RunDataset> run = RoadRunDatasets(CurCover, UnclippedCover);
  std::vector<std::string> brought;
  for (const std::string& item : DataItems(LutTable + " -INFO")) {
    if (SameName(item, LutTableItem)) continue;
    if (IsArcTableOwnItem(CurCover, item)) {
      MsgBox("The look-up table has the item " + item + ", which every arc table holds for itself: rename it in " +
                 LutTable + " to join the table.",
             vbOKOnly, kProgramTitle);
      return;
    }
    if (const std::string role = RunItemRole(run, item); !role.empty()) {
      MsgBox("The look-up table has the item " + item + ", which is " + role + ": rename it in " + LutTable +
                 " to join the table.",
             vbOKOnly, kProgramTitle);
      return;
    }
    // Names the engine itself makes ("SUM-LENGTH" of its statistics) are an item's names.
    if ((why = vmacnames::CheckTableItemName("Look-up table field", item))) {
      MsgBox(*why, vbOKOnly, kProgramTitle);
      return;
    }
    brought.push_back(item);
  }

  // The join adds no item the layer holds already: the layer's items of
  // the names the table brings (an earlier run's SP field, or the user's
  // own, which is replaced only when the user confirms) are dropped first.
  const auto held = ArcItemsToReplace(brought, "The join of the look-up table " + LutTable +
                                                  " replaces the layer's values with the table's");
  if (!held) return;
  std::vector<std::string> drops = DropLines(CurCover, *held);

  // Arcs of a class the table has no row for get no rate: the user is told
  // which and how much road that leaves out before the run.
  if (auto classes = ClassLengths(CurCover, LutCoverItem)) {
    if (auto rows = TableValues(LutTable, LutTableItem)) {
      std::vector<ClassLength> without;
      for (const ClassLength& c : *classes) {
        bool found = false;
        for (const std::string& row : *rows) found = found || SameClass(c.value, row);
        if (!found) without.push_back(c);
      }
      TellClassesWithoutRate(LutCoverItem, *classes, without);
    }
  }

  SetPointer(platform::ui::vbHourglass);
  if (!drops.empty()) {
    drops.push_back("quit");
    RunWithInput(drops, "tables");
  }
  RunVmacCommand("joinitem " + CurCover + ".aat " + LutTable + " " + CurCover + ".aat " + LutCoverItem);
  MsgBox("Table is joined to cover.", vbOKOnly, kProgramTitle);
  SetPointer(platform::ui::vbDefault);

  std::vector<std::string> lines;
  if (!SumItem.empty()) lines = SummaryTableLines(CurCover, sp, true);
  lines.push_back("quit");
  RunWithInput(lines, "tables");
  const TotalTexts totals = SumArcTotals(CurCover, sp);
  auto mg = LutTotalMg(totals.sp);
  auto km = LutTotalKm(totals.length);
  if (!mg || !km) {
    MsgBox("The totals of the run could not be read: check the SP rate field of the look-up table.", vbOKOnly,
           kProgramTitle);
    return;
  }
  if (!SumItem.empty()) {
    ShowRoadResults(*this, "Results: sediment production using look up table joined to data layer.",
                    ShownNumber(*mg), ShownNumber(*km));
  } else {
    MsgBox("Total SP (Mg/yr) = " + ShownNumber(platform::rt::Round(*mg, 1)) +
               "; Total length (km) = " + ShownNumber(platform::rt::Round(*km, 1)),
           vbOKOnly, kProgramTitle);
  }
  EndRoadWizard(*this);
}

VARNELL_REGISTER_FORM(SPRE_Var_LUT_frm)

}  // namespace tributa
