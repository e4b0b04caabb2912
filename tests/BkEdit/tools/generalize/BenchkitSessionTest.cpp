// The tool host benchkit runs Dissolve and Generalize lines sessions from
// session files on a workspace: each fills its dialog, adds a second row,
// runs the batch on the Vmac engine and prints the run log; the outputs are
// then read back.

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "GeneralizeTest.h"
#include "NewDatasets.h"
#include "TestTables.h"

using varnell::testing::InPlace;
using varnell::testing::NewCoverage;

namespace bkedit::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// A shell command's output and exit status.
std::pair<std::string, int> RunCommand(const std::string& command) {
  std::string output;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return {"popen failed", -1};
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  int status = pclose(pipe);
  return {output, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

class BenchkitSessionTest : public GeneralizeTest {
 protected:
  void MakeWorkspace() override {
    GeneralizeTest::MakeWorkspace();
    // parcels: 0-10 x 0-10 and 10-25 x 0-10 of KIND "red oak" (100 + 150),
    // 0-10 x 10-30 and 10-25 x 10-30 of "pine" (200 + 300); AGE 40 but 60 for
    // the second square.
    auto box = [](double x0, double y0, double x1, double y1) {
      return std::vector<ws::Point>{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
    };
    auto parcels = NewCoverage(Dir("parcels"));
    std::vector<ws::Polygon> polygons;
    const std::vector<std::vector<ws::Point>> rings = {box(0, 0, 10, 10), box(10, 0, 25, 10), box(0, 10, 10, 30),
                                                       box(10, 10, 25, 30)};
    ws::Table pat;
    pat.AddItem({"AREA", 8, 18, 'F', 5});
    pat.AddItem({"PERIMETER", 8, 18, 'F', 5});
    pat.AddItem({"PARCELS#", 4, 5, 'B', 0});
    pat.AddItem({"PARCELS-ID", 4, 5, 'B', 0});
    pat.AddItem({"KIND", 10, 10, 'C', 0});
    pat.AddItem({"AGE", 4, 5, 'B', 0});
    const char* kinds[] = {"red oak", "red oak", "pine", "pine"};
    const char* ages[] = {"40", "60", "40", "40"};
    for (int k = 0; k < 4; ++k) {
      ws::Polygon p;
      p.id = k + 1;
      p.rings = {rings[k]};
      polygons.push_back(p);
      pat.AddRecord({"0", "0", std::to_string(k + 1), std::to_string(k + 1), kinds[k], ages[k]});
    }
    parcels.WritePolygons(InPlace(parcels), polygons);
    parcels.WriteTable(InPlace(parcels), "pat", pat);
    // trails: one arc (0,0) (2,1) (4,0) (6,6) (8,0) (10,0).
    auto trails = NewCoverage(Dir("trails"));
    ws::Arc arc;
    arc.id = 1;
    arc.points = {{0, 0}, {2, 1}, {4, 0}, {6, 6}, {8, 0}, {10, 0}};
    arc.length = ws::PathLength(arc.points);
    trails.WriteArcs(InPlace(trails), {arc});
    ws::Table aat;
    for (const char* n : {"FNODE#", "TNODE#", "LPOLY#", "RPOLY#"}) aat.AddItem({n, 4, 5, 'B', 0});
    aat.AddItem({"LENGTH", 8, 18, 'F', 5});
    aat.AddItem({"TRAILS#", 4, 5, 'B', 0});
    aat.AddItem({"TRAILS-ID", 4, 5, 'B', 0});
    aat.AddRecord({"1", "2", "0", "0", "0", "1", "1"});
    trails.WriteTable(InPlace(trails), "aat", aat);
    // bldg is a building coverage: polygon topology of level 2.
    ws::Coverage bldg(Dir("bldg"));
    auto settings = bldg.ReadSettings();
    settings.Set("topology_polygons", "2");
    bldg.WriteSettings(InPlace(bldg), settings);
  }
  // Generalize lines started on trails, playing the session lines given
  // (kept in the file `name`).
  std::pair<std::string, int> GeneralizeTrails(const std::string& name, const std::string& lines) {
    std::ofstream(root_ / name) << lines;
    return RunBenchkit("--run BkGeneralizeLines --input 'C:\\data\\trails' --play '" + (root_ / name).string() + "'");
  }
};

TEST_F(BenchkitSessionTest, ADissolveSessionRunsATwoRowBatch) {
  auto [output, status] = PlaySession("BkDissolve", "C:\\data\\parcels", "dissolve-session.txt");
  EXPECT_EQ(status, 0) << output;
  EXPECT_THAT(output, HasSubstr("frmDissolve.txtInCov:\nC:\\data\\parcels\nfrmDissolve.cboFeatureClass:\nPoly\n"));
  EXPECT_THAT(output, HasSubstr("1\tC:\\data\\parcels\tC:\\data\\bykind\tKIND\tPoly\n"
                                "2\tC:\\data\\parcels\tC:\\data\\byall\tAll items\tNet\n"));
  EXPECT_THAT(output, HasSubstr("frmOutInfo.rtbErrors:\nRow: 1 succeeded:\nDissolve C:\\data\\parcels C:\\data\\bykind KIND Poly\n\n"
                                "Row: 2 failed:\nDissolve C:\\data\\parcels C:\\data\\byall #ALL NET\n"
                                "DISSOLVE of the feature class NET is not performed by this interpreter\n"));
  // By KIND: red oak 100 + 150, pine 200 + 300.
  ASSERT_TRUE(ws::Coverage(Dir("bykind")).HasTable("pat")) << output;
  auto byKind = ws::Coverage(Dir("bykind")).ReadTable("pat");
  ASSERT_EQ(byKind.Records().size(), 2u) << output;
  EXPECT_EQ(std::stod(byKind.Records()[0][0]), 250);
  EXPECT_EQ(byKind.Records()[0][4], "red oak");
  EXPECT_EQ(std::stod(byKind.Records()[1][0]), 500);
  EXPECT_FALSE(fs::exists(Dir("byall")));
}

TEST_F(BenchkitSessionTest, AGeneralizeSessionRunsInPlaceAndAsksFirst) {
  auto [output, status] = PlaySession("BkGeneralizeLines", "C:\\data\\trails", "generalize-session.txt");
  EXPECT_EQ(status, 0) << output;
  EXPECT_THAT(output, HasSubstr("frmGeneralize.txtInCov:\nC:\\data\\trails\nfrmGeneralize.txtOutCov:\nC:\\data\\trails\n"));
  EXPECT_THAT(output, HasSubstr("These coverages will be changed in place:\nC:\\data\\trails\n"));
  EXPECT_THAT(output, HasSubstr("frmOutInfo.rtbErrors:\nRow: 1 succeeded:\n"
                                "Generalize C:\\data\\trails C:\\data\\trails 1.5 Pointremove NoErrorCheck\n\n"
                                "Row: 2 failed:\nGeneralize C:\\data\\trails C:\\data\\trails3 3 Bendsimplify NoErrorCheck\n"
                                "GENERALIZE BENDSIMPLIFY is not performed by this interpreter\n"));
  // Worked by hand: from (0,0)-(10,0) the farthest is (6,6); on (0,0)-(6,6)
  // (4,0) is 4/sqrt 2 = 2.83 away, then (2,1) is 1 from (0,0)-(4,0): it goes
  // at 1.5; (8,0) is 12/sqrt 52 = 1.66 from (6,6)-(10,0): it stays.
  auto arcs = ws::Coverage(Dir("trails")).ReadArcs();
  ASSERT_EQ(arcs.size(), 1u) << output;
  std::string kept;
  for (const auto& p : arcs[0].points) kept += "(" + std::to_string(std::lround(p.x)) + "," + std::to_string(std::lround(p.y)) + ")";
  EXPECT_EQ(kept, "(0,0)(4,0)(6,6)(8,0)(10,0)");
  EXPECT_FALSE(fs::exists(Dir("trails3")));
}

// A relate defined by the user in an interpreter session of its own (the vmac
// program, started from another folder) is held by the interpreter of a later
// benchkit run: Dissolve offers the items it reaches and dissolves by one.
TEST_F(BenchkitSessionTest, ADissolveByARelateItemDefinedInAnEarlierSession) {
  // owners: PID -> OWNER, not in the polygons' order, so that the relate
  // looks for each; parcels 1 and 3 belong to Ames, 2 and 4 to Brook.
  ws::Table owners;
  owners.AddItem({"PID", 4, 5, 'B', 0});
  owners.AddItem({"OWNER", 8, 8, 'C', 0});
  owners.SetRecords({{"4", "Brook"}, {"1", "Ames"}, {"3", "Ames"}, {"2", "Brook"}});
  varnell::testing::WriteTable(ws::Workspace(root_ / "data"), "owners", owners);
  const std::string environment = "cd '" + fs::temp_directory_path().string() + "' && VARNELL_REGISTRY='" +
                                   (root_ / "registry.txt").string() + "' VARNELL_DRIVES='C=" + root_.string() + "' '" +
                                   std::string(VARNELL_BIN_DIR) + "/vmac' ";
  ASSERT_EQ(std::system((environment + "-w 'C:\\data' 'relate add owners owners info PARCELS-ID PID linear' >/dev/null").c_str()), 0);

  auto [output, status] = PlaySession("BkDissolve", "C:\\data\\parcels", "dissolve-relate-session.txt");
  EXPECT_EQ(status, 0) << output;
  EXPECT_THAT(output, HasSubstr("frmDissolve.cboDissolveItem:\nAll items\nAREA\nPERIMETER\nPARCELS#\nPARCELS-ID\nKIND\nAGE\n"
                                "owners//OWNER\n"));
  // Ames: 0-10 x 0-30 (100 + 200); Brook: 10-25 x 0-30 (150 + 300).
  ASSERT_TRUE(ws::Coverage(Dir("byowner")).HasTable("pat")) << output;
  auto pat = ws::Coverage(Dir("byowner")).ReadTable("pat");
  ASSERT_EQ(pat.FindItem("OWNER"), 4) << output;
  ASSERT_EQ(pat.Records().size(), 2u) << output;
  EXPECT_EQ(std::stod(pat.Records()[0][0]), 300);
  EXPECT_EQ(pat.Records()[0][4], "Ames");
  EXPECT_EQ(std::stod(pat.Records()[1][0]), 450);
  EXPECT_EQ(pat.Records()[1][4], "Brook");

  // A second interpreter session still holds it, until it is dropped there.
  auto [shown, held] = RunCommand(environment + "'&type [show relates]' 'relate drop owners'");
  EXPECT_EQ(held, 0);
  EXPECT_THAT(shown, HasSubstr("  owners\n"));
  EXPECT_THAT(RunCommand(environment + "'&type [show relates]'").first, Not(HasSubstr("owners")));
}

// The tools the Vmac engine does not perform: each session fills the dialog,
// adds a second row and runs both; the run log names both rows and why they
// failed, and no output is made.
TEST_F(BenchkitSessionTest, SessionsOfTheToolsTheEngineDoesNotPerform) {
  struct Case {
    const char* tool;
    const char* input;
    const char* session;
    std::vector<std::string> shown;
  } cases[] = {
      {"BkCreateCenterlines", "C:\\data\\roads", "centerline-session.txt",
       {"frmCenterlines.txtInCov:\nC:\\data\\roads\nfrmCenterlines.txtMin:\n0\n",
        "1\tC:\\data\\roads\tC:\\data\\center\t10\t0\n2\tC:\\data\\streams\tC:\\data\\center2\t5\t0\n",
        "Row: 1 failed:\nCenterline C:\\data\\roads C:\\data\\center 10 0\nCENTERLINE is not performed by this interpreter\n\n"
        "Row: 2 failed:\nCenterline C:\\data\\streams C:\\data\\center2 5 0\nCENTERLINE is not performed by this interpreter\n"}},
      {"BkSimplifyBuildings", "C:\\data\\stands", "buildingsimplify-session.txt",
       {"frmBuildingSimplify.txtArea:\n4\n",
        "1\tC:\\data\\stands\tC:\\data\\simple\t2\t4\t<optional>\tNOTCHECK\n"
        "2\tC:\\data\\stands\tC:\\data\\simple2\t1\t1\t<optional>\tCHECKCONFLICT\n",
        "Row: 1 failed:\nbuildingsimplify C:\\data\\stands C:\\data\\simple 2 4 # NOTCHECK\n"
        "BUILDINGSIMPLIFY is not performed by this interpreter\n\n"
        "Row: 2 failed:\nbuildingsimplify C:\\data\\stands C:\\data\\simple2 1 1 # CHECKCONFLICT\n"
        "BUILDINGSIMPLIFY is not performed by this interpreter\n"}},
      {"BkFindBuildingConflicts", "C:\\data\\bldg", "findconflicts-session.txt",
       {"FrmFindConflicts.txtInCov:\nC:\\data\\bldg\n",
        "1\tC:\\data\\bldg\tC:\\data\\conflicts\t1.5\n2\tC:\\data\\bldg\tC:\\data\\conflicts2\t3\n",
        "Row: 1 failed:\nFindconflicts C:\\data\\bldg C:\\data\\conflicts 1.5\nFINDCONFLICTS is not performed by this interpreter\n\n"
        "Row: 2 failed:\nFindconflicts C:\\data\\bldg C:\\data\\conflicts2 3\nFINDCONFLICTS is not performed by this interpreter\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    auto [output, status] = PlaySession(c.tool, c.input, c.session);
    EXPECT_EQ(status, 0) << output;
    // The tool said so as it opened: its rows fail all the same.
    EXPECT_THAT(output, HasSubstr("The interpreter in use does not run this tool:"));
    for (const std::string& shown : c.shown) EXPECT_THAT(output, HasSubstr(shown));
  }
  for (const char* output : {"center", "center2", "simple", "simple2", "conflicts", "conflicts2"})
    EXPECT_FALSE(fs::exists(Dir(output))) << output;
}

}  // namespace
}  // namespace bkedit::testing

namespace bkedit::testing {
namespace {

// A grid row whose output is its input in other letters is an in-place run,
// as in the dialog and the docs: it is asked about and runs, not refused as
// an existing output.
TEST_F(BenchkitSessionTest, GeneralizeTakesAnInPlaceRowWhateverTheLetterCase) {
  auto [output, status] = GeneralizeTrails("case.txt",
                                           "type frmGeneralize.txtWeed 1.5\nclick frmGeneralize.cmdBatch\n"
                                           "cell frmGeneralize.ctlBatch1 1 2 C:\\DATA\\Trails\n"
                                           "key frmGeneralize.ctlBatch1 Enter\nprint frmGeneralize.ctlBatch1\n"
                                           "answer Yes\nclick frmGeneralize.cmdOK\nexpect frmGeneralize unloaded\n");
  EXPECT_EQ(status, 0) << output;
  EXPECT_THAT(output, ::testing::Not(::testing::HasSubstr("already exists"))) << output;
  EXPECT_THAT(output, ::testing::HasSubstr("1\tC:\\data\\trails\tC:\\DATA\\Trails\t1.5\t")) << output;
  EXPECT_THAT(output, ::testing::HasSubstr("These coverages will be changed in place:\nC:\\data\\trails\n")) << output;
  auto arcs = ws::Coverage(Dir("trails")).ReadArcs();
  ASSERT_EQ(arcs.size(), 1u) << output;
  EXPECT_EQ(arcs[0].points.size(), 5u) << output;  // (2,1) went, as in the session above
}

// A route system's measures are the person's: generalizing its arcs in
// place keeps them, and the run's messages name the system as stale, in
// the box a run with warnings ends with.
TEST_F(BenchkitSessionTest, GeneralizeInPlaceNamesARouteSystemWhoseMeasuresAreNowStale) {
  ws::Coverage trails(Dir("trails"));
  ws::Table sec({{"ROUTELINK#", 4, 5, 'B', 0}, {"ARCLINK#", 4, 5, 'B', 0}, {"F-MEAS", 8, 12, 'F', 3},
                 {"T-MEAS", 8, 12, 'F', 3}});
  sec.AddRecord({"1", "1", "0", "15.5"});
  trails.WriteTable(InPlace(trails), "sechike", sec);
  ws::Table rat({{"HIKE#", 4, 5, 'B', 0}, {"HIKE-ID", 4, 5, 'B', 0}});
  rat.AddRecord({"1", "1"});
  trails.WriteTable(InPlace(trails), "rathike", rat);
  auto [output, status] = GeneralizeTrails("stale.txt",
                                           "type frmGeneralize.txtWeed 1.5\nanswer Yes\nanswer Yes\n"
                                           "click frmGeneralize.cmdOK\nprint frmOutInfo.rtbErrors\n"
                                           "click frmOutInfo.cmdOK\nclick frmGeneralize.cmdCancel\n"
                                           "expect frmGeneralize unloaded\n");
  EXPECT_THAT(output, HasSubstr("Route system hike of trails keeps its measures (F-MEAS and T-MEAS) as they were, "
                                "while arcs its sections lie on changed length: measures taken from the old lengths "
                                "are now stale"))
      << output;
  EXPECT_THAT(output, HasSubstr("box \"Benchkit Warning\" [Yes/No]: A warning was generated")) << output;
  EXPECT_EQ(ws::Coverage(Dir("trails")).ReadArcs().at(0).points.size(), 5u) << output;
  EXPECT_EQ(ws::Coverage(Dir("trails")).ReadTable("sechike").Record(0),
            (std::vector<std::string>{"1", "1", "0.000", "15.500"}));
}

}  // namespace
}  // namespace bkedit::testing

namespace bkedit::testing {
namespace {

// A folder typed as the selection file is refused as a folder, not as a
// file that does not exist.
TEST_F(BenchkitSessionTest, SimplifyBuildingsSaysASelectionFolderIsAFolder) {
  fs::create_directories(root_ / "data" / "picks");
  // The first box is the tool's word, as it opens, that the engine does not simplify buildings.
  std::ofstream(root_ / "folder.txt") << "answer OK\ntype frmBuildingSimplify.txtSelect C:\\data\\picks\nanswer OK\n"
                                         "key frmBuildingSimplify.txtSelect Enter\nexpect-box is a folder\n"
                                         "click frmBuildingSimplify.cmdCancel\n";
  auto [output, status] = RunBenchkit("--run BkSimplifyBuildings --input 'C:\\data\\stands' --play '" +
                                      (root_ / "folder.txt").string() + "'");
  EXPECT_EQ(status, 0) << output;
  EXPECT_THAT(output, ::testing::HasSubstr("C:\\data\\picks is a folder, not a file.")) << output;
  EXPECT_THAT(output, ::testing::Not(::testing::HasSubstr("does not exist"))) << output;
}

}  // namespace
}  // namespace bkedit::testing
