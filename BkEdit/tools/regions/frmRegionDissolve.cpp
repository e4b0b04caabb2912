/*
 * Builds the batch form that runs RegionDissolve on polygon coverages, one grid row per run:
 * input, output, output subclass, dissolve item and feature class. The constructor binds a dialog
 * field to each column. A valid input refills the feature classes and sets the output to the input
 * unless another output is typed, and choosing a feature class refills the dissolve items through
 * AssignItems. CheckField and CheckCells accept an output equal to the input as a run in place and
 * otherwise check it as a new coverage. The all-items entry is shown as text and rewritten to
 * "#ALL" before a run.
 */
#include "frmRegionDissolve.h"

#include "bkedit/framework/CatalogSelection.h"
#include "bkedit/framework/Codes.h"
#include "bkedit/framework/CoverageClasses.h"
#include "bkedit/framework/DatasetTests.h"
#include "bkedit/framework/GisItems.h"
#include "bkedit/framework/Texts.h"
#include "bkedit/framework/Validation.h"
#include "platform/host/Names.h"
#include "platform/rt/Error.h"
#include "platform/rt/Text.h"

namespace bkedit {

namespace ui = platform::ui;
using platform::rt::RuntimeError;
using platform::rt::Trim;

namespace {

// The output and feature class columns are optional and the others required. The dissolve item
// defaults to "All items" and the feature class to "Poly".
BatchToolSpec RegionDissolveSpec() {
  BatchToolSpec s;
  s.captionText = texts::kDissolveRegions;
  s.helpContext = 2170000;
  s.toolname = "RegionDissolve";
  s.verb = "RegionDissolve";
  s.columns = ColumnRows<0>()
                  .Column<frmRegionDissolve::kInputColumn>({.captionText = texts::kRegionDissolveInputCoverage,
                                                            .defaultValue = "",
                                                            .required = true,
                                                            .lock = ColumnLock::Write,
                                                            .widthPercent = 25,
                                                            .word = ColumnWord::CoverPath,
                                                            .number = false,
                                                            .checkAlways = false})
                  .Column<frmRegionDissolve::kOutputColumn>({.captionText = texts::kRegionDissolveOutputCoverage,
                                                             .defaultValue = "",
                                                             .required = false,
                                                             .lock = ColumnLock::None,
                                                             .widthPercent = 25,
                                                             .word = ColumnWord::CoverPath,
                                                             .number = false,
                                                             .checkAlways = false})
                  .Column<frmRegionDissolve::kSubclassColumn>({.captionText = texts::kOutputSubclass,
                                                               .defaultValue = "",
                                                               .required = true,
                                                               .lock = ColumnLock::None,
                                                               .widthPercent = 20,
                                                               .word = ColumnWord::Value,
                                                               .number = false,
                                                               .checkAlways = false})
                  .Column<frmRegionDissolve::kDissolveItemColumn>({.captionText = texts::kRegionDissolveDissolveItem,
                                                                   .defaultValue = "All items",
                                                                   .required = true,
                                                                   .lock = ColumnLock::None,
                                                                   .widthPercent = 15,
                                                                   .word = ColumnWord::RelateItem,
                                                                   .number = false,
                                                                   .checkAlways = false})
                  .Column<frmRegionDissolve::kFeatureClassColumn>({.captionText = texts::kRegionDissolveFeature,
                                                                   .defaultValue = "Poly",
                                                                   .required = false,
                                                                   .lock = ColumnLock::None,
                                                                   .widthPercent = 15,
                                                                   .word = ColumnWord::Value,
                                                                   .number = false,
                                                                   .checkAlways = false});
  s.refreshWord = 1;
  s.refreshType = platform::host::kDatasetFeatureDataset;
  s.inputTypes = "POLYGONCOVERAGE";
  s.dropTypes = "POLYGONCOVERAGE";
  s.browseTitleText = texts::kChoosePolygonCoverages;
  s.keepsRelates = true;
  s.formWidthMetric = 3831;
  return s;
}

}  // namespace

// Only the all-items text counts as a list entry, and only in the dissolve item column.
bool frmRegionDissolve::IsListEntry(GridColumn column, const std::string& word) const {
  return column == kDissolveItemColumn && word == AllItems();
}

std::string frmRegionDissolve::AllItems() { return Text(texts::kRegionDissolveAllItems); }

frmRegionDissolve::frmRegionDissolve() : BatchToolForm("frmRegionDissolve", RegionDissolveSpec()) {
  PlaceFrame(5535, 2295, 2760, ButtonStack::Close);
  PlaceLabels({{lblInCov, texts::kRegionDissolveInputCoverageLabel, 120},
               {lblFeatureClass, texts::kRegionDissolveFeatureClassLabel, 540},
               {lblDissolveItem, texts::kRegionDissolveDissolveItemLabel, 960},
               {lblOutCov, texts::kRegionDissolveOutputCoverageLabel, 1380},
               {lblSubclass, texts::kRegionDissolveOutputSubclassLabel, 1800}});
  PutOnPanel({&cboFeatureClass, &cboDissolveItem, &txtSubclass});
  PlaceBrowseField(txtInCov, cmdGetInCov, 1620, 120, 3420);
  cboFeatureClass.SetStyle(ui::vbComboDropdownList);
  cboFeatureClass.Move(1620, 540, 2360, 315);
  cboDissolveItem.SetStyle(ui::vbComboDropdownList);
  cboDissolveItem.Move(1620, 960, 2360, 315);
  PlaceBrowseField(txtOutCov, cmdGetOutCov, 1620, 1380, 3420);
  txtSubclass.Move(1620, 1800, 2360, 315);

  BindTextField(kInputColumn, txtInCov, {&lblInCov, &cmdGetInCov});
  BindTextField(kOutputColumn, txtOutCov, {&lblOutCov});
  BindTextField(kSubclassColumn, txtSubclass, {&lblSubclass}, FieldWidth::Fixed);
  BindChoiceField(kDissolveItemColumn, cboDissolveItem, {&cboDissolveItem, &lblDissolveItem}, true);
  BindChoiceField(kFeatureClassColumn, cboFeatureClass, {&cboFeatureClass, &lblFeatureClass});
  BindInputBrowse(cmdGetInCov, txtInCov);
  BindOutputBrowse(cmdGetOutCov, txtOutCov);
  SetFirstField(txtInCov);
  BindOkFocusCheck();
  cboFeatureClass.Click = [this] { OnFeatureClassClick(); };
  // Picking a dissolve item only writes it to the row; picking a feature class
  // (OnFeatureClassClick) also refills the items.
  cboDissolveItem.Click = [this] { WriteField(kDissolveItemColumn, cboDissolveItem.Text()); };
  // Entering either combo first validates the dialog's fields.
  for (ui::Control* c : std::initializer_list<ui::Control*>{&cboFeatureClass, &cboDissolveItem})
    c->GotFocus = [this] { ValidateDialogFields(); };
  // Typing in the input makes the next check test the subclass again.
  txtInCov.KeyDown = [this](int&, int) { ForgetFieldCheck(kSubclassColumn); };

  AddLayoutRun(3832, {&fraOKCancel, &cmdHelp, &cmdCancel, &cmdOK, &picArrow, &cmdBatch, &picParameters, &cmdGetOutCov,
                      &cboDissolveItem, &txtSubclass, &txtOutCov, &cboFeatureClass, &txtInCov, &cmdGetInCov,
                      &lblDissolveItem, &lblSubclass, &lblOutCov, &lblFeatureClass, &lblInCov, &ctlBatch1});
  // The output browse button is no parameter control: it stays enabled.
  AddParameterControls({&lblInCov, &txtInCov, &cmdGetInCov, &lblFeatureClass, &cboFeatureClass, &lblOutCov, &txtOutCov,
                        &cboDissolveItem, &lblDissolveItem, &txtSubclass, &lblSubclass});
}

VARNELL_REGISTER_FORM(frmRegionDissolve)

std::string frmRegionDissolve::AssignItems(const std::string& coverage, const std::string& featureClass,
                                           bool firstOnly) {
  // A blank coverage returns an empty text and leaves the dissolve list untouched.
  if (Trim(coverage).empty()) return {};
  // A failed read of the items is treated as no items.
  TextList names = GetFeatureItemNames(coverage, featureClass, hWnd()).value_or(TextList{});
  TextList entries;
  // The all-items entry heads the list only when the feature class has more than four items.
  // Example: five items give six entries before the relates, with all-items first; three items
  // give three, with the first item first.
  if (names.size() > 4) entries.push_back(Text(texts::kAllItems));
  entries.insert(entries.end(), names.begin(), names.end());
  // Relate items follow the feature class's own items.
  AddRelateItems(entries, Trim(coverage), featureClass);
  // With firstOnly the combo is untouched, and the first entry is the row's default dissolve item.
  if (firstOnly) return entries.empty() ? std::string() : entries.front();
  cboDissolveItem.Clear();
  for (const std::string& e : entries) cboDissolveItem.AddItem(e);
  if (!entries.empty()) cboDissolveItem.SetListIndex(0);
  return {};
}

void frmRegionDissolve::FillFeatureClasses(const std::string& coverage) {
  std::string first;
  // Fills the feature-class combo with the coverage's Poly and Region classes; the first class
  // reported back in first is not used here.
  IdentifyCovFCs(coverage, &cboFeatureClass, "Poly;Region", false, first);
}

void frmRegionDissolve::OnFeatureClassClick() {
  // The new feature class is written to the row before its items replace the dissolve list, whose
  // first entry then becomes current.
  WriteField(kFeatureClassColumn, cboFeatureClass.Text());
  AssignItems(txtInCov.Text(), cboFeatureClass.Text(), false);
}

bool frmRegionDissolve::CheckField(GridColumn column) {
  switch (column) {
    case kInputColumn: {
      if (!Routines().ValidateInputDatasetBox(txtInCov, RequiredKind::Polygon, "", CheckMode::Lenient, hWnd()))
        return false;
      FillFeatureClasses(txtInCov.Text());
      SetInputBrowseTip();
      std::string output = Trim(txtOutCov.Text());
      // An empty output, or one naming an existing coverage, follows the input, so by default the
      // run works in place.
      if (output.empty() || IsCoverageDataset(output)) txtOutCov.SetText(txtInCov.Text());
      return IsLoaded();
    }
    case kOutputColumn: {
      // An output equal to the input, ignoring case and blanks at the ends, is accepted here
      // without further check.
      if (platform::rt::SameText(Trim(txtOutCov.Text()), Trim(txtInCov.Text()))) return true;
      return CheckOutputBox(txtOutCov, CheckMode::Strict);  // the output must be new
    }
    case kSubclassColumn:
      // An empty subclass passes. A given one is validated against the input coverage under the
      // "REGION." prefix.
      if (Trim(txtSubclass.Text()).empty()) return true;
      return ValidateSubclassBox(Vask(), txtSubclass, Trim(txtInCov.Text()), CheckMode::Strict, "REGION.");
    default:
      return true;
  }
}

bool frmRegionDissolve::CheckCells(GridColumn column, int firstRow, int lastRow, std::string& text, bool) {
  auto grid = ctlBatch1.Object();
  switch (column) {
    case kInputColumn:
      return CheckInputCells(text, RequiredKind::Polygon, firstRow, lastRow, CheckMode::Lenient);
    case kOutputColumn: {
      // Only the input of the range's first row is compared with text.
      std::string input = Trim(ctlBatch1.GetCell(firstRow, kInputColumn));
      if (platform::rt::SameText(text, input)) {
        // In place: the input must be a polygon coverage that can be written.
        return Routines().ValidateInputDatasetCells(text, RequiredKind::Polygon, grid, kOutputColumn, firstRow, lastRow,
                                                    Text(texts::kOptional), CheckMode::Strict, hWnd());
      }
      // A different output is checked as a new coverage, with the input passed along to the check.
      if (!Routines().ValidateOutputCoverageCells(text, grid, kOutputColumn, firstRow, lastRow, input,
                                                  CheckMode::Strict))
        return false;
      // For a new output, the subclass cells of every row in the range are emptied.
      for (int r = firstRow; r <= lastRow; ++r) ctlBatch1.SetCell(r, kSubclassColumn, "");
      SetOutputBrowseTip();
      return true;
    }
    case kSubclassColumn: {
      std::string input = Trim(ctlBatch1.GetCell(firstRow, kInputColumn));
      // With no input in the range's first row, there is nothing to test the subclass against.
      if (input.empty()) return true;
      // A copy is passed, so text itself stays as the caller gave it.
      std::string name = text;
      return ValidateSubclassCells(Vask(), name, input, CellRange{grid, kSubclassColumn, firstRow, lastRow},
                                   CheckMode::Strict, "REGION.");
    }
    default:
      return true;
  }
}

void frmRegionDissolve::ShowRowInDialog(const TextList& cells) {
  // Only a five-cell row is shown; the three text fields are taken from it directly.
  if (cells.size() != 5) return;
  txtInCov.SetText(RowCell(cells, kInputColumn));
  txtOutCov.SetText(RowCell(cells, kOutputColumn));
  txtSubclass.SetText(RowCell(cells, kSubclassColumn));
  // A row without an input empties both lists.
  if (Trim(RowCell(cells, kInputColumn)).empty()) {
    cboFeatureClass.Clear();
    cboDissolveItem.Clear();
    return;
  }
  // After the refill, the row's feature class and dissolve item are chosen where the lists hold
  // them; otherwise the current choices stay.
  FillFeatureClasses(RowCell(cells, kInputColumn));
  int found = cboFeatureClass.FindItem(RowCell(cells, kFeatureClassColumn));
  if (found >= 0) cboFeatureClass.SetListIndex(found);
  found = cboDissolveItem.FindItem(RowCell(cells, kDissolveItemColumn));
  if (found >= 0) cboDissolveItem.SetListIndex(found);
}

std::optional<TextList> frmRegionDissolve::RowForDataset(const std::string& path, bool first) {
  std::string featureClass;
  // A zero result from IdentifyCovFCs warns that the coverage has no polygons or regions and adds
  // no row. Otherwise featureClass holds the class it found.
  if (IdentifyCovFCs(path, nullptr, "Poly;Region", true, featureClass) == 0) {
    Warn(path + Text(texts::kHasNoPolygonsOrRegions));
    return std::nullopt;
  }
  // The first dataset takes the dialog's output and subclass. Further ones run in place with an
  // empty subclass, and each gets the first dissolve entry of its feature class.
  if (first) {
    std::string output = Trim(txtOutCov.Text());
    if (output.empty() || IsCoverageDataset(output)) output = path;
    return TextList{path, output, txtSubclass.Text(), AssignItems(path, featureClass, true), featureClass};
  }
  return TextList{path, path, "", AssignItems(path, featureClass, true), featureClass};
}

// The all-items entry is sent as "#ALL".
bool frmRegionDissolve::RewriteArguments(TextList& arguments) {
  // The spaces around the text make it match only as whole words. Example: if the entry reads "All
  // items", "a a roads All items Poly" becomes "a a roads #ALL Poly". Only the first match in each
  // argument is replaced.
  const std::string all = " " + AllItems() + " ";
  for (std::string& a : arguments) {
    std::size_t at = a.find(all);
    if (at != std::string::npos) a.replace(at, all.size(), " #ALL ");
  }
  return true;
}

void frmRegionDissolve::OnParametersResized(double w) {
  // The feature-class combo and subclass box take 69% of the panel width, and the dissolve combo
  // copies the feature-class combo's width. Example: a width of 3000 gives 2070 for all three.
  cboFeatureClass.SetWidth(w * 0.69);
  txtSubclass.SetWidth(w * 0.69);
  cboDissolveItem.SetWidth(cboFeatureClass.Width());
}

}  // namespace bkedit
