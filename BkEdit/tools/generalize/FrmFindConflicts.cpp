/*
 * Builds the batch form for the Findconflicts tool. A spec declares three required grid columns:
 * input region coverage, new output coverage and distance. The constructor lays out one dialog
 * field per column and binds each field to its column. A coverage can enter by the input box, by
 * grid cells or as a dataset row, and each way passes through FailedBuildingTest, whose refusal
 * Refuse shows and which blocks the coverage. The grid gains 250 twips per added row and loses 250
 * per removed row, and FitFormToGrid makes the form follow it after each step.
 */
#include "FrmFindConflicts.h"

#include "bkedit/framework/Codes.h"
#include "bkedit/framework/DatasetRequests.h"
#include "platform/rt/Text.h"

namespace bkedit {

namespace ui = platform::ui;

namespace {

// The refusal that also empties the input field.
constexpr TextId kNoBuildingSubclass = texts::Numbered(5005);

// The column widths 35, 35 and 30 sum to 100. Only the distance column is numeric and has
// checkAlways set.
BatchToolSpec FindConflictsSpec() {
  BatchToolSpec s;
  s.captionText = texts::kFindBuildingConflicts;
  s.helpContext = 1320000;
  s.toolname = "FindConflicts";
  s.verb = "Findconflicts";
  s.columns = ColumnRows<0>()
                  .Column<FrmFindConflicts::kInputColumn>({.captionText = texts::kPolyToRegionInputCoverage,
                                                           .defaultValue = "",
                                                           .required = true,
                                                           .lock = ColumnLock::Read,
                                                           .widthPercent = 35,
                                                           .word = ColumnWord::CoverPath,
                                                           .number = false,
                                                           .checkAlways = false})
                  .Column<FrmFindConflicts::kOutputColumn>({.captionText = texts::kPolyToRegionOutputCoverage,
                                                            .defaultValue = "",
                                                            .required = true,
                                                            .lock = ColumnLock::None,
                                                            .widthPercent = 35,
                                                            .word = ColumnWord::CoverPath,
                                                            .number = false,
                                                            .checkAlways = false})
                  .Column<FrmFindConflicts::kDistanceColumn>({.captionText = texts::kDistance,
                                                              .defaultValue = "",
                                                              .required = true,
                                                              .lock = ColumnLock::None,
                                                              .widthPercent = 30,
                                                              .word = ColumnWord::Value,
                                                              .number = true,
                                                              .checkAlways = true});
  s.runner = RunnerKind::ToolJobEx;
  s.outputColumn = FrmFindConflicts::kOutputColumn;
  // Browsing and dropping both offer region coverages, the same kind the input check asks for with
  // RequiredKind::Region.
  s.inputTypes = "REGIONCOVERAGE";
  s.dropTypes = "REGIONCOVERAGE";
  s.browseTitleText = texts::kChooseRegionCoverages;
  s.formWidthMetric = 2690;
  return s;
}

}  // namespace

FrmFindConflicts::FrmFindConflicts() : BatchToolForm("FrmFindConflicts", FindConflictsSpec()) {
  PlaceFrame(5655, 1635, 2100, ButtonStack::Spaced);

  // Rows sit 420 apart (120, 540, 960), with the distance between input and output, and the fields
  // placed below use the same tops.
  PlaceLabels({{lblInCov, texts::kFindConflictsInputCoverageLabel, 120},
               {lblDistance, texts::kDistanceLabel, 540},
               {lblOutCov, texts::kFindConflictsOutputCoverageLabel, 960}});
  PlaceBrowseField(txtInCov, cmdGetInCov, 1620, 120, 3540);
  PutOnPanel({&txtDistance});
  txtDistance.Move(1620, 540, 1770, 315);
  PlaceBrowseField(TxtOutCov, cmdGetOutCov, 1620, 960, 3540);

  // Each field is bound to its grid column together with its companion label and browse button, so
  // they are handled as one field.
  BindTextField(kInputColumn, txtInCov, {&lblInCov, &cmdGetInCov});
  BindTextField(kDistanceColumn, txtDistance, {&lblDistance}, FieldWidth::Half);
  BindTextField(kOutputColumn, TxtOutCov, {&lblOutCov, &cmdGetOutCov});
  BindInputBrowse(cmdGetInCov, txtInCov);
  BindOutputBrowse(cmdGetOutCov, TxtOutCov);
  SetFirstField(txtInCov);

  AddLayoutRun(
      2658, {&picParameters, &txtInCov, &cmdGetInCov, &lblInCov, &txtDistance, &lblDistance, &TxtOutCov, &cmdGetOutCov,
             &lblOutCov, &fraOKCancel, &cmdOK, &cmdCancel, &cmdHelp, &cmdBatch, &picArrow, &ctlBatch1});
  AddParameterControls(
      {&lblInCov, &txtInCov, &cmdGetInCov, &lblDistance, &txtDistance, &lblOutCov, &TxtOutCov, &cmdGetOutCov});
  // Adding grid rows grows the grid and form; removed rows come back through OnGridRowRemoved.
  ctlBatch1.RowsAdded = [this](int added) { GrowWithRows(added); };
}

VARNELL_REGISTER_FORM(FrmFindConflicts)

void FrmFindConflicts::FitFormToGrid() {
  SetHeight(BatchViewHeight());
}

// The limits are tested before each 250-twip step, so the form can end up one step past 8000. A
// hidden grid stops growth at once.
void FrmFindConflicts::GrowWithRows(int added) {
  for (int i = 0; i < added; ++i) {
    if (!ctlBatch1.Visible() || Height() >= 8000) return;
    ctlBatch1.SetHeight(ctlBatch1.Height() + 250);
    FitFormToGrid();
  }
}

// Only a grid taller than 1560 shrinks, so one removal ends no lower than just above 1310.
void FrmFindConflicts::OnGridRowRemoved(int) {
  if (ctlBatch1.Height() <= 1560) return;
  ctlBatch1.SetHeight(ctlBatch1.Height() - 250);
  FitFormToGrid();
}

// The tests run in order and stop at the first failure, so the table item is only looked up on a
// coverage that has the subclass and level-2 polygon topology. An empty TextId means it passed,
// which callers test with IsText.
TextId FrmFindConflicts::FailedBuildingTest(const std::string& path) {
  if (!RegionSubclassExists(Vask(), path, "BLDGSIM")) return kNoBuildingSubclass;
  if (!DescribeTopologyPolygonsIs2(Vask(), path)) return texts::Numbered(5007);
  if (!InfoItemExists(Vask(), path + ".patbldgsim", "BDS-GROUP")) return texts::Numbered(5004);
  return TextId{};
}

// The path and the text are joined with no separator between them.
void FrmFindConflicts::Refuse(const std::string& path, TextId text) { Warn(path + Text(text)); }

// Input goes through the generic region check first, and the building tests run only on a coverage
// that passes it.
bool FrmFindConflicts::CheckField(GridColumn column) {
  switch (column) {
    case kInputColumn: {
      if (!Routines().ValidateInputDatasetBox(txtInCov, RequiredKind::Region, "", CheckMode::Lenient, hWnd()))
        return false;
      const std::string input = txtInCov.Text();
      if (const TextId failed = FailedBuildingTest(input); failed.IsText()) {
        Refuse(input, failed);
        // After the warning, the box is only emptied if the form is still loaded.
        if (!IsLoaded()) return false;
        txtInCov.SetText("");  // its Change empties column 1
        return false;
      }
      SetInputBrowseTip();
      return true;
    }
    case kOutputColumn:
      return CheckOutputBox(TxtOutCov, CheckMode::Strict);  // the output must be new
    case kDistanceColumn:
      // The distance is validated as a search tolerance.
      return Routines().ValidateToleranceBox(txtDistance, "", ToleranceKind::Search);
    default:
      return true;
  }
}

// All rows from firstRow to lastRow share one text, so the building test runs once for the whole
// range. On failure, every input cell in the range is emptied and highlighted.
bool FrmFindConflicts::CheckCells(GridColumn column, int firstRow, int lastRow, std::string& text, bool) {
  auto grid = ctlBatch1.Object();
  switch (column) {
    case kInputColumn: {
      bool ok = Routines().ValidateInputDatasetCells(text, RequiredKind::Region, grid, kInputColumn, firstRow, lastRow,
                                                     "", CheckMode::Lenient, hWnd());
      if (ok) {
        if (const TextId failed = FailedBuildingTest(text); failed.IsText()) {
          Refuse(text, failed);
          ok = false;
        }
      }
      if (!IsLoaded()) return false;
      if (!ok) {
        for (int r = firstRow; r <= lastRow; ++r) ctlBatch1.SetCell(r, kInputColumn, "");
        ctlBatch1.HighLightCells(firstRow, kInputColumn, lastRow, kInputColumn);
        return false;
      }
      SetInputBrowseTip();
      return true;
    }
    case kOutputColumn:
      return CheckOutputCells(text, kOutputColumn, firstRow, lastRow, CheckMode::Strict);
    case kDistanceColumn:
      return Routines().ValidateToleranceCells(text, grid, kDistanceColumn, firstRow, lastRow, "",
                                               ToleranceKind::Search);
    default:
      return true;
  }
}

// A row that does not have exactly three cells leaves the dialog unchanged.
void FrmFindConflicts::ShowRowInDialog(const TextList& cells) {
  if (cells.size() != 3) return;
  txtInCov.SetText(RowCell(cells, kInputColumn));
  TxtOutCov.SetText(RowCell(cells, kOutputColumn));
  txtDistance.SetText(RowCell(cells, kDistanceColumn));
}

// Only the first dataset copies the dialog's output and distance, and later ones get empty cells.
// Only the missing-subclass refusal empties the input box, and only for the first dataset.
std::optional<TextList> FrmFindConflicts::RowForDataset(const std::string& path, bool first) {
  if (const TextId failed = FailedBuildingTest(path); failed.IsText()) {
    Refuse(path, failed);
    if (first && failed == kNoBuildingSubclass && IsLoaded()) txtInCov.SetText("");
    return std::nullopt;
  }
  if (first) return TextList{path, TxtOutCov.Text(), txtDistance.Text()};
  return TextList{path, "", ""};
}

// Both browse buttons sit 60 twips right of the input box, so they stay aligned when the box is
// resized.
void FrmFindConflicts::OnParametersResized(double) {
  cmdGetInCov.SetLeft(txtInCov.Left() + txtInCov.Width() + 60);
  cmdGetOutCov.SetLeft(cmdGetInCov.Left());
}

}  // namespace bkedit
