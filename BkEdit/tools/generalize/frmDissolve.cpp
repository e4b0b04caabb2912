/*
 * Builds the batch form for the dissolve tool: four grid columns (input coverage, new output
 * coverage, dissolve item, feature class) bound to a browse field and two drop-down lists. Picking
 * an input fills the class list through FillFeatureClasses, which records the coverage in
 * shownInput_, so later cell checks and row displays rebuild the lists only for a different
 * coverage. Picking a class rebuilds the item list in AssignItems from the class table's items and
 * the relate items. RewriteArguments turns the all-items and net entries into "#ALL" and "NET" and
 * checks the names; OnRowLoaded maps a loaded "NET" back to the net entry.
 */
#include "frmDissolve.h"

#include <algorithm>

#include "GeneralizeCommon.h"
#include "bkedit/framework/Codes.h"
#include "bkedit/framework/CoverageClasses.h"
#include "bkedit/framework/GisItems.h"
#include "platform/rt/Error.h"
#include "platform/rt/Text.h"
#include "vmacnames/VmacNames.h"

namespace bkedit {

namespace ui = platform::ui;
using platform::rt::RuntimeError;

namespace {

// These are the candidate classes; ClassFilter keeps only those the interpreter in use can
// dissolve.
constexpr const char* kClassFilter = "Poly;Line;Net;Region";


BatchToolSpec DissolveSpec() {
  BatchToolSpec s;
  s.captionText = texts::kDissolve;
  s.helpContext = 2050000;
  s.toolname = "Dissolve";
  s.verb = "Dissolve";
  s.columns = ColumnRows<0>()
                  .Column<frmDissolve::kInputColumn>({.captionText = texts::kDissolveInputCoverage,
                                                      .defaultValue = "",
                                                      .required = true,
                                                      .lock = ColumnLock::Read,
                                                      .widthPercent = 35,
                                                      .word = ColumnWord::CoverPath,
                                                      .number = false,
                                                      .checkAlways = false})
                  .Column<frmDissolve::kOutputColumn>({.captionText = texts::kDissolveOutputCoverage,
                                                       .defaultValue = "",
                                                       .required = true,
                                                       .lock = ColumnLock::None,
                                                       .widthPercent = 35,
                                                       .word = ColumnWord::CoverPath,
                                                       .number = false,
                                                       .checkAlways = false})
                  .Column<frmDissolve::kDissolveItemColumn>({.captionText = texts::kDissolveDissolveItem,
                                                             .defaultValue = "All items",
                                                             .required = true,
                                                             .lock = ColumnLock::None,
                                                             .widthPercent = 15,
                                                             .word = ColumnWord::RelateItem,
                                                             .number = false,
                                                             .checkAlways = false})
                  .Column<frmDissolve::kFeatureClassColumn>({.captionText = texts::kDissolveFeature,
                                                             .defaultValue = "",
                                                             .required = true,
                                                             .lock = ColumnLock::None,
                                                             .widthPercent = 15,
                                                             .word = ColumnWord::Own,
                                                             .number = false,
                                                             .checkAlways = false});
  s.runner = RunnerKind::ToolJobEx;
  s.outputColumn = frmDissolve::kOutputColumn;
  s.inputTypes = "LINECOVERAGE;POLYGONCOVERAGE";
  s.dropTypes = "LINECOVERAGE;POLYGONCOVERAGE";
  s.browseTitleText = texts::kInputCoverages;
  s.formWidthMetric = 2538;
  s.keepsRelates = true;
  return s;
}

}  // namespace

frmDissolve::frmDissolve() : BatchToolForm("frmDissolve", DissolveSpec()) {
  PlaceFrame(5655, 2055, 2520, ButtonStack::Spaced);

  PlaceLabels({{lblInCov, texts::kDissolveInputCoverageLabel, 120},
               {lblFeatureClass, texts::kDissolveFeatureClassLabel, 540},
               {lblDissolveItem, texts::kDissolveDissolveItemLabel, 960},
               {lblOutCov, texts::kDissolveOutputCoverageLabel, 1380}});
  PlaceBrowseField(txtInCov, cmdGetInCov, 1620, 120, 3540);
  PutOnPanel({&cboFeatureClass, &cboDissolveItem});
  // As drop-down lists, both boxes accept only the entries listed in them.
  cboFeatureClass.SetStyle(ui::vbComboDropdownList);
  cboFeatureClass.Move(1620, 540, 2124, 315);
  cboDissolveItem.SetStyle(ui::vbComboDropdownList);
  cboDissolveItem.Move(1620, 960, 2124, 315);
  PlaceBrowseField(txtOutCov, cmdGetOutCov, 1620, 1380, 3540);

  BindTextField(kInputColumn, txtInCov, {&lblInCov, &cmdGetInCov});
  BindTextField(kOutputColumn, txtOutCov, {&lblOutCov, &cmdGetOutCov});
  BindChoiceField(kDissolveItemColumn, cboDissolveItem, {&cboDissolveItem, &lblDissolveItem});
  BindChoiceField(kFeatureClassColumn, cboFeatureClass, {&cboFeatureClass, &lblFeatureClass}, true);
  BindInputBrowse(cmdGetInCov, txtInCov);
  BindOutputBrowse(cmdGetOutCov, txtOutCov);
  SetFirstField(txtInCov);
  // The class is written to its column before AssignItems rebuilds the item list for it.
  cboFeatureClass.Click = [this] {
    WriteField(kFeatureClassColumn, cboFeatureClass.Text());
    AssignItems();
  };
  cboDissolveItem.Click = [this] { WriteField(kDissolveItemColumn, cboDissolveItem.Text()); };
  // Focusing either list validates the dialog fields first, so a pending input check, and the
  // class list it refills, come before a choice is made.
  for (ui::Control* c : std::initializer_list<ui::Control*>{&cboFeatureClass, &cboDissolveItem})
    c->GotFocus = [this] { ValidateDialogFields(); };

  AddLayoutRun(2502, {&picParameters, &txtInCov, &cmdGetInCov, &lblInCov, &cboFeatureClass, &lblFeatureClass,
                      &cboDissolveItem, &lblDissolveItem, &txtOutCov, &cmdGetOutCov, &lblOutCov, &fraOKCancel, &cmdOK,
                      &cmdCancel, &cmdHelp, &cmdBatch, &picArrow, &ctlBatch1});
  AddParameterControls({&lblInCov, &txtInCov, &cmdGetInCov, &lblFeatureClass, &cboFeatureClass, &lblDissolveItem,
                        &cboDissolveItem, &lblOutCov, &txtOutCov, &cmdGetOutCov});
}

VARNELL_REGISTER_FORM(frmDissolve)

bool frmDissolve::Select(ui::ComboBox& list, const std::string& entry) {
  // Compares entries exactly and selects the first match. On no match the current selection is
  // left unchanged and false is returned.
  for (int i = 0; i < list.ListCount(); ++i) {
    if (list.List(i) != entry) continue;
    list.SetListIndex(i);
    return true;
  }
  return false;
}

int frmDissolve::FillFeatureClasses(const std::string& path) {
  std::string first;
  // The path is recorded before the lookup, so it is set even when the coverage yields no class.
  shownInput_ = path;
  return IdentifyCovFCs(path, &cboFeatureClass, ClassFilter(), false, first);
}

int frmDissolve::CountFeatureClasses(const std::string& path, std::string& first) {
  // Passing no list only counts the classes; first receives the coverage's first class.
  return IdentifyCovFCs(path, nullptr, ClassFilter(), true, first);
}

// The classes offered: those of kClassFilter the interpreter in use dissolves.
std::string frmDissolve::ClassFilter() const {
  std::string filter;
  // Region is asked as "region.x". For example, if the interpreter dissolves Poly and Line but not
  // region.x, the filter is "Poly;Line".
  for (const std::string& word : platform::rt::Split(kClassFilter, ";"))
    if (InterpreterPerforms("dissolve", {word == "Region" ? "region.x" : word}))
      filter += (filter.empty() ? "" : ";") + word;
  return filter;
}

void frmDissolve::NoFeatureClass(const std::string& path) { Warn(path + Text(texts::kHoldsNoFeatureClassThat)); }

void frmDissolve::AssignItems() {
  std::string featureClass = cboFeatureClass.Text();
  // The net entry has no table of its own here and is looked up as the Poly table.
  if (featureClass == NetEntry()) featureClass = "Poly";
  const std::string input = platform::rt::Trim(txtInCov.Text());
  if (!input.empty()) {
    // A failed item lookup gives an empty list rather than an error.
    TextList items = GetFeatureItemNames(input, featureClass, hWnd()).value_or(TextList{});
    cboDissolveItem.Clear();
    // All items where the table holds an item beyond its class's standard
    // ones (the items a dissolve by all items compares), for every class
    // alike: 5 items of a full polygon table, 8 of a full arc table, and a
    // line table without the polygon items too.
    const auto fields = GetFeatureTableFields(input, featureClass, hWnd());
    if (fields && std::any_of(fields->begin(), fields->end(), [](const TableField& f) { return f.userDefined; }))
      cboDissolveItem.AddItem(AllItems());
    try {
      AddRelateItems(items, input, featureClass);
    } catch (const RuntimeError&) {  // default: told later
      // The table's own items are still offered.
      ToolError(ToolErrorExit::KeepForm, ToolErrorKind::Running);
      // If reporting the error unloaded the form, the item list is not touched.
      if (!IsLoaded()) return;
    }
    for (const std::string& item : items) cboDissolveItem.AddItem(item);
  }
  // The first entry is selected: the all-items entry when it was added, else the first item. With
  // no input, the list is not cleared and keeps its old entries.
  if (cboDissolveItem.ListCount() > 0) cboDissolveItem.SetListIndex(0);
}

bool frmDissolve::CheckField(GridColumn column) {
  if (column == kInputColumn) {
    if (!Routines().ValidateInputDatasetBox(txtInCov, RequiredKind::Coverage, "", CheckMode::Lenient, hWnd()))
      return false;
    const std::string input = txtInCov.Text();
    // A coverage with no dissolvable class is cleared from both the field and its column, so the
    // refused path does not stay.
    if (FillFeatureClasses(input) == 0) {
      NoFeatureClass(input);
      txtInCov.SetText("");
      WriteField(kInputColumn, "");
      return false;
    }
    SetInputBrowseTip();
    return true;
  }
  if (column == kOutputColumn) {
    return CheckOutputBox(txtOutCov, CheckMode::Strict);  // the output must be new
  }
  return true;
}

bool frmDissolve::CheckCells(GridColumn column, int firstRow, int lastRow, std::string& text, bool refill) {
  auto grid = ctlBatch1.Object();
  if (column == kInputColumn) {
    if (!Routines().ValidateInputDatasetCells(text, RequiredKind::Coverage, grid, kInputColumn, firstRow, lastRow, "",
                                              CheckMode::Lenient, hWnd()))
      return false;
    std::string first;
    // Only a new coverage rebuilds the lists (and resets the row's class and
    // item); the coverage the lists show is only counted again.
    int classes = refill && text != shownInput_ ? FillFeatureClasses(text) : CountFeatureClasses(text, first);
    if (classes == 0) {
      NoFeatureClass(text);
      // Every row in the range is cleared and highlighted, since they all share the refused
      // coverage.
      for (int r = firstRow; r <= lastRow; ++r) ctlBatch1.SetCell(r, kInputColumn, "");
      ctlBatch1.HighLightCells(firstRow, kInputColumn, lastRow, kInputColumn);
      return false;
    }
    SetInputBrowseTip();
    return true;
  }
  if (column == kOutputColumn) {
    return CheckOutputCells(text, kOutputColumn, firstRow, lastRow, CheckMode::Strict);
  }
  if (column == kFeatureClassColumn) {
    // Only a class the tool dissolves: Poly, Line, the net entry or a region
    // subclass (a loaded "NET" is the net entry).
    const std::string upper = platform::rt::UCase(text);
    // Words are compared in upper case, while the net entry must match exactly; an empty cell
    // passes. For example, "region.roads" passes, since it starts with "REGION." and is longer
    // than 7 characters, while a bare "Region." fails.
    if (text.empty() || upper == "POLY" || upper == "LINE" || upper == "NET" || text == NetEntry() ||
        (upper.rfind("REGION.", 0) == 0 && upper.size() > 7))
      return true;
    Warn(Text(texts::kDissolveFeature) + ": \"" + text + "\" is none of Poly, Line, " + NetEntry() +
         " and Region.<subclass>.");
    return false;
  }
  return true;
}

void frmDissolve::ShowRowInDialog(const TextList& cells) {
  const std::string input = RowCell(cells, kInputColumn), item = RowCell(cells, kDissolveItemColumn), featureClass = RowCell(cells, kFeatureClassColumn);
  txtInCov.SetText(input);
  txtOutCov.SetText(RowCell(cells, kOutputColumn));
  // The lists are rebuilt only for a non-empty coverage other than the one they show, and only
  // after it passes the input check.
  if (!input.empty() && input != shownInput_) {
    if (Routines().ValidateInputDatasetBox(txtInCov, RequiredKind::Coverage, "", CheckMode::Lenient, hWnd()))
      FillFeatureClasses(txtInCov.Text());
    if (!IsLoaded()) return;
  }
  // The class first: it rebuilds the item list. A word the lists do not hold
  // (a loaded "#ALL") stays in its cell.
  if (!Select(cboFeatureClass, featureClass) && !featureClass.empty()) WriteField(kFeatureClassColumn, featureClass);
  // Selected after the class, because choosing the class rebuilt this list.
  if (!Select(cboDissolveItem, item) && !item.empty()) WriteField(kDissolveItemColumn, item);
}

std::optional<TextList> frmDissolve::RowForDataset(const std::string& path, bool first) {
  std::string firstClass;
  // Counts without touching the dialog lists, so adding many datasets does not rebuild them each
  // time.
  if (CountFeatureClasses(path, firstClass) == 0) {
    NoFeatureClass(path);
    if (first) {
      txtInCov.SetText("");
      WriteField(kInputColumn, "");
    }
    return std::nullopt;
  }
  // The first row leaves the item empty and later rows get the all-items entry; the class column
  // gets the coverage's first class.
  return TextList{path, "", first ? std::string() : AllItems(), firstClass};
}

// The all-items entry goes as "#ALL" and the net entry as "NET"; the item and
// class words go through the shared check (a relate item is "<relate>//<item>").
bool frmDissolve::RewriteArguments(TextList& arguments) {
  // Gives the grid row of the first argument, for messages. For example, with current row 3,
  // argument index 1 is reported as row 4.
  const int firstRow = BatchView() ? 1 : ctlBatch1.CurrentRow();
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::vector<std::string> words = generalize::Words(arguments[i]);
    // Arguments with fewer than four words are left as they are.
    if (words.size() < 4) continue;
    // Every word between the output and the last word forms the item, so an item that holds spaces
    // is rebuilt whole. For example, "in out x y Poly" gives the item from "x" and "y" and the
    // class "Poly".
    std::vector<std::string> middle(words.begin() + 2, words.end() - 1);
    std::string item = generalize::Joined(middle);
    std::string& featureClass = words.back();
    if (item == AllItems()) item = "#ALL";
    if (featureClass == NetEntry()) featureClass = "NET";
    // "#ALL" skips the relate-item check. The class is checked only when the item passed, and the
    // first failure warns and stops the whole rewrite.
    vmacnames::Reason why =
        item == "#ALL" ? std::nullopt : vmacnames::CheckRelateItemName(Text(texts::kDissolveDissolveItem), item);
    if (!why) why = vmacnames::CheckValue(Text(texts::kDissolveFeature), featureClass);
    if (why) {
      Warn("Row " + std::to_string(firstRow + static_cast<int>(i)) + " cannot run.\r\n" + *why);
      return false;
    }
    // Rebuilt as exactly four words: input, output, item and class.
    arguments[i] = RowCell(words, kInputColumn) + " " + RowCell(words, kOutputColumn) + " " + item + " " + featureClass;
  }
  return true;
}

// The items of the coverage shown are listed again with the relate items;
// the chosen item stays chosen.
void frmDissolve::OnRelatesLoaded() {
  // With no input shown, there are no items to list again.
  if (platform::rt::Trim(txtInCov.Text()).empty()) return;
  const std::string chosen = cboDissolveItem.Text();
  AssignItems();
  // If the chosen item is no longer offered, AssignItems' selection of the first entry stays.
  if (IsLoaded()) Select(cboDissolveItem, chosen);
}

void frmDissolve::OnRowLoaded(TextList& cells) {
  std::string* featureClass = FindRowCell(cells, kFeatureClassColumn);
  // A row without a class cell is left alone.
  if (featureClass && *featureClass == "NET") *featureClass = NetEntry();
}

bool frmDissolve::IsListEntry(GridColumn column, const std::string& word) const {
  // Both the shown all-items entry and its sent form "#ALL" count as list entries in the item
  // column only.
  return column == kDissolveItemColumn && (word == AllItems() || word == "#ALL");
}

std::string frmDissolve::AllItems() { return Text(texts::kAllItems); }
std::string frmDissolve::NetEntry() { return Text(texts::kNet); }

void frmDissolve::OnParametersResized(double w) {
  // Both lists take 60% of the given width, and each browse button sits 60 to the right of its
  // field.
  cboFeatureClass.SetWidth(w * 0.6);
  cboDissolveItem.SetWidth(w * 0.6);
  cmdGetInCov.SetLeft(txtInCov.Left() + txtInCov.Width() + 60);
  cmdGetOutCov.SetLeft(txtOutCov.Left() + txtOutCov.Width() + 60);
}

}  // namespace bkedit
