#pragma once
// The flow module's tests start from a fresh program (ShellTest): a private
// registry, the scripted engine, the scripted user, the state record at its
// start values. The data directory is "D:\ws", D: being the test's folder.

#include "ShellTestSupport.h"
#include "platform/files/Paths.h"
#include "platform/ui/Ui.h"

namespace tributa::testing {

class FlowTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    platform::files::DriveMap map;
    map.SetDrive('D', dir_);
    platform::files::SetDriveMap(map);
    std::filesystem::create_directories(dir_ / "ws" / "info");
    DataDir = "D:\\ws";
    ActYearItem = "YEAR";
    ClassItem = "TYPE";
    WsItem = "WS_ID";
    WsItemWidth = 4;
    WsItemOutWidth = 5;
    WsItemType = "B";
    WsItemDecimals = 0;
    FlowResultsTbl = "results.tbl";
    FlowAccumTbl = "accum.tbl";
  }
  void TearDown() override {
    ShellTest::TearDown();
    platform::files::SetDriveMap(platform::files::DriveMap());
  }

  // The cells of a grid row.
  static std::vector<std::string> Row(const platform::ui::MSFlexGrid& grid, int row) {
    std::vector<std::string> cells;
    for (int c = 0; c < grid.Cols(); ++c) cells.push_back(grid.TextMatrix(row, c));
    return cells;
  }
};

}  // namespace tributa::testing
