#pragma once
// A coverage's tic table written by hand, for the tests that place or move
// coverages by their tics.

#include <array>
#include <filesystem>
#include <vector>

#include "NewDatasets.h"
#include "platform/workspace/Workspace.h"

namespace varnell::testing {

// Replaces a coverage's tic table by rows of (IDTIC, x, y).
inline void WriteTics(const std::filesystem::path& cover, const std::vector<std::array<double, 3>>& tics) {
  namespace ws = platform::workspace;
  ws::Table table;
  table.AddItem({"IDTIC", 4, 5, 'B', 0});
  table.AddItem({"XTIC", 8, 18, 'F', 5});
  table.AddItem({"YTIC", 8, 18, 'F', 5});
  for (const auto& t : tics) {
    size_t r = table.AddRecord();
    for (size_t i = 0; i < 3; ++i) table.SetNumber(r, i, t[i]);
  }
  ws::Coverage(cover).WriteTable(varnell::testing::InPlace(cover), "tic", table);
}

}  // namespace varnell::testing
