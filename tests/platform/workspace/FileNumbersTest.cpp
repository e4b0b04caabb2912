// No writer of the workspace puts a number that is no finite number into a
// file: the geometry files in words and in the compact form, the tics and
// the boundary, grids and TINs.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "NewDatasets.h"
#include "TempFolder.h"
#include "platform/files/WholeFile.h"
#include "platform/workspace/DatasetUpdate.h"
#include "platform/workspace/Workspace.h"
#include "platform/workspace/WriteDoor.h"

using varnell::testing::InPlace;
using varnell::testing::NewCoverage;
using varnell::testing::NewGrid;
using varnell::testing::NewTin;

namespace fs = std::filesystem;

namespace platform::workspace {
namespace {

// Every file under a folder with its content.
std::map<std::string, std::string> Files(const fs::path& folder) {
  std::map<std::string, std::string> files;
  // Keys are paths relative to the folder, so snapshots compare by place inside the workspace; a
  // folder maps to an empty string, so a folder that appears or vanishes also counts as a change.
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    files[fs::relative(entry.path(), folder).string()] = entry.is_regular_file() ? platform::files::ReadWholeFile(entry.path()) : "";
  return files;
}

// Each writer refuses a NaN or an infinity, naming the file and its dataset
// (or the item of a table), and leaves every file as it was.
TEST(FileNumbers, NoWriterWritesANumberThatIsNoFiniteNumber) {
  // The cases below use NaN, inf and -inf, so each of the three refused kinds of value is met by
  // more than one writer.
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  varnell::testing::TempFolder dir{"numbers"};
  const fs::path w = dir.Path();
  // A valid coverage with one square arc, label, polygon and region is written first, so every
  // refused write below has files already there that it must leave as they are.
  Workspace::Create(w);
  const Coverage cov = NewCoverage(w / "cov", Extent{0, 0, 4, 4});
  const std::vector<Point> square = {{0, 0}, {0, 4}, {4, 4}, {4, 0}, {0, 0}};
  cov.WriteArcs(InPlace(cov), {Arc{1, 1, 1, 1, 0, 16, square}});
  cov.WriteLabels(InPlace(cov), {Label{1, {2, 2}}});
  cov.WritePolygons(InPlace(cov), {Polygon{1, 16, 16, {square}}});
  cov.WriteRegions(InPlace(cov), "r", {Region{1, {{square}}}});
  // A two-cell float grid with one empty cell is the valid base that gridWith copies before
  // spoiling one field.
  Grid grid;
  grid.ncols = 2;
  grid.nrows = 1;
  grid.isInteger = false;
  grid.cells = {1.5, std::nullopt};
  // Snapshot taken after all valid writes and before any refused one; each case is compared
  // against it.
  const auto before = Files(w);

  // Arcs, labels and polygons with one number replaced.
  auto arc = [&](Point p, double length = 16) { return std::vector<Arc>{Arc{1, 1, 1, 1, 0, length, {{0, 0}, p}}}; };
  // The ring's third point, the area and the perimeter can each be replaced; the defaults of 16
  // match the 4 by 4 square, so only the replaced value is at fault.
  auto polygon = [&](Point p, double area = 16, double perimeter = 16) {
    return std::vector<Polygon>{Polygon{1, area, perimeter, {{{0, 0}, {0, 4}, p, {0, 0}}}}};
  };
  // Stages a write on a DatasetUpdate and commits it, so the same refusal is tried on the update
  // path as well as on the direct write.
  auto update = [&](const std::function<void(DatasetUpdate&)>& stage) {
    WriteDoor door = InPlace(cov);
    DatasetUpdate u(door);
    stage(u);
    u.Commit();
  };
  // A grid is only ever written new: nothing of it is left.
  auto gridWith = [&](const std::function<void(Grid&)>& change) {
    // Each case spoils its own copy, so the next case starts again from the valid grid.
    Grid g = grid;
    change(g);
    NewGrid(w / "elev", g);
  };
  // Built once and shared by a direct case and an update case, so both paths must give the same
  // message for the same data.
  const auto arcs = arc({nan, 1});
  const auto polygons = polygon({4, 4}, inf);
  // One flat arc record whose two points come from the sink; the second has a y of -inf.
  const std::vector<ArcRecord> records = {ArcRecord{1, 1, 1, 1, 0, 2, 16}};
  const std::vector<Point> flatPoints = {{0, 0}, {1, -inf}};
  FlatPolygons flat;
  flat.polygons = {PolygonRecord{1, 1, 16, 16}};
  // One ring of 5 points, the closed square, whose third point's y is then set to NaN.
  flat.ringSizes = {5};
  flat.points = square;
  flat.points[2].y = nan;

  // what names the case in the trace; message is the expected text before ": it is no finite
  // number".
  struct Case {
    const char* what;
    std::function<void()> write;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"arcs in words", [&] { cov.WriteArcs(InPlace(cov), arcs); }, "File arc.geo of cov cannot hold nan"},
      {"an arc's length", [&] { cov.WriteArcs(InPlace(cov), arc({1, 1}, inf)); }, "File arc.geo of cov cannot hold inf"},
      {"compact arcs", [&] { cov.WriteArcs(InPlace(cov), arc({1, -inf}), GeometryForm::Compact); }, "File arc.geo of cov cannot hold -inf"},
      {"a compact arc's length", [&] { cov.WriteArcs(InPlace(cov), arc({1, 1}, nan), GeometryForm::Compact); }, "File arc.geo of cov cannot hold nan"},
      {"flat arcs",
       [&] { cov.WriteArcs(InPlace(cov), records, [&](const PointSink& sink) { sink(flatPoints.data(), 2); }); },
       "File arc.geo of cov cannot hold -inf"},
      {"a flat arc's length",
       [&] {
         // Only the length is made infinite; the sink feeds the first two points of the valid
         // square, so nothing else is at fault.
         auto long_ = records;
         long_[0].length = inf;
         cov.WriteArcs(InPlace(cov), long_, [&](const PointSink& sink) { sink(square.data(), 2); });
       },
       "File arc.geo of cov cannot hold inf"},
      {"arcs in an update", [&] { update([&](DatasetUpdate& u) { cov.WriteArcs(arcs, u); }); }, "File arc.geo of cov cannot hold nan"},
      {"labels in words", [&] { cov.WriteLabels(InPlace(cov), {Label{1, {inf, 2}}}); }, "File lab.geo of cov cannot hold inf"},
      {"compact labels", [&] { cov.WriteLabels(InPlace(cov), {Label{1, {2, nan}}}, GeometryForm::Compact); }, "File lab.geo of cov cannot hold nan"},
      {"labels in an update", [&] { update([&](DatasetUpdate& u) { cov.WriteLabels({Label{1, {nan, 2}}}, u); }); }, "File lab.geo of cov cannot hold nan"},
      {"a polygon's area", [&] { cov.WritePolygons(InPlace(cov), polygons); }, "File pal.geo of cov cannot hold inf"},
      {"a polygon's point", [&] { cov.WritePolygons(InPlace(cov), polygon({nan, 4})); }, "File pal.geo of cov cannot hold nan"},
      {"a compact polygon's perimeter",
       [&] { cov.WritePolygons(InPlace(cov), polygon({4, 4}, 16, -inf), GeometryForm::Compact); }, "File pal.geo of cov cannot hold -inf"},
      {"a compact polygon's point", [&] { cov.WritePolygons(InPlace(cov), polygon({4, inf}), GeometryForm::Compact); }, "File pal.geo of cov cannot hold inf"},
      {"flat polygons", [&] { cov.WritePolygons(InPlace(cov), flat); }, "File pal.geo of cov cannot hold nan"},
      {"a flat polygon's area",
       [&] {
         // Points are reset to the valid square so the area is the only bad value left.
         FlatPolygons f = flat;
         f.points = square;
         f.polygons[0].area = -inf;
         cov.WritePolygons(InPlace(cov), f);
       },
       "File pal.geo of cov cannot hold -inf"},
      {"polygons in an update", [&] { update([&](DatasetUpdate& u) { cov.WritePolygons(polygons, u); }); }, "File pal.geo of cov cannot hold inf"},
      {"regions", [&] { cov.WriteRegions(InPlace(cov), "r", {Region{1, {{{{0, 0}, {nan, 4}, {4, 4}, {0, 0}}}}}}); }, "File regr.geo of cov cannot hold nan"},
      {"the tics",
       [&] {
         // The tic table is read back, given one record, and column 1 of record 0 set to inf; the
         // message names that item XTIC and counts records from 1.
         Table tic = cov.ReadTable("tic");
         tic.AddRecord({"1", "0", "0"});
         tic.SetNumber(0, 1, inf);
         cov.WriteTable(InPlace(cov), "tic", tic);
       },
       "Item XTIC of record 1 cannot hold inf"},
      {"the boundary", [&] { cov.WriteExtent(InPlace(cov), Extent{0, 0, nan, 4}); }, "Item XMAX of record 1 cannot hold nan"},
      {"the boundary in an update", [&] { update([&](DatasetUpdate& u) { cov.WriteExtent(Extent{-inf, 0, 4, 4}, u); }); }, "Item XMIN of record 1 cannot hold -inf"},
      {"a grid's cell", [&] { gridWith([&](Grid& g) { g.cells[1] = nan; }); }, "File w001001.tdf of elev cannot hold nan"},
      {"a grid's cell size", [&] { gridWith([&](Grid& g) { g.cellSize = inf; }); }, "File w001001.tdf of elev cannot hold inf"},
      {"a grid's origin", [&] { gridWith([&](Grid& g) { g.ymin = -inf; }); }, "File w001001.tdf of elev cannot hold -inf"},
      {"a TIN's node", [&] { NewTin(w / "surf", Tin{{{0, 0, 1}, {1, 0, nan}, {0, 1, 3}}}); }, "File tin.tdf of surf cannot hold nan"},
  };
  // Each case must throw a WorkspaceError with the exact message, and the folder must match the
  // snapshot whether or not it threw.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.write();
      // Reached only when the write returned without refusing.
      ADD_FAILURE() << "written";
    } catch (const WorkspaceError& e) {
      EXPECT_EQ(std::string(e.what()), std::string(c.message) + ": it is no finite number");
    }
    // Checked after every case, so a refused write that left a partial or changed file fails here
    // even when its message was right.
    EXPECT_EQ(Files(w), before);
  }
}

}  // namespace

}  // namespace platform::workspace
