// Clean, build of polygons from arcs, renode by elevation items, idedit and
// the label commands on the Vmac engine, on small coverages whose results
// are worked out by hand.

#include <geos_c.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <atomic>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <thread>
#include <tuple>

#include "CoverageFixtures.h"
#include "platform/files/Paths.h"
#include "platform/files/WholeFile.h"
#include "platform/geometry/VmacGeometry.h"
#include "CommandMessages.h"
#include "PosixLocale.h"
#include "platform/interp/VmacEngine.h"
#include "platform/workspace/AtomicFile.h"
#include "platform/workspace/DatasetUpdate.h"
#include "NewDatasets.h"
#ifdef GEOMETRY_WITH_TABLES
#include "platform/tables/VmacCommands.h"
#endif

using varnell::testing::InPlace;

namespace geotest {
namespace {

using platform::interp::CommandResult;
using platform::interp::VmacEngine;

using varnell::testing::Joined;

// Areas and perimeters of a coverage's polygons, smallest area first.
std::vector<std::pair<double, double>> Shapes(const fs::path& cover) {
  std::vector<std::pair<double, double>> out;
  for (const auto& p : ws::Coverage(cover).ReadPolygons()) out.emplace_back(p.area, p.perimeter);
  std::sort(out.begin(), out.end());
  return out;
}

// Inside the U of U-shaped polygon below: the two arms and the bottom bar.
bool InsideU(const ws::Point& p) {
  bool bar = p.x > 0 && p.x < 30 && p.y > 0 && p.y < 10;
  bool arm = p.y > 0 && p.y < 30 && ((p.x > 0 && p.x < 10) || (p.x > 20 && p.x < 30));
  return bar || arm;
}

// The segments of lines as GEOS's union of all of them leaves them (each
// segment with its lower point first, sorted), and the points where the
// union's pieces end, each with how many ends it holds.
struct Noding {
  std::vector<std::array<double, 4>> segments;
  std::map<std::pair<double, double>, int> ends;
};

void AddPiece(Noding& n, const Ring& points) {
  for (size_t k = 0; k + 1 < points.size(); ++k) {
    ws::Point a = points[k], b = points[k + 1];
    if (std::make_pair(b.x, b.y) < std::make_pair(a.x, a.y)) std::swap(a, b);
    n.segments.push_back({a.x, a.y, b.x, b.y});
  }
  ++n.ends[{points.front().x, points.front().y}];
  ++n.ends[{points.back().x, points.back().y}];
}

Noding UnionNoding(const Rings& lines) {
  GEOSContextHandle_t geos = GEOS_init_r();
  std::vector<GEOSGeometry*> parts;
  for (const Ring& line : lines) {
    GEOSCoordSequence* seq = GEOSCoordSeq_create_r(geos, static_cast<unsigned>(line.size()), 2);
    for (size_t k = 0; k < line.size(); ++k) GEOSCoordSeq_setXY_r(geos, seq, static_cast<unsigned>(k), line[k].x, line[k].y);
    parts.push_back(GEOSGeom_createLineString_r(geos, seq));
  }
  GEOSGeometry* all = GEOSGeom_createCollection_r(geos, GEOS_MULTILINESTRING, parts.data(), static_cast<unsigned>(parts.size()));
  GEOSGeometry* noded = GEOSUnaryUnion_r(geos, all);
  Noding n;
  for (int i = 0; i < GEOSGetNumGeometries_r(geos, noded); ++i) {
    const GEOSGeometry* part = GEOSGetGeometryN_r(geos, noded, i);
    if (GEOSGeomTypeId_r(geos, part) != GEOS_LINESTRING) continue;
    const GEOSCoordSequence* seq = GEOSGeom_getCoordSeq_r(geos, part);
    unsigned size = 0;
    GEOSCoordSeq_getSize_r(geos, seq, &size);
    Ring points(size);
    for (unsigned k = 0; k < size; ++k) GEOSCoordSeq_getXY_r(geos, seq, k, &points[k].x, &points[k].y);
    if (points.size() >= 2) AddPiece(n, points);
  }
  GEOSGeom_destroy_r(geos, noded);
  GEOSGeom_destroy_r(geos, all);
  GEOS_finish_r(geos);
  std::sort(n.segments.begin(), n.segments.end());
  return n;
}

// Lines of every kind of meeting, made at random: walks on a grid of whole
// numbers (they cross at vertices, run along one another for a stretch,
// end on one another and on themselves, and repeat a vertex where a step
// is 0), walks of steps up to 2 (crossings between vertices too), walks off
// the grid, rings beside lines, and long strips that few lines cross.
Rings MadeLines(int kind, std::mt19937& random) {
  std::uniform_int_distribution<int> count(3, 30), lines(2, 14), at(0, 20), coin(0, 5);
  std::uniform_real_distribution<double> real(-1, 1), place(0, 20);
  Rings out;
  const int n = lines(random);
  for (int a = 0; a < n; ++a) {
    Ring line;
    switch (kind) {
      case 0:
      case 1: {
        const int reach = kind + 1;
        std::uniform_int_distribution<int> step(-reach, reach);
        line.push_back({double(at(random)), double(at(random))});
        for (int k = count(random); k > 0; --k) line.push_back({line.back().x + step(random), line.back().y + step(random)});
        break;
      }
      case 2:
        line.push_back({place(random), place(random)});
        for (int k = count(random); k > 0; --k) {
          if (!out.empty() && coin(random) == 0) {  // a vertex of an earlier line
            const Ring& other = out[std::uniform_int_distribution<size_t>(0, out.size() - 1)(random)];
            line.push_back(other[std::uniform_int_distribution<size_t>(0, other.size() - 1)(random)]);
          } else {
            line.push_back({line.back().x + 3 * real(random), line.back().y + 3 * real(random)});
          }
        }
        break;
      case 3: {
        if (a % 2) {
          line = {{double(at(random)), double(at(random))}, {double(at(random)), double(at(random))}};
          break;
        }
        const double cx = place(random), cy = place(random), radius = 2 + 4 * std::fabs(real(random));
        const int m = count(random) + 3;
        for (int k = 0; k < m; ++k)
          line.push_back({std::round(cx + radius * std::cos(2 * M_PI * k / m)), std::round(cy + radius * std::sin(2 * M_PI * k / m))});
        line.push_back(line.front());
        break;
      }
      default: {
        double y = 0;
        for (int k = 0; k < 60; ++k) {
          y = std::clamp(y + 0.3 * real(random), -1.0, 1.0);
          line.push_back({k + 0.25 * std::sin(k + a), 10.0 * a + y});
        }
        if (a == n - 1)  // a line across them all
          line = {{5.5 + 40 * std::fabs(real(random)), -5}, {20 + 30 * std::fabs(real(random)), 10.0 * n}};
        break;
      }
    }
    out.push_back(line);
  }
  return out;
}

class TopologyCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::geometry::RegisterGeometryCommands(engine);
    ASSERT_EQ(engine.Execute("workspace " + platform::files::ToWindows(w.Folder())).severity, 0);
    // A 10 by 10 square (one closed arc) cut by x = 4, drawn 0.5 too low and
    // 0.3 too high; a stub of length 1 hanging into the right part from
    // (10,5) and a spur of length 2 into the left part from (0,5).
    MakeLineCover(w / "sketch",
                  {{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, {{4, -0.5}, {4, 10.3}}, {{10, 5}, {9, 5}}, {{0, 5}, {2, 5}}},
                  {{ws::Item{"KIND", 6, 6, 'C', 0}, {"edge", "split", "stub", "spur"}}});
  }
  CommandResult Run(const std::string& line) { return engine.Execute(line); }

  TempWorkspace w;
  VmacEngine engine;
};

// The dangle length a coverage stores is file text, read with "." whatever
// number format the C library has been given: in a comma locale its "1.5"
// was read as 1, and the stub of length 1 stayed.
TEST_F(TopologyCommands, CleanTakesTheStoredDangleLengthInACommaProcessLocale) {
  ws::Coverage sketch(w / "sketch");
  ws::CoverageSettings settings = sketch.ReadSettings();
  settings.Set("tolerance_dangle", "1.5");
  sketch.WriteSettings(InPlace(sketch), settings);
  varnell::testing::CommaProcessLocale process;
  if (!process.Active()) GTEST_FAIL() << "localedef could not make a comma locale (scripts/setup installs the locales package it needs)";
  auto r = Run("clean sketch parts # 0.00005 poly");
  ASSERT_EQ(r.severity, 0) << Joined(r);
  EXPECT_EQ(Joined(r), "6 arcs, 2 polygons, 3 dangles removed\n");
  EXPECT_EQ(ws::Coverage(w / "parts").ReadSettings().Get("tolerance_dangle").value_or(""), "1.5");
}

// With a dangle length of 1.5 the overshoots (0.5 and 0.3) and the stub go;
// the spur stays. Polygons: 4 x 10 = 40 (perimeter 28) and 6 x 10 = 60
// (perimeter 32). Arcs: the square cut at (4,0), (4,10) and (0,5) (its start
// (0,0) stays a node), the cut line and the spur: 6.
TEST_F(TopologyCommands, CleanRemovesShortDanglesAndFormsThePolygons) {
  auto r = Run("Clean sketch parts 1.5 0.00005 Poly");
  ASSERT_EQ(r.severity, 0) << Joined(r);
  EXPECT_EQ(Joined(r), "6 arcs, 2 polygons, 3 dangles removed\n");
  auto shapes = Shapes(w / "parts");
  ASSERT_EQ(shapes.size(), 2u);
  EXPECT_NEAR(shapes[0].first, 40, 1e-9);
  EXPECT_NEAR(shapes[0].second, 28, 1e-9);
  EXPECT_NEAR(shapes[1].first, 60, 1e-9);
  EXPECT_NEAR(shapes[1].second, 32, 1e-9);

  ws::Coverage parts(w / "parts");
  auto pat = parts.ReadTable("pat");
  ASSERT_EQ(pat.Records().size(), 2u);
  EXPECT_EQ(Number(pat, 0, "PARTS-ID"), 0);  // no label point: user-ID 0
  EXPECT_TRUE(parts.ReadLabels().empty());
  EXPECT_EQ(parts.ReadSettings().Get("tolerance_dangle").value_or(""), "1.5");
  EXPECT_EQ(parts.ReadSettings().Get("tolerance_fuzzy").value_or(""), "0.00005");  // no exponent
  EXPECT_EQ(parts.ReadSettings().Get("clean").value_or(""), "1");
  // The cut line keeps its record and now has a polygon on each side; the
  // spur has the left polygon on both.
  auto aat = parts.ReadTable("aat");
  auto arcs = parts.ReadArcs();
  ASSERT_EQ(arcs.size(), 6u);
  int left = 0, right = 0;
  for (const auto& p : parts.ReadPolygons()) (std::abs(p.area - 40) < 1e-9 ? left : right) = p.id;
  for (size_t k = 0; k < arcs.size(); ++k) {
    std::string kind = Value(aat, k, "KIND");
    if (kind == "split") {
      EXPECT_NEAR(arcs[k].length, 10, 1e-9);
      EXPECT_EQ(arcs[k].leftPolygon, left);  // drawn upwards: x < 4 on its left
      EXPECT_EQ(arcs[k].rightPolygon, right);
      EXPECT_EQ(Number(aat, k, "PARTS-ID"), 2);
    } else if (kind == "spur") {
      EXPECT_NEAR(arcs[k].length, 2, 1e-9);
      EXPECT_EQ(arcs[k].leftPolygon, left);
      EXPECT_EQ(arcs[k].rightPolygon, left);
    } else {
      EXPECT_EQ(kind, "edge");
    }
  }

  // A second clean of the result, in place, finds nothing more to do.
  r = Run("clean parts parts 1.5 0.001 poly");
  ASSERT_EQ(r.severity, 0) << Joined(r);
  EXPECT_EQ(Joined(r), "6 arcs, 2 polygons, 0 dangles removed\n");
  EXPECT_EQ(Shapes(w / "parts"), shapes);
}

// Label points of a line coverage give the polygons they lie in their user-IDs
// and attributes (the left part 31 clay, the right 32 sand).
TEST_F(TopologyCommands, CleanCarriesLabelPointsIntoThePolygonsAroundThem) {
  ws::Coverage sketch(w / "sketch");
  sketch.WriteLabels(InPlace(sketch), {{1, {2, 2}}, {2, {7, 7}}});
  ws::Table points;
  points.AddItem({"SKETCH#", 4, 5, 'B', 0});
  points.AddItem({"SKETCH-ID", 4, 5, 'B', 0});
  points.AddItem({"SOIL", 4, 4, 'C', 0});
  for (const char* r : {"1\t31\tclay", "2\t32\tsand"}) {
    size_t k = points.AddRecord();
    std::string line = r;
    points.SetValue(k, 0, line.substr(0, 1));
    points.SetValue(k, 1, line.substr(2, 2));
    points.SetValue(k, 2, line.substr(5));
  }
  sketch.WriteTable(InPlace(sketch), "pat", points);
  auto r = Run("clean sketch soilmap 1.5 # poly");
  ASSERT_EQ(r.severity, 0) << Joined(r);
  ws::Coverage soilmap(w / "soilmap");
  auto pat = soilmap.ReadTable("pat");
  ASSERT_EQ(pat.Items().size(), 5u);  // AREA, PERIMETER, SOILMAP#, SOILMAP-ID, SOIL
  EXPECT_EQ(pat.Items()[4].name, "SOIL");
  ASSERT_EQ(pat.Records().size(), 2u);
  for (size_t k = 0; k < 2; ++k) {
    bool left = std::abs(Number(pat, k, "AREA") - 40) < 1e-9;
    EXPECT_EQ(Number(pat, k, "SOILMAP-ID"), left ? 31 : 32);
    EXPECT_EQ(Value(pat, k, "SOIL"), left ? "clay" : "sand");
  }
  EXPECT_EQ(soilmap.ReadLabels().size(), 2u);
}

// A point table that does not fit the labels (no "<cover>#", three records
// for two labels) is said as such, naming it, and no output is made: taken
// for none, the labels' records would be lost without a word.
TEST_F(TopologyCommands, CleanRefusesAPointTableThatDoesNotFitTheLabels) {
  ws::Coverage sketch(w / "sketch");
  sketch.WriteLabels(InPlace(sketch), {{1, {2, 2}}, {2, {7, 7}}});
  ws::Table points;
  points.AddItem({"SOIL", 4, 4, 'C', 0});
  for (const char* soil : {"clay", "sand", "silt"}) points.SetValue(points.AddRecord(), 0, soil);
  sketch.WriteTable(InPlace(sketch), "pat", points);
  auto r = Run("clean sketch soilmap 1.5 # poly");
  EXPECT_EQ(r.severity, 2) << Joined(r);
  EXPECT_NE(Joined(r).find("The point attribute table of sketch has 3 records for 2 features"), std::string::npos)
      << Joined(r);
  EXPECT_FALSE(fs::exists(w / "soilmap"));
  EXPECT_EQ(sketch.ReadTable("pat").Rows(), 3u);
}

TEST_F(TopologyCommands, CleanOfLinesCutsArcsWhereTheyMeetAndDropsOnlyShortDangles) {
  // Dangle length 0: nothing is removed; the square falls into 5 arcs at
  // (4,0), (4,10), (10,5) and (0,5), the cut line into 3, the stub and spur stay.
  auto r = Run("clean sketch lines0 0 # line");
  ASSERT_EQ(r.severity, 0) << Joined(r);
  EXPECT_EQ(Joined(r), "10 arcs, 0 dangles removed\n");
  auto aat = ws::Coverage(w / "lines0").ReadTable("aat");
  double total = 0;
  for (size_t k = 0; k < aat.Records().size(); ++k) total += Number(aat, k, "LENGTH");
  EXPECT_NEAR(total, 40 + 10.8 + 1 + 2, 1e-9);
  EXPECT_FALSE(ws::Coverage(w / "lines0").HasPolygons());
  auto e = ws::Coverage(w / "lines0").ReadExtent();  // the cut line's ends stand out below and above
  EXPECT_EQ(std::make_tuple(e.xmin, e.ymin, e.xmax, e.ymax), std::make_tuple(0.0, -0.5, 10.0, 10.3));

  struct Bad {
    const char* line;
    const char* fragment;
  } bad[] = {
      {"clean sketch out1 -1 # line", "must not be below 0"},
      {"clean sketch out2 1 0.1x line", "fuzzy tolerance 0.1x is not a number"},
      {"clean sketch lines0 1 0.1 line", "lines0 already exists"},
      {"clean nothing", "Coverage nothing does not exist"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.line);
    auto result = Run(b.line);
    EXPECT_EQ(result.severity, 2);
    EXPECT_NE(Joined(result).find(b.fragment), std::string::npos) << Joined(result);
  }
  EXPECT_FALSE(fs::exists(w / "out1"));
  EXPECT_FALSE(fs::exists(w / "out2"));
}

// A coverage cleaned or generalized in place gets the extent of what is
// left: the sketch's overshoots below 0 and above 10 go with dangle 1.5; the
// bend's middle vertex, 0.4 off the line between its ends, with a weed
// tolerance of 0.5.
TEST_F(TopologyCommands, InPlaceCleanAndGeneralizeRecomputeTheExtent) {
  MakeLineCover(w / "bend", {{{0, 0}, {5, 0.4}, {10, 0}}});
  ws::Coverage(w / "sketch").WriteExtent(InPlace(w / "sketch"), {0, -0.5, 10, 10.3});
  ws::Coverage(w / "bend").WriteExtent(InPlace(w / "bend"), {0, 0, 10, 0.4});
  struct Case {
    const char* line;
    const char* cover;
    ws::Extent extent;
  } cases[] = {
      {"clean sketch sketch 1.5 # poly", "sketch", {0, 0, 10, 10}},
      {"generalize bend bend 0.5", "bend", {0, 0, 10, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    auto r = Run(c.line);
    ASSERT_EQ(r.severity, 0) << Joined(r);
    auto e = ws::Coverage(w / c.cover).ReadExtent();
    EXPECT_EQ(std::make_tuple(e.xmin, e.ymin, e.xmax, e.ymax), std::make_tuple(c.extent.xmin, c.extent.ymin, c.extent.xmax, c.extent.ymax));
  }
}

// The points of a coverage's arcs, sorted.
std::vector<std::vector<std::pair<double, double>>> ArcPoints(const fs::path& cover) {
  std::vector<std::vector<std::pair<double, double>>> out;
  for (const auto& a : ws::Coverage(cover).ReadArcs()) {
    auto& points = out.emplace_back();
    for (const auto& p : a.points) points.emplace_back(p.x, p.y);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Each piece of a cut arc runs the way its arc runs, the pieces of a closed
// arc too: the ring from (3,3) cut at (9,5) by the spur gives (3,3) to (9,5)
// and (9,5) on round to (3,3). The spur and a line drawn downwards across it
// at x = 11 are cut at (11,5) and keep their directions.
TEST_F(TopologyCommands, CleanTurnsEveryPieceTheWayItsArcRuns) {
  MakeLineCover(w / "ring", {{{3, 3}, {9, 3}, {9, 8}, {3, 8}, {3, 3}}, {{9, 5}, {12, 5}}, {{11, 6}, {11, 2}}});
  auto r = Run("clean ring ringcut 0 # line");
  ASSERT_EQ(r.severity, 0) << Joined(r);
  EXPECT_EQ(Joined(r), "6 arcs, 0 dangles removed\n");
  using P = std::vector<std::pair<double, double>>;
  std::vector<P> expected = {{{3, 3}, {9, 3}, {9, 5}}, {{9, 5}, {9, 8}, {3, 8}, {3, 3}}, {{9, 5}, {11, 5}},
                             {{11, 5}, {12, 5}},         {{11, 6}, {11, 5}},                {{11, 5}, {11, 2}}};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(ArcPoints(w / "ringcut"), expected);
}

// Arcs that meet only in their end points are cut nowhere and come out as
// they went in, in their order: two arcs between the same two nodes, a ring
// whose start is where they end, a line on from there through vertices in a
// straight line; a vertex repeated at once goes. Touching anywhere else
// cuts: a spur ending on a vertex of a ring cuts the ring there; an arc
// ending on a segment of its own cuts that segment.
TEST_F(TopologyCommands, CleanCutsArcsOnlyWhereTheyMeetOtherThanEndToEnd) {
  using P = std::vector<std::pair<double, double>>;
  struct Case {
    const char* what;
    std::vector<Ring> lines;
    std::vector<P> expected;
  } cases[] = {
      {"ends only",
       {{{0, 0}, {5, 3}, {10, 0}}, {{0, 0}, {5, -3}, {10, 0}}, {{10, 0}, {9, 4}, {12, 5}, {13, 2}, {10, 0}}, {{10, 0}, {20, 0}, {25, 0}, {30, 0}}},
       {{{0, 0}, {5, 3}, {10, 0}}, {{0, 0}, {5, -3}, {10, 0}}, {{10, 0}, {9, 4}, {12, 5}, {13, 2}, {10, 0}}, {{10, 0}, {20, 0}, {25, 0}, {30, 0}}}},
      {"ends only, vertices repeated at once",
       {{{0, 0}, {0, 0}, {5, 3}, {5, 3}, {10, 0}}, {{10, 0}, {10, 0}, {20, 0}, {20, 0}}},
       {{{0, 0}, {5, 3}, {10, 0}}, {{10, 0}, {20, 0}}}},
      {"a spur on a vertex of a ring",
       {{{3, 3}, {9, 3}, {9, 5}, {9, 8}, {3, 8}, {3, 3}}, {{9, 5}, {12, 5}}},
       {{{3, 3}, {9, 3}, {9, 5}}, {{9, 5}, {9, 8}, {3, 8}, {3, 3}}, {{9, 5}, {12, 5}}}},
      {"an arc ending on itself",
       {{{0, 0}, {6, 0}, {6, 4}, {3, 4}, {3, 0}}},
       {{{0, 0}, {3, 0}}, {{3, 0}, {6, 0}, {6, 4}, {3, 4}, {3, 0}}}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string in = "m" + std::to_string(n), out = "mc" + std::to_string(n++);
    MakeLineCover(w / in, c.lines);
    ASSERT_EQ(Run("clean " + in + " " + out + " 0 # line").severity, 0);
    std::vector<P> got;
    for (const auto& a : ws::Coverage(w / out).ReadArcs()) {
      auto& points = got.emplace_back();
      for (const auto& p : a.points) points.emplace_back(p.x, p.y);
    }
    EXPECT_EQ(got, c.expected);
  }
}

// Clean hands GEOS only the stretches of arcs that meet other than end to
// end; the rest it leaves as they are. It cuts them as GEOS's union of all
// the lines cuts them all the same: over generated coverages of every kind
// of meeting (MadeLines), the output's segments are the union's to the bit
// (none lost, none added, every crossing point the one GEOS computes), every
// output arc ends where a piece of the union ends, and every point where the
// union's pieces meet other than two together is an end of the output's arcs.
// With a fuzzy tolerance the output is noded too: the union of its own arcs
// cuts none of them.
TEST_F(TopologyCommands, CleanCutsArcsAsTheUnionOfAllTheLinesCutsThem) {
  std::mt19937 random(29);
  auto noding = [&](const std::string& cover) {
    Noding n;
    Rings arcs;
    for (const auto& a : ws::Coverage(w / cover).ReadArcs()) {
      AddPiece(n, a.points);
      arcs.push_back(a.points);
    }
    std::sort(n.segments.begin(), n.segments.end());
    return std::make_pair(n, arcs);
  };
  for (int c = 0; c < 20; ++c) {
    SCOPED_TRACE("case " + std::to_string(c));
    const Rings lines = MadeLines(c % 5, random);
    const std::string in = "u" + std::to_string(c), out = "uc" + std::to_string(c), fuzzy = "uf" + std::to_string(c);
    MakeLineCover(w / in, lines);
    ASSERT_EQ(Run("clean " + in + " " + out + " 0 0 line").severity, 0);
    const Noding got = noding(out).first, expected = UnionNoding(lines);
    EXPECT_EQ(got.segments, expected.segments);
    for (const auto& [point, count] : got.ends)
      EXPECT_TRUE(expected.ends.count(point)) << "an arc ends at " << point.first << " " << point.second;
    for (const auto& [point, count] : expected.ends)
      if (count != 2) {
        EXPECT_TRUE(got.ends.count(point)) << "no arc ends at " << point.first << " " << point.second;
      }
    ASSERT_EQ(Run("clean " + in + " " + fuzzy + " 0 0.3 line").severity, 0);
    const auto [snapped, arcs] = noding(fuzzy);
    EXPECT_EQ(snapped.segments, UnionNoding(arcs).segments) << "with a fuzzy tolerance";
  }
}

// A dangle removed from a ring leaves the ring's two pieces meeting at the
// dangle's foot (10,5) and nowhere else: they are one arc again, from the
// ring's own start round to it.
TEST_F(TopologyCommands, CleanRejoinsTheRingADangleCut) {
  MakeLineCover(w / "square", {{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, {{10, 5}, {12, 5}}});
  auto r = Run("clean square squared 5 # poly");
  ASSERT_EQ(r.severity, 0) << Joined(r);
  EXPECT_EQ(Joined(r), "1 arc, 1 polygon, 1 dangle removed\n");
  using P = std::vector<std::pair<double, double>>;
  EXPECT_EQ(ArcPoints(w / "squared"), (std::vector<P>{{{0, 0}, {10, 0}, {10, 5}, {10, 10}, {0, 10}, {0, 0}}}));
  EXPECT_EQ(Shapes(w / "squared"), (std::vector<std::pair<double, double>>{{100, 40}}));
}

// Points within the fuzzy tolerance become one point; a loose end moves onto
// the vertex it stops short of, the vertex stays. Worked by hand:
// - a ring whose end stops 0.3 short of its start closes: 10 x 10;
// - a 50 x 40 frame (a vertex at (50,15) on its right side) split at x = 20
//   and, right of it, by a line that ends 0.2 short of (50,15): 20 x 40,
//   30 x 25 and 30 x 15, the frame's side straight;
// - two arcs of a square, the second starting 0.05 from where the first
//   ends: the square, no spike at the old start.
// Every vertex left is one of the points named.
TEST_F(TopologyCommands, FuzzyToleranceMakesPointsWithinItOnePoint) {
  using P = std::pair<double, double>;
  struct Case {
    const char* name;
    std::vector<Ring> arcs;
    const char* fuzzy;
    const char* message;
    std::vector<P> shapes;  // area, perimeter; smallest first
    std::set<P> vertices;
  } cases[] = {
      {"open", {{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0.3}}}, "0.5", "1 arc, 1 polygon, 0 dangles removed\n",
       {{100, 40}}, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
      {"frame",
       {{{0, 0}, {50, 0}, {50, 15}, {50, 40}, {0, 40}, {0, 0}}, {{20, 0}, {20, 40}}, {{20, 15}, {49.8, 15}}},
       "0.5", "7 arcs, 3 polygons, 0 dangles removed\n", {{450, 90}, {750, 110}, {800, 120}},
       {{0, 0}, {50, 0}, {50, 15}, {50, 40}, {0, 40}, {20, 0}, {20, 40}, {20, 15}}},
      {"halves", {{{0, 0}, {10, 0}, {10, 10}}, {{10.03, 10.04}, {0, 10}, {0, 0}}}, "0.1",
       "2 arcs, 1 polygon, 0 dangles removed\n", {{100, 40}}, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeLineCover(w / c.name, c.arcs);
    std::string out = std::string(c.name) + "_clean";
    auto r = Run("clean " + std::string(c.name) + " " + out + " 0 " + c.fuzzy + " poly");
    ASSERT_EQ(r.severity, 0) << Joined(r);
    EXPECT_EQ(Joined(r), c.message);
    auto shapes = Shapes(w / out);
    EXPECT_EQ(shapes.size(), c.shapes.size());
    for (size_t k = 0; k < std::min(shapes.size(), c.shapes.size()); ++k) {
      EXPECT_NEAR(shapes[k].first, c.shapes[k].first, 1e-9) << k;
      EXPECT_NEAR(shapes[k].second, c.shapes[k].second, 1e-9) << k;
    }
    for (const auto& points : ArcPoints(w / out))
      for (const auto& p : points) EXPECT_TRUE(c.vertices.count(p)) << p.first << " " << p.second;
  }
}

// Build forms the same two polygons from arcs that meet only at their ends,
// and refuses arcs that still cross.
TEST_F(TopologyCommands, BuildPolyOfArcsOnlyFormsThePolygons) {
  MakeLineCover(w / "frame", {{{0, 0}, {4, 0}}, {{4, 0}, {10, 0}, {10, 10}, {4, 10}}, {{4, 10}, {0, 10}, {0, 0}}, {{4, 0}, {4, 10}}},
                {{ws::Item{"NAME", 4, 4, 'C', 0}, {"a", "b", "c", "d"}}});
  auto r = Run("build frame poly");
  ASSERT_EQ(r.severity, 0) << Joined(r);
  EXPECT_EQ(Joined(r), "2 polygons built in frame\n");  // the run says what it did
  auto shapes = Shapes(w / "frame");
  ASSERT_EQ(shapes.size(), 2u);
  EXPECT_NEAR(shapes[0].first, 40, 1e-9);
  EXPECT_NEAR(shapes[1].first, 60, 1e-9);
  ws::Coverage frame(w / "frame");
  auto arcs = frame.ReadArcs();
  ASSERT_EQ(arcs.size(), 4u);
  auto aat = frame.ReadTable("aat");
  EXPECT_EQ(Value(aat, 3, "NAME"), "d");  // the arcs and their items stay
  EXPECT_EQ(Number(aat, 3, "LPOLY#"), arcs[3].leftPolygon);
  EXPECT_NE(arcs[3].leftPolygon, arcs[3].rightPolygon);
  EXPECT_EQ(Number(aat, 0, "RPOLY#"), 0);  // the bottom edge has the outside on its right
  // Building again recomputes the same polygons.
  ASSERT_EQ(Run("build frame poly").severity, 0);
  EXPECT_EQ(Shapes(w / "frame"), shapes);

  r = Run("build sketch poly");
  EXPECT_EQ(r.severity, 2);
  EXPECT_NE(Joined(r).find("clean the coverage first"), std::string::npos) << Joined(r);
  EXPECT_FALSE(ws::Coverage(w / "sketch").HasPolygons());
}

// Open lines close no area: the build forms no polygon and says so with a
// warning, so that its empty polygon table is not taken for a result.
TEST_F(TopologyCommands, BuildPolyOfOpenLinesSaysNoPolygonWasFormed) {
  MakeLineCover(w / "open", {{{0, 0}, {4, 0}}, {{4, 0}, {4, 5}}, {{10, 10}, {12, 12}}}, {});
  auto r = Run("build open poly");
  EXPECT_EQ(r.severity, 1);
  EXPECT_EQ(Joined(r), "No polygon was formed: the arcs of open close no area\n");
  EXPECT_TRUE(ws::Coverage(w / "open").ReadPolygons().empty());
}

// An overpass: a road A-B at elevation 10 over a road C-D at elevation 0,
// all four ending at (5,0). Nodes by elevation: A (0,0)=1, (5,0)@10=2;
// B 2, (10,0)=3; C (5,-5)=4, (5,0)@0=5; D 5, (5,5)=6.
TEST_F(TopologyCommands, RenodeByElevationItemsKeepsAnOverpassApart) {
  MakeLineCover(w / "roads", {{{0, 0}, {5, 0}}, {{5, 0}, {10, 0}}, {{5, -5}, {5, 0}}, {{5, 0}, {5, 5}}},
                {{ws::Item{"FZ", 4, 5, 'B', 0}, {"0", "10", "0", "0"}}, {ws::Item{"TZ", 4, 5, 'B', 0}, {"10", "0", "0", "0"}}});
  struct Case {
    const char* line;
    std::vector<int> nodes;  // from, to of each arc
  } cases[] = {
      {"renode roads FZ TZ", {1, 2, 2, 3, 4, 5, 5, 6}},
      {"renode roads", {1, 2, 2, 3, 4, 2, 2, 5}},
      {"renode roads # #", {1, 2, 2, 3, 4, 2, 2, 5}},
      // Node numbers as the elevations: ends that share a number stay together.
      {"RENODE roads FNODE# TNODE#", {1, 2, 2, 3, 4, 2, 2, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    auto r = Run(c.line);
    ASSERT_EQ(r.severity, 0) << Joined(r);
    auto aat = ws::Coverage(w / "roads").ReadTable("aat");
    auto arcs = ws::Coverage(w / "roads").ReadArcs();
    std::vector<int> nodes, fromFile;
    for (size_t k = 0; k < 4; ++k) {
      nodes.push_back(static_cast<int>(Number(aat, k, "FNODE#")));
      nodes.push_back(static_cast<int>(Number(aat, k, "TNODE#")));
      fromFile.push_back(arcs[k].fromNode);
      fromFile.push_back(arcs[k].toNode);
    }
    EXPECT_EQ(nodes, c.nodes);
    EXPECT_EQ(fromFile, c.nodes);
  }
  for (const char* line : {"renode roads FZ", "renode roads FZ HEIGHT", "renode roads # TZ"}) {
    auto r = Run(line);
    EXPECT_EQ(r.severity, 2) << line;
  }
  EXPECT_NE(Joined(Run("renode roads FZ HEIGHT")).find("Item HEIGHT does not exist"), std::string::npos);
}

// The node (5,0) of the overpass, one node when renumbered without
// elevations, splits in two by elevation: the first new node (2, at 10)
// keeps its record and user id, the second (5, at 0) gets a record of its
// own. Its number, 5, is the user id the old node 5 (now 6) keeps, so it
// takes one past the largest: 6. No two nodes share a user id.
TEST_F(TopologyCommands, RenodeByElevationGivesNoTwoNodesOneUserId) {
  MakeLineCover(w / "roads", {{{0, 0}, {5, 0}}, {{5, 0}, {10, 0}}, {{5, -5}, {5, 0}}, {{5, 0}, {5, 5}}},
                {{ws::Item{"FZ", 4, 5, 'B', 0}, {"0", "10", "0", "0"}}, {ws::Item{"TZ", 4, 5, 'B', 0}, {"10", "0", "0", "0"}}});
  ASSERT_EQ(Run("renode roads").severity, 0);
  ASSERT_EQ(Run("build roads node").severity, 0);
  ASSERT_EQ(ws::Coverage(w / "roads").ReadTable("nat").Rows(), 5u);
  auto r = Run("renode roads FZ TZ");
  ASSERT_EQ(r.severity, 0) << Joined(r);
  const auto nat = ws::Coverage(w / "roads").ReadTable("nat");
  ASSERT_EQ(nat.Rows(), 6u);
  std::map<int, int> idOf;
  for (size_t k = 0; k < nat.Rows(); ++k)
    idOf[static_cast<int>(Number(nat, k, "ROADS#"))] = static_cast<int>(Number(nat, k, "ROADS-ID"));
  EXPECT_EQ(idOf, (std::map<int, int>{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 6}, {6, 5}}));
}

TEST_F(TopologyCommands, IdEditChecksTheUserIdsOfEachFeatureClass) {
  MakePolygonCover(w / "soils", {{Box(0, 0, 1, 1)}, {Box(1, 0, 2, 1)}});
  auto soils = ws::Coverage(w / "soils");
  auto tat = platform::geometry::NewPolygonTable("soils");
  soils.WriteTable(InPlace(soils), "tatstreets", tat);
  struct Case {
    const char* line;
    int severity;
    const char* message;
  } cases[] = {
      {"IDEdit soils Poly", 0, "2 user-IDs of soils Poly are up to date"},
      {"idedit sketch line", 0, "4 user-IDs of sketch line are up to date"},
      {"IDEdit soils Anno.streets", 0, "0 user-IDs of soils Anno.streets are up to date"},
      {"IDEdit soils Anno.towns", 2, "Annotation Anno.towns of soils does not exist"},
      {"IDEdit soils Line", 2, "soils has no arcs"},
      {"IDEdit soils Point", 2, "soils has no points"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    auto r = Run(c.line);
    EXPECT_EQ(r.severity, c.severity);
    EXPECT_NE(Joined(r).find(c.message), std::string::npos) << Joined(r);
  }
  // A user-ID that is no whole number is reported.
  const auto read = soils.ReadTable("pat");
  auto items = read.Items();
  items[3] = ws::Item{"SOILS-ID", 8, 12, 'F', 2};
  ws::Table pat(items);
  pat.SetRecords(read.Records());
  pat.SetValue(1, 3, "2.5");
  soils.WriteTable(InPlace(soils), "pat", pat);
  auto r = Run("IDEdit soils Poly");
  EXPECT_EQ(r.severity, 2);
  EXPECT_NE(Joined(r).find("user-ID of feature 2 of soils is not a whole number"), std::string::npos) << Joined(r);
}

// parcels: polygon 1 has a label (user-ID 17), polygons 2 and 3 have none.
// With the ID base 20 they get labels inside them and the user-IDs 21, 22.
TEST_F(TopologyCommands, CreateLabelsGivesEachPolygonWithoutALabelOne) {
  MakePolygonCover(w / "parcels", {{Box(0, 0, 10, 10)}, {Box(10, 0, 20, 10)}, {Box(0, 10, 20, 12)}});
  ws::Coverage parcels(w / "parcels");
  parcels.WriteLabels(InPlace(parcels), {{1, {5, 5}}});
  auto pat = parcels.ReadTable("pat");
  pat.SetNumber(0, 3, 17);
  parcels.WriteTable(InPlace(parcels), "pat", pat);

  auto r = Run("CreateLabels parcels 20");
  ASSERT_EQ(r.severity, 0) << Joined(r);
  EXPECT_EQ(Joined(r), "2 labels created\n");
  auto labels = parcels.ReadLabels();
  ASSERT_EQ(labels.size(), 3u);
  EXPECT_EQ(labels[0].id, 1);
  EXPECT_EQ(labels[0].point.x, 5);  // the existing label stays where it was
  EXPECT_EQ(labels[1].id, 2);
  EXPECT_TRUE(labels[1].point.x > 10 && labels[1].point.x < 20 && labels[1].point.y > 0 && labels[1].point.y < 10);
  EXPECT_EQ(labels[2].id, 3);
  EXPECT_TRUE(labels[2].point.x > 0 && labels[2].point.x < 20 && labels[2].point.y > 10 && labels[2].point.y < 12);
  pat = parcels.ReadTable("pat");
  EXPECT_EQ(Number(pat, 0, "PARCELS-ID"), 17);
  EXPECT_EQ(Number(pat, 1, "PARCELS-ID"), 21);
  EXPECT_EQ(Number(pat, 2, "PARCELS-ID"), 22);
  // A second run has nothing to do; an ID base that is no whole number is refused.
  EXPECT_EQ(Joined(Run("createlabels parcels")), "0 labels created\n");
  EXPECT_EQ(Run("createlabels parcels 2.5").severity, 2);
  EXPECT_EQ(Run("createlabels sketch").severity, 2);  // no polygons
}

// The U: a 30 x 30 square less the notch 10 < x < 20, y > 10. Its centroid
// (bar 300 at (15,5), arms 200 at (5,20) and (25,20)) is (15, 95/7), in the notch.
TEST_F(TopologyCommands, CentroidLabelsOutsideTakesTheCentroidAndInsideMovesOnlyLabelsOutside) {
  Ring u = {{0, 0}, {30, 0}, {30, 30}, {20, 30}, {20, 10}, {10, 10}, {10, 30}, {0, 30}, {0, 0}};
  MakePolygonCover(w / "horseshoe", {{u}, {Box(40, 0, 50, 10)}});
  ws::Coverage cover(w / "horseshoe");
  cover.WriteLabels(InPlace(cover), {{1, {2, 2}}, {2, {41, 1}}});

  auto r = Run("CentroidLabels horseshoe Outside");
  ASSERT_EQ(r.severity, 0) << Joined(r);
  EXPECT_EQ(Joined(r), "2 labels moved\n");
  auto labels = cover.ReadLabels();
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_NEAR(labels[0].point.x, 15, 1e-9);
  EXPECT_NEAR(labels[0].point.y, 95.0 / 7, 1e-9);
  EXPECT_FALSE(InsideU(labels[0].point));
  EXPECT_NEAR(labels[1].point.x, 45, 1e-9);
  EXPECT_NEAR(labels[1].point.y, 5, 1e-9);

  // Inside moves only a label that lies outside its polygon: the box's label,
  // put back in its corner, stays there.
  cover.WriteLabels(InPlace(cover), {labels[0], {2, {41, 1}}});
  r = Run("centroidlabels horseshoe inside");
  ASSERT_EQ(r.severity, 0) << Joined(r);
  EXPECT_EQ(Joined(r), "1 label moved\n");
  labels = cover.ReadLabels();
  EXPECT_TRUE(InsideU(labels[0].point)) << labels[0].point.x << " " << labels[0].point.y;
  EXPECT_EQ(labels[0].id, 1);
  EXPECT_EQ(labels[1].point.x, 41);
  EXPECT_EQ(labels[1].point.y, 1);
  EXPECT_EQ(Run("centroidlabels horseshoe middle").severity, 2);
}

}  // namespace

namespace {

// The regular files of a folder and their bytes.
std::map<std::string, std::string> FolderFiles(const fs::path& folder) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.is_regular_file()) out[e.path().filename().string()] = platform::files::ReadWholeFile(e.path());
  return out;
}

void PutBack(const fs::path& folder, const std::map<std::string, std::string>& files) {
  fs::remove_all(folder);
  fs::create_directory(folder);
  for (const auto& [name, bytes] : files) std::ofstream(folder / name, std::ios::binary) << bytes;
}

int killAtStep = 0;

}  // namespace

// In-place clean killed after any step of its update (the journal, each new
// file, the switch, each rename, the end): the coverage is then the old one
// whole or the new one whole, its settings (cov.txt, which says whether it is
// clean) included.
TEST_F(TopologyCommands, InPlaceCleanKilledAtAnyStepOfItsSwitchLeavesTheOldOrTheNewCoverageWhole) {
  ASSERT_EQ(Run("clean sketch parts 1.5 0.001 poly").severity, 0);
  ws::CoverageSettings before;
  before.Set("clean", "0");
  ws::Coverage(w / "parts").WriteSettings(InPlace(w / "parts"), before);
  const auto oldFiles = FolderFiles(w / "parts");
  // The same clean, not killed, gives the new files.
  ASSERT_EQ(Run("clean parts parts 1.5 0.002 poly").severity, 0);
  const auto newFiles = FolderFiles(w / "parts");
  ASSERT_NE(oldFiles, newFiles);
  ASSERT_EQ(ws::Coverage(w / "parts").ReadSettings().Get("clean").value_or(""), "1");
  int step = 1;
  for (;; ++step) {
    SCOPED_TRACE("killed after step " + std::to_string(step));
    PutBack(w / "parts", oldFiles);
    killAtStep = step;
    pid_t pid = ::fork();
    if (pid == 0) {
      ws::SetUpdateStepHook([](int n) {
        if (n == killAtStep) ::kill(::getpid(), SIGKILL);
      });
      ::_exit(engine.Execute("clean parts parts 1.5 0.002 poly").severity);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    bool killed = WIFSIGNALED(status);
    if (!killed) {
      ASSERT_EQ(WEXITSTATUS(status), 0);
    }
    // Whoever opens the coverage next finishes a switched update.
    ASSERT_EQ(Run("&sv c = [exists parts -clean]").severity, 0);
    auto now = FolderFiles(w / "parts");
    EXPECT_TRUE(now == oldFiles || now == newFiles);
    EXPECT_EQ(engine.GetVariable("c").value_or(""), now == newFiles ? ".TRUE." : ".FALSE.");
    if (!killed) break;
  }
  // The journal, arc.geo, pal.geo, lab.geo, pat.tdf, aat.tdf, bnd.tdf (the
  // new extent), cov.txt, the switch, seven renames, the end: 17 steps, then a
  // run that is not killed.
  EXPECT_EQ(step, 18);
}

#ifdef GEOMETRY_WITH_TABLES

namespace {

// The frame of the build test: four arcs, two polygons once built.
void MakeFrame(const fs::path& folder) {
  fs::remove_all(folder);
  MakeLineCover(folder, {{{0, 0}, {4, 0}}, {{4, 0}, {10, 0}, {10, 10}, {4, 10}}, {{4, 10}, {0, 10}, {0, 0}}, {{4, 0}, {4, 10}}},
                {{ws::Item{"NAME", 4, 4, 'C', 0}, {"a", "b", "c", "d"}}});
}

// Whether the frame's arc table holds the polygons build gave its arcs.
bool Built(const fs::path& folder) {
  ws::Coverage frame(folder);
  if (!frame.HasPolygons()) return false;
  auto arcs = frame.ReadArcs();
  auto aat = frame.ReadTable("aat");
  for (size_t k = 0; k < arcs.size(); ++k)
    if (Number(aat, k, "LPOLY#") != arcs[k].leftPolygon || Number(aat, k, "RPOLY#") != arcs[k].rightPolygon) return false;
  return arcs[3].leftPolygon != 0 && arcs[3].rightPolygon != 0;
}

std::atomic<bool> interleaved{false};
std::function<void()> between;

std::unique_ptr<VmacEngine> EngineOn(const fs::path& workspace) {
  auto engine = std::make_unique<VmacEngine>();
  platform::geometry::RegisterGeometryCommands(*engine);
  platform::tables::RegisterTableCommands(*engine);
  EXPECT_EQ(engine->Execute("workspace " + platform::files::ToWindows(workspace)).severity, 0);
  return engine;
}

}  // namespace

// Build and an additem on the coverage's arc table, the second run at the
// moment the first has read what it changes and not yet replaced it (build:
// its new files written, before their switch; additem: its new table
// flushed, before its rename). The second is refused at severity 2 naming
// the coverage, and the first's update is whole; neither is lost.
TEST_F(TopologyCommands, BuildAndAnAdditemOnItsArcTableNeverLoseTheOthersUpdate) {
  const std::string build = "build frame poly", additem = "additem frame.aat frame.aat EXTRA 4 5 b";
  struct Case {
    std::string first, second;
    bool atUpdateStep;  // else at the flush of the table's new content
  };
  for (const Case& c : {Case{build, additem, true}, Case{additem, build, false}}) {
    SCOPED_TRACE(c.first + " interrupted by " + c.second);
    MakeFrame(w / "frame");
    ws::SetDatasetHoldWait(0);
    CommandResult second;
    between = [&] { std::thread([&] { second = EngineOn(w.Folder())->Execute(c.second); }).join(); };
    interleaved = false;
    if (c.atUpdateStep) {
      ws::SetUpdateStepHook([](int step) {
        if (step == 1 && !interleaved.exchange(true)) between();
      });
    } else {
      ws::SetSyncHook([](const fs::path& flushed) {
        if (flushed.filename().string().rfind(".aat.tdf.tmp-", 0) == 0 && !interleaved.exchange(true)) between();
      });
    }
    CommandResult first = EngineOn(w.Folder())->Execute(c.first);
    ws::SetUpdateStepHook(nullptr);
    ws::SetSyncHook(nullptr);
    ws::SetDatasetHoldWait(120);
    ASSERT_TRUE(interleaved);
    EXPECT_EQ(first.severity, 0) << Joined(first);
    ASSERT_EQ(second.severity, 2) << Joined(second);
    EXPECT_NE(Joined(second).find("frame"), std::string::npos) << Joined(second);
    EXPECT_NE(Joined(second).find("being updated by another process"), std::string::npos) << Joined(second);
    EXPECT_EQ(Built(w / "frame"), c.first == build);
    EXPECT_EQ(ws::Coverage(w / "frame").ReadTable("aat").FindItem("EXTRA") >= 0, c.first == additem);
  }
}

// Two and four processes at once: one builds the coverage and adds items to
// its arc table, the others add items. Every item whose additem reported
// success is there, every refusal (severity 2) names the coverage, and the
// arc table holds the polygons of the build.
TEST_F(TopologyCommands, ProcessesUpdatingOneCoverageAtOnceLoseNoUpdate) {
  for (int processes : {2, 4}) {
    SCOPED_TRACE(std::to_string(processes) + " processes");
    MakeFrame(w / "frame");
    const int rounds = 3;
    int gate[2];
    ASSERT_EQ(::pipe(gate), 0);
    std::vector<pid_t> children;
    for (int p = 0; p < processes; ++p) {
      pid_t pid = ::fork();
      if (pid == 0) {
        ::close(gate[1]);
        char ch;
        (void)::read(gate[0], &ch, 1);
        auto other = EngineOn(w.Folder());
        std::ofstream out(w / ("runs-" + std::to_string(p)));
        for (int r = 0; r < rounds; ++r) {
          std::string item = "P" + std::to_string(p) + "R" + std::to_string(r);
          std::vector<std::string> lines{"additem frame.aat frame.aat " + item + " 4 5 b"};
          if (p == 0) lines.push_back("build frame poly");
          for (const auto& line : lines) {
            auto result = other->Execute(line);
            out << result.severity << "\t" << line << "\t" << (result.messages.empty() ? "" : result.messages.back()) << "\n";
          }
        }
        out.close();
        ::_exit(0);
      }
      children.push_back(pid);
    }
    ::close(gate[0]);
    ::close(gate[1]);
    int builds = 0;
    for (int p = 0; p < processes; ++p) {
      int status = 0;
      ASSERT_EQ(::waitpid(children[static_cast<size_t>(p)], &status, 0), children[static_cast<size_t>(p)]);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
      std::ifstream in(w / ("runs-" + std::to_string(p)));
      auto aat = ws::Coverage(w / "frame").ReadTable("aat");
      for (std::string l; std::getline(in, l);) {
        size_t t1 = l.find('\t'), t2 = l.find('\t', t1 + 1);
        std::string severity = l.substr(0, t1), line = l.substr(t1 + 1, t2 - t1 - 1), message = l.substr(t2 + 1);
        SCOPED_TRACE(line + ": " + message);
        ASSERT_TRUE(severity == "0" || severity == "2");
        if (severity == "2") {
          EXPECT_NE(message.find("frame"), std::string::npos);
        }
        if (line == "build frame poly") {
          builds += severity == "0";
        } else {
          std::string item = line.substr(std::string("additem frame.aat frame.aat ").size(), 4);
          EXPECT_EQ(aat.FindItem(item) >= 0, severity == "0");
        }
      }
      fs::remove(w / ("runs-" + std::to_string(p)));
    }
    ASSERT_GT(builds, 0);
    EXPECT_TRUE(Built(w / "frame"));
  }
}

#endif

}  // namespace geotest
