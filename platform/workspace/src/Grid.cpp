// Grids: the cells of a grid and its file w001001.tdf.

#include "platform/workspace/Workspace.h"

#include <algorithm>
#include <cmath>

#include "AtomicWrite.h"
#include "DataText.h"
#include "Entries.h"
#include "platform/workspace/AtomicFile.h"
#include "platform/workspace/WriteDoor.h"
#include "platform/workspace/DatasetUpdate.h"

namespace platform::workspace {

// The smallest and largest value among the cells that hold one, as (min, max); nothing when the
// grid has no cells or every cell is empty. Cells 3, *, -1 give (-1, 3).
std::optional<std::pair<double, double>> Grid::ValueRange() const {
  std::optional<std::pair<double, double>> range;
  for (const auto& c : cells) {
    if (!c) continue;
    if (!range)
      range = std::make_pair(*c, *c);
    else
      range = std::make_pair(std::min(range->first, *c), std::max(range->second, *c));
  }
  return range;
}

std::optional<std::string> Grid::CellProblem(bool isInteger, double value) {
  // The INTEGER test comes first and also catches what is not finite: NaN fails value ==
  // floor(value) and infinities fall outside the range, so the finiteness message is reached only
  // for a FLOAT grid. In an INTEGER grid 2.5 is refused (floor gives 2), as is 3000000000, which
  // is above 2147483647.
  if (isInteger && !(value == std::floor(value) && value >= -2147483648.0 && value <= 2147483647.0))
    return "an INTEGER grid cannot hold " + rt::PlainDecimal(value, 15) +
           " (it holds whole numbers from -2147483648 to 2147483647)";
  if (!std::isfinite(value)) return std::string("a grid cannot hold a number that is no finite number");
  return std::nullopt;
}

namespace {
// "row 2, column 3" of the cell at `index` of a grid `ncols` wide.
std::string CellPlace(size_t index, int ncols) {
  // Cells lie row by row, so in a grid 3 wide index 7 is row 7/3+1 = 3, column 7%3+1 = 2. Read and
  // Write call it only for an index below ncols * nrows.
  return "row " + std::to_string(index / static_cast<size_t>(ncols) + 1) + ", column " +
         std::to_string(index % static_cast<size_t>(ncols) + 1);
}
}  // namespace

bool Grid::IsGrid(const fs::path& folder) { return IsFolder(folder) && HasChild(folder, "w001001.tdf"); }

Grid Grid::Read(const fs::path& folder) {
  CompletePendingUpdate(folder);
  auto path = FindChild(folder, "w001001.tdf");
  if (!path) throw WorkspaceError(folder.filename().string() + " is not a grid");
  Reader in(*path);
  in.Expect("GRID");
  in.Expect("1");
  Grid g;
  in.Expect("TYPE");
  std::string type = rt::LCase(in.Word());
  if (type != "integer" && type != "float") throw in.Error("TYPE is INTEGER or FLOAT");
  g.isInteger = type == "integer";
  in.Expect("CELLSIZE");
  g.cellSize = in.Number();
  if (!(g.cellSize > 0)) throw in.Error("CELLSIZE must be above 0");
  in.Expect("ORIGIN");
  g.xmin = in.Number();
  g.ymin = in.Number();
  in.Expect("SIZE");
  g.ncols = static_cast<int>(in.Count());
  g.nrows = static_cast<int>(in.Count());
  const std::string size = "SIZE " + std::to_string(g.ncols) + " " + std::to_string(g.nrows);
  // The product is taken in double so two large counts cannot overflow int before the limit check;
  // the size_t count, and the reserve it sets, follow only once the count is within
  // Reader::kMostCount.
  const double count = static_cast<double>(g.ncols) * g.nrows;
  if (count > Reader::kMostCount)
    throw in.Error(size + " makes " + rt::PlainDecimal(count, 15) + " cells; a grid holds at most 50000000");
  in.Expect("CELLS");
  const size_t cells = static_cast<size_t>(g.ncols) * static_cast<size_t>(g.nrows);
  g.cells.reserve(cells);
  // Every cell as its type holds it, and as many as SIZE says: no fewer,
  // no more.
  for (size_t i = 0; i < cells; ++i) {
    if (in.AtEnd())
      throw in.Error(CellPlace(i, g.ncols) + ": the file ends before this cell; " + size + " says " +
                     std::to_string(cells) + " cells");
    std::string_view w = in.Word();
    // A "*" word is an empty cell, kept in place so each cell's index still gives its row and
    // column.
    if (w == "*") {
      g.cells.push_back(std::nullopt);
      continue;
    }
    auto v = rt::ReadFileNumber(w);
    if (!v) throw in.Error(CellPlace(i, g.ncols) + ": " + rt::ShownToken(w) + " is no cell value");
    if (auto why = CellProblem(g.isInteger, *v)) throw in.Error(CellPlace(i, g.ncols) + ": " + *why);
    g.cells.push_back(*v);
  }
  // A word left after the last cell is refused, so the file holds exactly the cells SIZE names.
  if (!in.AtEnd())
    throw in.Error(rt::ShownToken(in.Word()) + " is a cell beyond the " + std::to_string(cells) + " that " + size +
                   " says");
  return g;
}

void Grid::Write(const WriteDoor& door) const {
  if (!door.Makes(DatasetKind::Grid)) throw WorkspaceError("Cannot write a grid into " + door.Shown() + " through this door");
  if (cells.size() != static_cast<size_t>(ncols) * static_cast<size_t>(nrows))
    throw WorkspaceError("Grid cells do not match its size");
  // What the reader would refuse is never written (a number that is no
  // finite number is refused as every writer refuses it, by TextOut).
  for (size_t i = 0; i < cells.size(); ++i)
    if (cells[i] && std::isfinite(*cells[i]))
      if (auto why = CellProblem(isInteger, *cells[i]))
        throw WorkspaceError("Cannot write the grid " + door.Shown() + ": " + CellPlace(i, ncols) + ": " + *why);
  // The path is checked against the door and the folder is made only after every cell has passed,
  // so a refused grid throws before any folder is made.
  const fs::path file = door.Folder() / "w001001.tdf";
  CheckReached(door, file);
  MakeFolder(door, door.Folder());
  TextOut out(FileHolder(file.filename().string(), door.Shown()), cells.size() * 12);
  out << "GRID 1\nTYPE " << (isInteger ? "INTEGER" : "FLOAT") << "\nCELLSIZE " << cellSize << "\nORIGIN " << xmin
      << ' ' << ymin << "\nSIZE " << ncols << ' ' << nrows << "\nCELLS\n";
  for (int r = 0; r < nrows; ++r) {
    for (int c = 0; c < ncols; ++c) {
      // Row by row, as Read takes them: one line per row, values parted by single spaces, and an
      // empty cell written as the "*" that Read turns back into an empty cell.
      const auto& v = cells[static_cast<size_t>(r) * ncols + c];
      if (c) out << ' ';
      if (v)
        out << *v;
      else
        out << '*';
    }
    out << '\n';
  }
  WriteFileAtomically(door, file, out.Take());
}

}  // namespace platform::workspace
