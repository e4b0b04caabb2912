/*
 * Builds a small workspace before each test in a fresh temporary folder that the test sees as
 * drive W:, on top of RegistryFixture's set-up. SetUp runs the base set-up first, installs a drive
 * map, then writes each dataset through the test helpers. TearDown restores a default drive map
 * before the base tears down. The folder goes with the fixture object.
 */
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
#include "TestTables.h"
#include "TempFolder.h"
#include "platform/files/Paths.h"
#include "platform/workspace/Workspace.h"

namespace bkedit::testing {

class WorkspaceFixture : public RegistryFixture {
 protected:
  void SetUp() override {
    RegistryFixture::SetUp();
    namespace ws = platform::workspace;
    // Starting from an empty map, only W: and C: resolve, and C: names the file system root.
    auto map = platform::files::DriveMap::Empty();
    map.SetDrive('W', root_);
    map.SetDrive('C', "/");
    platform::files::SetDriveMap(map);

    auto work = ws::Workspace::Create(root_ / "work");
    ws::Table attributes;
    attributes.AddItem({"ID", 4, 5, 'B', 0});

    ws::Arc arc;
    arc.id = 1;
    arc.points = {{0, 0}, {10, 0}};
    auto roads = varnell::testing::NewCoverage(root_ / "work" / "roads");
    roads.WriteArcs(varnell::testing::InPlace(roads), {arc});
    roads.WriteTable(varnell::testing::InPlace(roads), "aat", attributes);
    roads.WriteTable(varnell::testing::InPlace(roads), "patlakes", attributes);

    ws::Polygon polygon;
    polygon.id = 1;
    // The ring ends on its first point to close a triangle.
    polygon.rings = {{{0, 0}, {1, 0}, {1, 1}, {0, 0}}};
    auto lakes = varnell::testing::NewCoverage(root_ / "work" / "lakes");
    lakes.WriteArcs(varnell::testing::InPlace(lakes), {arc});
    lakes.WritePolygons(varnell::testing::InPlace(lakes), {polygon});
    lakes.WriteTable(varnell::testing::InPlace(lakes), "pat", attributes);
    auto sketch = varnell::testing::NewCoverage(root_ / "work" / "sketch");
    sketch.WritePolygons(varnell::testing::InPlace(sketch), {polygon});

    ws::Grid grid;
    grid.ncols = grid.nrows = 1;
    grid.cells = {1.0};
    varnell::testing::NewGrid(root_ / "work" / "elev", grid);
    varnell::testing::WriteTable(work, "stats", attributes);
    // All three parts share the name streets and hold placeholder text, not shape data.
    for (const char* part : {"streets.shp", "streets.shx", "streets.dbf"}) std::ofstream(root_ / "work" / part) << "shape";
    std::ofstream(root_ / "work" / "notes.txt") << "notes";
  }
  void TearDown() override {
    // Resets the drive map, so W: no longer names this fixture's folder once it is removed.
    platform::files::SetDriveMap(platform::files::DriveMap());
    RegistryFixture::TearDown();
  }
  varnell::testing::TempFolder temp_{"bkedit-ws"};
  // Declared after temp_, so it is initialized from the folder already made; swapping the two
  // would read an empty path.
  std::filesystem::path root_ = temp_.Path();
};

}  // namespace bkedit::testing
