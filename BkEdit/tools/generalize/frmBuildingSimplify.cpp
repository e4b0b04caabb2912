/*
 * Runs buildingsimplify over rows of six columns: input polygon coverage, new output coverage,
 * tolerance, minimum area, optional selection file and conflicts word. The constructor binds one
 * dialog field or check box to each column. CheckField validates dialog fields and CheckCells
 * validates the matching grid cells, and a refusal empties what it refused. Input checks refresh
 * the two units labels from the coverage and may warn about its shape field. An empty selection
 * file is shown as the localized optional text, and loaded rows have their blank text replaced by
 * it.
 */
#include "frmBuildingSimplify.h"

#include "bkedit/framework/Codes.h"
#include "bkedit/framework/GisItems.h"
#include "bkedit/framework/PathText.h"
#include "bkedit/framework/ToolboxStatus.h"
#include "bkedit/framework/Validation.h"
#include "platform/rt/Error.h"
#include "platform/rt/Numbers.h"
#include "platform/rt/Text.h"

namespace bkedit {

namespace ui = platform::ui;

namespace {

// The widths 25+25+15+9+14+12 sum to 100. Only the first four columns are required, and the last
// two default to "<optional>" and NOTCHECK.
BatchToolSpec BuildingSimplifySpec() {
  BatchToolSpec s;
  s.captionText = texts::kSimplifyBuildings;
  s.helpContext = 1270000;
  s.toolname = "BuildingSimplify";
  s.verb = "buildingsimplify";
  s.columns =
      ColumnRows<0>()
          .Column<frmBuildingSimplify::kInputColumn>({.captionText = texts::kBuildingSimplifyInputCoverage,
                                                      .defaultValue = "",
                                                      .required = true,
                                                      .lock = ColumnLock::Read,
                                                      .widthPercent = 25,
                                                      .word = ColumnWord::CoverPath,
                                                      .number = false,
                                                      .checkAlways = false})
          .Column<frmBuildingSimplify::kOutputColumn>({.captionText = texts::kBuildingSimplifyOutputCoverage,
                                                       .defaultValue = "",
                                                       .required = true,
                                                       .lock = ColumnLock::None,
                                                       .widthPercent = 25,
                                                       .word = ColumnWord::CoverPath,
                                                       .number = false,
                                                       .checkAlways = false})
          .Column<frmBuildingSimplify::kToleranceColumn>({.captionText = texts::kTolerance,
                                                          .defaultValue = "",
                                                          .required = true,
                                                          .lock = ColumnLock::None,
                                                          .widthPercent = 15,
                                                          .word = ColumnWord::Value,
                                                          .number = true,
                                                          .checkAlways = false})
          .Column<frmBuildingSimplify::kAreaColumn>({.captionText = texts::kArea,
                                                     .defaultValue = "",
                                                     .required = true,
                                                     .lock = ColumnLock::None,
                                                     .widthPercent = 9,
                                                     .word = ColumnWord::Value,
                                                     .number = true,
                                                     .checkAlways = false})
          .Column<frmBuildingSimplify::kSelectionFileColumn>({.captionText = texts::kBuildingSimplifySelectionFile,
                                                              .defaultValue = "<optional>",
                                                              .required = false,
                                                              .lock = ColumnLock::None,
                                                              .widthPercent = 14,
                                                              .word = ColumnWord::File,
                                                              .number = false,
                                                              .checkAlways = false})
          .Column<frmBuildingSimplify::kConflictsColumn>({.captionText = texts::kBuildingConflicts,
                                                          .defaultValue = "NOTCHECK",
                                                          .required = false,
                                                          .lock = ColumnLock::None,
                                                          .widthPercent = 12,
                                                          .word = ColumnWord::Value,
                                                          .number = false,
                                                          .checkAlways = false});
  s.runner = RunnerKind::ToolJobEx;
  s.outputColumn = frmBuildingSimplify::kOutputColumn;
  s.inputTypes = "POLYGONCOVERAGE";
  s.dropTypes = "POLYGONCOVERAGE";
  s.browseTitleText = texts::kChoosePolygonCoverages;
  s.formWidthMetric = 1892;
  return s;
}

}  // namespace

frmBuildingSimplify::frmBuildingSimplify() : BatchToolForm("frmBuildingSimplify", BuildingSimplifySpec()) {
  PlaceFrame(5655, 2895, 3360, ButtonStack::Spaced);

  // Labels step 420 twips from 120 to 1380 and then skip to 2220, leaving the 1800 row to the
  // conflicts check box.
  PlaceLabels({{lblInCov, texts::kBuildingSimplifyInputCoverageLabel, 120},
               {lblTolerance, texts::kToleranceLabel, 540},
               {lblArea, texts::kMinimumAreaLabel, 960},
               {lblSelect, texts::kBuildingSimplifySelectionFileLabel, 1380},
               {lblOutCov, texts::kBuildingSimplifyOutputCoverageLabel, 2220}});
  PlaceBrowseField(txtInCov, cmdGetInCov, 1620, 120, 3540);
  PutOnPanel({&txtTolerance, &txtArea, &lblUnits[0], &lblUnits[1], &chkConflict});
  txtTolerance.Move(1620, 540, 1770, 315);
  txtArea.Move(1620, 960, 1770, 315);
  // The units labels sit right of the tolerance and area boxes, 30 twips lower than the boxes'
  // tops.
  lblUnits[0].Move(3440, 570, 1770, 255);
  lblUnits[1].Move(3440, 990, 1770, 255);
  PlaceBrowseField(txtSelect, cmdGetSelect, 1620, 1380, 3540);
  // The selection box starts out holding the optional text, which the checks treat as "no file".
  txtSelect.SetText(Optional());
  chkConflict.SetCaption("Check for building conflicts");
  chkConflict.SetTag(std::to_string(texts::kCheckForBuildingConflicts.Number()));
  chkConflict.Move(120, 1800, 5400, 255);
  PlaceBrowseField(txtOutCov, cmdGetOutCov, 1620, 2220, 3540);

  BindTextField(kInputColumn, txtInCov, {&lblInCov, &cmdGetInCov});
  BindTextField(kOutputColumn, txtOutCov, {&lblOutCov, &cmdGetOutCov});
  BindTextField(kToleranceColumn, txtTolerance, {&lblTolerance, &lblUnits[0]}, FieldWidth::Half);
  BindTextField(kAreaColumn, txtArea, {&lblArea, &lblUnits[1]}, FieldWidth::Fixed);
  BindTextField(kSelectionFileColumn, txtSelect, {&lblSelect, &cmdGetSelect});
  BindChoiceField(kConflictsColumn, chkConflict, {&chkConflict});
  BindInputBrowse(cmdGetInCov, txtInCov);
  BindOutputBrowse(cmdGetOutCov, txtOutCov);
  SetFirstField(txtInCov);
  // A click writes the box's word into the conflicts column. ShowRowInDialog reads that column
  // back as checked only when it is CHECKCONFLICT.
  chkConflict.Click = [this] { WriteField(kConflictsColumn, ConflictWord()); };
  chkConflict.GotFocus = [this] { ValidateDialogFields(); };
  // Key 13 toggles the box, and the key is set to 0 so it goes no further.
  chkConflict.KeyPress = [this](int& key) {
    if (key != 13) return;
    key = 0;
    chkConflict.SetValue(chkConflict.Value() == ui::vbChecked ? ui::vbUnchecked : ui::vbChecked);
  };
  cmdGetSelect.Click = [this] { OnBrowseSelection(); };

  AddLayoutRun(1844, {&picParameters, &txtInCov, &cmdGetInCov, &lblInCov, &txtTolerance, &lblTolerance, &txtArea,
                      &lblArea, &lblUnits[0], &lblUnits[1], &txtSelect, &cmdGetSelect, &lblSelect, &chkConflict,
                      &txtOutCov, &cmdGetOutCov, &lblOutCov, &fraOKCancel, &cmdOK, &cmdCancel, &cmdHelp, &cmdBatch,
                      &picArrow, &ctlBatch1});
  AddParameterControls({&lblInCov, &txtInCov, &cmdGetInCov, &lblTolerance, &txtTolerance, &lblUnits[0], &lblArea,
                        &txtArea, &lblUnits[1], &lblSelect, &txtSelect, &cmdGetSelect, &chkConflict, &lblOutCov,
                        &txtOutCov, &cmdGetOutCov});
}

VARNELL_REGISTER_FORM(frmBuildingSimplify)

std::string frmBuildingSimplify::Optional() const { return Text(texts::kOptional); }

// A blank path clears both labels without asking the dataset for its units.
void frmBuildingSimplify::SetUnits(const std::string& path) {
  const std::string units = platform::rt::Trim(path).empty() ? std::string() : DatasetUnits(path);
  lblUnits[0].SetCaption(units);
  lblUnits[1].SetCaption(units);
}

// A table that cannot be read gives no notice: the run itself will say why.
void frmBuildingSimplify::ShapeNotice(const std::string& path) {
  // Searches for a field named shape, ignoring case. A required one passes silently, a
  // non-required one raises an information box, and a table without one gives no notice.
  auto fields = GetFeatureTableFields(path, "polygon", hWnd());
  if (!fields) return;
  for (const TableField& f : *fields) {
    if (platform::rt::StrComp(f.name, "shape", true) != 0) continue;
    if (f.required) return;
    ui::MsgBox(path + "\r\n" + Text(texts::kTheShapeFieldOfIts) + "\r\n" + Text(texts::kTheBuildingsMayNotBe),
               ui::vbInformation + ui::vbMsgBoxSetForeground, Text(texts::kWarningTitle));
    return;
  }
}

bool frmBuildingSimplify::CheckField(GridColumn column) {
  switch (column) {
    case kInputColumn: {
      bool ok = Routines().ValidateInputDatasetBox(txtInCov, RequiredKind::Polygon, "", CheckMode::Lenient, hWnd());
      if (ok) {
        SetInputBrowseTip();
        ShapeNotice(txtInCov.Text());
      }
      // Units are refreshed whether or not the check passed, as long as the form is still loaded.
      if (IsLoaded()) SetUnits(txtInCov.Text());
      return ok;
    }
    case kOutputColumn:
      return CheckOutputBox(txtOutCov, CheckMode::Strict);  // the output must be new
    case kToleranceColumn: {
      const std::string text = platform::rt::Trim(txtTolerance.Text());
      if (text.empty()) return true;  // left to the required-cell rule
      std::string refusal;
      // The test is written as !(x > 0), so any value that does not compare greater than zero is
      // refused.
      const auto tolerance = platform::rt::ReadTypedNumber(text);
      if (!tolerance)
        refusal = Text(texts::kTheValueMustBeA);
      else if (!(*tolerance > 0))
        refusal = Text(texts::kTheToleranceMustBeGreater);
      if (!refusal.empty()) {
        Warn(refusal);
        if (!IsLoaded()) return false;
        txtTolerance.SetText("");
        if (Visible() && txtTolerance.IsReachable()) txtTolerance.SetFocus();
        return false;
      }
      // The minimum area defaults to the tolerance squared, in the user's notation.
      if (platform::rt::Trim(txtArea.Text()).empty()) {
        // For example, a tolerance of 2.5 fills an empty area with 6.25. An area already typed is
        // left unchanged.
        txtArea.SetText(platform::rt::CStr(*tolerance * *tolerance));
      }
      return true;
    }
    case kAreaColumn: {
      const std::string text = platform::rt::Trim(txtArea.Text());
      // An empty area passes here. Zero is accepted and only negative values are refused.
      if (text.empty()) return true;
      std::string refusal;
      const auto area = platform::rt::ReadTypedNumber(text);
      if (!area)
        refusal = Text(texts::kTheValueMustBeA);
      else if (*area < 0)
        refusal = Text(texts::kTheMinimumAreaMustBe);
      if (refusal.empty()) return true;
      Warn(refusal);
      if (!IsLoaded()) return false;
      // Emptied, the area must be given again before anything runs.
      txtArea.SetText("");
      if (Visible() && txtArea.IsReachable()) txtArea.SetFocus();
      return false;
    }
    case kSelectionFileColumn: {
      const std::string text = platform::rt::Trim(txtSelect.Text());
      // Empty text and the optional text both mean no file: the box is reset to the optional text
      // and the check passes.
      if (text.empty() || text == Optional()) {
        txtSelect.SetText(Optional());
        return true;
      }
      if (!ValidateInputFileBox(txtSelect, Optional(), CheckMode::Lenient)) return false;
      SetInputBrowseTip();
      return true;
    }
    default:
      return true;
  }
}

// refuse warns, then empties and highlights the whole row range in the column being checked, but
// only while the form is still loaded.
bool frmBuildingSimplify::CheckCells(GridColumn column, int firstRow, int lastRow, std::string& text, bool) {
  auto grid = ctlBatch1.Object();
  auto refuse = [&](const std::string& message) {
    Warn(message);
    if (!IsLoaded()) return false;
    for (int r = firstRow; r <= lastRow; ++r) ctlBatch1.SetCell(r, column, "");
    ctlBatch1.HighLightCells(firstRow, column, lastRow, column);
    return false;
  };
  switch (column) {
    case kInputColumn:
      return CheckInputCells(text, RequiredKind::Polygon, firstRow, lastRow, CheckMode::Lenient);
    case kOutputColumn:
      return CheckOutputCells(text, kOutputColumn, firstRow, lastRow, CheckMode::Strict);
    case kToleranceColumn:
      // An empty tolerance cell passes here, the same as in the dialog check.
      if (text.empty()) return true;
      if (const auto tolerance = platform::rt::ReadTypedNumber(text); !tolerance)
        return refuse(Text(texts::kTheValueMustBeA));
      else if (!(*tolerance > 0))
        return refuse(Text(texts::kTheToleranceMustBeGreater));
      return true;
    case kAreaColumn:
      // Besides empty text, an area cell holding the optional text also passes unchecked.
      if (text.empty() || text == Optional()) return true;
      if (const auto area = platform::rt::ReadTypedNumber(text); !area)
        return refuse(Text(texts::kTheValueMustBeA));
      else if (*area < 0)
        return refuse(Text(texts::kTheMinimumAreaMustBe));
      return true;
    case kSelectionFileColumn: {
      if (text.empty() || text == Optional()) return true;
      CellRange cells{grid, kSelectionFileColumn, firstRow, lastRow};
      if (!ValidateInputFileCells(text, cells, Optional(), CheckMode::Lenient)) return false;
      SetInputBrowseTip();
      return true;
    }
    default:
      return true;
  }
}

// A selection cell holding the blank text is shown as the optional text. Only an exact
// CHECKCONFLICT checks the box.
void frmBuildingSimplify::ShowRowInDialog(const TextList& cells) {
  txtInCov.SetText(RowCell(cells, kInputColumn));
  txtOutCov.SetText(RowCell(cells, kOutputColumn));
  txtTolerance.SetText(RowCell(cells, kToleranceColumn));
  txtArea.SetText(RowCell(cells, kAreaColumn));
  txtSelect.SetText(RowCell(cells, kSelectionFileColumn) == Text(texts::kBlank) ? Optional() : RowCell(cells, kSelectionFileColumn));
  chkConflict.SetValue(RowCell(cells, kConflictsColumn) == "CHECKCONFLICT" ? ui::vbChecked : ui::vbUnchecked);
}

// Every dataset gets a row and a shape notice. Only the first takes the dialog's values and sets
// the units; later ones get empty cells, the optional text and NOTCHECK.
std::optional<TextList> frmBuildingSimplify::RowForDataset(const std::string& path, bool first) {
  if (first) {
    SetUnits(path);
    ShapeNotice(path);
    return TextList{path, txtOutCov.Text(), txtTolerance.Text(), txtArea.Text(), txtSelect.Text(), ConflictWord()};
  }
  ShapeNotice(path);
  return TextList{path, "", "", "", Optional(), "NOTCHECK"};
}

// A row with no selection cell is left as it is.
void frmBuildingSimplify::OnRowLoaded(TextList& cells) {
  std::string* selection = FindRowCell(cells, kSelectionFileColumn);
  if (selection && *selection == Text(texts::kBlank)) *selection = Optional();
}

// Typing in the input box clears both units labels until the next input check fills them again.
void frmBuildingSimplify::OnFieldKeyPress(GridColumn column, int) {
  if (column != kInputColumn) return;
  lblUnits[0].SetCaption("");
  lblUnits[1].SetCaption("");
}

void frmBuildingSimplify::OnBrowseSelection() {
  // The button takes the focus without a check: while the input, the output
  // or the selection file holds an edit not yet checked, it does nothing.
  for (GridColumn column : {kInputColumn, kOutputColumn, kSelectionFileColumn})
    if (FieldUnchecked(column)) return;
  // A runtime error from the dialog goes to ToolError, which unloads the form.
  try {
    cdlGetSelect.InitDir = GetInputPath();
    cdlGetSelect.Filter = Text(texts::kSelectionFilesSel) + "|*sel|" + Text(texts::kAllFiles) + "|*.*";
    cdlGetSelect.Flags = 4;  // no read-only box
    cdlGetSelect.SetFileName("");
    cdlGetSelect.ShowOpen();
    const std::string chosen = cdlGetSelect.FileName();
    // An empty file name leaves the box and the saved folder unchanged.
    if (chosen.empty()) return;
    txtSelect.SetText(chosen);  // its Change writes column 5
    // The chosen file's folder is saved as the input path, and the next browse opens there through
    // GetInputPath.
    std::string folder = GetParentPath(chosen);
    SaveInputPath(folder);
    SetInputBrowseTip();
  } catch (const platform::rt::RuntimeError&) {
    ToolError(ToolErrorExit::UnloadForm, ToolErrorKind::Running);
  }
}

// The area box matches the tolerance box's width. The units labels sit 50 twips right of it, and
// all three browse buttons sit 60 twips right of the input box.
void frmBuildingSimplify::OnParametersResized(double) {
  txtArea.SetWidth(txtTolerance.Width());
  for (int i = 0; i < 2; ++i) {
    lblUnits[i].SetLeft(txtArea.Left() + txtArea.Width() + 50);
    lblUnits[i].SetWidth(txtTolerance.Width());
  }
  chkConflict.SetWidth(txtInCov.Width());
  for (ui::CommandButton* b : {&cmdGetInCov, &cmdGetSelect, &cmdGetOutCov}) b->SetLeft(txtInCov.Left() + txtInCov.Width() + 60);
}

}  // namespace bkedit
