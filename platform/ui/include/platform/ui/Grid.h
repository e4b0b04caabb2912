#pragma once
// The grid control: rows and columns of text cells, fixed rows and columns,
// the current cell, cell text by row and column or by flat index
// (row x Cols + col), and cell geometry in twips.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Control.h"

namespace platform::ui {

class MSFlexGrid : public Control {
 public:
  MSFlexGrid(Form* form, std::string name, int index = -1);
  const char* TypeName() const override { return "MSFlexGrid"; }
  bool CanHaveFocus() const noexcept override { return true; }

  // Changing Rows or Cols keeps the cells that remain. RuntimeError 380
  // below the fixed rows or columns (or below 0).
  int Rows() const noexcept { return rows_; }
  void SetRows(int n);
  int Cols() const noexcept { return cols_; }
  void SetCols(int n);
  int FixedRows() const noexcept { return fixedRows_; }
  void SetFixedRows(int n);  // RuntimeError 380 unless below Rows
  int FixedCols() const noexcept { return fixedCols_; }
  void SetFixedCols(int n);  // RuntimeError 380 unless below Cols

  // Width of a column and height of a row in twips (960 and 240 by default).
  // RuntimeError 381 for a bad row or column.
  double ColWidth(int col) const;
  void SetColWidth(int col, double twips);
  double RowHeight(int row) const;
  void SetRowHeight(int row, double twips);

  // Cell text; RuntimeError 381 for a cell outside the grid.
  const std::string& TextMatrix(int row, int col) const;
  void SetTextMatrix(int row, int col, std::string text);
  // Changes a cell's text where it is: `removed` characters at `at` become
  // `inserted` (what a key did to a copy of the text kept in the cell), at
  // the cost of the change, not of the whole text. RuntimeError 381 outside
  // the grid, 5 for a change beyond the cell's text.
  void EditTextMatrix(int row, int col, std::size_t at, std::size_t removed, std::string_view inserted);
  // A number that changes whenever any cell's text, or the cells, change:
  // one who wrote cells can tell whether they still hold what it wrote.
  unsigned long CellsVersion() const noexcept { return cellsVersion_; }
  // By flat index row x Cols + col.
  const std::string& TextArray(int index) const;
  void SetTextArray(int index, std::string text);
  // The current cell's text.
  const std::string& Text() const { return TextMatrix(row_, col_); }
  void SetText(std::string text) { SetTextMatrix(row_, col_, std::move(text)); }

  // The current cell. A change raises LeaveCell (on the old cell), then
  // EnterCell. RuntimeError 381 outside the grid.
  int Row() const noexcept { return row_; }
  void SetRow(int row);
  int Col() const noexcept { return col_; }
  void SetCol(int col);

  // Adds a row whose cells are the TAB-separated parts of item (at the end,
  // or before row index). RuntimeError 381 for an index beyond the rows.
  void AddItem(std::string_view item, int index = -1);
  // Removes a row; RuntimeError 381 for a bad row, 30015 when it would
  // leave no row below the fixed ones.
  void RemoveItem(int index);
  void Clear();  // empties every cell

  // The current cell's alignment (flexAlign...).
  int CellAlignment() const;
  void SetCellAlignment(int alignment);
  int ColAlignment(int col) const;
  void SetColAlignment(int col, int alignment);

  // The current cell's position within the grid and its size, in twips:
  // left is the sum of the widths of the columns before it, top the sum of
  // the heights of the rows above it.
  double CellLeft() const;
  double CellTop() const;
  double CellWidth() const { return ColWidth(col_); }
  double CellHeight() const { return RowHeight(row_); }

  bool WordWrap() const noexcept { return wordWrap_; }
  void SetWordWrap(bool v) noexcept { wordWrap_ = v; }

  // Colours of the fixed cells, of the current cell and of the area beyond
  // the cells (BackColor and ForeColor are the other cells'). RuntimeError
  // 380 for a value that is no colour.
  long BackColorFixed() const noexcept { return backColorFixed_; }
  void SetBackColorFixed(long v);
  long ForeColorFixed() const noexcept { return foreColorFixed_; }
  void SetForeColorFixed(long v);
  long BackColorSel() const noexcept { return backColorSel_; }
  void SetBackColorSel(long v);
  long ForeColorSel() const noexcept { return foreColorSel_; }
  void SetForeColorSel(long v);
  long BackColorBkg() const noexcept { return backColorBkg_; }
  void SetBackColorBkg(long v);

  // A cell the program has marked (a batch grid's failed check or run); a
  // display shows it in the highlight colours. None in a plain grid.
  virtual bool CellMarked(int /*row*/, int /*col*/) const { return false; }

  Event<> EnterCell;
  Event<> LeaveCell;

 protected:
  // Arrow keys move the current cell among the cells that are not fixed.
  bool UserKeyDown(int keyCode, int shift) override;
  std::string DisplayText() const override;

 private:
  friend class ScriptedUser;
  friend class UserActions;
  void Resize(int rows, int cols);
  void MoveTo(int row, int col);
  void CheckCell(int row, int col) const;
  std::size_t At(int row, int col) const noexcept { return std::size_t(row) * cols_ + col; }

  int rows_ = 2, cols_ = 2, fixedRows_ = 1, fixedCols_ = 1;
  int row_ = 1, col_ = 1;
  std::vector<std::string> cells_;
  unsigned long cellsVersion_ = 0;  // changed with cells_ (CellsVersion)
  std::vector<int> align_;  // per cell, -1 for the column's
  std::vector<int> colAlign_;
  std::vector<double> colWidth_;
  std::vector<double> rowHeight_;
  bool wordWrap_ = false;
  long backColorFixed_ = vbButtonFace, foreColorFixed_ = vbButtonText;
  long backColorSel_ = vbHighlight, foreColorSel_ = vbHighlightText;
  long backColorBkg_ = vbApplicationWorkspace;
};

}  // namespace platform::ui
