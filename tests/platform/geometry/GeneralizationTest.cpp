// Dissolve and generalize as the Vmac engine runs them, on hand-made
// coverages whose results are worked out by hand.

#include "platform/geometry/VmacGeometry.h"
#include "TestTables.h"

#include <geos_c.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>

#include "CoverageFixtures.h"
#include "NewDatasets.h"
#include "platform/files/Paths.h"
#include "CommandMessages.h"
#include "platform/interp/VmacEngine.h"

using varnell::testing::InPlace;

namespace geotest {
namespace {

using platform::interp::CommandResult;
using platform::interp::VmacEngine;

using varnell::testing::Joined;

class Generalization : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::geometry::RegisterGeometryCommands(engine);
    ASSERT_EQ(engine.Execute("workspace " + platform::files::ToWindows(w.Folder())).severity, 0);
  }
  CommandResult Run(const std::string& line) { return engine.Execute(line); }
  std::vector<ws::Point> ArcPoints(const std::string& cover, size_t k) {
    return ws::Coverage(w / cover).ReadArcs().at(k).points;
  }

  TempWorkspace w;
  VmacEngine engine;
};

// Four squares of two kinds: "red oak" 0-10 x 0-10 and 10-25 x 0-10 (100 +
// 150), "pine" 0-10 x 10-30 and 10-25 x 10-30 (200 + 300).
TEST_F(Generalization, DissolveUnitesThePolygonsOfEachValue) {
  MakePolygonCover(w / "stands", {{Box(0, 0, 10, 10)}, {Box(10, 0, 25, 10)}, {Box(0, 10, 10, 30)}, {Box(10, 10, 25, 30)}},
                   {{ws::Item{"KIND", 10, 10, 'C', 0}, {"red oak", "red oak", "pine", "pine"}},
                    {ws::Item{"AGE", 4, 5, 'B', 0}, {"40", "60", "40", "40"}}});
  auto r = Run("Dissolve stands bykind KIND Poly");
  ASSERT_EQ(r.severity, 0) << Joined(r);
  auto pat = ws::Coverage(w / "bykind").ReadTable("pat");
  ASSERT_EQ(pat.Records().size(), 2u);
  std::vector<std::string> names;
  for (const auto& i : pat.Items()) names.push_back(i.name);
  EXPECT_EQ(names, (std::vector<std::string>{"AREA", "PERIMETER", "BYKIND#", "BYKIND-ID", "KIND"}));
  EXPECT_EQ(Value(pat, 0, "KIND"), "red oak");
  EXPECT_DOUBLE_EQ(Number(pat, 0, "AREA"), 250);
  EXPECT_DOUBLE_EQ(Number(pat, 0, "PERIMETER"), 70);
  EXPECT_EQ(Value(pat, 1, "KIND"), "pine");
  EXPECT_DOUBLE_EQ(Number(pat, 1, "AREA"), 500);
  EXPECT_DOUBLE_EQ(Number(pat, 1, "PERIMETER"), 90);

  // All items: the squares of red oak differ in age, the pine squares do not.
  r = Run("dissolve stands byall #ALL");
  ASSERT_EQ(r.severity, 0) << Joined(r);
  pat = ws::Coverage(w / "byall").ReadTable("pat");
  ASSERT_EQ(pat.Records().size(), 3u);
  struct Expected {
    const char* kind;
    double age, area;
  } expected[] = {{"red oak", 40, 100}, {"red oak", 60, 150}, {"pine", 40, 500}};
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(Value(pat, k, "KIND"), expected[k].kind) << k;
    EXPECT_DOUBLE_EQ(Number(pat, k, "AGE"), expected[k].age) << k;
    EXPECT_DOUBLE_EQ(Number(pat, k, "AREA"), expected[k].area) << k;
  }

  // Polygons of one value that do not touch stay apart; a tiny pair and a huge one.
  MakePolygonCover(w / "apart", {{Box(0, 0, 1e-3, 1e-3)}, {Box(5, 5, 6, 6)}, {Box(1e6, 1e6, 3e6, 2e6)}, {Box(3e6, 1e6, 4e6, 2e6)}},
                   {{ws::Item{"CODE", 4, 5, 'B', 0}, {"7", "7", "9", "9"}}});
  ASSERT_EQ(Run("dissolve apart apart2 code poly").severity, 0);
  pat = ws::Coverage(w / "apart2").ReadTable("pat");
  ASSERT_EQ(pat.Records().size(), 3u);
  EXPECT_NEAR(Number(pat, 0, "AREA"), 1e-6, 1e-12);
  EXPECT_DOUBLE_EQ(Number(pat, 1, "AREA"), 1);
  EXPECT_DOUBLE_EQ(Number(pat, 2, "AREA"), 3e12);
  EXPECT_EQ(Value(pat, 2, "CODE"), "9");
}

TEST_F(Generalization, DissolveJoinsTheArcsOfAValueEndToEnd) {
  // Two arcs of route 1 meet at (10,0); route 2 crosses nothing.
  MakeLineCover(w / "roads", {{{0, 0}, {10, 0}}, {{10, 0}, {10, 5}}, {{20, 0}, {30, 0}}},
                {{ws::Item{"ROUTE", 4, 5, 'B', 0}, {"1", "1", "2"}}});
  auto r = Run("Dissolve roads routes ROUTE Line");
  ASSERT_EQ(r.severity, 0) << Joined(r);
  auto aat = ws::Coverage(w / "routes").ReadTable("aat");
  ASSERT_EQ(aat.Records().size(), 2u);
  EXPECT_EQ(Value(aat, 0, "ROUTE"), "1");
  EXPECT_DOUBLE_EQ(Number(aat, 0, "LENGTH"), 15);
  EXPECT_EQ(ArcPoints("routes", 0).size(), 3u);
  EXPECT_EQ(Value(aat, 1, "ROUTE"), "2");
  EXPECT_DOUBLE_EQ(Number(aat, 1, "LENGTH"), 10);
}

// The four squares of PID 1 to 4 dissolved by an item of a related table.
// owners (PID as N 4.1, not in the squares' order, no record for 2): 1 and 3
// Ames, 4 Brook; by record number (link): 1 and 3 Ames, 2 and 4 Brook.
TEST_F(Generalization, DissolveByARelateItem) {
  MakePolygonCover(w / "stands", {{Box(0, 0, 10, 10)}, {Box(10, 0, 25, 10)}, {Box(0, 10, 10, 30)}, {Box(10, 10, 25, 30)}},
                   {{ws::Item{"PID", 4, 5, 'B', 0}, {"1", "2", "3", "4"}}});
  ws::Table owners;
  owners.AddItem({"PID", 4, 4, 'N', 1});
  owners.AddItem({"OWNER", 8, 8, 'C', 0});
  owners.SetRecords({{"4.0", "Brook"}, {"1.0", "Ames"}, {"3.0", "Ames"}});
  varnell::testing::WriteTable(ws::Workspace(w.Folder()), "owners", owners);
  owners.SetRecords({{"0", "Ames"}, {"0", "Brook"}, {"0", "Ames"}, {"0", "Brook"}});
  varnell::testing::WriteTable(ws::Workspace(w.Folder()), "byrecord", owners);
  ASSERT_EQ(Run("relate add own owners info PID PID linear").severity, 0);
  ASSERT_EQ(Run("relate add rec byrecord info PID PID link").severity, 0);
  struct Case {
    const char* line;
    const char* cover;
    std::vector<std::pair<std::string, double>> groups;  // OWNER, AREA
  } cases[] = {
      {"Dissolve stands byown own//OWNER Poly", "byown", {{"Ames", 300}, {"", 150}, {"Brook", 300}}},
      {"Dissolve stands byrec rec//OWNER Poly", "byrec", {{"Ames", 300}, {"Brook", 450}}},
  };
  for (const Case& c : cases) {
    auto r = Run(c.line);
    ASSERT_EQ(r.severity, 0) << c.line << ": " << Joined(r);
    auto pat = ws::Coverage(w / c.cover).ReadTable("pat");
    ASSERT_EQ(pat.Records().size(), c.groups.size()) << c.line;
    const int owner = pat.FindItem("OWNER");
    ASSERT_EQ(owner, 4) << c.line;
    EXPECT_EQ(pat.Items()[4].type, 'C');
    EXPECT_EQ(pat.Items()[4].width, 8);
    for (size_t k = 0; k < c.groups.size(); ++k) {
      EXPECT_EQ(Value(pat, k, "OWNER"), c.groups[k].first) << c.line << " " << k;
      EXPECT_DOUBLE_EQ(Number(pat, k, "AREA"), c.groups[k].second) << c.line << " " << k;
    }
  }
  auto r = Run("Dissolve stands out own//NOSUCH Poly");
  EXPECT_EQ(r.severity, 2);
  EXPECT_NE(Joined(r).find("Item NOSUCH not found in the table of relate own"), std::string::npos) << Joined(r);
}

// A relate to a table the table manager cannot read (badletter: record 2
// holds "2x0" in its number item QTY) is refused where it is defined, with
// the reason, and where the engine follows it: Dissolve writes nothing.
TEST_F(Generalization, ARelateToADamagedTableIsRefusedWhereDefinedAndWhereFollowed) {
  MakePolygonCover(w / "plots", {{Box(0, 0, 10, 10)}, {Box(10, 0, 20, 10)}},
                   {{ws::Item{"ID", 4, 5, 'B', 0}, {"1", "2"}}});
  const std::string good = "INFO 1\nITEMS 2\nID 4 5 B 0\nQTY 4 4 I 0\nRECORDS 2\n1\t10\n2\t20\n";
  const std::string damaged = "INFO 1\nITEMS 2\nID 4 5 B 0\nQTY 4 4 I 0\nRECORDS 2\n1\t10\n2\t2x0\n";
  const fs::path table = w.Folder() / "info" / "badletter.tdf";
  std::ofstream(table, std::ios::binary) << damaged;
  auto r = Run("relate add bad badletter info ID ID linear");
  EXPECT_EQ(r.severity, 2);
  EXPECT_NE(Joined(r).find("Relate bad: the table badletter cannot be read"), std::string::npos) << Joined(r);
  EXPECT_NE(Joined(r).find("Item QTY of record 2 holds '2x0', not a number"), std::string::npos) << Joined(r);
  EXPECT_EQ(engine.FindRelate("bad"), nullptr);
  // Held while the table was whole, then followed after it was damaged.
  std::ofstream(table, std::ios::binary | std::ios::trunc) << good;
  ASSERT_EQ(Run("relate add bad badletter info ID ID linear").severity, 0);
  std::ofstream(table, std::ios::binary | std::ios::trunc) << damaged;
  r = Run("dissolve plots out bad//QTY poly");
  EXPECT_EQ(r.severity, 2);
  EXPECT_NE(Joined(r).find("Item QTY of record 2 holds '2x0', not a number"), std::string::npos) << Joined(r);
  EXPECT_FALSE(fs::exists(w / "out"));
}

TEST_F(Generalization, DissolveRefusals) {
  MakePolygonCover(w / "stands", {{Box(0, 0, 10, 10)}}, {{ws::Item{"KIND", 10, 10, 'C', 0}, {"pine"}}});
  struct Case {
    const char* line;
    const char* fragment;
  } cases[] = {
      {"Dissolve stands out1 NOSUCH Poly", "Item NOSUCH not found in stands"},
      {"Dissolve stands out2 KIND NET", "DISSOLVE of the feature class NET is not performed"},
      {"Dissolve stands out3 KIND Region.fires", "DISSOLVE of the feature class REGION.FIRES is not performed"},
      {"Dissolve stands out4 owners//NAME Poly", "Relate owners does not exist"},
      {"Dissolve stands stands KIND Poly", "stands already exists"},
      {"Dissolve nothing out5 KIND Poly", "Coverage nothing does not exist"},
      {"Dissolve stands out6 KIND Line", "stands has no arcs"},
      {"Dissolve stands out7", "Usage: DISSOLVE"},
  };
  for (const Case& c : cases) {
    auto r = Run(c.line);
    EXPECT_EQ(r.severity, 2) << c.line;
    EXPECT_NE(Joined(r).find(c.fragment), std::string::npos) << c.line << ": " << Joined(r);
  }
  EXPECT_EQ(w.Entries(), (std::vector<std::string>{"stands"}));
}

// P0 (0,0), P1 (2,1), P2 (4,0), P3 (6,6), P4 (8,0), P5 (10,0). From P0-P5 the
// farthest is P3 (6). On P0-P3 (y = x): P1 is 1/sqrt 2 = 0.707 away, P2
// 4/sqrt 2 = 2.828; on P0-P2 P1 is 1 away. On P3-P5 P4 is 12/sqrt 52 = 1.664
// away.
TEST_F(Generalization, PointRemovalKeepsTheVerticesDouglasPeuckerKeeps) {
  const Ring line = {{0, 0}, {2, 1}, {4, 0}, {6, 6}, {8, 0}, {10, 0}};
  struct Case {
    const char* tolerance;
    std::vector<size_t> kept;
  } cases[] = {
      {"0", {0, 1, 2, 3, 4, 5}}, {"0.9", {0, 1, 2, 3, 4, 5}}, {"1.5", {0, 2, 3, 4, 5}},
      {"1.7", {0, 2, 3, 5}},     {"3", {0, 3, 5}},            {"7", {0, 5}},
  };
  int n = 0;
  for (const Case& c : cases) {
    std::string in = "line" + std::to_string(n), out = "gen" + std::to_string(n++);
    MakeLineCover(w / in, {line}, {{ws::Item{"NAME", 12, 12, 'C', 0}, {"Main street"}}});
    auto r = Run("Generalize " + in + " " + out + " " + c.tolerance + " Pointremove NoErrorCheck");
    ASSERT_EQ(r.severity, 0) << Joined(r);
    Ring expected;
    for (size_t k : c.kept) expected.push_back(line[k]);
    auto points = ArcPoints(out, 0);
    ASSERT_EQ(points.size(), expected.size()) << "tolerance " << c.tolerance;
    for (size_t k = 0; k < points.size(); ++k) {
      EXPECT_EQ(points[k].x, expected[k].x) << c.tolerance << " vertex " << k;
      EXPECT_EQ(points[k].y, expected[k].y) << c.tolerance << " vertex " << k;
    }
    auto aat = ws::Coverage(w / out).ReadTable("aat");
    EXPECT_EQ(Value(aat, 0, "NAME"), "Main street");
    EXPECT_DOUBLE_EQ(Number(aat, 0, "GEN" + std::to_string(n - 1) + "-ID"), 1);
  }
}

TEST_F(Generalization, PointRemovalInPlaceKeepsIdsAndUpdatesLengths) {
  // (0,0) (4,0) (6,6) (10,0) stay at 1.7: 4 + sqrt 40 + sqrt 52.
  MakeLineCover(w / "streams", {{{0, 0}, {2, 1}, {4, 0}, {6, 6}, {8, 0}, {10, 0}}, {{10, 0}, {20, 0}}},
                {{ws::Item{"ORDER", 4, 5, 'B', 0}, {"2", "3"}}});
  auto r = Run("generalize streams STREAMS 1.7 pointremove errorcheck");
  ASSERT_EQ(r.severity, 0) << Joined(r);
  EXPECT_EQ(Joined(r), "No line errors in STREAMS\n");
  EXPECT_EQ(ArcPoints("streams", 0).size(), 4u);
  auto aat = ws::Coverage(w / "streams").ReadTable("aat");
  EXPECT_NEAR(Number(aat, 0, "LENGTH"), 4 + std::sqrt(40.0) + std::sqrt(52.0), 1e-9);
  EXPECT_DOUBLE_EQ(Number(aat, 1, "LENGTH"), 10);
  EXPECT_EQ(Value(aat, 1, "ORDER"), "3");
  EXPECT_EQ(w.Entries(), (std::vector<std::string>{"streams"}));
  // A second run over the first changes nothing more.
  ASSERT_EQ(Run("generalize streams streams 1.7 pointremove noerrorcheck").severity, 0);
  EXPECT_EQ(ArcPoints("streams", 0).size(), 4u);
}

// A length that the LENGTH item cannot hold is refused, as a table write
// is, and the coverage is left as it was.
TEST_F(Generalization, ALengthTheItemCannotHoldLeavesTheCoverageAsItWas) {
  MakeLineCover(w / "canal", {{{0, 0}, {20000, 1}, {40000, 0}}});
  ws::Coverage canal(w / "canal");
  const auto read = canal.ReadTable("aat");
  const int length = read.FindItem("LENGTH");
  ASSERT_GE(length, 0);
  auto items = read.Items();
  items[static_cast<size_t>(length)] = ws::Item{"LENGTH", 2, 5, 'B', 0};
  ws::Table aat(items);
  auto records = read.Records();
  records.at(0).at(static_cast<size_t>(length)) = "0";
  aat.SetRecords(std::move(records));
  canal.WriteTable(InPlace(canal), "aat", aat);
  const std::string before = canal.ReadTable("aat").Format();
  auto r = Run("generalize canal canal 2");
  EXPECT_EQ(r.severity, 2) << Joined(r);
  EXPECT_NE(Joined(r).find("LENGTH"), std::string::npos) << Joined(r);
  EXPECT_EQ(ws::Coverage(w / "canal").ReadTable("aat").Format(), before);
  EXPECT_EQ(ArcPoints("canal", 0).size(), 3u);
}

TEST_F(Generalization, PointRemovalDoesNotLetArcsCross) {
  // Alone, (5,1) lies within 2 of (0,0)-(10,0) and goes; the short arc from
  // (5,0.5) down to (5,-3) would then be crossed, so it stays.
  MakeLineCover(w / "alone", {{{0, 0}, {5, 1}, {10, 0}}});
  MakeLineCover(w / "pair", {{{0, 0}, {5, 1}, {10, 0}}, {{5, 0.5}, {5, -3}}});
  ASSERT_EQ(Run("generalize alone alone2 2").severity, 0);
  EXPECT_EQ(ArcPoints("alone2", 0).size(), 2u);
  ASSERT_EQ(Run("generalize pair pair2 2").severity, 0);
  EXPECT_EQ(ArcPoints("pair2", 0).size(), 3u);
}

// GEOS's topology-preserving simplification of one line, for comparison.
Ring GeosSimplified(const Ring& line, double tolerance) {
  GEOSContextHandle_t geos = GEOS_init_r();
  GEOSCoordSequence* seq = GEOSCoordSeq_create_r(geos, static_cast<unsigned>(line.size()), 2);
  for (size_t k = 0; k < line.size(); ++k) GEOSCoordSeq_setXY_r(geos, seq, static_cast<unsigned>(k), line[k].x, line[k].y);
  GEOSGeometry* g = GEOSGeom_createLineString_r(geos, seq);
  GEOSGeometry* simple = GEOSTopologyPreserveSimplify_r(geos, g, tolerance);
  const GEOSCoordSequence* out = GEOSGeom_getCoordSeq_r(geos, simple);
  unsigned n = 0;
  GEOSCoordSeq_getSize_r(geos, out, &n);
  Ring points(n);
  for (unsigned k = 0; k < n; ++k) GEOSCoordSeq_getXY_r(geos, out, k, &points[k].x, &points[k].y);
  GEOSGeom_destroy_r(geos, simple);
  GEOSGeom_destroy_r(geos, g);
  GEOS_finish_r(geos);
  return points;
}

// One arc alone, so that no other arc decides what it may lose: the
// vertices kept are those GEOS keeps, to the bit, at each tolerance. Random
// walks that turn back across themselves (the arc must not come to cross
// itself where it did not), a closed ring (it keeps four vertices at least),
// and vertices exactly on one line, one of them repeated.
TEST_F(Generalization, PointRemovalKeepsWhatGeosKeepsOfOneArc) {
  std::mt19937 random(5);
  std::uniform_real_distribution<double> step(-1.0, 1.0);
  std::vector<Ring> lines;
  for (int walk = 0; walk < 2; ++walk) {
    Ring line{{0, 0}};
    for (int k = 0; k < 600; ++k) line.push_back({line.back().x + step(random), line.back().y + step(random)});
    lines.push_back(line);
  }
  Ring ring;
  for (int k = 0; k < 200; ++k) {
    const double angle = 2 * M_PI * k / 200, radius = 8 + step(random);
    ring.push_back({radius * std::cos(angle), radius * std::sin(angle)});
  }
  ring.push_back(ring.front());
  lines.push_back(ring);
  lines.push_back({{0, 0}, {1, 0}, {2, 0}, {2, 0}, {3, 0}, {4, 1}, {5, 2}, {6, 3}, {6, 0}, {3, 0}});
  int n = 0;
  for (const Ring& line : lines)
    for (double tolerance : {0.0, 0.3, 1.0, 4.0}) {
      const std::string in = "w" + std::to_string(n), out = "v" + std::to_string(n++);
      MakeLineCover(w / in, {line});
      ASSERT_EQ(Run("generalize " + in + " " + out + " " + std::to_string(tolerance)).severity, 0);
      const Ring expected = GeosSimplified(line, tolerance), got = ArcPoints(out, 0);
      ASSERT_EQ(got.size(), expected.size()) << "line " << n / 4 << ", tolerance " << tolerance;
      for (size_t k = 0; k < got.size(); ++k) {
        EXPECT_EQ(got[k].x, expected[k].x) << "line " << n / 4 << ", tolerance " << tolerance << ", vertex " << k;
        EXPECT_EQ(got[k].y, expected[k].y) << "line " << n / 4 << ", tolerance " << tolerance << ", vertex " << k;
      }
    }
}

// (5,1) lies within 2 of the chord (0,0)-(10,0) of the arc (0,0) (5,1)
// (10,0); a second arc decides whether the chord may be taken. It may when
// the two only share end points or lie apart, not when the second one
// crosses the chord, ends on it, or runs along part of it.
TEST_F(Generalization, PointRemovalLetsArcsMeetOnlyWhereTheyMet) {
  struct Case {
    const char* what;
    Ring other;
    size_t kept;
  } cases[] = {
      {"apart", {{0, -1}, {10, -1}}, 2},
      {"sharing an end point", {{10, 0}, {15, -4}}, 2},
      {"sharing both end points", {{0, 0}, {5, -0.5}, {10, 0}}, 2},
      {"crossing the chord", {{5, 0.5}, {5, -3}}, 3},
      {"ending on the chord", {{5, 0}, {5, -3}}, 3},
      {"ending on the chord at a vertex of its own", {{4, -5}, {5, 0}, {6, -5}}, 3},
      {"along part of the chord", {{2, 0}, {4, 0}}, 3},
      {"along the chord and beyond", {{5, 0}, {12, 0}}, 3},
      {"on the chord's line beyond its end", {{11, 0}, {14, 0}}, 2},
      {"the chord itself, between the same two nodes", {{0, 0}, {10, 0}}, 3},
      {"the chord itself, drawn the other way", {{10, 0}, {0, 0}}, 3},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string in = "t" + std::to_string(n), out = "u" + std::to_string(n++);
    MakeLineCover(w / in, {{{0, 0}, {5, 1}, {10, 0}}, c.other});
    ASSERT_EQ(Run("generalize " + in + " " + out + " 2").severity, 0) << c.what;
    EXPECT_EQ(ArcPoints(out, 0).size(), c.kept) << c.what;
  }
}

// A lens: two arcs between the same two nodes, 3 high over 10. At
// tolerance 5 each alone would become the straight line between the nodes
// (GEOS's simplifier makes both that line); the first does, the second
// keeps its vertex, so the two never lie on one line and the lens stays a
// polygon: the triangle (0,0) (10,0) (5,-3), area 15, perimeter
// 10 + 2 sqrt 34.
TEST_F(Generalization, TheTwoArcsOfALensNeverFallOntoOneLine) {
  MakeLineCover(w / "lens", {{{0, 0}, {5, 3}, {10, 0}}, {{0, 0}, {5, -3}, {10, 0}}});
  auto r = Run("generalize lens flat 5 pointremove errorcheck");
  ASSERT_EQ(r.severity, 0) << Joined(r);
  EXPECT_EQ(Joined(r), "No line errors in flat\n");
  EXPECT_EQ(ArcPoints("flat", 0).size(), 2u);
  const auto kept = ArcPoints("flat", 1);
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(kept[1].x, 5);
  EXPECT_EQ(kept[1].y, -3);
  r = Run("build flat poly");
  ASSERT_EQ(r.severity, 0) << Joined(r);
  auto pat = ws::Coverage(w / "flat").ReadTable("pat");
  ASSERT_EQ(pat.Rows(), 1u);
  EXPECT_NEAR(Number(pat, 0, "AREA"), 15, 1e-9);
  EXPECT_NEAR(Number(pat, 0, "PERIMETER"), 10 + 2 * std::sqrt(34.0), 1e-9);

  // In place, the same.
  r = Run("generalize lens lens 5");
  ASSERT_EQ(r.severity, 0) << Joined(r);
  EXPECT_EQ(ArcPoints("lens", 0).size(), 2u);
  EXPECT_EQ(ArcPoints("lens", 1).size(), 3u);

  // Twelve lenses 1 to 4 high over 10, each arc drawn either way: after
  // generalizing at 5, clean still makes twelve polygons.
  std::vector<Ring> lenses;
  for (int k = 0; k < 12; ++k) {
    const double x = 20.0 * k, h = 1 + k % 4;
    Ring up = {{x, 0}, {x + 5, h}, {x + 10, 0}}, down = {{x, 0}, {x + 5, -h}, {x + 10, 0}};
    if (k % 2) std::reverse(up.begin(), up.end());
    if (k % 3 == 0) std::reverse(down.begin(), down.end());
    lenses.push_back(up);
    lenses.push_back(down);
  }
  MakeLineCover(w / "lenses", lenses);
  r = Run("generalize lenses flats 5 pointremove errorcheck");
  ASSERT_EQ(r.severity, 0) << Joined(r);
  EXPECT_EQ(Joined(r), "No line errors in flats\n");
  r = Run("clean flats cleaned # # poly");
  ASSERT_EQ(r.severity, 0) << Joined(r);
  EXPECT_EQ(ws::Coverage(w / "cleaned").ReadTable("pat").Rows(), 12u);
}

TEST_F(Generalization, GeneralizeRefusalsAndErrorCheck) {
  MakeLineCover(w / "roads", {{{0, 0}, {10, 0}}, {{5, -5}, {5, 5}}});  // two arcs crossing away from their ends
  MakePolygonCover(w / "lakes", {{Box(0, 0, 1, 1)}});
  ws::Coverage(w / "lakes").WriteArcs(InPlace(w / "lakes"), {ws::Arc{1, 0, 0, 1, 0, 4, {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}}});
  struct Case {
    const char* line;
    int severity;
    const char* fragment;
  } cases[] = {
      {"generalize roads r1 1 pointremove errorcheck", 1, "Arcs 1 and 2 cross"},
      {"generalize roads r2 1 bendsimplify noerrorcheck", 2, "GENERALIZE BENDSIMPLIFY is not performed"},
      {"generalize roads r3 -1", 2, "The weed tolerance must be 0 or more"},
      {"generalize roads r4 one", 2, "The weed tolerance one is not a number"},
      {"generalize roads r5 1 pointremove check", 2, "Unknown GENERALIZE option check"},
      {"generalize roads lakes 1", 2, "lakes already exists"},
      {"generalize lakes lakes 0.1", 2, "has polygons made of its arcs"},
      {"centerline roads cl 10 0", 2, "CENTERLINE is not performed"},
      {"buildingsimplify lakes b2 1 1 # NOTCHECK", 2, "BUILDINGSIMPLIFY is not performed"},
      {"findconflicts lakes f2 1", 2, "FINDCONFLICTS is not performed"},
  };
  for (const Case& c : cases) {
    auto r = Run(c.line);
    EXPECT_EQ(r.severity, c.severity) << c.line << ": " << Joined(r);
    EXPECT_NE(Joined(r).find(c.fragment), std::string::npos) << c.line << ": " << Joined(r);
  }
}

// Into a new coverage, generalize carries what hangs on no feature and
// refuses, before any work, what hangs on the nodes, regions or points,
// naming it; it offers to generalize in place where in place takes them
// along (no polygons, no regions), and in place then runs.
TEST_F(Generalization, ANewOutputRefusesTheKindsItCannotCarry) {
  MakeLineCover(w / "ways", {{{0, 0}, {10, 0}}});
  ws::Table nat;
  nat.AddItem({"WAYS#", 4, 5, 'B', 0});
  nat.AddItem({"WAYS-ID", 4, 5, 'B', 0});
  nat.AddRecord({"1", "1"});
  nat.AddRecord({"2", "2"});
  ws::Coverage(w / "ways").WriteTable(InPlace(w / "ways"), "nat", nat);
  MakeLineCover(w / "spots", {{{0, 0}, {10, 0}}});
  ws::Coverage(w / "spots").WriteLabels(InPlace(w / "spots"), {{1, {5, 5}}});
  // A line coverage with a PAT and no label points: its items are the
  // person's all the same.
  MakeLineCover(w / "marks", {{{0, 0}, {10, 0}}});
  ws::Table pat;
  pat.AddItem({"MARKS#", 4, 5, 'B', 0});
  pat.AddItem({"OWNER", 16, 16, 'C', 0});
  ws::Coverage(w / "marks").WriteTable(InPlace(w / "marks"), "pat", pat);
  MakePolygonCover(w / "ponds", {{Box(0, 0, 4, 4)}});
  ws::Coverage(w / "ponds").WriteRegions(InPlace(w / "ponds"), "deep", {{1, {{Box(0, 0, 4, 4)}}}});
  const struct {
    const char* line;
    const char* message;
  } cases[] = {
      {"generalize ways w2 1",
       "Cannot generalize ways into w2: it holds its node table, which generalize does not carry into a "
       "new coverage; generalize it in place, or drop them first"},
      {"generalize spots s2 1",
       "Cannot generalize spots into s2: it holds its label points, which generalize does not carry "
       "into a new coverage; generalize it in place, or drop them first"},
      {"generalize marks m2 1",
       "Cannot generalize marks into m2: it holds its PAT, which generalize does not carry "
       "into a new coverage; generalize it in place, or drop them first"},
      {"generalize ponds p2 1",
       "Cannot generalize ponds into p2: it holds region subclass deep, which generalize does not "
       "carry into a new coverage; drop them first"},
  };
  for (const auto& c : cases) {
    auto r = Run(c.line);
    EXPECT_EQ(r.severity, 2) << c.line;
    EXPECT_EQ(Joined(r), std::string(c.message) + "\n") << c.line;
  }
  for (const char* none : {"w2", "s2", "m2", "p2"}) EXPECT_FALSE(fs::exists(w / none)) << none;
  // In place, the node table and the PAT stay as they were.
  ASSERT_EQ(Run("generalize ways ways 1").severity, 0);
  EXPECT_EQ(ws::Coverage(w / "ways").ReadTable("nat").Rows(), 2u);
  ASSERT_EQ(Run("generalize marks marks 1").severity, 0);
  EXPECT_EQ(ws::Coverage(w / "marks").ReadTable("pat").Items().size(), 2u);
}

}  // namespace
}  // namespace geotest
