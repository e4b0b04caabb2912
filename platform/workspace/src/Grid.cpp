// Grids: the cells of a grid and its file w001001.tdf.

#include "platform/workspace/Workspace.h"

#include <algorithm>

#include "AtomicWrite.h"
#include "DataText.h"
#include "Entries.h"
#include "platform/workspace/AtomicFile.h"
#include "platform/workspace/WriteDoor.h"
#include "platform/workspace/DatasetUpdate.h"

namespace platform::workspace {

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

bool Grid::IsGrid(const fs::path& folder) { return IsFolder(folder) && FindChild(folder, "w001001.tdf"); }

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
  if (static_cast<double>(g.ncols) * g.nrows > 50000000) throw in.Error("grid too large");
  in.Expect("CELLS");
  g.cells.reserve(static_cast<size_t>(g.ncols) * g.nrows);
  for (long i = 0; i < static_cast<long>(g.ncols) * g.nrows; ++i) {
    std::string_view w = in.Word();
    if (w == "*") {
      g.cells.push_back(std::nullopt);
    } else {
      auto v = rt::ReadFileNumber(w);
      if (!v) throw in.Error("bad cell value " + rt::ShownToken(w));
      g.cells.push_back(*v);
    }
  }
  return g;
}

void Grid::Write(const WriteDoor& door) const {
  if (!door.Makes(vmacnames::NameKind::Grid)) throw WorkspaceError("Cannot write a grid into " + door.Shown() + " through this door");
  if (cells.size() != static_cast<size_t>(ncols) * static_cast<size_t>(nrows))
    throw WorkspaceError("Grid cells do not match its size");
  const fs::path file = door.Folder() / "w001001.tdf";
  CheckReached(door, file);
  std::error_code ec;
  fs::create_directory(door.Folder(), ec);
  TextOut out(FileHolder(file.filename().string(), door.Shown()), cells.size() * 12);
  out << "GRID 1\nTYPE " << (isInteger ? "INTEGER" : "FLOAT") << "\nCELLSIZE " << cellSize << "\nORIGIN " << xmin
      << ' ' << ymin << "\nSIZE " << ncols << ' ' << nrows << "\nCELLS\n";
  for (int r = 0; r < nrows; ++r) {
    for (int c = 0; c < ncols; ++c) {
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
