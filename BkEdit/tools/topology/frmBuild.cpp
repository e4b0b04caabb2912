/*
 * Sets up the "Build" batch tool, whose grid rows hold a coverage path and the feature class to
 * build. FeatureClasses gives the classes offered for a coverage: the four standard ones, with
 * "Point" first when points lack topology, then any annotation subclasses, then drops every class
 * the interpreter does not build. DefaultIndex picks the preselected class from that same list.
 * AssignFeatures either refills the list or returns that default, and the check, show-row and
 * dataset hooks all go through it so the dialog, the grid and new rows agree. Choosing "Poly" for
 * a coverage whose points lack topology asks for confirmation first.
 */
#include "frmBuild.h"

#include <algorithm>

#include "bkedit/framework/CatalogSelection.h"
#include "bkedit/framework/Codes.h"
#include "bkedit/framework/Texts.h"
#include "platform/host/Names.h"
#include "platform/ui/Dialogs.h"

namespace bkedit {

namespace ui = platform::ui;

namespace {

BatchToolSpec BuildSpec() {
  BatchToolSpec s;
  s.captionText = texts::kBuild;
  s.helpContext = 1040000;
  s.toolname = "Build";
  s.verb = "Build";
  s.columns = ColumnRows<0>()
                  .Column<frmBuild::kInputColumn>({.captionText = texts::kBuildInputCoverage,
                                                   .defaultValue = "",
                                                   .required = true,
                                                   .lock = ColumnLock::SchemaWrite,
                                                   .widthPercent = 70,
                                                   .word = ColumnWord::CoverPath,
                                                   .number = false,
                                                   .checkAlways = false})
                  .Column<frmBuild::kFeatureColumn>({.captionText = texts::kFeature,
                                                     .defaultValue = "Poly",
                                                     .required = true,
                                                     .lock = ColumnLock::None,
                                                     .widthPercent = 30,
                                                     .word = ColumnWord::Value,
                                                     .number = false,
                                                     .checkAlways = true});
  s.runner = RunnerKind::ToolJob;
  // A successful run says so and offers its messages (how many polygons were
  // built, or that none was formed), rather than closing without a word.
  s.showLogOnSuccess = true;
  s.refreshWord = 1;
  s.refreshType = platform::host::kDatasetFeatureDataset;
  s.inputTypes = "COVERAGE";
  s.dropTypes = "COVERAGE";
  s.formWidthMetric = 1778;
  return s;
}

}  // namespace

frmBuild::frmBuild() : CoverageClassForm("frmBuild", BuildSpec()) {
  PlaceCoverageAndClass(texts::kInputCoverageLabel, texts::kFeatureClassLabel, kFeatureColumn, true);
  // These four entries only hold until a coverage is known; CheckField and ShowRowInDialog replace
  // them through AssignFeatures.
  for (const char* entry : {"Poly", "Line", "Point", "Node"}) cboFeatureClass.AddItem(entry);
  cboFeatureClass.Click = [this] { OnFeatureClassClick(); };

  AddLayoutRun(1779, {&picParameters, &cboFeatureClass, &txtInCov, &cmdGetInCov, &lblFeatureClass, &lblInCov,
                      &fraOKCancel, &cmdHelp, &cmdCancel, &cmdOK, &picArrow, &cmdBatch, &ctlBatch1});
}

VARNELL_REGISTER_FORM(frmBuild)

// The catalog type NONTOPOPOINTCOVERAGE holds for every coverage with points;
// those whose points have topology are POINTCOVERAGE as well.
bool frmBuild::PointsWithoutTopology(CoverageTypes& types) {
  return types.Matches("NONTOPOPOINTCOVERAGE") && !types.Matches("POINTCOVERAGE");
}

TextList frmBuild::FeatureClasses(const std::string& path, CoverageTypes& types) {
  TextList classes = PointsWithoutTopology(types) ? TextList{"Point", "Poly", "Line", "Node"}
                                                  : TextList{"Poly", "Line", "Point", "Node"};
  if (types.Matches("ANNOTATIONCOVERAGE")) {
    for (const std::string& name : Routines().GetCoverageFeatureClasses(path, "annotation")) {
      if (name.find("annotation") == std::string::npos) continue;
      // "annotation" is 10 characters, so for "annotation.roads" the entry is "Anno" + ".roads" =
      // "Anno.roads". A name of 10 characters or fewer gives a bare "Anno" (4 characters), which
      // the size test below discards.
      std::string entry = "Anno" + (name.size() > 10 ? name.substr(10) : std::string());
      if (entry.size() > 4) classes.push_back(entry);
    }
  }
  // Only the classes the interpreter in use builds are offered.
  std::erase_if(classes, [this](const std::string& c) { return !InterpreterPerforms("build", {c}); });
  return classes;
}

// Lines and points: "Point"; lines only: "Line"; else the first entry. A
// class the interpreter does not build is not offered: the first entry then.
int frmBuild::DefaultIndex(const std::string& path, CoverageTypes& types) {
  const TextList classes = FeatureClasses(path, types);
  std::string preferred;
  // For any coverage that is not a line coverage, preferred stays "", which matches no entry, so
  // index 0 is returned. For example, a line-and-point coverage with
  // {"Poly","Line","Point","Node"} gives index 2.
  if (types.Matches("LINECOVERAGE")) preferred = types.Matches("POINTCOVERAGE") ? "Point" : "Line";
  auto it = std::find(classes.begin(), classes.end(), preferred);
  // If the preferred class was filtered out, or the list is empty, this is still 0; callers
  // compare it with the list size before using it.
  return it == classes.end() ? 0 : static_cast<int>(it - classes.begin());
}

void frmBuild::KeepWhatTheInterpreterPerforms() {
  // Each entry is tested as the sole argument, the same test FeatureClasses applies with
  // InterpreterPerforms.
  KeepPerformedEntries(cboFeatureClass, "build", [](const std::string& entry) { return std::vector<std::string>{entry}; });
}

std::string frmBuild::AssignFeatures(const std::string& coveragePath, bool firstOnly) {
  CoverageTypes types(coveragePath);
  TextList classes = FeatureClasses(coveragePath, types);
  if (firstOnly) {
    // DefaultIndex rebuilds the same list for the same coverage, so the index refers to `classes`;
    // an empty list returns "".
    std::size_t i = static_cast<std::size_t>(DefaultIndex(coveragePath, types));
    return i < classes.size() ? classes[i] : std::string();
  }
  cboFeatureClass.Clear();
  for (const std::string& c : classes) cboFeatureClass.AddItem(c);
  return {};
}

void frmBuild::OnFeatureClassClick() {
  // When Synchronising() is false the click neither warns nor writes the field.
  if (!Synchronising()) return;
  CoverageTypes types(txtInCov.Text());
  if (cboFeatureClass.Text() == "Poly" && PointsWithoutTopology(types)) {
    int answer =
        ui::MsgBox(Text(texts::kTheCoverageHoldsPointsWithout) + "\r\n" + Text(texts::kBuildPolygonsAllTheSame),
                   ui::vbYesNo + ui::vbMsgBoxSetForeground, Text(texts::kBenchkitWarning));
    if (answer == ui::vbNo) {
      // With points lacking topology the first entry is usually "Point", unless the interpreter
      // filter removed it.
      cboFeatureClass.SetListIndex(0);  // its Click writes the first entry
      return;
    }
  }
  WriteField(kFeatureColumn, cboFeatureClass.Text());
}

bool frmBuild::CheckField(GridColumn column) {
  if (column != kInputColumn) return true;
  // A failed check leaves the list and selection as they were. A valid coverage refills the list
  // and selects its default, with a bounds check because filtering can leave the list short or
  // empty.
  if (!Routines().ValidateInputDatasetBox(txtInCov, RequiredKind::Coverage, "", CheckMode::Strict, hWnd()))
    return false;
  const std::string input = txtInCov.Text();
  AssignFeatures(input, false);
  CoverageTypes types(input);
  int i = DefaultIndex(input, types);
  if (i < cboFeatureClass.ListCount()) cboFeatureClass.SetListIndex(i);
  SetInputBrowseTip();
  return true;
}

bool frmBuild::CheckCells(GridColumn column, int firstRow, int lastRow, std::string& text, bool refill) {
  if (column == kInputColumn) {
    if (!Routines().ValidateInputDatasetCells(text, RequiredKind::Coverage, ctlBatch1.Object(), kInputColumn, firstRow,
                                              lastRow, "", CheckMode::Strict, hWnd()))
      return false;
    // Only the selection moves here; the list is the one AssignFeatures last filled.
    if (refill) {
      CoverageTypes types(text);
      int i = DefaultIndex(text, types);
      if (i < cboFeatureClass.ListCount()) cboFeatureClass.SetListIndex(i);
    }
    SetInputBrowseTip();
    return true;
  }
  if (column == kFeatureColumn) {
    // A polygon coverage cannot be built as points: back to its default class.
    for (int r = firstRow; r <= lastRow; ++r) {
      std::string coverage = ctlBatch1.GetCell(r, kInputColumn);
      if (ctlBatch1.GetCell(r, kFeatureColumn) != "Point" || !CoverageMatchesType(coverage, "POLYGONCOVERAGE"))
        continue;
      Warn(Text(texts::kAPolygonCoverageCannotBe));
      // If the form was unloaded while the warning was shown, the check stops and reports failure.
      if (!IsLoaded()) return false;
      ctlBatch1.SelectRow(r);
      ShowRow(ctlBatch1.GetRowValues(r), false);
      // The cell gets that coverage's default class, or "" if it offers none.
      ctlBatch1.SetCell(r, kFeatureColumn, AssignFeatures(coverage, true));
    }
    return true;
  }
  return true;
}

void frmBuild::ShowRowInDialog(const TextList& cells) {
  std::string coverage = RowCell(cells, kInputColumn);
  std::string feature = RowCell(cells, kFeatureColumn);
  txtInCov.SetText(coverage);
  AssignFeatures(coverage, false);
  // If the same name appears twice, the last match wins. found stays -1 when the row's class is
  // not in the refilled list, for example a class the interpreter does not build.
  int found = -1;
  for (int i = 0; i < cboFeatureClass.ListCount(); ++i)
    if (cboFeatureClass.List(i) == feature) found = i;
  cboFeatureClass.SetListIndex(found);
}

std::optional<TextList> frmBuild::RowForDataset(const std::string& path, bool) {
  // New rows get the coverage and its default class, never the dialog's current choice.
  return TextList{path, AssignFeatures(path, true)};
}

}  // namespace bkedit
