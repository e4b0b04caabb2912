#pragma once
// A grid's cells as text, for the tests' expectations.

#include <string>
#include <vector>

#include "platform/ui/Grid.h"

namespace varnell::testing {

// The cells of a grid row, left to right.
inline std::vector<std::string> GridRow(const platform::ui::MSFlexGrid& grid, int row) {
  std::vector<std::string> cells;
  for (int c = 0; c < grid.Cols(); ++c) cells.push_back(grid.TextMatrix(row, c));
  return cells;
}

}  // namespace varnell::testing
