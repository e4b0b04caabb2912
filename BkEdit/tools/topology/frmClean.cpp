/*
 * Builds the Clean tool's form. A spec names the five grid columns and the run settings, and the
 * constructor lays out the dialog and ties each field to its column. A coverage entered in the
 * box, in a grid cell or from a selection is refused when it holds only points. Once a coverage is
 * accepted, its stored dangle length and fuzzy tolerance become the row's defaults and the output
 * starts as the input. The dialog checks one field at a time through CheckField, and the grid
 * checks a range of rows through CheckCells; both read stored values through Tolerance. Before a
 * run, the inputs that some row writes in place are listed for confirmation.
 */
#include "frmClean.h"

#include "bkedit/framework/CatalogSelection.h"
#include "bkedit/framework/Codes.h"
#include "bkedit/framework/DatasetTests.h"
#include "bkedit/framework/Texts.h"
#include "platform/host/Names.h"
#include "platform/rt/Numbers.h"
#include "platform/rt/ScopedValue.h"
#include "platform/rt/Text.h"
#include "platform/ui/Dialogs.h"

namespace bkedit {

namespace ui = platform::ui;

namespace {

// The input column asks for a schema-write lock, which RewriteLocks adjusts before the run.
// inputTypes admits only coverages without topology, while dropTypes also accepts line and polygon
// coverages that have it.
BatchToolSpec CleanSpec() {
  BatchToolSpec s;
  s.captionText = texts::kClean;
  s.helpContext = 1080000;
  s.toolname = "Clean";
  s.verb = "Clean";
  // Each column is keyed by its constant from the header. Only the two tolerance columns are
  // numeric. The feature class column defaults to Poly, the same word that option 0 stands for.
  s.columns = ColumnRows<0>()
                  .Column<frmClean::kInputColumn>({.captionText = texts::kInputCover,
                                                   .defaultValue = "",
                                                   .required = true,
                                                   .lock = ColumnLock::SchemaWrite,
                                                   .widthPercent = 30,
                                                   .word = ColumnWord::CoverPath,
                                                   .number = false,
                                                   .checkAlways = false})
                  .Column<frmClean::kOutputColumn>({.captionText = texts::kOutputCover,
                                                    .defaultValue = "",
                                                    .required = false,
                                                    .lock = ColumnLock::None,
                                                    .widthPercent = 30,
                                                    .word = ColumnWord::CoverPath,
                                                    .number = false,
                                                    .checkAlways = false})
                  .Column<frmClean::kDangleColumn>({.captionText = texts::kDangleLength,
                                                    .defaultValue = "",
                                                    .required = false,
                                                    .lock = ColumnLock::None,
                                                    .widthPercent = 15,
                                                    .word = ColumnWord::Value,
                                                    .number = true,
                                                    .checkAlways = false})
                  .Column<frmClean::kFuzzyColumn>({.captionText = texts::kFuzzyTolerance,
                                                   .defaultValue = "",
                                                   .required = false,
                                                   .lock = ColumnLock::None,
                                                   .widthPercent = 15,
                                                   .word = ColumnWord::Value,
                                                   .number = true,
                                                   .checkAlways = false})
                  .Column<frmClean::kFeatureClassColumn>({.captionText = texts::kFeatureClass,
                                                          .defaultValue = "Poly",
                                                          .required = false,
                                                          .lock = ColumnLock::None,
                                                          .widthPercent = 10,
                                                          .word = ColumnWord::Value,
                                                          .number = false,
                                                          .checkAlways = false});
  s.runner = RunnerKind::ToolJob;
  s.showLogOnSuccess = true;  // the run's counts (arcs, polygons) are its result
  s.refreshWord = 1;
  s.refreshType = platform::host::kDatasetFeatureDataset;
  s.outputColumn = frmClean::kOutputColumn;
  s.inputTypes = "NONTOPOLINECOVERAGE;NONTOPOPOLYGONCOVERAGE";
  s.dropTypes = "LINECOVERAGE;POLYGONCOVERAGE;NONTOPOLINECOVERAGE;NONTOPOPOLYGONCOVERAGE";
  s.formWidthMetric = 2150;
  return s;
}

}  // namespace

// Controls are placed first, then bound to their columns, then given handlers. Option 0 is
// selected only at the end, after the binding, so the dialog opens on Poly as the column default
// says.
frmClean::frmClean() : BatchToolForm("frmClean", CleanSpec()) {
  // Design: the panel on the left, the buttons to its right, the grid below.
  PlaceFrame(5655, 2475, 2940, ButtonStack::Spaced);

  PlaceLabels({{lblInCov, texts::kCleanInputCoverageLabel, 120},
               {lblOutCov, texts::kCleanOutputCoverageLabel, 540},
               {lblDangle, texts::kDangleLengthLabel, 960},
               {lblFuzzy, texts::kFuzzyToleranceLabel, 1380},
               {lblFeatureClass, texts::kCleanFeatureClassLabel, 1860}});
  PlaceBrowseField(txtInCov, cmdGetInCov, 1620, 120, 3540);
  PlaceBrowseField(txtOutCov, cmdGetOutCov, 1620, 540, 3540);
  // The tolerance boxes, their unit labels and the frame have no browse button, so they are put on
  // the panel here and moved one by one.
  PutOnPanel({&txtDangle, &txtFuzzy, &lblUnits[0], &lblUnits[1], &fraFeatureClass});
  txtDangle.Move(1620, 960, 1770, 315);
  txtFuzzy.Move(1620, 1380, 1770, 315);
  // lblUnits[0] belongs beside the dangle box and lblUnits[1] beside the fuzzy box;
  // OnParametersResized keeps them there when the panel changes size.
  lblUnits[0].Move(3440, 990, 1770, 255);
  lblUnits[1].Move(3440, 1410, 1770, 255);
  fraFeatureClass.Move(1620, 1770, 2400, 435);
  for (int i = 0; i < 2; ++i) optFeatureClass[i].SetContainer(fraFeatureClass);
  optFeatureClass[0].SetCaption("Poly");
  // Each option's tag holds the number of its caption text, written as a decimal string.
  optFeatureClass[0].SetTag(std::to_string(texts::kPoly.Number()));
  optFeatureClass[0].Move(60, 120, 1035, 255);
  optFeatureClass[1].SetCaption("Line");
  optFeatureClass[1].SetTag(std::to_string(texts::kCleanLine.Number()));
  optFeatureClass[1].Move(1200, 120, 1035, 255);

  BindTextField(kInputColumn, txtInCov, {&lblInCov, &cmdGetInCov});
  BindTextField(kOutputColumn, txtOutCov, {&lblOutCov, &cmdGetOutCov});
  BindTextField(kDangleColumn, txtDangle, {&lblDangle, &lblUnits[0]}, FieldWidth::Half);
  BindTextField(kFuzzyColumn, txtFuzzy, {&lblFuzzy, &lblUnits[1]}, FieldWidth::Half);
  BindChoiceField(kFeatureClassColumn, optFeatureClass[0],
                  {&optFeatureClass[0], &optFeatureClass[1], &lblFeatureClass});
  BindInputBrowse(cmdGetInCov, txtInCov);
  BindOutputBrowse(cmdGetOutCov, txtOutCov);
  SetFirstField(txtInCov);
  for (int i = 0; i < 2; ++i) {
    // A click writes the chosen word, Poly or Line, straight into the feature class field. Getting
    // the focus first checks the other dialog fields.
    optFeatureClass[i].Click = [this] { WriteField(kFeatureClassColumn, FeatureClassWord()); };
    optFeatureClass[i].GotFocus = [this] { ValidateDialogFields(); };
  }

  AddLayoutRun(2151, {&fraOKCancel, &cmdHelp, &cmdCancel, &cmdOK, &picArrow, &cmdBatch, &picParameters, &cmdGetInCov,
                      &fraFeatureClass, &optFeatureClass[1], &optFeatureClass[0], &cmdGetOutCov, &txtInCov, &txtOutCov,
                      &txtDangle, &txtFuzzy, &lblUnits[1], &lblUnits[0], &lblFeatureClass, &lblInCov, &lblOutCov,
                      &lblDangle, &lblFuzzy, &ctlBatch1});
  AddParameterControls({&lblInCov, &txtInCov, &cmdGetInCov, &lblOutCov, &txtOutCov, &cmdGetOutCov, &lblDangle,
                        &txtDangle, &lblFuzzy, &txtFuzzy, &optFeatureClass[1], &optFeatureClass[0], &lblFeatureClass,
                        &lblUnits[0], &lblUnits[1]});
  // Selecting option 0 here makes the dialog agree with the column's default word Poly.
  optFeatureClass[0].SetValue(true);
}

VARNELL_REGISTER_FORM(frmClean)

std::string frmClean::FeatureClassWord() const { return optFeatureClass[0].Value() ? "Poly" : "Line"; }

// The coverage's stored tolerance as the tool's default, when the tool takes
// it (a fuzzy tolerance above 0, a dangle length of 0 or more); otherwise none,
// so that the field stays empty and the engine's own default applies ("#"):
// a coverage that stores no fuzzy tolerance reads 0, which the tool refuses.
std::string frmClean::Tolerance(const std::string& path, StoredTolerance tolerance) {
  // For instance, a coverage read as fuzzy 0 and dangle 0 gives an empty fuzzy text but the text
  // of 0 for the dangle. A negative stored value is never taken for either kind.
  const double stored = Routines().GetCoverageTolerance(path, tolerance);
  const bool taken = tolerance == StoredTolerance::Fuzzy ? stored > 0 : stored >= 0;
  return taken ? platform::rt::CStr(stored) : std::string();
}

void frmClean::SetUnits(const std::string& path) {
  // Both unit labels show the units of the same input coverage. Typing in the input box clears
  // them again until the next accepted input (see OnFieldKeyPress).
  const std::string units = DatasetUnits(path);
  lblUnits[0].SetCaption(units);
  lblUnits[1].SetCaption(units);
}

// A point coverage without polygon topology and without lines: nothing to clean.
bool frmClean::IsPointOnly(const std::string& path) {
  // A point coverage that also matches NONTOPOLINECOVERAGE, or whose DescribeTopologyPolygonsIs1
  // answer is true, is not point-only and may be cleaned.
  CoverageTypes types(path);
  return types.Matches("POINTCOVERAGE") && !Routines().DescribeTopologyPolygonsIs1(Vask(), path) &&
         !types.Matches("NONTOPOLINECOVERAGE");
}

bool frmClean::CheckInput() {
  // A bare name without a backslash, such as roads, is resolved against the remembered input
  // folder, and the box shows the full path before any other test runs.
  std::string text = platform::rt::Trim(txtInCov.Text());
  if (!text.empty() && text.find('\\') == std::string::npos) {
    text = Routines().ResolveDefaultPath(text, RememberedFolder::Input);
    txtInCov.SetText(text);
  }
  // A point-only coverage empties both the box and its grid field. The box takes the focus back
  // only when it can get it and the form is shown.
  if (!text.empty() && IsPointOnly(text)) {
    Warn(Text(texts::kTheCoverageHead) + text + Text(texts::kHoldsOnlyPointsThereIs));
    txtInCov.SetText("");
    WriteField(kInputColumn, "");
    if (txtInCov.IsReachable() && Visible()) txtInCov.SetFocus();
    return false;
  }
  // The validation works on the box itself, so the input is read from the box again afterwards
  // rather than reusing the earlier text.
  if (!Routines().ValidateInputDatasetBox(txtInCov, RequiredKind::Coverage, "", CheckMode::Lenient, hWnd()))
    return false;
  const std::string input = txtInCov.Text();
  // An accepted input resets the output to the same coverage, so cleaning in place is the default.
  // It also replaces both tolerances with the coverage's stored ones, each written to its grid
  // field so the dialog and the row agree.
  txtOutCov.SetText(input);
  SetUnits(input);
  txtFuzzy.SetText(Tolerance(input, StoredTolerance::Fuzzy));
  WriteField(kFuzzyColumn, txtFuzzy.Text());
  txtDangle.SetText(Tolerance(input, StoredTolerance::Dangle));
  WriteField(kDangleColumn, txtDangle.Text());
  SetInputBrowseTip();
  return true;
}

bool frmClean::CheckField(GridColumn column) {
  switch (column) {
    case kInputColumn: {
      // checkingInput_ is true only for the length of CheckInput, and the scoped value puts it
      // back on every return path. While the flag is set, OnFieldKeyPress leaves the unit labels
      // alone.
      platform::rt::ScopedValue checking(checkingInput_, true);
      return CheckInput();
    }
    case kOutputColumn: {
      CheckMode mode = CheckMode::Lenient;  // the input itself may be the output
      bool ok = Routines().ValidateOutputCoverageBox(txtOutCov, "", mode);
      // Example: input C:\data\roads with output C:\data\roads passes on the lenient check alone,
      // while output C:\data\roads2 must then also pass the strict check.
      if (ok && platform::rt::Trim(txtOutCov.Text()) != platform::rt::Trim(txtInCov.Text())) {
        mode = CheckMode::Strict;  // any other name must be new
        ok = Routines().ValidateOutputCoverageBox(txtOutCov, "", mode);
      }
      if (ok) SetOutputBrowseTip();
      return ok;
    }
    case kDangleColumn:
      // The coverage's stored dangle length is passed as the value to restore, in the same way
      // CheckCells passes it for the grid.
      return Routines().ValidateToleranceBox(
          txtDangle, Tolerance(platform::rt::Trim(txtInCov.Text()), StoredTolerance::Dangle), ToleranceKind::Dangle);
    case kFuzzyColumn: {
      std::string input = platform::rt::Trim(txtInCov.Text());
      // With no input there is nothing to read, so the fuzzy check gets an empty value to restore.
      return Routines().ValidateToleranceBox(txtFuzzy, input.empty() ? "" : Tolerance(input, StoredTolerance::Fuzzy),
                                             ToleranceKind::Fuzzy);
    }
    default:
      return true;
  }
}

bool frmClean::CheckCells(GridColumn column, int firstRow, int lastRow, std::string& text, bool refill) {
  auto grid = ctlBatch1.Object();
  switch (column) {
    case kInputColumn: {
      // The grid-level input check runs first. A point-only coverage then has the input cell of
      // the first row in the range emptied.
      if (!Routines().ValidateInputDatasetCells(text, RequiredKind::Coverage, grid, kInputColumn, firstRow, lastRow, "",
                                                CheckMode::Lenient, hWnd()))
        return false;
      if (IsPointOnly(text)) {
        Warn(Text(texts::kCleanTheCoverageHead) + text + Text(texts::kHoldsOnlyPointsThereIs));
        ctlBatch1.SetCell(firstRow, kInputColumn, "");
        return false;
      }
      // With refill, every row in the range gets the tolerances of this one coverage, read once
      // before the loop.
      if (refill) {
        std::string dangle = Tolerance(text, StoredTolerance::Dangle), fuzzy = Tolerance(text, StoredTolerance::Fuzzy);
        for (int r = firstRow; r <= lastRow; ++r) {
          ctlBatch1.SetCell(r, kDangleColumn, dangle);
          ctlBatch1.SetCell(r, kFuzzyColumn, fuzzy);
        }
      }
      SetInputBrowseTip();
      return true;
    }
    case kOutputColumn: {
      bool ok = true;
      // Each row is compared with its own input: the same coverage is checked leniently, any other
      // strictly. ok sits last in the && so that a failed row does not stop the later rows from
      // being checked.
      for (int r = firstRow; r <= lastRow; ++r) {
        std::string output = text;
        CheckMode mode = platform::rt::Trim(output) != platform::rt::Trim(ctlBatch1.GetCell(r, kInputColumn))
                             ? CheckMode::Strict
                             : CheckMode::Lenient;
        ok = Routines().ValidateOutputCoverageCells(output, grid, kOutputColumn, r, r, "", mode) && ok;
      }
      if (ok) SetOutputBrowseTip();
      return ok;
    }
    case kDangleColumn:
    case kFuzzyColumn: {
      // The value to restore is read from the first row's input coverage and serves the whole
      // range.
      std::string input = platform::rt::Trim(ctlBatch1.GetCell(firstRow, kInputColumn));
      std::string restore =
          Tolerance(input, column == kDangleColumn ? StoredTolerance::Dangle : StoredTolerance::Fuzzy);
      return Routines().ValidateToleranceCells(text, grid, column, firstRow, lastRow, restore,
                                               column == kDangleColumn ? ToleranceKind::Dangle : ToleranceKind::Fuzzy);
    }
    default:
      return true;
  }
}

void frmClean::ShowRowInDialog(const TextList& cells) {
  txtInCov.SetText(RowCell(cells, kInputColumn));
  txtOutCov.SetText(RowCell(cells, kOutputColumn));
  txtDangle.SetText(RowCell(cells, kDangleColumn));
  txtFuzzy.SetText(RowCell(cells, kFuzzyColumn));
  // A Poly or blank cell selects option 0 and Line selects option 1. Any other word leaves the
  // options as they were. The unit labels then follow the row's input.
  if (RowCell(cells, kFeatureClassColumn) == "Poly" || RowCell(cells, kFeatureClassColumn) == Text(texts::kBlank))
    optFeatureClass[0].SetValue(true);
  else if (RowCell(cells, kFeatureClassColumn) == "Line")
    optFeatureClass[1].SetValue(true);
  SetUnits(RowCell(cells, kInputColumn));
}

std::optional<TextList> frmClean::RowForDataset(const std::string& path, bool first) {
  // The input is tested before its tolerances are read: only a coverage has them.
  if (!IsCoverageDataset(path)) {
    Warn(path + Text(texts::kNotCoverage));
    return std::nullopt;
  }
  if (IsPointOnly(path)) {
    Warn(Text(texts::kTheCoverageHead) + path + Text(texts::kHoldsOnlyPointsThereIs));
    return std::nullopt;
  }
  // Cells follow the column order. The output starts as the input itself. Only the first row takes
  // the dialog's feature class; every later row gets Poly.
  return TextList{path, path, Tolerance(path, StoredTolerance::Dangle), Tolerance(path, StoredTolerance::Fuzzy),
                  first ? FeatureClassWord() : std::string("Poly")};
}

void frmClean::RewriteLocks(TextList& locks, const TextList& arguments) {
  // A coverage keeps its schema-write lock only when some row cleans it in place.
  Routines().UpdateLockPaths(locks, arguments, "SCHEMAWRITE", "READ", 1, 2);
}

// Rows that clean their input in place replace its arcs and topology: ask
// first, as every tool does before it replaces a person's data.
bool frmClean::ConfirmRun(const TextList& arguments) {
  // Only the inputs that some row writes in place are listed, found by comparing the input column
  // with the output column.
  return AskBeforeChanging({{texts::kTheseCoveragesWillBeChangedLabel, InputsWrittenInPlace(arguments, kOutputColumn)}},
                           texts::kCleanThemAllTheSame);
}

// The browsed output goes to the grid field first. Taking the focus and the field check follow
// only when the form is shown, or loaded, respectively.
void frmClean::OnOutputBrowsed() {
  WriteField(kOutputColumn, txtOutCov.Text());
  if (Visible() && txtOutCov.IsReachable()) txtOutCov.SetFocus();
  if (IsLoaded()) ValidateDialogFields();
}

// Typing into the input box makes the shown units stale, so both labels are cleared until the next
// accepted input sets them again.
void frmClean::OnFieldKeyPress(GridColumn column, int) {
  if (column == kInputColumn && !checkingInput_) {
    lblUnits[0].SetCaption("");
    lblUnits[1].SetCaption("");
  }
}

// Each unit label is placed 50 to the right of its box and made as wide as the box; the width
// argument itself is not used.
void frmClean::OnParametersResized(double) {
  for (int i = 0; i < 2; ++i) {
    ui::TextBox& field = i == 0 ? txtDangle : txtFuzzy;
    lblUnits[i].SetLeft(field.Left() + field.Width() + 50);
    lblUnits[i].SetWidth(field.Width());
  }
}

}  // namespace bkedit
