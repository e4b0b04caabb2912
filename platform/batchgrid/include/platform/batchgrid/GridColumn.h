#pragma once
// A column of the batch grid, counted from 1 as the grid counts them (column
// 0 shows the row numbers). A tool names its columns once, in their order, as
// members of its form: the first is kFirstColumn and each other the one after
// the column before it
//   static constexpr GridColumn kOutputColumn = NextColumn(kInputColumn);
// and the checks and fields take this type, so a row number or a bare count
// does not compile where a column is meant (`column == 2` does not compile at
// all). The grid's own numbers become columns only where the grid reports them
// (its events and its selection).

#include <cstdint>
#include <ostream>

namespace platform::batchgrid {

enum class GridColumn : int32_t {};

constexpr int32_t ColumnNumber(GridColumn column) { return static_cast<int32_t>(column); }
// The column a count of the grid names (1 .. colcount).
constexpr GridColumn ColumnAt(int32_t number) { return static_cast<GridColumn>(number); }
// The grid's first column, and the column after another.
inline constexpr GridColumn kFirstColumn = ColumnAt(1);
constexpr GridColumn NextColumn(GridColumn column) { return ColumnAt(ColumnNumber(column) + 1); }

// A column as its number (test failures print it so).
inline std::ostream& operator<<(std::ostream& out, GridColumn column) { return out << ColumnNumber(column); }

}  // namespace platform::batchgrid
