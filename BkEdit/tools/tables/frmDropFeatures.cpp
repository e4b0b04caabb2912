/*
 * Deletes feature classes of coverages in a batch, where each row names a coverage, one of its
 * feature classes, and whether only the attributes or the attributes with the geometry are
 * deleted. ListFeatureClasses reads a coverage's classes and sets flags for polygons, regions,
 * routes and arc and node tables. UpdateDeleteOptions uses those flags and the chosen class to
 * enable one or both delete options, so it relies on a listing of the same coverage having run
 * first. The grid shows the choice as display text: RowCommand turns it into "Attributes" or
 * "Geometry" for the command, and OnRowLoaded turns a loaded word back into text. ConfirmRun
 * groups the commands by that word and asks before any of them runs.
 */
#include "frmDropFeatures.h"

#include "bkedit/framework/CatalogSelection.h"
#include "bkedit/framework/Codes.h"
#include "bkedit/framework/DatasetTests.h"
#include "bkedit/framework/GisItems.h"
#include "bkedit/framework/PathText.h"
#include "bkedit/framework/ToolboxStatus.h"
#include "platform/host/StringService.h"
#include "platform/rt/Error.h"
#include "platform/rt/Text.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Clipboard.h"
#include "vmacnames/VmacNames.h"

namespace bkedit {

namespace ui = platform::ui;
using platform::rt::Trim;

namespace {

// Each falls back to English text when the string service has none; grid cells hold this text, so
// every comparison calls the same functions.
std::string GeometryText() { return platform::host::StringService().Find(texts::kGeometry).value_or("Attributes and geometry"); }
std::string AttributesText() { return platform::host::StringService().Find(texts::kAttributes).value_or("Attributes only"); }

BatchToolSpec DropSpec() {
  BatchToolSpec s;
  s.captionText = texts::kDeleteFeatureClasses;
  s.helpContext = 1120000;
  s.toolname = "DropFeatures";
  s.verb = "DropFeatures";
  // Three columns, coverage, class and delete choice; the choice defaults to the attributes-only
  // text.
  s.columns = ColumnRows<0>()
                  .Column<frmDropFeatures::kInputColumn>({.captionText = texts::kDropFeaturesInputCoverage,
                                                          .defaultValue = "",
                                                          .required = true,
                                                          .lock = ColumnLock::SchemaWrite,
                                                          .widthPercent = 40,
                                                          .word = ColumnWord::CoverPath,
                                                          .number = false,
                                                          .checkAlways = false})
                  .Column<frmDropFeatures::kClassColumn>({.captionText = texts::kDropFeaturesFeature,
                                                          .defaultValue = "",
                                                          .required = true,
                                                          .lock = ColumnLock::None,
                                                          .widthPercent = 40,
                                                          .word = ColumnWord::Value,
                                                          .number = false,
                                                          .checkAlways = true})
                  // The choice as the grid shows it ("Attributes only"): RowCommand sends its word.
                  .Column<frmDropFeatures::kAppliesToColumn>({.captionText = texts::kAppliesTo,
                                                              .defaultValue = AttributesText(),
                                                              .required = true,
                                                              .lock = ColumnLock::None,
                                                              .widthPercent = 20,
                                                              .word = ColumnWord::Own,
                                                              .number = false,
                                                              .checkAlways = false});
  s.runner = RunnerKind::ToolJobEx;
  s.inputTypes = "COVERAGE";
  s.dropTypes = "COVERAGE";
  s.dropFiles = true;
  return s;
}

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

}  // namespace

frmDropFeatures::frmDropFeatures() : BatchToolForm("frmDropFeatures", DropSpec()) {
  PlaceFrame(5535, 1710, 2110, ButtonStack::Close);
  PutOnPanel({&cboFeatures, &fraApplies});
  optApplies[0].SetContainer(fraApplies);
  optApplies[1].SetContainer(fraApplies);
  PlaceLabel(lblInCov, texts::kDropFeaturesInputCoverageLabel, 120);
  PlaceBrowseField(txtInCov, cmdGetInCov, 1620, 120, 3420);
  PlaceLabel(lblFeatures, texts::kDropFeaturesFeatureClassLabel, 540);
  cboFeatures.SetStyle(ui::vbComboDropdownList);
  cboFeatures.Move(1620, 540, 3420, 315);
  PlaceLabel(lblApplies, texts::kDeleteLabel, 990);
  // The two choices one above the other: side by side their captions do not fit.
  fraApplies.Move(1620, 960, 3420, 630);
  optApplies[0].SetCaption("Attributes only");
  optApplies[0].SetTag(std::to_string(texts::kAttributesOnly.Number()));
  optApplies[0].Move(0, 30, 2400, 255);
  optApplies[1].SetCaption("Attributes and geometry");
  optApplies[1].SetTag(std::to_string(texts::kAttributesAndGeometry.Number()));
  optApplies[1].Move(0, 345, 2760, 255);

  BindTextField(kInputColumn, txtInCov, {&lblInCov, &cmdGetInCov});
  BindChoiceField(kClassColumn, cboFeatures, {&cboFeatures, &lblFeatures}, true);
  // Both options are bound to the one choice column through the first option.
  BindChoiceField(kAppliesToColumn, optApplies[0],
                  {&fraApplies, &lblApplies, &optApplies[0], &optApplies[1]});
  BindInputBrowse(cmdGetInCov, txtInCov);
  SetFirstField(txtInCov);
  cboFeatures.Click = [this] { OnFeaturesClick(); };
  for (int i = 0; i < 2; ++i) {
    optApplies[i].Click = [this, i] { OnAppliesClick(i); };
    // On mouse-up the options are first re-evaluated for the current class, which may force one of
    // them, and then the option selected now is written rather than the one clicked.
    optApplies[i].MouseUp = [this](int, int, double, double) {
      UpdateDeleteOptions(cboFeatures.Text());
      OnAppliesClick(optApplies[1].Value() ? 1 : 0);
    };
  }
  // After the view switches, the options follow the class shown.
  cmdBatch.Click = [this] {
    SwitchView();
    UpdateDeleteOptions(cboFeatures.Text());
  };
  ctlBatch1.ColumnsSelected = [this](GridColumn first, GridColumn last) {
    SelectColumns(first, last);
    UpdateDeleteOptions(cboFeatures.Text());
  };
  AddParameterControls({&lblInCov, &txtInCov, &cmdGetInCov, &lblFeatures, &cboFeatures, &fraApplies, &lblApplies,
                        &optApplies[0], &optApplies[1]});
  // Attributes only is the starting choice, matching the column's default.
  optApplies[0].SetValue(true);
}

VARNELL_REGISTER_FORM(frmDropFeatures)

std::string frmDropFeatures::ChoiceText(int option) const { return option == 1 ? GeometryText() : AttributesText(); }

void frmDropFeatures::WarnNoClass(const std::string& path) {
  Warn(path + std::string(" has no feature class that this tool can use."));
}

std::string frmDropFeatures::ListFeatureClasses(const std::string& coveragePath, bool firstOnly) {
  // Every call starts over, so a coverage lacking a feature leaves its flag false.
  classes_.clear();
  hasPolygons_ = hasRegions_ = hasRoutes_ = hasArcTable_ = hasNodeTable_ = false;
  const std::string path = Trim(coveragePath);
  // Names longer than the word keep their tail behind the shown form, which replaces their first
  // word-length characters: word "route" with "route.bus" gives "Route.bus"; names no longer than
  // the word are dropped.
  auto subclasses = [&](const char* word, const char* shown) {
    TextList entries;
    for (const std::string& name : Routines().GetCoverageFeatureClasses(path, word))
      if (name.size() > std::string(word).size()) entries.push_back(shown + name.substr(std::string(word).size()));
    return entries;
  };
  // An empty path lists nothing and returns "".
  if (!path.empty()) {
    CoverageTypes types(path);
    // Entries follow the order of these tests, polygon first, so the first entry that callers get
    // depends on it.
    if (types.Matches("POLYGONCOVERAGE")) {
      classes_.push_back(Text(texts::kPolygon));
      hasPolygons_ = true;
    }
    if (types.Matches("LINECOVERAGE")) classes_.push_back(Text(texts::kDropFeaturesLine));
    if (types.Matches("POINTCOVERAGE")) classes_.push_back(Text(texts::kPoint));
    if (types.Matches("NODECOVERAGE")) classes_.push_back(Text(texts::kNode));
    if (types.Matches("LINKCOVERAGE")) classes_.push_back(Text(texts::kLinks));
    if (types.Matches("REGIONCOVERAGE")) {
      for (const std::string& e : subclasses("region", "Region")) classes_.push_back(e);
      hasRegions_ = true;
    }
    if (types.Matches("ROUTECOVERAGE")) {
      for (const std::string& e : subclasses("route", "Route")) classes_.push_back(e);
      hasRoutes_ = true;
    }
    if (types.Matches("ANNOTATIONCOVERAGE")) {
      TextList entries = subclasses("annotation", "Annotation");
      // An annotation coverage without subclasses lists plain "Annotation".
      if (entries.empty()) entries.push_back("Annotation");
      for (const std::string& e : entries) classes_.push_back(e);
    }
    // A table with items counts; one without a record length does not.
    hasNodeTable_ = !GetTableItemNames(path + ".nat", hWnd()).value_or(TextList{}).empty();
    hasArcTable_ = !GetTableItemNames(path + ".aat", hWnd()).value_or(TextList{}).empty();
  }
  const std::string first = classes_.empty() ? std::string() : classes_.front();
  // firstOnly leaves the combo box as it is; otherwise the box is refilled and its first entry
  // selected.
  if (firstOnly) return first;
  cboFeatures.Clear();
  for (const std::string& entry : classes_) cboFeatures.AddItem(entry);
  if (!classes_.empty()) cboFeatures.SetListIndex(0);
  return first;
}

void frmDropFeatures::UpdateDeleteOptions(const std::string& entry) {
  // An empty entry leaves the options unchanged.
  if (Trim(entry).empty()) return;
  // only(option) enables that option, disables the other and selects it.
  auto only = [this](int option) {
    optApplies[option].SetEnabled(true);
    optApplies[1 - option].SetEnabled(false);
    optApplies[option].SetValue(true);
  };
  auto both = [this] {
    optApplies[0].SetEnabled(true);
    optApplies[1].SetEnabled(true);
  };
  if (entry == Text(texts::kPolygon) || entry == Text(texts::kNode)) {
    // For polygon or node, both options are offered only when the coverage has no arc table, node
    // table, routes or regions; otherwise attributes only is forced.
    if (hasArcTable_ || hasNodeTable_ || hasRoutes_ || hasRegions_) only(0); else both();
  } else if (entry == Text(texts::kDropFeaturesLine)) {
    // For lines the same rule holds, with polygons in place of the arc table.
    if (hasPolygons_ || hasNodeTable_ || hasRoutes_ || hasRegions_) only(0); else both();
  } else if (entry == "Annotation" || entry == Text(texts::kLinks) || Contains(entry, "Region.") ||
             Contains(entry, "Route.") || Contains(entry, "Annotation.")) {
    // Annotation, links and any region, route or annotation subclass allow only deleting
    // attributes and geometry.
    only(1);
  } else {
    // Any other entry, such as point, offers both.
    both();
  }
}

void frmDropFeatures::OnFeaturesClick() {
  UpdateDeleteOptions(cboFeatures.Text());
  WriteField(kClassColumn, cboFeatures.Text());
}

void frmDropFeatures::OnAppliesClick(int index) { WriteField(kAppliesToColumn, ChoiceText(index)); }

bool frmDropFeatures::CheckField(GridColumn column) {
  if (column != kInputColumn) return true;
  if (Trim(txtInCov.Text()).empty()) return true;
  // An invalid coverage empties the class list.
  if (!Routines().ValidateInputDatasetBox(txtInCov, RequiredKind::Coverage, "", CheckMode::Strict, hWnd())) {
    cboFeatures.Clear();
    return false;
  }
  const std::string coverage = Trim(txtInCov.Text());
  bool ok = true;
  // This listing fills the combo box; when there is no usable class, the field and the class cell
  // are emptied.
  if (ListFeatureClasses(coverage, false).empty()) {
    WarnNoClass(coverage);
    // If the warning unloaded the form, nothing more is touched.
    if (!IsLoaded()) return false;
    txtInCov.SetText("");
    WriteField(kClassColumn, "");
    ok = false;
  }
  SetInputBrowseTip();
  return ok;
}

bool frmDropFeatures::CheckCells(GridColumn column, int firstRow, int lastRow, std::string& text, bool refill) {
  if (column == kInputColumn) {
    if (!Routines().ValidateInputDatasetCells(text, RequiredKind::Coverage, ctlBatch1.Object(), kInputColumn, firstRow,
                                              lastRow, "", CheckMode::Strict, hWnd())) {
      // Invalid coverage cells clear the class of every row in the range.
      for (int r = firstRow; r <= lastRow; ++r) ctlBatch1.SetCell(r, kClassColumn, "");
      return false;
    }
    // refill decides whether the combo box is refilled; without it only the first class is looked
    // up.
    if (ListFeatureClasses(text, !refill).empty()) {
      WarnNoClass(text);
      if (!IsLoaded()) return false;
      // Every row in the range loses its coverage and class, and the coverage cells are
      // highlighted.
      for (int r = firstRow; r <= lastRow; ++r) {
        ctlBatch1.SetCell(r, kInputColumn, "");
        ctlBatch1.SetCell(r, kClassColumn, "");
      }
      ctlBatch1.HighLightCells(firstRow, kInputColumn, lastRow, kInputColumn);
      return false;
    }
    return true;
  }
  if (column == kClassColumn) {
    // A class the row's own coverage lacks becomes that coverage's first class.
    ListFeatureClasses(Trim(ctlBatch1.GetCell(firstRow, kInputColumn)), true);
    bool known = false;
    for (const std::string& entry : classes_) known = known || entry == text;
    // A coverage with no classes leaves the cells as they are.
    if (!known && !classes_.empty())
      for (int r = firstRow; r <= lastRow; ++r) ctlBatch1.SetCell(r, kClassColumn, classes_.front());
    return true;
  }
  return true;
}

void frmDropFeatures::ShowRowInDialog(const TextList& cells) {
  const std::string before = txtInCov.Text();
  const std::string coverage = RowCell(cells, kInputColumn);
  const std::string featureClass = RowCell(cells, kClassColumn);
  txtInCov.SetText(coverage);
  // Classes are listed again only when the coverage differs from the one shown; otherwise the
  // combo box is kept as it was.
  if (Trim(coverage).empty())
    cboFeatures.Clear();
  else if (coverage != before)
    ListFeatureClasses(coverage, false);
  // A class missing from the list leaves the selection unchanged.
  if (!Trim(featureClass).empty())
    for (int i = 0; i < cboFeatures.ListCount(); ++i)
      if (cboFeatures.List(i) == featureClass) cboFeatures.SetListIndex(i);
  const std::string choice = RowCell(cells, kAppliesToColumn);
  // The display text, or the word ATTRIBUTES in any case, selects attributes only; anything else
  // selects geometry.
  const bool attributes = choice == AttributesText() || platform::rt::UCase(choice) == "ATTRIBUTES";
  optApplies[attributes ? 0 : 1].SetValue(true);
}

std::optional<TextList> frmDropFeatures::RowForDataset(const std::string& path, bool first) {
  // The first dataset's classes fill the combo box, while later ones are only looked up; the row
  // takes the first class and the dialog's current choice.
  const std::string found = ListFeatureClasses(path, !first);
  const std::string choice = ChoiceText(optApplies[1].Value() ? 1 : 0);
  if (found.empty()) {
    WarnNoClass(path);
    // Even without a usable class, the first dataset's parent folder becomes the saved input path.
    if (first) {
      std::string folder = GetParentPath(path);
      SaveInputPath(folder);
    }
    return std::nullopt;
  }
  return TextList{path, found, choice};
}

void frmDropFeatures::OnDropFiles(const TextList& files) {
  try {
    bool first = true;
    for (const std::string& file : files) {
      // Files that are not coverages, or that have no usable class, are skipped with a warning; an
      // unloaded form stops the loop.
      if (!IsCoverageDataset(file)) {
        Warn(file + Text(texts::kNotCoverage));
        if (!IsLoaded()) return;
        continue;
      }
      const std::string found = ListFeatureClasses(file, !first);
      if (found.empty()) {
        WarnNoClass(file);
        if (!IsLoaded()) return;
        continue;
      }
      // The first usable file goes into the dialog rather than the grid, with attributes only
      // chosen and its folder saved; every later one becomes a grid row with its first class and
      // attributes only.
      if (first) {
        first = false;
        txtInCov.SetText(file);
        optApplies[0].SetValue(true);
        std::string folder = GetParentPath(file);
        SaveInputPath(folder);
        SetInputBrowseTip();
        continue;
      }
      AddGridRow({file, found, AttributesText()});
    }
    // Added rows are shown only once a usable file has been taken.
    if (!first) ShowAddedRows();
  } catch (const platform::rt::RuntimeError&) {
    // A runtime error ends the drop with a drag-drop tool error and keeps the form open.
    ToolError(ToolErrorExit::KeepForm, ToolErrorKind::DragDrop);
  }
}

// The command words of a row: the coverage, the class (the links entry as
// "Link") and "Attributes" or "Geometry" for the choice. Only the class word
// is ever rewritten, so a path that holds the links text stays as it is.
bool frmDropFeatures::RowCommand(int row, std::string& arguments, std::string&) {
  const TextList cells = ctlBatch1.GetRowValues(row);
  auto cell = [&](GridColumn column) { return Trim(RowCell(cells, column)); };
  std::string cls = cell(kClassColumn);
  if (cls == Text(texts::kLinks)) cls = "Link";
  const std::string choice = cell(kAppliesToColumn), upper = platform::rt::UCase(choice);
  std::string word;
  // The choice matches its display text or its word in any case, so rows run whether the choice
  // was loaded or typed.
  if (choice == GeometryText() || upper == "GEOMETRY")
    word = "Geometry";
  else if (choice == AttributesText() || upper == "ATTRIBUTES")
    word = "Attributes";
  // Any other text refuses the row with a message that quotes it.
  if (word.empty()) {
    Warn("Row " + std::to_string(row) + " cannot run.\r\n" + Text(texts::kAppliesTo) + ": \"" + choice +
         "\" is neither \"" + AttributesText() + "\" nor \"" + GeometryText() + "\".");
    return false;
  }
  // For example, coverage C:\data\roads with the links class and the geometry choice gives
  // "C:\data\roads Link Geometry".
  arguments = cell(kInputColumn) + " " + cls + " " + word;
  return true;
}

void frmDropFeatures::OnRowLoaded(TextList& cells) {
  // Rows with a cell count other than the spec's column count are left as they are.
  if (cells.size() != Spec().columns.size()) return;
  std::string& choice = *FindRowCell(cells, kAppliesToColumn);
  // A loaded GEOMETRY, in any case, shows as the geometry text; every other value becomes
  // attributes only.
  choice = platform::rt::UCase(choice) == "GEOMETRY" ? GeometryText() : AttributesText();
}

// Every row deletes data no other row keeps, its geometry with its
// attributes or its attribute table alone: ask first, as the tools that
// change or replace a coverage do.
bool frmDropFeatures::ConfirmRun(const TextList& arguments) {
  TextList geometry, attributes;
  for (const std::string& a : arguments) {
    // The word after the last space is the choice, and the text before it, coverage and class, is
    // listed under that word; arguments without a space are skipped.
    const size_t last = a.rfind(' ');
    if (last == std::string::npos) continue;
    const std::string word = a.substr(last + 1);
    if (word == "Geometry") geometry.push_back(a.substr(0, last));
    if (word == "Attributes") attributes.push_back(a.substr(0, last));
  }
  // The run goes ahead only if AskBeforeChanging returns true.
  return AskBeforeChanging({{texts::kGeometryWillBeDeletedLabel, geometry},
                            {texts::kAttributesWillBeDeletedLabel, attributes}},
                           texts::kDeleteThemAllTheSame);
}

void frmDropFeatures::OnParametersResized(double w) {
  // Both fields take the new parameter width.
  txtInCov.SetWidth(w);
  cboFeatures.SetWidth(w);
}

}  // namespace bkedit
