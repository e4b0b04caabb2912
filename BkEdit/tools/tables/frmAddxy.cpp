/*
 * Runs the ADDXY tool on point or node coverages, one grid row per coverage and feature class,
 * with "Point" as the default class. A coverage is validated, then its usable classes are found by
 * IdentifyClasses, restricted to Point and Node. A coverage with no such class is refused, and one
 * that already has coordinate items is only warned about. The dialog's class combo is filled from
 * the coverage in the field, while grid rows and dropped files take the first class found.
 */
#include "frmAddxy.h"

#include "bkedit/framework/CatalogSelection.h"
#include "bkedit/framework/Codes.h"
#include "bkedit/framework/CoverageClasses.h"
#include "bkedit/framework/DatasetTests.h"
#include "bkedit/framework/PathText.h"
#include "bkedit/framework/ToolboxStatus.h"
#include "platform/host/Names.h"
#include "platform/rt/Error.h"
#include "platform/rt/Text.h"
#include "platform/ui/Clipboard.h"

namespace bkedit {

namespace ui = platform::ui;
using platform::rt::Trim;

namespace {

// Two required columns: the coverage, which holds the schema-write lock, and its feature class.
// Browsing and drops are limited to node and point coverages.
BatchToolSpec AddXYSpec() {
  BatchToolSpec s;
  s.captionText = texts::kAddXYCoordinates;
  s.helpContext = 1360000;
  s.toolname = "AddXY";
  s.verb = "ADDXY";
  s.columns = ColumnRows<0>()
                  .Column<frmAddxy::kInputColumn>({.captionText = texts::kBuildInputCoverage,
                                                   .defaultValue = "",
                                                   .required = true,
                                                   .lock = ColumnLock::SchemaWrite,
                                                   .widthPercent = 70,
                                                   .word = ColumnWord::CoverPath,
                                                   .number = false,
                                                   .checkAlways = false})
                  .Column<frmAddxy::kFeatureClassColumn>({.captionText = texts::kFeature,
                                                          .defaultValue = "Point",
                                                          .required = true,
                                                          .lock = ColumnLock::None,
                                                          .widthPercent = 30,
                                                          .word = ColumnWord::Value,
                                                          .number = false,
                                                          .checkAlways = false});
  s.runner = RunnerKind::ToolJobEx;
  s.refreshWord = 1;
  s.refreshType = platform::host::kDatasetFeatureDataset;
  s.inputTypes = "NODECOVERAGE;POINTCOVERAGE";
  s.dropTypes = "NODECOVERAGE;POINTCOVERAGE";
  s.dropFiles = true;
  return s;
}

}  // namespace

// Choosing a class writes it to the grid column. Focusing the combo validates the dialog first, so
// its list is filled from a checked coverage.
frmAddxy::frmAddxy() : CoverageClassForm("frmAddxy", AddXYSpec()) {
  PlaceCoverageAndClass(texts::kInputCoverageLabel, texts::kFeatureClassLabel, kFeatureClassColumn, false);
  cboFeatureClass.Click = [this] { WriteField(kFeatureClassColumn, cboFeatureClass.Text()); };
  cboFeatureClass.GotFocus = [this] { ValidateDialogFields(); };

  AddLayoutRun(1495, {&picParameters, &txtInCov, &cmdGetInCov, &lblInCov, &lblFeatureClass});
  AddLayout(cboFeatureClass, 1781, 1782);
  AddLayoutRun(1505, {&fraOKCancel, &ctlBatch1});
}

VARNELL_REGISTER_FORM(frmAddxy)

std::string frmAddxy::IdentifyClasses(const std::string& path, bool fill) {
  std::string first;
  try {
    IdentifyCovFCs(path, fill ? &cboFeatureClass : nullptr, "Point;Node", !fill, first);
    if (fill && cboFeatureClass.ListCount() > 0) first = cboFeatureClass.List(0);
  } catch (const platform::rt::RuntimeError&) {  // default: shown empty
    if (fill) cboFeatureClass.Clear();
    first.clear();
  }
  return first;
}

void frmAddxy::WarnNoClass(const std::string& path) {
  Warn(Text(texts::kTheCoverageHead) + Trim(path) + Text(texts::kHasNeitherPointFeaturesWith));
}

// Items of that name are overwritten by the run: say so, and go on.
void frmAddxy::WarnIfCoordinateItems(const std::string& path) {
  if (HasXYCoordItems(path)) Warn(path + Text(texts::kAlreadyHasTheItemsX));
}

// Chooses Point for a point coverage, otherwise Node for a node coverage, otherwise warns. With
// firstOnly, the candidate is returned and the combo is left alone. Otherwise the combo is
// refilled with the candidate and an empty string is returned. An empty path returns empty without
// a warning.
std::string frmAddxy::AssignFeatures(const std::string& coveragePath, bool firstOnly) {
  if (Trim(coveragePath).empty()) return {};
  std::string candidate;
  if (CoverageMatchesType(coveragePath, "POINTCOVERAGE"))
    candidate = "Point";
  else if (CoverageMatchesType(coveragePath, "NODECOVERAGE"))
    candidate = "Node";
  else
    WarnNoClass(coveragePath);
  if (firstOnly) return candidate;
  cboFeatureClass.Clear();
  if (!candidate.empty()) {
    cboFeatureClass.AddItem(candidate);
    cboFeatureClass.SetListIndex(0);
  }
  return {};
}

// Only the coverage column is checked; a class value always passes here, as does an empty coverage
// field. An empty combo after filling means no usable class, so the coverage is refused.
bool frmAddxy::CheckField(GridColumn column) {
  if (column != kInputColumn) return true;
  if (Trim(txtInCov.Text()).empty()) return true;
  if (!Routines().ValidateInputDatasetBox(txtInCov, RequiredKind::Coverage, "", CheckMode::Strict, hWnd()))
    return false;
  const std::string coverage = Trim(txtInCov.Text());
  WarnIfCoordinateItems(coverage);
  IdentifyClasses(coverage, true);
  if (cboFeatureClass.ListCount() == 0) {
    WarnNoClass(coverage);
    return false;
  }
  SetInputBrowseTip();
  return true;
}

// Classes are identified from the text going into the cells, and refill decides whether the combo
// is refilled. With no class, the rows' coverage cells are cleared and highlighted, unless the
// form was unloaded during the warning.
bool frmAddxy::CheckCells(GridColumn column, int firstRow, int lastRow, std::string& text, bool refill) {
  if (column != kInputColumn) return true;
  if (!Routines().ValidateInputDatasetCells(text, RequiredKind::Coverage, ctlBatch1.Object(), kInputColumn, firstRow,
                                            lastRow, "", CheckMode::Strict, hWnd()))
    return false;
  // The classes of the coverage typed into the cells, not of the one shown.
  if (IdentifyClasses(text, refill).empty()) {
    WarnNoClass(text);
    if (!IsLoaded()) return false;
    for (int r = firstRow; r <= lastRow; ++r) ctlBatch1.SetCell(r, kInputColumn, "");
    ctlBatch1.HighLightCells(firstRow, kInputColumn, lastRow, kInputColumn);
    return false;
  }
  SetInputBrowseTip();
  return true;
}

// Classes are identified again only when the row brings a nonempty coverage different from the
// field's. The combo then selects the entry equal to the row's class; if none matches, the
// selection stays as it was.
void frmAddxy::ShowRowInDialog(const TextList& cells) {
  const std::string coverage = RowCell(cells, kInputColumn);
  const std::string before = txtInCov.Text();
  txtInCov.SetText(coverage);
  if (!Trim(coverage).empty() && coverage != before) {
    Routines().ValidateInputDatasetBox(txtInCov, RequiredKind::Coverage, "", CheckMode::Lenient, hWnd());
    IdentifyClasses(Trim(txtInCov.Text()), true);
  }
  const std::string feature = RowCell(cells, kFeatureClassColumn);
  for (int i = 0; i < cboFeatureClass.ListCount(); ++i)
    if (cboFeatureClass.List(i) == feature) cboFeatureClass.SetListIndex(i);
}

// The first row fills the combo and is returned even without a class. Later rows leave the combo
// alone and give no row when no class is found.
std::optional<TextList> frmAddxy::RowForDataset(const std::string& path, bool first) {
  WarnIfCoordinateItems(path);
  if (first) {
    // The path stays in the field even without a class (the check refuses it at OK).
    std::string found = IdentifyClasses(path, true);
    if (found.empty()) WarnNoClass(path);
    return TextList{path, found};
  }
  std::string found = IdentifyClasses(path, false);
  if (found.empty()) {
    WarnNoClass(path);
    return std::nullopt;
  }
  return TextList{path, found};
}

// The first coverage goes into the dialog field only if it has a usable class, though its folder
// is saved either way. Each later coverage becomes a row with its first class. A runtime error is
// reported as a drag-drop error and the form is kept.
void frmAddxy::OnDropFiles(const TextList& files) {
  try {
    bool first = true;
    for (const std::string& file : files) {
      if (!IsCoverageDataset(file)) {
        Warn(file + Text(texts::kNotCoverage));
        if (!IsLoaded()) return;
        continue;
      }
      WarnIfCoordinateItems(file);
      if (first) {
        first = false;
        if (IdentifyClasses(file, true).empty())
          Warn(file + std::string(" has no feature class that this tool can use."));
        else
          txtInCov.SetText(file);
        std::string folder = GetParentPath(file);
        SaveInputPath(folder);
        SetInputBrowseTip();
        continue;
      }
      std::string found = IdentifyClasses(file, false);
      if (found.empty())
        Warn(file + std::string(" has no feature class that this tool can use."));
      else
        AddGridRow({file, found});
      if (!IsLoaded()) return;
    }
    ShowAddedRows(2);
  } catch (const platform::rt::RuntimeError&) {
    ToolError(ToolErrorExit::KeepForm, ToolErrorKind::DragDrop);
  }
}

}  // namespace bkedit
