// The geometry operations on small coverages whose areas and lengths are known exactly.

#include "platform/geometry/CoverageGeometry.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <tuple>
#include <numbers>

#include "CoverageFixtures.h"
#include "NewDatasets.h"
#include "platform/files/WholeFile.h"
#include "platform/rt/Error.h"
#include "platform/workspace/DatasetUpdate.h"

using varnell::testing::InPlace;
using varnell::testing::NewCoverage;
using varnell::testing::NewGrid;

namespace geotest {
namespace {

namespace geo = platform::geometry;
using geo::FeatureClass;

ws::Item Text(const std::string& name, int width = 10) { return ws::Item{name, width, width, 'C', 0}; }
ws::Item Int(const std::string& name) { return ws::Item{name, 4, 5, 'B', 0}; }

std::vector<std::string> ItemNames(const ws::Table& t) {
  std::vector<std::string> names;
  for (const auto& i : t.Items()) names.push_back(i.name);
  return names;
}

// An elevation grid of two 10 m cells from (0,0): 100, then 110.
void MakeTwoCellDem(const fs::path& target) {
  ws::Grid g;
  g.cellSize = 10;
  g.ncols = 2;
  g.nrows = 1;
  g.cells = {100, 110};
  NewGrid(target, g);
}

// Watersheds: North (0,0)-(15,10), South (15,0)-(30,10).
void MakeWatersheds(const fs::path& folder) {
  MakePolygonCover(folder, {{Box(0, 0, 15, 10)}, {Box(15, 0, 30, 10)}},
                   {{Text("WS_NAME"), {"North", "South"}}, {ws::Item{"AREA_WS", 4, 12, 'F', 3}, {"150", "150"}}});
}

TEST(Intersect, PolygonsGetExactAreasAndTheAttributesOfBoth) {
  TempWorkspace w;
  // A fire square inside North, a harvest square across both watersheds, and
  // a triangle whose part in North is 10*10/2 - 5*5/2 = 37.5.
  MakePolygonCover(w / "act", {{Box(0, 0, 10, 10)}, {Box(10, 0, 20, 10)}, {{{10, 0}, {20, 0}, {10, 10}, {10, 0}}}},
                   {{Text("TYPE"), {"fire", "harvest", "road"}}, {Int("YEAR"), {"1994", "2001", "1990"}}});
  MakeWatersheds(w / "ws");
  geo::Intersect(w / "act", w / "ws", w / "out", FeatureClass::Poly);

  ws::Coverage out(w / "out");
  auto pat = out.ReadTable("pat");
  EXPECT_EQ(ItemNames(pat), (std::vector<std::string>{"AREA", "PERIMETER", "OUT#", "OUT-ID", "ACT#", "ACT-ID", "TYPE", "YEAR",
                                                       "WS#", "WS-ID", "WS_NAME", "AREA_WS"}));
  struct Expected {
    double area, perimeter;
    std::string type, ws;
    int actId;
  };
  // Triangle in South: (15,0),(20,0),(15,5) -> 12.5.
  std::vector<Expected> expected = {{100, 40, "fire", "North", 1},   {50, 30, "harvest", "North", 2}, {50, 30, "harvest", "South", 2},
                                    {37.5, 20 + std::sqrt(50.0), "road", "North", 3}, {12.5, 10 + std::sqrt(50.0), "road", "South", 3}};
  ASSERT_EQ(pat.Records().size(), expected.size());
  auto polygons = out.ReadPolygons();
  ASSERT_EQ(polygons.size(), expected.size());
  for (size_t r = 0; r < expected.size(); ++r) {
    SCOPED_TRACE(r);
    EXPECT_NEAR(Number(pat, r, "AREA"), expected[r].area, 1e-9);
    EXPECT_NEAR(polygons[r].area, expected[r].area, 1e-9);
    EXPECT_NEAR(Number(pat, r, "PERIMETER"), expected[r].perimeter, 1e-5);
    EXPECT_EQ(Value(pat, r, "TYPE"), expected[r].type);
    EXPECT_EQ(Value(pat, r, "WS_NAME"), expected[r].ws);
    EXPECT_EQ(Number(pat, r, "ACT-ID"), expected[r].actId);
    EXPECT_EQ(Number(pat, r, "OUT#"), r + 1);
    EXPECT_EQ(Value(pat, r, "AREA_WS"), "150.000");
  }
  EXPECT_EQ(Value(pat, 1, "YEAR"), "2001");
  // Labels lie inside their polygons; the arcs between North and South pieces
  // of the harvest square have a polygon on each side.
  EXPECT_EQ(out.ReadLabels().size(), expected.size());
  bool shared = false;
  for (const auto& a : out.ReadArcs()) shared = shared || (a.leftPolygon == 2 && a.rightPolygon == 3) || (a.leftPolygon == 3 && a.rightPolygon == 2);
  EXPECT_TRUE(shared);
  auto extent = out.ReadExtent();
  EXPECT_DOUBLE_EQ(extent.xmax, 20);
}

// The boundary arcs of polygon outputs, worked out by hand: each ring walked
// with its polygon on the left, a shared edge written once with a polygon on
// each side, and arcs broken at nodes (where other than two edges meet).
TEST(Intersect, PolygonOutputsGetTheirBoundaryArcs) {
  struct ArcSeen {
    int left, right;
    double length;
    bool closed;  // from-node equals to-node
    bool operator<(const ArcSeen& o) const {
      return std::tie(left, right, length, closed) < std::tie(o.left, o.right, o.length, o.closed);
    }
    bool operator==(const ArcSeen& o) const {
      return left == o.left && right == o.right && std::abs(length - o.length) < 1e-9 && closed == o.closed;
    }
  };
  struct Case {
    const char* what;
    std::vector<Rings> pieces;  // the polygons of <with>, all inside one big square of <in>
    std::vector<ArcSeen> arcs;
    int nodes;
  };
  const Case cases[] = {
      {"apart", {{Box(0, 0, 10, 10)}, {Box(20, 0, 30, 10)}}, {{1, 0, 40, true}, {2, 0, 40, true}}, 2},
      {"one edge shared: two nodes at its ends",
       {{Box(0, 0, 10, 10)}, {Box(10, 0, 20, 10)}},
       {{1, 0, 30, false}, {1, 2, 10, false}, {2, 0, 30, false}},
       2},
      {"corners touching: one node of four edges",
       {{Box(0, 0, 10, 10)}, {Box(10, 10, 20, 20)}},
       {{1, 0, 40, true}, {2, 0, 40, true}},
       1},
      {"a hole: its own closed arc",
       {{Box(0, 0, 30, 30), Box(10, 10, 20, 20)}},
       {{1, 0, 40, true}, {1, 0, 120, true}},
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempWorkspace w;
    MakePolygonCover(w / "big", {{Box(-5, -5, 40, 40)}});
    MakePolygonCover(w / "parts", c.pieces);
    geo::Intersect(w / "big", w / "parts", w / "out", FeatureClass::Poly);
    ws::Coverage out(w / "out");
    std::vector<ArcSeen> seen;
    std::set<int> nodes;
    for (const auto& a : out.ReadArcs()) {
      seen.push_back({a.leftPolygon, a.rightPolygon, a.length, a.fromNode == a.toNode});
      EXPECT_NEAR(a.length, ws::PathLength(a.points), 1e-9);
      nodes.insert(a.fromNode);
      nodes.insert(a.toNode);
    }
    std::sort(seen.begin(), seen.end());
    auto expected = c.arcs;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(static_cast<int>(nodes.size()), c.nodes);
    EXPECT_EQ(*nodes.begin(), 1);
    EXPECT_EQ(*nodes.rbegin(), c.nodes);
  }
}

// New coverages keep their attribute table in the compact form; a carried
// value of a numeric item that is no number (a table written by hand) keeps
// it in text, value and all.
TEST(Intersect, TheOutputTableIsCompactUnlessACarriedNumberIsNoNumber) {
  TempWorkspace w;
  MakeWatersheds(w / "ws");
  MakePolygonCover(w / "act", {{Box(1, 1, 5, 5)}}, {{Int("CODE"), {"7"}}});
  geo::Intersect(w / "act", w / "ws", w / "out", FeatureClass::Poly);
  auto text = [](const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  EXPECT_EQ(text(w / "out" / "pat.tdf").substr(0, 7), "INFO 2\n");
  auto pat = ws::Coverage(w / "out").ReadTable("pat");
  ASSERT_EQ(pat.Records().size(), 1u);
  EXPECT_EQ(Value(pat, 0, "CODE"), "7");
  EXPECT_EQ(Value(pat, 0, "WS_NAME"), "North");
  EXPECT_EQ(Value(pat, 0, "AREA"), "16.00000");
  EXPECT_EQ(Value(pat, 0, "OUT#"), "1");

  std::ofstream(w / "act" / "pat.tdf", std::ios::trunc)
      << "INFO 1\nITEMS 5\nAREA 8 18 F 5\nPERIMETER 8 18 F 5\nACT# 4 5 B 0\nACT-ID 4 5 B 0\nCODE 4 5 B 0\nRECORDS 1\n"
         "16\t16\t1\t1\tn/a\n";
  geo::Intersect(w / "act", w / "ws", w / "handmade", FeatureClass::Poly);
  EXPECT_EQ(text(w / "handmade" / "pat.tdf").substr(0, 7), "INFO 1\n");
  pat = ws::Coverage(w / "handmade").ReadTable("pat");
  ASSERT_EQ(pat.Records().size(), 1u);
  EXPECT_EQ(Value(pat, 0, "CODE"), "n/a");
  EXPECT_EQ(Value(pat, 0, "AREA"), "16.00000");
}

TEST(Intersect, PolygonWithAHoleCutsItsHoleOut) {
  TempWorkspace w;
  MakePolygonCover(w / "act", {{Box(0, 0, 10, 10)}});
  MakePolygonCover(w / "ring", {{Box(0, 0, 20, 20), Box(5, 5, 15, 15)}});
  geo::Intersect(w / "act", w / "ring", w / "out", FeatureClass::Poly);
  auto polygons = ws::Coverage(w / "out").ReadPolygons();
  ASSERT_EQ(polygons.size(), 1u);
  EXPECT_NEAR(polygons[0].area, 75, 1e-9);
  EXPECT_NEAR(polygons[0].perimeter, 40, 1e-9);

  // A square over the whole hole keeps it as an inner ring.
  geo::Intersect(w / "ring", w / "ring", w / "self", FeatureClass::Poly);
  auto self = ws::Coverage(w / "self").ReadPolygons();
  ASSERT_EQ(self.size(), 1u);
  EXPECT_EQ(self[0].rings.size(), 2u);
  EXPECT_NEAR(self[0].area, 300, 1e-9);
}

TEST(Intersect, OutsidePolygonAndPolygonsWithoutRecordsAreNoFeatures) {
  TempWorkspace w;
  MakePolygonCover(w / "act", {{Box(0, 0, 20, 10)}});
  // As a selection leaves it: polygon 1 is the outside (negative AREA),
  // polygon 2 lost its record, polygon 3 is the one feature.
  auto cov = NewCoverage(w / "sel");
  cov.WritePolygons(InPlace(cov), {{1, 0, 0, {Box(-1, -1, 21, 11)}}, {2, 0, 0, {Box(0, 0, 10, 10)}}, {3, 0, 0, {Box(10, 0, 20, 10)}}});
  auto pat = geo::NewPolygonTable("sel");
  for (auto [number, area] : std::vector<std::pair<int, double>>{{1, -200}, {3, 100}}) {
    size_t r = pat.AddRecord();
    pat.SetNumber(r, 0, area);
    pat.SetNumber(r, 2, number);
    pat.SetNumber(r, 3, number * 10);
  }
  cov.WriteTable(InPlace(cov), "pat", pat);
  geo::Intersect(w / "act", w / "sel", w / "out", FeatureClass::Poly);
  auto out = ws::Coverage(w / "out").ReadTable("pat");
  ASSERT_EQ(out.Records().size(), 1u);
  EXPECT_NEAR(Number(out, 0, "AREA"), 100, 1e-9);
  EXPECT_EQ(Value(out, 0, "SEL#"), "3");
  EXPECT_EQ(Value(out, 0, "SEL-ID"), "30");
}

TEST(Intersect, LinesAreCutAtWatershedBoundariesAndKeepTheirDirection) {
  TempWorkspace w;
  MakeLineCover(w / "roads", {{{-5, 5}, {25, 5}}, {{28, 8}, {12, 8}}, {{40, 40}, {50, 50}}}, {{Text("SURFACE"), {"gravel", "paved", "dirt"}}});
  MakeWatersheds(w / "ws");
  geo::Intersect(w / "roads", w / "ws", w / "out", FeatureClass::Line);
  ws::Coverage out(w / "out");
  auto aat = out.ReadTable("aat");
  auto arcs = out.ReadArcs();
  ASSERT_EQ(arcs.size(), 4u);
  struct Expected {
    double x0, x1, length;
    std::string surface, ws;
  };
  std::vector<Expected> expected = {{0, 15, 15, "gravel", "North"}, {15, 25, 10, "gravel", "South"},
                                    {15, 12, 3, "paved", "North"},  {28, 15, 13, "paved", "South"}};
  for (size_t r = 0; r < expected.size(); ++r) {
    SCOPED_TRACE(r);
    EXPECT_DOUBLE_EQ(arcs[r].points.front().x, expected[r].x0);
    EXPECT_DOUBLE_EQ(arcs[r].points.back().x, expected[r].x1);
    EXPECT_NEAR(Number(aat, r, "LENGTH"), expected[r].length, 1e-9);
    EXPECT_EQ(Value(aat, r, "SURFACE"), expected[r].surface);
    EXPECT_EQ(Value(aat, r, "WS_NAME"), expected[r].ws);
  }
  // The two gravel pieces meet at one node.
  EXPECT_EQ(arcs[0].toNode, arcs[1].fromNode);
  EXPECT_EQ(Number(aat, 0, "TNODE#"), arcs[0].toNode);
}

// Arcs cut from polygons carry the polygons' AREA and PERIMETER as items of
// their own (the arc table has none), ahead of the polygons' other items.
TEST(Intersect, LinesCarryThePolygonsAreaAndPerimeter) {
  TempWorkspace w;
  MakeLineCover(w / "roads", {{{-5, 5}, {25, 5}}}, {{Text("SURFACE"), {"gravel"}}});
  // West (0,0)-(10,10): area 100, perimeter 40; east (10,0)-(30,10): 200 and 60.
  MakePolygonCover(w / "basins", {{Box(0, 0, 10, 10)}, {Box(10, 0, 30, 10)}}, {{Text("NAME"), {"west", "east"}}});
  {  // the measures a build writes into the polygon table
    ws::Coverage basins(w / "basins");
    auto pat = basins.ReadTable("pat");
    pat.SetNumber(0, 0, 100), pat.SetNumber(0, 1, 40), pat.SetNumber(1, 0, 200), pat.SetNumber(1, 1, 60);
    basins.WriteTable(InPlace(basins), "pat", pat);
  }
  geo::Intersect(w / "roads", w / "basins", w / "out", FeatureClass::Line);
  auto aat = ws::Coverage(w / "out").ReadTable("aat");
  EXPECT_EQ(ItemNames(aat), (std::vector<std::string>{"FNODE#", "TNODE#", "LPOLY#", "RPOLY#", "LENGTH", "OUT#", "OUT-ID",
                                                       "ROADS#", "ROADS-ID", "SURFACE", "AREA", "PERIMETER", "BASINS#",
                                                       "BASINS-ID", "NAME"}));
  ASSERT_EQ(aat.Records().size(), 2u);
  EXPECT_NEAR(Number(aat, 0, "LENGTH"), 10, 1e-9);
  EXPECT_NEAR(Number(aat, 0, "AREA"), 100, 1e-9);
  EXPECT_NEAR(Number(aat, 0, "PERIMETER"), 40, 1e-9);
  EXPECT_NEAR(Number(aat, 1, "LENGTH"), 15, 1e-9);
  EXPECT_NEAR(Number(aat, 1, "AREA"), 200, 1e-9);
  EXPECT_NEAR(Number(aat, 1, "PERIMETER"), 60, 1e-9);
  EXPECT_EQ(Value(aat, 1, "NAME"), "east");
}

TEST(Intersect, LinesOnASharedBoundaryAreCountedOnceSoLengthIsKept) {
  TempWorkspace w;
  // North (0,0)-(15,10) and South (15,0)-(30,10) share the divide x = 15.
  MakeLineCover(w / "roads",
                {{{5, 2}, {15, 2}, {15, 8}, {25, 8}},  // 10 in North, 6 on the divide, 10 in South
                 {{15, 1}, {15, 9}},                   // 8 wholly on the divide
                 {{15, 9}, {15, 7}, {18, 7}},          // 2 on the divide (drawn downwards), 3 in South
                 {{12, 3}, {18, 3}},                   // crosses it: 3 and 3
                 {{0, 2}, {0, 6}}},                    // 4 on North's outer edge
                {{Text("SURFACE"), {"gravel", "divide", "bend", "across", "edge"}}});
  MakeWatersheds(w / "ws");
  geo::Intersect(w / "roads", w / "ws", w / "out", FeatureClass::Line);
  ws::Coverage out(w / "out");
  auto aat = out.ReadTable("aat");
  auto arcs = out.ReadArcs();
  // A stretch on the divide goes to the polygon that comes first in the
  // watershed coverage (North).
  struct Expected {
    std::string surface, ws;
    double length;
  };
  std::vector<Expected> expected = {{"gravel", "North", 16}, {"gravel", "South", 10}, {"divide", "North", 8},
                                    {"bend", "North", 2},    {"bend", "South", 3},    {"across", "North", 3},
                                    {"across", "South", 3},  {"edge", "North", 4}};
  ASSERT_EQ(arcs.size(), expected.size());
  double total = 0;
  for (size_t r = 0; r < expected.size(); ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(Value(aat, r, "SURFACE"), expected[r].surface);
    EXPECT_EQ(Value(aat, r, "WS_NAME"), expected[r].ws);
    EXPECT_NEAR(Number(aat, r, "LENGTH"), expected[r].length, 1e-9);
    EXPECT_NEAR(arcs[r].length, expected[r].length, 1e-9);
    total += arcs[r].length;
  }
  EXPECT_NEAR(total, 26 + 8 + 5 + 6 + 4, 1e-9);  // the input's length
  // The bend's piece on the divide still runs the way the road was drawn.
  EXPECT_EQ(arcs[3].points.front().y, 9);
  EXPECT_EQ(arcs[3].points.back().y, 7);
}

TEST(Clip, LineCoverageKeepsOnlyItsOwnItemsAndJoinsPiecesAcrossClipPolygons) {
  TempWorkspace w;
  MakeLineCover(w / "roads", {{{-5, 5}, {25, 5}, {25, 20}}, {{40, 40}, {50, 50}}}, {{Text("SURFACE"), {"gravel", "dirt"}}});
  MakeWatersheds(w / "ws");
  geo::Clip(w / "roads", w / "ws", w / "out", FeatureClass::Line);
  ws::Coverage out(w / "out");
  auto aat = out.ReadTable("aat");
  EXPECT_EQ(ItemNames(aat), (std::vector<std::string>{"FNODE#", "TNODE#", "LPOLY#", "RPOLY#", "LENGTH", "OUT#", "OUT-ID", "SURFACE"}));
  auto arcs = out.ReadArcs();
  ASSERT_EQ(arcs.size(), 1u);  // one piece, though it crosses two clip polygons
  EXPECT_NEAR(arcs[0].length, 25 + 5, 1e-9);
  EXPECT_EQ(arcs[0].points.front().x, 0);
  EXPECT_EQ(arcs[0].points.back().y, 10);
  EXPECT_EQ(Value(aat, 0, "SURFACE"), "gravel");
}

TEST(Clip, PolygonsAcrossClipPolygonsStayWhole) {
  TempWorkspace w;
  MakePolygonCover(w / "act", {{Box(10, -5, 20, 5)}}, {{Text("TYPE"), {"harvest"}}});
  MakeWatersheds(w / "ws");
  geo::Clip(w / "act", w / "ws", w / "out", FeatureClass::Poly);
  auto pat = ws::Coverage(w / "out").ReadTable("pat");
  ASSERT_EQ(pat.Records().size(), 1u);
  EXPECT_NEAR(Number(pat, 0, "AREA"), 50, 1e-9);
  EXPECT_EQ(Value(pat, 0, "TYPE"), "harvest");
  EXPECT_EQ(pat.FindItem("WS_NAME"), -1);
}

// The features of a clip keep the user-IDs of the features they are cut
// from (<IN>-ID 101, 205, 37 in the fixtures; the first lies outside the
// watersheds), while their internal numbers run 1, 2, ...; a feature cut
// into two parts gives both its user-ID.
TEST(Clip, OutputFeaturesKeepTheUserIdsOfTheirInputFeatures) {
  TempWorkspace w;
  MakeWatersheds(w / "ws");
  MakeLineCover(w / "roads", {{{40, 40}, {50, 50}}, {{5, 5}, {10, 5}}, {{20, 2}, {20, 20}, {25, 20}, {25, 2}}});
  MakePolygonCover(w / "acts", {{Box(40, 40, 50, 50)}, {Box(2, 2, 4, 4)}, {Box(20, 5, 22, 15)}});
  for (const char* cover : {"roads", "acts"}) {
    ws::Coverage cov(w / cover);
    std::string ext = cover == std::string("roads") ? "aat" : "pat";
    auto table = cov.ReadTable(ext);
    std::string id = cover == std::string("roads") ? "ROADS-ID" : "ACTS-ID";
    const double ids[] = {101, 205, 37};
    for (size_t r = 0; r < 3; ++r) table.SetNumber(r, static_cast<size_t>(table.FindItem(id)), ids[r]);
    cov.WriteTable(InPlace(cov), ext, table);
  }
  struct Case {
    const char* in;
    FeatureClass cls;
    const char* ext;
    std::vector<double> ids;  // of the output features in order
  } cases[] = {
      // The third road leaves the watersheds at y = 10 and comes back: two parts.
      {"roads", FeatureClass::Line, "aat", {205, 37, 37}},
      {"acts", FeatureClass::Poly, "pat", {205, 37}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    fs::path out = w / (std::string(c.in) + "_in");
    geo::Clip(w / c.in, w / "ws", out, c.cls);
    auto table = ws::Coverage(out).ReadTable(c.ext);
    std::string prefix = std::string(c.in) == "roads" ? "ROADS_IN" : "ACTS_IN";
    ASSERT_EQ(table.Records().size(), c.ids.size());
    for (size_t r = 0; r < c.ids.size(); ++r) {
      EXPECT_EQ(Number(table, r, prefix + "#"), static_cast<double>(r + 1)) << r;
      EXPECT_EQ(Number(table, r, prefix + "-ID"), c.ids[r]) << r;
    }
  }
}

TEST(Buffer, StraightLineHasTheAreaOfARectangleAndTwoHalfCircles) {
  TempWorkspace w;
  const double length = 100, width = 10;
  MakeLineCover(w / "streams", {{{0, 0}, {60, 0}, {length, 0}}});
  geo::BufferLines(w / "streams", w / "zone", width);
  ws::Coverage zone(w / "zone");
  auto pat = zone.ReadTable("pat");
  ASSERT_EQ(pat.Records().size(), 1u);
  double exact = 2 * width * length + std::numbers::pi * width * width;
  EXPECT_NEAR(Number(pat, 0, "AREA"), exact, exact * 5e-4);
  EXPECT_EQ(Value(pat, 0, "INSIDE"), "100");
  auto e = zone.ReadExtent();
  EXPECT_NEAR(e.xmin, -width, 1e-9);
  EXPECT_NEAR(e.ymax, width, 1e-9);

  // Two crossing lines give one dissolved polygon.
  MakeLineCover(w / "cross", {{{0, 0}, {100, 0}}, {{50, -50}, {50, 50}}});
  geo::BufferLines(w / "cross", w / "crosszone", 5);
  EXPECT_EQ(ws::Coverage(w / "crosszone").ReadPolygons().size(), 1u);
  EXPECT_THROW(geo::BufferLines(w / "cross", w / "none", 0), geo::GeometryError);
  EXPECT_THROW(geo::BufferLines(w / "cross", w / "none", 0), platform::rt::Error);
}

TEST(GenerateText, RoundTripsThroughUngenerate) {
  TempWorkspace w;
  const std::string text =
      "1\r\n0   0\r\n100   0\r\n100.25   -3.5\r\nEND\r\n7\r\n100.25   -3.5\r\n0.1   1e-3\r\nEND\r\nEND\r\n";
  auto arcs = geo::ParseGenerateLines(text);
  ASSERT_EQ(arcs.size(), 2u);
  EXPECT_EQ(arcs[1].id, 7);
  EXPECT_EQ(arcs[1].points[1].y, 0.001);
  geo::CreateLineCoverage(w / "gen", arcs);
  auto e = ws::Coverage(w / "gen").ReadExtent();
  EXPECT_EQ(std::make_tuple(e.xmin, e.ymin, e.xmax, e.ymax), std::make_tuple(0.0, -3.5, 100.25, 0.001));
  geo::BuildLines(w / "gen");
  geo::UngenerateLines(w / "gen", ws::WriteDoor::TextFile(w / "ungen.txt", "ungen.txt", false));
  std::string written = platform::files::ReadWholeFile(w / "ungen.txt");
  EXPECT_EQ(written, "1\r\n0   0\r\n100   0\r\n100.25   -3.5\r\nEND\r\n7\r\n100.25   -3.5\r\n0.1   0.001\r\nEND\r\nEND\r\n");
  auto again = geo::ParseGenerateLines(written);
  ASSERT_EQ(again.size(), arcs.size());
  for (size_t k = 0; k < arcs.size(); ++k) {
    EXPECT_EQ(again[k].id, arcs[k].id);
    ASSERT_EQ(again[k].points.size(), arcs[k].points.size());
    for (size_t i = 0; i < arcs[k].points.size(); ++i) {
      EXPECT_EQ(again[k].points[i].x, arcs[k].points[i].x);
      EXPECT_EQ(again[k].points[i].y, arcs[k].points[i].y);
    }
  }
  // Build numbered the arcs in file order and joined them at their shared node.
  auto aat = ws::Coverage(w / "gen").ReadTable("aat");
  EXPECT_EQ(Value(aat, 1, "GEN#"), "2");
  EXPECT_EQ(Value(aat, 1, "GEN-ID"), "7");
  EXPECT_EQ(Value(aat, 0, "TNODE#"), Value(aat, 1, "FNODE#"));
  EXPECT_NEAR(Number(aat, 0, "LENGTH"), 100 + std::hypot(0.25, 3.5), 1e-5);
}

TEST(GenerateText, AcceptsOtherSeparatorsAndRefusesMalformedText) {
  // Two blanks, one blank, commas, an id with a first vertex, LF only, no final END.
  auto arcs = geo::ParseGenerateLines("3\n1 2\n3  4\nEND\n4, 5, 6\n7,8\nend\n");
  ASSERT_EQ(arcs.size(), 2u);
  EXPECT_EQ(arcs[0].points[1].x, 3);
  EXPECT_EQ(arcs[1].points[0].y, 6);

  struct Bad {
    const char* text;
    const char* fragment;
  };
  for (const Bad& bad : std::vector<Bad>{{"1\n0 0\nEND\nEND\n", "line 3: arc 1 has fewer than two vertices"},
                                         {"1\n0 0\n1 x\nEND\n", "line 3"},
                                         {"a\n", "line 1: expected an arc id"},
                                         {"1\n0 0\n1 1\n", "arc 1 has no END"},
                                         {"1\n0 0 0\nEND\n", "line 2: expected x and y"}}) {
    SCOPED_TRACE(bad.text);
    try {
      geo::ParseGenerateLines(bad.text);
      ADD_FAILURE() << "accepted";
    } catch (const geo::GeometryError& e) {
      EXPECT_NE(std::string(e.what()).find(bad.fragment), std::string::npos) << e.what();
    }
  }
}

TEST(Topology, BuildAndRenodeNumberSharedEndsAndKeepOtherItems) {
  TempWorkspace w;
  MakeLineCover(w / "net", {{{0, 0}, {3, 4}}, {{3, 4}, {10, 4}}, {{20, 0}, {3, 4}}}, {{Text("NAME"), {"a", "b", "c"}}});
  geo::BuildLines(w / "net");
  ws::Coverage net(w / "net");
  auto aat = net.ReadTable("aat");
  EXPECT_EQ(Value(aat, 2, "NAME"), "c");
  EXPECT_NEAR(Number(aat, 0, "LENGTH"), 5, 1e-12);
  auto arcs = net.ReadArcs();
  EXPECT_EQ(arcs[0].toNode, arcs[1].fromNode);
  EXPECT_EQ(arcs[2].toNode, arcs[1].fromNode);
  EXPECT_EQ(arcs[2].fromNode, 4);
  // Renode after an edit of the geometry: the nodes follow the new ends.
  arcs[1].points.front() = {3, 5};
  net.WriteArcs(InPlace(net), arcs);
  geo::Renode(w / "net");
  arcs = net.ReadArcs();
  EXPECT_NE(arcs[0].toNode, arcs[1].fromNode);
  EXPECT_EQ(Number(net.ReadTable("aat"), 1, "FNODE#"), arcs[1].fromNode);

  // Build poly recomputes areas; without polygons the arcs form them (net
  // closes no ring: none).
  MakePolygonCover(w / "tri", {{{{0, 0}, {4, 0}, {0, 3}, {0, 0}}}});
  geo::BuildPolygons(w / "tri");
  auto pat = ws::Coverage(w / "tri").ReadTable("pat");
  EXPECT_NEAR(Number(pat, 0, "AREA"), 6, 1e-12);
  EXPECT_NEAR(Number(pat, 0, "PERIMETER"), 12, 1e-12);
  geo::BuildPolygons(w / "net");
  EXPECT_TRUE(ws::Coverage(w / "net").ReadPolygons().empty());
  EXPECT_EQ(ws::Coverage(w / "net").ReadTable("pat").Records().size(), 0u);
}

// The files of a coverage and of the info folder, by path, leaving out what
// an unfinished update keeps beside them.
std::map<std::string, std::string> WorkspaceFiles(const TempWorkspace& w) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(w.Folder()))
    if (e.is_regular_file() && e.path().filename().string().find(".update") == std::string::npos)
      out[fs::relative(e.path(), w.Folder()).string()] = platform::files::ReadWholeFile(e.path());
  return out;
}

int killStep = 0;

// Runs f in a forked child killed right after step n of its update; false
// when f finished before step n.
bool KilledAtStep(int n, const std::function<void()>& f) {
  killStep = n;
  pid_t pid = ::fork();
  if (pid == 0) {
    ws::SetUpdateStepHook([](int step) {
      if (step == killStep) ::kill(::getpid(), SIGKILL);
    });
    try {
      f();
    } catch (...) {
      ::_exit(2);
    }
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFSIGNALED(status)) return WTERMSIG(status) == SIGKILL;
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the command failed";
  return false;
}

TEST(Topology, ACommandKilledAtAnyStepLeavesTheCoverageWhollyOldOrWhollyNew) {
  struct Case {
    std::string name;
    std::function<void(const TempWorkspace&)> make;
    std::function<void(const fs::path&)> run;
    std::string table;  // the attribute table the command writes
    int files = 2;      // how many files it replaces
  };
  std::vector<Case> cases = {
      // Generated arcs 7 and 3 without an AAT: build numbers them 1, 2 and
      // keeps 7 and 3 as user ids in the new AAT.
      {"build lines",
       [](const TempWorkspace& w) { geo::CreateLineCoverage(w / "net", {{7, {{0, 0}, {3, 4}}}, {3, {{3, 4}, {9, 4}}}}); },
       [](const fs::path& c) { geo::BuildLines(c); }, "net/aat.tdf"},
      // The AAT is a stand-alone table of the info folder.
      {"build lines, AAT in info",
       [](const TempWorkspace& w) {
         MakeLineCover(w / "net", {{{0, 0}, {3, 4}}, {{3, 4}, {9, 4}}}, {{Text("NAME"), {"a", "b"}}});
         fs::rename(w / "net" / "aat.tdf", w / "info" / "net.aat.tdf");
       },
       [](const fs::path& c) { geo::BuildLines(c); }, "info/net.aat.tdf"},
      {"build poly", [](const TempWorkspace& w) { MakePolygonCover(w / "net", {{Box(0, 0, 4, 3)}}); },
       [](const fs::path& c) { geo::BuildPolygons(c); }, "net/pat.tdf"},
      {"renode", [](const TempWorkspace& w) { MakeLineCover(w / "net", {{{0, 0}, {3, 4}}, {{3, 4}, {9, 4}}}); },
       [](const fs::path& c) { geo::Renode(c); }, "net/aat.tdf"},
      {"arcgradient",
       [](const TempWorkspace& w) {
         MakeLineCover(w / "net", {{{5, 5}, {15, 5}}});
         MakeTwoCellDem(w / "dem");
       },
       [](const fs::path& c) { geo::ArcGradients(c, c.parent_path() / "dem"); }, "net/aat.tdf", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::map<std::string, std::string> before, after;
    {
      TempWorkspace w;
      c.make(w);
      before = WorkspaceFiles(w);
      c.run(w / "net");
      after = WorkspaceFiles(w);
      auto table = [&](const std::map<std::string, std::string>& files) {
        auto it = files.find(c.table);
        return it == files.end() ? "<none>" : it->second;
      };
      ASSERT_NE(table(before), table(after));
      EXPECT_EQ(after.count("net/aat.tdf") + after.count("info/net.aat.tdf"), c.table == "net/pat.tdf" ? 0u : 1u);
    }
    // Steps: 1 the journal, 2.. the new files, then the switch, the renames
    // and the end; with two files the switch is step 4 and the end step 7.
    const int switchStep = c.files + 2, lastStep = 2 * c.files + 3;
    int step = 1;
    for (;; ++step) {
      SCOPED_TRACE(step);
      TempWorkspace w;
      c.make(w);
      bool killed = KilledAtStep(step, [&] { c.run(w / "net"); });
      (void)ws::Coverage(w / "net");  // the next open finishes a switched update
      EXPECT_EQ(WorkspaceFiles(w), killed && step < switchStep ? before : after);
      if (!killed) break;
    }
    EXPECT_EQ(step, lastStep + 1);
  }
  // The user ids of the generated arcs survive whatever happens.
  TempWorkspace w;
  cases[0].make(w);
  geo::BuildLines(w / "net");
  auto aat = ws::Coverage(w / "net").ReadTable("aat");
  EXPECT_EQ(Value(aat, 0, "NET-ID"), "7");
  EXPECT_EQ(Value(aat, 1, "NET-ID"), "3");
}

TEST(Intersect, AKilledCommandLeavesNoOutputOrAWholeOne) {
  TempWorkspace w;
  MakeLineCover(w / "roads", {{{-5, 5}, {25, 5}}});
  MakeWatersheds(w / "ws");
  ws::Workspace space(w.Folder());
  auto intersect = [&] { geo::Intersect(w / "roads", w / "ws", w / "out", FeatureClass::Line); };
  // Steps: 1 the new coverage's files flushed, 2 its folder renamed into place.
  EXPECT_TRUE(KilledAtStep(1, intersect));
  EXPECT_FALSE(space.FindCoverage("out"));
  EXPECT_EQ(space.Coverages(), (std::vector<std::string>{"roads", "ws"}));  // the staging folder is no coverage
  // The next new dataset in the workspace removes what the dead writer left.
  geo::Clip(w / "roads", w / "ws", w / "clipped", FeatureClass::Line);
  EXPECT_EQ(w.Entries(), (std::vector<std::string>{"clipped", "roads", "ws"}));

  EXPECT_TRUE(KilledAtStep(2, intersect));
  ASSERT_TRUE(space.FindCoverage("out"));
  auto aat = ws::Coverage(w / "out").ReadTable("aat");
  ASSERT_EQ(aat.Records().size(), 2u);
  EXPECT_NEAR(Number(aat, 0, "LENGTH") + Number(aat, 1, "LENGTH"), 25, 1e-9);
}

TEST(Failures, InvalidOrMissingInputWritesNothing) {
  TempWorkspace w;
  MakeWatersheds(w / "ws");
  MakePolygonCover(w / "bowtie", {{{{0, 0}, {10, 10}, {10, 0}, {0, 10}, {0, 0}}}});
  MakeLineCover(w / "roads", {{{0, 5}, {5, 5}}});
  auto before = w.Entries();
  struct Case {
    std::function<void()> run;
    std::string fragment;
  };
  std::vector<Case> cases = {
      {[&] { geo::Intersect(w / "bowtie", w / "ws", w / "out", FeatureClass::Poly); }, "Polygon 1 of bowtie is not valid"},
      {[&] { geo::Clip(w / "roads", w / "bowtie", w / "out", FeatureClass::Line); }, "not valid"},
      {[&] { geo::Intersect(w / "nothing", w / "ws", w / "out", FeatureClass::Poly); }, "Coverage nothing does not exist"},
      {[&] { geo::Clip(w / "roads", w / "ws", w / "WS", FeatureClass::Line); }, "WS already exists"},
      {[&] { geo::Intersect(w / "ws", w / "roads", w / "out", FeatureClass::Poly); }, "roads has no polygons"},
      {[&] { geo::BufferLines(w / "ws", w / "out", 5); }, "ws has no arcs"},
      {[&] { geo::UngenerateLines(w / "roads", ws::WriteDoor::TextFile(w / "no-folder" / "x.txt", "x.txt", false)); },
       "no such folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fragment);
    try {
      c.run();
      ADD_FAILURE() << "no error";
    } catch (const geo::GeometryError& e) {
      EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
    }
    EXPECT_EQ(w.Entries(), before);  // no output, no staging folder left
  }
}

TEST(Grids, ClipKeepsTheCellsInsideThePolygons) {
  TempWorkspace w;
  ws::Grid g;
  g.cellSize = 10;
  g.ncols = 4;
  g.nrows = 3;
  for (int i = 0; i < 12; ++i) g.cells.push_back(i + 1);  // rows from the top: 1..4, 5..8, 9..12
  NewGrid(w / "elev", g);
  // A triangle over the lower-left: centres (5,5), (15,5), (5,15) are inside.
  MakePolygonCover(w / "ws", {{{{0, 0}, {22, 0}, {0, 22}, {0, 0}}}});
  geo::ClipGrid(w / "elev", w / "ws", w / "tmp_el");
  auto out = ws::Grid::Read(w / "tmp_el");
  EXPECT_EQ(out.ncols, 2);
  EXPECT_EQ(out.nrows, 2);
  EXPECT_EQ(out.xmin, 0);
  EXPECT_EQ(out.ymin, 0);
  std::vector<std::optional<double>> expected = {5, std::nullopt, 9, 10};
  EXPECT_EQ(out.cells, expected);

  // The grid is trimmed to the polygons' envelope, not to the cells kept:
  // a triangle to 26 reaches past the centres 25 of the third column and
  // row, whose cells all lie outside it (25 + 5 > 26), so they stay, NODATA.
  MakePolygonCover(w / "corner", {{{{0, 0}, {26, 0}, {0, 26}, {0, 0}}}});
  geo::ClipGrid(w / "elev", w / "corner", w / "tmp_co");
  out = ws::Grid::Read(w / "tmp_co");
  EXPECT_EQ(out.ncols, 3);
  EXPECT_EQ(out.nrows, 3);
  EXPECT_EQ(out.cells, (std::vector<std::optional<double>>{std::nullopt, std::nullopt, std::nullopt,  //
                                                           5, std::nullopt, std::nullopt,              //
                                                           9, 10, std::nullopt}));

  MakePolygonCover(w / "far", {{Box(100, 100, 110, 110)}});
  EXPECT_THROW(geo::ClipGrid(w / "elev", w / "far", w / "none"), geo::GeometryError);
  EXPECT_FALSE(fs::exists(w / "none"));
}

TEST(Grids, GradientIsRiseOverRunWithoutSignAndMinus999WithoutValues) {
  TempWorkspace w;
  ws::Grid g;
  g.cellSize = 10;
  g.ncols = 4;
  g.nrows = 1;
  g.isInteger = false;
  g.cells = {100, 110, std::nullopt, 130};
  NewGrid(w / "dem", g);
  MakeLineCover(w / "roads", {{{5, 5}, {15, 5}},      // 100 -> 110 over 10: 1
                              {{15, 5}, {5, 5}},      // downhill: also 1
                              {{5, 5}, {5, 8}, {35, 8}},  // 100 -> 130 over 33
                              {{5, 5}, {25, 5}},      // ends on NODATA
                              {{35, 5}, {55, 5}},     // ends off the grid
                              {{40, 10}, {0, 0}}});   // ends on the grid's outer corners: 130 -> 100
  auto summary = geo::ArcGradients(w / "roads", w / "dem");
  EXPECT_EQ(summary.arcs, 6u);
  EXPECT_EQ(summary.missing, 2u);
  auto aat = ws::Coverage(w / "roads").ReadTable("aat");
  std::vector<double> expected = {1, 1, 30.0 / 33, -999, -999, 30 / std::hypot(40.0, 10.0)};
  for (size_t r = 0; r < expected.size(); ++r) EXPECT_NEAR(Number(aat, r, "GRADIENT"), expected[r], 1e-4) << r;
  EXPECT_EQ(aat.Items().back().Definition(), "8,12,F,4");
  // A second run overwrites the item.
  geo::ArcGradients(w / "roads", w / "dem");
  EXPECT_EQ(ws::Coverage(w / "roads").ReadTable("aat").Items().size(), aat.Items().size());
}

// A gradient is a rise in the grid's units over a length in the
// coverage's: the two must be in one system where both say which, and not
// in degrees (3210 metres a degree is no gradient). A system only one of
// them names is taken as both's.
TEST(Grids, GradientComparesOneSystemInMetresOrRefusesNamingBoth) {
  const std::string geographic = "Projection GEOGRAPHIC\nUnits DD\nDatum WGS84\nParameters\n";
  const std::string utm10 = "Projection UTM\nZone 10\nDatum WGS84\nUnits METERS\nParameters\n";
  const std::string utm10Plain = "Projection UTM\nZone 10\nDatum WGS84\nParameters\n";
  const std::string utm11 = "Projection UTM\nZone 11\nDatum WGS84\nUnits METERS\nParameters\n";
  struct Case {
    std::string roads, dem;  // their prj.tdf; "" for none
    const char* refusal;     // "" when the gradient is taken
  } cases[] = {
      {utm10, utm10Plain, ""},
      {"", utm10, ""},
      {utm10, "", ""},
      {geographic, geographic,
       "The coverage roads is in PROJECTION GEOGRAPHIC DATUM WGS84 UNITS DD: the lengths of the arcs of roads would "
       "be angles"},
      {"", geographic, "The grid dem is in PROJECTION GEOGRAPHIC DATUM WGS84 UNITS DD"},
      {utm10, utm11,
       "Coverage roads (PROJECTION UTM ZONE 10 DATUM WGS84 UNITS METERS) and grid dem (PROJECTION UTM ZONE 11 "
       "DATUM WGS84 UNITS METERS) are in different coordinate systems"},
      {geographic, utm10, "Coverage roads (PROJECTION GEOGRAPHIC DATUM WGS84 UNITS DD) and grid dem (PROJECTION UTM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.roads + " / " + c.dem);
    TempWorkspace w;
    MakeTwoCellDem(w / "dem");
    MakeLineCover(w / "roads", {{{5, 5}, {15, 5}}});
    if (!c.roads.empty()) std::ofstream(w / "roads" / "prj.tdf") << c.roads;
    if (!c.dem.empty()) std::ofstream(w / "dem" / "prj.tdf") << c.dem;
    const std::string before = ws::Coverage(w / "roads").ReadTable("aat").Format();
    if (*c.refusal) {
      try {
        geo::ArcGradients(w / "roads", w / "dem");
        ADD_FAILURE() << "accepted";
      } catch (const geo::GeometryError& e) {
        EXPECT_NE(std::string(e.what()).find(c.refusal), std::string::npos) << e.what();
      }
      EXPECT_EQ(ws::Coverage(w / "roads").ReadTable("aat").Format(), before);
      continue;
    }
    geo::ArcGradients(w / "roads", w / "dem");
    EXPECT_NEAR(Number(ws::Coverage(w / "roads").ReadTable("aat"), 0, "GRADIENT"), 1, 1e-9);
  }
}

}  // namespace
}  // namespace geotest
