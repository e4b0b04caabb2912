/*
 * Keeps a grid of text cells with per-cell and per-column alignment, column widths, row heights
 * and a current cell that the keyboard moves. Cell text lives in one vector laid out row by row,
 * so row r, column c sits at r × cols + c, as Resize builds it. Beside it is an equally sized
 * vector of alignments. Column and row vectors are resized in step whenever Resize, AddItem or
 * RemoveItem changes the shape, and every change to cell text increments cellsVersion_. Changing
 * the current cell goes through MoveTo, which raises LeaveCell and EnterCell around the change.
 */
#include "platform/ui/Grid.h"

#include <algorithm>

#include "Internal.h"

namespace platform::ui {
namespace {
// Widths and heights are in twips, as SetColWidth and SetRowHeight take them; new columns and rows
// get these sizes.
constexpr double kDefaultColWidth = 960;
constexpr double kDefaultRowHeight = 240;
}  // namespace

MSFlexGrid::MSFlexGrid(Form* form, std::string name, int index) : Control(form, std::move(name), index) {
  SetDesignSize(4800, 2400);
  SetDesignColours(vbWindowBackground, vbWindowText);
  cells_.assign(std::size_t(rows_) * cols_, std::string());
  // -1 means the cell has no alignment of its own, and CellAlignment falls back to the column's.
  align_.assign(cells_.size(), -1);
  colAlign_.assign(cols_, flexAlignGeneral);
  colWidth_.assign(cols_, kDefaultColWidth);
  rowHeight_.assign(rows_, kDefaultRowHeight);
}

void MSFlexGrid::SetBackColorFixed(long v) {
  ColourValue(v);  // validates
  backColorFixed_ = v;
}
void MSFlexGrid::SetForeColorFixed(long v) {
  ColourValue(v);
  foreColorFixed_ = v;
}
void MSFlexGrid::SetBackColorSel(long v) {
  ColourValue(v);
  backColorSel_ = v;
}
void MSFlexGrid::SetForeColorSel(long v) {
  ColourValue(v);
  foreColorSel_ = v;
}
void MSFlexGrid::SetBackColorBkg(long v) {
  ColourValue(v);
  backColorBkg_ = v;
}

// Builds new vectors at the new shape and moves across only the block both shapes share. Going
// from 3×4 to 2×5 keeps rows 0–1 and columns 0–3 at r × 5 + c, leaves column 4 empty and drops row
// 2. Column and row vectors keep their leading entries and pad with defaults.
void MSFlexGrid::Resize(int rows, int cols) {
  std::vector<std::string> cells(std::size_t(rows) * cols);
  std::vector<int> align(cells.size(), -1);
  for (int r = 0; r < std::min(rows, rows_); ++r)
    for (int c = 0; c < std::min(cols, cols_); ++c) {
      cells[std::size_t(r) * cols + c] = std::move(cells_[At(r, c)]);
      align[std::size_t(r) * cols + c] = align_[At(r, c)];
    }
  cells_ = std::move(cells);
  ++cellsVersion_;
  align_ = std::move(align);
  colAlign_.resize(cols, flexAlignGeneral);
  colWidth_.resize(cols, kDefaultColWidth);
  rowHeight_.resize(rows, kDefaultRowHeight);
  rows_ = rows;
  cols_ = cols;
  // std::max(0, …) keeps the upper bound at 0 or more for a grid with no rows or columns, since
  // std::clamp needs hi ≥ lo.
  row_ = std::clamp(row_, 0, std::max(0, rows_ - 1));
  col_ = std::clamp(col_, 0, std::max(0, cols_ - 1));
}

void MSFlexGrid::SetRows(int n) {
  // A row count below fixedRows_ is refused, so the fixed rows always fit in the grid.
  if (n < 0 || n < fixedRows_) detail::Fail(kInvalidPropertyValue);
  Resize(n, cols_);
}

void MSFlexGrid::SetCols(int n) {
  if (n < 0 || n < fixedCols_) detail::Fail(kInvalidPropertyValue);
  Resize(rows_, n);
}

void MSFlexGrid::SetFixedRows(int n) {
  // At least one row must stay non-fixed, and a current row inside the new fixed band moves to the
  // first non-fixed row.
  if (n < 0 || n >= rows_) detail::Fail(kInvalidPropertyValue);
  fixedRows_ = n;
  if (row_ < n) row_ = n;
}

void MSFlexGrid::SetFixedCols(int n) {
  if (n < 0 || n >= cols_) detail::Fail(kInvalidPropertyValue);
  fixedCols_ = n;
  if (col_ < n) col_ = n;
}

void MSFlexGrid::CheckCell(int row, int col) const {
  if (row < 0 || row >= rows_ || col < 0 || col >= cols_) detail::Fail(kInvalidPropertyArrayIndex);
}

double MSFlexGrid::ColWidth(int col) const {
  if (col < 0 || col >= cols_) detail::Fail(kInvalidPropertyArrayIndex);
  return colWidth_[col];
}

void MSFlexGrid::SetColWidth(int col, double twips) {
  if (col < 0 || col >= cols_) detail::Fail(kInvalidPropertyArrayIndex);
  if (twips < 0) detail::Fail(kInvalidPropertyValue);
  colWidth_[col] = twips;
}

double MSFlexGrid::RowHeight(int row) const {
  if (row < 0 || row >= rows_) detail::Fail(kInvalidPropertyArrayIndex);
  return rowHeight_[row];
}

void MSFlexGrid::SetRowHeight(int row, double twips) {
  if (row < 0 || row >= rows_) detail::Fail(kInvalidPropertyArrayIndex);
  if (twips < 0) detail::Fail(kInvalidPropertyValue);
  rowHeight_[row] = twips;
}

// The reference points into cells_, so it no longer holds after Resize, AddItem or RemoveItem
// rebuild or shift that vector.
const std::string& MSFlexGrid::TextMatrix(int row, int col) const {
  CheckCell(row, col);
  return cells_[At(row, col)];
}

void MSFlexGrid::SetTextMatrix(int row, int col, std::string text) {
  CheckCell(row, col);
  cells_[At(row, col)] = std::move(text);
  ++cellsVersion_;
}

void MSFlexGrid::EditTextMatrix(int row, int col, std::size_t at, std::size_t removed, std::string_view inserted) {
  CheckCell(row, col);
  std::string& cell = cells_[At(row, col)];
  // at and removed count bytes of the cell, and the test removed > size − at avoids overflowing at
  // + removed. For "abcd", at 1, removed 2 and inserted "X", the cell becomes "aXd".
  if (at > cell.size() || removed > cell.size() - at) detail::Fail(kInvalidCall);
  cell.replace(at, removed, inserted);
  ++cellsVersion_;
}

const std::string& MSFlexGrid::TextArray(int index) const {
  // index is the flat row-major position, so with 4 columns index 6 is row 1, column 2.
  if (index < 0 || index >= rows_ * cols_) detail::Fail(kInvalidPropertyArrayIndex);
  return cells_[index];
}

void MSFlexGrid::SetTextArray(int index, std::string text) {
  if (index < 0 || index >= rows_ * cols_) detail::Fail(kInvalidPropertyArrayIndex);
  cells_[index] = std::move(text);
  ++cellsVersion_;
}

void MSFlexGrid::MoveTo(int row, int col) {
  CheckCell(row, col);
  if (row == row_ && col == col_) return;
  EventScope scope;
  // LeaveCell runs while row_ and col_ still name the old cell, and EnterCell runs after they name
  // the new one.
  LeaveCell();
  row_ = row;
  col_ = col;
  EnterCell();
}

void MSFlexGrid::SetRow(int row) { MoveTo(row, col_); }
void MSFlexGrid::SetCol(int col) { MoveTo(row_, col); }

void MSFlexGrid::AddItem(std::string_view item, int index) {
  if (index < -1 || index > rows_) detail::Fail(kInvalidPropertyArrayIndex);
  int at = index == -1 ? rows_ : index;
  std::vector<std::string> row(cols_);
  std::size_t start = 0;
  // Fields are split on tabs, one per column. Extra fields are ignored and missing ones stay
  // empty, so with 3 columns "a\tb" gives "a", "b" and "". After the last field, start passes
  // item.size(), which ends the loop.
  for (int c = 0; c < cols_ && start <= item.size(); ++c) {
    std::size_t tab = item.find('\t', start);
    if (tab == std::string_view::npos) tab = item.size();
    row[c] = std::string(item.substr(start, tab - start));
    start = tab + 1;
  }
  cells_.insert(cells_.begin() + std::ptrdiff_t(at) * cols_, std::make_move_iterator(row.begin()),
                std::make_move_iterator(row.end()));
  ++cellsVersion_;
  align_.insert(align_.begin() + std::ptrdiff_t(at) * cols_, cols_, -1);
  rowHeight_.insert(rowHeight_.begin() + at, kDefaultRowHeight);
  ++rows_;
}

void MSFlexGrid::RemoveItem(int index) {
  if (index < 0 || index >= rows_) detail::Fail(kInvalidPropertyArrayIndex);
  // Fixed rows cannot be removed, and neither can a row whose removal would leave only fixed rows;
  // with one fixed row and two rows, removing fails.
  if (index < fixedRows_ || rows_ - 1 <= fixedRows_) detail::Fail(kCannotRemoveLastRow);
  cells_.erase(cells_.begin() + std::ptrdiff_t(index) * cols_, cells_.begin() + std::ptrdiff_t(index + 1) * cols_);
  ++cellsVersion_;
  align_.erase(align_.begin() + std::ptrdiff_t(index) * cols_, align_.begin() + std::ptrdiff_t(index + 1) * cols_);
  rowHeight_.erase(rowHeight_.begin() + index);
  --rows_;
  row_ = std::min(row_, rows_ - 1);
}

void MSFlexGrid::Clear() {
  for (auto& c : cells_) c.clear();
  ++cellsVersion_;
}

int MSFlexGrid::CellAlignment() const {
  CheckCell(row_, col_);
  int a = align_[At(row_, col_)];
  return a < 0 ? colAlign_[col_] : a;
}

void MSFlexGrid::SetCellAlignment(int alignment) {
  CheckCell(row_, col_);
  if (alignment < flexAlignLeftTop || alignment > flexAlignGeneral) detail::Fail(kInvalidPropertyValue);
  align_[At(row_, col_)] = alignment;
}

int MSFlexGrid::ColAlignment(int col) const {
  if (col < 0 || col >= cols_) detail::Fail(kInvalidPropertyArrayIndex);
  return colAlign_[col];
}

void MSFlexGrid::SetColAlignment(int col, int alignment) {
  if (col < 0 || col >= cols_) detail::Fail(kInvalidPropertyArrayIndex);
  if (alignment < flexAlignLeftTop || alignment > flexAlignGeneral) detail::Fail(kInvalidPropertyValue);
  colAlign_[col] = alignment;
}

// Sums the widths of the columns left of the current one; with widths 960 and 1200, column 2
// starts at 2160.
double MSFlexGrid::CellLeft() const {
  CheckCell(row_, col_);
  double x = 0;
  for (int c = 0; c < col_; ++c) x += colWidth_[c];
  return x;
}

double MSFlexGrid::CellTop() const {
  CheckCell(row_, col_);
  double y = 0;
  for (int r = 0; r < row_; ++r) y += rowHeight_[r];
  return y;
}

// The arrows move the current cell by one; PageDown and PageUp by the rows
// the grid shows below its headings; Home and End to the row's first and last
// cell, with Ctrl to the grid's first and last cell.
bool MSFlexGrid::UserKeyDown(int keyCode, int shift) {
  int row = row_, col = col_;
  const bool ctrl = (shift & vbCtrlMask) != 0;
  // Counts the whole rows, from the current row down, that fit in the control's height below the
  // fixed rows. With height 2400, one fixed row and all rows 240, room is 2160 and nine rows fit.
  // The count is at least one, so PageDown always moves.
  auto page = [this] {
    double room = HeightTwips();
    for (int r = 0; r < fixedRows_ && r < rows_; ++r) room -= RowHeight(r);
    int shown = 0;
    for (int r = std::max(row_, fixedRows_); r < rows_ && room >= RowHeight(r); ++r, ++shown) room -= RowHeight(r);
    return std::max(1, shown);
  };
  switch (keyCode) {
    case vbKeyUp: row = row - 1; break;
    case vbKeyDown: row = row + 1; break;
    case vbKeyLeft: col = col - 1; break;
    case vbKeyRight: col = col + 1; break;
    case vbKeyPageDown: row = row + page(); break;
    case vbKeyPageUp: row = row - page(); break;
    case vbKeyHome:
      col = fixedCols_;
      if (ctrl) row = fixedRows_;
      break;
    case vbKeyEnd:
      col = cols_ - 1;
      if (ctrl) row = rows_ - 1;
      break;
    default: return false;
  }
  // The new cell is kept out of the fixed rows and columns. If no non-fixed cell exists, the move
  // is skipped but the key still counts as handled.
  row = std::clamp(row, fixedRows_, std::max(fixedRows_, rows_ - 1));
  col = std::clamp(col, fixedCols_, std::max(fixedCols_, cols_ - 1));
  if (rows_ > fixedRows_ && cols_ > fixedCols_) MoveTo(row, col);
  return true;
}

// Rows are joined with newlines and cells with tabs, the same tab form AddItem reads.
std::string MSFlexGrid::DisplayText() const {
  std::string out;
  for (int r = 0; r < rows_; ++r) {
    if (r) out += '\n';
    for (int c = 0; c < cols_; ++c) {
      if (c) out += '\t';
      out += cells_[At(r, c)];
    }
  }
  return out;
}

}  // namespace platform::ui
