#pragma once
// ctlBatch (ProgID-style name "BatchGrid.ctlBatch"): the batch grid of the
// tool forms. One row is one run of a tool, one column one parameter, under a
// caption row; column 0 shows the row numbers. Rows and columns are numbered
// from 1, and Rows() / RowCount() count the caption row (2 = one row).
// The cells are reached by a row number and a GridColumn (GridColumn.h).
//
// The form sets the design properties (colcount, colcaptions, defvalues,
// toolname, colwidth, colrequired, collocks: lists with one line per column,
// separated by CR LF), then calls InitGrid, which leaves one row at the
// defaults. A default "<optional>" marks an optional parameter.
//
// The control is a flex grid, so a person (or the scripted user) clicks its
// cells and types into them. Keys on the grid:
//   characters      replace the current cell's text, then append to it
//   Backspace       removes the last character of the cell being typed
//   Enter, arrows,  end the edit (CellsEdited); arrows move the current cell
//   leaving the grid
//   Shift+arrows    extend the selection; typing writes every selected row
//   Delete          empties the selected cells (CellsEdited)
//   Ctrl+Space      selects the columns of the selection over all rows
//                   (ColumnsSelected)
//   Insert, Ctrl+N  adds a row at the defaults (RowsAdded, RowSelected)
//   Ctrl+Delete     removes the current row (RowRemoved), or resets the last
//                   one (GridReset)
//   Ctrl+R          resets the grid to one row at the defaults (GridReset)
//   Ctrl+S, Ctrl+O  ask the form to save (SaveRequested) or load
//                   (LoadRequested) the rows
// A current row changed by the user raises RowSelected with the row's texts.
//
// Object() is the control's automation face: the members by dispatch id and
// by name that the framework routines call late-bound.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/batchgrid/GridColumn.h"
#include "platform/com/Object.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Grid.h"

namespace platform::batchgrid {

using TextList = std::vector<std::string>;

// The default text that marks an optional parameter, and what it is sent as.
inline constexpr std::string_view kOptionalMarker = "<optional>";
inline constexpr std::string_view kOmittedArgument = "#";

class BatchGridObject;

class ctlBatch : public ui::MSFlexGrid {
 public:
  ctlBatch(ui::Form* form, std::string name, int index = -1);
  ~ctlBatch() override;
  const char* TypeName() const override { return "ctlBatch"; }

  // --- Design properties (line-break separated lists, one line per column).
  int colcount() const noexcept { return colcount_; }
  void Setcolcount(int n);  // RuntimeError 380 below 1
  const std::string& colcaptions() const noexcept { return colcaptions_; }
  void Setcolcaptions(std::string v);  // also renames the caption row of a built grid
  const std::string& defvalues() const noexcept { return defvalues_; }
  void Setdefvalues(std::string v) { defvalues_ = std::move(v); }
  const std::string& toolname() const noexcept { return toolname_; }
  void Settoolname(std::string v) { toolname_ = std::move(v); }
  const std::string& colwidth() const noexcept { return colwidth_; }
  void Setcolwidth(std::string v) { colwidth_ = std::move(v); }
  const std::string& colrequired() const noexcept { return colrequired_; }
  void Setcolrequired(std::string v) { colrequired_ = std::move(v); }
  const std::string& collocks() const noexcept { return collocks_; }
  void Setcollocks(std::string v) { collocks_ = std::move(v); }

  // Builds the grid from the design properties: the caption row, one row at
  // the defaults, the column widths. RuntimeError 380 when colcount is below 1.
  void InitGrid();
  bool GridCanInitialize() const noexcept { return colcount_ >= 1; }

  // --- Rows, cells and the selection.
  int RowCount() const noexcept { return Rows(); }
  int GetLastRow() const noexcept { return Rows(); }
  int CurrentRow() const noexcept { return Row(); }
  GridColumn CurrentColumn() const noexcept { return ColumnAt(Col()); }
  int FirstSelectedRow() const noexcept { return std::min(anchorRow_, Row()); }
  int LastSelectedRow() const noexcept { return std::max(anchorRow_, Row()); }
  GridColumn FirstSelectedColumn() const noexcept { return ColumnAt(std::min(anchorCol_, Col())); }
  GridColumn LastSelectedColumn() const noexcept { return ColumnAt(std::max(anchorCol_, Col())); }
  // Cell edits the user made since the form last read a row (GetRowValues);
  // above 0 asks the form to show the current row again.
  int PendingCount() const noexcept { return pending_; }

  // Makes the row current and selects it (all columns). RuntimeError 381 for
  // a row outside 1 .. RowCount() - 1.
  void SelectRow(int row);
  // A row's cell texts in column order (also resets PendingCount).
  TextList GetRowValues(int row);
  // The default texts of a new row.
  TextList GetNewRowValues() const;
  // Appends a row: one text per column from column 1, each kept as it is
  // (a tab or line break inside a cell stays in that cell); missing cells
  // take their defaults. RuntimeError 5 for more cells than columns. Raises
  // RowsAdded(1).
  void AddRow(const TextList& cells);
  // Removes a row; the last row left is reset to the defaults instead.
  // Raises RowRemoved(row).
  void RemoveRow(int row);
  // Back to one row at the defaults; raises GridReset.
  void ResetGrid();
  // Writes a column of the current row and of every other selected row.
  void SetCurrentCell(GridColumn column, std::string text);
  // The same for a field whose text a key changed (`edit`), `text` now: when
  // these cells hold what SetCurrentCell or this last wrote there (the same
  // column and rows, no cell written since), each is changed as the key
  // changed the field, at the cost of the change; otherwise the text is
  // written whole.
  void EditCurrentCell(GridColumn column, const ui::TextEdit& edit, std::string_view text);
  // A field changed without writing the grid (the form not synchronising):
  // the next EditCurrentCell writes whole.
  void ForgetWrittenCells() noexcept { written_.reset(); }
  std::string GetCell(int row, GridColumn column) const;
  void SetCell(int row, GridColumn column, std::string text);

  // Marks cells (checks that failed) and rows (runs that failed). A mark
  // goes when its cell is written.
  void HighLightCells(int firstRow, GridColumn firstColumn, int lastRow, GridColumn lastColumn);
  void HighLightRow(int row);
  bool IsHighlighted(int row, GridColumn column) const;
  bool CellMarked(int row, int col) const override { return IsHighlighted(row, ColumnAt(col)); }

  // --- Arguments of the runs.
  // One row's argument string: its cells from firstColumn to lastColumn,
  // trimmed and joined by single blanks; a cell at "<optional>", and an empty
  // cell of an optional column, give "#". Nothing when a required cell is
  // empty; that cell becomes current.
  std::optional<std::string> GetRowArguments(GridColumn firstColumn, GridColumn lastColumn, int row);
  // The argument strings of every row in row order, or nothing as above.
  std::optional<TextList> GetAllArguments(GridColumn firstColumn, GridColumn lastColumn);
  // Per row, the cells of the columns joined by the separator ("#" for an
  // omitted cell), in row order.
  TextList ReturnCmdsCollection(GridColumn firstColumn, GridColumn lastColumn, std::string_view separator) const;
  // False when two rows name the same output dataset in the column (compared
  // without regard to case; "#", empty and "<optional>" cells are left out):
  // the second run would overwrite the first one's output.
  bool CheckOutputColumn(GridColumn column) const;

  // The parsed design lists (line k is column k).
  TextList Captions() const;
  TextList Defaults() const;
  std::vector<bool> Required() const;
  TextList Locks() const;

  // The automation face: members by dispatch id and by name.
  com::Ptr<com::IDispatch> Object();

  // --- Events (the forms handle them).
  ui::Event<const TextList&> RowSelected;             // the user made a row current
  ui::Event<GridColumn, GridColumn> ColumnsSelected;  // first, last column
  ui::Event<> GridReset;                              // one row at the defaults again
  ui::Event<> SaveRequested;
  ui::Event<> LoadRequested;
  ui::Event<int, int, GridColumn, GridColumn> CellsEdited;  // first row, last row, first col, last col
  ui::Event<int> RowsAdded;                           // number of rows added
  ui::Event<int> RowRemoved;                          // the row's number

 protected:
  bool UserKeyDown(int keyCode, int shift) override;
  void UserKeyPress(int keyAscii) override;

 private:
  void CheckRow(int row) const;
  void CheckColumn(GridColumn column) const;
  void MoveFromCode(int row, int column);
  void FinishEdit();
  void OnEnterCell();
  void WriteRowNumbers();
  void ApplyColumnWidths();
  std::string Argument(int row, GridColumn column, const std::vector<bool>& required) const;

  int colcount_ = 0;
  std::string colcaptions_, defvalues_, toolname_, colwidth_, colrequired_, collocks_;
  int anchorRow_ = 1, anchorCol_ = 1;
  int pending_ = 0;
  bool moving_ = false;    // the control itself moves the current cell
  bool extending_ = false; // Shift+arrow: the anchor stays
  bool editing_ = false;   // the user is typing into the current cell
  int lastRow_ = 1;        // the current row the user last saw
  std::set<std::pair<int, GridColumn>> marks_;
  // The cells the last SetCurrentCell or EditCurrentCell wrote, and the
  // grid's CellsVersion just after.
  struct Written {
    GridColumn column;
    int first, last;
    unsigned long version;
  };
  std::optional<Written> written_;
  com::Ptr<BatchGridObject> face_;
};

}  // namespace platform::batchgrid
