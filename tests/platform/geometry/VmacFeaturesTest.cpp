// ADDXY, DROPFEATURES and APPEND as the Vmac engine runs them on small
// coverages; the expected values are the fixtures' own coordinates and items.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <utility>

#include "CoverageFixtures.h"
#include "NewDatasets.h"
#include "TicTable.h"
#include "platform/files/Paths.h"
#include "platform/geometry/VmacGeometry.h"
#include "CommandMessages.h"
#include "platform/interp/VmacEngine.h"

using varnell::testing::InPlace;
using varnell::testing::NewCoverage;

namespace geotest {
namespace {

using platform::interp::CommandResult;
using platform::interp::VmacEngine;

using varnell::testing::Joined;

class VmacFeatures : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::geometry::RegisterGeometryCommands(engine);
    ASSERT_EQ(engine.Execute("workspace " + platform::files::ToWindows(w.Folder())).severity, 0);
    ws::Item type{"TYPE", 8, 8, 'C', 0};
    MakePolygonCover(w / "act", {{Box(0, 0, 10, 10)}, {Box(10, 0, 20, 10)}}, {{type, {"fire", "harvest"}}});
    MakePolygonCover(w / "east", {{Box(40, 0, 50, 10)}}, {{type, {"burn"}}});
    MakeLineCover(w / "roads", {{{-5, 5}, {25, 5}}}, {{type, {"paved"}}});
    MakeLineCover(w / "tracks", {{{0, 20}, {0, 30}}, {{5, 20}, {5, 40}}},
                  {{ws::Item{"CLASS", 2, 2, 'I', 0}, {"3", "4"}}, {type, {"dirt", "gravel"}}});
    // A point coverage: two labels and their PAT.
    auto pts = NewCoverage(w / "pts");
    pts.WriteLabels(InPlace(pts), {{1, {1.5, 2.25}}, {2, {10, -3}}});
    auto pat = platform::geometry::NewPolygonTable("pts");
    for (int k = 1; k <= 2; ++k) {
      size_t r = pat.AddRecord();
      pat.SetNumber(r, 2, k);
      pat.SetNumber(r, 3, k);
    }
    pts.WriteTable(InPlace(pts), "pat", pat);
  }
  CommandResult Run(const std::string& line) { return engine.Execute(line); }
  ws::Coverage Cover(const std::string& name) const { return ws::Coverage(w / name); }

  TempWorkspace w;
  VmacEngine engine;
};

TEST_F(VmacFeatures, AddXYWritesTheCoordinatesOfPointsAndNodesOnceEach) {
  for (int pass = 0; pass < 2; ++pass) {  // a second run refreshes, it adds no items
    auto r = Run("ADDXY pts Point");
    ASSERT_EQ(r.severity, 0) << Joined(r);
  }
  ws::Table pat = Cover("pts").ReadTable("pat");
  EXPECT_EQ(pat.Items().size(), 6u);
  EXPECT_DOUBLE_EQ(Number(pat, 0, "X-COORD"), 1.5);
  EXPECT_DOUBLE_EQ(Number(pat, 0, "Y-COORD"), 2.25);
  EXPECT_DOUBLE_EQ(Number(pat, 1, "X-COORD"), 10);
  EXPECT_DOUBLE_EQ(Number(pat, 1, "Y-COORD"), -3);

  // Nodes: after build the road's ends are nodes 1 (-5,5) and 2 (25,5); the
  // NAT lists them in reverse to show the pairing goes by ROADS#.
  ASSERT_EQ(Run("build roads line").severity, 0);
  ws::Table nat;
  nat.AddItem({"ROADS#", 4, 5, 'B', 0});
  nat.AddRecord();
  nat.SetNumber(0, 0, 2);
  nat.AddRecord();
  nat.SetNumber(1, 0, 1);
  Cover("roads").WriteTable(InPlace(Cover("roads")), "nat", nat);
  auto r = Run("addxy roads node");
  ASSERT_EQ(r.severity, 0) << Joined(r);
  nat = Cover("roads").ReadTable("nat");
  EXPECT_DOUBLE_EQ(Number(nat, 0, "X-COORD"), 25);
  EXPECT_DOUBLE_EQ(Number(nat, 1, "X-COORD"), -5);
  EXPECT_DOUBLE_EQ(Number(nat, 1, "Y-COORD"), 5);

  struct Case {
    const char* line;
    const char* message;
  };
  const Case refused[] = {
      {"addxy act point", "Coverage act has no point features with attributes"},
      {"addxy act node", "Coverage act has no node attribute table"},
      {"addxy pts poly", "ADDXY adds coordinates to POINT or NODE features, not POLY"},
      {"addxy nothere", "Coverage nothere does not exist"},
  };
  for (const Case& c : refused) {
    auto bad = Run(c.line);
    EXPECT_EQ(bad.severity, 2) << c.line;
    EXPECT_NE(Joined(bad).find(c.message), std::string::npos) << Joined(bad);
  }
}

TEST_F(VmacFeatures, DropFeaturesDeletesTheTableOrTheFeaturesToo) {
  ASSERT_EQ(Run("DropFeatures act Poly Attributes").severity, 0);
  EXPECT_FALSE(Cover("act").HasTable("pat"));
  EXPECT_TRUE(Cover("act").HasPolygons());
  ASSERT_EQ(Run("DropFeatures east Poly Geometry").severity, 0);
  EXPECT_FALSE(Cover("east").HasTable("pat"));
  EXPECT_FALSE(Cover("east").HasPolygons());
  ASSERT_EQ(Run("DropFeatures tracks Line Geometry").severity, 0);
  EXPECT_FALSE(Cover("tracks").HasArcs());
  EXPECT_FALSE(Cover("tracks").HasTable("aat"));
  ws::Table region;
  region.AddItem({"CODE", 4, 4, 'C', 0});
  Cover("roads").WriteTable(InPlace(Cover("roads")), "patsoils", region);
  ASSERT_EQ(Run("DropFeatures roads Region.soils Geometry").severity, 0);
  EXPECT_FALSE(Cover("roads").HasTable("patsoils"));
  EXPECT_TRUE(Cover("roads").HasTable("aat"));

  struct Case {
    const char* line;
    const char* message;
  };
  const Case refused[] = {
      {"DropFeatures roads Route.main Geometry", "Coverage roads has no Route.main attribute table"},
      {"DropFeatures roads Poly Attributes", "Coverage roads has no polygons"},
      {"DropFeatures roads Line Everything", "Unknown option Everything"},
      {"DropFeatures roads Line", "Usage: DROPFEATURES"},
  };
  for (const Case& c : refused) {
    auto bad = Run(c.line);
    EXPECT_EQ(bad.severity, 2) << c.line;
    EXPECT_NE(Joined(bad).find(c.message), std::string::npos) << Joined(bad);
  }
  EXPECT_TRUE(Cover("roads").HasTable("aat"));  // nothing went on a refusal
}

TEST_F(VmacFeatures, AppendJoinsTheFeaturesWithTheFirstCoveragesItems) {
  // Lines, ids as they were: roads 1, tracks 1 and 2.
  for (const char* input : {"roads", "tracks", "end"}) engine.PushString(input);
  auto r = Run("Append allroads Line None");
  ASSERT_EQ(r.severity, 0) << Joined(r);
  ws::Table aat = Cover("allroads").ReadTable("aat");
  ASSERT_EQ(aat.Records().size(), 3u);
  ASSERT_EQ(aat.Items().size(), 8u);  // the standard seven and TYPE; CLASS is tracks' own
  EXPECT_EQ(aat.Items()[7].name, "TYPE");
  EXPECT_EQ(Value(aat, 0, "TYPE"), "paved");
  EXPECT_EQ(Value(aat, 1, "TYPE"), "dirt");
  EXPECT_EQ(Value(aat, 2, "TYPE"), "gravel");
  EXPECT_DOUBLE_EQ(Number(aat, 0, "LENGTH"), 30);
  EXPECT_DOUBLE_EQ(Number(aat, 2, "LENGTH"), 20);
  EXPECT_DOUBLE_EQ(Number(aat, 1, "ALLROADS-ID"), 1);
  EXPECT_DOUBLE_EQ(Number(aat, 2, "ALLROADS-ID"), 2);

  // Polygons with ids raised past the first coverage's: 1, 2, then 3.
  for (const char* input : {"act", "east", "end"}) engine.PushString(input);
  r = Run("Append allact Poly Features");
  ASSERT_EQ(r.severity, 0) << Joined(r);
  ws::Table pat = Cover("allact").ReadTable("pat");
  ASSERT_EQ(pat.Records().size(), 3u);
  EXPECT_EQ(Value(pat, 2, "TYPE"), "burn");
  EXPECT_DOUBLE_EQ(Number(pat, 2, "ALLACT-ID"), 3);
  EXPECT_DOUBLE_EQ(Number(pat, 2, "AREA"), 100);

  // NoTest: every feature, no attributes of the inputs.
  for (const char* input : {"act", "east", "end"}) engine.PushString(input);
  ASSERT_EQ(Run("Append plain NoTest All").severity, 0);
  EXPECT_EQ(Cover("plain").ReadTable("pat").Items().size(), 4u);

  struct Case {
    const char* line;
    const char* message;
  };
  const Case refused[] = {
      {"Append out1 Point None", "APPEND of the feature class POINT is not performed by this interpreter"},
      {"Append out2 Poly None C:\\aoi",
       "APPEND with the clip coverage C:\\aoi is not performed by this interpreter (NONE, TICS, FEATURES or ALL "
       "comes last)"},
      {"Mapjoin out3 Poly None", "MAPJOIN is not performed by this interpreter"},
      {"Append allroads Line None", "allroads"},  // the output exists
  };
  for (const Case& c : refused) {
    for (const char* input : {"roads", "tracks", "end"}) engine.PushString(input);
    auto bad = Run(c.line);
    EXPECT_EQ(bad.severity, 2) << c.line;
    EXPECT_NE(Joined(bad).find(c.message), std::string::npos) << Joined(bad);
  }
}

// A polygon attribute table without the coverage's number item pairs its
// records with the polygons in order, so their counts must agree; the
// message names the table once ("The pat table of act").
TEST_F(VmacFeatures, ATableThatDoesNotPairWithItsFeaturesIsNamedOnce) {
  ws::Table pat({ws::Item{"TYPE", 8, 8, 'C', 0}});
  for (int k = 0; k < 5; ++k) pat.AddRecord({"x"});
  Cover("act").WriteTable(InPlace(Cover("act")), "pat", pat);
  for (const char* input : {"act", "east", "end"}) engine.PushString(input);
  auto r = Run("Append out Poly None");
  EXPECT_EQ(r.severity, 2);
  EXPECT_NE(Joined(r).find("The pat table of act has 5 records for "), std::string::npos) << Joined(r);
}

// Appended polygons are noded into the polygons their boundaries make: a
// part covered by several inputs is one polygon, with the attributes of the
// first input polygon (input order) that covers it; what no input covers
// stays outside. Areas by hand: boxes are width x height.
TEST_F(VmacFeatures, AppendedPolygonsAreTheTruePolygonsOfTheirBoundaries) {
  ws::Item type{"TYPE", 8, 8, 'C', 0};
  struct Case {
    const char* name;
    std::vector<Rings> first, second;  // one polygon each entry
    std::vector<std::pair<std::string, double>> parts;  // (TYPE, AREA), sorted
    double shared;  // length of the arcs with polygons on both sides
  };
  const Case cases[] = {
      // [0,2]x[0,2] over [1,3]x[1,3]: 4 - 1 = 3 of the first alone, the
      // overlap 1x1 (the first's), 3 of the second alone; the boundaries
      // between them are 1 + 1 (first alone | overlap) and 1 + 1 (overlap |
      // second alone).
      {"overlap", {{Box(0, 0, 2, 2)}}, {{Box(1, 1, 3, 3)}}, {{"a1", 1}, {"a1", 3}, {"b1", 3}}, 4},
      // Touching along part of an edge: x = 2 from y = 1 to y = 2.
      {"touch", {{Box(0, 0, 2, 2)}}, {{Box(2, 1, 4, 4)}}, {{"a1", 4}, {"b1", 6}}, 1},
      // Nested, outer first: the inner square is the outer's (first covers
      // it); the outer is 100 - 4 with a hole.
      {"nestout", {{Box(0, 0, 10, 10)}}, {{Box(2, 2, 4, 4)}}, {{"a1", 4}, {"a1", 96}}, 8},
      // Nested, inner first: the inner square keeps its own attributes.
      {"nestin", {{Box(2, 2, 4, 4)}}, {{Box(0, 0, 10, 10)}}, {{"a1", 4}, {"b1", 96}}, 8},
      // Apart, one with a hole 2x2 that nothing fills: the hole stays outside.
      {"apart", {{Box(0, 0, 10, 10), Box(4, 4, 6, 6)}}, {{Box(20, 0, 21, 1)}}, {{"a1", 96}, {"b1", 1}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string a = std::string(c.name) + "_a", b = std::string(c.name) + "_b", out = std::string(c.name) + "_out";
    MakePolygonCover(w / a, c.first, {{type, {"a1"}}});
    MakePolygonCover(w / b, c.second, {{type, {"b1"}}});
    for (const std::string& input : {a, b, std::string("end")}) engine.PushString(input);
    std::string idItem = out + "-ID";
    std::transform(idItem.begin(), idItem.end(), idItem.begin(), [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
    auto r = Run("append " + out + " poly features");
    ASSERT_EQ(r.severity, 0) << Joined(r);
    // A second build of the result finds the same polygons.
    for (int pass = 0; pass < 2; ++pass) {
      ws::Table pat = Cover(out).ReadTable("pat");
      std::vector<std::pair<std::string, double>> parts;
      for (size_t k = 0; k < pat.Records().size(); ++k) {
        parts.emplace_back(Value(pat, k, "TYPE"), Number(pat, k, "AREA"));
        // The user ids are raised past the first coverage's one: 1, then 2.
        EXPECT_DOUBLE_EQ(Number(pat, k, idItem), Value(pat, k, "TYPE") == "a1" ? 1 : 2);
      }
      std::sort(parts.begin(), parts.end());
      ASSERT_EQ(parts.size(), c.parts.size());
      for (size_t k = 0; k < parts.size(); ++k) {
        EXPECT_EQ(parts[k].first, c.parts[k].first);
        EXPECT_NEAR(parts[k].second, c.parts[k].second, 1e-9);
      }
      double shared = 0;
      for (const ws::Arc& arc : Cover(out).ReadArcs())
        if (arc.leftPolygon > 0 && arc.rightPolygon > 0) shared += arc.length;
      EXPECT_NEAR(shared, c.shared, 1e-9);
      auto built = Run("build " + out + " poly");
      ASSERT_EQ(built.severity, 0) << Joined(built);
    }
  }
}

// BUILD NODE makes the node attribute table that ADDXY NODE fills. Three
// arcs meeting at (10,0): after build lines the nodes are 1 (0,0), 2 (10,0),
// 3 (10,5), 4 (20,0), in the order the arcs reach them.
TEST_F(VmacFeatures, BuildNodeMakesTheNodeTableThatAddXYFills) {
  MakeLineCover(w / "net", {{{0, 0}, {10, 0}}, {{10, 0}, {10, 5}}, {{10, 0}, {20, 0}}});
  auto unbuilt = Run("build net node");  // the fixture leaves the nodes unnumbered
  EXPECT_EQ(unbuilt.severity, 2);
  EXPECT_NE(Joined(unbuilt).find("The nodes of net are not numbered: build its lines first"), std::string::npos) << Joined(unbuilt);
  EXPECT_FALSE(Cover("net").HasTable("nat"));
  ASSERT_EQ(Run("build net line").severity, 0);
  struct Node {
    double arc, x, y;
  };
  const Node expected[] = {{1, 0, 0}, {1, 10, 0}, {2, 10, 5}, {3, 20, 0}};
  for (int pass = 0; pass < 2; ++pass) {  // a second build keeps the coordinates added
    auto r = Run("build net node");
    ASSERT_EQ(r.severity, 0) << Joined(r);
    if (pass == 0) {
      ASSERT_EQ(Run("addxy net node").severity, 0);
    }
    ws::Table nat = Cover("net").ReadTable("nat");
    ASSERT_EQ(nat.Items().size(), 5u);
    EXPECT_EQ(nat.Items()[0].name, "ARC#");
    EXPECT_EQ(nat.Items()[1].name, "NET#");
    EXPECT_EQ(nat.Items()[2].name, "NET-ID");
    ASSERT_EQ(nat.Records().size(), 4u);
    for (size_t k = 0; k < 4; ++k) {
      SCOPED_TRACE(k);
      EXPECT_DOUBLE_EQ(Number(nat, k, "ARC#"), expected[k].arc);
      EXPECT_DOUBLE_EQ(Number(nat, k, "NET#"), static_cast<double>(k + 1));
      EXPECT_DOUBLE_EQ(Number(nat, k, "NET-ID"), static_cast<double>(k + 1));
      EXPECT_DOUBLE_EQ(Number(nat, k, "X-COORD"), expected[k].x);
      EXPECT_DOUBLE_EQ(Number(nat, k, "Y-COORD"), expected[k].y);
    }
  }
}

// Dropping the polygons of a coverage with an arc table leaves no arc side
// naming a polygon that is gone: both sides are outside (0), and the arcs
// can form their polygons again. A square ring and a divider at x = 5: two
// polygons of 5 x 10 = 50.
TEST_F(VmacFeatures, DroppedPolygonsLeaveTheArcSidesOutside) {
  MakeLineCover(w / "plots", {{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, {{5, 0}, {5, 10}}});
  ASSERT_EQ(Run("clean plots").severity, 0);
  ASSERT_TRUE(Cover("plots").HasPolygons());
  ASSERT_TRUE(Cover("plots").HasTable("aat"));
  auto r = Run("dropfeatures plots poly geometry");
  ASSERT_EQ(r.severity, 0) << Joined(r);
  EXPECT_FALSE(Cover("plots").HasPolygons());
  ws::Table aat = Cover("plots").ReadTable("aat");
  ASSERT_FALSE(aat.Records().empty());
  for (size_t k = 0; k < aat.Records().size(); ++k) {
    EXPECT_DOUBLE_EQ(Number(aat, k, "LPOLY#"), 0) << k;
    EXPECT_DOUBLE_EQ(Number(aat, k, "RPOLY#"), 0) << k;
  }
  for (const ws::Arc& arc : Cover("plots").ReadArcs()) {
    EXPECT_EQ(arc.leftPolygon, 0) << arc.id;
    EXPECT_EQ(arc.rightPolygon, 0) << arc.id;
  }
  ASSERT_EQ(Run("build plots poly").severity, 0);
  ws::Table pat = Cover("plots").ReadTable("pat");
  ASSERT_EQ(pat.Records().size(), 2u);
  EXPECT_DOUBLE_EQ(Number(pat, 0, "AREA") + Number(pat, 1, "AREA"), 100);
  EXPECT_DOUBLE_EQ(Number(pat, 0, "AREA"), 50);
}

// What ADDXY wrote follows the features a command moves: X-COORD and
// Y-COORD of the nodes' table and of the points' table are made anew by
// project cover and transform, as ADDXY makes them; generalize leaves nodes
// and points where they were. A route system's measures may be a person's:
// they stay as they were, and each system one of whose arcs changed length
// is named in a warning. The network: arc 1 (0,0) (5,0.5) (10,0) and arc 2
// (10,0) (10,10) from (500000, 4000000) in UTM zone 11, nodes 1 to 3 at
// (0,0), (10,0), (10,10); route system bus over arc 1, walk over arc 2. By
// hand: in (US survey) feet every coordinate is x * 3937 / 1200; the tics (0,0)..(10,10)
// onto (100,200)..(120,220) double it and add (100, 200); at a tolerance of
// 1 arc 1 loses (5,0.5), arc 2 keeps its length.
TEST_F(VmacFeatures, CoordinateItemsFollowMovedFeaturesAndStaleRouteMeasuresAreNamed) {
  const double x0 = 500000, y0 = 4000000;
  const char utm11[] = "Projection UTM\nZone 11\nDatum WGS84\nUnits METERS\nParameters\n";
  auto make = [&] {
    for (const char* name : {"net", "spots", "out", "placed"}) fs::remove_all(w / name);
    MakeLineCover(w / "net", {{{x0, y0}, {x0 + 5, y0 + 0.5}, {x0 + 10, y0}}, {{x0 + 10, y0}, {x0 + 10, y0 + 10}}});
    ASSERT_EQ(Run("build net line").severity, 0);
    ASSERT_EQ(Run("build net node").severity, 0);
    ASSERT_EQ(Run("addxy net node").severity, 0);
    for (const auto& [system, arc] : {std::pair{"bus", "1"}, std::pair{"walk", "2"}}) {
      ws::Table sec;
      for (const char* item : {"ROUTELINK#", "ARCLINK#", "F-MEAS", "T-MEAS"}) sec.AddItem({item, 4, 12, 'F', 3});
      sec.AddRecord({"1", arc, "0", "12.5"});  // the person's milestones
      Cover("net").WriteTable(InPlace(w / "net"), std::string("sec") + system, sec);
      ws::Table rat({{platform::rt::UCase(system) + "#", 4, 5, 'B', 0}, {platform::rt::UCase(system) + "-ID", 4, 5, 'B', 0}});
      rat.AddRecord({"1", "1"});
      Cover("net").WriteTable(InPlace(w / "net"), std::string("rat") + system, rat);
    }
    auto spots = NewCoverage(w / "spots");
    spots.WriteLabels(InPlace(spots), {{1, {x0 + 2, y0 + 3}}, {2, {x0 + 8, y0 + 1}}});
    auto pat = platform::geometry::NewPolygonTable("spots");
    for (int k = 1; k <= 2; ++k) pat.AddRecord({"0", "0", std::to_string(k), std::to_string(k)});
    spots.WriteTable(InPlace(spots), "pat", pat);
    ASSERT_EQ(Run("addxy spots point").severity, 0);
    for (const char* name : {"net", "spots"}) {
      std::ofstream(w / name / "prj.tdf") << utm11;
      varnell::testing::WriteTics(w / name, {{1, x0, y0}, {2, x0 + 10, y0}, {3, x0 + 10, y0 + 10}, {4, x0, y0 + 10}});
    }
    MakeLineCover(w / "placed", {{{0, 0}, {1, 1}}});
    varnell::testing::WriteTics(w / "placed", {{1, 100, 200}, {2, 120, 200}, {3, 120, 220}, {4, 100, 220}});
  };
  const std::vector<std::string> toFeet = {"OUTPUT", "PROJECTION UTM", "ZONE 11", "DATUM WGS84",
                                           "UNITS FEET", "PARAMETERS", "END"};
  const ws::Point nodes[] = {{0, 0}, {10, 0}, {10, 10}}, spots[] = {{2, 3}, {8, 1}};
  struct Case {
    std::string line, lineOfSpots, out;
    std::function<ws::Point(ws::Point)> map;  // from the offsets above to the output's coordinates
    std::vector<std::string> staleSystems;
  };
  const Case cases[] = {
      {"project cover net out", "project cover spots out", "out",
       [&](ws::Point p) { return ws::Point{(x0 + p.x) * 3937 / 1200, (y0 + p.y) * 3937 / 1200}; }, {"bus", "walk"}},
      {"transform net placed", "transform spots placed", "placed",
       [](ws::Point p) { return ws::Point{100 + 2 * p.x, 200 + 2 * p.y}; }, {"bus", "walk"}},
      {"generalize net net 1", "", "net", [&](ws::Point p) { return ws::Point{x0 + p.x, y0 + p.y}; }, {"bus"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // X-COORD and Y-COORD of each record of the table: its feature's place (by
    // "<OUT>#") mapped, to the 5 decimals the items hold.
    auto ExpectCoordinates = [&](const char* table, const auto& places) {
      ws::Table t = Cover(c.out).ReadTable(table);
      const std::string id = platform::rt::UCase(c.out) + "#";
      ASSERT_EQ(t.Rows(), std::size(places)) << table;
      for (size_t k = 0; k < t.Rows(); ++k) {
        const ws::Point at = c.map(places[static_cast<size_t>(Number(t, k, id)) - 1]);
        EXPECT_NEAR(Number(t, k, "X-COORD"), at.x, 6e-6) << table << " record " << k + 1;
        EXPECT_NEAR(Number(t, k, "Y-COORD"), at.y, 6e-6) << table << " record " << k + 1;
      }
    };
    make();
    if (HasFatalFailure()) return;
    for (const std::string& line : {c.line, c.lineOfSpots}) {
      if (line.empty()) continue;
      if (line.starts_with("project")) {
        for (const std::string& l : toFeet) engine.PushString(l);
      }
      fs::remove_all(w / "out");
      auto r = Run(line);
      EXPECT_LT(r.severity, 2) << Joined(r);
      if (line == c.line) {
        const std::string said = Joined(r);
        for (const char* system : {"bus", "walk"}) {
          const bool stale = std::find(c.staleSystems.begin(), c.staleSystems.end(), system) != c.staleSystems.end();
          const std::string warning = "Route system " + std::string(system) + " of " + c.out +
                                      " keeps its measures (F-MEAS and T-MEAS) as they were, while arcs its "
                                      "sections lie on changed length: measures taken from the old lengths are now stale";
          EXPECT_EQ(said.find(warning) != std::string::npos, stale) << system << "\n" << said;
        }
        EXPECT_EQ(r.severity, 1) << said;
        // The person's measures are as they were.
        for (const char* system : {"bus", "walk"}) {
          ws::Table sec = Cover(c.out).ReadTable(std::string("sec") + system);
          EXPECT_EQ(Number(sec, 0, "F-MEAS"), 0);
          EXPECT_EQ(Number(sec, 0, "T-MEAS"), 12.5);
        }
        ExpectCoordinates("nat", nodes);
      } else {
        ExpectCoordinates("pat", spots);
      }
    }
  }
}

// A node table that no longer pairs with its nodes keeps its coordinate
// items as they were, and the run says so naming the table and why.
TEST_F(VmacFeatures, CoordinateItemsThatCannotFollowTheirNodesAreNamedStale) {
  MakeLineCover(w / "net", {{{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}});
  ASSERT_EQ(Run("build net line").severity, 0);
  ASSERT_EQ(Run("build net node").severity, 0);
  ASSERT_EQ(Run("addxy net node").severity, 0);
  ws::Table nat = Cover("net").ReadTable("nat");
  ASSERT_EQ(nat.Rows(), 3u);
  nat.SetNumber(2, static_cast<size_t>(nat.FindItem("NET#")), 7);  // a node no arc ends at
  Cover("net").WriteTable(InPlace(w / "net"), "nat", nat);
  varnell::testing::WriteTics(w / "net", {{1, 0, 0}, {2, 10, 0}, {3, 10, 10}});
  MakeLineCover(w / "placed", {{{0, 0}, {1, 1}}});
  varnell::testing::WriteTics(w / "placed", {{1, 0, 0}, {2, 20, 0}, {3, 20, 20}});
  auto r = Run("transform net placed");
  EXPECT_EQ(r.severity, 1) << Joined(r);
  EXPECT_NE(Joined(r).find("X-COORD and Y-COORD of placed.nat are as they were: The node attribute table of placed "
                           "does not match its nodes: node 3 has no record"),
            std::string::npos)
      << Joined(r);
  ws::Table moved = Cover("placed").ReadTable("nat");
  EXPECT_EQ(Number(moved, 2, "X-COORD"), 10);
  EXPECT_EQ(Number(moved, 2, "Y-COORD"), 10);
}

}  // namespace
}  // namespace geotest
