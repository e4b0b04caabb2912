// The tool host benchkit runs a Clean session from a session file on a
// workspace: the tool starts on its input, the session fills a batch and
// runs it through the Vmac engine.

#include <fstream>
#include <sstream>

#include "NewDatasets.h"
#include "TopologyTest.h"

using varnell::testing::InPlace;
using varnell::testing::NewCoverage;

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

// A class that names no tool is a usage error (status 2, as docs/host.md
// says), said before anything starts, with a session or without.
TEST_F(BenchkitSessionTest, RunningAClassThatNamesNoToolIsAUsageError) {
  for (const std::string& play : {std::string(), " --play " + Session("none.txt", "")}) {
    auto [output, status] = RunBenchkit("--run BkNoSuch" + play);
    EXPECT_EQ(status, 2) << output;
    EXPECT_EQ(output, "benchkit: --run BkNoSuch: no tool of that name is registered (benchkit --list names the tools)\n");
  }
}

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
  auto streams = NewCoverage(root_ / "share" / "gis" / "streams");
  ws::Arc a, b;
  a.id = 1;
  a.points = {{0, 0}, {10, 0}};
  b.id = 2;
  b.points = {{10, 0}, {10, 5}, {20, 5}};
  streams.WriteArcs(InPlace(streams), {a, b});
  ASSERT_FALSE(fs::exists(root_ / "share" / "gis" / "streams" / "aat.tdf"));

  auto [output, status] =
      RunBenchkit("--run BkBuild --input '\\\\gissrv\\gis\\streams' --play " +
                   Session("build.txt",
                           "print frmBuild.txtInCov\nchoose frmBuild.cboFeatureClass Line\n"
                           "print frmBuild.cboFeatureClass\nanswer No\nclick frmBuild.cmdOK\n"
                           "expect frmBuild unloaded\n"),
               "C=" + root_.string() + ";\\\\gissrv\\gis=" + (root_ / "share" / "gis").string(),
               root_ / "fresh" / "registry.txt");
  EXPECT_EQ(status, 0) << output;
  EXPECT_THAT(output, ::testing::HasSubstr("frmBuild.txtInCov:\n\\\\gissrv\\gis\\streams\n"
                                           "frmBuild.cboFeatureClass:\nLine\n"));
  // The run says it went well, and offers its messages.
  EXPECT_THAT(output, ::testing::HasSubstr("box \"Execution Complete\" [Yes/No]: Build was successfully executed. "
                                           "Would you like to see the output? -> No\n"));
  // Line topology: the arc attribute table with both arcs and their nodes.
  ws::Coverage built(root_ / "share" / "gis" / "streams");
  ASSERT_TRUE(built.HasTable("aat")) << output;
  EXPECT_EQ(built.ReadTable("aat").Records().size(), 2u);

  // Built as polygons, the open lines close no area: the form closes with a
  // warning whose messages say that no polygon was formed.
  std::tie(output, status) =
      RunBenchkit("--run BkBuild --input '\\\\gissrv\\gis\\streams' --play " +
                      Session("poly.txt",
                              "choose frmBuild.cboFeatureClass Poly\nanswer Yes\nclick frmBuild.cmdOK\n"
                              "print frmOutInfo.rtbErrors\nclick frmOutInfo.cmdOK\nexpect frmBuild unloaded\n"),
                  "C=" + root_.string() + ";\\\\gissrv\\gis=" + (root_ / "share" / "gis").string(),
                  root_ / "fresh" / "registry.txt");
  EXPECT_EQ(status, 0) << output;
  // A run that ends with warnings is no error: the box is titled a warning.
  EXPECT_THAT(output, ::testing::HasSubstr("box \"Benchkit Warning\" [Yes/No]: A warning was generated by Tessaly "
                                           "while executing Build."));
  EXPECT_THAT(output, ::testing::HasSubstr("Build \\\\gissrv\\gis\\streams Poly\n"
                                           "No polygon was formed: the arcs of streams close no area\n"));
  EXPECT_TRUE(ws::Coverage(root_ / "share" / "gis" / "streams").ReadPolygons().empty());
}

// An input that names nothing is said as such, before any tool starts.
TEST_F(BenchkitSessionTest, AnInputThatNamesNothingIsSaidAsSuch) {
  auto [output, status] = RunBenchkit("--run BkBuild --input 'C:\\data\\nothing'");
  EXPECT_EQ(status, 2);
  EXPECT_EQ(output, "benchkit: --input C:\\data\\nothing: there is no dataset, file or folder of that name\n");
}

// The README's example, as a new user runs it: a fresh registry, the example
// session on (a copy of) the examples. Clean does its work: the stream line
// (one arc of 100 m) is cleaned as lines into a new coverage, asking nothing
// (no data of the person's is replaced), and the run's messages give the
// engine's counts.
TEST_F(BenchkitSessionTest, TheReadmeExampleRunsOnAFreshRegistry) {
  const fs::path examples = fs::path(VARNELL_FIXTURES) / ".." / ".." / "examples";
  fs::create_directories(root_ / "examples");
  fs::copy(examples / "hillslope", root_ / "examples" / "hillslope", fs::copy_options::recursive);
  auto [output, status] = RunBenchkit("--run BkClean --input 'W:\\hillslope\\streams' --play '" +
                                       (examples / "clean.session").string() + "'",
                                   "W=" + (root_ / "examples").string(), root_ / "fresh" / "registry.txt");
  EXPECT_EQ(status, 0) << output;
  EXPECT_THAT(output, ::testing::HasSubstr("frmClean.txtInCov:\nW:\\hillslope\\streams\n"
                                           "frmClean.txtOutCov:\nW:\\hillslope\\streams_cl\n"));
  EXPECT_THAT(output, ::testing::HasSubstr("box \"Execution Complete\" [Yes/No]: Clean was successfully executed. "
                                           "Would you like to see the output? -> Yes\n"));
  EXPECT_THAT(output, ::testing::Not(::testing::HasSubstr("will be changed")));
  EXPECT_THAT(output, ::testing::HasSubstr("frmOutInfo.rtbErrors:\nClean W:\\hillslope\\streams W:\\hillslope\\streams_cl "
                                           "0 0.5 Line\n1 arc, 0 dangles removed\n"));
  ws::Coverage cleaned(root_ / "examples" / "hillslope" / "streams_cl");
  ASSERT_TRUE(cleaned.HasTable("aat")) << output;
  const ws::Table aat = cleaned.ReadTable("aat");
  ASSERT_EQ(aat.Records().size(), 1u);
  EXPECT_EQ(aat.Shown(0, static_cast<std::size_t>(aat.FindItem("LENGTH"))), "100.00000");
}

// Boxes a tool shows while it starts are answered by the session's first
// lines: Clean refusing a point coverage as its input. (An engine setting
// that names none stops benchkit at its start, before any tool: test_programs.)
TEST_F(BenchkitSessionTest, TheFirstLinesOfASessionAnswerTheBoxesOfTheStart) {
  struct Case {
    const char* name;
    std::string arguments, settings, session, shown;
  } cases[] = {
      {"point coverage", "--input 'C:\\data\\wells'", "",
       "answer OK\nexpect-box holds only points\nprint frmClean.txtInCov\nclick frmClean.cmdCancel\n",
       "box \"Benchkit Warning\" [OK]: The coverage C:\\data\\wells holds only points: there is nothing to clean. -> OK"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto [output, status] =
        RunBenchkit("--run BkClean " + c.arguments + " --play " + Session("start.txt", c.session), {}, {}, c.settings);
    EXPECT_EQ(status, 0) << output;
    EXPECT_THAT(output, ::testing::HasSubstr(c.shown));
  }
}

// Run macro script loading saved blocks by Ctrl+O in its batch view: a file
// without the form's block, and a block whose second row is a script path
// with a blank (three words). Each is said with its own text, titled as the
// file checks are; the row before the bad one is loaded, the one after not.
TEST_F(BenchkitSessionTest, RunMacroScriptSaysWhyASavedBlockDoesNotLoad) {
  std::ofstream(root_ / "data" / "a.vmac") << "&type a\n";
  std::ofstream(root_ / "data" / "c.vmac") << "&type c\n";
  std::ofstream(root_ / "data" / "clean.vmac")
      << "/* Begin: Clean\r\n/* BAT script created with Benchkit for tool: Clean\r\n"
         "/* Editing this file may make it unreadable to the Benchkit\r\n"
         "CLEAN C:\\data\\soils C:\\data\\soils 1 1 Poly\r\n/* End: Clean\r\n";
  std::ofstream(root_ / "data" / "runs.vmac")
      << "/* Begin: Run Macro Script\r\n/* BAT script created with Benchkit for tool: Run Macro Script\r\n"
         "/* Editing this file may make it unreadable to the Benchkit\r\n"
         "&RUN C:\\data\\a.vmac\r\n&RUN C:\\data\\my scripts\\b.vmac\r\n&RUN C:\\data\\c.vmac\r\n"
         "/* End: Run Macro Script\r\n";
  auto [output, status] = RunBenchkit(
      "--run BkExecuteVmac --play " +
      Session("vmac.txt",
              "click frmVmac.cmdBatch\nfile C:\\data\\clean.vmac\nanswer OK\nkey frmVmac.ctlBatch1 Ctrl+O\n"
              "file C:\\data\\runs.vmac\nanswer OK\nkey frmVmac.ctlBatch1 Ctrl+O\nprint frmVmac.ctlBatch1\n"
              "click frmVmac.cmdCancel\nexpect frmVmac unloaded\n"));
  EXPECT_EQ(status, 0) << output;
  EXPECT_THAT(output, ::testing::HasSubstr(
                          "box \"Benchkit Warning\" [OK]: The file does not hold a valid Benchkit script block for this "
                          "tool. -> OK\n"));
  EXPECT_THAT(output, ::testing::HasSubstr("box \"Benchkit Warning\" [OK]: C:\\data\\runs.vmac holds a row that is not one "
                                           "script path (a path with blanks cannot be loaded); loading stopped there. -> OK\n"));
  EXPECT_THAT(output, ::testing::HasSubstr("frmVmac.ctlBatch1:\n\tInput Vmac\n1\tC:\\data\\a.vmac\n"));
  EXPECT_THAT(output, ::testing::Not(::testing::HasSubstr("c.vmac")));
  EXPECT_THAT(output, ::testing::Not(::testing::HasSubstr("File is not in correct Benchkit format.")));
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
    ws::Table aat;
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
    auto lanes = NewCoverage(Dir("lanes"));
    lanes.WriteArcs(InPlace(lanes), {a, b});
    lanes.WriteTable(InPlace(lanes), "aat", aat);

    PolygonCover("blocks", {{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, {{10, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 0}}},
                 {17, 0}, {{1, {5, 5}}});
    PolygonCover("plots",
                 {{{0, 0}, {30, 0}, {30, 30}, {20, 30}, {20, 10}, {10, 10}, {10, 30}, {0, 30}, {0, 0}},
                  {{40, 0}, {50, 0}, {50, 10}, {40, 10}, {40, 0}}},
                 {1, 2}, {{1, {15, 20}}, {2, {41, 1}}});  // the U's label in its notch
    PolygonCover("twisted", {{{0, 0}, {10, 10}, {10, 0}, {0, 10}, {0, 0}}}, {1}, {{1, {1, 5}}});
    std::ofstream(root_ / "data" / "hello.vmac", std::ios::binary) << "&type Hello from hello\r\n";
    std::ofstream(root_ / "data" / "count.vmac", std::ios::binary) << "&sv n = 2 + 3\r\n&type n is %n%\r\n";
  }
  void PolygonCover(const std::string& name, const std::vector<std::vector<ws::Point>>& rings, const std::vector<int>& ids,
                    const std::vector<ws::Label>& labels) {
    ws::Table pat;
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
    auto c = NewCoverage(Dir(name));
    c.WritePolygons(InPlace(c), polygons);
    c.WriteLabels(InPlace(c), labels);
    c.WriteTable(InPlace(c), "pat", pat);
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
  EXPECT_THAT(output, HasSubstr("Row: 1 succeeded:\nCreateLabels C:\\data\\blocks 17\n1 label created\n"));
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
  EXPECT_THAT(output, HasSubstr("Row: 1 succeeded:\nCentroidLabels C:\\data\\plots Inside\n1 label moved\n"));
  EXPECT_THAT(output, HasSubstr("Row: 2 failed:\nCentroidLabels C:\\data\\twisted Outside\nPolygon 1 of twisted is not valid"));
  // The U's label, in the notch, now lies inside the U (its centroid (15, 95/7)
  // would not); the box's label, inside already, stays where it was.
  auto labels = ws::Coverage(Dir("plots")).ReadLabels();
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(labels[1].point.x, 41);
  EXPECT_EQ(labels[1].point.y, 1);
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
                                 "print frmClean.ctlBatch1\nanswer Yes\nanswer Yes\nclick frmClean.cmdOK\n"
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

// A coverage that stores no fuzzy tolerance (it reads 0, which Clean
// refuses) gives no default the tool would refuse: the field stays empty and
// OK runs at once with "#", the engine's own default. A fuzzy tolerance of 0
// typed is refused, once.
TEST_F(BenchkitSessionTest, ACoverageThatStoresNoFuzzyToleranceGivesNoDefaultTheToolRefuses) {
  auto [output, status] = RunBenchkit(
      "--run BkClean --input 'C:\\data\\mixed' --play " +
      Session("zero.txt",
              "print frmClean.txtFuzzy\ntype frmClean.txtFuzzy 0\nanswer OK\nkey frmClean.txtFuzzy Enter\n"
              "expect-box greater than 0\nprint frmClean.txtFuzzy\nanswer Yes\nanswer Yes\nclick frmClean.cmdOK\n"
              "print frmOutInfo.rtbErrors\nclick frmOutInfo.cmdOK\nclick frmClean.cmdCancel\n"));
  EXPECT_EQ(status, 0) << output;
  EXPECT_THAT(output, HasSubstr("frmClean.txtFuzzy:\n\n"));
  EXPECT_THAT(output, HasSubstr("Fuzzy tolerance must have a value greater than 0."));
  EXPECT_THAT(output, ::testing::Not(HasSubstr("Clean C:\\data\\mixed C:\\data\\mixed 0 0 Poly")));
  EXPECT_THAT(output, HasSubstr("Clean C:\\data\\mixed C:\\data\\mixed 0 # Poly\n")) << output;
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

namespace bkedit::testing {
namespace {

using ::testing::HasSubstr;

// The cell of a row of a grid as benchkit prints it ("2\tC:\data\roads\t...").
std::string PrintedCell(const std::string& output, const std::string& grid, int row, int column) {
  std::size_t at = output.rfind(grid + ":\n");
  if (at == std::string::npos) return "<no grid>";
  std::istringstream lines(output.substr(at + grid.size() + 2));
  std::string line;
  while (std::getline(lines, line)) {
    std::vector<std::string> cells;
    std::istringstream parts(line);
    for (std::string cell; std::getline(parts, cell, '\t');) cells.push_back(cell);
    if (!cells.empty() && cells[0] == std::to_string(row))
      return column < static_cast<int>(cells.size()) ? cells[column] : std::string();
  }
  return "<no row>";
}

// In the batch grid a cell takes what is typed into it, after any cell of
// any row was chosen, and is checked when it is left: the row the click
// chose is shown in the dialog, but the focus stays in the grid.
TEST_F(BenchkitSessionTest, ACellTakesWhatIsTypedIntoItWhateverRowWasChosenBefore) {
  struct Case {
    const char* tool;
    const char* form;
    int column;
    const char* typed;
  };
  const Case cases[] = {{"BkClean", "frmClean", 3, "1.5"},
                        {"BkGeneralizeLines", "frmGeneralize", 3, "1.5"},
                        {"BkBuild", "frmBuild", 2, "Line"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    const std::string grid = std::string(c.form) + ".ctlBatch1";
    auto [output, status] = RunBenchkit(
        std::string("--run ") + c.tool + " --play " +
        Session("cells.txt", "click " + std::string(c.form) + ".cmdBatch\nkey " + grid + " Insert\ncell " + grid +
                                 " 2 1 C:\\data\\roads\nkey " + grid + " Enter\ncell " + grid +
                                 " 1 1 C:\\data\\soils\nkey " + grid + " Enter\ncell " + grid + " 2 " +
                                 std::to_string(c.column) + " " + c.typed + "\nkey " + grid + " Up\nprint " + grid +
                                 "\nclick " + c.form + ".cmdCancel\nexpect " + c.form + " unloaded\n"));
    EXPECT_EQ(status, 0) << output;
    EXPECT_THAT(output, ::testing::Not(HasSubstr("run-time error"))) << output;
    EXPECT_EQ(PrintedCell(output, grid, 2, 1), "C:\\data\\roads") << output;
    EXPECT_EQ(PrintedCell(output, grid, 2, c.column), c.typed) << output;
    EXPECT_EQ(PrintedCell(output, grid, 1, 1), "C:\\data\\soils") << output;
  }
}


// A field left for the grid is checked as when it is left for another
// field: the refused value does not stay in the row's cell.
TEST_F(BenchkitSessionTest, AFieldLeftForTheGridIsChecked) {
  auto [output, status] = RunBenchkit(
      "--run BkClean --input 'C:\\data\\soils' --play " +
      Session("leave.txt", "click frmClean.cmdBatch\ntype frmClean.txtDangle -1\nanswer OK\n"
                           "key frmClean.ctlBatch1 Down\nexpect-box greater than or equal to 0\n"
                           "print frmClean.ctlBatch1\nclick frmClean.cmdCancel\n"));
  EXPECT_EQ(status, 0) << output;
  EXPECT_EQ(PrintedCell(output, "frmClean.ctlBatch1", 1, 3), "0.5") << output;
}

// Clean on a coverage that stores no fuzzy tolerance: a refused fuzzy
// tolerance is said once, and the box is emptied, not given back the stored
// 0 that would be refused again; a value typed then runs.
TEST_F(BenchkitSessionTest, ARefusedFuzzyToleranceIsSaidOnceWhenTheCoverageStoresNone) {
  auto [output, status] = RunBenchkit(
      "--run BkClean --input 'C:\\data\\mixed' --play " +
      Session("fuzzy.txt",
              "type frmClean.txtFuzzy -1\nanswer OK\nkey frmClean.txtFuzzy Enter\nexpect-box greater than 0\n"
              "print frmClean.txtFuzzy\nclick frmClean.cmdBatch\nprint frmClean.ctlBatch1\n"
              "click frmClean.cmdBatch\ntype frmClean.txtFuzzy 0.01\nkey frmClean.txtFuzzy Enter\n"
              "answer Yes\nanswer Yes\nclick frmClean.cmdOK\nprint frmOutInfo.rtbErrors\nclick frmOutInfo.cmdOK\n"
              "click frmClean.cmdCancel\n"));
  EXPECT_EQ(status, 0) << output;
  std::size_t boxes = 0;
  for (std::size_t at = output.find("box \""); at != std::string::npos; at = output.find("box \"", at + 1)) ++boxes;
  EXPECT_EQ(boxes, 3u) << output;  // the refusal, the question before cleaning in place, and the run's outcome
  EXPECT_THAT(output, HasSubstr("frmClean.txtFuzzy:\n\n")) << output;
  EXPECT_THAT(output, HasSubstr("1\tC:\\data\\mixed\tC:\\data\\mixed\t0\t\tPoly\n")) << output;
  EXPECT_THAT(output, HasSubstr("Clean C:\\data\\mixed C:\\data\\mixed 0 0.01 Poly\n")) << output;
}

}  // namespace
}  // namespace bkedit::testing
