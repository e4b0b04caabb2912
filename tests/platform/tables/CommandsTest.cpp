#include <gtest/gtest.h>

#include <algorithm>

#include "NewDatasets.h"
#include "TablesTestSupport.h"

using varnell::testing::InPlace;
using varnell::testing::NewCoverage;
using varnell::testing::NewGrid;
using varnell::testing::NewTin;

namespace platform::tables::testing {
namespace {

class CommandsTest : public EngineTablesTest {
 protected:
  // Runs the command on the engine; `rest` follows it on its line.
  int Command(const std::string& command, const std::string& rest = {}) {
    return Execute(rest.empty() ? command : command + "; " + rest);
  }
  std::vector<std::string> Names(const std::string& table) {
    std::vector<std::string> out;
    const ws::Table read = Read(table);
    for (const auto& item : read.Items()) out.push_back(item.name);
    return out;
  }
  // A polygon coverage with three polygons besides the outside one.
  void MakeWatersheds() {
    auto cover = NewCoverage(workspace_ / "wsheds");
    ws::Table pat({{"AREA", 8, 18, 'F', 5, 0}, {"WSHEDS#", 4, 5, 'B', 0, 0}, {"WSHEDS-ID", 4, 5, 'B', 0, 0},
                 {"name", 8, 8, 'C', 0, 0}});
    pat.SetRecords({{"-30.00000", "1", "0", ""}, {"10.00000", "2", "1", "a"}, {"12.00000", "3", "2", "b"},
                   {"8.00000", "4", "3", "c"}});
    cover.WriteTable(InPlace(cover), "pat", pat);
    std::vector<ws::Polygon> polygons;
    for (int id = 1; id <= 4; ++id) polygons.push_back({id, 1.0, 4.0, {{{0, 0}, {1, 0}, {1, 1}, {0, 0}}}});
    cover.WritePolygons(InPlace(cover), polygons);
    cover.WriteArcs(InPlace(cover), {{1, 1, 2, 2, 1, 1.0, {{0, 0}, {1, 0}}}, {2, 2, 3, 3, 1, 1.0, {{1, 0}, {1, 1}}},
                     {3, 3, 4, 3, 2, 1.0, {{1, 1}, {0, 1}}}});
  }
};

TEST_F(CommandsTest, StatisticsTakesItsRequestsAndAnswersFromItsLine) {
  MakeParcels();
  engine_.PushString("sel other");
  EXPECT_EQ(Command("statistics parcels bytype.tmp TYPE", "sum AREA; mean YEAR; end; n; n"), 0);
  EXPECT_EQ(Names("bytype.tmp"), (std::vector<std::string>{"TYPE", "frequency", "sum-AREA", "mean-YEAR"}));
  EXPECT_EQ(Column("bytype.tmp", "sum-AREA"), (std::vector<std::string>{"105.500", "20.250", "0.000"}));
  EXPECT_EQ(Column("bytype.tmp", "mean-YEAR"), (std::vector<std::string>{"2003.000", "2003.000", "1999.000"}));
  // Input for later commands stays queued: the next command reads it.
  EXPECT_EQ(Execute("tables"), 2);
  EXPECT_EQ(messages_, (std::vector<std::string>{"Table other does not exist"}));
  messages_.clear();
  // An empty answer also ends the requests; the table exists now.
  EXPECT_EQ(Command("statistics parcels bytype.tmp", "sum AREA;;n;n"), 2);
  EXPECT_EQ(messages_, (std::vector<std::string>{"Table bytype.tmp already exists"}));
}

TEST_F(CommandsTest, PullItemsReadsItemNamesUpToEnd) {
  MakeParcels();
  engine_.PushString("YEAR;ID;end");
  EXPECT_EQ(Command("pullitems parcels pull.tmp"), 0);
  EXPECT_EQ(Names("pull.tmp"), (std::vector<std::string>{"YEAR", "ID"}));
  EXPECT_EQ(Column("pull.tmp", "YEAR"), Column("parcels", "YEAR"));
  EXPECT_EQ(Command("pullitems parcels pull2.tmp AREA nosuch"), 2);
  EXPECT_FALSE(Space().HasInfoTable("pull2.tmp"));
}

TEST_F(CommandsTest, AddItemAndDropItemIntoTheSameOrANewTable) {
  MakeParcels();
  EXPECT_EQ(Command("additem parcels p2 flow 8 9 f 4"), 0);
  EXPECT_EQ(Names("p2"), (std::vector<std::string>{"ID", "TYPE", "AREA", "YEAR", "flow"}));
  EXPECT_EQ(Names("parcels"), (std::vector<std::string>{"ID", "TYPE", "AREA", "YEAR"}));
  EXPECT_EQ(Command("additem parcels parcels rate 4 10 f 5 ID"), 0);
  EXPECT_EQ(Names("parcels"), (std::vector<std::string>{"ID", "rate", "TYPE", "AREA", "YEAR"}));
  EXPECT_EQ(Command("dropitem parcels parcels rate YEAR"), 0);
  EXPECT_EQ(Names("parcels"), (std::vector<std::string>{"ID", "TYPE", "AREA"}));
  // An existing other output is refused; a missing item to drop is a warning.
  EXPECT_EQ(Command("additem parcels p2 x 4 5 i"), 2);
  EXPECT_EQ(Command("dropitem parcels parcels nosuch"), 1);
  EXPECT_EQ(Command("additem parcels parcels bad 3 5 b"), 2);
}

TEST_F(CommandsTest, JoinItemAddsTheJoinTablesItemsByRelateItem) {
  MakeParcels();
  MakeTable("effects", {"TYPE 8 8 C 0", "frequency 4 5 B 0", "d_flow 4 8 F 2", "hyd_rec 4 4 F 1"},
            {{"high", "2", "5.00", "10.0"}, {"low", "1", "-1.50", "4.0"}});
  EXPECT_EQ(Command("joinitem parcels effects joined TYPE"), 0);
  EXPECT_EQ(Names("joined"), (std::vector<std::string>{"ID", "TYPE", "AREA", "YEAR", "frequency", "d_flow", "hyd_rec"}));
  EXPECT_EQ(Column("joined", "d_flow"), (std::vector<std::string>{"5.00", "-1.50", "5.00", "0.00"}));
  // Into the input table itself, after a start item.
  EXPECT_EQ(Command("joinitem parcels effects parcels TYPE ID linear"), 0);
  EXPECT_EQ(Names("parcels"), (std::vector<std::string>{"ID", "frequency", "d_flow", "hyd_rec", "TYPE", "AREA", "YEAR"}));
  EXPECT_EQ(Command("joinitem parcels effects joined2 NOSUCH"), 2);
}

TEST_F(CommandsTest, CopiesListsAndKillsInfoTables) {
  MakeParcels();
  EXPECT_EQ(Command("copyinfo parcels copy.tmp"), 0);
  EXPECT_EQ(Read("copy.tmp").Records(), Read("parcels").Records());
  EXPECT_EQ(Command("copyinfo parcels copy.tmp"), 2);
  EXPECT_EQ(messages_, (std::vector<std::string>{"Table copy.tmp already exists"}));
  messages_.clear();
  EXPECT_EQ(Command("list copy.tmp ID TYPE"), 0);
  EXPECT_EQ(messages_, (std::vector<std::string>{"Record     ID  TYPE", "     1      1  high", "     2      2  low",
                                                       "     3      3  high", "     4      4  mid"}));
  EXPECT_EQ(Command("killinfo copy.tmp"), 0);
  EXPECT_FALSE(Space().HasInfoTable("copy.tmp"));
  EXPECT_EQ(Command("killinfo copy.tmp"), 2);
}

TEST_F(CommandsTest, CopiesAndKillsCoverages) {
  MakeWatersheds();
  EXPECT_EQ(Command("copy wsheds tmp_ws"), 0);
  EXPECT_EQ(Names("tmp_ws.pat"), (std::vector<std::string>{"AREA", "TMP_WS#", "TMP_WS-ID", "name"}));
  EXPECT_EQ(Command("copy wsheds tmp_ws"), 2);
  EXPECT_EQ(Command("kill tmp_ws all"), 0);
  EXPECT_FALSE(fs::exists(workspace_ / "tmp_ws"));
  EXPECT_EQ(Command("kill tmp_ws all"), 2);
  // Grids and TINs are killed too; INFO tables and other folders are not.
  ws::Grid grid;
  grid.ncols = grid.nrows = 1;
  grid.cells = {1};
  NewGrid(workspace_ / "elev", grid);
  NewTin(workspace_ / "surf", ws::Tin{{{0, 0, 1}}});
  fs::create_directories(workspace_ / "plain");
  MakeParcels();
  struct Case {
    const char* command;
    int severity;
    const char* gone;  // the folder the command removes, or ""
  };
  const Case cases[] = {{"kill ELEV all", 0, "elev"}, {"kill surf", 0, "surf"}, {"kill elev all", 2, ""},
                        {"kill info", 2, ""},         {"kill parcels all", 2, ""}, {"kill plain all", 2, ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(Command(c.command), c.severity) << c.command;
    if (*c.gone) {
      EXPECT_FALSE(fs::exists(workspace_ / c.gone)) << c.command;
    }
  }
  EXPECT_TRUE(Space().HasInfoTable("parcels"));
  EXPECT_TRUE(fs::exists(workspace_ / "plain"));
}

TEST_F(CommandsTest, ReselectMakesACoverageOfTheSelectedFeatures) {
  MakeWatersheds();
  PushLines({"reselect name = 'b'; ;", "n; n; "});
  EXPECT_EQ(Command("reselect wsheds tmp_ws"), 0);
  // Every queued line was taken: a later command finds none.
  messages_.clear();
  EXPECT_EQ(Execute("tables"), 0);
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(Column("tmp_ws.pat", "name"), (std::vector<std::string>{"b"}));
  ws::Coverage out(workspace_ / "tmp_ws");
  std::vector<int> ids;
  for (const auto& p : out.ReadPolygons()) ids.push_back(p.id);
  EXPECT_EQ(ids, (std::vector<int>{3}));  // the input's outside polygon 1 goes too
  std::vector<int> arcs;
  for (const auto& a : out.ReadArcs()) arcs.push_back(a.id);
  ASSERT_EQ(arcs, (std::vector<int>{2, 3}));
  // A side whose polygon went is the outside: 0.
  EXPECT_EQ(out.ReadArcs()[0].rightPolygon, 0);  // polygon 1 went
  EXPECT_EQ(out.ReadArcs()[1].rightPolygon, 0);  // polygon 2 went
  PushLines({"reselect nosuch = 'b'; ;", "n; n; "});
  EXPECT_EQ(Command("reselect wsheds tmp_ws2"), 2);
  EXPECT_FALSE(fs::exists(workspace_ / "tmp_ws2"));
}

// A reselected coverage's extent is that of the features it keeps: South
// America, the box -82 -56 -34 13, reselected from a world whose bnd says
// -180 -90 180 83.65, has that box as its own; one arc of a line coverage
// the box of its vertices.
TEST_F(CommandsTest, ReselectWritesTheExtentOfTheFeaturesItKeeps) {
  auto world = NewCoverage(workspace_ / "world", {-180, -90, 180, 83.65});
  const std::vector<ws::Point> america = {{-82, -56}, {-34, -56}, {-34, 13}, {-82, 13}, {-82, -56}};
  const std::vector<ws::Point> europe = {{-10, 36}, {40, 36}, {40, 71}, {-10, 71}, {-10, 36}};
  world.WritePolygons(InPlace(world), {{1, 0, 0, {america}}, {2, 0, 0, {europe}}});
  world.WriteArcs(InPlace(world), {{1, 1, 1, 1, 0, 0, america}, {2, 2, 2, 2, 0, 0, europe}});
  world.WriteLabels(InPlace(world), {{1, {-60, -10}}, {2, {10, 50}}});
  ws::Table pat({{"AREA", 8, 18, 'F', 5, 0}, {"WORLD#", 4, 5, 'B', 0, 0}, {"WORLD-ID", 4, 5, 'B', 0, 0},
                 {"NAME", 16, 16, 'C', 0, 0}});
  pat.SetRecords({{"3312.00000", "1", "1", "South America"}, {"1750.00000", "2", "2", "Europe"}});
  world.WriteTable(InPlace(world), "pat", pat);
  PushLines({"reselect NAME = 'South America'; ;", "n; n; "});
  ASSERT_EQ(Command("reselect world sa poly"), 0);
  const ws::Extent sa = ws::Coverage(workspace_ / "sa").ReadExtent();
  EXPECT_EQ(std::vector<double>({sa.xmin, sa.ymin, sa.xmax, sa.ymax}), (std::vector<double>{-82, -56, -34, 13}));

  auto roads = NewCoverage(workspace_ / "roads", {0, 0, 1000, 1000});
  roads.WriteArcs(InPlace(roads), {{1, 1, 2, 0, 0, 5, {{10, 20}, {13, 24}}}, {2, 2, 3, 0, 0, 5, {{500, 600}, {503, 596}}}});
  ws::Table aat({{"ROADS#", 4, 5, 'B', 0, 0}, {"ROADS-ID", 4, 5, 'B', 0, 0}});
  aat.SetRecords({{"1", "1"}, {"2", "2"}});
  roads.WriteTable(InPlace(roads), "aat", aat);
  PushLines({"reselect ROADS-ID = 2; ;", "n; n; "});
  ASSERT_EQ(Command("reselect roads one line"), 0);
  const ws::Extent one = ws::Coverage(workspace_ / "one").ReadExtent();
  EXPECT_EQ(std::vector<double>({one.xmin, one.ymin, one.xmax, one.ymax}), (std::vector<double>{500, 596, 503, 600}));
}

// What hangs on the arcs goes with the arcs a reselected coverage keeps:
// its node table holds the nodes they end at (a later addxy or build node
// finds it matching), each route system's sections those on them. Roads:
// arc 1 from node 1 to 2, arc 2 from node 3 to 4; route system bus over
// both arcs; by lines (ROADS-ID = 2) and by polygons (the one polygon
// arc 2 bounds).
TEST_F(CommandsTest, ReselectKeepsTheNodesAndSectionsOfTheArcsItKeeps) {
  struct Case {
    const char* line;
    const char* statement;
  };
  const Case cases[] = {{"reselect roads one line", "reselect ROADS-ID = 2; ;"},
                        {"reselect roads one poly", "reselect ROADS-ID = 2; ;"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    fs::remove_all(workspace_ / "roads");
    fs::remove_all(workspace_ / "one");
    auto roads = NewCoverage(workspace_ / "roads", {0, 0, 1000, 1000});
    roads.WriteArcs(InPlace(roads), {{1, 1, 2, 1, 0, 5, {{10, 20}, {13, 24}}}, {2, 3, 4, 2, 0, 5, {{500, 600}, {503, 596}}}});
    ws::Table aat({{"FNODE#", 4, 5, 'B', 0, 0}, {"TNODE#", 4, 5, 'B', 0, 0}, {"ROADS#", 4, 5, 'B', 0, 0},
                   {"ROADS-ID", 4, 5, 'B', 0, 0}});
    aat.SetRecords({{"1", "2", "1", "1"}, {"3", "4", "2", "2"}});
    roads.WriteTable(InPlace(roads), "aat", aat);
    if (std::string(c.line).ends_with("poly")) {
      roads.WritePolygons(InPlace(roads), {{1, 1, 4, {{{10, 20}, {13, 24}, {10, 24}, {10, 20}}}},
                                          {2, 1, 4, {{{500, 600}, {503, 596}, {500, 596}, {500, 600}}}}});
      ws::Table pat({{"AREA", 8, 18, 'F', 5, 0}, {"ROADS#", 4, 5, 'B', 0, 0}, {"ROADS-ID", 4, 5, 'B', 0, 0}});
      pat.SetRecords({{"1", "1", "1"}, {"1", "2", "2"}});
      roads.WriteTable(InPlace(roads), "pat", pat);
    }
    ws::Table nat({{"ROADS#", 4, 5, 'B', 0, 0}, {"ROADS-ID", 4, 5, 'B', 0, 0}, {"GAUGE", 8, 8, 'C', 0, 0}});
    nat.SetRecords({{"1", "11", "a"}, {"2", "12", "b"}, {"3", "13", "c"}, {"4", "14", "d"}});
    roads.WriteTable(InPlace(roads), "nat", nat);
    ws::Table sec({{"ROUTELINK#", 4, 5, 'B', 0, 0}, {"ARCLINK#", 4, 5, 'B', 0, 0}, {"F-MEAS", 4, 5, 'B', 0, 0},
                   {"T-MEAS", 4, 5, 'B', 0, 0}});
    sec.SetRecords({{"1", "1", "0", "5"}, {"1", "2", "5", "10"}});
    roads.WriteTable(InPlace(roads), "secbus", sec);
    ws::Table rat({{"BUS#", 4, 5, 'B', 0, 0}, {"BUS-ID", 4, 5, 'B', 0, 0}});
    rat.SetRecords({{"1", "1"}});
    roads.WriteTable(InPlace(roads), "ratbus", rat);
    PushLines({c.statement, "n; n; "});
    ASSERT_EQ(Command(c.line), 0);
    ws::Coverage one(workspace_ / "one");
    ws::Table nodes = one.ReadTable("nat");
    ASSERT_EQ(nodes.Rows(), 2u);
    EXPECT_EQ(nodes.Record(0), (std::vector<std::string>{"3", "13", "c"}));
    EXPECT_EQ(nodes.Record(1), (std::vector<std::string>{"4", "14", "d"}));
    ws::Table sections = one.ReadTable("secbus");
    ASSERT_EQ(sections.Rows(), 1u);
    EXPECT_EQ(sections.Record(0), (std::vector<std::string>{"1", "2", "5", "10"}));
    EXPECT_EQ(one.ReadTable("ratbus").Rows(), 1u);
  }
}

// A new coverage of copy and reselect is made aside and moved into place
// whole: one that fails half way leaves nothing in the workspace.
TEST_F(CommandsTest, AFailedCopyOrReselectLeavesNoCoverage) {
  MakeWatersheds();
  auto entries = [&] {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(workspace_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  };
  const auto before = entries();
  // The arcs cannot be read: reselect fails after its copy was made.
  std::ofstream(workspace_ / "wsheds" / "arc.geo", std::ios::trunc) << "not arcs\n";
  PushLines({"reselect name = 'b'; ;", "n; n; "});
  EXPECT_EQ(Command("reselect wsheds tmp_ws"), 2);
  EXPECT_EQ(entries(), before);
  // The attribute table cannot be read: copy fails after the folder was copied.
  std::ofstream(workspace_ / "wsheds" / "pat.tdf", std::ios::trunc) << "not a table\n";
  EXPECT_EQ(Command("copy wsheds tmp_ws"), 2);
  EXPECT_EQ(entries(), before);
}

TEST_F(CommandsTest, PrecisionAndZFactor) {
  EXPECT_EQ(Command("precision double lowest"), 0);
  EXPECT_EQ(Command("precision"), 0);
  EXPECT_EQ(messages_, (std::vector<std::string>{"Precision DOUBLE LOWEST"}));
  messages_.clear();
  EXPECT_EQ(Command("precision triple"), 2);
  messages_.clear();
  EXPECT_EQ(Command("GETZFACTOR FEET METERS"), 0);
  EXPECT_EQ(Command("getzfactor meters feet"), 0);
  EXPECT_EQ(Command("getzfactor millimeters kilometers"), 0);  // a millionth, without an exponent
  EXPECT_EQ(messages_, (std::vector<std::string>{"Multiply z values by z_factor of 0.3048",
                                                       "Multiply z values by z_factor of 3.28083989501312",
                                                       "Multiply z values by z_factor of 0.000001"}));
  EXPECT_EQ(Command("getzfactor furlongs meters"), 2);
}

TEST_F(CommandsTest, UnknownCommandsAndMissingTables) {
  EXPECT_EQ(Command("statistics nosuch out.tmp", "sum x; end"), 2);
  EXPECT_EQ(messages_, (std::vector<std::string>{"Table nosuch does not exist"}));
  EXPECT_EQ(Command("frobnicate x"), 2);
}

}  // namespace
}  // namespace platform::tables::testing
