/*
 * Sets up the batch form that runs regionclean on region coverages, where each row holds an input,
 * an optional output, an optional selection file and an expressions cell. When the input is a line
 * coverage with an .aat table, the arc-selection box lets the user build query expressions, name a
 * selection file or keep all arcs. arcSelection_ records whether that choice is available, and
 * EnableSelectionControls derives from it and from the chosen option which controls work.
 * Expressions live in expressions_, are shown in lvwExpression and are written to the grid as one
 * ';'-terminated text by StoreSelectionInGrid; SetExpressions parses that text back. At run time
 * each row's expressions become answer lines through AnswerText, and loading a saved script turns
 * those answers back into expressions.
 */
#include "FrmRegionClean.h"

#include <cctype>

#include "bkedit/framework/CatalogSelection.h"
#include "bkedit/framework/Codes.h"
#include "bkedit/framework/DatasetTests.h"
#include "bkedit/framework/PathText.h"
#include "bkedit/framework/ScriptBlocks.h"
#include "bkedit/framework/Texts.h"
#include "bkedit/framework/ToolboxStatus.h"
#include "bkedit/framework/Validation.h"
#include "platform/host/Names.h"
#include "platform/rt/Error.h"
#include "platform/rt/Locale.h"
#include "platform/rt/Text.h"
#include "platform/ui/Dialogs.h"
#include "vmacnames/VmacNames.h"

namespace bkedit {

namespace ui = platform::ui;
namespace host = platform::host;
using platform::rt::RuntimeError;
using platform::rt::Trim;

namespace {

BatchToolSpec RegionCleanSpec() {
  BatchToolSpec s;
  s.captionText = texts::kCleanRegions;
  s.helpContext = 1230000;
  s.toolname = "regionclean";
  s.verb = "Regionclean";
  // Only the input is required; the expressions column is checked on every change (checkAlways)
  // and uses its own cell kind rather than a path or a value.
  s.columns = ColumnRows<0>()
                  .Column<FrmRegionClean::kInputColumn>({.captionText = texts::kRegionCleanInputCoverage,
                                                         .defaultValue = "",
                                                         .required = true,
                                                         .lock = ColumnLock::SchemaWrite,
                                                         .widthPercent = 25,
                                                         .word = ColumnWord::CoverPath,
                                                         .number = false,
                                                         .checkAlways = false})
                  .Column<FrmRegionClean::kOutputColumn>({.captionText = texts::kRegionCleanOutputCoverage,
                                                          .defaultValue = "",
                                                          .required = false,
                                                          .lock = ColumnLock::None,
                                                          .widthPercent = 25,
                                                          .word = ColumnWord::CoverPath,
                                                          .number = false,
                                                          .checkAlways = false})
                  .Column<FrmRegionClean::kSelectionFileColumn>({.captionText = texts::kRegionCleanSelectionFile,
                                                                 .defaultValue = "",
                                                                 .required = false,
                                                                 .lock = ColumnLock::None,
                                                                 .widthPercent = 20,
                                                                 .word = ColumnWord::File,
                                                                 .number = false,
                                                                 .checkAlways = false})
                  .Column<FrmRegionClean::kExpressionsColumn>({.captionText = texts::kExpressions,
                                                               .defaultValue = "",
                                                               .required = false,
                                                               .lock = ColumnLock::None,
                                                               .widthPercent = 30,
                                                               .word = ColumnWord::Own,
                                                               .number = false,
                                                               .checkAlways = true});
  s.refreshWord = 1;
  s.refreshType = platform::host::kDatasetFeatureDataset;
  s.inputTypes = "REGIONCOVERAGE";
  s.dropTypes = "REGIONCOVERAGE";
  s.browseTitleText = texts::kChooseRegionCoverages;
  s.keepsRelates = true;
  s.formWidthMetric = 3747;
  return s;
}

// The selection word of a part ("reselect" ... at positions 1 to 8) and its type text.
struct Selection {
  const char* word;
  const char* type;
};
// Each part of an expressions cell must open with one of these three words; a part with none of
// them counts as the kQuerySubset type.
constexpr Selection kSelections[] = {
    {"reselect", host::kQuerySubset}, {"aselect", host::kQueryAddWhere}, {"nselect", host::kQuerySwitch}};

// The selection that a part opens with, and where its word stands; null
// when the part names none.
const Selection* SelectionOfPart(const std::string& part, std::size_t& at) {
  // Words are tried in table order, and the first one found before position 8 wins: "aselect AREA
  // > 5" has no "reselect", finds "aselect" at 0 and returns it. A word found further into the
  // text does not count.
  for (const Selection& s : kSelections) {
    at = part.find(s.word);
    if (at != std::string::npos && at < 8) return &s;
  }
  // Here at holds the last search result, so callers read it only when a selection is returned.
  return nullptr;
}

std::string TypeOfPart(const std::string& part) {
  std::size_t at = 0;
  const Selection* s = SelectionOfPart(part, at);
  return s ? s->type : host::kQuerySubset;
}

std::string ExpressionOfPart(const std::string& part) {
  std::size_t at = 0;
  const Selection* s = SelectionOfPart(part, at);
  if (!s) return part;
  // The word and one following space are cut off, along with anything before the word: "aselect
  // AREA > 5" gives at 0, then from 7, then 8, and returns "AREA > 5".
  std::size_t from = at + std::string_view(s->word).size();
  if (from < part.size() && part[from] == ' ') ++from;
  return part.substr(from);
}

char DecimalSeparator() { return platform::rt::CurrentLocale().decimalSeparator; }

}  // namespace

FrmRegionClean::FrmRegionClean() : BatchToolForm("FrmRegionClean", RegionCleanSpec()) {
  PlaceFrame(5655, 3735, 4200, ButtonStack::Spaced);
  PutOnPanel({&fraselect});
  PlaceLabel(LblInCov, texts::kRegionCleanInputCoverageLabel, 120);
  PlaceBrowseField(txtInCov, cmdGetInCov, 1620, 120, 3540);
  PlaceLabel(LblOutCov, texts::kRegionCleanOutputCoverageLabel, 540);
  PlaceBrowseField(TxtOutCov, cmdGetOutCov, 1620, 540, 3540);
  fraselect.SetCaption("Arc selection:");
  fraselect.SetTag(std::to_string(texts::kArcSelectionLabel.Number()));
  fraselect.Move(120, 960, 5430, 2760);
  picOptions.SetContainer(fraselect);
  picOptions.Move(60, 240, 5300, 2460);
  picOptions.SetBorderStyle(0);  // the options' box draws no line across the frame
  for (ui::Control* c : std::initializer_list<ui::Control*>{&optBuild, &lvwExpression, &cmdNewExp, &optSelect,
                                                             &txtSelect, &cmdGetSelect, &optAllArcs})
    c->SetContainer(picOptions);
  optBuild.SetCaption("&Build a query:");
  optBuild.SetTag(std::to_string(texts::kBuildAQueryLabel.Number()));
  optBuild.Move(0, 0, 2000, 255);
  lvwExpression.Move(0, 300, 4800, 1100);
  cmdNewExp.Move(4860, 300, 330, 315);
  optSelect.SetCaption("Use &selection file:");
  optSelect.SetTag(std::to_string(texts::kUseSelectionFileLabel.Number()));
  optSelect.Move(0, 1500, 2400, 255);
  txtSelect.Move(0, 1800, 4800, 315);
  cmdGetSelect.Move(4860, 1800, 330, 315);
  optAllArcs.SetCaption("All arcs");
  optAllArcs.SetTag(std::to_string(texts::kAllArcs.Number()));
  optAllArcs.Move(0, 2150, 2000, 255);
  for (ui::CommandButton* b : {&cmdGetSelect, &cmdNewExp}) b->SetStyle(1);
  // No picture of its own: it says by its mark and its tip what it does.
  cmdNewExp.SetCaption("\u2026");
  cmdNewExp.SetToolTipText("Build a selection expression");
  lvwExpression.SetView(3);  // report
  lvwExpression.ColumnHeaders().Add(-1, "", "Type", 1200).Tag = "26040";
  lvwExpression.ColumnHeaders().Add(-1, "", "Expression", 3300).Tag = "26041";
  // Until an input with arcs makes the query available, the choice that
  // applies is all arcs: the query option, greyed, is never the one shown
  // chosen.
  optAllArcs.SetValue(true);
  // These controls stay disabled until EnableSelectionControls runs after an input is checked, a
  // row is shown or an option is clicked.
  for (ui::Control* c : std::initializer_list<ui::Control*>{&optBuild, &lvwExpression, &cmdNewExp, &optSelect,
                                                             &txtSelect, &cmdGetSelect})
    c->SetEnabled(false);

  BindTextField(kInputColumn, txtInCov, {&LblInCov, &cmdGetInCov});
  BindTextField(kOutputColumn, TxtOutCov, {&LblOutCov, &cmdGetOutCov});
  // In the options' box, which keeps its width: the field keeps its own.
  BindTextField(kSelectionFileColumn, txtSelect, {&cmdGetSelect}, FieldWidth::Fixed);
  BindChoiceField(kExpressionsColumn, lvwExpression, {&lvwExpression, &cmdNewExp}, true);
  BindInputBrowse(cmdGetInCov, txtInCov);
  BindOutputBrowse(cmdGetOutCov, TxtOutCov);
  SetFirstField(txtInCov);
  cmdNewExp.Click = [this] { EditQueryExpressions(); };
  // When focus reaches the builder button, the dialog fields are validated before any click can
  // open the builder.
  cmdNewExp.GotFocus = [this] { ValidateDialogFields(); };
  cmdGetSelect.Click = [this] { OnBrowseSelection(); };
  // Choosing all arcs or a selection file updates the enabled controls and rewrites the
  // expressions cell from the new choice; the build option also validates the dialog fields in
  // between.
  for (ui::OptionButton* o : {&optAllArcs, &optSelect})
    o->Click = [this] {
      EnableSelectionControls();
      StoreSelectionInGrid();
    };
  optBuild.Click = [this] {
    EnableSelectionControls();
    ValidateDialogFields();
    StoreSelectionInGrid();
  };

  AddLayout(fraOKCancel, 3748, 3749);
  AddLayoutRun(3760, {&picParameters, &fraselect, &cmdNewExp, &txtSelect, &cmdGetSelect, &picOptions, &lvwExpression,
                      &optSelect, &optBuild, &cmdGetInCov, &cmdGetOutCov, &txtInCov, &TxtOutCov, &LblInCov, &LblOutCov,
                      &ctlBatch1, &optAllArcs});
  AddParameterControls({&LblInCov, &txtInCov, &LblOutCov, &TxtOutCov, &cmdGetInCov, &cmdGetOutCov, &optSelect,
                        &txtSelect, &cmdGetSelect, &optAllArcs, &optBuild, &lvwExpression, &cmdNewExp});
}

VARNELL_REGISTER_FORM(FrmRegionClean)

// --- Answer texts.

std::string FrmRegionClean::ConvertNumberSeparators(const std::string& text, char from, char to) {
  // The separator is swapped only inside numbers outside quotes: in "AREA > 2,5 AND NAME = 'a,b'"
  // the comma between 2 and 5 becomes '.', while the comma inside the quotes stays.
  std::string out = text;
  char quote = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    char c = out[i];
    // Inside a quoted run, every character is skipped until the same quote mark closes the run.
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '\'' || c == '"') {
      quote = c;
      continue;
    }
    // A separator at either end of the text cannot have digits on both sides, so it is skipped
    // before out[i - 1] and out[i + 1] are read.
    if (c != from || i == 0 || i + 1 >= out.size()) continue;
    bool digitBefore = std::isdigit(static_cast<unsigned char>(out[i - 1]));
    bool digitAfter = std::isdigit(static_cast<unsigned char>(out[i + 1]));
    // Part of a word such as "AREA2,3" stays: the number must stand alone.
    std::size_t start = i;
    while (start > 0 && (std::isdigit(static_cast<unsigned char>(out[start - 1])) || out[start - 1] == '-')) --start;
    // start walks back over digits and minus signs, and the number stands alone when that run
    // begins the text or follows anything but a letter or an underscore.
    bool standsAlone = start == 0 || !(std::isalpha(static_cast<unsigned char>(out[start - 1])) || out[start - 1] == '_');
    if (digitBefore && digitAfter && standsAlone) out[i] = to;
  }
  return out;
}

std::string FrmRegionClean::AnswerText(const std::string& expressions) {
  // A cell without any ';', such as an empty one, gives no answer.
  if (expressions.find(';') == std::string::npos) return {};
  TextList parts = platform::rt::Split(expressions, ";");
  std::string answer;
  const std::size_t lines = parts.size() - 1;  // the text after the last ";" is no line
  // Each expression becomes four answer fields, the last of which says whether another follows:
  // "reselect A;aselect B;" splits into three parts and two lines, giving "reselect A;[unquote
  // ''];n;y;aselect B;[unquote ''];n;n".
  for (std::size_t k = 0; k < lines; ++k) answer += parts[k] + ";[unquote ''];n;" + (k + 1 < lines ? "y;" : "n");
  // A lone "#" expression, that is the cell "#;", gives no answer.
  if (answer == "#;[unquote ''];n;n") return {};
  // Under a comma decimal locale, commas in numbers are written as points in the answer;
  // LoadScriptRows turns them back into commas.
  if (DecimalSeparator() == ',') answer = ConvertNumberSeparators(answer, ',', '.');
  return answer;
}

std::string FrmRegionClean::ExpressionsOfAnswer(const std::string& answer) {
  TextList parts = platform::rt::Split(answer, ";");
  std::string out;
  // Every fourth field, starting with the first, is an expression, which reverses AnswerText: the
  // example answer above gives back "reselect A;aselect B;". Empty fields are dropped.
  for (std::size_t k = 0; k < parts.size(); k += 4)
    if (!Trim(parts[k]).empty()) out += parts[k] + ";";
  return out;
}

// --- The arc selection.

void FrmRegionClean::CheckArcSelectionAvailable(const std::string& input, bool warn) {
  // The query is offered only for a line coverage whose .aat info table exists, and then the build
  // option is chosen; in every other case all arcs is chosen while the form is loaded.
  const std::string path = Trim(input);
  if (path.empty()) {
    arcSelection_ = false;
    if (IsLoaded()) optAllArcs.SetValue(true);
    return;
  }
  if (CoverageMatchesType(path, "LINECOVERAGE") && InfoTableExists(path + ".aat", hWnd())) {
    arcSelection_ = true;
    optBuild.SetValue(true);
    return;
  }
  // The warning is shown only when warn is set; ShowRowInDialog calls without it.
  if (warn) Warn(Text(texts::kTheCoveragesArcsHaveNo));
  arcSelection_ = false;
  if (IsLoaded()) optAllArcs.SetValue(true);
}

void FrmRegionClean::EnableSelectionControls() {
  // With arcs, all arcs is disabled, the selection file controls follow optSelect, and the query
  // controls take the opposite state.
  if (arcSelection_) {
    fraselect.SetEnabled(true);
    optSelect.SetEnabled(true);
    optBuild.SetEnabled(true);
    optAllArcs.SetEnabled(false);
    txtSelect.SetEnabled(optSelect.Value());
    cmdGetSelect.SetEnabled(optSelect.Value());
    lvwExpression.SetEnabled(!optSelect.Value());
    cmdNewExp.SetEnabled(!optSelect.Value());
  } else {
    // Without arcs, the query controls stay off and the rest follow whether an input has been
    // typed.
    bool input = !Trim(txtInCov.Text()).empty();
    for (ui::Control* c : std::initializer_list<ui::Control*>{&fraselect, &optSelect, &optAllArcs, &txtSelect, &cmdGetSelect})
      c->SetEnabled(input);
    for (ui::Control* c : std::initializer_list<ui::Control*>{&optBuild, &lvwExpression, &cmdNewExp}) c->SetEnabled(false);
  }
}

void FrmRegionClean::StoreSelectionInGrid() {
  // Nothing is written unless Synchronising() holds.
  if (!Synchronising()) return;
  std::string text;
  if (optBuild.Value()) {
    std::string keyword;
    // keyword carries over: an expression whose type yields no selection word reuses the previous
    // word, and one with no earlier word gets none.
    for (const auto& e : expressions_) {
      std::string word = host::SelectionWord(e.typeText);
      if (!word.empty()) keyword = word + " ";
      text += ";" + keyword + e.expressionText;
    }
    // The leading ';' is dropped and a closing one added, so two expressions give "w1 A;w2 B;" and
    // no expressions give an empty text.
    if (!text.empty()) text = text.substr(1) + ";";
  } else {
    // With either of the other options, the cell takes the selection file box's text instead.
    text = txtSelect.Text();
  }
  WriteField(kExpressionsColumn, text);
}

void FrmRegionClean::ShowExpressions() {
  lvwExpression.ListItems().Clear();
  for (const auto& e : expressions_) {
    auto& item = lvwExpression.ListItems().Add(-1, "", e.typeText);
    item.SetSubItems(1, e.expressionText);
  }
}

void FrmRegionClean::SetExpressions(const std::string& cell) {
  expressions_.Clear();
  // Only text containing ';' is parsed, and each non-empty part adds its type and its expression
  // without the selection word.
  if (cell.find(';') != std::string::npos)
    for (const std::string& part : platform::rt::Split(cell, ";"))
      if (!Trim(part).empty()) expressions_.Add(TypeOfPart(part), ExpressionOfPart(part), "");
  ShowExpressions();
}

void FrmRegionClean::EditQueryExpressions() {
  try {
    // The builder edits expressions_ in place for the input coverage's LINE features; after it
    // returns, nothing is touched unless the form is still loaded.
    builder_.EditQueryExpressions("", {txtInCov.Text()}, {"LINE"}, Vask(), expressions_);
    if (!IsLoaded()) return;
    ShowExpressions();
    StoreSelectionInGrid();
    if (Visible() && cmdNewExp.IsReachable()) cmdNewExp.SetFocus();
  } catch (const RuntimeError&) {
    ToolError(ToolErrorExit::UnloadForm, ToolErrorKind::Running);
  }
}

void FrmRegionClean::OnBrowseSelection() {
  try {
    std::string file = Routines().BrowseForFile(false, ScriptFileKind::Script);
    // An empty path means no file was chosen and leaves everything as it was.
    if (file.empty()) return;
    txtSelect.SetText(file);
    // A chosen file replaces any built expressions, and its folder is saved as the input path.
    expressions_.Clear();
    ShowExpressions();
    StoreSelectionInGrid();
    std::string folder = GetParentPath(file);
    SaveInputPath(folder);
  } catch (const RuntimeError&) {
    ToolError(ToolErrorExit::UnloadForm, ToolErrorKind::Running);
  }
}

// --- Checks.

bool FrmRegionClean::CheckField(GridColumn column) {
  switch (column) {
    case kInputColumn: {
      // The list, the store and the grid cell are cleared before the new input is even validated.
      expressions_.Clear();
      ShowExpressions();
      WriteField(kExpressionsColumn, "");
      if (!Routines().ValidateInputDatasetBox(txtInCov, RequiredKind::Region, "", CheckMode::Lenient, hWnd())) {
        // On failure, an output that names a coverage is cleared as well, and the arc selection is
        // switched off.
        if (IsLoaded() && IsCoverageDataset(Trim(TxtOutCov.Text()))) TxtOutCov.SetText("");
        arcSelection_ = false;
        return false;
      }
      CheckArcSelectionAvailable(txtInCov.Text(), true);
      // The check fails if the form is no longer loaded after the arc check; otherwise the output
      // always follows the input.
      if (!IsLoaded()) return false;
      TxtOutCov.SetText(txtInCov.Text());
      SetInputBrowseTip();
      EnableSelectionControls();
      return true;
    }
    case kOutputColumn: {
      const std::string input = Trim(txtInCov.Text());
      // An output equal to the input cleans in place and passes without further checks.
      if (platform::rt::SameText(Trim(TxtOutCov.Text()), input)) return true;
      CheckMode mode = CheckMode::Lenient;
      // Any other output must pass the lenient check and then the strict check, each one given the
      // input.
      if (!Routines().ValidateOutputCoverageBox(TxtOutCov, input, mode)) return false;
      mode = CheckMode::Strict;
      if (!Routines().ValidateOutputCoverageBox(TxtOutCov, input, mode)) return false;
      SetOutputBrowseTip();
      return true;
    }
    case kSelectionFileColumn: {
      // A valid selection file replaces any built expressions.
      if (!ValidateInputFileBox(txtSelect, "", CheckMode::Lenient)) return false;
      expressions_.Clear();
      ShowExpressions();
      StoreSelectionInGrid();
      return true;
    }
    default:
      return true;
  }
}

bool FrmRegionClean::CheckCells(GridColumn column, int firstRow, int lastRow, std::string& text, bool refill) {
  auto grid = ctlBatch1.Object();
  switch (column) {
    case kInputColumn: {
      if (!Routines().ValidateInputDatasetCells(text, RequiredKind::Region, grid, kInputColumn, firstRow, lastRow, "",
                                                CheckMode::Lenient, hWnd()))
        return false;
      // Arc availability is rechecked only when refill is set.
      if (refill) CheckArcSelectionAvailable(text, true);
      SetInputBrowseTip();
      // The result reports whether the form is still loaded after any warning.
      return IsLoaded();
    }
    case kOutputColumn: {
      CheckMode mode = platform::rt::SameText(text, Trim(ctlBatch1.GetCell(firstRow, kInputColumn)))
                           ? CheckMode::Lenient
                           : CheckMode::Strict;
      return CheckOutputCells(text, kOutputColumn, firstRow, lastRow, mode);
    }
    case kSelectionFileColumn:
      if (text.empty()) return true;
      return ValidateInputFileCells(text, CellRange{grid, kSelectionFileColumn, firstRow, lastRow}, "",
                                    CheckMode::Lenient);
    case kExpressionsColumn: {
      // Expressions become answer lines: each one selection word and a line
      // of input without ";" (which would split it).
      for (int r = firstRow; r <= lastRow; ++r) {
        std::string cell = ctlBatch1.GetCell(r, kExpressionsColumn);
        if (cell.find(';') == std::string::npos) continue;
        TextList parts = platform::rt::Split(cell, ";");
        // Parts before the last ';' are checked: each must start with reselect, aselect or nselect
        // followed by a space, and then pass CheckInputLine, where a reason that tests false means
        // the line passed.
        for (std::size_t k = 0; k + 1 < parts.size(); ++k) {
          const std::string& part = parts[k];
          bool keyword = false;
          for (const Selection& s : kSelections) keyword = keyword || part.rfind(std::string(s.word) + " ", 0) == 0;
          vmacnames::Reason why = keyword ? vmacnames::CheckInputLine(Text(texts::kExpressions), part)
                                          : vmacnames::Reason(Text(texts::kExpressions) + ": \"" + part +
                                                              "\" is no reselect, aselect or nselect expression.");
          if (!why) continue;
          // The first failing part stops the check, and the warning carries the row number.
          Warn("Row " + std::to_string(r) + ": " + *why);
          return false;
        }
      }
      return true;
    }
    default:
      return true;
  }
}

void FrmRegionClean::ShowRowInDialog(const TextList& cells) {
  // A row is shown only when it has exactly four cells.
  if (cells.size() != 4) return;
  txtInCov.SetText(RowCell(cells, kInputColumn));
  // The arc check runs without a warning while a row is being shown.
  CheckArcSelectionAvailable(RowCell(cells, kInputColumn), false);
  TxtOutCov.SetText(RowCell(cells, kOutputColumn));
  // With no selection file, the build option is picked when arcs allow it; with a file, the
  // selection option is picked and the box is filled.
  if (RowCell(cells, kSelectionFileColumn).empty()) {
    txtSelect.SetText("");
    if (arcSelection_) optBuild.SetValue(true);
  } else {
    optSelect.SetValue(true);
    txtSelect.SetText(RowCell(cells, kSelectionFileColumn));
  }
  if (Trim(RowCell(cells, kInputColumn)).empty()) {
    expressions_.Clear();
    ShowExpressions();
  } else {
    SetExpressions(RowCell(cells, kExpressionsColumn));
  }
  EnableSelectionControls();
  StoreSelectionInGrid();  // a row taken into the dialog keeps its expressions in kExpressionsColumn
}

std::optional<TextList> FrmRegionClean::RowForDataset(const std::string& path, bool first) {
  // Datasets after the first become in-place rows with no selection; only the first clears the
  // expressions, checks arcs and takes the dialog's output, unless that output is empty or names a
  // coverage.
  if (!first) return TextList{path, path, "", ""};
  expressions_.Clear();
  CheckArcSelectionAvailable(path, true);
  // No row is made if the form is no longer loaded after the arc check.
  if (!IsLoaded()) return std::nullopt;
  std::string output = Trim(TxtOutCov.Text());
  if (output.empty() || IsCoverageDataset(output)) output = path;
  return TextList{path, output, "", ""};
}

// A line coverage with arc attributes runs only with a selection file or
// expressions.
// Rows that clean their input's regions in place replace them: ask first.
bool FrmRegionClean::ConfirmRun(const TextList& arguments) {
  // The inputs that InputsWrittenInPlace finds among the arguments are listed under one label and
  // confirmed with a single question.
  return AskBeforeChanging({{texts::kTheseCoveragesWillBeChangedLabel, InputsWrittenInPlace(arguments, kOutputColumn)}},
                           texts::kCleanThemAllTheSame);
}

bool FrmRegionClean::RewriteArguments(TextList& arguments) {
  // Argument i belongs to grid row firstRow + i, where firstRow is 1 in batch view and the current
  // row otherwise.
  const int firstRow = BatchView() ? 1 : ctlBatch1.CurrentRow();
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const int row = firstRow + static_cast<int>(i);
    TextList words = platform::rt::Split(arguments[i], " ");
    // Rows with fewer than three words, or whose input has no .aat table, need no selection.
    if (words.size() < 3 || !InfoTableExists(RowCell(words, kInputColumn) + ".aat", hWnd())) continue;
    // The first row with the "#" selection file and an empty expressions cell stops the run: the
    // message is shown, the row is selected and brought into the dialog, and false is returned.
    if (RowCell(words, kSelectionFileColumn) != "#" ||
        !Trim(ctlBatch1.GetCell(row, kExpressionsColumn)).empty())
      continue;
    ui::MsgBox(Text(texts::kGiveASelectionFileOr), ui::vbInformation + ui::vbMsgBoxSetForeground,
               Text(texts::kWarningTitle));
    // Nothing more is done if the form is no longer loaded after the message.
    if (!IsLoaded()) return false;
    ctlBatch1.SelectRow(row);
    ShowRow(ctlBatch1.GetRowValues(row), false);
    return false;
  }
  return true;
}

std::optional<TextList> FrmRegionClean::FollowUpTexts(int firstRow, int lastRow) {
  TextList answers;
  // Each row gives one answer, which is empty for rows with no expressions.
  for (int r = firstRow; r <= lastRow; ++r) answers.push_back(AnswerText(ctlBatch1.GetCell(r, kExpressionsColumn)));
  return answers;
}

// Saved rows: "REGIONCLEAN <input> <output> <selection file>", each followed
// by its answer lines; the expressions come back from the answers.
bool FrmRegionClean::LoadScriptRows(const std::string& file) {
  TextList rows;
  std::optional<TextList> answers;
  LoadSavedScript(file, Caption(), rows, answers, true, false);
  // Rows and answers must pair up one to one; a mismatch warns and returns true without adding
  // anything.
  if (rows.empty() || !answers || answers->size() != rows.size()) {
    Warn(Text(texts::kNotBenchkitFormat));
    return true;
  }
  // start is the first row the loaded rows land in: 1 when the grid has two rows, and otherwise
  // its row count less one.
  const int start = ctlBatch1.RowCount() == 2 ? 1 : ctlBatch1.RowCount() - 1;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    TextList words = platform::rt::Split(rows[i], " ");
    // Each row must hold the command word and three fields; the first bad row stops loading with a
    // warning, after the earlier rows have been placed.
    if (words.size() != 4) {
      Warn(Text(texts::kNotBenchkitFormat));
      return true;
    }
    std::string answer = (*answers)[i];
    // Under a comma locale, the points that AnswerText wrote go back to commas before the
    // expressions are rebuilt.
    if (DecimalSeparator() == ',') answer = ConvertNumberSeparators(answer, '.', ',');
    // "#" marks no selection file and becomes an empty cell.
    TextList cells{words[1], words[2], words[3] == "#" ? std::string() : words[3], ExpressionsOfAnswer(answer)};
    if (!PlaceLoadedRow(cells)) return true;
  }
  // All rows from start onward are validated once loading ends.
  ValidateAllRows(start);
  return true;
}

}  // namespace bkedit
