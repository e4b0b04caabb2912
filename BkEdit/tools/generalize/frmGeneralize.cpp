/*
 * Sets up and checks the batch form that runs the Generalize tool on line coverages.
 * GeneralizeSpec describes the five grid columns and how runs start, and the constructor places
 * the controls, binds each to its column and makes the option buttons and check box write their
 * words into the grid. CheckField checks one dialog field and CheckCells a range of grid rows;
 * both accept the input as its own output only when InPlaceProblem reports nothing.
 * lastGoodOutput_ holds the output that last passed, so a refused in-place name can be put back,
 * and checkingInput_ stops OnFieldKeyPress from blanking the units label while the input is
 * checked.
 */
#include "frmGeneralize.h"

#include "bkedit/framework/Codes.h"
#include "bkedit/framework/DatasetTests.h"
#include "bkedit/framework/Texts.h"
#include "platform/files/Paths.h"
#include "platform/geometry/Generalization.h"
#include "platform/rt/Error.h"
#include "platform/rt/Text.h"
#include "platform/rt/ScopedValue.h"
#include "platform/ui/Dialogs.h"
#include "platform/workspace/Workspace.h"

namespace bkedit {

namespace ui = platform::ui;

namespace {


// All five columns are required, in the order of the header's column constants, and only the input
// is locked, for reading; the simplification and error-check columns start on "Pointremove" and
// "NoErrorCheck", the same words MethodWord and CheckWord write.
BatchToolSpec GeneralizeSpec() {
  BatchToolSpec s;
  s.captionText = texts::kGeneralizeLines;
  s.helpContext = 1330000;
  s.toolname = "Generalize";
  s.verb = "Generalize";
  s.columns = ColumnRows<0>()
                  .Column<frmGeneralize::kInputColumn>({.captionText = texts::kInputCover,
                                                        .defaultValue = "",
                                                        .required = true,
                                                        .lock = ColumnLock::Read,
                                                        .widthPercent = 30,
                                                        .word = ColumnWord::CoverPath,
                                                        .number = false,
                                                        .checkAlways = false})
                  .Column<frmGeneralize::kOutputColumn>({.captionText = texts::kOutputCover,
                                                         .defaultValue = "",
                                                         .required = true,
                                                         .lock = ColumnLock::None,
                                                         .widthPercent = 30,
                                                         .word = ColumnWord::CoverPath,
                                                         .number = false,
                                                         .checkAlways = false})
                  .Column<frmGeneralize::kWeedToleranceColumn>({.captionText = texts::kWeedTolerance,
                                                                .defaultValue = "",
                                                                .required = true,
                                                                .lock = ColumnLock::None,
                                                                .widthPercent = 15,
                                                                .word = ColumnWord::Value,
                                                                .number = true,
                                                                .checkAlways = false})
                  .Column<frmGeneralize::kSimplificationColumn>({.captionText = texts::kSimplification,
                                                                 .defaultValue = "Pointremove",
                                                                 .required = true,
                                                                 .lock = ColumnLock::None,
                                                                 .widthPercent = 15,
                                                                 .word = ColumnWord::Value,
                                                                 .number = false,
                                                                 .checkAlways = false})
                  .Column<frmGeneralize::kCheckErrorsColumn>({.captionText = texts::kCheckErrors,
                                                              .defaultValue = "NoErrorCheck",
                                                              .required = true,
                                                              .lock = ColumnLock::None,
                                                              .widthPercent = 10,
                                                              .word = ColumnWord::Value,
                                                              .number = false,
                                                              .checkAlways = false});
  // The output column is named to the batch form here, and both browsing and dropping are limited
  // to line coverages.
  s.runner = RunnerKind::ToolJobEx;
  s.outputColumn = frmGeneralize::kOutputColumn;
  s.inputTypes = "LINECOVERAGE";
  s.dropTypes = "LINECOVERAGE";
  s.browseTitleText = texts::kChooseLineCoverages;
  s.formWidthMetric = 2772;
  return s;
}

}  // namespace

// Controls are placed first, then bound to their columns and given handlers, then listed for
// layout and enabling; points removal is selected last.
frmGeneralize::frmGeneralize() : BatchToolForm("frmGeneralize", GeneralizeSpec()) {
  PlaceFrame(5655, 2475, 2940, ButtonStack::Spaced);

  PlaceLabels({{lblInCov, texts::kGeneralizeInputCoverageLabel, 120},
               {lblWeed, texts::kWeedToleranceLabel, 540},
               {lblSimple, texts::kSimplificationLabel, 960},
               {lblOutCov, texts::kGeneralizeOutputCoverageLabel, 1800}});
  PlaceBrowseField(txtInCov, cmdGetInCov, 1620, 120, 3540);
  PutOnPanel({&txtWeed, &lblUnits[0], &optSimple[0], &optSimple[1], &chkError});
  txtWeed.Move(1620, 540, 1770, 315);
  lblUnits[0].Move(3440, 570, 1770, 255);
  optSimple[0].SetCaption("Remove points");
  // Each of these controls carries its caption's text number, as a decimal string, in its tag
  // beside the literal caption set just above.
  optSimple[0].SetTag(std::to_string(texts::kRemovePoints.Number()));
  optSimple[0].Move(1620, 990, 1700, 255);
  optSimple[1].SetCaption("Remove curves");
  optSimple[1].SetTag(std::to_string(texts::kRemoveCurves.Number()));
  optSimple[1].Move(3440, 990, 1700, 255);
  chkError.SetCaption("Check for output line errors ----------------");
  chkError.SetTag(std::to_string(texts::kCheckForOutputLineErrors.Number()));
  chkError.Move(120, 1380, 5400, 255);
  PlaceBrowseField(txtOutCov, cmdGetOutCov, 1620, 1800, 3540);

  BindTextField(kInputColumn, txtInCov, {&lblInCov, &cmdGetInCov});
  BindTextField(kOutputColumn, txtOutCov, {&lblOutCov, &cmdGetOutCov});
  BindTextField(kWeedToleranceColumn, txtWeed, {&lblWeed, &lblUnits[0]}, FieldWidth::Half);
  // Both option buttons and their label are bound to the one simplification column through the
  // first button; the word written comes from the Click handlers below.
  BindChoiceField(kSimplificationColumn, optSimple[0], {&optSimple[0], &optSimple[1], &lblSimple});
  BindChoiceField(kCheckErrorsColumn, chkError, {&chkError});
  BindInputBrowse(cmdGetInCov, txtInCov);
  BindOutputBrowse(cmdGetOutCov, txtOutCov);
  SetFirstField(txtInCov);
  // A click on either button writes the word of the button now selected, so the grid cell follows
  // the dialog; gaining focus validates the dialog's fields first.
  for (int i = 0; i < 2; ++i) {
    optSimple[i].Click = [this] { WriteField(kSimplificationColumn, MethodWord()); };
    optSimple[i].GotFocus = [this] { ValidateDialogFields(); };
  }
  chkError.Click = [this] { WriteField(kCheckErrorsColumn, CheckWord()); };
  chkError.GotFocus = [this] { ValidateDialogFields(); };
  // Enter (13) toggles the box: the key is set to 0 so it goes no further, and the value flips
  // between checked and unchecked.
  chkError.KeyPress = [this](int& key) {
    if (key != 13) return;
    key = 0;
    chkError.SetValue(chkError.Value() == ui::vbChecked ? ui::vbUnchecked : ui::vbChecked);
  };

  AddLayoutRun(2730, {&picParameters, &txtInCov, &cmdGetInCov, &lblInCov, &txtWeed, &lblWeed, &lblUnits[0], &lblSimple,
                      &optSimple[0], &optSimple[1], &chkError, &txtOutCov, &cmdGetOutCov, &lblOutCov, &fraOKCancel,
                      &cmdOK, &cmdCancel, &cmdHelp, &cmdBatch, &picArrow, &ctlBatch1});
  AddParameterControls({&lblInCov, &txtInCov, &cmdGetInCov, &lblWeed, &txtWeed, &lblUnits[0], &lblSimple,
                        &optSimple[0], &optSimple[1], &chkError, &lblOutCov, &txtOutCov, &cmdGetOutCov});
  // The dialog starts on points removal, matching the column's default word.
  optSimple[0].SetValue(true);
}

VARNELL_REGISTER_FORM(frmGeneralize)

void frmGeneralize::SetUnits(const std::string& path) {
  // The label shows DatasetUnits of the path as given; OnFieldKeyPress blanks it again when the
  // input is typed in.
  const std::string units = DatasetUnits(path);
  lblUnits[0].SetCaption(units);
}

bool frmGeneralize::CheckField(GridColumn column) {
  switch (column) {
    case kInputColumn: {
      {
        // checkingInput_ is true only for the validation inside this block and is restored when
        // the block ends; a refused input returns before units or output are touched.
        platform::rt::ScopedValue checking(checkingInput_, true);
        if (!Routines().ValidateInputDatasetBox(txtInCov, RequiredKind::Coverage, "", CheckMode::Lenient, hWnd()))
          return false;
      }
      const std::string input = txtInCov.Text();
      SetUnits(input);
      // An empty output becomes the input, where the engine generalizes it in
      // place; an output that names another coverage stays, to be checked
      // (and refused) as it is.
      if (platform::rt::Trim(txtOutCov.Text()).empty() && GeneralizesInPlace(input)) {
        txtOutCov.SetText(input);
        // lastGoodOutput_ follows the filled-in output, so a later refused output falls back to
        // the input.
        lastGoodOutput_ = input;
      }
      SetInputBrowseTip();
      return true;
    }
    case kOutputColumn: {
      // An emptied output is not refused here (nor given its last name back,
      // with the focus kept in it): OK says that it must be given.
      if (platform::rt::Trim(txtOutCov.Text()).empty()) return true;
      CheckMode mode = CheckMode::Lenient;  // the input itself may be the output
      // The lenient check comes first so that the input, which already exists, can pass; only then
      // is the name compared with the input.
      bool ok = Routines().ValidateOutputCoverageBox(txtOutCov, lastGoodOutput_, mode);
      // When NamesOneDataset finds output and input differ, the box is checked again strictly, so
      // a name already in use is refused.
      if (ok && !NamesOneDataset(txtOutCov.Text(), txtInCov.Text())) {
        mode = CheckMode::Strict;  // any other name must be new
        ok = Routines().ValidateOutputCoverageBox(txtOutCov, lastGoodOutput_, mode);
        if (ok) SetOutputBrowseTip();
      } else if (ok) {
        // An output that is the input passes only if InPlaceProblem finds nothing; otherwise the
        // warning carries the engine's reason.
        if (auto why = InPlaceProblem(txtOutCov.Text())) {
          Warn(Text(texts::kInvalidEntry) + "\r\n" + *why);
          // If the form is no longer loaded after the warning, no control is touched and the check
          // fails.
          if (!IsLoaded()) return false;
          // The last good output comes back unless it is the refused name itself: with
          // lastGoodOutput_ "c1" and "c1" refused, the box is emptied rather than refilled with
          // "c1".
          txtOutCov.SetText(lastGoodOutput_ == txtOutCov.Text() ? "" : lastGoodOutput_);
          if (Visible() && txtOutCov.IsReachable()) txtOutCov.SetFocus();
          ok = false;
        }
      }
      // Only an output that passed updates lastGoodOutput_ here.
      if (ok) lastGoodOutput_ = txtOutCov.Text();
      return ok;
    }
    case kWeedToleranceColumn:
      return Routines().ValidateToleranceBox(txtWeed, "", ToleranceKind::Weed);
    default:
      return true;
  }
}

// Checks a range of grid rows after an edit, text being the typed value; the last argument is not
// used.
bool frmGeneralize::CheckCells(GridColumn column, int firstRow, int lastRow, std::string& text, bool) {
  auto grid = ctlBatch1.Object();
  switch (column) {
    case kInputColumn:
      return CheckInputCells(text, RequiredKind::Coverage, firstRow, lastRow, CheckMode::Lenient);
    case kOutputColumn: {
      bool ok = true;
      // Each row is judged against its own input; the loop stops once the form is unloaded, and ok
      // stays false after any row fails while later rows are still checked.
      for (int r = firstRow; r <= lastRow && IsLoaded(); ++r) {
        // Each row starts from the typed text, so whatever one row's check does to its copy does
        // not reach the next row.
        std::string output = text;
        // The dialog's rule: the output is the input whatever the letter case.
        CheckMode mode =
            NamesOneDataset(output, ctlBatch1.GetCell(r, kInputColumn)) ? CheckMode::Lenient : CheckMode::Strict;
        bool passed = Routines().ValidateOutputCoverageCells(output, grid, kOutputColumn, r, r, "", mode);
        if (passed && mode == CheckMode::Lenient) {
          if (auto why = InPlaceProblem(output)) {
            Warn(Text(texts::kInvalidEntry) + "\r\n" + *why);
            if (!IsLoaded()) return false;
            // Unlike the dialog field, a refused cell is emptied and highlighted rather than given
            // an earlier name back.
            ctlBatch1.SetCell(r, kOutputColumn, "");
            ctlBatch1.HighLightCells(r, kOutputColumn, r, kOutputColumn);
            passed = false;
          }
        }
        ok = passed && ok;
      }
      if (ok) SetOutputBrowseTip();
      return ok;
    }
    case kWeedToleranceColumn:
      return Routines().ValidateToleranceCells(text, grid, kWeedToleranceColumn, firstRow, lastRow, "",
                                               ToleranceKind::Weed);
    default:
      return true;
  }
}

// lastGoodOutput_ takes the row's output unchecked, so a refused edit of that field returns to it.
void frmGeneralize::ShowRowInDialog(const TextList& cells) {
  txtInCov.SetText(RowCell(cells, kInputColumn));
  txtOutCov.SetText(RowCell(cells, kOutputColumn));
  lastGoodOutput_ = RowCell(cells, kOutputColumn);
  txtWeed.SetText(RowCell(cells, kWeedToleranceColumn));
  SetUnits(RowCell(cells, kInputColumn));
  // A blank or "Pointremove" cell selects points removal; any other word, not only "Bendsimplify",
  // selects curves.
  if (RowCell(cells, kSimplificationColumn) == "Pointremove" || RowCell(cells, kSimplificationColumn) == Text(texts::kBlank))
    optSimple[0].SetValue(true);
  else
    optSimple[1].SetValue(true);
  // Only the exact word "ErrorCheck" checks the box.
  chkError.SetValue(RowCell(cells, kCheckErrorsColumn) == "ErrorCheck" ? ui::vbChecked : ui::vbUnchecked);
}

std::optional<TextList> frmGeneralize::RowForDataset(const std::string& path, bool first) {
  // The output is the input where the engine generalizes it in place; a
  // coverage with polygons, or one no one may write, needs a new one, named
  // by the user.
  const std::string output = GeneralizesInPlace(path) ? path : std::string();
  // The first row takes the tolerance and error-check choice now in the dialog; later rows start
  // with no tolerance and no check, and every row starts on points removal.
  if (first) return TextList{path, output, txtWeed.Text(), "Pointremove", CheckWord()};
  return TextList{path, output, "", "Pointremove", "NoErrorCheck"};
}

bool frmGeneralize::GeneralizesInPlace(const std::string& coverage) {
  // The read-only test uses the trimmed path; InPlaceProblem trims on its own.
  return !InPlaceProblem(coverage) && !IsReadOnlyFile(platform::rt::Trim(coverage));
}

std::optional<std::string> frmGeneralize::InPlaceProblem(const std::string& coverage) {
  try {
    // The path is trimmed and made native before the coverage is opened.
    const platform::workspace::Coverage cover(platform::files::ToNative(platform::rt::Trim(coverage)));
    return platform::geometry::GeneralizeInPlaceProblem(cover);
  } catch (const platform::rt::Error&) {  // default: told later
    return std::nullopt;  // no coverage to read: the input's check says so
  }
}

// A coverage generalized in place is written: its lock is WRITE.
void frmGeneralize::RewriteLocks(TextList& locks, const TextList& arguments) {
  // Every lock line's " SET READ" becomes " SET WRITE" before UpdateLockPaths is given the run's
  // arguments.
  for (std::string& line : locks) line = platform::rt::Replace(line, " SET READ", " SET WRITE");
  Routines().UpdateLockPaths(locks, arguments, "WRITE", "READ", 1, 2);
}

// Rows whose output is their input change that coverage: ask first.
bool frmGeneralize::ConfirmRun(const TextList& arguments) {
  // The coverages listed come from InputsWrittenInPlace on the arguments and the output column;
  // the answer of AskBeforeChanging decides whether the run goes on.
  return AskBeforeChanging({{texts::kTheseCoveragesWillBeChangedLabel, InputsWrittenInPlace(arguments, kOutputColumn)}},
                           texts::kGeneralizeThemAllTheSame);
}

void frmGeneralize::OnFieldKeyPress(GridColumn column, int) {
  // Typed input makes the shown units stale, so the label is blanked, except while CheckField is
  // validating the input.
  if (column == kInputColumn && !checkingInput_) lblUnits[0].SetCaption("");
}

void frmGeneralize::KeepWhatTheInterpreterPerforms() {
  // The answer is kept in curvesPerformed_ so OnParametersEnabled can keep curves removal disabled
  // later.
  curvesPerformed_ = InterpreterPerforms("generalize", {"bendsimplify"});
  if (!curvesPerformed_) {
    optSimple[1].SetToolTipText("The interpreter in use does not remove curves: it removes points only.");
    // Points removal is forced, so the unperformed method cannot stay selected.
    optSimple[0].SetValue(true);
  }
  OnParametersEnabled();
}

void frmGeneralize::OnParametersEnabled() {
  // Runs after the parameters are enabled, so curves removal stays off even then; nothing here
  // enables it again.
  if (!curvesPerformed_) optSimple[1].SetEnabled(false);
}

void frmGeneralize::OnParametersResized(double) {
  // The units label sits 50 units right of the tolerance box with the same width, and the check
  // box stretches to the panel's right edge.
  lblUnits[0].SetLeft(txtWeed.Left() + txtWeed.Width() + 50);
  lblUnits[0].SetWidth(txtWeed.Width());
  chkError.SetWidth(picParameters.Width() - chkError.Left());
  cmdGetInCov.SetLeft(txtInCov.Left() + txtInCov.Width() + 60);
  // Both browse buttons take the input box's right edge plus 60, so they line up even if the
  // output box's width differs.
  cmdGetOutCov.SetLeft(txtInCov.Left() + txtInCov.Width() + 60);
}

}  // namespace bkedit
