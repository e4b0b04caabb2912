// The tool host benchkit runs a Clean session from a session file on a
// workspace: the tool starts on its input, the session fills a batch and
// runs it through the Vmac engine.

#include <fstream>

#include "TopologyTest.h"

namespace bkedit::testing {
namespace {

class BenchkitSessionTest : public TopologyTest {
 protected:
  // A session file of these lines.
  std::string Session(const std::string& name, const std::string& lines) {
    std::ofstream(root_ / name) << lines;
    return "'" + (root_ / name).string() + "'";
  }
};

TEST_F(BenchkitSessionTest, ACleanSessionFillsABatchAndRunsIt) {
  auto [output, status] = PlaySession("BkClean", "C:\\data\\soils", "clean-session.txt");
  EXPECT_EQ(status, 0) << output;
  using ::testing::HasSubstr;
  EXPECT_THAT(output, HasSubstr("frmClean.txtInCov:\nC:\\data\\soils\nfrmClean.txtDangle:\n0.5\n"
                                "frmClean.txtFuzzy:\n0.002\n"));
  EXPECT_THAT(output, HasSubstr("1\tC:\\data\\soils\tC:\\data\\soils\t0.5\t0.002\tPoly\n"
                                "2\tC:\\data\\soils\tC:\\data\\soils2\t0.5\t0.002\tPoly\n"));
  // The fixture's soils has no record for its polygon, so the engine refuses
  // to clean it; the run log names both rows and their command lines.
  EXPECT_THAT(output, HasSubstr("Row: 1 failed:\nClean C:\\data\\soils C:\\data\\soils 0.5 0.002 Poly\n"));
  EXPECT_THAT(output, HasSubstr("Row: 2 failed:\nClean C:\\data\\soils C:\\data\\soils2 0.5 0.002 Poly\n"));
}

}  // namespace
}  // namespace bkedit::testing

namespace bkedit::testing {
namespace {

// Build on a coverage of a network share, from a registry that holds nothing
// yet: benchkit registers the tool library and the interpreter server, which
// registers its interpreter as the local workstation, so the tool runs
// locally; the share's paths pass every check and the Vmac engine builds.
TEST_F(BenchkitSessionTest, BuildRunsOnANetworkShareFromAFreshRegistry) {
  fs::create_directories(root_ / "share" / "gis");
  ws::Workspace::Create(root_ / "share" / "gis");
  auto streams = ws::Coverage::Create(root_ / "share" / "gis" / "streams");
  ws::Arc a, b;
  a.id = 1;
  a.points = {{0, 0}, {10, 0}};
  b.id = 2;
  b.points = {{10, 0}, {10, 5}, {20, 5}};
  streams.WriteArcs({a, b});
  ASSERT_FALSE(fs::exists(root_ / "share" / "gis" / "streams" / "aat.tdf"));

  auto [output, status] =
      RunBenchkit("--run BkBuild --input '\\\\gissrv\\gis\\streams' --play " +
                   Session("build.txt",
                           "print frmBuild.txtInCov\nchoose frmBuild.cboFeatureClass Line\n"
                           "print frmBuild.cboFeatureClass\nclick frmBuild.cmdOK\n"
                           "expect frmBuild unloaded\n"),
               "C=" + root_.string() + ";\\\\gissrv\\gis=" + (root_ / "share" / "gis").string(),
               root_ / "fresh" / "registry.txt");
  EXPECT_EQ(status, 0) << output;
  EXPECT_THAT(output, ::testing::HasSubstr("frmBuild.txtInCov:\n\\\\gissrv\\gis\\streams\n"
                                           "frmBuild.cboFeatureClass:\nLine\n"));
  EXPECT_THAT(output, ::testing::Not(::testing::HasSubstr("box ")));
  // Line topology: the arc attribute table with both arcs and their nodes.
  ws::Coverage built(root_ / "share" / "gis" / "streams");
  ASSERT_TRUE(built.HasTable("aat")) << output;
  EXPECT_EQ(built.ReadTable("aat").records.size(), 2u);
}

// The README's example, as a new user runs it: a fresh registry, the example
// session on (a copy of) the example workspace.
TEST_F(BenchkitSessionTest, TheReadmeExampleRunsOnAFreshRegistry) {
  const fs::path examples = fs::path(VARNELL_FIXTURES) / ".." / ".." / "examples";
  fs::create_directories(root_ / "examples");
  fs::copy(examples / "flowshed", root_ / "examples" / "flowshed", fs::copy_options::recursive);
  auto [output, status] = RunBenchkit("--run BkClean --input 'W:\\flowshed\\wsheds' --play '" +
                                       (examples / "clean.session").string() + "'",
                                   "W=" + (root_ / "examples").string(), root_ / "fresh" / "registry.txt");
  EXPECT_EQ(status, 0) << output;
  EXPECT_THAT(output, ::testing::HasSubstr("frmClean.txtInCov:\nW:\\flowshed\\wsheds\n"));
  EXPECT_THAT(output, ::testing::HasSubstr("Clean W:\\flowshed\\wsheds W:\\flowshed\\wsheds 0 0.5 Poly\n"
                                           "Coverage wsheds has no arcs\n"));
}

// Boxes a tool shows while it starts are answered by the session's first
// lines: Clean refusing a point coverage as its input, and an interpreter
// that does not start.
TEST_F(BenchkitSessionTest, TheFirstLinesOfASessionAnswerTheBoxesOfTheStart) {
  struct Case {
    const char* name;
    std::string arguments, settings, session, shown;
  } cases[] = {
      {"point coverage", "--input 'C:\\data\\wells'", "",
       "answer OK\nexpect-box holds only points\nprint frmClean.txtInCov\nclick frmClean.cmdCancel\n",
       "box \"Benchkit Warning\" [OK]: The coverage C:\\data\\wells holds only points: there is nothing to clean. -> OK"},
      {"no interpreter", "", "VARNELL_ENGINE=none",
       "answer OK\nexpect-box failed to initialize\nclick frmClean.cmdCancel\n",
       "box \"VASK TDE\" [OK]: Vask TDE failed to initialize. -> OK"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto [output, status] =
        RunBenchkit("--run BkClean " + c.arguments + " --play " + Session("start.txt", c.session), {}, {}, c.settings);
    EXPECT_EQ(status, 0) << output;
    EXPECT_THAT(output, ::testing::HasSubstr(c.shown));
  }
}

}  // namespace
}  // namespace bkedit::testing

namespace bkedit::testing {
namespace {

// Sessions of the other topology tools on the Vmac engine, on coverages made
// for them: lanes (two arcs meeting at (10,0), node numbers not set yet),
// blocks (two squares, a label and the user ID 17 on the first only), plots
// (a U and a square, both labelled), twisted (a polygon crossing itself).
class TopologySessions : public BenchkitSessionTest {
 protected:
  void SetUp() override {
    BenchkitSessionTest::SetUp();
    if (HasFatalFailure()) return;
    ws::InfoTable aat;
    for (const char* n : {"FNODE#", "TNODE#", "LPOLY#", "RPOLY#"}) aat.AddItem({n, 4, 5, 'B', 0});
    aat.AddItem({"LENGTH", 8, 18, 'F', 5});
    aat.AddItem({"LANES#", 4, 5, 'B', 0});
    aat.AddItem({"LANES-ID", 4, 5, 'B', 0});
    ws::Arc a, b;
    a.id = 1;
    a.points = {{0, 0}, {10, 0}};
    b.id = 2;
    b.points = {{10, 0}, {10, 10}};
    for (int k = 1; k <= 2; ++k) {
      size_t r = aat.AddRecord();
      aat.SetNumber(r, 4, 10);
      aat.SetNumber(r, 5, k);
      aat.SetNumber(r, 6, k);
    }
    auto lanes = ws::Coverage::Create(Dir("lanes"));
    lanes.WriteArcs({a, b});
    lanes.WriteTable("aat", aat);

    PolygonCover("blocks", {{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, {{10, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 0}}},
                 {17, 0}, {{1, {5, 5}}});
    PolygonCover("plots",
                 {{{0, 0}, {30, 0}, {30, 30}, {20, 30}, {20, 10}, {10, 10}, {10, 30}, {0, 30}, {0, 0}},
                  {{40, 0}, {50, 0}, {50, 10}, {40, 10}, {40, 0}}},
                 {1, 2}, {{1, {2, 2}}, {2, {41, 1}}});
    PolygonCover("twisted", {{{0, 0}, {10, 10}, {10, 0}, {0, 10}, {0, 0}}}, {1}, {{1, {1, 5}}});
    std::ofstream(root_ / "data" / "hello.vmac", std::ios::binary) << "&type Hello from hello\r\n";
    std::ofstream(root_ / "data" / "count.vmac", std::ios::binary) << "&sv n = 2 + 3\r\n&type n is %n%\r\n";
  }
  void PolygonCover(const std::string& name, const std::vector<std::vector<ws::Point>>& rings, const std::vector<int>& ids,
                    const std::vector<ws::Label>& labels) {
    ws::InfoTable pat;
    pat.AddItem({"AREA", 8, 18, 'F', 5});
    pat.AddItem({"PERIMETER", 8, 18, 'F', 5});
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    pat.AddItem({upper + "#", 4, 5, 'B', 0});
    pat.AddItem({upper + "-ID", 4, 5, 'B', 0});
    std::vector<ws::Polygon> polygons;
    for (size_t k = 0; k < rings.size(); ++k) {
      ws::Polygon p;
      p.id = static_cast<int>(k + 1);
      p.rings = {rings[k]};
      polygons.push_back(p);
      size_t r = pat.AddRecord();
      pat.SetNumber(r, 2, p.id);
      pat.SetNumber(r, 3, ids[k]);
    }
    auto c = ws::Coverage::Create(Dir(name));
    c.WritePolygons(polygons);
    c.WriteLabels(labels);
    c.WriteTable("pat", pat);
  }
};

using ::testing::HasSubstr;

TEST_F(TopologySessions, RenumberNodes) {
  auto [output, status] = PlaySession("BkRenumberNodes", "C:\\data\\lanes", "renode-session.txt");
  EXPECT_EQ(status, 0) << output;
  EXPECT_THAT(output, HasSubstr("frmRenumberNodes.cboFromElevItem:\nFNODE#\nfrmRenumberNodes.cboToElevItem:\nTNODE#\n"));
  EXPECT_THAT(output, HasSubstr("1\tC:\\data\\lanes\tFNODE#\tTNODE#\n2\tC:\\data\\lanes\t#\t#\n"));
  EXPECT_THAT(output, HasSubstr("Row: 1 succeeded:\nRENODE C:\\data\\lanes FNODE# TNODE#\n"));
  EXPECT_THAT(output, HasSubstr("Row: 2 succeeded:\nRENODE C:\\data\\lanes # #\n"));
  // Arc 1 runs from (0,0), node 1, to (10,0), node 2, where arc 2 starts; it ends at node 3.
  auto aat = ws::Coverage(Dir("lanes")).ReadTable("aat");
  EXPECT_EQ(aat.Value(0, 0) + " " + aat.Value(0, 1) + " " + aat.Value(1, 0) + " " + aat.Value(1, 1), "1 2 2 3");
}

TEST_F(TopologySessions, UpdateIds) {
  auto [output, status] = PlaySession("BkUpdateIDs", "C:\\data\\blocks", "idedit-session.txt");
  EXPECT_EQ(status, 0) << output;
  EXPECT_THAT(output, HasSubstr("frmIDEdit.cboFeatureClass:\nPoly\n"));
  EXPECT_THAT(output, HasSubstr("1\tC:\\data\\blocks\tPoly\n2\tC:\\data\\wells\tPoint\n"));
  EXPECT_THAT(output, HasSubstr("Row: 1 succeeded:\nIDEdit C:\\data\\blocks Poly\n2 user-IDs of blocks Poly are up to date\n"));
  EXPECT_THAT(output, HasSubstr("Row: 2 failed:\nIDEdit C:\\data\\wells Point\nItem WELLS-ID does not exist in wells.pat\n"));
}

TEST_F(TopologySessions, CreateLabels) {
  auto [output, status] = PlaySession("BkCreatePolygonLabels", "C:\\data\\blocks", "createlabels-session.txt");
  EXPECT_EQ(status, 0) << output;
  EXPECT_THAT(output, HasSubstr("frmCreateLabels.lblHighestLblUserID:\nHighest existing User-ID: 17\n"));
  EXPECT_THAT(output, HasSubstr("1\tC:\\data\\blocks\t17\n2\tC:\\data\\soils\t0\n"));
  EXPECT_THAT(output, HasSubstr("Row: 1 succeeded:\nCreateLabels C:\\data\\blocks 17\n1 labels created\n"));
  EXPECT_THAT(output, HasSubstr("Row: 2 failed:\nCreateLabels C:\\data\\soils 0\n"));
  ws::Coverage blocks(Dir("blocks"));
  auto labels = blocks.ReadLabels();
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_TRUE(labels[1].point.x > 10 && labels[1].point.x < 20 && labels[1].point.y > 0 && labels[1].point.y < 10);
  EXPECT_EQ(blocks.ReadTable("pat").Value(1, 3), "18");
}

TEST_F(TopologySessions, CentroidLabels) {
  auto [output, status] = PlaySession("BkCentroidLabels", "C:\\data\\plots", "centroidlabels-session.txt");
  EXPECT_EQ(status, 0) << output;
  EXPECT_THAT(output, HasSubstr("1\tC:\\data\\plots\tInside\n2\tC:\\data\\twisted\tOutside\n"));
  EXPECT_THAT(output, HasSubstr("Row: 1 succeeded:\nCentroidLabels C:\\data\\plots Inside\n2 labels moved\n"));
  EXPECT_THAT(output, HasSubstr("Row: 2 failed:\nCentroidLabels C:\\data\\twisted Outside\nPolygon 1 of twisted is not valid"));
  // The U's label lies inside the U (its centroid (15, 95/7) would not).
  auto labels = ws::Coverage(Dir("plots")).ReadLabels();
  ASSERT_EQ(labels.size(), 2u);
  const ws::Point& p = labels[0].point;
  bool bar = p.x > 0 && p.x < 30 && p.y > 0 && p.y < 10;
  bool arm = p.y > 0 && p.y < 30 && ((p.x > 0 && p.x < 10) || (p.x > 20 && p.x < 30));
  EXPECT_TRUE(bar || arm) << p.x << " " << p.y;
}

TEST_F(TopologySessions, RunMacroScript) {
  auto [output, status] = PlaySession("BkExecuteVmac", "", "vmac-session.txt");
  EXPECT_EQ(status, 0) << output;
  EXPECT_THAT(output, HasSubstr("frmVmac.txtInVmac:\nC:\\data\\hello.vmac\n"));
  EXPECT_THAT(output, HasSubstr("1\tC:\\data\\hello.vmac\n2\tC:\\data\\count.vmac\n"));
  EXPECT_THAT(output, HasSubstr("Row: 1 succeeded:\n&RUN C:\\data\\hello.vmac\nHello from hello\n"));
  EXPECT_THAT(output, HasSubstr("Row: 2 succeeded:\n&RUN C:\\data\\count.vmac\nn is 5\n"));
}

}  // namespace
}  // namespace bkedit::testing

namespace bkedit::testing {
namespace {

using ::testing::HasSubstr;

// Clean started on a selection: the tolerances a user types in the dialog
// stay in the row whatever key or click follows in the batch grid, and OK
// sends them.
TEST_F(BenchkitSessionTest, TolerancesTypedInTheDialogSurviveTheBatchGrid) {
  const std::string typed =
      "type frmClean.txtDangle 2\nkey frmClean.txtDangle Enter\n"
      "type frmClean.txtFuzzy 0.001\nkey frmClean.txtFuzzy Enter\n"
      "click frmClean.cmdBatch\nprint frmClean.ctlBatch1\n";
  const std::string row1 = "1\tC:\\data\\soils\tC:\\data\\soils\t2\t0.001\tPoly\n";
  struct Case {
    const char* name;
    std::string keys;
  } cases[] = {
      {"Down", "key frmClean.ctlBatch1 Down\n"},
      {"Insert", "key frmClean.ctlBatch1 Insert\ncell frmClean.ctlBatch1 2 1 C:\\data\\soils\n"
                 "key frmClean.ctlBatch1 Enter\ncell frmClean.ctlBatch1 2 2 C:\\data\\soils2\n"
                 "key frmClean.ctlBatch1 Enter\n"},
      {"a click on the row's input cell", "cell frmClean.ctlBatch1 1 1 C:\\data\\soils\nkey frmClean.ctlBatch1 Enter\n"},
      {"a click on OK", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto [output, status] = RunBenchkit(
        "--run BkClean --input 'C:\\data\\soils' --play " +
        Session("typed.txt", typed + c.keys +
                                 "print frmClean.ctlBatch1\nanswer Yes\nclick frmClean.cmdOK\n"
                                 "print frmOutInfo.rtbErrors\nclick frmOutInfo.cmdOK\nclick frmClean.cmdCancel\n"));
    EXPECT_EQ(status, 0) << output;
    EXPECT_THAT(output, HasSubstr(row1)) << output;
    // The stored tolerances never come back into the row.
    EXPECT_THAT(output, ::testing::Not(HasSubstr("1\tC:\\data\\soils\tC:\\data\\soils\t0.5\t0.002\t"))) << output;
    // The fixture's soils has no record for its polygon: the engine refuses
    // it, and the log shows the line that ran.
    EXPECT_THAT(output, HasSubstr("Clean C:\\data\\soils C:\\data\\soils 2 0.001 Poly\n")) << output;
  }
}

// A fuzzy tolerance of 0 is refused whether the user typed it or the
// coverage stores none: OK on a coverage without stored tolerances warns
// and runs nothing until a fuzzy tolerance is given.
TEST_F(BenchkitSessionTest, AFuzzyToleranceOfZeroIsRefusedAlsoWhenTheCoverageStoresNone) {
  auto [output, status] = RunBenchkit(
      "--run BkClean --input 'C:\\data\\mixed' --play " +
      Session("zero.txt",
              "print frmClean.txtFuzzy\nanswer OK\nclick frmClean.cmdOK\nexpect-box greater than 0\n"
              "expect frmClean visible\nprint frmClean.txtFuzzy\n"
              "type frmClean.txtFuzzy 0.01\nkey frmClean.txtFuzzy Enter\nanswer Yes\nclick frmClean.cmdOK\n"
              "print frmOutInfo.rtbErrors\nclick frmOutInfo.cmdOK\nclick frmClean.cmdCancel\n"));
  EXPECT_EQ(status, 0) << output;
  EXPECT_THAT(output, HasSubstr("frmClean.txtFuzzy:\n0\n"));
  EXPECT_THAT(output, HasSubstr("Fuzzy tolerance must have a value greater than 0."));
  EXPECT_THAT(output, ::testing::Not(HasSubstr("Clean C:\\data\\mixed C:\\data\\mixed 0 0 Poly")));
  EXPECT_THAT(output, HasSubstr("Clean C:\\data\\mixed C:\\data\\mixed 0 0.01 Poly\n")) << output;
}

}  // namespace
}  // namespace bkedit::testing

namespace bkedit::testing {
namespace {

using ::testing::HasSubstr;

// An ID base the command would refuse is refused in the form, typed in the
// dialog or in the grid; a whole number with a sign passes and runs.
TEST_F(TopologySessions, CreateLabelsRefusesAnIdBaseTheCommandWouldRefuse) {
  for (const char* base : {"2E2", "12.5", "2000000001", "1-2"}) {
    SCOPED_TRACE(base);
    std::ofstream(root_ / "base.txt") << "type frmCreateLabels.txtIDBase " << base
                                      << "\nanswer OK\nclick frmCreateLabels.cmdOK\n"
                                         "expect-box must be a whole number\nprint frmCreateLabels.txtIDBase\n"
                                         "click frmCreateLabels.cmdBatch\ncell frmCreateLabels.ctlBatch1 1 2 "
                                      << base
                                      << "\nanswer OK\nkey frmCreateLabels.ctlBatch1 Enter\n"
                                         "expect-box must be a whole number\nprint frmCreateLabels.ctlBatch1\n"
                                         "click frmCreateLabels.cmdCancel\n";
    auto [output, status] = RunBenchkit("--run BkCreatePolygonLabels --input 'C:\\data\\blocks' --play '" +
                                        (root_ / "base.txt").string() + "'");
    EXPECT_EQ(status, 0) << output;
    EXPECT_THAT(output, HasSubstr(std::string(base) + ": The ID base must be a whole number")) << output;
    EXPECT_THAT(output, HasSubstr("frmCreateLabels.txtIDBase:\n0\n")) << output;
    EXPECT_THAT(output, HasSubstr("1\tC:\\data\\blocks\t0\n")) << output;
    EXPECT_THAT(output, ::testing::Not(HasSubstr("CreateLabels C:\\data\\blocks " + std::string(base)))) << output;
  }
  std::ofstream(root_ / "base.txt") << "type frmCreateLabels.txtIDBase +20\nclick frmCreateLabels.cmdOK\n"
                                       "expect frmCreateLabels unloaded\n";
  auto [output, status] = RunBenchkit("--run BkCreatePolygonLabels --input 'C:\\data\\blocks' --play '" +
                                      (root_ / "base.txt").string() + "'");
  EXPECT_EQ(status, 0) << output;
  EXPECT_EQ(ws::Coverage(Dir("blocks")).ReadTable("pat").Value(1, 3), "21") << output;
}

}  // namespace
}  // namespace bkedit::testing
