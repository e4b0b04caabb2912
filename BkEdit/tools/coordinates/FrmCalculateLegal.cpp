/*
 * Builds and drives the batch form that runs "LOTAREA" on polygon coverages with COGO items; each
 * grid row holds the coverage, what to calculate and the adjustment. Two tables pair each list
 * entry's text number with its command word. Their order is shared by the lists, the Click
 * handlers, the row builders and ShowRowInDialog, so an index into a list is an index into its
 * table. The dialog box and pasted cells are checked for polygons first and COGO items second.
 * Drops and selections go through IsCogoCoverage and the other dataset tests before they become
 * rows.
 */
#include "FrmCalculateLegal.h"

#include "ToolFormRows.h"
#include "bkedit/framework/CatalogSelection.h"
#include "bkedit/framework/DatasetTests.h"
#include "bkedit/framework/PathText.h"
#include "bkedit/framework/Texts.h"
#include "bkedit/framework/ToolboxStatus.h"
#include "platform/host/Names.h"
#include "platform/host/StringService.h"
#include "platform/rt/Text.h"
#include "platform/ui/Dialogs.h"

namespace bkedit {

namespace ui = platform::ui;

namespace {


// The entries of the lists (their text numbers) and the words they write
// into the grid, which are the command's words.
struct TextWordEntry {
  TextId text;
  const char* word;
};
// Index 0 of each table ("All", "Compass") is the word that rows from drops and later selections
// get, and it matches the column default.
constexpr TextWordEntry kCalculate[] = {
    {texts::kAll, "All"}, {texts::kCalculateArea, "Area"}, {texts::kPerimeter, "Perimeter"}, {texts::kClosure, "Closure"}};
constexpr TextWordEntry kAdjustment[] = {
    {texts::kCompass, "Compass"}, {texts::kTransit, "Transit"}, {texts::kCrandall, "Crandall"}};

BatchToolSpec LegalSpec() {
  BatchToolSpec s;
  s.captionText = texts::kCalculateLegalArea;
  s.helpContext = 1060000;
  s.toolname = "LOTAREA";
  s.verb = "LOTAREA";
  // Three columns at 40, 30 and 30 percent. Only the input is required, and the two list columns
  // default to the first word of their tables.
  s.columns = ColumnRows<0>()
                  .Column<FrmCalculateLegal::kInputColumn>({.captionText = texts::kCalculateLegalInputCoverage,
                                                            .defaultValue = "",
                                                            .required = true,
                                                            .lock = ColumnLock::Write,
                                                            .widthPercent = 40,
                                                            .word = ColumnWord::CoverPath,
                                                            .number = false,
                                                            .checkAlways = false})
                  .Column<FrmCalculateLegal::kCalculateColumn>({.captionText = texts::kCalculate,
                                                                .defaultValue = "All",
                                                                .required = false,
                                                                .lock = ColumnLock::None,
                                                                .widthPercent = 30,
                                                                .word = ColumnWord::Value,
                                                                .number = false,
                                                                .checkAlways = false})
                  .Column<FrmCalculateLegal::kAdjustmentColumn>({.captionText = texts::kAdjustment,
                                                                 .defaultValue = "Compass",
                                                                 .required = false,
                                                                 .lock = ColumnLock::None,
                                                                 .widthPercent = 30,
                                                                 .word = ColumnWord::Value,
                                                                 .number = false,
                                                                 .checkAlways = false});
  s.runner = RunnerKind::ToolJobEx;
  s.refreshWord = 1;
  s.refreshType = platform::host::kDatasetFeatureDataset;
  s.inputTypes = "POLYGONCOVERAGE";
  s.dropTypes = "POLYGONCOVERAGE";
  s.dropFiles = true;
  s.browseTitleText = texts::kInputCoverages;
  s.formWidthMetric = 1930;
  return s;
}

template <std::size_t N>
void FillList(ui::ComboBox& list, const TextWordEntry (&entries)[N]) {
  list.Clear();
  for (const TextWordEntry& e : entries) list.AddItem(GetString(e.text));
  list.SetListIndex(0);
}

}  // namespace

FrmCalculateLegal::FrmCalculateLegal() : BatchToolForm("FrmCalculateLegal", LegalSpec()) {
  PlaceFrame(5655, 1455, 1920, ButtonStack::Close);

  for (ui::Control* c : std::initializer_list<ui::Control*>{&LblInCov, &txtInCov, &cmdGetInCov, &lblCalculate,
                                                             &cboCalculate, &lblAdjustment, &cboAdjustment})
    c->SetContainer(picParameters);
  LayDatasetRow(LblInCov, "&Input coverage:", texts::Numbered(205), txtInCov, cmdGetInCov, 120);
  Lay(lblCalculate, "&Calculate:", texts::Numbered(204), 120, 570, 1455, 255);
  // The dropdown-list style means the user picks an entry rather than typing text.
  cboCalculate.SetStyle(ui::vbComboDropdownList);
  cboCalculate.Move(1620, 540, 2400, 315);
  Lay(lblAdjustment, "&Adjusment:", texts::Numbered(203), 120, 990, 1455, 255);
  cboAdjustment.SetStyle(ui::vbComboDropdownList);
  cboAdjustment.Move(1620, 960, 2400, 315);

  BindTextField(kInputColumn, txtInCov, {&LblInCov, &cmdGetInCov});
  BindChoiceField(kCalculateColumn, cboCalculate, {&lblCalculate, &cboCalculate});
  BindChoiceField(kAdjustmentColumn, cboAdjustment, {&lblAdjustment, &cboAdjustment});
  BindInputBrowse(cmdGetInCov, txtInCov);
  SetFirstField(txtInCov);
  // The guard matches the four entries of kCalculate, so a list with no selection (-1) writes
  // nothing.
  cboCalculate.Click = [this] {
    int i = cboCalculate.ListIndex();
    if (i >= 0 && i < 4) WriteField(kCalculateColumn, kCalculate[i].word);
  };
  cboAdjustment.Click = [this] {
    int i = cboAdjustment.ListIndex();
    if (i >= 0 && i < 3) WriteField(kAdjustmentColumn, kAdjustment[i].word);
  };

  AddLayoutRun(1931,
               {&picParameters, &cboAdjustment, &cboCalculate, &cmdGetInCov, &txtInCov, &lblAdjustment, &lblCalculate,
                &LblInCov, &ctlBatch1, &fraOKCancel, &picArrow, &cmdOK, &cmdCancel, &cmdHelp, &cmdBatch});
  for (ui::Control* c : std::initializer_list<ui::Control*>{&LblInCov, &txtInCov, &cmdGetInCov, &lblCalculate,
                                                             &cboCalculate, &lblAdjustment, &cboAdjustment})
    AddParameterControl(*c);
}

VARNELL_REGISTER_FORM(FrmCalculateLegal)

void FrmCalculateLegal::OnLoadValues() {
  // Run at load: both lists are refilled and reset to their first entry.
  FillList(cboAdjustment, kAdjustment);
  FillList(cboCalculate, kCalculate);
}

// The coverage must have polygons, must not be read-only (the results are
// written into it) and must hold the COGO items.
bool FrmCalculateLegal::CheckField(GridColumn column) {
  if (column != kInputColumn) return true;
  // Both checks run on the box, and the COGO check runs only when the polygon check has passed.
  if (!Routines().ValidateInputDatasetBox(txtInCov, RequiredKind::Polygon, "", CheckMode::Strict, hWnd())) return false;
  if (!Routines().ValidateInputDatasetBox(txtInCov, RequiredKind::Cogo, "", CheckMode::Strict, hWnd())) return false;
  SetInputBrowseTip();
  return true;
}

bool FrmCalculateLegal::CheckCells(GridColumn column, int firstRow, int lastRow, std::string& text, bool) {
  if (column != kInputColumn) return true;
  bool polygons = Routines().ValidateInputDatasetCells(text, RequiredKind::Polygon, ctlBatch1.Object(), kInputColumn,
                                                       firstRow, lastRow, "", CheckMode::Strict, hWnd());
  // The polygon check may show a message that unloads the form. In that case the COGO check is
  // skipped and the cells count as refused.
  if (!IsLoaded()) return false;
  bool cogo =
      polygons && Routines().ValidateInputDatasetCells(text, RequiredKind::Cogo, ctlBatch1.Object(), kInputColumn,
                                                       firstRow, lastRow, "", CheckMode::Strict, hWnd());
  if (!polygons || !cogo) return false;
  SetInputBrowseTip();
  return true;
}

void FrmCalculateLegal::ShowRowInDialog(const TextList& cells) {
  // A row of another size leaves the dialog as it is, and an unknown word leaves its list on its
  // current entry.
  if (cells.size() != 3) return;
  txtInCov.SetText(RowCell(cells, kInputColumn));
  if (int i = IndexOfWord(kCalculate, RowCell(cells, kCalculateColumn)); i >= 0) cboCalculate.SetListIndex(i);
  if (int i = IndexOfWord(kAdjustment, RowCell(cells, kAdjustmentColumn)); i >= 0) cboAdjustment.SetListIndex(i);
}

// Rows made from a selection or a drop carry the command's words, not the
// lists' (translated) texts.
std::optional<TextList> FrmCalculateLegal::RowForDataset(const std::string& path, bool first) {
  // Even a refused first dataset sets the browse start to its folder and updates the tip.
  if (!IsCogoCoverage(path)) {
    Warn(path + Text(texts::kNotCogo));
    if (first) {
      std::string parent = GetParentPath(path);
      SaveInputPath(parent);
      SetInputBrowseTip();
    }
    return std::nullopt;
  }
  if (first) {
    // The first row takes the lists' current choices, or the defaults when a list has no
    // selection. Later rows get the first word of each table.
    int c = cboCalculate.ListIndex(), a = cboAdjustment.ListIndex();
    return TextList{path, c >= 0 ? kCalculate[c].word : "All", a >= 0 ? kAdjustment[a].word : "Compass"};
  }
  return TextList{path, kCalculate[0].word, kAdjustment[0].word};
}

bool FrmCalculateLegal::IsUsableDrop(const std::string& file) {
  struct Test {
    bool passed;
    TextId text;
  };
  // All four tests are evaluated when the array is built. The loop then warns only for the first
  // one that failed, in this order, and stops.
  const Test tests[] = {
      {IsCoverageDataset(file), texts::kNotCoverage},
      {CoverageMatchesType(file, "LINECOVERAGE"), texts::kIsNotALineCoverage},
      {CoverageMatchesType(file, "POLYGONCOVERAGE"), texts::kIsNotAPolygonCoverage},
      {IsCogoCoverage(file), texts::kNotCogo},
  };
  for (const Test& t : tests) {
    if (t.passed) continue;
    Warn(file + Text(t.text));
    return false;
  }
  return true;
}

void FrmCalculateLegal::OnDropFiles(const TextList& files) {
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string& file = files[i];
    bool usable = IsUsableDrop(file);
    // A warning may unload the form. In that case the rest of the drop is abandoned, and the rows
    // placed so far stay.
    if (!IsLoaded()) return;
    if (!usable) continue;
    // The first dropped file, or any file while row 1's input cell is blank, goes into the dialog
    // box and sets the browse folder. Every other usable file becomes a row with "All" and
    // "Compass".
    if (i == 0 || platform::rt::Trim(ctlBatch1.GetCell(1, kInputColumn)).empty()) {
      txtInCov.SetText(file);
      std::string parent = GetParentPath(file);
      SaveInputPath(parent);
      SetInputBrowseTip();
    } else {
      ctlBatch1.AddRow({file, kCalculate[0].word, kAdjustment[0].word});
    }
  }
  // ShowAddedRows runs only once the grid has more than two rows.
  if (ctlBatch1.RowCount() > 2) ShowAddedRows();
}

void FrmCalculateLegal::OnParametersResized(double w) {
  // Both lists get 68 percent of the parameter area's width; the second copies the first's width
  // as the control reports it.
  cboCalculate.SetWidth(w * 0.68);
  cboAdjustment.SetWidth(cboCalculate.Width());
}

}  // namespace bkedit
