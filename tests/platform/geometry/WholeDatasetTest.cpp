// A dataset is all its files, in every command that projects, copies,
// transforms, clips or deletes it: a coverage's region subclass (its
// geometry reg<sub>.geo and its table pat<sub>), its route system (rat<sub>,
// sec<sub>) and its stand-alone tables; a grid's VAT, its own or a
// stand-alone one. Each command over each: every file at the output, every
// number that depends on the geometry worked out by hand.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <set>

#include "CoverageFixtures.h"
#include "TestTables.h"
#include "VmacWorkspaceFixture.h"
#include "platform/files/WholeFile.h"
#include "platform/rt/Text.h"

using varnell::testing::InPlace;
using varnell::testing::NewGrid;

namespace geotest {
namespace wholedataset {
namespace {

using varnell::testing::Joined;
using varnell::testing::WriteTics;

// The polygons of "lakes", in UTM zone 11 (WGS 84):
//   A (512000,4178000)-(512200,4178200), area 40000
//   B (512400,4178000)-(512500,4178100), area 10000
//   C (512600,4178000)-(512800,4178200) with the hole
//   H (512650,4178050)-(512750,4178150), area 40000 - 10000
// Region subclass "water": region 1 is A and B (apart), region 2 is C with its hole.
const Ring kA = Box(512000, 4178000, 512200, 4178200), kB = Box(512400, 4178000, 512500, 4178100),
           kC = Box(512600, 4178000, 512800, 4178200), kH = Box(512650, 4178050, 512750, 4178150);

const std::vector<std::string> kToUtm12 = {"OUTPUT",      "PROJECTION UTM", "ZONE 12", "DATUM WGS84",
                                           "UNITS METERS", "PARAMETERS",     "END"};
const std::vector<std::string> kToFeet = {"OUTPUT",     "PROJECTION UTM", "ZONE 11", "DATUM WGS84",
                                          "UNITS FEET", "PARAMETERS",     "END"};
const char kUtm11[] = "Projection UTM\nZone 11\nDatum WGS84\nUnits METERS\nParameters\n";

// The cells of the grids lc and lc2: 6 by 6 cells of 10 m from
// (512000,4178000), rows from the top. Their VAT: VALUE, COUNT, NAME.
const std::vector<std::vector<int>> kCells = {{1, 1, 1, 2, 2, 2}, {1, 1, 1, 2, 2, 2}, {1, 1, 3, 3, 2, 2},
                                              {3, 3, 3, 3, 3, 3}, {3, 3, 3, 2, 2, 4}, {5, 3, 3, 2, 2, 4}};
const std::map<int, std::string> kNames = {{1, "water"}, {2, "forest"}, {3, "meadow"}, {4, "rock"}, {5, "gone"}};

ws::Table Vat() {
  std::map<int, int> counts;
  for (const auto& row : kCells)
    for (int v : row) ++counts[v];
  ws::Table t;
  t.AddItem({"VALUE", 4, 10, 'B', 0});
  t.AddItem({"COUNT", 4, 10, 'B', 0});
  t.AddItem({"NAME", 10, 10, 'C', 0});
  for (const auto& [v, n] : counts) t.AddRecord({std::to_string(v), std::to_string(n), kNames.at(v)});
  return t;
}

// VALUE -> (COUNT, NAME) of a VAT.
std::map<int, std::pair<int, std::string>> VatRows(const ws::Table& t) {
  std::map<int, std::pair<int, std::string>> rows;
  for (size_t r = 0; r < t.Records().size(); ++r)
    rows[static_cast<int>(Number(t, r, "VALUE"))] = {static_cast<int>(Number(t, r, "COUNT")), Value(t, r, "NAME")};
  return rows;
}

class WholeDataset : public varnell::testing::VmacWorkspaceTest {
 protected:
  void SetUp() override {
    VmacWorkspaceTest::SetUp();
    if (HasFatalFailure()) return;
    // lakes: polygons A and B, their tics, its projection; region subclass
    // water (its table stands alone in the info folder, its AREA as stored
    // before: 52500), route system main, and a stand-alone table xcode.
    MakePolygonCover(w / "lakes", {{kA}, {kB}});
    WriteTics(w / "lakes", {{1, 512000, 4178000}, {2, 512800, 4178000}, {3, 512800, 4178200}, {4, 512000, 4178200}});
    WriteText(w / "lakes" / "prj.tdf", kUtm11);
    ws::Coverage lakes(w / "lakes");
    lakes.WriteRegions(InPlace(lakes), "water", {{1, {{kA}, {kB}}}, {2, {{kC, kH}}}});
    ws::Table water;
    water.AddItem({"AREA", 8, 18, 'F', 5});
    water.AddItem({"PERIMETER", 8, 18, 'F', 5});
    water.AddItem({"WATER#", 4, 5, 'B', 0});
    water.AddItem({"WATER-ID", 4, 5, 'B', 0});
    water.AddItem({"NAME", 10, 10, 'C', 0});
    water.AddRecord({"52500", "0", "1", "1", "ponds"});
    water.AddRecord({"52500", "0", "2", "2", "moat"});
    varnell::testing::WriteTable(w / "info" / "lakes.patwater.tdf", water);
    AddRouteSystemAndCodes(lakes, w / "info", 200);
    // lc with its own VAT, lc2 with a stand-alone one.
    ws::Grid g;
    g.cellSize = 10;
    g.xmin = 512000;
    g.ymin = 4178000;
    g.ncols = g.nrows = 6;
    for (const auto& row : kCells)
      for (int v : row) g.cells.push_back(v);
    for (const char* name : {"lc", "lc2"}) {
      NewGrid(w / name, g);
      WriteText(w / name / "prj.tdf", kUtm11);
    }
    varnell::testing::WriteTable(w / "lc" / "vat.tdf", Vat());
    varnell::testing::WriteTable(w / "info" / "lc2.vat.tdf", Vat());
    // A polygon over the grids' three left columns, to clip them with.
    MakePolygonCover(w / "west", {{Box(512000, 4178000, 512030, 4178060)}});
    // Where transform puts lakes: its tics twice as far apart, from (0,0).
    MakeLineCover(w / "placed", {{{0, 0}, {1, 1}}});
    WriteTics(w / "placed", {{1, 0, 0}, {2, 1600, 0}, {3, 1600, 400}, {4, 0, 400}});
  }
  static void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
  }
  // The measures of the region subclass water of a coverage: WATER# -> (AREA, PERIMETER).
  std::map<int, std::pair<double, double>> WaterMeasures(const std::string& cover) {
    ws::Table t = ws::Coverage(w / cover).ReadTable("patwater");
    std::map<int, std::pair<double, double>> out;
    for (size_t r = 0; r < t.Records().size(); ++r)
      out[static_cast<int>(Number(t, r, "WATER#"))] = {Number(t, r, "AREA"), Number(t, r, "PERIMETER")};
    return out;
  }
};

// The files of lakes and of a coverage made from it whole (the stand-alone
// tables become its own).
const std::set<std::string> kLakesOwn = {"bnd.tdf", "pal.geo", "pat.tdf", "prj.tdf", "ratmain.tdf",
                                         "regwater.geo", "secmain.tdf", "tic.tdf"};
const std::set<std::string> kLakesWhole = {"bnd.tdf", "pal.geo", "pat.tdf", "patwater.tdf", "prj.tdf", "ratmain.tdf",
                                           "regwater.geo", "secmain.tdf", "tic.tdf", "xcode.tdf"};

TEST_F(WholeDataset, EveryCommandTakesEveryFileAndMeasuresItAnew) {
  struct Case {
    std::string line;
    std::vector<std::string> input;
    std::string out;                  // the dataset made or changed; empty when none is left
    std::set<std::string> files;      // its files
    std::set<std::string> infoFiles;  // the info folder's files after it
    std::function<void()> check;      // its numbers
  };
  const std::set<std::string> infoBefore = {"lakes.patwater.tdf", "lakes.xcode.tdf", "lc2.vat.tdf"};
  const auto regionUnchanged = [&](const std::string& cover) {
    return [this, cover] {
      ws::Coverage c(w / cover);
      EXPECT_EQ(platform::files::ReadWholeFile(*ws::FindChild(c.Folder(), "regwater.geo")),
                platform::files::ReadWholeFile(w / "lakes" / "regwater.geo"));
      auto m = WaterMeasures(cover);
      EXPECT_EQ(m[1].first, 52500);
      EXPECT_EQ(m[2].first, 52500);
    };
  };
  const std::vector<Case> cases = {
      // UTM 11 to UTM 12. The corners by PROJ's cs2cs (+proj=utm +zone=11
      // +datum=WGS84 to +proj=utm +zone=12 +datum=WGS84):
      //   A: (-16799.949781,4194213.358867) (-16599.705887,4194200.475708)
      //      (-16586.822501,4194400.719309) (-16787.066329,4194413.602988)
      //   B: (-16399.462512,4194187.592615) (-16299.341019,4194181.151094)
      //      (-16292.899441,4194281.272513) (-16393.020917,4194287.714165)
      //   C: (-16199.219656,4194174.709589) (-15998.977319,4194161.826629)
      //      (-15986.094133,4194362.068673) (-16186.336403,4194374.952152)
      //   H: (-16145.938263,4194221.549457) (-16045.817103,4194215.107912)
      //      (-16039.375501,4194315.228999) (-16139.496645,4194321.670674)
      // The shoelace formula over these gives the areas A 40263.586395,
      // B 10065.805702, C 40262.957413, H 10065.739353, and the sides the
      // perimeters A 802.631536, B 401.313956, C 802.625267, H 401.312633. So
      // region 1 (A and B): area 50329.392097, perimeter 1203.945492; region
      // 2 (C less H): area 30197.218060, perimeter 1203.937900.
      {"project cover lakes lakes12", kToUtm12, "lakes12", kLakesWhole, infoBefore,
       [&] {
         ws::Coverage out(w / "lakes12");
         auto regions = out.ReadRegions("water");
         ASSERT_EQ(regions.size(), 2u);
         ASSERT_EQ(regions[0].polygons.size(), 2u);
         EXPECT_NEAR(regions[0].polygons[0][0][0].x, -16799.949781, 1e-5);
         EXPECT_NEAR(regions[0].polygons[0][0][0].y, 4194213.358867, 1e-5);
         EXPECT_NEAR(regions[1].polygons[0][1][2].x, -16039.375501, 1e-5);
         EXPECT_NEAR(regions[1].polygons[0][1][2].y, 4194315.228999, 1e-5);
         auto m = WaterMeasures("lakes12");
         EXPECT_NEAR(m[1].first, 50329.392097, 1e-4);
         EXPECT_NEAR(m[1].second, 1203.945492, 1e-5);
         EXPECT_NEAR(m[2].first, 30197.218060, 1e-4);
         EXPECT_NEAR(m[2].second, 1203.937900, 1e-5);
         // The subclass's own items and the route system as they were.
         ws::Table water = out.ReadTable("patwater");
         EXPECT_EQ(Value(water, 1, "NAME"), "moat");
         EXPECT_EQ(out.ReadTable("secmain").Records(), ws::Coverage(w / "lakes").ReadTable("secmain").Records());
         EXPECT_EQ(Number(out.ReadTable("xcode"), 0, "CODE"), 42);
       }},
      {"copy lakes lakes2", {}, "lakes2", kLakesWhole, infoBefore, regionUnchanged("lakes2")},
      // The affine map x' = 2(x - 512000), y' = 2(y - 4178000) of the tics:
      // every area four times, every length twice. Region 1: 4 * 50000 =
      // 200000, 2 * (800 + 400) = 2400; region 2: 4 * 30000 = 120000, 2 *
      // (800 + 400) = 2400; its first corner (0,0). The output keeps its
      // own projection: placed has none.
      {"transform lakes placed affine", {}, "placed",
       {"bnd.tdf", "pal.geo", "pat.tdf", "patwater.tdf", "ratmain.tdf", "regwater.geo", "secmain.tdf", "tic.tdf",
        "xcode.tdf"},
       infoBefore,
       [&] {
         auto regions = ws::Coverage(w / "placed").ReadRegions("water");
         ASSERT_EQ(regions.size(), 2u);
         EXPECT_NEAR(regions[0].polygons[0][0][0].x, 0, 1e-6);
         EXPECT_NEAR(regions[1].polygons[0][1][2].x, 1500, 1e-6);
         EXPECT_NEAR(regions[1].polygons[0][1][2].y, 300, 1e-6);
         auto m = WaterMeasures("placed");
         EXPECT_NEAR(m[1].first, 200000, 1e-6);
         EXPECT_NEAR(m[1].second, 2400, 1e-6);
         EXPECT_NEAR(m[2].first, 120000, 1e-6);
         EXPECT_NEAR(m[2].second, 2400, 1e-6);
       }},
      {"kill lakes", {}, "", {}, {"lc2.vat.tdf"}, [] {}},
      // The regions go with their attributes, or their attributes alone, as asked.
      {"dropfeatures lakes region.water geometry", {}, "lakes",
       {"bnd.tdf", "pal.geo", "pat.tdf", "prj.tdf", "ratmain.tdf", "secmain.tdf", "tic.tdf"},
       {"lakes.xcode.tdf", "lc2.vat.tdf"}, [] {}},
      {"dropfeatures lakes region.water attributes", {}, "lakes", kLakesOwn, {"lakes.xcode.tdf", "lc2.vat.tdf"},
       [] {}},
      {"dropfeatures lakes route.main geometry", {}, "lakes",
       {"bnd.tdf", "pal.geo", "pat.tdf", "prj.tdf", "regwater.geo", "tic.tdf"}, infoBefore, [] {}},
      // Metres to US survey feet with cells of 98.425 ft (30 m exactly):
      // each new cell's centre is the centre of the old cell (1,1), (1,4),
      // (4,1) or (4,4) (row, column), whose values are 1, 2, 3 and 2.
      {"project grid lc lcft # nearest 98.425", kToFeet, "lcft", {"prj.tdf", "vat.tdf", "w001001.tdf"}, infoBefore,
       [&] {
         ws::Grid g = ws::Grid::Read(w / "lcft");
         EXPECT_EQ(g.ncols, 2);
         EXPECT_EQ(g.nrows, 2);
         EXPECT_EQ(VatRows(ws::Coverage(w / "lcft").ReadTable("vat")),
                   (std::map<int, std::pair<int, std::string>>{{1, {1, "water"}}, {2, {2, "forest"}}, {3, {1, "meadow"}}}));
       }},
      {"project grid lc2 lc2ft # nearest 98.425", kToFeet, "lc2ft", {"prj.tdf", "vat.tdf", "w001001.tdf"}, infoBefore,
       [&] {
         EXPECT_EQ(VatRows(ws::Table::Read(w / "lc2ft" / "vat.tdf")),
                   (std::map<int, std::pair<int, std::string>>{{1, {1, "water"}}, {2, {2, "forest"}}, {3, {1, "meadow"}}}));
       }},
      // The three left columns: 1 1 1 / 1 1 1 / 1 1 3 / 3 3 3 / 3 3 3 / 5 3 3.
      {"gridclip lc2 lcw cover west", {}, "lcw", {"prj.tdf", "vat.tdf", "w001001.tdf"}, infoBefore,
       [&] {
         EXPECT_EQ(VatRows(ws::Table::Read(w / "lcw" / "vat.tdf")),
                   (std::map<int, std::pair<int, std::string>>{{1, {8, "water"}}, {3, {9, "meadow"}}, {5, {1, "gone"}}}));
       }},
      {"kill lc2", {}, "", {}, {"lakes.patwater.tdf", "lakes.xcode.tdf"}, [] {}},
  };
  const fs::path pristine = w.Folder().parent_path() / (w.Folder().filename().string() + "-pristine");
  fs::copy(w.Folder(), pristine, fs::copy_options::recursive);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    for (const auto& e : fs::directory_iterator(w.Folder())) fs::remove_all(e.path());
    fs::copy(pristine, w.Folder(), fs::copy_options::recursive);
    Push(c.input);
    auto r = Run(c.line);
    ASSERT_EQ(r.severity, 0) << Joined(r);
    if (!c.out.empty()) {
      EXPECT_EQ(Files(w / c.out), c.files);
    }
    EXPECT_EQ(Files(w / "info"), c.infoFiles);
    c.check();
  }
  fs::remove_all(pristine);
}

// A grid whose VAT describes its values is projected by the nearest cell
// only: interpolation makes new values, which no record describes. Refused,
// nothing made.
TEST_F(WholeDataset, AGridWithAVatIsNotInterpolated) {
  for (const std::string method : {"bilinear", "cubic"}) {
    SCOPED_TRACE(method);
    Push(kToFeet);
    auto r = Run("project grid lc2 lcb # " + method);
    EXPECT_EQ(r.severity, 2);
    EXPECT_EQ(Joined(r), "Grid lc2 has a value attribute table: it is projected by NEAREST only, as " +
                             platform::rt::UCase(method) + " makes new values, which the table cannot describe\n");
    EXPECT_FALSE(fs::exists(w / "lcb"));
  }
}

}  // namespace
}  // namespace wholedataset
}  // namespace geotest
