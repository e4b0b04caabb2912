// ADDXY, DROPFEATURES and APPEND as the Vmac engine runs them on small
// coverages; the expected values are the fixtures' own coordinates and items.

#include <gtest/gtest.h>

#include "CoverageFixtures.h"
#include "platform/files/Paths.h"
#include "platform/geometry/VmacGeometry.h"
#include "platform/interp/VmacEngine.h"

namespace {

using namespace geotest;
using platform::interp::CommandResult;
using platform::interp::VmacEngine;

std::string Joined(const CommandResult& r) {
  std::string all;
  for (const auto& m : r.messages) all += m + "\n";
  return all;
}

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
    auto pts = ws::Coverage::Create(w / "pts");
    pts.WriteLabels({{1, {1.5, 2.25}}, {2, {10, -3}}});
    auto pat = platform::geometry::NewPolygonTable("pts");
    for (int k = 1; k <= 2; ++k) {
      size_t r = pat.AddRecord();
      pat.SetNumber(r, 2, k);
      pat.SetNumber(r, 3, k);
    }
    pts.WriteTable("pat", pat);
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
  ws::InfoTable pat = Cover("pts").ReadTable("pat");
  EXPECT_EQ(pat.items.size(), 6u);
  EXPECT_DOUBLE_EQ(Number(pat, 0, "X-COORD"), 1.5);
  EXPECT_DOUBLE_EQ(Number(pat, 0, "Y-COORD"), 2.25);
  EXPECT_DOUBLE_EQ(Number(pat, 1, "X-COORD"), 10);
  EXPECT_DOUBLE_EQ(Number(pat, 1, "Y-COORD"), -3);

  // Nodes: after build the road's ends are nodes 1 (-5,5) and 2 (25,5); the
  // NAT lists them in reverse to show the pairing goes by ROADS#.
  ASSERT_EQ(Run("build roads line").severity, 0);
  ws::InfoTable nat;
  nat.AddItem({"ROADS#", 4, 5, 'B', 0});
  nat.AddRecord();
  nat.SetNumber(0, 0, 2);
  nat.AddRecord();
  nat.SetNumber(1, 0, 1);
  Cover("roads").WriteTable("nat", nat);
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
  ws::InfoTable region;
  region.AddItem({"CODE", 4, 4, 'C', 0});
  Cover("roads").WriteTable("patsoils", region);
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
  ws::InfoTable aat = Cover("allroads").ReadTable("aat");
  ASSERT_EQ(aat.records.size(), 3u);
  ASSERT_EQ(aat.items.size(), 8u);  // the standard seven and TYPE; CLASS is tracks' own
  EXPECT_EQ(aat.items[7].name, "TYPE");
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
  ws::InfoTable pat = Cover("allact").ReadTable("pat");
  ASSERT_EQ(pat.records.size(), 3u);
  EXPECT_EQ(Value(pat, 2, "TYPE"), "burn");
  EXPECT_DOUBLE_EQ(Number(pat, 2, "ALLACT-ID"), 3);
  EXPECT_DOUBLE_EQ(Number(pat, 2, "AREA"), 100);

  // NoTest: every feature, no attributes of the inputs.
  for (const char* input : {"act", "east", "end"}) engine.PushString(input);
  ASSERT_EQ(Run("Append plain NoTest All").severity, 0);
  EXPECT_EQ(Cover("plain").ReadTable("pat").items.size(), 4u);

  struct Case {
    const char* line;
    const char* message;
  };
  const Case refused[] = {
      {"Append out1 Point None", "APPEND of the feature class POINT is not performed by this interpreter"},
      {"Append out2 Poly None C:\\aoi", "APPEND needs NONE, TICS, FEATURES or ALL last"},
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

}  // namespace
