// TRANSFORM as the Vmac engine runs it: the features of a coverage moved by
// the map that its tics and those of an existing coverage determine, with
// the RMS error as the command's message; and the COGO commands, which the
// engine does not perform.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "CoverageFixtures.h"
#include "VmacWorkspaceFixture.h"
#include "platform/files/Paths.h"
#include "platform/files/WholeFile.h"
#include "platform/geometry/VmacGeometry.h"
#include "platform/interp/VmacEngine.h"

namespace geotest {
namespace {

using platform::interp::CommandResult;
using platform::interp::VmacEngine;
using varnell::testing::Joined;
using varnell::testing::WriteTics;

class VmacTransform : public varnell::testing::VmacWorkspaceTest {
 protected:
  void SetUp() override {
    VmacWorkspaceTest::SetUp();
    if (HasFatalFailure()) return;
    // The input: one 10 by 10 box and one arc, tics at the corners of a 20 by 20 square.
    MakePolygonCover(w / "field", {{Box(0, 0, 10, 10)}});
    WriteTics(w / "field", {{1, 0, 0}, {2, 20, 0}, {3, 20, 20}, {4, 0, 20}});
    MakeLineCover(w / "track", {{{5, 5}, {15, 5}}});
    WriteTics(w / "track", {{1, 0, 0}, {2, 20, 0}, {3, 20, 20}, {4, 0, 20}});
  }
  // An existing output whose tics are the given ones.
  void MakeTarget(const std::string& name, const std::vector<std::array<double, 3>>& tics) {
    MakeLineCover(w / name, {{{0, 0}, {1, 1}}});
    WriteTics(w / name, tics);
  }
};

// The map x' = 2x - y + 1000, y' = 0.5x + 3y - 200 carries the tics
// (0,0) (20,0) (20,20) (0,20) to (1000,-200) (1040,-190) (1020,-130)
// (980,-140). Its determinant is 6.5, so the 100 square units of the box
// become 650.
TEST_F(VmacTransform, AnAffineMapOfFourTicsMovesEveryVertexAndReportsNoError) {
  const std::vector<std::array<double, 3>> mapped = {
      {1, 1000, -200}, {2, 1040, -190}, {3, 1020, -130}, {4, 980, -140}};
  MakeTarget("placed", mapped);
  MakeTarget("placed2", mapped);
  auto r = Run("Transform field placed Affine");
  ASSERT_EQ(r.severity, 0) << Joined(r);
  EXPECT_EQ(Joined(r), "RMS error 0 from 4 tics\n");

  ws::Coverage placed(w / "placed");
  auto polygons = placed.ReadPolygons();
  ASSERT_EQ(polygons.size(), 1u);
  const std::vector<ws::Point> corners = {{1000, -200}, {1020, -195}, {1010, -165}, {990, -170}, {1000, -200}};
  ASSERT_EQ(polygons[0].rings.at(0).size(), corners.size());
  for (size_t i = 0; i < corners.size(); ++i) {
    EXPECT_NEAR(polygons[0].rings[0][i].x, corners[i].x, 1e-6) << i;
    EXPECT_NEAR(polygons[0].rings[0][i].y, corners[i].y, 1e-6) << i;
  }
  auto pat = placed.ReadTable("pat");
  EXPECT_NEAR(Number(pat, 0, "AREA"), 650, 1e-6);
  EXPECT_EQ(pat.FindItem("FIELD#"), -1);
  EXPECT_GE(pat.FindItem("PLACED#"), 0);
  // The output keeps its own tics; the extent is that of the moved box.
  auto tics = placed.ReadTable("tic");
  ASSERT_EQ(tics.Records().size(), 4u);
  EXPECT_EQ(Number(tics, 1, "XTIC"), 1040);
  EXPECT_EQ(Number(tics, 1, "YTIC"), -190);
  auto extent = placed.ReadExtent();
  EXPECT_NEAR(extent.xmin, 990, 1e-6);
  EXPECT_NEAR(extent.ymax, -165, 1e-6);

  // An arc: (5,5) (15,5) lands on (1005,-182.5) (1025,-177.5), length sqrt(425).
  // Its nodes' table takes the output's name for its id items, the user's
  // ids in them.
  {
    ws::Table nat;
    for (ws::Item item : {ws::Item{"ARC#", 4, 5, 'B', 0}, ws::Item{"TRACK#", 4, 5, 'B', 0},
                          ws::Item{"TRACK-ID", 4, 5, 'B', 0}})
      nat.AddItem(item);
    for (double node : {1, 2}) {
      const size_t k = nat.AddRecord();
      nat.SetNumber(k, 0, 1);
      nat.SetNumber(k, 1, node);
      nat.SetNumber(k, 2, 30 + node);
    }
    ws::Coverage(w / "track").WriteTable(varnell::testing::InPlace(w / "track"), "nat", nat);
  }
  r = Run("transform TRACK placed2");
  ASSERT_EQ(r.severity, 0) << Joined(r);
  auto arcs = ws::Coverage(w / "placed2").ReadArcs();
  ASSERT_EQ(arcs.size(), 1u);
  ASSERT_EQ(arcs[0].points.size(), 2u);
  EXPECT_NEAR(arcs[0].points[0].x, 1005, 1e-6);
  EXPECT_NEAR(arcs[0].points[0].y, -182.5, 1e-6);
  EXPECT_NEAR(arcs[0].points[1].x, 1025, 1e-6);
  EXPECT_NEAR(arcs[0].points[1].y, -177.5, 1e-6);
  EXPECT_NEAR(Number(ws::Coverage(w / "placed2").ReadTable("aat"), 0, "LENGTH"), std::sqrt(425.0), 1e-6);
  const auto nat = ws::Coverage(w / "placed2").ReadTable("nat");
  EXPECT_EQ(nat.FindItem("TRACK-ID"), -1);
  ASSERT_EQ(nat.Rows(), 2u);
  EXPECT_EQ(Number(nat, 0, "PLACED2#"), 1);
  EXPECT_EQ(Number(nat, 1, "PLACED2-ID"), 32);
}

// A similarity through four tics of which one is 2 units off: centred on
// the tics' means, the fit is a = 210/200, b = -10/200; the residuals are
// 0, (0.5,-0.5), (-1,0) and (0.5,0.5), so the RMS error is sqrt(2/4).
TEST_F(VmacTransform, ALeastSquaresFitReportsItsRmsErrorAndTheKindsNeedTheirTics) {
  MakeTarget("off", {{1, 0, 0}, {2, 10, 0}, {3, 12, 10}, {4, 0, 10}});
  WriteTics(w / "track", {{1, 0, 0}, {2, 10, 0}, {3, 10, 10}, {4, 0, 10}});
  auto r = Run("Transform track off Similarity");
  ASSERT_EQ(r.severity, 0) << Joined(r);
  EXPECT_EQ(Joined(r), "RMS error 0.707107 from 4 tics\n");
  // The same tic 0.0002 off: every residual ten thousand times smaller, and
  // the error written without an exponent.
  MakeTarget("near", {{1, 0, 0}, {2, 10, 0}, {3, 10.0002, 10}, {4, 0, 10}});
  r = Run("Transform track near Similarity");
  ASSERT_EQ(r.severity, 0) << Joined(r);
  EXPECT_EQ(Joined(r), "RMS error 0.000071 from 4 tics\n");

  MakeTarget("two", {{1, 0, 0}, {2, 5, 5}});
  MakeTarget("line", {{1, 0, 0}, {2, 1, 1}, {3, 2, 2}, {4, 3, 3}});
  struct Case {
    std::string line, fragment;
  } cases[] = {
      {"Transform track two Affine", "Transform needs at least 3 tics of the same IDTIC in both coverages; there are 2"},
      {"Transform track two Projective", "needs at least 4 tics"},
      {"Transform line track Affine", "The tics do not determine an affine transformation"},
      {"Transform track nowhere Affine", "Coverage nowhere does not exist"},
      {"Transform track two Shear", "Unknown transformation Shear"},
      {"CREATECOGO ARC newcogo Double", "CREATECOGO is not performed by this interpreter"},
      {"ARCCOGO track out CRV Bearing DMS 2 0 1", "ARCCOGO is not performed by this interpreter"},
      {"AddCogoAtt track", "ADDCOGOATT is not performed by this interpreter"},
      {"LOTAREA field All Compass", "LOTAREA is not performed by this interpreter"},
      {"Adjust track links.txt out Forward notics Nearest Bivariate", "ADJUST is not performed by this interpreter"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    r = Run(c.line);
    EXPECT_EQ(r.severity, 2);
    EXPECT_NE(Joined(r).find(c.fragment), std::string::npos) << Joined(r);
  }
  // A failed transformation leaves its output as it was.
  EXPECT_EQ(ws::Coverage(w / "two").ReadArcs().at(0).points.at(1).x, 1);
}

// The (IDTIC, x, y) rows of a coverage's tic table.
std::vector<std::array<double, 3>> TicsOf(const fs::path& cover) {
  std::vector<std::array<double, 3>> out;
  auto t = ws::Coverage(cover).ReadTable("tic");
  for (size_t r = 0; r < t.Records().size(); ++r) out.push_back({Number(t, r, "IDTIC"), Number(t, r, "XTIC"), Number(t, r, "YTIC")});
  return out;
}

// Every command that makes a coverage from others gives it the tics and the
// projection file of its input (of <in> for an overlay: the clip coverage's
// own are not taken); the outputs then go on through project, transform and
// append ... tics.
TEST_F(VmacTransform, NewCoveragesTakeTheTicsAndProjectionOfTheirInputs) {
  const std::string prj = "Projection    UTM\r\nZone          10\r\nDatum         WGS84\r\nUnits         METERS\r\nParameters\r\n";
  for (const char* cover : {"field", "track"}) std::ofstream(w / cover / "prj.tdf", std::ios::binary) << prj;
  MakePolygonCover(w / "aoi", {{Box(-1, -1, 30, 30)}});
  WriteTics(w / "aoi", {{7, 100, 100}, {8, 200, 100}, {9, 200, 200}});
  const std::vector<std::array<double, 3>> corners = {{1, 0, 0}, {2, 20, 0}, {3, 20, 20}, {4, 0, 20}};
  for (const char* input : {"c_track", "track", "end"}) engine.PushString(input);
  const char* commands[][2] = {
      {"clip field aoi c_field poly", "c_field"},     {"intersect field aoi i_field poly", "i_field"},
      {"clip track aoi c_track line", "c_track"},     {"intersect track aoi i_track line", "i_track"},
      {"buffer track b_track # # 1", "b_track"},      {"dissolve field d_field #all poly", "d_field"},
      {"generalize track g_track 0.1", "g_track"},    {"clean track k_track # # line", "k_track"},
      {"append a_track line none", "a_track"},
  };
  for (const auto& c : commands) {
    SCOPED_TRACE(c[0]);
    auto r = Run(c[0]);
    ASSERT_EQ(r.severity, 0) << Joined(r);
    EXPECT_EQ(TicsOf(w / c[1]), corners);
    EXPECT_EQ(platform::files::ReadWholeFile(w / c[1] / "prj.tdf"), prj);
  }

  // project cover: UTM zone 10 in US survey feet (1200/3937 m): the tics too.
  for (const char* line : {"OUTPUT", "PROJECTION UTM", "ZONE 10", "DATUM WGS84", "UNITS FEET", "PARAMETERS", "END"})
    engine.PushString(line);
  auto r = Run("project cover c_field c_feet");
  ASSERT_EQ(r.severity, 0) << Joined(r);
  auto feet = TicsOf(w / "c_feet");
  ASSERT_EQ(feet.size(), 4u);
  EXPECT_NEAR(feet[2][1], 20 * 3937.0 / 1200, 1e-6);
  EXPECT_NEAR(feet[2][2], 20 * 3937.0 / 1200, 1e-6);

  // transform: the map of the first test, the box's 100 square units become 650.
  MakeTarget("placed", {{1, 1000, -200}, {2, 1040, -190}, {3, 1020, -130}, {4, 980, -140}});
  r = Run("transform c_field placed affine");
  ASSERT_EQ(r.severity, 0) << Joined(r);
  EXPECT_EQ(Joined(r), "RMS error 0 from 4 tics\n");
  EXPECT_NEAR(Number(ws::Coverage(w / "placed").ReadTable("pat"), 0, "AREA"), 650, 1e-6);

  // append ... tics: the second input's IDTICs raised past the first's 4;
  // none: a tic whose IDTIC the first input gave is left out.
  for (const char* input : {"c_track", "g_track", "end"}) engine.PushString(input);
  r = Run("append ticked line tics");
  ASSERT_EQ(r.severity, 0) << Joined(r);
  auto expected = corners;
  for (const auto& t : corners) expected.push_back({t[0] + 4, t[1], t[2]});
  EXPECT_EQ(TicsOf(w / "ticked"), expected);
  WriteTics(w / "g_track", {{4, 0, 20}, {5, 30, 30}});
  for (const char* input : {"c_track", "g_track", "end"}) engine.PushString(input);
  ASSERT_EQ(Run("append unticked line none").severity, 0);
  expected = corners;
  expected.push_back({5, 30, 30});
  EXPECT_EQ(TicsOf(w / "unticked"), expected);
}

}  // namespace
}  // namespace geotest
