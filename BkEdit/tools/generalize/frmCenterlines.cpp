/*
 * Builds the batch form for the centerline tool: a spec of four grid columns (input line coverage,
 * new output coverage, maximum and minimum width), a dialog whose fields are bound to those
 * columns, and the checks the framework calls on one dialog field or on a range of grid cells.
 * Both check paths share WidthRefusal, so a typed width and a pasted width meet the same rule.
 * They differ only in how they reset a refused value: the field is reset and focused, while the
 * cells are rewritten row by row. RowForDataset turns each added dataset into a row, and the units
 * labels follow the input coverage.
 */
#include "frmCenterlines.h"

#include "bkedit/framework/Codes.h"
#include "platform/rt/Numbers.h"
#include "platform/rt/Text.h"

namespace bkedit {

namespace ui = platform::ui;

namespace {

BatchToolSpec CenterlineSpec() {
  BatchToolSpec s;
  s.captionText = texts::kCreateCenterlines;
  s.helpContext = 1280000;
  s.toolname = "Centerline";
  s.verb = "Centerline";
  // The column order here must match the constants in the header. Only the minimum width has a
  // default, "0", which is also the value both reset paths write back into it; the maximum width
  // is required and starts empty.
  s.columns = ColumnRows<0>()
                  .Column<frmCenterlines::kInputColumn>({.captionText = texts::kCenterlinesInputCover,
                                                         .defaultValue = "",
                                                         .required = true,
                                                         .lock = ColumnLock::Read,
                                                         .widthPercent = 30,
                                                         .word = ColumnWord::CoverPath,
                                                         .number = false,
                                                         .checkAlways = false})
                  .Column<frmCenterlines::kOutputColumn>({.captionText = texts::kCenterlinesOutputCover,
                                                          .defaultValue = "",
                                                          .required = true,
                                                          .lock = ColumnLock::None,
                                                          .widthPercent = 30,
                                                          .word = ColumnWord::CoverPath,
                                                          .number = false,
                                                          .checkAlways = false})
                  .Column<frmCenterlines::kMaximumWidthColumn>({.captionText = texts::kMaximumWidth,
                                                                .defaultValue = "",
                                                                .required = true,
                                                                .lock = ColumnLock::None,
                                                                .widthPercent = 20,
                                                                .word = ColumnWord::Value,
                                                                .number = true,
                                                                .checkAlways = false})
                  .Column<frmCenterlines::kMinimumWidthColumn>({.captionText = texts::kMinimumWidth,
                                                                .defaultValue = "0",
                                                                .required = false,
                                                                .lock = ColumnLock::None,
                                                                .widthPercent = 20,
                                                                .word = ColumnWord::Value,
                                                                .number = true,
                                                                .checkAlways = false});
  s.runner = RunnerKind::ToolJobEx;
  s.outputColumn = frmCenterlines::kOutputColumn;
  s.inputTypes = "LINECOVERAGE";
  s.dropTypes = "LINECOVERAGE";
  s.browseTitleText = texts::kChooseLineCoverages;
  s.formWidthMetric = 2040;
  return s;
}

}  // namespace

frmCenterlines::frmCenterlines() : BatchToolForm("frmCenterlines", CenterlineSpec()) {
  PlaceFrame(5655, 2055, 2520, ButtonStack::Spaced);

  // The label tops step by 420 (120, 540, 960, 1380), and the fields and units labels below reuse
  // these tops so each row lines up with its label.
  PlaceLabels({{lblInCov, texts::kCenterlinesInputCoverageLabel, 120},
               {lblOutCov, texts::kCenterlinesOutputCoverageLabel, 540},
               {lblMax, texts::kMaximumWidthLabel, 960},
               {lblMin, texts::kMinimumWidthLabel, 1380}});
  PlaceBrowseField(txtInCov, cmdGetInCov, 1620, 120, 3540);
  PlaceBrowseField(txtOutCov, cmdGetOutCov, 1620, 540, 3540);
  PutOnPanel({&txtMax, &txtMin, &lblUnits[0], &lblUnits[1]});
  txtMax.Move(1620, 960, 1770, 315);
  txtMin.Move(1620, 1380, 1770, 315);
  // Starts the dialog field at the minimum width column's default, so a fresh row and the dialog
  // agree.
  txtMin.SetText("0");
  lblUnits[0].Move(3440, 990, 1770, 255);
  lblUnits[1].Move(3440, 1410, 1770, 255);

  // Each binding ties a dialog field to its grid column; the listed controls travel with the
  // field.
  BindTextField(kInputColumn, txtInCov, {&lblInCov, &cmdGetInCov});
  BindTextField(kOutputColumn, txtOutCov, {&lblOutCov, &cmdGetOutCov});
  BindTextField(kMaximumWidthColumn, txtMax, {&lblMax, &lblUnits[0]}, FieldWidth::Half);
  BindTextField(kMinimumWidthColumn, txtMin, {&lblMin, &lblUnits[1]}, FieldWidth::Half);
  BindInputBrowse(cmdGetInCov, txtInCov);
  BindOutputBrowse(cmdGetOutCov, txtOutCov);
  SetFirstField(txtInCov);

  AddLayoutRun(2000, {&picParameters, &txtInCov, &cmdGetInCov, &lblInCov, &txtOutCov, &cmdGetOutCov, &lblOutCov,
                      &txtMax, &lblMax, &lblUnits[0], &txtMin, &lblMin, &lblUnits[1], &fraOKCancel, &cmdOK, &cmdCancel,
                      &cmdHelp, &cmdBatch, &picArrow, &ctlBatch1});
  AddParameterControls({&lblInCov, &txtInCov, &cmdGetInCov, &lblOutCov, &txtOutCov, &cmdGetOutCov, &lblMax, &txtMax,
                        &lblUnits[0], &lblMin, &txtMin, &lblUnits[1]});
}

VARNELL_REGISTER_FORM(frmCenterlines)

void frmCenterlines::SetUnits(const std::string& path) {
  // Both labels get the same units because both widths are measured in the input coverage's units.
  const std::string units = DatasetUnits(path);
  lblUnits[0].SetCaption(units);
  lblUnits[1].SetCaption(units);
}

// The maximum width must be above 0, the minimum width 0 or more.
std::optional<frmCenterlines::Refusal> frmCenterlines::WidthRefusal(GridColumn column, const std::string& text) {
  // A text that does not read as a number is refused with notNumber set; a number is then held to
  // its column's range. For example, "0" is refused as a maximum (0 > 0 is false) but accepted as
  // a minimum, and "-1" is refused in both columns.
  const auto typed = platform::rt::ReadTypedNumber(text);
  if (!typed) return Refusal{Text(texts::kTheValueMustBeA), true};
  const double value = *typed;
  if (column == kMaximumWidthColumn && !(value > 0))
    return Refusal{Text(texts::kInvalidMaximumWidth) + "\r\n" + Text(texts::kTheMaximumWidthMustBe)};
  if (column == kMinimumWidthColumn && value < 0)
    return Refusal{Text(texts::kInvalidMinimumWidth) + "\r\n" + Text(texts::kTheMinimumWidthMustBe)};
  return std::nullopt;
}

bool frmCenterlines::CheckField(GridColumn column) {
  switch (column) {
    case kInputColumn: {
      // SetUnits below runs even when this check fails, but only while the form is still loaded
      // after any message the check showed.
      bool ok = Routines().ValidateInputDatasetBox(txtInCov, RequiredKind::Line, "", CheckMode::Lenient, hWnd());
      if (ok) SetInputBrowseTip();
      if (IsLoaded()) SetUnits(txtInCov.Text());
      return ok;
    }
    case kOutputColumn:
      return CheckOutputBox(txtOutCov, CheckMode::Strict);  // the output must be new
    case kMaximumWidthColumn:
    case kMinimumWidthColumn: {
      ui::TextBox& field = column == kMaximumWidthColumn ? txtMax : txtMin;
      // The field's text is trimmed before the rule is applied, so a value with surrounding spaces
      // is judged by its number alone.
      auto refusal = WidthRefusal(column, platform::rt::Trim(field.Text()));
      if (!refusal) return true;
      Warn(refusal->message);
      // After the warning, the form may no longer be loaded, and its controls are then left alone.
      if (!IsLoaded()) return false;
      // The maximum is cleared and the minimum goes back to its default "0".
      field.SetText(column == kMaximumWidthColumn ? "" : "0");  // its Change writes the column
      if (Visible() && field.IsReachable()) field.SetFocus();
      return false;
    }
    default:
      return true;
  }
}

// The unnamed last parameter (refill) has no effect on these columns.
bool frmCenterlines::CheckCells(GridColumn column, int firstRow, int lastRow, std::string& text, bool) {
  switch (column) {
    case kInputColumn:
      return CheckInputCells(text, RequiredKind::Line, firstRow, lastRow, CheckMode::Lenient);
    case kOutputColumn:
      return CheckOutputCells(text, kOutputColumn, firstRow, lastRow, CheckMode::Strict);
    case kMaximumWidthColumn:
    case kMinimumWidthColumn: {
      // Unlike the dialog path, the cell text is checked as given, without trimming.
      auto refusal = WidthRefusal(column, text);
      if (!refusal) return true;
      Warn(refusal->message);
      if (!IsLoaded()) return false;
      // Every row of the checked range gets the same reset value, as the dialog path would give
      // its field.
      for (int r = firstRow; r <= lastRow; ++r) ctlBatch1.SetCell(r, column, column == kMaximumWidthColumn ? "" : "0");
      // Only text that was not a number is highlighted. A numeric text out of range, such as "-2"
      // for the maximum, is reset but not highlighted.
      if (refusal->notNumber) ctlBatch1.HighLightCells(firstRow, column, lastRow, column);
      return false;
    }
    default:
      return true;
  }
}

// Copies the row into the fields without checking it; the checks run when the fields are
// validated.
void frmCenterlines::ShowRowInDialog(const TextList& cells) {
  txtInCov.SetText(RowCell(cells, kInputColumn));
  txtOutCov.SetText(RowCell(cells, kOutputColumn));
  txtMax.SetText(RowCell(cells, kMaximumWidthColumn));
  txtMin.SetText(RowCell(cells, kMinimumWidthColumn));
}

// The first dataset takes the dialog's current output and widths, and sets the units labels from
// its path. Each later dataset gets an empty output, an empty maximum and the default minimum "0".
std::optional<TextList> frmCenterlines::RowForDataset(const std::string& path, bool first) {
  if (first) {
    SetUnits(path);
    return TextList{path, txtOutCov.Text(), txtMax.Text(), txtMin.Text()};
  }
  return TextList{path, "", "", "0"};
}

// The width argument is not used. The maximum field follows the minimum's width, the units labels
// sit 50 to the right of the minimum field, and the output browse button lines up with the input
// one.
void frmCenterlines::OnParametersResized(double) {
  txtMax.SetWidth(txtMin.Width());
  for (int i = 0; i < 2; ++i) {
    lblUnits[i].SetLeft(txtMin.Left() + txtMin.Width() + 50);
    lblUnits[i].SetWidth(txtMin.Width());
  }
  cmdGetOutCov.SetLeft(cmdGetInCov.Left());
}

}  // namespace bkedit
