#include "frmCentroidLabels.h"

#include "bkedit/framework/CatalogSelection.h"
#include "bkedit/framework/Texts.h"

namespace bkedit {

namespace ui = platform::ui;

namespace {

constexpr int32_t kKindPolygon = 2;

BatchToolSpec CentroidLabelsSpec() {
  BatchToolSpec s;
  s.captionText = 4002;
  s.caption = "Centroid labels";
  s.helpContext = 1070000;
  s.toolname = "CentroidLabels";
  s.verb = "CentroidLabels";
  s.columns = {
      {4012, "Input coverage", "", true, "w", 75, ColumnWord::CoverPath, false},
      {4013, "Label position", "Outside", false, "", 25, ColumnWord::Value, false},
  };
  s.runner = RunnerKind::ToolJobEx;
  s.refreshWord = 1;
  s.refreshType = 4;
  s.inputTypes = "POLYGONCOVERAGE";
  s.dropTypes = "COVERAGE";
  s.browseTitleText = 25238;
  s.acceptsFiles = true;
  s.formWidthMetric = 2080;
  return s;
}

}  // namespace

frmCentroidLabels::frmCentroidLabels() : BatchToolForm("frmCentroidLabels", CentroidLabelsSpec()) {
  SetWidth(6915);
  SetHeight(1620);
  picParameters.Move(0, 0, 5535, 1575);
  fraOKCancel.Move(5580, 0, 1215, 1860);
  cmdOK.Move(60, 60, 1095, 345);
  cmdCancel.Move(60, 450, 1095, 345);
  cmdHelp.Move(60, 840, 1095, 345);
  cmdBatch.Move(60, 1230, 1095, 345);
  picArrow.Move(840, 1290, 255, 225);
  ctlBatch1.Move(0, 1605, 6915, 1815);

  for (ui::Control* c : std::initializer_list<ui::Control*>{&lblInCov, &txtInCov, &cmdGetInCov, &lblPosition,
                                                             &fraPosition})
    c->SetContainer(picParameters);
  lblInCov.SetCaption("&Input coverage:");
  lblInCov.SetTag("4010");
  lblInCov.Move(120, 150, 1455, 255);
  txtInCov.Move(1620, 120, 3420, 315);
  cmdGetInCov.Move(5100, 120, 330, 315);
  cmdGetInCov.SetStyle(1);  // graphical
  lblPosition.SetCaption("&Label position:");
  lblPosition.SetTag("4009");
  lblPosition.Move(120, 630, 1455, 255);
  fraPosition.Move(1620, 540, 3420, 795);
  for (int i = 0; i < 2; ++i) optPosition[i].SetContainer(fraPosition);
  optPosition[0].SetCaption("Allow centroids outside the polygon");
  optPosition[0].SetTag("4008");
  optPosition[0].Move(0, 60, 3360, 255);
  optPosition[1].SetCaption("Force labels inside the polygon");
  optPosition[1].SetTag("4007");
  optPosition[1].Move(0, 420, 3360, 255);

  BindTextField(1, txtInCov, {&lblInCov, &cmdGetInCov});
  BindChoiceField(2, optPosition[0], {&lblPosition, &optPosition[0], &optPosition[1], &fraPosition});
  BindInputBrowse(cmdGetInCov, txtInCov);
  SetFirstField(txtInCov);
  for (int i = 0; i < 2; ++i) {
    optPosition[i].Click = [this] { WriteField(2, PositionWord()); };
    optPosition[i].GotFocus = [this] { ValidateDialogFields(); };
  }
  cmdBatch.GotFocus = [] {};  // switching views checks nothing

  AddLayout(fraOKCancel, 2081, 2082);
  AddLayout(picArrow, 2083, 2084);
  AddLayout(cmdHelp, 2085, 2086);
  AddLayout(cmdCancel, 2087, 2088);
  AddLayout(cmdOK, 2089, 2090);
  AddLayout(cmdBatch, 2091, 2092);
  AddLayout(picParameters, 2093, 2094);
  AddLayout(fraPosition, 2095, 2096);
  AddLayout(optPosition[0], 2097, 2098);
  AddLayout(optPosition[1], 2099, 2100);
  AddLayout(cmdGetInCov, 2101, 2102);
  AddLayout(txtInCov, 2103, 2104);
  AddLayout(lblPosition, 2105, 2106);
  AddLayout(lblInCov, 2107, 2108);
  AddLayout(ctlBatch1, 2109, 2110);
  for (ui::Control* c : std::initializer_list<ui::Control*>{&lblInCov, &txtInCov, &cmdGetInCov, &fraPosition,
                                                             &lblPosition, &optPosition[0], &optPosition[1]})
    AddParameterControl(*c);
  optPosition[0].SetValue(true);
}

VARNELL_REGISTER_FORM(frmCentroidLabels)

std::string frmCentroidLabels::PositionWord() const { return optPosition[0].Value() ? "Outside" : "Inside"; }

bool frmCentroidLabels::CheckField(int column) {
  if (column != 1) return true;
  if (!Routines().ValidateInputDatasetBox(txtInCov, kKindPolygon, "", 2, hWnd())) return false;
  SetInputBrowseTip();
  return true;
}

bool frmCentroidLabels::CheckCells(int column, int firstRow, int lastRow, std::string& text, bool) {
  if (column != 1) return true;
  if (!Routines().ValidateInputDatasetCells(text, kKindPolygon, ctlBatch1.Object(), 1, firstRow, lastRow, "", 2, hWnd()))
    return false;
  SetInputBrowseTip();
  return true;
}

// Any position other than "Outside" shows as Inside; the cell is sent as it is.
void frmCentroidLabels::ShowRowInDialog(const TextList& cells) {
  txtInCov.SetText(cells.size() > 0 ? cells[0] : std::string());
  optPosition[cells.size() > 1 && cells[1] == "Outside" ? 0 : 1].SetValue(true);
}

std::optional<TextList> frmCentroidLabels::RowForDataset(const std::string& path, bool first) {
  if (!CoverageMatchesType(path, "POLYGONCOVERAGE")) {
    Warn(path + " " + "is not a valid polygon coverage.");
    return std::nullopt;
  }
  return TextList{path, first ? PositionWord() : std::string("Outside")};
}

// A dropped file starts again from "Allow centroids outside the polygon".
std::optional<TextList> frmCentroidLabels::RowForFile(const std::string& path, bool) {
  if (!CoverageMatchesType(path, "POLYGONCOVERAGE")) {
    Warn(path + Text(20015, " is not a polygon coverage."));
    return std::nullopt;
  }
  return TextList{path, "Outside"};
}

}  // namespace bkedit
