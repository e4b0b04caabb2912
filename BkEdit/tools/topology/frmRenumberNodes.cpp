/*
 * Builds the batch form for the "Renode" tool. Each grid row holds a line coverage and two
 * optional items of its arc attribute table. A dialog with one text box and two drop-down lists
 * mirrors the current row. RenumberNodesSpec tells the base form the columns, verb and accepted
 * inputs, and the constructor places the controls and binds them to those columns. AssignItems
 * refills both lists from a coverage's arc attribute table, and listed_ records which coverage
 * they hold, so CheckCells refills them only when the coverage changes. Typed item cells are
 * checked against their own row's table, and rows added from datasets or files start with "FNODE#"
 * and "TNODE#".
 */
#include "frmRenumberNodes.h"

#include "bkedit/framework/CatalogSelection.h"
#include "bkedit/framework/Codes.h"
#include "bkedit/framework/DatasetRequests.h"
#include "bkedit/framework/GisItems.h"
#include "bkedit/framework/Texts.h"
#include "platform/host/Names.h"
#include "platform/host/StringService.h"
#include "platform/rt/Text.h"

namespace bkedit {

namespace ui = platform::ui;

namespace {

constexpr int kArcTable = 3;  // GetRecordLengthItem: the AAT

// Only the input column is required. Both item columns default to "<optional>", so a row naming
// just a coverage is complete. The three widths of 40, 30 and 30 percent sum to 100.
BatchToolSpec RenumberNodesSpec() {
  BatchToolSpec s;
  s.captionText = texts::kRenumberNodes;
  s.helpContext = 1240000;
  s.toolname = "Renode";
  s.verb = "RENODE";
  s.columns = ColumnRows<0>()
                  .Column<frmRenumberNodes::kInputColumn>({.captionText = texts::kRenumberNodesInputCoverage,
                                                           .defaultValue = "",
                                                           .required = true,
                                                           .lock = ColumnLock::SchemaWrite,
                                                           .widthPercent = 40,
                                                           .word = ColumnWord::CoverPath,
                                                           .number = false,
                                                           .checkAlways = false})
                  .Column<frmRenumberNodes::kFromElevationColumn>({.captionText = texts::kFromNodeElevItem,
                                                                   .defaultValue = "<optional>",
                                                                   .required = false,
                                                                   .lock = ColumnLock::None,
                                                                   .widthPercent = 30,
                                                                   .word = ColumnWord::Item,
                                                                   .number = false,
                                                                   .checkAlways = false})
                  .Column<frmRenumberNodes::kToElevationColumn>({.captionText = texts::kToNodeElevItem,
                                                                 .defaultValue = "<optional>",
                                                                 .required = false,
                                                                 .lock = ColumnLock::None,
                                                                 .widthPercent = 30,
                                                                 .word = ColumnWord::Item,
                                                                 .number = false,
                                                                 .checkAlways = false});
  s.runner = RunnerKind::ToolJob;
  s.showLogOnSuccess = true;
  s.refreshWord = 1;
  s.refreshType = platform::host::kDatasetFeatureDataset;
  s.inputTypes = "LINECOVERAGE";
  s.dropTypes = "COVERAGE";
  s.browseTitleText = texts::kChooseLineCoverages;
  s.acceptsFiles = true;
  s.formWidthMetric = 3989;
  return s;
}

// The text found for kOptional in the string service, or the literal "<optional>" when none is
// found. The lists and the item cell checks all compare against this same value.
std::string Optional() { return platform::host::StringService().Find(texts::kOptional).value_or("<optional>"); }

// The items of a coverage's arc attribute table; none when it cannot be read.
TextList ArcItems(const std::string& coverage, long window) {
  // With an empty coverage the table path would be ".aat" alone, so no lookup is made.
  if (coverage.empty()) return {};
  // For example, "roads" gives "roads.aat". A read that fails yields an empty list rather than an
  // error, so callers see a table with no items.
  return GetTableItemNames(coverage + ".aat", window).value_or(TextList{});
}

// Picks the first entry equal to entry. When none matches, the current selection is left as it
// was.
void SelectEntry(ui::ComboBox& list, const std::string& entry) {
  for (int i = 0; i < list.ListCount(); ++i)
    if (list.List(i) == entry) {
      list.SetListIndex(i);
      return;
    }
}

}  // namespace

frmRenumberNodes::frmRenumberNodes() : BatchToolForm("frmRenumberNodes", RenumberNodesSpec()) {
  PlaceFrame(5535, 1575, 1620, ButtonStack::Close);

  PutOnPanel({&cboFromElevItem, &cboToElevItem});
  PlaceLabel(lblInCov, texts::kRenumberNodesInputCoverageLabel, 120, 2250);
  PlaceBrowseField(txtInCov, cmdGetInCov, 2400, 120, 2640);
  PlaceLabel(lblFromElevItem, texts::kFromNodeElevationItemLabel, 600, 2250);
  cboFromElevItem.SetStyle(ui::vbComboDropdownList);
  cboFromElevItem.Move(2400, 600, 1320, 315);
  PlaceLabel(lblToElevItem, texts::kToNodeElevationItemLabel, 1080, 2250);
  cboToElevItem.SetStyle(ui::vbComboDropdownList);
  cboToElevItem.Move(2400, 1080, 1320, 315);

  BindTextField(kInputColumn, txtInCov, {&lblInCov, &cmdGetInCov});
  BindChoiceField(kFromElevationColumn, cboFromElevItem, {&cboFromElevItem, &lblFromElevItem}, true);
  BindChoiceField(kToElevationColumn, cboToElevItem, {&cboToElevItem, &lblToElevItem}, true);
  BindInputBrowse(cmdGetInCov, txtInCov);
  SetFirstField(txtInCov);
  // Picking an entry writes it straight into the current row's cell. Focusing either list first
  // runs the dialog's field checks.
  cboFromElevItem.Click = [this] { WriteField(kFromElevationColumn, cboFromElevItem.Text()); };
  cboToElevItem.Click = [this] { WriteField(kToElevationColumn, cboToElevItem.Text()); };
  cboFromElevItem.GotFocus = [this] { ValidateDialogFields(); };
  cboToElevItem.GotFocus = [this] { ValidateDialogFields(); };

  AddLayoutRun(3990,
               {&fraOKCancel, &cmdHelp, &cmdCancel, &cmdOK, &picArrow, &cmdBatch, &picParameters, &cboToElevItem,
                &cboFromElevItem, &cmdGetInCov, &txtInCov, &lblToElevItem, &lblFromElevItem, &lblInCov, &ctlBatch1});
  AddParameterControls({&lblInCov, &txtInCov, &cmdGetInCov, &lblFromElevItem, &cboFromElevItem, &lblToElevItem,
                        &cboToElevItem});
}

VARNELL_REGISTER_FORM(frmRenumberNodes)

void frmRenumberNodes::OnLoadValues() { AssignItems(""); }

void frmRenumberNodes::AssignItems(const std::string& coveragePath) {
  // This is set before the lists change, so it names the coverage even when the table read returns
  // nothing.
  listed_ = coveragePath;
  cboFromElevItem.Clear();
  cboToElevItem.Clear();
  cboFromElevItem.AddItem(Optional());
  cboToElevItem.AddItem(Optional());
  if (coveragePath.empty()) {
    cboFromElevItem.SetListIndex(0);
    cboToElevItem.SetListIndex(0);
    return;
  }
  // Items are added in table order to both lists, behind the "<optional>" entry at index 0.
  for (const std::string& item : ArcItems(coveragePath, hWnd())) {
    cboFromElevItem.AddItem(item);
    cboToElevItem.AddItem(item);
  }
  // Without node items the lists stay at "<optional>".
  cboToElevItem.SetListIndex(0);
  // Index 0 is set before the search for the node items. For example, table items {FNODE#, TNODE#,
  // LPOLY#} give each list ["<optional>", FNODE#, TNODE#, LPOLY#]. The from-node list then ends at
  // index 1 and the to-node list at index 2.
  cboFromElevItem.SetListIndex(0);
  SelectEntry(cboToElevItem, "TNODE#");
  SelectEntry(cboFromElevItem, "FNODE#");
}

// Only the input column is checked here, because the item lists are drop-down lists and hold only
// their own entries. A coverage that passes refills the lists on every check, even if it is
// unchanged, so the dialog's choices go back to FNODE# and TNODE#. A coverage that fails leaves
// the lists as they were.
bool frmRenumberNodes::CheckField(GridColumn column) {
  if (column != kInputColumn) return true;
  if (!Routines().ValidateInputDatasetBox(txtInCov, RequiredKind::Line, "", CheckMode::Strict, hWnd())) return false;
  AssignItems(txtInCov.Text());
  SetInputBrowseTip();
  return true;
}

// Each item cell must name an item of its own row's arc attribute table
// ("<optional>" and "#" stand for none): a word typed by hand never reaches
// the command line unchecked.
bool frmRenumberNodes::CheckItemCells(GridColumn column, int firstRow, int lastRow) {
  bool ok = true;
  for (int r = firstRow; r <= lastRow; ++r) {
    std::string word = platform::rt::Trim(ctlBatch1.GetCell(r, column));
    // Empty, "#" and the optional text all mean "no item" and pass.
    if (word.empty() || word == "#" || word == Optional()) continue;
    // The coverage is read per row, so rows with different coverages are each checked against
    // their own table.
    std::string coverage = platform::rt::Trim(ctlBatch1.GetCell(r, kInputColumn));
    bool found = false;
    for (const std::string& item : ArcItems(coverage, hWnd()))
      found = found || platform::rt::StrComp(item, word, true) == 0;
    if (found) continue;
    // As the other cell checks do, the cell gets its default back.
    Warn(Text(texts::kRowHead) + std::to_string(r) + ": " + word + Text(texts::kIsNotAnItemOf) +
         (coverage.empty() ? "?" : coverage) + ".");
    // When the form is no longer loaded after the warning, the check stops with false before
    // writing to the grid.
    if (!IsLoaded()) return false;
    // The cell is reset and highlighted, and the loop goes on. Every bad cell in the range is
    // therefore marked in one pass.
    ctlBatch1.SetCell(r, column, Optional());
    ctlBatch1.HighLightCells(r, column, r, column);
    ok = false;
  }
  return ok;
}

bool frmRenumberNodes::CheckCells(GridColumn column, int firstRow, int lastRow, std::string& text, bool refill) {
  if (column == kInputColumn) {
    // A coverage that fails the check returns at once, leaving the item cells unchecked.
    if (!Routines().ValidateInputDatasetCells(text, RequiredKind::Line, ctlBatch1.Object(), kInputColumn, firstRow,
                                              lastRow, "", CheckMode::Strict, hWnd()))
      return false;
    // A coverage the lists already hold keeps the items chosen for it.
    if (refill && text != listed_) AssignItems(text);
    // Because of the &&, the to-node cells are checked only when all from-node cells pass.
    SetInputBrowseTip();
    // The items of these rows must be items of their new coverage too.
    return CheckItemCells(kFromElevationColumn, firstRow, lastRow) &&
           CheckItemCells(kToElevationColumn, firstRow, lastRow);
  }
  // Any other column is one of the two item columns. text and refill go unused for them.
  return CheckItemCells(column, firstRow, lastRow);
}

// The lists are refilled for the row's coverage first, because SelectEntry can pick only an entry
// a list already holds. A saved item missing from that table leaves the FNODE#/TNODE# selections
// made by AssignItems.
void frmRenumberNodes::ShowRowInDialog(const TextList& cells) {
  txtInCov.SetText(RowCell(cells, kInputColumn));
  AssignItems(RowCell(cells, kInputColumn));
  // "#" is how a saved row holds "<optional>".
  SelectEntry(cboFromElevItem, RowCell(cells, kFromElevationColumn) == "#" ? Optional() : RowCell(cells, kFromElevationColumn));
  SelectEntry(cboToElevItem, RowCell(cells, kToElevationColumn) == "#" ? Optional() : RowCell(cells, kToElevationColumn));
}

std::optional<TextList> frmRenumberNodes::RowForDataset(const std::string& path, bool) {
  // A dataset without an arc attribute table is refused with a warning. Otherwise the row proposes
  // the standard node items without checking them against the table.
  if (!GetRecordLengthItem(Vask(), path, kArcTable)) {
    Warn(path + Text(texts::kHasNoArcAttributeTable));
    return std::nullopt;
  }
  return TextList{path, "FNODE#", "TNODE#"};
}

std::optional<TextList> frmRenumberNodes::RowForFile(const std::string& path, bool) {
  // Files are only type-checked as line coverages. Unlike RowForDataset, this does not probe for
  // an arc attribute table.
  if (!CoverageMatchesType(path, "LINECOVERAGE")) {
    Warn(path + Text(texts::kIsNotALineCoverage));
    return std::nullopt;
  }
  return TextList{path, "FNODE#", "TNODE#"};
}

void frmRenumberNodes::OnParametersResized(double w) {
  // Each list takes half of the width passed in.
  cboFromElevItem.SetWidth(w / 2);
  cboToElevItem.SetWidth(w / 2);
}

}  // namespace bkedit
