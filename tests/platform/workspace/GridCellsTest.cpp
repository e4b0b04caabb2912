// One range rule for every cell of a grid, and one line a record in the text
// files of TINs and label points: a cell its grid's type cannot hold, fewer
// or more cells than SIZE says, or a line with another number of values, is
// refused naming the file and the place, by the reader and by the writer.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "NewDatasets.h"
#include "TempFolder.h"
#include "platform/workspace/Workspace.h"
#include "platform/workspace/WriteDoor.h"

namespace platform::workspace {
namespace grid_cells {

namespace fs = std::filesystem;

void WriteText(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// The error a read gives, or "" when it reads.
template <class F>
std::string Refusal(F read) {
  try {
    read();
  } catch (const WorkspaceError& e) {
    return e.what();
  }
  return "";
}

TEST(GridCells, EveryCellIsReadByTheRangeRuleOfItsType) {
  varnell::testing::TempFolder dir{"gridcells"};
  const fs::path grid = dir.Path() / "g";
  struct Case {
    std::string type, size, cells;
    std::string refusal;  // part of the message; "" when read
  };
  const Case cases[] = {
      {"INTEGER", "2 2", "1 2.5\n3 4 99 98\n", "row 1, column 2: an INTEGER grid cannot hold 2.5"},
      {"INTEGER", "2 2", "1 2\n3 4 99 98\n", "line 8: 99 is a cell beyond the 4 that SIZE 2 2 says"},
      {"INTEGER", "2 2", "1 2\n3\n", "row 2, column 2: the file ends before this cell; SIZE 2 2 says 4 cells"},
      {"INTEGER", "1 1", "10000000000\n", "row 1, column 1: an INTEGER grid cannot hold 10000000000"},
      {"INTEGER", "3 1", "2147483647 -2147483648 *\n", ""},
      {"INTEGER", "2 1", "1 2147483648\n", "row 1, column 2: an INTEGER grid cannot hold 2147483648"},
      {"INTEGER", "2 1", "1 -2147483649\n", "row 1, column 2: an INTEGER grid cannot hold -2147483649"},
      {"INTEGER", "2 1", "1e3 -0\n", ""},
      {"FLOAT", "3 1", "2.5 1e300 *\n", ""},
      {"FLOAT", "2 1", "2.5 abc\n", "row 1, column 2: abc is no cell value"},
      {"FLOAT", "2 1", "2.5 1e999\n", "row 1, column 2: 1e999 is no cell value"},
      {"FLOAT", "1 1", "", "row 1, column 1: the file ends before this cell"},
      {"FLOAT", "4000000000 1", "1\n", "a count of 4000000000 is more than 50000000, the most a file may give"},
      {"FLOAT", "10000 10000", "1\n", "SIZE 10000 10000 makes 100000000 cells; a grid holds at most 50000000"},
      {"FLOAT", "-1 1", "1\n", "expected a count, a whole number from 0, found -1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type + " " + c.size + " [" + c.cells + "]");
    WriteText(grid / "w001001.tdf", "GRID 1\nTYPE " + c.type + "\nCELLSIZE 1\nORIGIN 0 0\nSIZE " + c.size + "\nCELLS\n" + c.cells);
    const std::string refusal = Refusal([&] { (void)Grid::Read(grid); });
    if (c.refusal.empty()) {
      EXPECT_EQ(refusal, "");
    } else {
      EXPECT_NE(refusal.find((grid / "w001001.tdf").string() + ": "), std::string::npos) << refusal;
      EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
    }
  }
}

// The writer refuses what the reader would: an INTEGER grid's cell that is no
// whole number of its range; nothing of the grid is made.
TEST(GridCells, AGridIsWrittenOnlyWithCellsItsTypeHolds) {
  varnell::testing::TempFolder dir{"gridwrite"};
  Workspace::Create(dir.Path());
  struct Case {
    bool isInteger;
    double cell;
    std::string refusal;
  };
  const Case cases[] = {
      {true, 2.5, "row 2, column 1: an INTEGER grid cannot hold 2.5"},
      {true, 1e10, "row 2, column 1: an INTEGER grid cannot hold 10000000000"},
      {true, -2147483648.0, ""},
      {false, 2.5, ""},
      {false, 1e300, ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    Grid g;
    g.ncols = 1;
    g.nrows = 2;
    g.isInteger = c.isInteger;
    g.cells = {std::nullopt, c.cell};
    const fs::path target = dir.Path() / ("g" + std::to_string(++n));
    const std::string refusal = Refusal([&] { varnell::testing::NewGrid(target, g); });
    if (c.refusal.empty()) {
      EXPECT_EQ(refusal, "");
      EXPECT_EQ(Grid::Read(target).cells, g.cells);
    } else {
      EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
      EXPECT_FALSE(fs::exists(target));
    }
  }
}

// A TIN's node and a label point are one line each: a line with a value more
// or less is refused naming it, where the values ran on into the next line.
TEST(GridCells, ATinOrLabelLineWithAnotherNumberOfValuesIsRefused) {
  varnell::testing::TempFolder dir{"lines"};
  Workspace::Create(dir.Path());
  const fs::path tin = dir.Path() / "t";
  const Coverage cov = varnell::testing::NewCoverage(dir.Path() / "c", Extent{0, 0, 4, 4});
  struct Case {
    std::string file, text, refusal;
  };
  const Case cases[] = {
      {"tin.tdf", "TIN 1\n0 0 1\n1 0 2\n", ""},
      {"tin.tdf", "TIN 1\r\n0 0 1\r\n1 0 2", ""},
      {"tin.tdf", "TIN 1\n0 0 1 4\n1 0 2\n", "line 2: expected <x> <y> <z>, found more values (4)"},
      {"tin.tdf", "TIN 1\n0 0\n1 0 2\n", "line 2: expected <x> <y> <z>, found 2 values"},
      {"tin.tdf", "TIN 1\n0 0 1\n5\n", "line 3: expected <x> <y> <z>, found 1 value"},
      {"tin.tdf", "TIN 1\n0 0 1\n\n1 0 x\n", "line 4: expected <x> <y> <z>, found x"},
      {"lab.geo", "LABELS 1\n1 2 3\n2 3 4\n", ""},
      {"lab.geo", "LABELS 1\n1 2 3\n2 3 4 5\n", "line 3: expected <id> <x> <y>, found more values (5)"},
      {"lab.geo", "LABELS 1\n1 2\n2 3 4\n", "line 2: expected <id> <x> <y>, found 2 values"},
      {"lab.geo", "LABELS 1\n1.5 2 3\n", "line 2: expected a whole number as the id"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + " [" + c.text + "]");
    const bool isTin = c.file == "tin.tdf";
    const fs::path file = (isTin ? tin : dir.Path() / "c") / c.file;
    WriteText(file, c.text);
    const std::string refusal = Refusal([&] {
      if (isTin) {
        EXPECT_EQ(Tin::Read(tin).nodes.size(), 2u);
      } else {
        EXPECT_EQ(cov.ReadLabels().size(), 2u);
      }
    });
    if (c.refusal.empty()) {
      EXPECT_EQ(refusal, "");
    } else {
      EXPECT_NE(refusal.find(file.string() + ": " + c.refusal), std::string::npos) << refusal;
    }
  }
}

}  // namespace grid_cells

}  // namespace platform::workspace
