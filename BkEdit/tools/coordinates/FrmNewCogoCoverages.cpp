/*
 * Builds the batch form for the CREATECOGO command: a spec declares the three grid columns (type,
 * output coverage, precision), and a dialog shows the selected row through option buttons and path
 * boxes. Clicking an option writes its word into the matching column, and ShowRowInDialog maps a
 * row back onto the options, so the grid and the dialog hold the same three values. The grid keeps
 * "Line" and "Point"; RewriteArguments swaps in the command's "ARC" and "COGOPOINT" before a run,
 * and OnRowLoaded swaps them back for saved rows. A Precision value other than "Double" or
 * "Single" is read as the path of an existing coverage, which can be browsed, dropped or typed,
 * and is checked as a dataset.
 */
#include "FrmNewCogoCoverages.h"

#include <algorithm>

#include "ToolFormRows.h"
#include "bkedit/framework/CatalogSelection.h"
#include "bkedit/framework/PathText.h"
#include "bkedit/framework/TextOps.h"
#include "bkedit/framework/Texts.h"
#include "bkedit/framework/ToolboxStatus.h"
#include "platform/rt/Error.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Dialogs.h"

namespace bkedit {

namespace ui = platform::ui;
using platform::rt::RuntimeError;

namespace {

// The grid holds the type as these words whatever the options' captions
// read; the command takes the coverage words.
constexpr const char* kLine = "Line";
constexpr const char* kPoint = "Point";
// Command words that RewriteArguments puts in place of kLine and kPoint, and that OnRowLoaded
// turns back into them.
constexpr const char* kArcWord = "ARC";
constexpr const char* kPointWord = "COGOPOINT";
// A Precision cell equal to one of these two words is taken as it stands; any other text is
// treated as a coverage path.
constexpr const char* kDouble = "Double";
constexpr const char* kSingle = "Single";

// Describes the tool to BatchToolForm: three required columns with their default cells, which
// column is the output, and the verb the rows are run with.
BatchToolSpec NewCogoSpec() {
  BatchToolSpec s;
  s.captionText = texts::kCreateCOGOCoverage;
  s.helpContext = 1190000;
  s.toolname = "createcogo";
  s.verb = "CREATECOGO";
  // The column defaults match the options the constructor selects (optArc, optDouble), so a new
  // row and the dialog agree.
  s.columns = ColumnRows<0>()
                  .Column<FrmNewCogoCoverages::kTypeColumn>({.captionText = texts::kType,
                                                             .defaultValue = kLine,
                                                             .required = true,
                                                             .lock = ColumnLock::None,
                                                             .widthPercent = 10,
                                                             .word = ColumnWord::Value,
                                                             .number = false,
                                                             .checkAlways = false})
                  .Column<FrmNewCogoCoverages::kOutputColumn>({.captionText = texts::kNewCogoCoveragesOutputCoverage,
                                                               .defaultValue = "",
                                                               .required = true,
                                                               .lock = ColumnLock::None,
                                                               .widthPercent = 45,
                                                               .word = ColumnWord::CoverPath,
                                                               .number = false,
                                                               .checkAlways = false})
                  .Column<FrmNewCogoCoverages::kPrecisionColumn>({.captionText = texts::kPrecision,
                                                                  .defaultValue = kDouble,
                                                                  .required = true,
                                                                  .lock = ColumnLock::None,
                                                                  .widthPercent = 45,
                                                                  .word = ColumnWord::CoverPath,
                                                                  .number = false,
                                                                  .checkAlways = false});
  s.runner = RunnerKind::ToolJobEx;
  s.outputColumn = FrmNewCogoCoverages::kOutputColumn;
  s.inputTypes = "POLYGONCOVERAGE";
  s.dropTypes = "COVERAGE";
  s.browseTitleText = texts::kPrecisionBrowseTitle;
  s.formWidthMetric = 3113;
  return s;
}

}  // namespace

// Steps run in order: the frame is placed, the controls get containers and positions, then click
// handlers, column bindings, drop handling, and last the layout run and parameter list.
FrmNewCogoCoverages::FrmNewCogoCoverages() : BatchToolForm("FrmNewCogoCoverages", NewCogoSpec()) {
  PlaceFrame(5655, 2295, 2760, ButtonStack::Close);

  // These controls sit on the parameters panel; the next group sits inside fraPrecision, so the
  // positions given to them at Lay are measured inside the frame.
  for (ui::Control* c : std::initializer_list<ui::Control*>{&lblType, &optArc, &optPoint, &lblOutCov, &txtOutCov,
                                                             &cmdGetOutCov, &fraPrecision})
    c->SetContainer(picParameters);
  for (ui::Control* c : std::initializer_list<ui::Control*>{&optDouble, &optSingle, &optTic, &lblTicCov, &txtTicCov,
                                                             &cmdGetTicCov})
    c->SetContainer(fraPrecision);
  Lay(lblType, "&COGO coverage type:", texts::Numbered(313), 120, 150, 2160, 255);
  Lay(optArc, "Line", texts::Numbered(312), 2340, 120, 1095, 255);
  Lay(optPoint, "Point", texts::Numbered(311), 3480, 120, 1095, 255);
  LayDatasetRow(lblOutCov, "&Output coverage:", texts::Numbered(314), txtOutCov, cmdGetOutCov, 540);
  Lay(fraPrecision, "Select coverage precision", texts::Numbered(321), 120, 960, 5415, 1275);
  Lay(optDouble, "Double", texts::Numbered(309), 120, 270, 1095, 255);
  Lay(optSingle, "Single", texts::Numbered(308), 1260, 270, 1095, 255);
  Lay(optTic, "Copy from existing coverage", texts::Numbered(307), 2400, 270, 2895, 255);
  Lay(lblTicCov, "Coverage:", texts::Numbered(310), 120, 750, 1095, 255);
  txtTicCov.Move(1260, 720, 3540, 315);
  cmdGetTicCov.Move(4860, 720, 330, 315);
  cmdGetTicCov.SetStyle(1);
  // These choices match the column defaults kLine and kDouble; because optTic is off,
  // EnablePrecisionCoverage leaves the coverage box disabled.
  optArc.SetValue(true);
  optDouble.SetValue(true);
  EnablePrecisionCoverage();

  optArc.Click = [this] { WriteField(kTypeColumn, kLine); };
  optPoint.Click = [this] { WriteField(kTypeColumn, kPoint); };
  optDouble.Click = [this] {
    EnablePrecisionCoverage();
    WriteField(kPrecisionColumn, kDouble);
  };
  optSingle.Click = [this] {
    EnablePrecisionCoverage();
    WriteField(kPrecisionColumn, kSingle);
  };
  // Writes the box's current text, which is empty until a coverage has been typed, browsed or
  // dropped.
  optTic.Click = [this] {
    EnablePrecisionCoverage();
    WriteField(kPrecisionColumn, txtTicCov.Text());
  };

  BindChoiceField(kTypeColumn, optArc, {&lblType, &optArc, &optPoint});
  BindTextField(kOutputColumn, txtOutCov, {&lblOutCov, &cmdGetOutCov});
  BindTextField(kPrecisionColumn, txtTicCov,
                {&fraPrecision, &optDouble, &optSingle, &optTic, &lblTicCov, &cmdGetTicCov});
  BindInputBrowse(cmdGetTicCov, txtTicCov);
  BindOutputBrowse(cmdGetOutCov, txtOutCov);
  // Click is set here to the form's own browse, which takes a single existing coverage.
  cmdGetTicCov.Click = [this] { OnBrowsePrecisionCoverage(); };  // one existing coverage
  SetFirstField(txtOutCov);
  // Drops go to the precision box; the output box takes none.
  txtOutCov.SetOLEDropMode(ui::vbOLEDropNone);
  // Manual drop mode leaves the decision to the handlers below: a drag carrying neither files nor
  // the named clipboard format shows no drop effect, and any drop goes to OnPrecisionDrop.
  txtTicCov.SetOLEDropMode(ui::vbOLEDropManual);
  txtTicCov.OLEDragOver = [](ui::DataObject& data, int& effect, int, int, double, double, int) {
    if (data.Files().empty() && !data.GetFormat(ui::RegisterClipboardFormat("Varnell Names")))
      effect = ui::vbDropEffectNone;
  };
  txtTicCov.OLEDragDrop = [this](ui::DataObject& data, int& effect, int, int, double, double) {
    effect = ui::vbDropEffectCopy;
    OnPrecisionDrop(data);
  };

  AddLayoutRun(3114, {&fraOKCancel, &cmdOK, &cmdCancel, &cmdHelp, &picArrow, &cmdBatch, &picParameters, &fraPrecision,
                      &optTic, &optSingle, &optDouble, &cmdGetTicCov, &txtTicCov, &lblTicCov, &optPoint, &optArc,
                      &cmdGetOutCov, &txtOutCov, &lblType, &lblOutCov, &ctlBatch1});
  for (ui::Control* c : std::initializer_list<ui::Control*>{&lblType, &optPoint, &optArc, &lblOutCov, &txtOutCov,
                                                             &optDouble, &optSingle, &optTic, &fraPrecision,
                                                             &lblTicCov, &txtTicCov, &cmdGetTicCov, &cmdGetOutCov})
    AddParameterControl(*c);
}

VARNELL_REGISTER_FORM(FrmNewCogoCoverages)

// The precision coverage's controls are usable exactly while the copy option
// is chosen and the frame is enabled.
void FrmNewCogoCoverages::EnablePrecisionCoverage() {
  // The frame's state counts as well, because the whole parameter panel can be disabled;
  // OnParametersEnabled reruns this, so the coverage box follows the panel.
  bool enabled = optTic.Value() && fraPrecision.Enabled();
  lblTicCov.SetEnabled(enabled);
  txtTicCov.SetEnabled(enabled);
  cmdGetTicCov.SetEnabled(enabled);
}

void FrmNewCogoCoverages::OnParametersEnabled() { EnablePrecisionCoverage(); }

bool FrmNewCogoCoverages::CheckField(GridColumn column) {
  // The output box is checked strictly. The precision box is checked only while the copy option is
  // on, because Double and Single need no dataset, and then leniently as a dataset of kind Tic.
  if (column == kOutputColumn) return CheckOutputBox(txtOutCov, CheckMode::Strict);
  if (column == kPrecisionColumn && optTic.Value())
    return CheckInputBox(txtTicCov, RequiredKind::Tic, CheckMode::Lenient);
  return true;
}

// A Precision cell is one of the two words exactly, or a coverage.
bool FrmNewCogoCoverages::CheckCells(GridColumn column, int firstRow, int lastRow, std::string& text, bool) {
  if (column == kOutputColumn) return CheckOutputCells(text, kOutputColumn, firstRow, lastRow, CheckMode::Strict);
  // Example: "Single" passes at once. A path such as "D:\data\roads" is validated over rows
  // firstRow to lastRow, and a failed check returns false.
  if (column == kPrecisionColumn && text != kDouble && text != kSingle) {
    if (!Routines().ValidateInputDatasetCells(text, RequiredKind::Tic, ctlBatch1.Object(), kPrecisionColumn, firstRow,
                                              lastRow, "", CheckMode::Lenient, hWnd()))
      return false;
    SetInputBrowseTip();
  }
  return true;
}

void FrmNewCogoCoverages::ShowRowInDialog(const TextList& cells) {
  // A row of any length other than three leaves the dialog unchanged.
  if (cells.size() != 3) return;
  (RowCell(cells, kTypeColumn) == kLine ? optArc : optPoint).SetValue(true);
  txtOutCov.SetText(RowCell(cells, kOutputColumn));
  // Example: the cell "roads" is neither precision word, so the box gets "roads" and the copy
  // option is chosen.
  if (RowCell(cells, kPrecisionColumn) == kDouble) {
    optDouble.SetValue(true);
  } else if (RowCell(cells, kPrecisionColumn) == kSingle) {
    optSingle.SetValue(true);
  } else {
    txtTicCov.SetText(RowCell(cells, kPrecisionColumn));
    optTic.SetValue(true);
  }
  // Runs after the option has changed, so the box's enabled state follows the row.
  EnablePrecisionCoverage();
}

// The tool has no input dataset: the host's selection fills nothing.
std::optional<TextList> FrmNewCogoCoverages::RowForDataset(const std::string&, bool) { return std::nullopt; }

bool FrmNewCogoCoverages::RewriteArguments(TextList& arguments) {
  // Field 1 of each blank-separated argument item holds the type; "Line" becomes "ARC" and "Point"
  // becomes "COGOPOINT". The method always returns true.
  ReplaceFieldInListItems(arguments, kLine, kArcWord, 1, " ");
  ReplaceFieldInListItems(arguments, kPoint, kPointWord, 1, " ");
  return true;
}

// Saved rows carry the command's type words.
void FrmNewCogoCoverages::OnRowLoaded(TextList& cells) {
  // A row without a type cell is left as it is. Otherwise the reverse of RewriteArguments restores
  // the grid's words, which ShowRowInDialog compares against.
  std::string* type = FindRowCell(cells, kTypeColumn);
  if (!type) return;
  if (*type == kArcWord) *type = kLine;
  if (*type == kPointWord) *type = kPoint;
}

void FrmNewCogoCoverages::OnBrowsePrecisionCoverage() {
  try {
    // The hourglass is reset before the early return, so a cancelled browse still leaves the
    // normal pointer.
    ui::Screen().SetMousePointer(ui::vbHourglass);
    auto chosen = Routines().BrowseDatasets(Text(texts::kPrecisionBrowseTitle), "POLYGONCOVERAGE", false, hWnd());
    ui::Screen().SetMousePointer(ui::vbDefault);
    // A null or empty selection changes nothing; only the first chosen item (index 1) is used.
    if (!chosen || chosen->Count() < 1) return;
    Ptr<IDispatch> item = chosen->Item(1).ToObject();
    std::string path = GetCatalogObjectPath(item);
    txtTicCov.SetText(path);
    std::string parent = GetParentPath(path);
    // The chosen coverage's parent folder is stored as the input path; the tip and the dialog
    // fields are then refreshed for the new text.
    SaveInputPath(parent);
    SetInputBrowseTip();
    ValidateDialogFields();
  } catch (const RuntimeError&) {
    // A browse failure is reported and the form stays open.
    ToolError(ToolErrorExit::KeepForm, ToolErrorKind::Browsing);
  }
}

// A dropped coverage becomes the precision coverage; it is checked as any
// typed one before the run.
void FrmNewCogoCoverages::OnPrecisionDrop(ui::DataObject& data) {
  if (!Synchronising()) return;
  try {
    auto dropped = FirstDroppedDataset(data, "COVERAGE");
    std::string path = dropped ? dropped->path : std::string();
    // A drop without a coverage, or one with an empty path, changes nothing.
    if (path.empty()) return;
    // The copy option is selected first, so the dropped path counts as the precision.
    optTic.SetValue(true);
    txtTicCov.SetText(path);
    // Focus moves only when the form is loaded and the box can take it.
    if (IsLoaded() && txtTicCov.IsReachable()) txtTicCov.SetFocus();
  } catch (const RuntimeError&) {
    ToolError(ToolErrorExit::KeepForm, ToolErrorKind::DragDrop);
  }
}

// Both path boxes take the panel's free width (the framework sets it); the
// precision frame is 240 twips narrower than the panel, and each browse
// button stays beside its own box (they lie in different containers).
void FrmNewCogoCoverages::OnParametersResized(double) {
  // Clamped at zero, so a panel narrower than 240 twips gives no negative width.
  fraPrecision.SetWidth(std::max(0.0, picParameters.Width() - 240));
  // Each button is placed 60 twips right of its box's right edge, computed from the box's current
  // width.
  cmdGetOutCov.SetLeft(txtOutCov.Left() + txtOutCov.Width() + 60);
  cmdGetTicCov.SetLeft(txtTicCov.Left() + txtTicCov.Width() + 60);
}

}  // namespace bkedit
