/*
 * Builds the IDEdit form on the coverage-and-class base, with one column for the coverage and one
 * for the feature class whose IDs are updated. A coverage's class list comes from its types: Poly,
 * Line and Point, plus each annotation subclass whose table exists. FillFeatureClassList either
 * returns the first of these or loads them all into the combo box. listed_ records which coverage
 * the combo box holds, so the grid check can skip reloading it. Grid checks that get past the
 * coverage test end by testing that each row's class is one its coverage has.
 */
#include "frmIDEdit.h"

#include "bkedit/framework/CatalogSelection.h"
#include "bkedit/framework/Codes.h"
#include "bkedit/framework/DatasetRequests.h"
#include "bkedit/framework/DatasetTests.h"
#include "bkedit/framework/Texts.h"
#include "platform/host/Names.h"
#include "platform/rt/Text.h"

namespace bkedit {

namespace ui = platform::ui;

namespace {

// The feature column is required and defaults to Poly; any coverage type is accepted, either from
// a selection or as files.
BatchToolSpec IDEditSpec() {
  BatchToolSpec s;
  s.captionText = texts::kUpdateIDs;
  s.helpContext = 1160000;
  s.toolname = "IDEdit";
  s.verb = "IDEdit";
  s.columns = ColumnRows<0>()
                  .Column<frmIDEdit::kInputColumn>({.captionText = texts::kIDEditInputCoverage,
                                                    .defaultValue = "",
                                                    .required = true,
                                                    .lock = ColumnLock::SchemaWrite,
                                                    .widthPercent = 70,
                                                    .word = ColumnWord::CoverPath,
                                                    .number = false,
                                                    .checkAlways = false})
                  .Column<frmIDEdit::kFeatureColumn>({.captionText = texts::kIDEditFeature,
                                                      .defaultValue = "Poly",
                                                      .required = true,
                                                      .lock = ColumnLock::None,
                                                      .widthPercent = 30,
                                                      .word = ColumnWord::Value,
                                                      .number = false,
                                                      .checkAlways = false});
  s.runner = RunnerKind::ToolJobEx;
  s.showLogOnSuccess = true;  // the run's count of user-IDs is its result
  s.refreshWord = 1;
  s.refreshType = platform::host::kDatasetFeatureDataset;
  s.inputTypes = "COVERAGE";
  s.dropTypes = "COVERAGE";
  s.acceptsFiles = true;
  s.formWidthMetric = 2812;
  return s;
}

}  // namespace

frmIDEdit::frmIDEdit() : CoverageClassForm("frmIDEdit", IDEditSpec()) {
  PlaceCoverageAndClass(texts::kIDEditInputCoverageLabel, texts::kIDEditFeatureClassLabel, kFeatureColumn, true);
  // A choice from the list writes its text into the feature field, and getting the focus checks
  // the dialog's fields first.
  cboFeatureClass.Click = [this] { WriteField(kFeatureColumn, cboFeatureClass.Text()); };
  cboFeatureClass.GotFocus = [this] { ValidateDialogFields(); };

  AddLayoutRun(2813, {&fraOKCancel, &picArrow, &cmdHelp, &cmdCancel, &cmdOK, &cmdBatch, &picParameters,
                      &cboFeatureClass, &txtInCov, &cmdGetInCov, &lblFeatureClass, &lblInCov, &ctlBatch1});
}

VARNELL_REGISTER_FORM(frmIDEdit)

// The annotation classes of the coverage as the GIS object library names
// them: "annotation" is the default annotation ("Anno"), "annotation.streets"
// the subclass streets ("Anno.streets").
TextList frmIDEdit::GetAnnotationSubclasses(const std::string& coveragePath) {
  TextList entries;
  // An empty or blank path gives an empty list without asking the library.
  if (platform::rt::Trim(coveragePath).empty()) return entries;
  for (const std::string& name : Routines().GetCoverageFeatureClasses(coveragePath, "annotation")) {
    // Names without annotation are skipped. For the others, the ten-letter prefix annotation is
    // cut off and whatever follows, dot included, is put after Anno.
    if (name.find("annotation") == std::string::npos) continue;
    entries.push_back(name.find('.') == std::string::npos ? std::string("Anno")
                                                            : "Anno" + (name.size() > 10 ? name.substr(10) : std::string()));
  }
  return entries;
}

TextList frmIDEdit::FeatureClasses(const std::string& path) {
  TextList classes;
  if (platform::rt::Trim(path).empty()) return classes;
  CoverageTypes types(path);
  // The order here is the list order: Poly, Line, Point, then annotation. The first class found
  // therefore becomes the default.
  if (types.Matches("POLYGONCOVERAGE")) classes.push_back("Poly");
  if (types.Matches("LINECOVERAGE")) classes.push_back("Line");
  if (types.Matches("POINTCOVERAGE")) classes.push_back("Point");
  if (types.Matches("ANNOTATIONCOVERAGE"))
    for (const std::string& entry : GetAnnotationSubclasses(path)) {
      // The five characters of Anno. are cut off to get the subclass: Anno.streets is looked up as
      // streets, and plain Anno as an empty name.
      std::string sub = entry.size() > 5 ? entry.substr(5) : std::string();
      if (AnnotationTableExists(Vask(), path, sub)) classes.push_back(entry);
    }
  return classes;
}

std::string frmIDEdit::FillFeatureClassList(const std::string& coveragePath, bool firstOnly) {
  TextList classes = FeatureClasses(coveragePath);
  // With firstOnly, the combo box and listed_ are left untouched and the first class, or an empty
  // text, is returned. Otherwise the list is rebuilt, its first entry selected, and an empty text
  // returned.
  if (firstOnly) return classes.empty() ? std::string() : classes.front();
  listed_ = coveragePath;
  cboFeatureClass.Clear();
  for (const std::string& c : classes) cboFeatureClass.AddItem(c);
  if (!classes.empty()) cboFeatureClass.SetListIndex(0);
  return {};
}

bool frmIDEdit::CheckField(GridColumn column) {
  if (column != kInputColumn) return true;
  if (!CheckInputBox(txtInCov, RequiredKind::Coverage, CheckMode::Strict)) return false;
  const std::string input = txtInCov.Text();
  FillFeatureClassList(input, false);
  // A coverage with no class the tool can update is refused; once the form is loaded, the box and
  // its grid field are emptied.
  if (cboFeatureClass.ListCount() > 0) return true;
  Warn(input + Text(texts::kHasNoneOfTheFeature));
  if (!IsLoaded()) return false;
  txtInCov.SetText("");
  WriteField(kInputColumn, "");
  return false;
}

bool frmIDEdit::CheckCells(GridColumn column, int firstRow, int lastRow, std::string& text, bool refill) {
  if (column == kInputColumn) {
    if (!Routines().ValidateInputDatasetCells(text, RequiredKind::Coverage, ctlBatch1.Object(), kInputColumn, firstRow,
                                              lastRow, "", CheckMode::Strict, hWnd()))
      return false;
    // A coverage the list already holds keeps the class chosen for it.
    if (refill && text != listed_) FillFeatureClassList(text, false);
    SetInputBrowseTip();
    // The classes of these rows must be classes of their new coverage too.
    return CheckClassCells(firstRow, lastRow);
  }
  // Checks of any other column test the class cells of the range.
  return CheckClassCells(firstRow, lastRow);
}

// The class of each row must be one its coverage has: a word typed by hand
// never reaches the command line unchecked.
bool frmIDEdit::CheckClassCells(int firstRow, int lastRow) {
  bool ok = true;
  for (int r = firstRow; r <= lastRow; ++r) {
    std::string word = platform::rt::Trim(ctlBatch1.GetCell(r, kFeatureColumn));
    // An empty class cell is passed over here.
    if (word.empty()) continue;
    std::string coverage = platform::rt::Trim(ctlBatch1.GetCell(r, kInputColumn));
    bool found = false;
    // The classes are worked out again for each row, so each row is matched against its own
    // coverage.
    for (const std::string& c : FeatureClasses(coverage)) found = found || c == word;
    if (found) continue;
    // As the other cell checks do, the cell gets the coverage's first class back.
    Warn(Text(texts::kRowHead) + std::to_string(r) + ": " + word + Text(texts::kIsNotAFeatureClass) +
         (coverage.empty() ? "?" : coverage) + ".");
    if (!IsLoaded()) return false;
    // The cell gets the first class of the row's coverage, or an empty text when the coverage has
    // none.
    ctlBatch1.SetCell(r, kFeatureColumn, FillFeatureClassList(coverage, true));
    ctlBatch1.HighLightCells(r, kFeatureColumn, r, kFeatureColumn);
    ok = false;
  }
  return ok;
}

void frmIDEdit::ShowRowInDialog(const TextList& cells) {
  std::string coverage = RowCell(cells, kInputColumn);
  std::string feature = RowCell(cells, kFeatureColumn);
  txtInCov.SetText(coverage);
  // After the list is rebuilt, the row's class is selected when it is listed; otherwise the first
  // entry, selected by the rebuild, stays.
  FillFeatureClassList(coverage, false);
  for (int i = 0; i < cboFeatureClass.ListCount(); ++i)
    if (cboFeatureClass.List(i) == feature) {
      cboFeatureClass.SetListIndex(i);
      break;
    }
}

std::optional<TextList> frmIDEdit::RowForDataset(const std::string& path, bool) {
  // A coverage with no class yields no row; otherwise its first class becomes the row's feature.
  std::string first = FillFeatureClassList(path, true);
  if (first.empty()) {
    Warn(path + Text(texts::kHasNoneOfTheFeature));
    return std::nullopt;
  }
  return TextList{path, first};
}

std::optional<TextList> frmIDEdit::RowForFile(const std::string& path, bool first) {
  // A file path must be a coverage before its classes are read.
  if (!IsCoverageDataset(path)) {
    Warn(path + Text(texts::kNotCoverage));
    return std::nullopt;
  }
  return RowForDataset(path, first);
}

void frmIDEdit::OnParametersResized(double w) { cboFeatureClass.SetWidth(w * 0.67); }

}  // namespace bkedit
