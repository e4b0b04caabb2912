/*
 * Builds the PULLITEMS batch tool: each grid row copies chosen items of one INFO table into
 * another table. The dialog keeps one row's input, output and a check-box list of the input's
 * items. order_ holds the item order the user arranged, and the items cell holds the checked names
 * joined by spaces. rebuilding_ and showingRow_ keep events raised while the form fills the list
 * or shows a row from writing back. RowCommand turns a row into the command line plus the item
 * answers. CellsFromSavedRow reads such a line and its answers back into cells.
 */
#include "frmExtractItems.h"

#include <algorithm>

#include "TableScripts.h"
#include "bkedit/framework/DatasetTests.h"
#include "bkedit/framework/GisItems.h"
#include "bkedit/framework/PathText.h"
#include "bkedit/framework/ToolboxStatus.h"
#include "bkedit/framework/Validation.h"
#include "platform/host/TableItemViewer.h"
#include "platform/rt/Error.h"
#include "platform/rt/ScopedValue.h"
#include "platform/rt/Text.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Dialogs.h"
#include "vmacnames/VmacNames.h"

namespace bkedit {

namespace ui = platform::ui;
using platform::rt::Trim;
using platform::rt::UCase;

namespace {

// Blocks saved before the command word was the tool name hold this word.
constexpr const char* kOldToolName = "EXTRACTITEMS";

// Describes the tool to BatchToolForm: three required columns (input table, output table, item
// list) whose widths add up to 100 percent. The input cell is read-locked, and the tool's name and
// verb are the same command word.
BatchToolSpec CopyItemsSpec() {
  BatchToolSpec s;
  s.captionText = texts::kCopyItems;
  s.helpContext = 1100000;
  // Saved rows are lines the interpreter runs: the command word itself.
  s.toolname = "PULLITEMS";
  s.verb = "PULLITEMS";
  s.columns = ColumnRows<0>()
                  .Column<frmExtractItems::kInputColumn>({.captionText = texts::kExtractItemsInputTable,
                                                          .defaultValue = "",
                                                          .required = true,
                                                          .lock = ColumnLock::Read,
                                                          .widthPercent = 30,
                                                          .word = ColumnWord::InfoTable,
                                                          .number = false,
                                                          .checkAlways = false})
                  .Column<frmExtractItems::kOutputTableColumn>({.captionText = texts::kExtractItemsOutputTable,
                                                                .defaultValue = "",
                                                                .required = true,
                                                                .lock = ColumnLock::None,
                                                                .widthPercent = 30,
                                                                .word = ColumnWord::InfoTable,
                                                                .number = false,
                                                                .checkAlways = false})
                  .Column<frmExtractItems::kItemsColumn>({.captionText = texts::kItemS,
                                                          .defaultValue = "",
                                                          .required = true,
                                                          .lock = ColumnLock::None,
                                                          .widthPercent = 40,
                                                          .word = ColumnWord::ItemList,
                                                          .number = false,
                                                          .checkAlways = false});
  // followUps is set because each row also yields the item answers that RowCommand returns in
  // followUp.
  s.runner = RunnerKind::ToolJobEx;
  s.inputTypes = "INFO";
  s.reportsInputKinds = true;  // further names that are no tables are reported together
  s.dropTypes = "INFO";
  s.browseTitleText = texts::kChooseINFOTables;
  s.outputBrowseTitleText = texts::kOutputTable;
  s.outputTypes = "INFO";
  s.followUps = true;
  // Dropped files go to OnDropFiles, which maps each file to a table with TableOfDroppedFile.
  s.dropFiles = true;
  return s;
}

// Splitting on single spaces gives empty pieces for repeated spaces, and these are skipped. For
// example, " A  B" gives {A, B}. This also drops the leading space that CheckedItemsCell writes.
TextList NonEmptyWords(const std::string& text) {
  TextList words;
  for (const std::string& w : platform::rt::Split(Trim(text), " "))
    if (!w.empty()) words.push_back(w);
  return words;
}

// The table a dropped file stands for: a table file inside a coverage folder
// names the coverage's table ("roads\pat.tdf" is roads.pat, "roads\x.pat" is
// roads.patx); a file that is itself a table's path stays as it is.
std::string TableOfDroppedFile(const std::string& file) {
  // Traces: "C:\d\roads\pat.tdf" has folder "C:\d\roads", name "pat.tdf" and extension "tdf", and
  // gives "C:\d\roads.pat". "C:\d\roads\x.pat" gives "C:\d\roads" + ".pat" + "x" =
  // "C:\d\roads.patx". A path with no backslash comes back unchanged.
  if (InfoTableExists(file)) return file;
  const std::size_t slash = file.rfind('\\');
  if (slash == std::string::npos) return file;
  const std::string folder = file.substr(0, slash), name = file.substr(slash + 1);
  const std::size_t lastDot = name.rfind('.');
  const std::string extension = lastDot == std::string::npos ? "" : name.substr(lastDot + 1);
  // Only the "tdf" test ignores case. The part before the first dot becomes the table's suffix.
  if (platform::rt::LCase(extension) == "tdf") return folder + "." + name.substr(0, name.find('.'));
  if (extension == "pat" || extension == "tat" || extension == "rat")
    return folder + "." + extension + name.substr(0, lastDot);
  // Any other file stands for the parent of its folder.
  return GetParentPath(folder);
}

}  // namespace

// Places and captions the controls and ties the two text boxes and the list to their grid columns.
// It also wires the events. The arrows and the viewer button start disabled until the list or the
// input gives them something to act on.
frmExtractItems::frmExtractItems() : BatchToolForm("frmExtractItems", CopyItemsSpec()) {
  PlaceFrame(5535, 3900, 4365, ButtonStack::Close);
  PutOnPanel({&cmdShowTable, &lstItems, &cmdUp, &cmdDown, &chkSelected});
  PlaceLabel(lblInTab, texts::kExtractItemsInputTableLabel, 120, 1215);
  PlaceBrowseField(txtInTab, cmdGetInTab, 1380, 120, 3660);
  cmdShowTable.SetCaption("View items...");
  cmdShowTable.SetTag(std::to_string(texts::kViewItems.Number()));
  cmdShowTable.Move(1380, 480, 1455, 315);
  PlaceLabel(lblItems, texts::kItemsLabel, 840, 1215);
  lstItems.SetStyle(ui::vbListBoxCheckbox);
  lstItems.Move(1380, 870, 3660, 1950);
  cmdUp.Move(5100, 870, 330, 315);
  cmdDown.Move(5100, 1260, 330, 315);
  chkSelected.SetCaption("Show only the checked items");
  chkSelected.SetTag(std::to_string(texts::kShowOnlyTheCheckedItems.Number()));
  chkSelected.Move(1380, 2880, 3660, 255);
  PlaceLabel(lblOutTab, texts::kExtractItemsOutputTableLabel, 3300, 1215);
  PlaceBrowseField(txtOutTab, cmdGetOutTab, 1380, 3300, 3660);
  for (ui::CommandButton* b : {&cmdUp, &cmdDown}) b->SetStyle(1);
  // No picture of their own: each says by its arrow and its tip what it does.
  cmdUp.SetCaption("\u2191");
  cmdUp.SetToolTipText("Move the chosen item up");
  cmdDown.SetCaption("\u2193");
  cmdDown.SetToolTipText("Move the chosen item down");
  cmdUp.SetEnabled(false);
  cmdDown.SetEnabled(false);
  cmdShowTable.SetEnabled(false);

  BindTextField(kInputColumn, txtInTab, {&lblInTab, &cmdGetInTab});
  BindTextField(kOutputTableColumn, txtOutTab, {&lblOutTab, &cmdGetOutTab});
  BindChoiceField(kItemsColumn, lstItems, {&lblItems, &lstItems, &chkSelected});
  BindInputBrowse(cmdGetInTab, txtInTab);
  BindOutputBrowse(cmdGetOutTab, txtOutTab);
  SetFirstField(txtInTab);
  // Clicking or checking an entry both lead to OnListClick. That method rewrites the items cell
  // and, when only checked items are shown, filters the list.
  lstItems.Click = [this] { OnListClick(); };
  lstItems.ItemCheck = [this](int) { OnListClick(); };
  lstItems.GotFocus = [this] { ValidateDialogFields(); };
  chkSelected.Click = [this] { OnViewClick(); };
  cmdUp.Click = [this] { Move(-1); };
  cmdDown.Click = [this] { Move(1); };
  // Each edit of the input is written to the grid at once. The viewer button follows whether the
  // box holds any text.
  txtInTab.Change = [this] {
    WriteField(kInputColumn, txtInTab.Text());
    UpdateViewerButton();
  };
  cmdShowTable.Click = [this] {
    try {
      // A runtime error from the viewer is reported through ToolError, which is told to unload the
      // form.
      platform::host::TableItemViewer().ShowItems(Vask(), "", Trim(txtInTab.Text()), 0, 2);
    } catch (const platform::rt::RuntimeError&) {
      ToolError(ToolErrorExit::UnloadForm, ToolErrorKind::Running);
    }
  };

  AddLayoutRun(2578, {&picParameters, &txtInTab, &cmdGetInTab, &lblInTab, &cmdShowTable, &lblItems, &lstItems, &cmdUp,
                      &cmdDown, &chkSelected, &txtOutTab, &cmdGetOutTab, &lblOutTab, &fraOKCancel, &ctlBatch1});
  AddParameterControls({&lblInTab, &txtInTab, &cmdGetInTab, &cmdGetOutTab, &lblOutTab, &txtOutTab, &lblItems, &lstItems,
                        &cmdUp, &cmdDown, &chkSelected});
}

VARNELL_REGISTER_FORM(frmExtractItems)

char& frmExtractItems::ViewFlag(int row) {
  // Row numbers start at 1, and anything lower is treated as row 1. The vector grows with zeros on
  // demand. For example, row 3 with one stored flag resizes the vector to 3 and returns element 2.
  if (row < 1) row = 1;
  if (viewFlags_.size() < static_cast<std::size_t>(row)) viewFlags_.resize(static_cast<std::size_t>(row), 0);
  return viewFlags_[static_cast<std::size_t>(row) - 1];
}

void frmExtractItems::OnGridRowRemoved(int row) {
  // Removes that row's flag, so each later flag moves down one place. Rows past the stored flags
  // are ignored.
  if (row >= 1 && static_cast<std::size_t>(row) <= viewFlags_.size()) viewFlags_.erase(viewFlags_.begin() + row - 1);
}

// In this check-box list, Selected(i) means entry i is checked, not highlighted.
std::vector<std::string> frmExtractItems::CheckedEntries() const {
  std::vector<std::string> checked;
  for (int i = 0; i < lstItems.ListCount(); ++i)
    if (lstItems.Selected(i)) checked.push_back(lstItems.List(i));
  return checked;
}

std::string frmExtractItems::CheckedItemsCell() const {
  // Every name is preceded by a space, so {A, B} gives " A B". Readers split on spaces and drop
  // empty words.
  std::string cell;
  for (const std::string& item : CheckedEntries()) cell += " " + item;
  return cell;
}

void frmExtractItems::WriteItemsCell() { WriteField(kItemsColumn, CheckedItemsCell()); }

void frmExtractItems::UpdateButtons() {
  // Up needs an entry above the chosen one and down needs one below. With n = 3: index 0 enables
  // only down, index 2 only up, and -1 (nothing chosen) neither.
  const int i = lstItems.ListIndex(), n = lstItems.ListCount();
  cmdUp.SetEnabled(i > 0 && i < n);
  cmdDown.SetEnabled(i >= 0 && i < n - 1);
}

void frmExtractItems::UpdateViewerButton() { cmdShowTable.SetEnabled(!platform::rt::IsEmptyOrSpaces(txtInTab.Text())); }

void frmExtractItems::RebuildList(const TextList& entries, const std::vector<bool>& checked,
                                  const std::string& current) {
  // Setting entries and the index raises Click and ItemCheck. The flag makes OnListClick ignore
  // these, so the cell is not rewritten halfway through a refill.
  rebuilding_ = true;
  lstItems.SetVisible(false);
  lstItems.Clear();
  int at = -1;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    lstItems.AddItem(entries[i]);
    if (i < checked.size() && checked[i]) lstItems.SetSelected(static_cast<int>(i), true);
    // Remembers the first entry equal to current. If there is none, the first entry is chosen; an
    // empty list keeps index -1.
    if (at < 0 && entries[i] == current) at = static_cast<int>(i);
  }
  lstItems.SetVisible(true);
  if (at < 0 && !entries.empty()) at = 0;
  lstItems.SetListIndex(at);
  rebuilding_ = false;
}

void frmExtractItems::FillItemList(const std::string& table) {
  // If the item names cannot be read, the list is left empty rather than failing.
  order_ = GetTableItemNames(table, hWnd()).value_or(TextList{});
  RebuildList(order_, std::vector<bool>(order_.size(), false), "");
  UpdateButtons();
}

void frmExtractItems::Move(int step) {
  // A move past either end of the list, or with nothing chosen, does nothing.
  const int from = lstItems.ListIndex(), to = from + step;
  if (from < 0 || to < 0 || to >= lstItems.ListCount()) return;
  TextList entries;
  std::vector<bool> checked;
  for (int i = 0; i < lstItems.ListCount(); ++i) {
    entries.push_back(lstItems.List(i));
    checked.push_back(lstItems.Selected(i));
  }
  const std::string moved = entries[static_cast<std::size_t>(from)];
  std::swap(entries[static_cast<std::size_t>(from)], entries[static_cast<std::size_t>(to)]);
  std::vector<bool>::swap(checked[static_cast<std::size_t>(from)], checked[static_cast<std::size_t>(to)]);
  // When the whole list is shown, it is the new order.
  if (chkSelected.Value() == 0) {
    order_ = entries;
  } else {
    // The visible (checked) items in their new order, then the others as before.
    TextList order = entries;
    for (const std::string& item : order_)
      if (std::find(entries.begin(), entries.end(), item) == entries.end()) order.push_back(item);
    order_ = std::move(order);
  }
  // The moved entry stays chosen, so repeated clicks keep moving the same item.
  RebuildList(entries, checked, moved);
  WriteItemsCell();
  UpdateButtons();
}

void frmExtractItems::OnListClick() {
  // Events raised by RebuildList or by the form's own index changes end here.
  if (rebuilding_) return;
  WriteItemsCell();
  if (chkSelected.Value() != 0) {
    // An entry unchecked here leaves the list at once.
    const int at = lstItems.ListIndex();
    TextList checked = CheckedEntries();
    RebuildList(checked, std::vector<bool>(checked.size(), true), "");
    if (!checked.empty()) {
      // RebuildList has already cleared rebuilding_, so the flag is set again to keep the index
      // change below from re-entering. The old position is clamped to the shorter list: at = 4
      // with 3 checked entries gives index 2.
      platform::rt::ScopedValue rebuilding(rebuilding_, true);
      lstItems.SetListIndex(std::min(std::max(at, 0), static_cast<int>(checked.size()) - 1));
    }
  }
  UpdateButtons();
}

void frmExtractItems::OnViewClick() {
  // ShowRowInDialog sets the box itself and restores the filter afterwards, so its value changes
  // must not be stored or acted on here.
  if (showingRow_) return;
  // The choice is kept per grid row, so each row shows its own view when it is shown again.
  ViewFlag(ctlBatch1.CurrentRow()) = chkSelected.Value() != 0;
  const std::string current = lstItems.ListIndex() >= 0 ? lstItems.Text() : std::string();
  const TextList checked = CheckedEntries();
  if (chkSelected.Value() != 0) {
    RebuildList(checked, std::vector<bool>(checked.size(), true), current);
  } else {
    std::vector<bool> marks;
    for (const std::string& item : order_)
      marks.push_back(std::find(checked.begin(), checked.end(), item) != checked.end());
    RebuildList(order_, marks, current);
  }
  UpdateButtons();
}

bool frmExtractItems::CheckField(GridColumn column) {
  if (column == kInputColumn) {
    // An empty input is not refused here.
    if (platform::rt::IsEmptyOrSpaces(txtInTab.Text())) return true;
    // On a refused table the list, the order and the viewer button are cleared, so no items of an
    // earlier table remain.
    if (!ValidateInputTableBox(txtInTab, "", CheckMode::Lenient, hWnd())) {
      lstItems.Clear();
      order_.clear();
      UpdateViewerButton();
      return false;
    }
    const std::string input = Trim(txtInTab.Text());
    // The list is refilled only for a different table, compared without case. Checking the same
    // table again keeps the user's checks and order.
    if (UCase(input) != UCase(acceptedInput_)) {
      // Another table: its items, none checked.
      FillItemList(input);
      WriteField(kItemsColumn, "");
      if (chkSelected.Value() != 0) chkSelected.SetValue(0);
    }
    acceptedInput_ = input;
    SetInputBrowseTip();
    UpdateViewerButton();
    return true;
  }
  if (column == kOutputTableColumn) {
    if (platform::rt::IsEmptyOrSpaces(txtOutTab.Text())) return true;
    if (!ValidateOutputTableBox(txtOutTab, "", CheckMode::Strict, hWnd(), false)) return false;
    SetOutputBrowseTip();
    return true;
  }
  return true;
}

bool frmExtractItems::CheckCells(GridColumn column, int firstRow, int lastRow, std::string& text, bool refill) {
  if (column == kInputColumn) {
    // A row that writes into its input table needs write access to it.
    for (int r = firstRow; r <= lastRow; ++r) {
      // A row whose output cell names its own input, compared without case, is checked strictly;
      // all other rows are checked leniently. Rows are checked one at a time because the mode can
      // differ between them.
      const CheckMode mode = UCase(Trim(ctlBatch1.GetCell(r, kOutputTableColumn))) == UCase(text)
                                 ? CheckMode::Strict
                                 : CheckMode::Lenient;
      CellRange range{ctlBatch1.Object(), kInputColumn, r, r};
      if (!ValidateInputTableCells(text, range, "", mode, hWnd())) return false;
    }
    // refill reloads the dialog's list from the table just checked.
    if (refill) FillItemList(text);
    SetInputBrowseTip();
    return true;
  }
  if (column == kOutputTableColumn) {
    CellRange range{ctlBatch1.Object(), kOutputTableColumn, firstRow, lastRow};
    if (!ValidateOutputTableCells(text, range, "", CheckMode::Strict, false)) return false;
    SetOutputBrowseTip();
    return true;
  }
  return true;
}

void frmExtractItems::ShowRowInDialog(const TextList& cells) {
  txtInTab.SetText(RowCell(cells, kInputColumn));
  txtOutTab.SetText(RowCell(cells, kOutputTableColumn));
  const std::string input = Trim(RowCell(cells, kInputColumn));
  if (!input.empty()) {
    {
      // Everything in this block runs with showingRow_ set, so the view box's clicks do nothing.
      // The box is first cleared so that the full item list is filled and checked from the row's
      // words, and then the row's saved view is restored.
      platform::rt::ScopedValue showing(showingRow_, true);
      chkSelected.SetValue(0);
      FillItemList(input);
      const TextList words = NonEmptyWords(RowCell(cells, kItemsColumn));
      {
        platform::rt::ScopedValue rebuilding(rebuilding_, true);
        for (int i = 0; i < lstItems.ListCount(); ++i)
          if (std::find(words.begin(), words.end(), lstItems.List(i)) != words.end()) lstItems.SetSelected(i, true);
      }
      // The cell keeps its order until the list changes.
      WriteField(kItemsColumn, RowCell(cells, kItemsColumn));
      acceptedInput_ = input;
      chkSelected.SetValue(ViewFlag(ctlBatch1.CurrentRow()) ? 1 : 0);
    }
    // Because OnViewClick was suppressed, the saved "only the checked items" view is applied here,
    // once the guard has ended.
    if (chkSelected.Value() != 0) {
      const TextList checked = CheckedEntries();
      RebuildList(checked, std::vector<bool>(checked.size(), true), "");
    }
  } else {
    lstItems.Clear();
    order_.clear();
    // An empty input leaves an empty list and the full-list view.
    platform::rt::ScopedValue showing(showingRow_, true);
    chkSelected.SetValue(0);
  }
  UpdateButtons();
  UpdateViewerButton();
}

std::optional<TextList> frmExtractItems::RowForDataset(const std::string& path, bool first) {
  if (platform::rt::IsEmptyOrSpaces(path) || !InfoTableExists(path, hWnd())) {
    // Names after the first are collected and reported together by OnSelectionDone. Only the first
    // gets its warning at once.
    if (!first) {
      refused_.push_back(path);
      return std::nullopt;
    }
    Warn(platform::rt::IsEmptyOrSpaces(path) ? Text(texts::kTheSelectionHoldsNoTable)
                                             : path + Text(texts::kIsNotAnINFOTable));
    return std::nullopt;
  }
  // The first table takes the dialog's output box. Later rows start with no output and no items.
  if (first) return TextList{path, txtOutTab.Text(), ""};
  return TextList{path, "", ""};
}

void frmExtractItems::OnSelectionDone() {
  // Takes the list and clears it, so the next selection starts empty. One name gives the
  // single-name warning, and several names are listed one per line.
  TextList refused = std::move(refused_);
  refused_.clear();
  if (refused.size() == 1) {
    Warn(platform::rt::IsEmptyOrSpaces(refused[0]) ? Text(texts::kTheSelectionHoldsNoTable)
                                                   : refused[0] + Text(texts::kIsNotAnINFOTable));
  } else if (refused.size() > 1) {
    std::string text = "The following files are not valid INFO tables:";
    for (const std::string& path : refused) text += "\r\n\t" + path;
    Warn(text);
  }
}

void frmExtractItems::OnDropFiles(const TextList& files) {
  try {
    bool first = true;
    for (const std::string& file : files) {
      const std::string table = TableOfDroppedFile(file);
      if (!InfoTableExists(table, hWnd())) {
        Warn(file + Text(texts::kIsNotAnINFOTable));
        // If the warning leaves the form unloaded, the remaining files are not handled.
        if (!IsLoaded()) return;
        continue;
      }
      // The first table found is loaded into the dialog with no output, no checked items and its
      // folder saved as the browse path.
      if (first) {
        first = false;
        txtInTab.SetText(table);
        txtOutTab.SetText("");
        FillItemList(table);
        acceptedInput_ = table;
        WriteField(kItemsColumn, "");
        std::string folder = GetParentPath(table);
        SaveInputPath(folder);
        SetInputBrowseTip();
        continue;
      }
      // Each further table becomes a grid row whose output cell repeats the table and whose items
      // cell is empty.
      AddGridRow({table, table, ""});
    }
    // Added rows are shown only if at least one dropped file was a table.
    if (!first) ShowAddedRows();
  } catch (const platform::rt::RuntimeError&) {
    ToolError(ToolErrorExit::KeepForm, ToolErrorKind::DragDrop);
  }
}

void frmExtractItems::OnOutputBrowsed() { ValidateDialogFields(); }

// PULLITEMS reads the items as its input: the row's item names each checked
// as an item name, so that no cell can add a line or a command of its own.
bool frmExtractItems::RowCommand(int row, std::string& arguments, std::string& followUp) {
  const TextList cells = ctlBatch1.GetRowValues(row);
  const std::string input = Trim(RowCell(cells, kInputColumn));
  const std::string output = Trim(RowCell(cells, kOutputTableColumn));
  const std::string items = RowCell(cells, kItemsColumn);
  const std::string field = Text(texts::kItemS);
  // Each word of the cell must pass the item-name check. The first one that fails stops the row
  // with the reason given for it.
  for (const std::string& item : NonEmptyWords(items)) {
    if (auto why = vmacnames::CheckTableItemName(field, item)) {
      Warn("Row " + std::to_string(row) + " cannot run.\r\n" + *why);
      return false;
    }
  }
  // No answer means the cell names no item, and the row does not run.
  auto answer = tables::PullItemsAnswer(items);
  if (!answer) {
    Warn("Row " + std::to_string(row) + " cannot run.\r\n" + field + ": no item is checked.");
    return false;
  }
  // The command line takes the two trimmed table names, and the item answers go separately into
  // followUp.
  arguments = input + " " + output;
  followUp = *answer;
  return true;
}

std::optional<TextList> frmExtractItems::CellsFromSavedRow(const std::string& rowLine, const std::string& answers) {
  const TextList words = platform::rt::Split(rowLine, " ");
  // Only a line of exactly three words, starting with PULLITEMS or the older word in either case,
  // is read as a row. Any other line gives an empty list, not an empty optional.
  if (words.size() != 3 || (UCase(words[0]) != "PULLITEMS" && UCase(words[0]) != kOldToolName)) return TextList{};
  TextList items;
  // The answers are read up to the first "end" in any case, with empty parts skipped. For example,
  // "PULLITEMS a b" with "X; Y;end" gives {a, b, "X Y"}.
  for (const std::string& part : platform::rt::Split(answers, ";")) {
    const std::string name = Trim(part);
    if (UCase(name) == "END") break;
    if (!name.empty()) items.push_back(name);
  }
  if (items.empty()) return std::nullopt;  // a row without its items is passed over
  return TextList{words[1], words[2], platform::rt::Join(items, " ")};
}

}  // namespace bkedit
