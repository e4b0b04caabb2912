// What each command that writes a dataset from another takes of its input's
// files, as docs/commands.md says it ("What a command takes of its input's
// files"): the test reads that table itself, so a new row is run here without
// anyone listing it again. Every command of it runs on the embedded engine
// over an input that holds every kind of file (arcs, polygons with a hole and
// an island, labels, nodes and their table, a region subclass, a route
// system, a stand-alone table, the projection, tics, and beside them a stray
// file and a journal the engine refuses): the output holds exactly the files
// its row names, or the command is refused naming each kind it cannot carry
// and nothing is written (and then, with those kinds dropped as the refusal
// says, runs); the input is left as it was, byte for byte. A
// relate held from the input to its stand-alone table is no file of it: no
// command carries, changes or drops it. Every value the output derives is
// what GEOS measures on the output's own geometry, and a hand value where
// the command's map is known by hand: the ids of every feature table, the
// extent, AREA and PERIMETER, LENGTH, the nodes' X-COORD and Y-COORD (as
// addxy makes them) and a grid's COUNT. Each command also
// meets an output that exists (a dataset of another kind, its name in
// other letters): refused, nothing changed; and runs a second time over its
// first output: refused with the first output as it was, or (transform,
// whose output exists by its nature) the same output again.

#include <geos_c.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <sstream>

#include "CoverageFixtures.h"
#include "FolderSnapshot.h"
#include "TestTables.h"
#include "VmacWorkspaceFixture.h"
#include "platform/files/WholeFile.h"
#include "platform/registry/Registry.h"
#include "platform/rt/Text.h"

namespace geotest::filekinds {
namespace {

using varnell::testing::FolderSnapshot;
using varnell::testing::InPlace;
using varnell::testing::Joined;
using varnell::testing::WriteTics;

// A row of the table: its command words (one row may name several), and what
// it carries, recomputes and drops or refuses.
struct Row {
  std::vector<std::string> commands;
  std::string carries, recomputes, drops;
};

std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> cells;
  std::string cell;
  for (size_t k = 1; k < line.size(); ++k) {
    if (line[k] != '|') {
      cell += line[k];
      continue;
    }
    while (!cell.empty() && cell.front() == ' ') cell.erase(0, 1);
    while (!cell.empty() && cell.back() == ' ') cell.pop_back();
    cells.push_back(cell);
    cell.clear();
  }
  return cells;
}

std::vector<Row> RowsOfTheDoc() {
  std::istringstream doc(platform::files::ReadWholeFile(GEOMETRY_COMMANDS_DOC));
  std::vector<Row> rows;
  bool in = false, header = true;
  for (std::string line; std::getline(doc, line);) {
    if (line.starts_with("## ")) in = line == "## What a command takes of its input's files";
    if (!in || !line.starts_with("|")) continue;
    if (header || line.starts_with("|---")) {
      header = false;
      continue;
    }
    auto cells = Cells(line);
    if (cells.size() != 4) {
      ADD_FAILURE() << "a row of other than four cells: " << line;
      continue;
    }
    Row row{{}, cells[1], cells[2], cells[3]};
    for (size_t at = 0;;) {
      size_t comma = cells[0].find(", ", at);
      row.commands.push_back(cells[0].substr(at, comma == std::string::npos ? comma : comma - at));
      if (comma == std::string::npos) break;
      at = comma + 2;
    }
    rows.push_back(row);
  }
  return rows;
}

void WriteText(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

ws::Table Ids(const std::string& cover) {
  ws::Table t;
  t.AddItem({platform::rt::UCase(cover) + "#", 4, 5, 'B', 0});
  t.AddItem({platform::rt::UCase(cover) + "-ID", 4, 5, 'B', 0});
  return t;
}

const char kUtm11[] = "Projection UTM\nZone 11\nDatum WGS84\nUnits METERS\nParameters\n";
const std::vector<std::string> kToUtm12 = {"OUTPUT", "PROJECTION UTM", "ZONE 12", "DATUM WGS84", "UNITS METERS", "PARAMETERS", "END"};
const std::vector<std::string> kToFeet = {"OUTPUT", "PROJECTION UTM", "ZONE 11", "DATUM WGS84", "UNITS FEET", "PARAMETERS", "END"};

// The coverage "all", in UTM zone 11: polygon 1 the square O
// (512000,4178000)-(512400,4178400) less its hole H
// (512100,4178100)-(512300,4178300), polygon 2 the island I
// (512150,4178150)-(512250,4178250) in the hole; an arc round each ring, a
// node on each (their table with X-COORD and Y-COORD), a label in each
// polygon; region subclass water (region 1 is
// polygon 1, region 2 the island), route system main, the stand-alone table
// xcode and the relate rx from the coverage's ids to it, tics at O's
// corners, its projection; beside them a note and a journal naming a table
// of no dataset, which the engine refuses. Its measures by hand: polygon 1
// 400^2 - 200^2 = 120000 round 4*400 + 4*200 = 2400, the island 10000 round
// 400, the arcs 1600, 800 and 400 long. The grid "lc" (2 by 2 cells of
// 10 m) has its VAT, projection, a note and such a journal. "west" clips
// lc; "placed" is where transform puts all.
const Ring kO = Box(512000, 4178000, 512400, 4178400), kH = Box(512100, 4178100, 512300, 4178300),
           kI = Box(512150, 4178150, 512250, 4178250);

class CommandFileKinds : public varnell::testing::VmacWorkspaceTest {
 protected:
  void SetUp() override {
    // The relate is kept in a registry of the test's own.
    platform::registry::Registry::SetDefaultFile(registry_);
    platform::registry::Registry::Default().CreateKey("HKEY_CURRENT_USER\\Software");
    VmacWorkspaceTest::SetUp();
    if (HasFatalFailure()) return;
    const fs::path all = w / "all";
    MakePolygonCover(all, {{kO, kH}, {kI}});
    ws::Coverage cov(all);
    ws::Table pat = cov.ReadTable("pat");
    for (size_t r : {0u, 1u}) {
      pat.SetNumber(r, 0, r == 0 ? 120000 : 10000);
      pat.SetNumber(r, 1, r == 0 ? 2400 : 400);
    }
    cov.WriteTable(InPlace(cov), "pat", pat);
    std::vector<ws::Arc> arcs;
    auto aat = platform::geometry::NewArcTable("all");
    int id = 0;
    // Each ring runs anticlockwise: O has polygon 1 on its left, H on its
    // right (inside H and outside I is no polygon), I the island on its left.
    const int sides[3][2] = {{1, 0}, {0, 1}, {2, 0}};
    for (const Ring& ring : {kO, kH, kI}) {
      ws::Arc a;
      a.id = ++id;
      a.fromNode = a.toNode = id;
      a.leftPolygon = sides[id - 1][0];
      a.rightPolygon = sides[id - 1][1];
      a.points = ring;
      a.length = ws::PathLength(ring);
      arcs.push_back(a);
      size_t r = aat.AddRecord();
      for (size_t item = 0; item < 4; ++item)
        aat.SetNumber(r, item, item < 2 ? id : sides[id - 1][item - 2]);
      aat.SetNumber(r, 4, a.length);
      aat.SetNumber(r, 5, id);
      aat.SetNumber(r, 6, id);
    }
    cov.WriteArcs(InPlace(cov), arcs);
    cov.WriteTable(InPlace(cov), "aat", aat);
    cov.WriteLabels(InPlace(cov), {{1, {512050, 4178050}}, {2, {512200, 4178200}}});
    ws::Table nat = Ids("all");
    for (const char* item : {"X-COORD", "Y-COORD"}) nat.AddItem({item, 8, 18, 'F', 5});
    for (int k = 1; k <= 3; ++k) {
      const ws::Point at = arcs[static_cast<size_t>(k - 1)].points.front();  // as addxy puts them
      nat.AddRecord({std::to_string(k), std::to_string(k), std::to_string(at.x), std::to_string(at.y)});
    }
    cov.WriteTable(InPlace(cov), "nat", nat);
    cov.WriteRegions(InPlace(cov), "water", {{1, {{kO, kH}}}, {2, {{kI}}}});
    ws::Table water = platform::geometry::NewPolygonTable("water");
    water.AddRecord({"120000", "2400", "1", "1"});
    water.AddRecord({"10000", "400", "2", "2"});
    cov.WriteTable(InPlace(cov), "patwater", water);
    AddRouteSystemAndCodes(cov, w / "info", 1600);
    WriteTics(all, {{1, 512000, 4178000}, {2, 512400, 4178000}, {3, 512400, 4178400}, {4, 512000, 4178400}});
    WriteText(all / "prj.tdf", kUtm11);
    cov.WriteExtent(InPlace(cov), {512000, 4178000, 512400, 4178400});
    engine.KeepRelatesInSettings();  // as the vmac program keeps them
    ASSERT_EQ(Run("relate add rx all.xcode info ALL-ID CODE linear").severity, 0);

    ws::Grid g;
    g.cellSize = 10;
    g.xmin = 512000;
    g.ymin = 4178000;
    g.ncols = g.nrows = 2;
    g.cells = {1, 2, 2, 2};
    varnell::testing::NewGrid(w / "lc", g);
    WriteText(w / "lc" / "prj.tdf", kUtm11);
    ws::Table vat;
    vat.AddItem({"VALUE", 4, 10, 'B', 0});
    vat.AddItem({"COUNT", 4, 10, 'B', 0});
    vat.AddRecord({"1", "1"});
    vat.AddRecord({"2", "3"});
    varnell::testing::WriteTable(w / "lc" / "vat.tdf", vat);

    for (const char* dataset : {"all", "lc"}) {
      WriteText(w / dataset / "notes.txt", "mine\n");
      WriteText(w / dataset / ".update", "UPDATE 1 1\n../info/tab1.tdf\n");
    }
    MakePolygonCover(w / "west", {{Box(512000, 4178000, 512010, 4178020)}});
    MakeLineCover(w / "placed", {{{0, 0}, {1, 1}}});
    WriteTics(w / "placed", {{1, 0, 0}, {2, 800, 0}, {3, 800, 800}, {4, 0, 800}});
  }
  void TearDown() override { platform::registry::Registry::SetDefaultFile(platform::registry::Registry::DefaultFilePath()); }

  varnell::testing::TempFolder registryFolder_{"filekinds-registry"};
  fs::path registry_ = registryFolder_ / "registry.txt";
};

// How each command of the table is run: its input, its line and what it
// reads, and the dataset it writes.
struct HowRun {
  std::string input;
  std::string line;
  std::vector<std::string> stdinLines;
  std::string out;
};

const std::map<std::string, HowRun> kRuns = {
    {"copy", {"all", "copy all out", {}, "out"}},
    // The island alone.
    {"reselect", {"all", "reselect all out poly", {"reselect ALL-ID = 2; ;", "n; n; "}, "out"}},
    {"project cover", {"all", "project cover all out", kToUtm12, "out"}},
    {"transform", {"all", "transform all placed affine", {}, "placed"}},
    {"project grid", {"lc", "project grid lc out # nearest 98.425", kToFeet, "out"}},
    {"gridclip", {"lc", "gridclip lc out cover west", {}, "out"}},
    {"clean into a new coverage", {"all", "clean all out # # poly", {}, "out"}},
    // A weed tolerance that keeps every vertex of the squares' rings.
    {"generalize into a new coverage", {"all", "generalize all out 1", {}, "out"}},
    {"kill", {"all", "kill all", {}, ""}},
};

// The kinds of the input a refusal may name: as the doc's row names them,
// and as the message names all's.
const std::vector<std::pair<std::string, std::string>> kNamedKinds = {
    {"a node table", "its node table"},
    {"a region subclass", "region subclass water"},
    {"a route system", "route system main"},
};

// What GEOS measures of a line, and of a polygon given by its rings (the
// first the outer one): its length; its area and the length of its rings.
struct Geos {
  GEOSContextHandle_t h = GEOS_init_r();
  ~Geos() { GEOS_finish_r(h); }
  GEOSCoordSequence* Sequence(const Ring& points) {
    GEOSCoordSequence* seq = GEOSCoordSeq_create_r(h, static_cast<unsigned>(points.size()), 2);
    for (size_t k = 0; k < points.size(); ++k) GEOSCoordSeq_setXY_r(h, seq, static_cast<unsigned>(k), points[k].x, points[k].y);
    return seq;
  }
  double Length(const Ring& points) {
    GEOSGeometry* g = GEOSGeom_createLineString_r(h, Sequence(points));
    double length = 0;
    GEOSLength_r(h, g, &length);
    GEOSGeom_destroy_r(h, g);
    return length;
  }
  std::pair<double, double> AreaAndPerimeter(const Rings& rings) {
    std::vector<GEOSGeometry*> holes;
    for (size_t k = 1; k < rings.size(); ++k) holes.push_back(GEOSGeom_createLinearRing_r(h, Sequence(rings[k])));
    GEOSGeometry* g = GEOSGeom_createPolygon_r(h, GEOSGeom_createLinearRing_r(h, Sequence(rings.at(0))), holes.data(),
                                               static_cast<unsigned>(holes.size()));
    double area = 0, perimeter = 0;
    GEOSArea_r(h, g, &area);
    GEOSLength_r(h, g, &perimeter);
    GEOSGeom_destroy_r(h, g);
    return {area, perimeter};
  }
};

// An output's values by hand, where the command's map is known: by the
// features' user ids, the arcs' lengths, the polygons' and the regions'
// areas and perimeters; the extent.
struct Hand {
  std::map<int, double> length;
  std::map<int, std::pair<double, double>> polygons, regions;
  std::vector<double> extent;
  std::map<int, ws::Point> nodes;
};
// copy: all's own; reselect: the island alone; clean: all less the kinds
// it refuses, which the user drops first; transform: all's tics
// (512000,4178000)-(512400,4178400) onto placed's (0,0)-(800,800), a scale
// of 2: lengths twice, areas four times.
const std::map<std::string, Hand> kByHand = {
    {"copy",
     {{{1, 1600}, {2, 800}, {3, 400}},
      {{1, {120000, 2400}}, {2, {10000, 400}}},
      {{1, {120000, 2400}}, {2, {10000, 400}}},
      {512000, 4178000, 512400, 4178400},
      {{1, {512000, 4178000}}, {2, {512100, 4178100}}, {3, {512150, 4178150}}}}},
    {"reselect",
     {{{3, 400}},
      {{2, {10000, 400}}},
      {{1, {120000, 2400}}, {2, {10000, 400}}},
      {512150, 4178150, 512250, 4178250},
      {{3, {512150, 4178150}}}}},
    {"transform",
     {{{1, 3200}, {2, 1600}, {3, 800}},
      {{1, {480000, 4800}}, {2, {40000, 800}}},
      {{1, {480000, 4800}}, {2, {40000, 800}}},
      {0, 0, 800, 800},
      {{1, {0, 0}}, {2, {200, 200}}, {3, {300, 300}}}}},
    // The three faces of the rings: O less H, the gap between H and I (no
    // label: user id 0, 200^2 - 100^2 = 30000 round 800 + 400) and I.
    {"clean into a new coverage",
     {{{1, 1600}, {2, 800}, {3, 400}},
      {{1, {120000, 2400}}, {0, {30000, 1200}}, {2, {10000, 400}}},
      {},
      {512000, 4178000, 512400, 4178400},
      {}}},
    // The arcs as they were (no vertex within 1 of its neighbours' line), no polygons.
    {"generalize into a new coverage",
     {{{1, 1600}, {2, 800}, {3, 400}}, {}, {}, {512000, 4178000, 512400, 4178400}, {}}},
};

void ExpectNear(double value, double expected, const std::string& what) {
  EXPECT_NEAR(value, expected, 1e-9 * std::max(1.0, std::fabs(expected))) << what;
}

// Every value a coverage output derives, against GEOS on its own geometry
// and against the hand values: the ids of each feature table (the
// coverage's own tables by the output's name, a subclass's by its own), a
// record for each feature, LENGTH, AREA and PERIMETER, the extent.
void ExpectDerivedValues(const fs::path& folder, const Hand* hand) {
  ws::Coverage out(folder);
  const std::string name = platform::rt::UCase(folder.filename().string());
  Geos geos;
  std::map<int, const ws::Arc*> arcs;
  const auto arcList = out.ReadArcs();
  for (const ws::Arc& a : arcList) arcs[a.id] = &a;
  std::map<int, const ws::Polygon*> polygons;
  const auto polygonList = out.ReadPolygons();
  for (const ws::Polygon& p : polygonList) polygons[p.id] = &p;
  const auto labels = out.ReadLabels();
  // The ids of a table's records: "<prefix>#" each a feature's number, once.
  auto ids = [&](const std::string& table, const std::string& prefix, const std::set<int>& numbers) {
    SCOPED_TRACE(table);
    ws::Table t = out.ReadTable(table);
    EXPECT_GE(t.FindItem(prefix + "#"), 0);
    EXPECT_GE(t.FindItem(prefix + "-ID"), 0);
    std::set<int> seen;
    for (size_t r = 0; r < t.Rows(); ++r) seen.insert(static_cast<int>(Number(t, r, prefix + "#")));
    EXPECT_EQ(seen, numbers);
    EXPECT_EQ(t.Rows(), numbers.size());
    return t;
  };
  std::set<int> arcNumbers, labelNumbers;
  for (const auto& [number, arc] : arcs) arcNumbers.insert(number);
  for (const ws::Label& l : labels) labelNumbers.insert(l.id);
  if (out.HasTable("aat")) {
    ws::Table aat = ids("aat", name, arcNumbers);
    for (size_t r = 0; r < aat.Rows(); ++r) {
      const int number = static_cast<int>(Number(aat, r, name + "#")), id = static_cast<int>(Number(aat, r, name + "-ID"));
      if (!arcs.count(number)) continue;
      const ws::Arc& arc = *arcs[number];
      ExpectNear(Number(aat, r, "LENGTH"), geos.Length(arc.points), "LENGTH of arc " + std::to_string(number));
      // Its nodes and sides as the arcs have them: a side whose polygon went is outside (0).
      EXPECT_EQ(std::vector<double>({Number(aat, r, "FNODE#"), Number(aat, r, "TNODE#"), Number(aat, r, "LPOLY#"),
                                     Number(aat, r, "RPOLY#")}),
                std::vector<double>({double(arc.fromNode), double(arc.toNode), double(arc.leftPolygon),
                                     double(arc.rightPolygon)}))
          << "arc " << number;
      EXPECT_TRUE(arc.leftPolygon == 0 || polygons.count(arc.leftPolygon)) << "arc " << number;
      EXPECT_TRUE(arc.rightPolygon == 0 || polygons.count(arc.rightPolygon)) << "arc " << number;
      if (hand) {
        ASSERT_TRUE(hand->length.count(id)) << "arc " << id;
        ExpectNear(Number(aat, r, "LENGTH"), hand->length.at(id), "LENGTH of arc " + std::to_string(id) + " by hand");
      }
    }
    if (hand) EXPECT_EQ(aat.Rows(), hand->length.size());
  }
  if (out.HasTable("pat")) {
    std::set<int> polygonNumbers;
    for (const auto& [number, polygon] : polygons)
      if (!polygon->rings.empty()) polygonNumbers.insert(number);
    ws::Table pat = ids("pat", name, polygonNumbers.empty() ? labelNumbers : polygonNumbers);
    for (size_t r = 0; r < pat.Rows(); ++r) {
      const int number = static_cast<int>(Number(pat, r, name + "#")), id = static_cast<int>(Number(pat, r, name + "-ID"));
      ASSERT_TRUE(polygons.count(number)) << "polygon " << number;
      const auto [area, perimeter] = geos.AreaAndPerimeter(polygons[number]->rings);
      ExpectNear(Number(pat, r, "AREA"), area, "AREA of polygon " + std::to_string(number));
      ExpectNear(Number(pat, r, "PERIMETER"), perimeter, "PERIMETER of polygon " + std::to_string(number));
      if (hand) {
        ASSERT_TRUE(hand->polygons.count(id)) << "polygon " << id;
        ExpectNear(Number(pat, r, "AREA"), hand->polygons.at(id).first, "AREA of polygon " + std::to_string(id) + " by hand");
        ExpectNear(Number(pat, r, "PERIMETER"), hand->polygons.at(id).second,
                   "PERIMETER of polygon " + std::to_string(id) + " by hand");
      }
    }
    if (hand) EXPECT_EQ(pat.Rows(), hand->polygons.size());
  }
  if (out.HasTable("nat")) {
    // A record for each node the arcs end at, its coordinate items where
    // the arcs now put it.
    std::set<int> nodes;
    for (const ws::Arc& a : arcList) nodes.insert(a.fromNode), nodes.insert(a.toNode);
    ws::Table nat = ids("nat", name, nodes);
    for (size_t r = 0; r < nat.Rows(); ++r) {
      const int node = static_cast<int>(Number(nat, r, name + "#"));
      ASSERT_TRUE(arcs.count(node));  // node k begins and ends arc k
      ASSERT_EQ(arcs[node]->fromNode, node);
      const ws::Point at = arcs[node]->points.front();
      EXPECT_NEAR(Number(nat, r, "X-COORD"), at.x, 6e-6) << "node " << node;  // X-COORD holds 5 decimals
      EXPECT_NEAR(Number(nat, r, "Y-COORD"), at.y, 6e-6) << "node " << node;
      if (hand) {
        EXPECT_EQ(Number(nat, r, "X-COORD"), hand->nodes.at(node).x) << "node " << node << " by hand";
        EXPECT_EQ(Number(nat, r, "Y-COORD"), hand->nodes.at(node).y) << "node " << node << " by hand";
      }
    }
  }
  if (out.HasTable("ratmain")) ids("ratmain", "MAIN", {1});
  if (out.HasTable("secmain")) {
    // Each section on an arc the output holds.
    ws::Table sections = out.ReadTable("secmain");
    for (size_t r = 0; r < sections.Rows(); ++r)
      EXPECT_TRUE(arcs.count(static_cast<int>(Number(sections, r, "ARCLINK#")))) << "section " << r + 1;
  }
  if (out.HasTable("patwater")) {
    std::map<int, const ws::Region*> regions;
    const auto regionList = out.ReadRegions("water");
    std::set<int> regionNumbers;
    for (const ws::Region& region : regionList) regions[region.id] = &region, regionNumbers.insert(region.id);
    ws::Table water = ids("patwater", "WATER", regionNumbers);
    for (size_t r = 0; r < water.Rows(); ++r) {
      const int number = static_cast<int>(Number(water, r, "WATER#"));
      ASSERT_TRUE(regions.count(number));
      double area = 0, perimeter = 0;
      for (const Rings& polygon : regions[number]->polygons) {
        const auto [a, p] = geos.AreaAndPerimeter(polygon);
        area += a, perimeter += p;
      }
      ExpectNear(Number(water, r, "AREA"), area, "AREA of region " + std::to_string(number));
      ExpectNear(Number(water, r, "PERIMETER"), perimeter, "PERIMETER of region " + std::to_string(number));
      if (hand) {
        ExpectNear(Number(water, r, "AREA"), hand->regions.at(number).first, "AREA of region by hand");
        ExpectNear(Number(water, r, "PERIMETER"), hand->regions.at(number).second, "PERIMETER of region by hand");
      }
    }
  }
  // The extent: the box of the output's own arcs, labels and polygons.
  double inf = std::numeric_limits<double>::infinity();
  std::vector<double> box = {inf, inf, -inf, -inf};
  auto add = [&](const ws::Point& p) {
    box = {std::min(box[0], p.x), std::min(box[1], p.y), std::max(box[2], p.x), std::max(box[3], p.y)};
  };
  for (const ws::Arc& a : arcList)
    for (const auto& p : a.points) add(p);
  for (const ws::Label& l : labels) add(l.point);
  for (const ws::Polygon& polygon : polygonList)
    for (const Ring& ring : polygon.rings)
      for (const auto& p : ring) add(p);
  const ws::Extent e = out.ReadExtent();
  EXPECT_EQ(std::vector<double>({e.xmin, e.ymin, e.xmax, e.ymax}), box) << "the extent in bnd";
  if (hand) EXPECT_EQ(box, hand->extent) << "the extent by hand";
}

// A grid output's VAT: each value's COUNT the cells of it, counted here.
void ExpectCounts(const fs::path& folder, const std::map<int, int>* hand) {
  const ws::Grid g = ws::Grid::Read(folder);
  std::map<int, int> counted, told;
  for (const auto& cell : g.cells)
    if (cell) ++counted[static_cast<int>(*cell)];
  ws::Table vat = ws::Table::Read(folder / "vat.tdf");
  for (size_t r = 0; r < vat.Rows(); ++r)
    told[static_cast<int>(Number(vat, r, "VALUE"))] = static_cast<int>(Number(vat, r, "COUNT"));
  EXPECT_EQ(told, counted) << "the VAT's COUNT";
  if (hand) EXPECT_EQ(told, *hand) << "the VAT's COUNT by hand";
}

// An output that exists before the command: a dataset of the other kind,
// named in other letters.
void MakeExistingOutput(const fs::path& workspace, const HowRun& run) {
  const std::string taken = platform::rt::UCase(run.out);
  if (run.input == "lc") {
    MakeLineCover(workspace / taken, {{{0, 0}, {1, 1}}});
    return;
  }
  ws::Grid g;
  g.cellSize = 1;
  g.ncols = g.nrows = 1;
  g.cells = {5};
  varnell::testing::NewGrid(workspace / taken, g);
}

// How a user drops each of those kinds from all.
const std::vector<std::pair<std::string, std::string>> kDroppedKinds = {
    {"a node table", "node attributes"},
    {"a region subclass", "region.water geometry"},
    {"a route system", "route.main geometry"},
};

TEST_F(CommandFileKinds, EveryCommandOfTheDocTakesTheFilesItsRowNames) {
  const auto rows = RowsOfTheDoc();
  ASSERT_GE(rows.size(), 6u) << "the doc's table was not found";
  ASSERT_NE(platform::files::ReadWholeFile(registry_).find("rx"), std::string::npos) << "the relate is not kept";
  const std::string relateHeld = Run("&sv held [show relate rx]").severity == 0 ? Var("held") : "";
  ASSERT_NE(relateHeld.find("CODE"), std::string::npos) << relateHeld;
  const std::set<std::string> leftBeside = {".update", "notes.txt"};
  const fs::path pristine = w.Folder().parent_path() / (w.Folder().filename().string() + "-pristine");
  fs::copy(w.Folder(), pristine, fs::copy_options::recursive);
  const std::string registryBefore = platform::files::ReadWholeFile(registry_);
  for (const Row& row : rows)
    for (const std::string& command : row.commands) {
      SCOPED_TRACE(command);
      auto how = kRuns.find(command);
      if (how == kRuns.end()) {
        ADD_FAILURE() << "docs/commands.md names \"" << command << "\", which this test does not know how to run";
        continue;
      }
      const HowRun& run = how->second;
      for (const auto& e : fs::directory_iterator(w.Folder())) fs::remove_all(e.path());
      fs::copy(pristine, w.Folder(), fs::copy_options::recursive);
      const fs::path in = w / run.input;
      SCOPED_TRACE(run.line);
      // An output that exists, of another kind: refused, nothing changed.
      if (!run.out.empty() && command != "transform") {
        MakeExistingOutput(w.Folder(), run);
        const auto before = FolderSnapshot(w.Folder());
        Push(run.stdinLines);
        auto r = Run(run.line);
        while (engine.NextInput()) {
        }
        EXPECT_EQ(r.severity, 2) << Joined(r);
        EXPECT_NE(Joined(r).find(" already exists"), std::string::npos) << Joined(r);
        EXPECT_EQ(FolderSnapshot(w.Folder()), before);
        fs::remove_all(w / platform::rt::UCase(run.out));
      }
      auto inputBefore = FolderSnapshot(in);
      auto infoBefore = FolderSnapshot(w / "info");
      const auto workspaceBefore = FolderSnapshot(w.Folder());
      // The input's whole: its own files with its stand-alone tables.
      auto wholeOfInput = [&] {
        std::set<std::string> whole;
        for (const auto& f : Files(in))
          if (!leftBeside.count(f)) whole.insert(f);
        for (const auto& f : Files(w / "info"))
          if (f.starts_with(run.input + ".")) whole.insert(f.substr(run.input.size() + 1));
        return whole;
      };
      std::set<std::string> whole = wholeOfInput();
      Push(run.stdinLines);
      auto r = Run(run.line);
      // The relate is the user's, no file of the dataset: as it was.
      EXPECT_EQ(platform::files::ReadWholeFile(registry_), registryBefore);
      if (row.carries == "—") {
        // A journal the engine refuses does not hold a deletion back: it goes
        // with the folder, never followed, and so does the stray file, each
        // named at severity 1.
        EXPECT_EQ(r.severity, 1) << Joined(r);
        EXPECT_NE(Joined(r).find(run.input +
                                 " was deleted with what its folder held besides its own files: .update, notes.txt"),
                  std::string::npos)
            << Joined(r);
      }
      if (row.drops.starts_with("refuses")) {
        EXPECT_EQ(r.severity, 2) << Joined(r);
        EXPECT_NE(Joined(r).find("Cannot " + run.line.substr(0, run.line.find(' ')) + " " + run.input + " into " +
                                 run.out + ": it holds"),
                  std::string::npos)
            << Joined(r);
        for (const auto& [phrase, named] : kNamedKinds) {
          if (row.drops.find(phrase) != std::string::npos) {
            EXPECT_NE(Joined(r).find(named), std::string::npos) << named << "\n" << Joined(r);
          }
        }
        EXPECT_EQ(FolderSnapshot(w.Folder()), workspaceBefore);
        // The remedy the message gives: with those kinds dropped, the command
        // runs. The refused journal holds every change of the input back
        // until it is removed by hand.
        fs::remove(in / ".update");
        for (const auto& [phrase, dropped] : kDroppedKinds)
          if (row.drops.find(phrase) != std::string::npos) {
            auto d = Run("dropfeatures " + run.input + " " + dropped);
            ASSERT_EQ(d.severity, 0) << dropped << ": " << Joined(d);
          }
        inputBefore = FolderSnapshot(in);
        infoBefore = FolderSnapshot(w / "info");
        whole = wholeOfInput();
        r = Run(run.line);
      }
      // The refused journal is said, at severity 1, and the command goes on.
      EXPECT_LT(r.severity, 2) << Joined(r);
      if (r.severity >= 2) continue;
      if (row.carries == "—") {
        // Gone whole: the folder with whatever else it holds, and its stand-alone tables.
        EXPECT_FALSE(fs::exists(in));
        for (const auto& f : Files(w / "info")) EXPECT_FALSE(f.starts_with(run.input + ".")) << f;
        // A second time: there is nothing to delete.
        const auto after = FolderSnapshot(w.Folder());
        r = Run(run.line);
        EXPECT_EQ(r.severity, 2) << Joined(r);
        EXPECT_NE(Joined(r).find(run.input + " does not exist"), std::string::npos) << Joined(r);
        EXPECT_EQ(FolderSnapshot(w.Folder()), after);
        continue;
      }
      std::set<std::string> expected;
      if (row.carries.starts_with("every file")) {
        expected = whole;
        // transform keeps the projection of the coverage it writes into (placed has none).
        if (command == "transform") expected.erase("prj.tdf");
      } else if (row.carries == "every table") {
        expected = whole;  // a grid's files are its cells and tables
      } else if (row.drops.starts_with("refuses")) {
        expected = whole;  // what it refuses is dropped: the rest it carries or makes anew
        if (row.recomputes.find("the settings") != std::string::npos) expected.insert("cov.txt");
        if (row.drops.find("drops the polygons with their label points and PAT") != std::string::npos) {
          for (const char* polygonFile : {"pal.geo", "lab.geo", "pat.tdf"}) expected.erase(polygonFile);
          EXPECT_EQ(r.severity, 1) << Joined(r);
          EXPECT_NE(Joined(r).find("generalize writes out as a line coverage: the polygons of all, their label "
                                   "points and its PAT are not carried; clean out as POLY to make them anew"),
                    std::string::npos)
              << Joined(r);
        }
      } else {
        ADD_FAILURE() << "a row this test cannot read: carries \"" << row.carries << "\"";
      }
      EXPECT_EQ(Files(w / run.out), expected);
      EXPECT_EQ(FolderSnapshot(in), inputBefore);
      EXPECT_EQ(FolderSnapshot(w / "info"), infoBefore);
      if (run.input == "all") {
        auto hand = kByHand.find(command);
        ExpectDerivedValues(w / run.out, hand == kByHand.end() ? nullptr : &hand->second);
      } else {
        const std::map<int, int> westOfLc = {{1, 1}, {2, 1}};  // lc's left column
        ExpectCounts(w / run.out, command == "gridclip" ? &westOfLc : nullptr);
      }
      // A second time, over the first output: refused with the first output
      // as it was; transform writes the same output again.
      const auto first = FolderSnapshot(w.Folder());
      Push(run.stdinLines);
      r = Run(run.line);
      while (engine.NextInput()) {
      }
      if (command == "transform") {
        EXPECT_LT(r.severity, 2) << Joined(r);
      } else {
        EXPECT_EQ(r.severity, 2) << Joined(r);
        EXPECT_NE(Joined(r).find(run.out + " already exists"), std::string::npos) << Joined(r);
      }
      EXPECT_EQ(FolderSnapshot(w.Folder()), first);
    }
  EXPECT_EQ(Run("&sv held [show relate rx]").severity, 0);
  EXPECT_EQ(Var("held"), relateHeld);
  fs::remove_all(pristine);
}

}  // namespace
}  // namespace geotest::filekinds
