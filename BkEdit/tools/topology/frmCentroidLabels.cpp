/*
 * Sets up the CentroidLabels batch tool, whose grid rows hold a polygon coverage and a label
 * position word, "Outside" or "Inside". Two option buttons inside a frame stand for that word:
 * clicking either writes PositionWord() to the grid, and ShowRowInDialog maps a row's cell back
 * onto them. Coverages are checked as polygon coverages in both the text box and the grid cells.
 * Rows added from the catalog or from dropped files are refused with a warning unless the path
 * matches POLYGONCOVERAGE.
 */
#include "frmCentroidLabels.h"

#include "bkedit/framework/CatalogSelection.h"
#include "bkedit/framework/Codes.h"
#include "bkedit/framework/Texts.h"
#include "platform/host/Names.h"

namespace bkedit {

namespace ui = platform::ui;

namespace {

BatchToolSpec CentroidLabelsSpec() {
  BatchToolSpec s;
  s.captionText = texts::kCentroidLabels;
  s.helpContext = 1070000;
  s.toolname = "CentroidLabels";
  s.verb = "CentroidLabels";
  s.columns = ColumnRows<0>()
                  .Column<frmCentroidLabels::kInputColumn>({.captionText = texts::kCentroidLabelsInputCoverage,
                                                            .defaultValue = "",
                                                            .required = true,
                                                            .lock = ColumnLock::Write,
                                                            .widthPercent = 75,
                                                            .word = ColumnWord::CoverPath,
                                                            .number = false,
                                                            .checkAlways = false})
                  .Column<frmCentroidLabels::kPositionColumn>({.captionText = texts::kLabelPosition,
                                                               .defaultValue = "Outside",
                                                               .required = false,
                                                               .lock = ColumnLock::None,
                                                               .widthPercent = 25,
                                                               .word = ColumnWord::Value,
                                                               .number = false,
                                                               .checkAlways = false});
  s.runner = RunnerKind::ToolJobEx;
  s.refreshWord = 1;
  s.refreshType = platform::host::kDatasetFeatureDataset;
  s.inputTypes = "POLYGONCOVERAGE";
  s.dropTypes = "COVERAGE";
  s.browseTitleText = texts::kChoosePolygonCoverages;
  s.acceptsFiles = true;
  s.formWidthMetric = 2080;
  return s;
}

}  // namespace

frmCentroidLabels::frmCentroidLabels() : BatchToolForm("frmCentroidLabels", CentroidLabelsSpec()) {
  PlaceFrame(5535, 1575, 1620, ButtonStack::Close);

  PutOnPanel({&fraPosition});
  PlaceLabel(lblInCov, texts::kCentroidLabelsInputCoverageLabel, 120);
  PlaceBrowseField(txtInCov, cmdGetInCov, 1620, 120, 3420);
  PlaceLabel(lblPosition, texts::kLabelPositionLabel, 600);
  fraPosition.Move(1620, 540, 3540, 795);
  // Once the buttons are placed in the frame, the Move coordinates below are relative to the
  // frame, not the panel.
  for (int i = 0; i < 2; ++i) optPosition[i].SetContainer(fraPosition);
  optPosition[0].SetCaption("Allow centroids outside the polygon");
  optPosition[0].SetTag(std::to_string(texts::kAllowCentroidsOutsideThePolygon.Number()));
  optPosition[0].Move(0, 60, 3480, 255);
  optPosition[1].SetCaption("Force labels inside the polygon");
  optPosition[1].SetTag(std::to_string(texts::kForceLabelsInsideThePolygon.Number()));
  optPosition[1].Move(0, 420, 3480, 255);

  BindTextField(kInputColumn, txtInCov, {&lblInCov, &cmdGetInCov});
  BindChoiceField(kPositionColumn, optPosition[0], {&lblPosition, &optPosition[0], &optPosition[1], &fraPosition});
  BindInputBrowse(cmdGetInCov, txtInCov);
  SetFirstField(txtInCov);
  for (int i = 0; i < 2; ++i) {
    // Both buttons write the same value, read from button 0 alone, so the word is right whichever
    // button was clicked.
    optPosition[i].Click = [this] { WriteField(kPositionColumn, PositionWord()); };
    // Focus arriving at either option runs ValidateDialogFields before a position is chosen.
    optPosition[i].GotFocus = [this] { ValidateDialogFields(); };
  }
  cmdBatch.GotFocus = [] {};  // switching views checks nothing

  AddLayoutRun(2081, {&fraOKCancel, &picArrow, &cmdHelp, &cmdCancel, &cmdOK, &cmdBatch, &picParameters, &fraPosition,
                      &optPosition[0], &optPosition[1], &cmdGetInCov, &txtInCov, &lblPosition, &lblInCov, &ctlBatch1});
  AddParameterControls({&lblInCov, &txtInCov, &cmdGetInCov, &fraPosition, &lblPosition, &optPosition[0],
                        &optPosition[1]});
  // Starting on the first button matches the column's default value "Outside".
  optPosition[0].SetValue(true);
}

VARNELL_REGISTER_FORM(frmCentroidLabels)

std::string frmCentroidLabels::PositionWord() const { return optPosition[0].Value() ? "Outside" : "Inside"; }

bool frmCentroidLabels::CheckField(GridColumn column) {
  if (column != kInputColumn) return true;
  // Strict mode with RequiredKind::Polygon, the same test the grid cells get below.
  return CheckInputBox(txtInCov, RequiredKind::Polygon, CheckMode::Strict);
}

bool frmCentroidLabels::CheckCells(GridColumn column, int firstRow, int lastRow, std::string& text, bool) {
  if (column != kInputColumn) return true;
  return CheckInputCells(text, RequiredKind::Polygon, firstRow, lastRow, CheckMode::Strict);
}

// Any position other than "Outside" shows as Inside; the cell is sent as it is.
void frmCentroidLabels::ShowRowInDialog(const TextList& cells) {
  txtInCov.SetText(RowCell(cells, kInputColumn));
  optPosition[RowCell(cells, kPositionColumn) == "Outside" ? 0 : 1].SetValue(true);
}

std::optional<TextList> frmCentroidLabels::RowForDataset(const std::string& path, bool first) {
  if (!CoverageMatchesType(path, "POLYGONCOVERAGE")) {
    Warn(path + " " + "is not a valid polygon coverage.");
    return std::nullopt;
  }
  // Only the first dataset added takes the dialog's current position. For example, with Inside
  // selected and three coverages added, the first row gets "Inside" and the other two get
  // "Outside".
  return TextList{path, first ? PositionWord() : std::string("Outside")};
}

// A dropped file starts again from "Allow centroids outside the polygon".
std::optional<TextList> frmCentroidLabels::RowForFile(const std::string& path, bool) {
  // Dropped paths get the same polygon test as catalog datasets; a failure warns and adds no row.
  if (!CoverageMatchesType(path, "POLYGONCOVERAGE")) {
    Warn(path + Text(texts::kIsNotAPolygonCoverage));
    return std::nullopt;
  }
  return TextList{path, "Outside"};
}

}  // namespace bkedit
