// frmAddxy and frmDropFeatures through their tool classes: the classes a
// coverage offers, the option rules of the delete form, their command lines
// and locks, and both commands end to end on the Vmac engine.

#include <map>

#include "NewDatasets.h"
#include "TablesTest.h"
#include "bkedit/framework/RunMessages.h"
#include "platform/files/WholeFile.h"
#include "platform/rt/Text.h"
#include "frmAddxy.h"
#include "frmDropFeatures.h"

using varnell::testing::InPlace;
using varnell::testing::NewCoverage;

namespace bkedit::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class FeatureClassToolsTest : public TablesTest {
 protected:
  void MakeWorkspace() override {
    TablesTest::MakeWorkspace();
    MakeCoverage("pts", Cover::Points);
    MakeCoverage("lines", Cover::Lines);
    // Polygons with an arc attribute table beside them.
    ws::Coverage plots = MakeCoverage("plots", Cover::Polygons);
    plots.WriteTable(InPlace(plots), "aat", MakeCoverage("tmp", Cover::Lines).ReadTable("aat"));
    fs::remove_all(root_ / "data" / "tmp");
    MakeCoverage("fields", Cover::Polygons);
  }
  // Starts the delete tool as the host does: it has only its toolbox interface.
  void StartDelete(const std::vector<std::string>& inputs, std::function<void(ui::Form&)> act) {
    user_.OnModal("frmDropFeatures", std::move(act));
    auto tool = CreateToolLibraryClass("BkDeleteFeatureClass").As<platform::host::IToolboxTool>();
    ASSERT_TRUE(tool);
    tool->put_Modality(ui::vbModal);
    auto names = platform::host::MakeCollection();
    for (const auto& p : inputs) names->Add(platform::host::NameForPath(p));
    tool->ExecuteTool(inputs.empty() ? Variant::Missing() : Variant(names));
  }
};

TEST_F(FeatureClassToolsTest, AddXYOffersPointsAndNodesAndSendsTheClass) {
  StartTool("BkAddXY", {"C:\\data\\pts"}, "frmAddxy", [&](ui::Form& f) {
    frmAddxy& form = dynamic_cast<frmAddxy&>(f);
    EXPECT_THAT(Entries(form.cboFeatureClass), ElementsAre("Point"));
    // A polygon coverage has neither points nor nodes.
    user_.SetText(form.txtInCov, "C:\\data\\fields");
    user_.AnswerNextBox(ui::vbOK);
    user_.Press(form.txtInCov, ui::vbKeyReturn);
    EXPECT_EQ(user_.Boxes().size(), 1u);
    user_.SetText(form.txtInCov, "C:\\data\\pts");
    user_.Press(form.txtInCov, ui::vbKeyReturn);
    EXPECT_EQ(form.cboFeatureClass.Text(), "Point");
    user_.Click(form.cmdOK);
  });
  ASSERT_EQ(toolJobs_.size(), 1u);
  EXPECT_EQ(toolJobs_[0].verb, "ADDXY");
  EXPECT_THAT(toolJobs_[0].arguments, ElementsAre("C:\\data\\pts Point"));
  EXPECT_THAT(*toolJobs_[0].locks, ElementsAre("LOCKMANAGER C:\\data\\pts SET SCHEMAWRITE"));
  EXPECT_THAT(ToolCommands(), Contains("ADDXY C:\\data\\pts Point"));
}

TEST_F(FeatureClassToolsTest, AddXYRunsOnTheVmacEngineAndWarnsBeforeASecondRun) {
  UseVmacEngine();
  for (int run = 0; run < 2; ++run) {
    StartTool("BkAddXY", {"C:\\data\\pts"}, "frmAddxy", [&](ui::Form& f) {
      if (run == 1) {
        EXPECT_EQ(user_.Boxes().size(), 1u);  // the items are there already
      }
      user_.Click(dynamic_cast<frmAddxy&>(f).cmdOK);
    });
    if (run == 0) {
      EXPECT_TRUE(user_.Boxes().empty()) << user_.Boxes()[0].Prompt;
      user_.AnswerNextBox(ui::vbOK, "X-COORD");
    }
  }
  ws::Table pat = ws::Coverage(root_ / "data" / "pts").ReadTable("pat");
  ASSERT_EQ(pat.Items().size(), 6u);
  EXPECT_EQ(pat.Items()[4].name, "X-COORD");
  EXPECT_EQ(*pat.Number(0, 4), 1.5);
  EXPECT_EQ(*pat.Number(0, 5), 2);
  EXPECT_EQ(*pat.Number(1, 4), 4);
  EXPECT_EQ(*pat.Number(1, 5), -1);
}

// Nodes built on the Vmac engine are a node class the tool offers, and its
// run fills their coordinates: the arc (0,0)-(3,4) has node 1 at (0,0) and
// node 2 at (3,4).
TEST_F(FeatureClassToolsTest, AddXYFillsTheNodesThatBuildMadeOnTheVmacEngine) {
  UseVmacEngine();
  auto built = platform::interp::MakeEngine("vmac")->Execute("Build C:\\data\\lines Node");
  ASSERT_EQ(built.severity, 0) << Join(built.messages);
  StartTool("BkAddXY", {"C:\\data\\lines"}, "frmAddxy", [&](ui::Form& f) {
    frmAddxy& form = dynamic_cast<frmAddxy&>(f);
    EXPECT_THAT(Entries(form.cboFeatureClass), ElementsAre("Node"));
    user_.Click(form.cmdOK);
  });
  EXPECT_TRUE(user_.Boxes().empty()) << user_.Boxes()[0].Prompt;
  ws::Table nat = ws::Coverage(root_ / "data" / "lines").ReadTable("nat");
  ASSERT_EQ(nat.Records().size(), 2u);
  ASSERT_EQ(nat.Items().size(), 5u);
  EXPECT_EQ(nat.Items()[3].name, "X-COORD");
  EXPECT_EQ(*nat.Number(0, 3), 0);
  EXPECT_EQ(*nat.Number(0, 4), 0);
  EXPECT_EQ(*nat.Number(1, 3), 3);
  EXPECT_EQ(*nat.Number(1, 4), 4);
}

// A line coverage "net" of three arcs whose nodes are numbered by hand,
// with its node attribute table: arc 1 (0,0)-(10,0), arc 2 (10,0)-(10,10),
// arc 3 (10,0)-(20,0); nodes 90 at (0,0), 70 at (10,0), 50 at (10,10) and
// 60 at (20,0), each named in the item PLACE. `natNodes` gives the node
// numbers of the table's records, in order.
void MakeNet(const fs::path& folder, const std::vector<int>& natNodes) {
  const std::map<int, std::string> places = {{90, "west"}, {70, "mid"}, {50, "top"}, {60, "east"}};
  ws::Coverage net = NewCoverage(folder);
  std::vector<ws::Arc> arcs(3);
  const std::vector<std::vector<ws::Point>> points = {{{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}, {{10, 0}, {20, 0}}};
  const int ends[3][2] = {{90, 70}, {70, 50}, {70, 60}};
  ws::Table aat;
  for (const char* item : {"FNODE#", "TNODE#", "LPOLY#", "RPOLY#"}) aat.AddItem({item, 4, 5, 'B', 0});
  aat.AddItem({"LENGTH", 8, 18, 'F', 5});
  aat.AddItem({"NET#", 4, 5, 'B', 0});
  aat.AddItem({"NET-ID", 4, 5, 'B', 0});
  for (int k = 0; k < 3; ++k) {
    arcs[k].id = k + 1;
    arcs[k].fromNode = ends[k][0];
    arcs[k].toNode = ends[k][1];
    arcs[k].points = points[k];
    arcs[k].length = 10;
    size_t r = aat.AddRecord();
    aat.SetNumber(r, 0, ends[k][0]);
    aat.SetNumber(r, 1, ends[k][1]);
    aat.SetNumber(r, 4, 10);
    aat.SetNumber(r, 5, k + 1);
    aat.SetNumber(r, 6, k + 1);
  }
  net.WriteArcs(InPlace(net), arcs);
  net.WriteTable(InPlace(net), "aat", aat);
  ws::Table nat;
  nat.AddItem({"ARC#", 4, 5, 'B', 0});
  nat.AddItem({"NET#", 4, 5, 'B', 0});
  nat.AddItem({"NET-ID", 4, 5, 'B', 0});
  nat.AddItem({"PLACE", 8, 8, 'C', 0});
  for (int node : natNodes) {
    size_t r = nat.AddRecord();
    nat.SetNumber(r, 1, node);
    nat.SetNumber(r, 2, node);
    nat.SetValue(r, 3, places.count(node) ? places.at(node) : "nowhere");
  }
  net.WriteTable(InPlace(net), "nat", nat);
}

// Renumber nodes carries the node attribute table along, and Add XY then
// writes each node's own point. Arcs in file order reach (0,0) first, then
// (10,0), (10,10) and (20,0): nodes 1 to 4, which were 90, 70, 50 and 60.
// The table follows: one record per new number, in number order, with the
// attributes of the node that lay there and the first arc ending there.
TEST_F(FeatureClassToolsTest, AfterRenumberingNodesAddXYWritesEachNodesOwnPoint) {
  UseVmacEngine();
  MakeNet(root_ / "data" / "net", {50, 60, 70, 90});
  StartTool("BkRenumberNodes", {"C:\\data\\net"}, "frmRenumberNodes", [&](ui::Form& f) {
    user_.AnswerNextBox(ui::vbNo, "successfully");  // the log offered after the run
    user_.Click(dynamic_cast<BatchToolForm&>(f).cmdOK);
  });
  StartTool("BkAddXY", {"C:\\data\\net"}, "frmAddxy", [&](ui::Form& f) {
    frmAddxy& form = dynamic_cast<frmAddxy&>(f);
    EXPECT_EQ(form.cboFeatureClass.Text(), "Node");
    user_.Click(form.cmdOK);
  });
  EXPECT_EQ(user_.Boxes().size(), 1u);  // the log offered after the renumbering, no more
  ws::Table nat = ws::Coverage(root_ / "data" / "net").ReadTable("nat");
  ASSERT_EQ(nat.Items().size(), 6u);
  ASSERT_EQ(nat.Records().size(), 4u);
  struct Row {
    int arc, node, id;
    const char* place;
    double x, y;
  } const rows[] = {{1, 1, 90, "west", 0, 0}, {1, 2, 70, "mid", 10, 0}, {2, 3, 50, "top", 10, 10}, {3, 4, 60, "east", 20, 0}};
  for (size_t r = 0; r < 4; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(*nat.Number(r, 0), rows[r].arc);
    EXPECT_EQ(*nat.Number(r, 1), rows[r].node);
    EXPECT_EQ(*nat.Number(r, 2), rows[r].id);
    EXPECT_EQ(platform::rt::Trim(nat.Value(r, 3)), rows[r].place);
    EXPECT_EQ(*nat.Number(r, 4), rows[r].x);
    EXPECT_EQ(*nat.Number(r, 5), rows[r].y);
  }
}

// Every command that numbers the nodes of a coverage in place takes its node
// attribute table along: after each, Add XY writes each place's own point,
// and the table holds one record for each of the nodes 1 to 4. Renode by
// the items FNODE# and TNODE# (the old numbers, one per point) meets at the
// same points as renode; clean makes the arcs anew and finds each old node
// at its point.
TEST_F(FeatureClassToolsTest, EveryCommandThatNumbersNodesTakesTheNodeTableAlong) {
  for (const char* command : {"Build C:\\data\\net Line", "RENODE C:\\data\\net # #", "RENODE C:\\data\\net FNODE# TNODE#",
                              "Clean C:\\data\\net C:\\data\\net 0 0.001 Line"}) {
    SCOPED_TRACE(command);
    fs::remove_all(root_ / "data" / "net");
    MakeNet(root_ / "data" / "net", {50, 60, 70, 90});
    auto engine = platform::interp::MakeEngine("vmac");
    for (const std::string& line : {std::string(command), std::string("ADDXY C:\\data\\net NODE")}) {
      auto result = engine->Execute(line);
      ASSERT_EQ(result.severity, 0) << line << ": " << Join(result.messages);
    }
    ws::Table nat = ws::Coverage(root_ / "data" / "net").ReadTable("nat");
    ASSERT_EQ(nat.Records().size(), 4u);
    std::map<std::string, std::pair<double, double>> points;
    std::vector<double> numbers;
    for (size_t r = 0; r < 4; ++r) {
      points[platform::rt::Trim(nat.Value(r, 3))] = {*nat.Number(r, 4), *nat.Number(r, 5)};
      numbers.push_back(*nat.Number(r, 1));
    }
    EXPECT_EQ(points, (std::map<std::string, std::pair<double, double>>{
                          {"west", {0, 0}}, {"mid", {10, 0}}, {"top", {10, 10}}, {"east", {20, 0}}}));
    EXPECT_EQ(numbers, (std::vector<double>{1, 2, 3, 4}));
  }
}

// Add XY refuses a node attribute table that does not match the arcs'
// nodes (90, 70, 50 and 60), saying why, and leaves it as it was.
TEST_F(FeatureClassToolsTest, AddXYRefusesANodeTableThatDoesNotMatchTheNodes) {
  UseVmacEngine();
  struct Case {
    std::vector<int> natNodes;
    const char* reason;
  } const cases[] = {
      {{50, 60, 90}, "node 70 has no record"},
      {{50, 60, 70, 90, 6}, "record 5 is of node 6, which no arc ends at"},
      {{50, 60, 70, 90, 60}, "record 5 holds node 60 again"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    fs::remove_all(root_ / "data" / "net");
    MakeNet(root_ / "data" / "net", c.natNodes);
    const std::string before = platform::files::ReadWholeFile(root_ / "data" / "net" / "nat.tdf");
    user_.ClearBoxes();
    std::string log;
    StartTool("BkAddXY", {"C:\\data\\net"}, "frmAddxy", [&](ui::Form& f) {
      // The run fails; its log, offered, gives the reason.
      user_.AnswerNextBox(ui::vbYes, "error").OnModal("frmOutInfo", [&](ui::Form& info) {
        log = dynamic_cast<frmOutInfo&>(info).rtbErrors.Text();
        ui::Unload(info);
      });
      user_.Click(dynamic_cast<frmAddxy&>(f).cmdOK);
      if (f.IsLoaded()) user_.Click(dynamic_cast<frmAddxy&>(f).cmdCancel);
    });
    EXPECT_THAT(log, HasSubstr("The node attribute table of net does not match its nodes: " + std::string(c.reason)));
    EXPECT_EQ(user_.Boxes().size(), 1u);
    EXPECT_EQ(platform::files::ReadWholeFile(root_ / "data" / "net" / "nat.tdf"), before);
    SaveToolSetting(GetProcessKey(), "Settings", "ToolCurrentlyRunning", "0");
  }
}

TEST_F(FeatureClassToolsTest, DeleteOptionsFollowWhatTheCoverageHolds) {
  StartDelete({"C:\\data\\plots"}, [&](ui::Form& f) {
    frmDropFeatures& form = dynamic_cast<frmDropFeatures&>(f);
    EXPECT_EQ(Running(), "1");  // where the tool classes look
    EXPECT_THAT(Entries(form.cboFeatures), ElementsAre("Polygon", "Line"));
    // Polygons beside an arc table, and lines beside polygons: attributes only.
    EXPECT_FALSE(form.optApplies[1].Enabled());
    user_.Choose(form.cboFeatures, "Line");
    EXPECT_FALSE(form.optApplies[1].Enabled());
    EXPECT_TRUE(form.optApplies[0].Value());
    // A coverage of lines alone may lose them altogether.
    user_.SetText(form.txtInCov, "C:\\data\\lines");
    user_.Press(form.txtInCov, ui::vbKeyReturn);
    EXPECT_THAT(Entries(form.cboFeatures), ElementsAre("Line"));
    user_.Choose(form.cboFeatures, "Line");
    EXPECT_TRUE(form.optApplies[1].Enabled());
    user_.Choose(form.optApplies[1], "Attributes and geometry");
    EXPECT_EQ(form.ctlBatch1.GetCell(1, ColumnAt(3)), "Attributes and geometry");
    // A row that deletes geometry is asked about first; No runs nothing.
    user_.AnswerNextBox(ui::vbNo, "These feature classes will lose their geometry with their attributes:\r\n"
                                  "C:\\data\\lines Line\r\nDelete them all the same?");
    user_.Click(form.cmdOK);
    ASSERT_TRUE(form.IsLoaded());
    EXPECT_TRUE(toolJobs_.empty());
    user_.AnswerNextBox(ui::vbYes, "will lose their geometry");
    user_.Click(form.cmdOK);
  });
  EXPECT_EQ(Running(), "0");
  ASSERT_EQ(toolJobs_.size(), 1u);
  EXPECT_THAT(toolJobs_[0].arguments, ElementsAre("C:\\data\\lines Line Geometry"));
  EXPECT_THAT(*toolJobs_[0].locks, ElementsAre("LOCKMANAGER C:\\data\\lines SET SCHEMAWRITE"));
}

TEST_F(FeatureClassToolsTest, OnlyTheClassWordOfTheLinksEntryIsRewritten) {
  // A coverage named like the links entry, holding links.
  ws::Coverage links = MakeCoverage("Links", Cover::Lines);
  ws::Table lnk;
  lnk.AddItem({"LINK#", 4, 5, 'B', 0});
  links.WriteTable(InPlace(links), "lnk", lnk);
  StartDelete({"C:\\data\\Links"}, [&](ui::Form& f) {
    frmDropFeatures& form = dynamic_cast<frmDropFeatures&>(f);
    user_.Choose(form.cboFeatures, "Links");
    EXPECT_TRUE(form.optApplies[1].Value());  // links go with their geometry
    EXPECT_FALSE(form.optApplies[0].Enabled());
    user_.AnswerNextBox(ui::vbYes, "will lose their geometry");
    user_.Click(form.cmdOK);
  });
  ASSERT_EQ(toolJobs_.size(), 1u);
  EXPECT_THAT(toolJobs_[0].arguments, ElementsAre("C:\\data\\Links Link Geometry"));
}

TEST_F(FeatureClassToolsTest, ARowWhoseClassTheCoverageLacksGetsItsFirstClass) {
  StartDelete({}, [&](ui::Form& f) {
    frmDropFeatures& form = dynamic_cast<frmDropFeatures&>(f);
    user_.Click(form.cmdBatch);
    form.ctlBatch1.SetCell(1, ColumnAt(1), "C:\\data\\lines");
    form.ctlBatch1.SetCell(1, ColumnAt(2), "Polygon");
    user_.AnswerNextBox(ui::vbYes, "These feature classes will lose their attribute tables:\r\nC:\\data\\lines Line\r\n");
    user_.Click(form.cmdOK);
  });
  ASSERT_EQ(toolJobs_.size(), 1u);
  EXPECT_THAT(toolJobs_[0].arguments, ElementsAre("C:\\data\\lines Line Attributes"));
}

TEST_F(FeatureClassToolsTest, DropFeaturesRunsOnTheVmacEngine) {
  UseVmacEngine();
  StartDelete({"C:\\data\\fields"}, [&](ui::Form& f) {
    frmDropFeatures& form = dynamic_cast<frmDropFeatures&>(f);
    EXPECT_TRUE(form.optApplies[1].Enabled());
    user_.Choose(form.optApplies[1], "Attributes and geometry");
    user_.AnswerNextBox(ui::vbYes, "will lose their geometry");
    user_.Click(form.cmdOK);
  });
  EXPECT_EQ(user_.Boxes().size(), 1u) << user_.Boxes()[0].Prompt;
  ws::Coverage fields(root_ / "data" / "fields");
  EXPECT_FALSE(fields.HasPolygons());
  EXPECT_FALSE(fields.HasTable("pat"));
}

// A region subclass is its table and its geometry: the tool lists it whether
// its table lies in the coverage or alone in the info folder, deletes it with
// its geometry only (asked first), and the regions' file reg<sub>.geo goes
// with the table, the coverage's polygons staying.
TEST_F(FeatureClassToolsTest, DeletingARegionSubclassTakesItsGeometryFile) {
  UseVmacEngine();
  for (const bool alone : {false, true}) {
    SCOPED_TRACE(alone ? "its table in the info folder" : "its table in the coverage");
    fs::remove_all(root_ / "data" / "lakes");
    fs::remove(root_ / "data" / "info" / "lakes.patwater.tdf");
    ws::Coverage lakes = MakeCoverage("lakes", Cover::Polygons);
    const std::vector<std::vector<ws::Point>> unit = {{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}};
    lakes.WriteRegions(InPlace(lakes), "water", {{1, {unit}}});
    ws::Table water;
    water.AddItem({"AREA", 8, 18, 'F', 5});
    water.AddItem({"PERIMETER", 8, 18, 'F', 5});
    water.AddItem({"WATER#", 4, 5, 'B', 0});
    water.AddItem({"WATER-ID", 4, 5, 'B', 0});
    water.AddRecord({"1", "4", "1", "1"});
    if (alone)
      varnell::testing::WriteTable(Data(), "lakes.patwater", water);
    else
      lakes.WriteTable(InPlace(lakes), "patwater", water);
    user_.ClearBoxes();
    StartDelete({"C:\\data\\lakes"}, [&](ui::Form& f) {
      frmDropFeatures& form = dynamic_cast<frmDropFeatures&>(f);
      EXPECT_THAT(Entries(form.cboFeatures), Contains("Region.water"));
      user_.Choose(form.cboFeatures, "Region.water");
      EXPECT_TRUE(form.optApplies[1].Value());
      user_.AnswerNextBox(ui::vbYes, "will lose their geometry");
      user_.Click(form.cmdOK);
    });
    ASSERT_EQ(user_.Boxes().size(), 1u) << user_.Boxes().back().Prompt;
    EXPECT_FALSE(fs::exists(root_ / "data" / "lakes" / "regwater.geo"));
    EXPECT_FALSE(fs::exists(root_ / "data" / "lakes" / "patwater.tdf"));
    EXPECT_FALSE(fs::exists(root_ / "data" / "info" / "lakes.patwater.tdf"));
    ws::Coverage after(root_ / "data" / "lakes");
    EXPECT_TRUE(after.HasPolygons());
    EXPECT_TRUE(after.HasTable("pat"));
  }
}

}  // namespace
}  // namespace bkedit::testing
