/*
 * Builds the CreateLabels form, with one grid column for the polygon coverage and one for the ID
 * base. The dialog checks the coverage strictly and the grid leniently. A non-empty ID base must
 * be a whole number in range, and a bad one is reset to 0. Whenever the dialog's coverage is
 * checked or a row is shown, the highest user ID already on the coverage's labels is read and
 * shown below the fields. Rows built from a selection are taken untested, while file paths are
 * tested for the polygon coverage type.
 */
#include "frmCreateLabels.h"

#include <cmath>

#include "bkedit/framework/CatalogSelection.h"
#include "bkedit/framework/Codes.h"
#include "bkedit/framework/GisItems.h"
#include "bkedit/framework/PathText.h"
#include "bkedit/framework/Texts.h"
#include "bkedit/framework/Units.h"
#include "platform/host/Names.h"
#include "platform/rt/Error.h"
#include "platform/rt/Numbers.h"
#include "platform/rt/Text.h"

namespace bkedit {

namespace ui = platform::ui;

namespace {

// dropTypes admits any coverage, which is wider than inputTypes; acceptsFiles lets file paths
// reach RowForFile.
BatchToolSpec CreateLabelsSpec() {
  BatchToolSpec s;
  s.captionText = texts::kCreatePolygonLabels;
  s.helpContext = 1110000;
  s.toolname = "CreateLabels";
  s.verb = "CreateLabels";
  s.columns = ColumnRows<0>()
                  .Column<frmCreateLabels::kInputColumn>({.captionText = texts::kCreateLabelsInputCoverage,
                                                          .defaultValue = "",
                                                          .required = true,
                                                          .lock = ColumnLock::SchemaWrite,
                                                          .widthPercent = 75,
                                                          .word = ColumnWord::CoverPath,
                                                          .number = false,
                                                          .checkAlways = false})
                  .Column<frmCreateLabels::kIdBaseColumn>({.captionText = texts::kIDBaseValue,
                                                           .defaultValue = "0",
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
  s.formWidthMetric = 2330;
  return s;
}

}  // namespace

frmCreateLabels::frmCreateLabels() : BatchToolForm("frmCreateLabels", CreateLabelsSpec()) {
  PlaceFrame(5535, 1575, 1620, ButtonStack::Close);

  PutOnPanel({&txtIDBase, &lblHighestLblUserID});
  PlaceLabel(lblInCov, texts::kCreateLabelsInputCoverageLabel, 120);
  PlaceBrowseField(txtInCov, cmdGetInCov, 1620, 120, 3420);
  PlaceLabel(lblIDBase, texts::kIDBaseValueLabel, 600);
  txtIDBase.Move(1620, 600, 1140, 315);
  // The box starts at 0, matching the column's default value.
  txtIDBase.SetText("0");
  lblHighestLblUserID.SetCaption("Highest existing User-ID: ");
  lblHighestLblUserID.Move(120, 1110, 4920, 255);

  BindTextField(kInputColumn, txtInCov, {&lblInCov, &cmdGetInCov});
  BindTextField(kIdBaseColumn, txtIDBase, {&lblIDBase}, FieldWidth::Fixed);
  BindInputBrowse(cmdGetInCov, txtInCov);
  SetFirstField(txtInCov);
  // The ID base is checked when it takes the focus, its text left as it is;
  // Help checks the fields, Batch does not.
  txtIDBase.GotFocus = [this] { ValidateDialogFields(); };
  cmdHelp.GotFocus = [this] { ValidateDialogFields(); };
  cmdBatch.GotFocus = [] {};

  AddLayoutRun(2331, {&picParameters, &txtIDBase, &cmdGetInCov, &txtInCov, &lblIDBase, &lblInCov, &ctlBatch1,
                      &fraOKCancel, &cmdHelp, &cmdCancel, &cmdOK, &picArrow, &cmdBatch, &lblHighestLblUserID});
  AddParameterControls({&lblInCov, &txtInCov, &cmdGetInCov, &lblIDBase, &txtIDBase});
}

VARNELL_REGISTER_FORM(frmCreateLabels)

std::optional<long> frmCreateLabels::GetHighestPolyLblUserID(const std::string& coveragePath, const std::string& item,
                                                             long window) {
  try {
    // A coverage with no label points answers 0 without reading the item. Only this count call is
    // guarded; an item that GetItemValues cannot read comes back as nothing below.
    if (GetFeatureCount(coveragePath, "label", window) == 0) return 0;
  } catch (const platform::rt::Error&) {  // default: failure answer
    return std::nullopt;  // a coverage that cannot be read: the caller says it is unreadable
  }
  auto values = GetItemValues(coveragePath, "label", item, window);
  if (!values) return std::nullopt;
  long highest = 0;
  for (const std::string& v : *values) {
    // Values are read as the interpreter writes them, with "." as separator.
    auto number = platform::rt::ReadFileNumber(v);
    // A value that is not a number, or lies beyond the 32-bit signed range, turns the whole answer
    // into nothing rather than being skipped. The other values are rounded to the nearest whole
    // number. Example: values 3, 7.6 and -2 give 8.
    if (!number || std::fabs(*number) > 2147483647.0) return std::nullopt;
    highest = std::max(highest, static_cast<long>(std::nearbyint(*number)));
  }
  return highest;
}

void frmCreateLabels::ShowHighestUserId(const std::string& coveragePath) {
  std::string path = platform::rt::Trim(coveragePath);
  // The item is named after the coverage's leaf name plus -id, so a coverage named parcels is read
  // on item parcels-id. An answer of nothing shows the could-not-be-read text.
  auto highest = GetHighestPolyLblUserID(path, GetLeafName(path) + "-id", hWnd());
  lblHighestLblUserID.SetCaption(Text(texts::kHighestExistingUserIDLabel) + " " +
                                 (highest ? std::to_string(*highest) : Text(texts::kCouldNotBeRead)));
}

// The ID base the command takes, read as the command reads it: a whole
// number, a sign allowed, at most 2000000000 either way ("2E2" or "12.5"
// would be refused when the row runs).
bool frmCreateLabels::IsIdBase(const std::string& text) {
  return platform::rt::ReadWhole(text, -2000000000LL, 2000000000LL).has_value();
}

void frmCreateLabels::WarnNotNumeric(const std::string& text) { Warn(text + ": " + Text(texts::kTheIDBaseMustBe)); }

bool frmCreateLabels::CheckField(GridColumn column) {
  if (column == kInputColumn) {
    // The highest ID is shown whether or not the check passed, but only once the form is loaded.
    bool ok = Routines().ValidateInputDatasetBox(txtInCov, RequiredKind::Polygon, "", CheckMode::Strict, hWnd());
    if (ok) SetInputBrowseTip();
    if (IsLoaded()) ShowHighestUserId(txtInCov.Text());
    return ok;
  }
  if (column == kIdBaseColumn) {
    std::string text = platform::rt::Trim(txtIDBase.Text());
    if (text.empty() || IsIdBase(text)) return true;
    WarnNotNumeric(text);
    // Before the form is loaded, a bad text is only reported. Afterwards the box and its grid
    // field go back to 0, and the box takes the focus when it can.
    if (!IsLoaded()) return false;
    txtIDBase.SetText("0");
    WriteField(kIdBaseColumn, "0");
    if (Visible() && txtIDBase.IsReachable()) txtIDBase.SetFocus();
    return false;
  }
  return true;
}

bool frmCreateLabels::CheckCells(GridColumn column, int firstRow, int lastRow, std::string& text, bool) {
  if (column == kInputColumn) {
    // In the batch view a read-only coverage is not refused.
    return CheckInputCells(text, RequiredKind::Polygon, firstRow, lastRow, CheckMode::Lenient);
  }
  if (column == kIdBaseColumn) {
    if (text.empty() || IsIdBase(text)) return true;
    WarnNotNumeric(text);
    if (!IsLoaded()) return false;
    // Every row in the range is reset to 0, and the reset cells are highlighted.
    for (int r = firstRow; r <= lastRow; ++r) ctlBatch1.SetCell(r, kIdBaseColumn, "0");
    ctlBatch1.HighLightCells(firstRow, kIdBaseColumn, lastRow, kIdBaseColumn);
    return false;
  }
  return true;
}

void frmCreateLabels::ShowRowInDialog(const TextList& cells) {
  txtInCov.SetText(RowCell(cells, kInputColumn));
  txtIDBase.SetText(RowCell(cells, kIdBaseColumn));
  ShowHighestUserId(RowCell(cells, kInputColumn));
}

// Names from a selection are taken without a type test (the input check
// refuses what is no polygon coverage).
std::optional<TextList> frmCreateLabels::RowForDataset(const std::string& path, bool first) {
  // Only the first row takes the dialog's ID base, as typed and untrimmed; every later row starts
  // at 0.
  return TextList{path, first ? txtIDBase.Text() : std::string("0")};
}

std::optional<TextList> frmCreateLabels::RowForFile(const std::string& path, bool) {
  // File paths, unlike selections, are tested for the polygon coverage type here.
  if (!CoverageMatchesType(path, "POLYGONCOVERAGE")) {
    Warn(path + Text(texts::kIsNotAPolygonCoverage));
    return std::nullopt;
  }
  return TextList{path, "0"};
}

// The ID base box takes a third of the panel's width.
void frmCreateLabels::OnParametersResized(double w) { txtIDBase.SetWidth(w / 3); }

}  // namespace bkedit
