/*
 * Implements the batch grid on the flex grid: it parses the design lists per column, builds the
 * grid from them, reads and writes cells with per-cell marks, builds the run argument strings, and
 * turns keys into the control's events. The flex grid's EnterCell, LeaveCell and LostFocus hooks
 * call OnEnterCell and FinishEdit. While moving_ is set, OnEnterCell does nothing, so only user
 * moves reset the selection anchor and raise RowSelected. The selection is the rectangle between
 * the anchor (anchorRow_, anchorCol_) and the current cell. Typing rewrites the current cell with
 * editing_ set, and FinishEdit turns the ended edit into PendingCount and CellsEdited. The row and
 * column checks compare against the built grid's Rows and Cols, so InitGrid has to run after
 * colcount is set.
 */
#include "platform/batchgrid/ctlBatch.h"

#include "platform/batchgrid/BatchGridObject.h"
#include "platform/rt/Error.h"
#include "platform/rt/ScopedValue.h"
#include "platform/rt/Numbers.h"
#include "platform/rt/Text.h"
#include "platform/rt/TextScan.h"
#include "platform/ui/Constants.h"

namespace platform::batchgrid {

namespace {

// Width of the row-number column in twips; it is taken off the grid width before the column
// percentages are shared out.
constexpr double kRowHeaderTwips = 360;

// Splits at LF and drops one trailing CR per line, so CR LF and bare LF both work. Empty text
// gives no lines. A trailing break gives a last empty line ("a\r\nb\r\n" gives a, b, "").
TextList SplitLines(std::string_view text) {
  TextList lines;
  if (text.empty()) return lines;
  std::size_t start = 0;
  for (;;) {
    std::size_t nl = text.find('\n', start);
    std::string_view line = text.substr(start, nl == std::string_view::npos ? text.npos : nl - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return lines;
}

// Line k (from 1) of a design list; "" past its end.
std::string LineOf(const TextList& lines, int k) {
  // A k of 0 or below, or past the end, gives an empty line rather than an index error.
  return k >= 1 && k <= static_cast<int>(lines.size()) ? lines[k - 1] : std::string();
}

// Every error the control raises names "BatchGrid.ctlBatch" as its source.
[[noreturn]] void Fail(rt::ErrorNumber number) { rt::Raise(number, "BatchGrid.ctlBatch"); }

}  // namespace

// Entering a cell updates the anchor and may raise RowSelected; leaving a cell or the control ends
// an edit in progress.
ctlBatch::ctlBatch(ui::Form* form, std::string name, int index) : ui::MSFlexGrid(form, std::move(name), index) {
  EnterCell = [this] { OnEnterCell(); };
  LeaveCell = [this] { FinishEdit(); };
  LostFocus = [this] { FinishEdit(); };
}

void ctlBatch::Setcolcount(int n) {
  // The check comes before the assignment, so a failed put keeps the old count.
  if (n < 1) Fail(rt::kInvalidPropertyValue);
  colcount_ = n;
}

void ctlBatch::Setcolcaptions(std::string v) {
  colcaptions_ = std::move(v);
  // Captions are rewritten only when the grid is built for the current count (colcount 3 needs 4
  // Cols, with column 0); otherwise they wait for InitGrid.
  if (Cols() == colcount_ + 1) {
    TextList captions = Captions();
    for (int c = 1; c <= colcount_; ++c) SetTextMatrix(0, c, LineOf(captions, c));
  }
}

TextList ctlBatch::Captions() const {
  TextList lines = SplitLines(colcaptions_);
  // Missing lines become "" and extra lines are dropped, so index c - 1 is valid for each column
  // 1..colcount; max guards a count of 0.
  lines.resize(std::max(colcount_, 0));
  return lines;
}

TextList ctlBatch::Defaults() const {
  TextList lines = SplitLines(defvalues_);
  lines.resize(std::max(colcount_, 0));
  return lines;
}

std::vector<bool> ctlBatch::Required() const {
  TextList lines = SplitLines(colrequired_);
  std::vector<bool> required(std::max(colcount_, 0));
  // A column is required only when its line is "y" after trimming and lowercasing: "Y " counts,
  // "yes" and a missing line do not.
  for (int c = 1; c <= colcount_; ++c)
    required[c - 1] = rt::LCase(rt::Trimmed(LineOf(lines, c), rt::TrimChars::kSpacesAndTabs)) == "y";
  return required;
}

TextList ctlBatch::Locks() const {
  TextList lines = SplitLines(collocks_);
  lines.resize(std::max(colcount_, 0));
  return lines;
}

void ctlBatch::InitGrid() {
  if (colcount_ < 1) Fail(rt::kInvalidPropertyValue);
  // Cleared without FinishEdit, so a rebuild raises no CellsEdited; ResetGrid calls FinishEdit
  // first when the edit should be reported.
  editing_ = false;
  {
    // moving_ is held through the resize, so any EnterCell the setters raise leaves the anchor and
    // lastRow_ alone.
    rt::ScopedValue moving(moving_, true);
    SetFixedRows(0);
    SetFixedCols(0);
    SetRows(2);
    SetCols(colcount_ + 1);
    SetFixedRows(1);
    SetFixedCols(1);
    SetRow(1);
    SetCol(1);
  }
  TextList captions = Captions();
  TextList defaults = Defaults();
  SetTextMatrix(0, 0, "");
  for (int c = 1; c <= colcount_; ++c) {
    SetTextMatrix(0, c, captions[c - 1]);
    SetTextMatrix(1, c, defaults[c - 1]);
  }
  WriteRowNumbers();
  ApplyColumnWidths();
  // After the rebuild the selection is cell (1, 1), with nothing pending and no marks.
  anchorRow_ = anchorCol_ = 1;
  lastRow_ = 1;
  pending_ = 0;
  marks_.clear();
}

void ctlBatch::WriteRowNumbers() {
  // All rows are renumbered, because adding or removing a row shifts the numbers below it.
  for (int r = 1; r < Rows(); ++r) SetTextMatrix(r, 0, std::to_string(r));
}

void ctlBatch::ApplyColumnWidths() {
  SetColWidth(0, kRowHeaderTwips);
  TextList widths = SplitLines(colwidth_);
  // For example, a width of 3960 gives 3600 usable. Three blank width lines give 33.33% each, 1200
  // twips per column. A line "50" gives 1800, and an unreadable line gives 0.
  double usable = std::max(WidthTwips() - kRowHeaderTwips, 0.0);
  for (int c = 1; c <= colcount_; ++c) {
    std::string w = rt::Trimmed(LineOf(widths, c), rt::TrimChars::kSpacesAndTabs);
    double percent = w.empty() ? 100.0 / colcount_ : rt::ReadFileNumber(w).value_or(0.0);
    SetColWidth(c, usable * percent / 100.0);
  }
}

void ctlBatch::CheckRow(int row) const {
  // Data rows are 1..Rows - 1, row 0 being the captions; with Rows = 2 only row 1 passes.
  if (row < 1 || row >= Rows()) Fail(rt::kInvalidPropertyArrayIndex);
}

void ctlBatch::CheckColumn(GridColumn column) const {
  const int c = ColumnNumber(column);
  // Both bounds are needed because colcount can change after InitGrid without the grid being
  // rebuilt.
  if (c < 1 || c > colcount_ || c >= Cols()) Fail(rt::kInvalidPropertyArrayIndex);
}

void ctlBatch::MoveFromCode(int row, int column) {
  {
    rt::ScopedValue moving(moving_, true);
    // An edit in progress is reported against the cell it was typed in, before the move. Staying
    // on the same cell ends no edit.
    if (row != Row() || column != Col()) {
      FinishEdit();
      SetRow(row);
      SetCol(column);
    }
  }
  // Recording the row here means this code move raises no RowSelected, and the next user move away
  // from it does.
  lastRow_ = row;
}

void ctlBatch::SelectRow(int row) {
  CheckRow(row);
  // Current cell in the last column with the anchor in column 1, so the selection spans the whole
  // row.
  MoveFromCode(row, colcount_);
  anchorRow_ = row;
  anchorCol_ = 1;
}

TextList ctlBatch::GetRowValues(int row) {
  CheckRow(row);
  TextList cells;
  for (int c = 1; c <= colcount_; ++c) cells.push_back(TextMatrix(row, c));
  // Any read of a row counts as the form having seen the user's edits, whichever row it is.
  pending_ = 0;
  return cells;
}

TextList ctlBatch::GetNewRowValues() const { return Defaults(); }

void ctlBatch::AddRow(const TextList& cells) {
  if (colcount_ < 1) Fail(rt::kInvalidPropertyValue);
  // Fewer cells than columns is fine: copying over the defaults leaves the rest at their defaults.
  if (cells.size() > static_cast<std::size_t>(colcount_)) Fail(rt::kInvalidCall);
  TextList values = Defaults();
  std::copy(cells.begin(), cells.end(), values.begin());
  // The grid's own AddItem splits its text at tabs, so the row goes in empty
  // and each cell is written on its own.
  AddItem("");
  const int row = Rows() - 1;
  for (int c = 1; c <= colcount_; ++c) SetTextMatrix(row, c, std::move(values[c - 1]));
  WriteRowNumbers();
  RowsAdded(1);
}

void ctlBatch::RemoveRow(int row) {
  CheckRow(row);
  FinishEdit();
  // With only one data row, removing resets it instead, raising GridReset rather than RowRemoved.
  if (Rows() <= 2) {
    ResetGrid();
    return;
  }
  {
    rt::ScopedValue moving(moving_, true);
    // The flex grid picks the new current cell itself; moving_ keeps that from raising RowSelected
    // here.
    RemoveItem(row);
  }
  std::set<std::pair<int, GridColumn>> kept;
  // Marks on the removed row go, and marks below it move up: removing row 3 turns a mark on (5, c)
  // into (4, c).
  for (auto [r, c] : marks_)
    if (r != row) kept.insert({r > row ? r - 1 : r, c});
  marks_ = std::move(kept);
  WriteRowNumbers();
  anchorRow_ = Row();
  anchorCol_ = Col();
  lastRow_ = Row();
  RowRemoved(row);
}

void ctlBatch::ResetGrid() {
  // The edit in progress is reported before InitGrid drops it.
  FinishEdit();
  InitGrid();
  GridReset();
}

void ctlBatch::SetCurrentCell(GridColumn column, std::string text) {
  CheckColumn(column);
  int first = FirstSelectedRow(), last = LastSelectedRow();
  if (Row() < first || Row() > last) first = last = Row();
  // Each row goes through SetCell, which checks it and clears its mark; selected rows 2..4 write
  // three cells. The CellsVersion recorded just after lets EditCurrentCell tell whether anything
  // else wrote cells since.
  for (int r = first; r <= last; ++r) SetCell(r, column, text);
  written_ = Written{column, first, last, CellsVersion()};
}

void ctlBatch::EditCurrentCell(GridColumn column, const ui::TextEdit& edit, std::string_view text) {
  CheckColumn(column);
  int first = FirstSelectedRow(), last = LastSelectedRow();
  if (Row() < first || Row() > last) first = last = Row();
  // A patch is applied only when these exact cells were the last written and the first cell's
  // length matches the field's length before the key; anything else falls back to writing the
  // whole text.
  const bool holdsTheField = written_ && written_->column == column && written_->first == first &&
                             written_->last == last && written_->version == CellsVersion();
  if (!holdsTheField || TextMatrix(first, ColumnNumber(column)).size() != edit.sizeBefore) {
    SetCurrentCell(column, std::string(text));
    return;
  }
  // Each cell changes as the field did: field "abc" with "x" inserted at 1 gives "axbc" in every
  // selected row. The mark is cleared as SetCell would clear it.
  for (int r = first; r <= last; ++r) {
    marks_.erase({r, column});
    EditTextMatrix(r, ColumnNumber(column), static_cast<std::size_t>(edit.at), static_cast<std::size_t>(edit.removed),
                   edit.inserted);
  }
  // Recording the new version lets the next key patch again.
  written_->version = CellsVersion();
}

std::string ctlBatch::GetCell(int row, GridColumn column) const {
  CheckRow(row);
  CheckColumn(column);
  return TextMatrix(row, ColumnNumber(column));
}

void ctlBatch::SetCell(int row, GridColumn column, std::string text) {
  CheckRow(row);
  CheckColumn(column);
  marks_.erase({row, column});
  SetTextMatrix(row, ColumnNumber(column), std::move(text));
}

void ctlBatch::HighLightCells(int firstRow, GridColumn firstColumn, int lastRow, GridColumn lastColumn) {
  // The range is clipped to rows 1..Rows - 1 and columns 1..colcount, and a reversed range marks
  // nothing. Rows 0..9 on a grid with Rows = 4 mark rows 1..3.
  for (int r = std::max(firstRow, 1); r <= std::min(lastRow, Rows() - 1); ++r)
    for (int c = std::max(ColumnNumber(firstColumn), 1); c <= std::min(ColumnNumber(lastColumn), colcount_); ++c)
      marks_.insert({r, ColumnAt(c)});
}

void ctlBatch::HighLightRow(int row) { HighLightCells(row, ColumnAt(1), row, ColumnAt(colcount_)); }

bool ctlBatch::IsHighlighted(int row, GridColumn column) const { return marks_.count({row, column}) != 0; }

std::string ctlBatch::Argument(int row, GridColumn column, const std::vector<bool>& required) const {
  // An empty cell of a required column comes back empty, and the callers treat that as failure.
  std::string cell = rt::Trimmed(TextMatrix(row, ColumnNumber(column)), rt::TrimChars::kSpacesAndTabs);
  if (cell == kOptionalMarker) return std::string(kOmittedArgument);
  if (cell.empty() && !required[static_cast<std::size_t>(ColumnNumber(column) - 1)])
    return std::string(kOmittedArgument);
  return cell;
}

std::optional<std::string> ctlBatch::GetRowArguments(GridColumn firstColumn, GridColumn lastColumn, int row) {
  CheckRow(row);
  CheckColumn(firstColumn);
  CheckColumn(lastColumn);
  std::vector<bool> required = Required();
  std::string args;
  // For example, cells "a", " ", "<optional>" with column 2 not required give "a # #".
  for (int c = ColumnNumber(firstColumn); c <= ColumnNumber(lastColumn); ++c) {
    std::string word = Argument(row, ColumnAt(c), required);
    if (word.empty()) {
      // The first empty required cell becomes current and the only selected cell; later columns
      // are not checked.
      MoveFromCode(row, c);
      anchorRow_ = row;
      anchorCol_ = c;
      return std::nullopt;
    }
    if (c > ColumnNumber(firstColumn)) args += ' ';
    args += word;
  }
  return args;
}

std::optional<TextList> ctlBatch::GetAllArguments(GridColumn firstColumn, GridColumn lastColumn) {
  TextList all;
  for (int r = 1; r < Rows(); ++r) {
    auto args = GetRowArguments(firstColumn, lastColumn, r);
    // Stops at the first failing row, and the strings of earlier rows are discarded.
    if (!args) return std::nullopt;
    all.push_back(std::move(*args));
  }
  return all;
}

TextList ctlBatch::ReturnCmdsCollection(GridColumn firstColumn, GridColumn lastColumn,
                                        std::string_view separator) const {
  CheckColumn(firstColumn);
  CheckColumn(lastColumn);
  // Every column counts as optional here, so no cell fails and nothing moves. Separator "," with
  // cells "a" and "" gives "a,#".
  std::vector<bool> required(colcount_, false);  // an empty cell is "#" here
  TextList rows;
  for (int r = 1; r < Rows(); ++r) {
    std::string line;
    for (int c = ColumnNumber(firstColumn); c <= ColumnNumber(lastColumn); ++c) {
      if (c > ColumnNumber(firstColumn)) line += separator;
      line += Argument(r, ColumnAt(c), required);
    }
    rows.push_back(std::move(line));
  }
  return rows;
}

bool ctlBatch::CheckOutputColumn(GridColumn column) const {
  CheckColumn(column);
  std::set<std::string> seen;
  for (int r = 1; r < Rows(); ++r) {
    std::string cell = rt::Trimmed(TextMatrix(r, ColumnNumber(column)), rt::TrimChars::kSpacesAndTabs);
    if (cell.empty() || cell == kOmittedArgument || cell == kOptionalMarker) continue;
    // The lowercased text is stored, so "Out.txt" and "out.TXT" collide; the check stops at the
    // first repeat.
    if (!seen.insert(rt::LCase(cell)).second) return false;
  }
  return true;
}

// --- What the user does.

void ctlBatch::OnEnterCell() {
  if (moving_) return;
  // A plain move makes the new cell the anchor; during a Shift+arrow the anchor stays, which
  // extends the selection.
  if (!extending_) {
    anchorRow_ = Row();
    anchorCol_ = Col();
  }
  // Only a change of row raises RowSelected, and reading the row also sets PendingCount back to 0.
  if (Row() != lastRow_) {
    lastRow_ = Row();
    RowSelected(GetRowValues(Row()));
  }
}

void ctlBatch::FinishEdit() {
  if (!editing_) return;
  editing_ = false;
  // Counts ended edits: two edits with no GetRowValues in between leave 2.
  ++pending_;
  int first = FirstSelectedRow(), last = LastSelectedRow();
  if (Row() < first || Row() > last) first = last = Row();
  CellsEdited(first, last, ColumnAt(Col()), ColumnAt(Col()));
}

bool ctlBatch::UserKeyDown(int keyCode, int shift) {
  // Before InitGrid, or when the grid no longer matches colcount, keys go to the plain flex grid.
  if (colcount_ < 1 || Cols() != colcount_ + 1) return MSFlexGrid::UserKeyDown(keyCode, shift);
  bool ctrl = (shift & ui::vbCtrlMask) != 0;
  bool shifted = (shift & ui::vbShiftMask) != 0;
  switch (keyCode) {
    case ui::vbKeyReturn:
      FinishEdit();
      return true;
    case ui::vbKeyUp:
    case ui::vbKeyDown:
    case ui::vbKeyLeft:
    case ui::vbKeyRight: {
      FinishEdit();
      // extending_ is set only while the base class moves the cell, so the EnterCell it raises
      // keeps the anchor when Shift is held. The base gets shift 0 and makes a plain move.
      rt::ScopedValue extending(extending_, shifted);
      MSFlexGrid::UserKeyDown(keyCode, 0);
      return true;
    }
    case ui::vbKeyDelete:
      if (ctrl) {
        // After the removal, or a reset, the texts of whatever row is now current are sent to the
        // form.
        RemoveRow(Row());
        if (Rows() > 1) RowSelected(GetRowValues(Row()));
        return true;
      }
      // An edit in progress is dropped without its own event. Delete then raises one CellsEdited
      // for the whole rectangle and adds 1 to PendingCount.
      editing_ = false;
      for (int r = FirstSelectedRow(); r <= LastSelectedRow(); ++r)
        for (int c = ColumnNumber(FirstSelectedColumn()); c <= ColumnNumber(LastSelectedColumn()); ++c)
          SetCell(r, ColumnAt(c), "");
      ++pending_;
      CellsEdited(FirstSelectedRow(), LastSelectedRow(), FirstSelectedColumn(), LastSelectedColumn());
      return true;
    case ui::vbKeyInsert:
      // Insert acts as Ctrl+N.
      ctrl = true;
      [[fallthrough]];
    case 'N':
      if (!ctrl) return false;
      FinishEdit();
      // AddRow raises RowsAdded. The new last row then becomes current at column 1 and is sent
      // with RowSelected.
      AddRow(Defaults());  // every column's default, the first one's too
      MoveFromCode(Rows() - 1, 1);
      anchorRow_ = Row();
      anchorCol_ = 1;
      RowSelected(GetRowValues(Row()));
      return true;
    case ui::vbKeySpace:
      if (!ctrl) return false;
      FinishEdit();
      {
        // The selected columns are taken before the move changes them. The anchor goes to row 1
        // and the current cell to the last row, so the selection spans every row of those columns.
        const GridColumn first = FirstSelectedColumn(), last = LastSelectedColumn();
        anchorRow_ = 1;
        anchorCol_ = ColumnNumber(first);
        MoveFromCode(Rows() - 1, ColumnNumber(last));
        ColumnsSelected(first, last);
      }
      return true;
    case 'R':
      if (!ctrl) return false;
      ResetGrid();
      return true;
    case 'S':
      if (!ctrl) return false;
      FinishEdit();
      SaveRequested();
      return true;
    case 'O':
      if (!ctrl) return false;
      FinishEdit();
      LoadRequested();
      return true;
    default:
      return false;
  }
}

void ctlBatch::UserKeyPress(int keyAscii) {
  // Keys are ignored before InitGrid, on the caption row and on the row-number column.
  if (colcount_ < 1 || Row() < 1 || Col() < 1) return;
  if (keyAscii == ui::vbKeyBack) {
    // Backspace works only during an edit: it drops the last character and writes every selected
    // row.
    if (!editing_) return;
    std::string text = TextMatrix(Row(), Col());
    if (!text.empty()) text.pop_back();
    SetCurrentCell(ColumnAt(Col()), text);
    return;
  }
  if (keyAscii < 32) return;
  // The first character replaces the cell's text, and later ones append: cell "abc", then "x" and
  // "y", gives "x", then "xy".
  std::string text = editing_ ? TextMatrix(Row(), Col()) : std::string();
  text += static_cast<char>(keyAscii);
  editing_ = true;
  SetCurrentCell(ColumnAt(Col()), text);
}

}  // namespace platform::batchgrid

namespace platform::batchgrid {

ctlBatch::~ctlBatch() {
  // Callers may still hold the face, so it is detached; their calls then raise 424 instead of
  // reaching this grid.
  if (face_) face_->Detach();
}

com::Ptr<com::IDispatch> ctlBatch::Object() {
  // Created on the first call and reused, so every caller gets the same face.
  if (!face_) face_ = com::Make<BatchGridObject>(this);
  return com::AsDispatch(face_);
}

}  // namespace platform::batchgrid
