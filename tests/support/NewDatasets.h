#pragma once
// A test's datasets, made as a command makes them: a new one through a
// WriteDoor::NewDataset door (its files written into the staging folder, then
// published whole), a change of one it made through a WriteDoor::Change door.
// The format writers take nothing else (platform/workspace/WriteDoor.h).

#include <filesystem>
#include <functional>

#include "platform/workspace/Workspace.h"
#include "platform/workspace/WriteDoor.h"

namespace varnell::testing {

// Makes the dataset `target` (a workspace folder followed by its name) of
// the kind: `write` writes its files through the door (into door.Folder()),
// which then publishes them. Throws WorkspaceError as the door does.
inline void NewDataset(const std::filesystem::path& target, platform::workspace::DatasetKind kind,
                        const std::function<void(const platform::workspace::WriteDoor&)>& write) {
  auto door = platform::workspace::WriteDoor::NewDataset(target, kind, target.filename().string());
  write(door);
  door.Publish();
}

inline void NewGrid(const std::filesystem::path& target, const platform::workspace::Grid& grid) {
  NewDataset(target, platform::workspace::DatasetKind::Grid, [&](const platform::workspace::WriteDoor& door) { grid.Write(door); });
}

// A TIN takes a coverage's name rule.
inline void NewTin(const std::filesystem::path& target, const platform::workspace::Tin& tin) {
  NewDataset(target, platform::workspace::DatasetKind::Tin, [&](const platform::workspace::WriteDoor& door) { tin.Write(door); });
}

// The grid of one cell of 1 and the TIN of three nodes: a dataset of each
// of those kinds where what it holds does not matter.
inline void NewOneCellGrid(const std::filesystem::path& target) {
  platform::workspace::Grid g;
  g.ncols = g.nrows = 1;
  g.cells = {1};
  NewGrid(target, g);
}
inline void NewThreeNodeTin(const std::filesystem::path& target) {
  platform::workspace::Tin tin;
  tin.nodes = {{0, 0, 1}, {1, 0, 2}, {0, 1, 3}};
  NewTin(target, tin);
}

// A new coverage with an empty tic table and the extent (Coverage::Create),
// published; its other files are written through InPlace.
inline platform::workspace::Coverage NewCoverage(const std::filesystem::path& target,
                                                 const platform::workspace::Extent& extent = {}) {
  NewDataset(target, platform::workspace::DatasetKind::Coverage,
             [&](const platform::workspace::WriteDoor& door) { platform::workspace::Coverage::Create(door, extent); });
  return platform::workspace::Coverage(target);
}

// The door that changes a test's dataset in place (WriteDoor::Change), which
// the coverage writers take: cov.WriteArcs(InPlace(cov), arcs).
inline platform::workspace::WriteDoor InPlace(const std::filesystem::path& folder) {
  return platform::workspace::WriteDoor::Change(folder, folder.filename().string());
}
inline platform::workspace::WriteDoor InPlace(const platform::workspace::Coverage& cover) {
  return InPlace(cover.Folder());
}

}  // namespace varnell::testing
