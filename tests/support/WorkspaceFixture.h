#pragma once
// A small workspace on drive W: (a temporary folder) and a private registry:
//   W:\work            workspace
//     roads            line coverage with topology, region subclass "lakes"
//     lakes            polygon coverage with topology
//     sketch           polygon coverage without topology
//     elev             grid
//     stats            INFO table
//     streets.shp      shapefile, notes.txt a text file

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "NewDatasets.h"
#include "RegistryFixture.h"
#include "TempFolder.h"
#include "platform/files/Paths.h"
#include "platform/workspace/Workspace.h"

namespace bkedit::testing {

class WorkspaceFixture : public RegistryFixture {
 protected:
  void SetUp() override {
    RegistryFixture::SetUp();
    namespace ws = platform::workspace;
    auto map = platform::files::DriveMap::Empty();
    map.SetDrive('W', root_);
    map.SetDrive('C', "/");
    platform::files::SetDriveMap(map);

    auto work = ws::Workspace::Create(root_ / "work");
    ws::InfoTable attributes;
    attributes.AddItem({"ID", 4, 5, 'B', 0});

    ws::Arc arc;
    arc.id = 1;
    arc.points = {{0, 0}, {10, 0}};
    auto roads = ws::Coverage::Create(root_ / "work" / "roads");
    roads.WriteArcs({arc});
    roads.WriteTable("aat", attributes);
    roads.WriteTable("patlakes", attributes);

    ws::Polygon polygon;
    polygon.id = 1;
    polygon.rings = {{{0, 0}, {1, 0}, {1, 1}, {0, 0}}};
    auto lakes = ws::Coverage::Create(root_ / "work" / "lakes");
    lakes.WriteArcs({arc});
    lakes.WritePolygons({polygon});
    lakes.WriteTable("pat", attributes);
    auto sketch = ws::Coverage::Create(root_ / "work" / "sketch");
    sketch.WritePolygons({polygon});

    ws::Grid grid;
    grid.ncols = grid.nrows = 1;
    grid.cells = {1.0};
    varnell::testing::NewGrid(root_ / "work" / "elev", grid);
    work.WriteInfoTable("stats", attributes);
    for (const char* part : {"streets.shp", "streets.shx", "streets.dbf"}) std::ofstream(root_ / "work" / part) << "shape";
    std::ofstream(root_ / "work" / "notes.txt") << "notes";
  }
  void TearDown() override {
    platform::files::SetDriveMap(platform::files::DriveMap());
    RegistryFixture::TearDown();
  }
  varnell::testing::TempFolder temp_{"bkedit-ws"};
  std::filesystem::path root_ = temp_.Path();
};

}  // namespace bkedit::testing
