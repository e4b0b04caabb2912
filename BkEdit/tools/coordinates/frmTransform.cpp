/*
 * Runs the "Transform" tool in batch over rows of three cells: input coverage, output coverage and
 * transformation word. TransformSpec describes those three grid columns. The constructor lays out
 * the dialog controls and binds each one to its column, so the dialog and the selected grid row
 * stay in step. CheckField and CheckCells validate the dialog boxes and ranges of grid cells.
 * ShowRowInDialog and RowForDataset convert between grid rows and dialog contents. ConfirmRun asks
 * before the run if an output coverage already has features that would be replaced.
 */
#include "frmTransform.h"

#include "ToolFormRows.h"
#include "bkedit/framework/CatalogSelection.h"
#include "bkedit/framework/DatasetTests.h"
#include "bkedit/framework/PathText.h"
#include "bkedit/framework/Texts.h"
#include "bkedit/framework/ToolboxStatus.h"
#include "platform/files/Paths.h"
#include "platform/rt/Error.h"
#include "platform/rt/Text.h"
#include "platform/workspace/Workspace.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Dialogs.h"

namespace bkedit {

namespace ui = platform::ui;
using platform::rt::RuntimeError;

namespace {

// The words written into the transformation column. Their order matches the optTransformation
// indices, and TransformationWord and ShowRowInDialog both rely on that order when mapping between
// a word and an option.
constexpr const char* kWords[] = {"Affine", "Projective", "Similarity"};

// The default "Affine" in the transformation column matches option 0, which the constructor
// selects, so new rows and the dialog start with the same choice.
BatchToolSpec TransformSpec() {
  BatchToolSpec s;
  s.captionText = texts::kTransform;
  s.helpContext = 1260000;
  s.toolname = "Transform";
  s.verb = "Transform";
  s.columns = ColumnRows<0>()
                  .Column<frmTransform::kInputColumn>({.captionText = texts::kTransformInputCoverage,
                                                       .defaultValue = "",
                                                       .required = true,
                                                       .lock = ColumnLock::Read,
                                                       .widthPercent = 35,
                                                       .word = ColumnWord::CoverPath,
                                                       .number = false,
                                                       .checkAlways = false})
                  .Column<frmTransform::kOutputColumn>({.captionText = texts::kTransformOutputCoverage,
                                                        .defaultValue = "",
                                                        .required = true,
                                                        .lock = ColumnLock::Write,
                                                        .widthPercent = 35,
                                                        .word = ColumnWord::CoverPath,
                                                        .number = false,
                                                        .checkAlways = false})
                  .Column<frmTransform::kTransformationColumn>({.captionText = texts::kTransformTransformation,
                                                                .defaultValue = "Affine",
                                                                .required = true,
                                                                .lock = ColumnLock::None,
                                                                .widthPercent = 30,
                                                                .word = ColumnWord::Value,
                                                                .number = false,
                                                                .checkAlways = false});
  s.runner = RunnerKind::ToolJobEx;
  s.showLogOnSuccess = true;
  s.outputColumn = frmTransform::kOutputColumn;
  s.inputTypes = "COVERAGE";
  s.dropTypes = "COVERAGE";
  s.dropFiles = true;
  s.browseTitleText = texts::kInputCoverages;
  s.formWidthMetric = 4059;
  return s;
}

}  // namespace

frmTransform::frmTransform() : BatchToolForm("frmTransform", TransformSpec()) {
  PlaceFrame(5655, 1455, 1920, ButtonStack::Close);

  // These controls are placed in picParameters before they are laid out, so the positions given
  // below place them inside that container.
  for (ui::Control* c : std::initializer_list<ui::Control*>{&lblInCov, &txtInCov, &cmdGetInCov, &lblOutCov, &txtOutCov,
                                                             &cmdGetOutCov, &FraTransformation, &lblTransformation})
    c->SetContainer(picParameters);
  LayDatasetRow(lblInCov, "&Input coverage:", texts::Numbered(2812), txtInCov, cmdGetInCov, 120);
  LayDatasetRow(lblOutCov, "&Output coverage:", texts::Numbered(2811), txtOutCov, cmdGetOutCov, 540);
  Lay(lblTransformation, "&Transformation:", texts::Numbered(2810), 120, 990, 1455, 255);
  // A borderless frame: its design caption ("Frame1") is never drawn, so it
  // shows none.
  FraTransformation.Move(1620, 900, 3540, 435);
  const char* captions[] = {"Affine", "Projective", "Similarity"};
  const TextId captionTexts[] = {texts::Numbered(2807), texts::Numbered(2808), texts::Numbered(2809)};
  // The options sit side by side inside the frame: x is 60 + 1170 * i, giving 60, 1230 and 2400,
  // and each is 1110 wide, leaving a gap of 60 between them.
  for (int i = 0; i < 3; ++i) {
    optTransformation[i].SetContainer(FraTransformation);
    Lay(optTransformation[i], captions[i], captionTexts[i], 60 + 1170 * i, 90, 1110, 255);
    // Clicking an option writes its word into the transformation column. Focusing an option
    // validates the other fields first.
    optTransformation[i].Click = [this] { WriteField(kTransformationColumn, TransformationWord()); };
    optTransformation[i].GotFocus = [this] { ValidateDialogFields(); };
  }
  // Option 0 is selected to match the column default "Affine".
  optTransformation[0].SetValue(true);

  BindTextField(kInputColumn, txtInCov, {&lblInCov, &cmdGetInCov});
  BindTextField(kOutputColumn, txtOutCov, {&lblOutCov, &cmdGetOutCov});
  BindChoiceField(kTransformationColumn, optTransformation[0],
                  {&optTransformation[0], &optTransformation[1], &optTransformation[2], &lblTransformation});
  BindInputBrowse(cmdGetInCov, txtInCov);
  BindOutputBrowse(cmdGetOutCov, txtOutCov);
  // This handler is assigned after BindOutputBrowse, so it is the one left on Click.
  cmdGetOutCov.Click = [this] { OnBrowseExistingOutput(); };  // an existing coverage, not a new name
  SetFirstField(txtInCov);
  // Manual drop mode is what lets the OLEDragDrop handler below receive drops. Each drop is
  // accepted as a copy.
  txtOutCov.SetOLEDropMode(ui::vbOLEDropManual);
  txtOutCov.OLEDragDrop = [this](ui::DataObject& data, int& effect, int, int, double, double) {
    effect = ui::vbDropEffectCopy;
    OnOutputDrop(data);
  };

  AddLayout(fraOKCancel, 4060, 4061);
  AddLayoutRun(4072, {&picParameters, &FraTransformation});
  // Each option gets a pair of layout ids: i = 0 gives 4076 and 4077, and i = 2 gives 4080 and
  // 4081, just below the 4082 used for the next run.
  for (int i = 0; i < 3; ++i) AddLayout(optTransformation[i], 4076 + 2 * i, 4077 + 2 * i);
  AddLayoutRun(4082, {&txtOutCov, &txtInCov, &cmdGetInCov, &cmdGetOutCov, &lblTransformation, &lblOutCov, &lblInCov,
                      &ctlBatch1});
  for (ui::Control* c : std::initializer_list<ui::Control*>{&lblInCov, &txtInCov, &cmdGetInCov, &lblOutCov, &txtOutCov,
                                                             &cmdGetOutCov, &optTransformation[2], &optTransformation[1],
                                                             &optTransformation[0], &lblTransformation})
    AddParameterControl(*c);
}

VARNELL_REGISTER_FORM(frmTransform)

std::string frmTransform::TransformationWord() const {
  // The first selected option decides the word. If neither of the first two is selected, the word
  // is "Similarity".
  if (optTransformation[0].Value()) return kWords[0];
  if (optTransformation[1].Value()) return kWords[1];
  return kWords[2];
}

bool frmTransform::CheckField(GridColumn column) {
  // The input only has to be a coverage and is checked leniently. The output is checked strictly
  // as an existing dataset of kind Tic. Its browse tip is updated only after that check passes.
  // The transformation column is always accepted.
  if (column == kInputColumn) return CheckInputBox(txtInCov, RequiredKind::Coverage, CheckMode::Lenient);
  if (column == kOutputColumn) {
    if (!Routines().ValidateInputDatasetBox(txtOutCov, RequiredKind::Tic, "", CheckMode::Strict, hWnd())) return false;
    SetOutputBrowseTip();
  }
  return true;
}

bool frmTransform::CheckCells(GridColumn column, int firstRow, int lastRow, std::string& text, bool) {
  // Same rules as CheckField, applied to rows firstRow through lastRow of one grid column.
  if (column == kInputColumn)
    return CheckInputCells(text, RequiredKind::Coverage, firstRow, lastRow, CheckMode::Lenient);
  if (column == kOutputColumn) {
    if (!Routines().ValidateInputDatasetCells(text, RequiredKind::Tic, ctlBatch1.Object(), kOutputColumn, firstRow,
                                              lastRow, "", CheckMode::Strict, hWnd()))
      return false;
    SetOutputBrowseTip();
  }
  return true;
}

void frmTransform::ShowRowInDialog(const TextList& cells) {
  // A row that does not have exactly three cells leaves the dialog unchanged.
  if (cells.size() != 3) return;
  txtInCov.SetText(RowCell(cells, kInputColumn));
  txtOutCov.SetText(RowCell(cells, kOutputColumn));
  // Any word other than "Affine" or "Projective", including an empty cell, selects Similarity.
  optTransformation[RowCell(cells, kTransformationColumn) == kWords[0] ? 0 : RowCell(cells, kTransformationColumn) == kWords[1] ? 1 : 2].SetValue(true);
}

std::optional<TextList> frmTransform::RowForDataset(const std::string& path, bool first) {
  // Only the first dataset takes the dialog's output. Every other dataset gets an empty output
  // cell and the current transformation word.
  return TextList{path, first ? txtOutCov.Text() : std::string(), TransformationWord()};
}

// Dropped files: each coverage is taken, the first into the dialog (with an
// empty output, as the old one belongs to another input), the others as rows.
void frmTransform::OnDropFiles(const TextList& files) {
  bool first = true;
  for (const std::string& file : files) {
    if (!IsCoverageDataset(file)) {
      ui::MsgBox(file + Text(texts::kNotCoverage), ui::vbExclamation, Text(texts::kWarningTitle));
      // The warning box can outlast the form. If the form is no longer loaded, the remaining files
      // are dropped.
      if (!IsLoaded()) return;
      continue;
    }
    if (first) {
      txtInCov.SetText(file);
      txtOutCov.SetText("");
      std::string parent = GetParentPath(file);
      SaveInputPath(parent);
      SetInputBrowseTip();
      first = false;
    } else {
      ctlBatch1.AddRow({file, "", TransformationWord()});
    }
  }
  // The added rows are shown only when the grid holds more than two rows.
  if (ctlBatch1.RowCount() > 2) ShowAddedRows();
}

void frmTransform::OnBrowseExistingOutput() {
  try {
    // The hourglass covers the time the browse dialog takes to open and is reset before the result
    // is looked at.
    ui::Screen().SetMousePointer(ui::vbHourglass);
    auto chosen = Routines().BrowseDatasets(Text(texts::kOutputBrowseTitle), "COVERAGE", false, hWnd());
    ui::Screen().SetMousePointer(ui::vbDefault);
    // A cancelled browse, or one that returns nothing, leaves the output box as it was.
    if (!chosen || chosen->Count() < 1) return;
    // The first chosen item, at index 1 of the returned collection, is the one taken.
    Ptr<IDispatch> item = chosen->Item(1).ToObject();
    std::string path = GetCatalogObjectPath(item);
    txtOutCov.SetText(path);
    std::string parent = GetParentPath(path);
    // The parent folder is saved as the output location, kept apart from the input location saved
    // on a drop.
    SaveOutputPath(parent);
    ValidateDialogFields();
    // The tip is set only if the form is still loaded after validation.
    if (IsLoaded()) SetOutputBrowseTip();
  } catch (const RuntimeError&) {
    ToolError(ToolErrorExit::KeepForm, ToolErrorKind::Browsing);
  }
}

// A drop on the output box: the first catalog name of a coverage, or the
// first file, which the output check then tests.
void frmTransform::OnOutputDrop(ui::DataObject& data) {
  // Drops that arrive while Synchronising() is false are ignored.
  if (!Synchronising()) return;
  try {
    if (auto dropped = FirstDroppedDataset(data, "COVERAGE")) {
      txtOutCov.SetText(dropped->path);
      // Only a dropped file is validated here. A catalog name is just placed in the box.
      if (dropped->file) ValidateDialogFields();
    }
    // Focus moves to the box only while the form is loaded and the box can take focus.
    if (IsLoaded() && txtOutCov.IsReachable()) txtOutCov.SetFocus();
  } catch (const RuntimeError&) {
    ToolError(ToolErrorExit::KeepForm, ToolErrorKind::DragDrop);
  }
}

// The transformed input takes the output's place: an output that holds
// features of its own (a second run into it) loses them. Ask first, as the
// tools that change or replace a coverage do.
bool frmTransform::ConfirmRun(const TextList& arguments) {
  TextList replaced;
  for (const std::string& a : arguments) {
    // Each argument is split on spaces, and its output cell is read by column index. For example,
    // "in out Affine" gives the output "out". An argument with fewer than two words has no output
    // cell and is skipped.
    const std::vector<std::string> words = platform::rt::Split(a, " ");
    if (words.size() < 2) continue;
    try {
      const std::string output = RowCell(words, kOutputColumn);
      const platform::workspace::Coverage out(platform::files::ToNative(output));
      // An output that has arcs, labels or polygons counts as holding features of its own and is
      // listed as one that will be replaced.
      if (out.HasArcs() || out.HasLabels() || out.HasPolygons()) replaced.push_back(output);
    } catch (const platform::rt::Error&) {  // default: told later
      // An output that cannot be read is refused by the run, which says why.
    }
  }
  // The collected outputs are passed under a single label, and the run goes ahead only if the user
  // accepts.
  return AskBeforeChanging({{texts::kCoveragesWillBeReplacedLabel, replaced}}, texts::kReplaceThemAllTheSame);
}

}  // namespace bkedit
