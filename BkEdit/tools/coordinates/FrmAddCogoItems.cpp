/*
 * Sets up and drives the batch form that runs "AddCogoAtt" on line coverages. A spec built once
 * gives the grid its single input column, and the constructor lays out and binds the dialog's one
 * box and browse button. The overrides then check what is typed, pasted, selected or dropped. A
 * coverage that IsCogoCoverage reports as holding COGO items is refused by every check, selection
 * and drop path here, with a warning that clears the box or cells. Dropped files are sorted into
 * three reject lists, and one message box names them all after the usable files have been placed.
 */
#include "FrmAddCogoItems.h"

#include "ToolFormRows.h"
#include "bkedit/framework/CatalogSelection.h"
#include "bkedit/framework/DatasetTests.h"
#include "bkedit/framework/PathText.h"
#include "bkedit/framework/Texts.h"
#include "bkedit/framework/ToolboxStatus.h"
#include "platform/host/Names.h"
#include "platform/rt/Text.h"
#include "platform/ui/Dialogs.h"

namespace bkedit {

namespace ui = platform::ui;

namespace {


// One grid column, the input coverage, takes the full width. Its lock is SchemaWrite, and the verb
// and the saved word are the same.
BatchToolSpec AddCogoSpec() {
  BatchToolSpec s;
  s.captionText = texts::kAddCOGOItems;
  s.helpContext = 1090000;
  s.toolname = "AddCogoItems";
  s.savedWord = "AddCogoAtt";  // saved rows run as they stand
  s.verb = "AddCogoAtt";
  s.columns = ColumnRows<0>().Column<FrmAddCogoItems::kInputColumn>({.captionText = texts::kAddCogoItemsInputCoverage,
                                                                     .defaultValue = "",
                                                                     .required = true,
                                                                     .lock = ColumnLock::SchemaWrite,
                                                                     .widthPercent = 100,
                                                                     .word = ColumnWord::CoverPath,
                                                                     .number = false,
                                                                     .checkAlways = false});
  s.runner = RunnerKind::ToolJob;
  s.refreshWord = 1;
  s.refreshType = platform::host::kDatasetFeatureDataset;
  s.inputTypes = "COVERAGE";
  s.dropTypes = "COVERAGE";
  s.dropFiles = true;
  s.browseTitleText = texts::kChooseLineCoverages;
  s.formWidthMetric = 1400;
  return s;
}

// One section of the drop report: a name and the wording for one, or the
// heading and tab-indented names for several.
void AddSection(std::string& text, const TextList& names, const char* one, const char* several) {
  // Sections are parted by a blank line. Example: {"a"} appends "a is not a valid coverage.";
  // {"a","b"} appends the heading, then "\r\n\ta\r\n\tb". An empty list adds nothing, so the
  // report stays empty when no drop was refused.
  if (names.empty()) return;
  if (!text.empty()) text += "\r\n\r\n";
  if (names.size() == 1) {
    text += names.front() + one;
    return;
  }
  text += several;
  for (const std::string& name : names) text += "\r\n\t" + name;
}

}  // namespace

FrmAddCogoItems::FrmAddCogoItems() : BatchToolForm("FrmAddCogoItems", AddCogoSpec()) {
  PlaceFrame(5535, 1155, 1620, ButtonStack::Close);

  for (ui::Control* c : std::initializer_list<ui::Control*>{&lblInCov, &txtInCov, &cmdGetInCov})
    c->SetContainer(picParameters);
  LayDatasetRow(lblInCov, "&Input coverage:", texts::Numbered(87), txtInCov, cmdGetInCov, 120, 3420);

  BindTextField(kInputColumn, txtInCov, {&lblInCov, &cmdGetInCov});
  BindInputBrowse(cmdGetInCov, txtInCov);
  SetFirstField(txtInCov);

  AddLayoutRun(1401, {&fraOKCancel, &picArrow, &cmdOK, &cmdCancel, &cmdHelp, &cmdBatch, &picParameters, &cmdGetInCov,
                      &txtInCov, &lblInCov, &ctlBatch1});
  for (ui::Control* c : std::initializer_list<ui::Control*>{&lblInCov, &txtInCov, &cmdGetInCov})
    AddParameterControl(*c);
}

VARNELL_REGISTER_FORM(FrmAddCogoItems)

void FrmAddCogoItems::WarnCogo(const std::string& name) {
  Warn(Text(texts::kAddCogoItemsTheCoverageHead) + name + Text(texts::kAlreadyContainsCOGOItems));
}

// A coverage with COGO items already: said so, and the box emptied.
bool FrmAddCogoItems::RefuseCogo(const std::string& name) {
  WarnCogo(name);
  // If the warning left the form unloaded, nothing else is touched. The result is false either
  // way, so callers can return it as the refusal.
  if (!IsLoaded()) return false;
  txtInCov.SetText("");
  if (txtInCov.IsReachable()) txtInCov.SetFocus();
  return false;
}

bool FrmAddCogoItems::CheckField(GridColumn column) {
  if (column != kInputColumn) return true;
  if (!Routines().ValidateInputDatasetBox(txtInCov, RequiredKind::Coverage, "", CheckMode::Strict, hWnd()))
    return false;
  // This runs only after the shared dataset check has passed, and the warning shows the name
  // upper-cased.
  if (IsCogoCoverage(txtInCov.Text())) return RefuseCogo(platform::rt::UCase(txtInCov.Text()));
  SetInputBrowseTip();
  return true;
}

bool FrmAddCogoItems::CheckCells(GridColumn column, int firstRow, int lastRow, std::string& text, bool) {
  // An empty paste passes unchecked.
  if (column != kInputColumn || text.empty()) return true;
  if (!Routines().ValidateInputDatasetCells(text, RequiredKind::Coverage, ctlBatch1.Object(), kInputColumn, firstRow,
                                            lastRow, "", CheckMode::Strict, hWnd()))
    return false;
  if (IsCogoCoverage(text)) {
    // Every cell of the checked range is emptied before the warning, so no row keeps a COGO
    // coverage.
    for (int r = firstRow; r <= lastRow; ++r) ctlBatch1.SetCell(r, kInputColumn, "");
    return RefuseCogo(platform::rt::UCase(text));
  }
  SetInputBrowseTip();
  return true;
}

void FrmAddCogoItems::ShowRowInDialog(const TextList& cells) {
  // A row of any other size than one cell is not shown.
  if (cells.size() == 1) txtInCov.SetText(RowCell(cells, kInputColumn));
}

std::optional<TextList> FrmAddCogoItems::RowForDataset(const std::string& path, bool) {
  // A COGO coverage gives no row, so a selection or drop skips it after the warning.
  if (IsCogoCoverage(path)) {
    WarnCogo(path);
    return std::nullopt;
  }
  return TextList{path};
}

std::string FrmAddCogoItems::DropReport(const TextList& a, const TextList& b, const TextList& c) {
  std::string text;
  AddSection(text, a, " is not a valid coverage.", "The following drops are not valid coverages:");
  AddSection(text, b, " is not a valid line coverage.", "The following drops are not valid line coverages:");
  AddSection(text, c, " already coontains cogo items.", "The following drops already contain cogo items:");
  return text;
}

void FrmAddCogoItems::OnDropFiles(const TextList& files) {
  TextList notCoverages, notLines, cogo;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string& file = files[i];
    // The tests run in this order, and a file lands in the first list it fails, so a file that is
    // no coverage is never tested for lines or COGO items. A usable file goes into the dialog box
    // when it is the first file dropped, or when row 1's input cell is blank, and its folder
    // becomes the browse start. Every other usable file becomes a new grid row. The index is the
    // file's place in the whole drop, so if the first file is refused, the second reaches the box
    // only when row 1 is blank.
    if (!IsCoverageDataset(file))
      notCoverages.push_back(file);
    else if (!CoverageMatchesType(file, "LINECOVERAGE"))
      notLines.push_back(file);
    else if (IsCogoCoverage(file))
      cogo.push_back(file);
    else if (i == 0 || platform::rt::Trim(ctlBatch1.GetCell(1, kInputColumn)).empty()) {
      txtInCov.SetText(file);
      std::string parent = GetParentPath(file);
      SaveInputPath(parent);
      SetInputBrowseTip();
    } else {
      ctlBatch1.AddRow({file});
    }
  }
  // The report is built after every file has been placed, and it is shown only if some list is
  // non-empty.
  if (ctlBatch1.RowCount() > 2) ShowAddedRows();
  std::string report = DropReport(notCoverages, notLines, cogo);
  if (!report.empty()) ui::MsgBox(report, ui::vbExclamation, Text(texts::kBenchkitWarning));
}

}  // namespace bkedit
