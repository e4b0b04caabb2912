/*
 * Runs the Adjust tool in batches, one grid row per run, with a dialog whose controls mirror the
 * current row. AdjustSpec sets up the seven grid columns and their defaults. The constructor
 * parents the controls to the parameters panel, lays them out and wires each click to WriteField,
 * which writes the grid's word for that choice. CheckField checks a dialog box, and CheckCells
 * checks typed or pasted cells. ShowRowInDialog and DialogRow convert between a row and the
 * dialog, using the word tables in the same index order as the option arrays. RewriteArguments and
 * OnRowLoaded translate the tics words between the grid and the command.
 */
#include "frmAdjust.h"

#include <algorithm>
#include <cmath>

#include "ToolFormRows.h"
#include "bkedit/framework/CatalogSelection.h"
#include "bkedit/framework/DatasetTests.h"
#include "bkedit/framework/PathText.h"
#include "bkedit/framework/TextOps.h"
#include "bkedit/framework/Texts.h"
#include "bkedit/framework/ToolboxStatus.h"
#include "bkedit/framework/Validation.h"
#include "platform/rt/Error.h"
#include "platform/rt/Text.h"

namespace bkedit {

namespace ui = platform::ui;
using platform::rt::RuntimeError;

namespace {

// The index order matches optResample, since the Click handlers, ShowRowInDialog and DialogRow all
// index this table with the option's index.
constexpr const char* kResampleWords[] = {"Nearest", "Bilinear", "Cubic"};
// The index order matches optTransform: 0 is Bivariate and 1 is Linear.
constexpr const char* kTransformWords[] = {"Bivariate", "Linear"};

BatchToolSpec AdjustSpec() {
  BatchToolSpec s;
  s.captionText = texts::kAdjust;
  s.helpContext = 1340000;
  s.toolname = "Adjust";
  s.verb = "Adjust";
  // The defaults here must match the literal default rows in RowForDataset and OnDropFiles, and
  // the option buttons preselected in the constructor.
  s.columns = ColumnRows<0>()
                  .Column<frmAdjust::kInputColumn>({.captionText = texts::kInputDataset,
                                                    .defaultValue = "",
                                                    .required = true,
                                                    .lock = ColumnLock::None,
                                                    .widthPercent = 20,
                                                    .word = ColumnWord::CoverPath,
                                                    .number = false,
                                                    .checkAlways = false})
                  .Column<frmAdjust::kLinkColumn>({.captionText = texts::kLinkDataset,
                                                   .defaultValue = "",
                                                   .required = true,
                                                   .lock = ColumnLock::None,
                                                   .widthPercent = 20,
                                                   .word = ColumnWord::File,
                                                   .number = false,
                                                   .checkAlways = false})
                  .Column<frmAdjust::kOutputColumn>({.captionText = texts::kOutputDataset,
                                                     .defaultValue = "",
                                                     .required = true,
                                                     .lock = ColumnLock::None,
                                                     .widthPercent = 20,
                                                     .word = ColumnWord::CoverPath,
                                                     .number = false,
                                                     .checkAlways = false})
                  .Column<frmAdjust::kDirectionColumn>({.captionText = texts::kDirection,
                                                        .defaultValue = "Forward",
                                                        .required = true,
                                                        .lock = ColumnLock::None,
                                                        .widthPercent = 10,
                                                        .word = ColumnWord::Value,
                                                        .number = false,
                                                        .checkAlways = false})
                  .Column<frmAdjust::kTicsColumn>({.captionText = texts::kAdjustTics,
                                                   .defaultValue = "No",
                                                   .required = true,
                                                   .lock = ColumnLock::None,
                                                   .widthPercent = 10,
                                                   .word = ColumnWord::Value,
                                                   .number = false,
                                                   .checkAlways = false})
                  .Column<frmAdjust::kResamplingColumn>({.captionText = texts::kResampling,
                                                         .defaultValue = "Nearest",
                                                         .required = true,
                                                         .lock = ColumnLock::None,
                                                         .widthPercent = 10,
                                                         .word = ColumnWord::Value,
                                                         .number = false,
                                                         .checkAlways = false})
                  .Column<frmAdjust::kTransformationColumn>({.captionText = texts::kAdjustTransformation,
                                                             .defaultValue = "Bivariate",
                                                             .required = true,
                                                             .lock = ColumnLock::None,
                                                             .widthPercent = 10,
                                                             .word = ColumnWord::Value,
                                                             .number = false,
                                                             .checkAlways = false});
  s.runner = RunnerKind::ToolJobEx;
  s.outputColumn = frmAdjust::kOutputColumn;
  // Coverages and grids are the only input kinds, both for browsing and for drops.
  s.inputTypes = "COVERAGE;GRID";
  s.dropTypes = "COVERAGE;GRID";
  s.dropFiles = true;
  s.browseTitleText = texts::kChooseTheDataset;
  s.formWidthMetric = 15657;
  return s;
}

}  // namespace

frmAdjust::frmAdjust() : BatchToolForm("frmAdjust", AdjustSpec()) {
  PlaceFrame(5655, 3615, 4080, ButtonStack::Close);

  // The controls are given the parameters panel as their container before they are laid out.
  for (ui::Control* c : std::initializer_list<ui::Control*>{&lblInDataset, &txtInDataset, &cmdGetInDataset, &fraLink,
                                                             &chkDirection, &chkTics, &fraResample, &fraTransform,
                                                             &lblOutDataset, &txtOutDataset, &cmdGetOutDataset})
    c->SetContainer(picParameters);
  LayDatasetRow(lblInDataset, "&Input dataset:", texts::Numbered(5314), txtInDataset, cmdGetInDataset, 120);

  Lay(fraLink, "Control points", texts::Numbered(5301), 120, 510, 5475, 975);
  // The margin is taken once, from the design widths, and OnParametersResized reuses it. For
  // example, a panel 5835 twips wide leaves a margin of 360.
  linkMargin_ = picParameters.Width() - fraLink.Width();
  const char* linkCaptions[] = {"From Link coverage", "From Link file"};
  const TextId linkTexts[] = {texts::Numbered(5303), texts::Numbered(5302)};
  // The two link options sit side by side, at lefts 120 and 2520.
  for (int i = 0; i < 2; ++i) {
    optLink[i].SetContainer(fraLink);
    Lay(optLink[i], linkCaptions[i], linkTexts[i], 120 + 2400 * i, 240, 2295, 255);
  }
  for (ui::Control* c : std::initializer_list<ui::Control*>{&lblLink, &txtLink, &cmdGetLink}) c->SetContainer(fraLink);
  Lay(lblLink, "Link dataset:", texts::Numbered(5304), 120, 600, 1335, 255);
  txtLink.Move(1500, 570, 3540, 315);
  cmdGetLink.Move(5120, 570, 330, 315);
  cmdGetLink.SetStyle(1);

  LayDatasetRow(lblOutDataset, "&Output dataset:", texts::Numbered(5315), txtOutDataset, cmdGetOutDataset, 1560);
  Lay(chkDirection, "Adjust links in reverse", texts::Numbered(5305), 120, 1980, 2655, 255);
  Lay(chkTics, "Adjust tics", texts::Numbered(5306), 2880, 1980, 2535, 255);

  Lay(fraResample, "Resampling method", texts::Numbered(5310), 120, 2340, 2625, 1215);
  const char* resampleCaptions[] = {"&Nearest neighbor", "Bi&linear interpolation", "&Cubic convolution"};
  const TextId resampleTexts[] = {texts::Numbered(5313), texts::Numbered(5312), texts::Numbered(5311)};
  // The three resampling options are stacked 300 twips apart, at tops 240, 540 and 840.
  for (int i = 0; i < 3; ++i) {
    optResample[i].SetContainer(fraResample);
    Lay(optResample[i], resampleCaptions[i], resampleTexts[i], 120, 240 + 300 * i, 2415, 255);
    // Clicking an option writes the word with the same index into the current row's resampling
    // cell.
    optResample[i].Click = [this, i] { WriteField(kResamplingColumn, kResampleWords[i]); };
    // Entering an option group first validates the dialog's fields.
    optResample[i].GotFocus = [this] { ValidateDialogFields(); };
  }
  Lay(fraTransform, "Transformation method", texts::Numbered(5307), 2915, 2340, 2625, 1215);
  const char* transformCaptions[] = {"Bivariate", "Linear"};
  const TextId transformTexts[] = {texts::Numbered(5309), texts::Numbered(5308)};
  for (int i = 0; i < 2; ++i) {
    optTransform[i].SetContainer(fraTransform);
    Lay(optTransform[i], transformCaptions[i], transformTexts[i], 120, 240 + 300 * i, 2415, 255);
    optTransform[i].Click = [this, i] { WriteField(kTransformationColumn, kTransformWords[i]); };
    optTransform[i].GotFocus = [this] { ValidateDialogFields(); };
  }
  // These preselections match the column defaults: a link coverage, Nearest and Bivariate.
  optLink[0].SetValue(true);
  optResample[0].SetValue(true);
  optTransform[0].SetValue(true);

  // Checked means "Backward" and unchecked means "Forward", the column default.
  chkDirection.Click = [this] {
    WriteField(kDirectionColumn, chkDirection.Value() == ui::vbChecked ? "Backward" : "Forward");
  };
  chkTics.Click = [this] { WriteField(kTicsColumn, chkTics.Value() == ui::vbChecked ? "Yes" : "No"); };
  for (ui::CheckBox* box : {&chkDirection, &chkTics}) {
    box->GotFocus = [this] { ValidateDialogFields(); };
    // Enter toggles the check box, and setting the key to 0 consumes the keystroke.
    box->KeyPress = [box](int& key) {
      if (key != ui::vbKeyReturn) return;
      key = 0;
      box->SetValue(box->Value() == ui::vbChecked ? ui::vbUnchecked : ui::vbChecked);
    };
  }

  // Each column is tied to its dialog control, and the listed controls are bound along with it.
  BindTextField(kInputColumn, txtInDataset, {&lblInDataset, &cmdGetInDataset});
  BindTextField(kLinkColumn, txtLink, {&fraLink, &optLink[0], &optLink[1], &lblLink, &cmdGetLink});
  BindTextField(kOutputColumn, txtOutDataset, {&lblOutDataset, &cmdGetOutDataset});
  // The choice fields bind through one control. An option group is bound through its first option.
  BindChoiceField(kDirectionColumn, chkDirection, {&chkDirection});
  BindChoiceField(kTicsColumn, chkTics, {&chkTics});
  BindChoiceField(kResamplingColumn, optResample[0], {&fraResample, &optResample[0], &optResample[1], &optResample[2]});
  BindChoiceField(kTransformationColumn, optTransform[0], {&fraTransform, &optTransform[0], &optTransform[1]});
  BindInputBrowse(cmdGetInDataset, txtInDataset);
  BindOutputBrowse(cmdGetOutDataset, txtOutDataset);
  // The link button has its own handler because it browses either a link coverage or a link file,
  // depending on optLink.
  cmdGetLink.Click = [this] { OnBrowseLink(); };
  SetFirstField(txtInDataset);
  // Only the input box accepts drops. The link and output boxes refuse them.
  txtLink.SetOLEDropMode(ui::vbOLEDropNone);
  txtOutDataset.SetOLEDropMode(ui::vbOLEDropNone);

  AddLayout(fraOKCancel, 15600, 15601);
  AddLayout(picParameters, 15613, 15614);
  // The order of this list is the order it is handed to AddLayoutRun.
  AddLayoutRun(15617, {&cmdGetLink, &txtLink, &optLink[1], &optLink[0], &lblLink, &chkDirection, &chkTics,
                       &fraTransform, &optTransform[1], &optTransform[0], &fraResample, &optResample[2],
                       &optResample[1], &optResample[0], &cmdGetInDataset, &txtInDataset, &cmdGetOutDataset,
                       &txtOutDataset, &lblInDataset, &lblOutDataset});
  AddLayout(ctlBatch1, 11348, 11349);
  for (ui::Control* c : std::initializer_list<ui::Control*>{
           &lblInDataset, &txtInDataset, &cmdGetInDataset, &fraLink, &optLink[0], &optLink[1], &lblLink, &txtLink,
           &cmdGetLink, &lblOutDataset, &txtOutDataset, &cmdGetOutDataset, &chkDirection, &chkTics, &fraTransform,
           &optTransform[0], &optTransform[1], &fraResample, &optResample[0], &optResample[1], &optResample[2]})
    AddParameterControl(*c);
}

VARNELL_REGISTER_FORM(frmAdjust)

bool frmAdjust::CheckField(GridColumn column) {
  // A blank box passes this check.
  if (column == kInputColumn) {
    if (platform::rt::Trim(txtInDataset.Text()).empty()) return true;
    if (!Routines().ValidateInputDatasetBox(txtInDataset, RequiredKind::CoverageOrGrid, "", CheckMode::Lenient, hWnd()))
      return false;
    // Once the input is accepted, its parent folder becomes the starting folder for the next
    // browse, and the browse tip is refreshed.
    std::string parent = GetParentPath(txtInDataset.Text());
    SaveInputPath(parent);
    SetInputBrowseTip();
  } else if (column == kLinkColumn) {
    if (platform::rt::Trim(txtLink.Text()).empty()) return true;
    // optLink[0] means a link coverage, which is checked as a dataset. This branch returns without
    // saving its folder.
    if (optLink[0].Value())
      return Routines().ValidateInputDatasetBox(txtLink, RequiredKind::Link, "", CheckMode::Lenient, hWnd());
    std::string text = txtLink.Text();
    // A link file named without its extension: ".txt", else ".lnk".
    if (text.find('.') == std::string::npos) {
      // ".txt" is tried before ".lnk". For example, "pts" becomes "pts.txt" if that file exists,
      // otherwise "pts.lnk". If neither exists, the text stays as typed. Any "." in the text,
      // including one in a folder name, skips this search.
      for (const char* extension : {".txt", ".lnk"})
        if (FileExists(text + extension)) {
          txtLink.SetText(text + extension);
          break;
        }
    }
    bool valid = ValidateInputFileBox(txtLink, "", CheckMode::Default);
    // The parent folder is saved whether or not the file check passed.
    std::string parent = GetParentPath(txtLink.Text());
    SaveInputPath(parent);
    SetInputBrowseTip();
    return valid;
  } else if (column == kOutputColumn) {
    if (platform::rt::Trim(txtOutDataset.Text()).empty()) return true;
    return CheckOutputBox(txtOutDataset, CheckMode::Default);
  }
  return true;
}

// A link cell with a "." names a link file, one without a link coverage.
bool frmAdjust::CheckCells(GridColumn column, int firstRow, int lastRow, std::string& text, bool) {
  if (column == kInputColumn)
    return CheckInputCells(text, RequiredKind::CoverageOrGrid, firstRow, lastRow, CheckMode::Lenient);
  if (column == kLinkColumn) {
    // An empty link cell passes.
    if (text.empty()) return true;
    // For example, "links.txt" is checked as a file, while "lnkcov" is checked as a link coverage.
    bool valid =
        text.find('.') != std::string::npos
            ? ValidateInputFileCells(text, {ctlBatch1.Object(), kLinkColumn, firstRow, lastRow}, "", CheckMode::Default)
            : Routines().ValidateInputDatasetCells(text, RequiredKind::Link, ctlBatch1.Object(), kLinkColumn, firstRow,
                                                   lastRow, "", CheckMode::Lenient, hWnd());
    return valid;
  }
  if (column == kOutputColumn) return CheckOutputCells(text, kOutputColumn, firstRow, lastRow, CheckMode::Default);
  return true;
}

void frmAdjust::ShowRowInDialog(const TextList& cells) {
  // Only a row with all seven cells is shown. Any other row leaves the dialog as it was.
  if (cells.size() != 7) return;
  txtInDataset.SetText(RowCell(cells, kInputColumn));
  txtLink.SetText(RowCell(cells, kLinkColumn));
  txtOutDataset.SetText(RowCell(cells, kOutputColumn));
  chkDirection.SetValue(RowCell(cells, kDirectionColumn) == "Backward" ? ui::vbChecked : ui::vbUnchecked);
  chkTics.SetValue(RowCell(cells, kTicsColumn) == "Yes" ? ui::vbChecked : ui::vbUnchecked);
  // "Nearest" maps to index 0 and "Bilinear" to 1. Any other word, including a blank, selects
  // Cubic.
  optResample[RowCell(cells, kResamplingColumn) == kResampleWords[0] ? 0 : RowCell(cells, kResamplingColumn) == kResampleWords[1] ? 1 : 2].SetValue(true);
  // "Bivariate" selects index 0, and any other word selects Linear.
  optTransform[RowCell(cells, kTransformationColumn) == kTransformWords[0] ? 0 : 1].SetValue(true);
}

TextList frmAdjust::DialogRow(const std::string& input) const {
  // If neither of the first two options is set, the row gets Cubic.
  int resample = optResample[0].Value() ? 0 : optResample[1].Value() ? 1 : 2;
  // The input path comes from the caller, not from the input box, so RowForDataset can build a row
  // for any dataset with the dialog's settings.
  return TextList{input,
                  txtLink.Text(),
                  txtOutDataset.Text(),
                  chkDirection.Value() == ui::vbChecked ? "Backward" : "Forward",
                  chkTics.Value() == ui::vbChecked ? "Yes" : "No",
                  kResampleWords[resample],
                  kTransformWords[optTransform[0].Value() ? 0 : 1]};
}

// Further datasets take the grid's defaults, whatever the dialog shows.
std::optional<TextList> frmAdjust::RowForDataset(const std::string& path, bool first) {
  // The first dataset takes the dialog's current settings with its own path.
  if (first) return DialogRow(path);
  return TextList{path, "", "", "Forward", "No", "Nearest", "Bivariate"};
}

void frmAdjust::OnDropFiles(const TextList& files) {
  bool first = true;
  for (const std::string& file : files) {
    // A file that is neither a coverage nor a grid gets a warning and is skipped.
    if (!IsCoverageDataset(file) && !IsGridDataset(file)) {
      Warn(file + Text(texts::kNotCoverageOrGrid));
      // If the form was unloaded while the warning was shown, the rest of the list is dropped.
      if (!IsLoaded()) return;
      continue;
    }
    // The first valid file goes into the dialog's input box. Every later one becomes a new row
    // with the column defaults.
    if (first) {
      txtInDataset.SetText(file);
      first = false;
    } else {
      ctlBatch1.AddRow({file, "", "", "Forward", "No", "Nearest", "Bivariate"});
    }
  }
  if (ctlBatch1.RowCount() > 2) ShowAddedRows();
}

// The grid's "Yes"/"No" are the command's "tics"/"notics".
bool frmAdjust::RewriteArguments(TextList& arguments) {
  // Only field 5 of each space-separated item is rewritten.
  ReplaceFieldInListItems(arguments, "No", "notics", 5, " ");
  ReplaceFieldInListItems(arguments, "Yes", "tics", 5, " ");
  return true;
}

// Back from a saved block: only "tics" means yes.
void frmAdjust::OnRowLoaded(TextList& cells) {
  if (cells.size() != Spec().columns.size()) return;
  // Any value other than "tics", whether "notics" or blank, becomes "No".
  std::string& tics = *FindRowCell(cells, kTicsColumn);
  tics = tics == "tics" ? "Yes" : "No";
}

void frmAdjust::OnBrowseLink() {
  if (optLink[0].Value()) {
    try {
      auto chosen = Routines().BrowseDatasets(Text(texts::kLinkBrowseTitle), "LINKCOVERAGE", false, hWnd());
      // If nothing was chosen, the link box is left as it was.
      if (!chosen || chosen->Count() < 1) return;
      Ptr<IDispatch> item = chosen->Item(1).ToObject();
      std::string path = GetCatalogObjectPath(item);
      txtLink.SetText(path);
      // If the form was unloaded during validation, nothing more is done.
      ValidateDialogFields();
      if (!IsLoaded()) return;
      std::string parent = GetParentPath(path);
      SaveInputPath(parent);
      SetInputBrowseTip();
    } catch (const RuntimeError&) {
      // Browse errors are reported and the form stays open.
      ToolError(ToolErrorExit::KeepForm, ToolErrorKind::Browsing);
    }
    return;
  }
  // A link file: chosen through the file dialog, then checked as a typed one.
  try {
    cdlFile.Filter = Text(texts::kAllFiles) + "|*.*";
    // The dialog opens in the folder remembered from the last accepted input.
    cdlFile.InitDir = GetInputPath();
    cdlFile.Flags = 4;
    cdlFile.SetFileName("");
    cdlFile.ShowOpen();
    // An empty file name means no file was chosen, and the link box is left as it was.
    if (cdlFile.FileName().empty()) return;
    txtLink.SetText(cdlFile.FileName());
    ValidateDialogFields();
    if (!IsLoaded()) return;
    std::string parent = GetParentPath(txtLink.Text());
    SaveInputPath(parent);
    SetInputBrowseTip();
  } catch (const RuntimeError&) {  // default: refused by a control
    // A file dialog that fails leaves the link field as it was.
  }
}

// The link frame keeps its design margin to the panel's edge; the two option
// frames share its width, 170 twips apart; the link's browse button stands
// 100 twips left of the others.
void frmAdjust::OnParametersResized(double) {
  // For example, with a panel 6000 wide and a margin of 360, the frame is 5640 and half is
  // round(5470 / 2) = 2735. The transform frame's left is then 120 + 2735 + 170 = 3025.
  const double frame = picParameters.Width() - linkMargin_;
  fraLink.SetWidth(frame);
  // A panel too narrow for the 170-twip gap gives each frame a width of 0 rather than a negative
  // one.
  const double half = std::max(0.0, std::round((frame - 170) / 2));
  fraResample.SetWidth(half);
  fraTransform.SetWidth(half);
  fraTransform.SetLeft(fraResample.Left() + half + 170);
  cmdGetLink.SetLeft(cmdGetInDataset.Left() - 100);
}

}  // namespace bkedit
