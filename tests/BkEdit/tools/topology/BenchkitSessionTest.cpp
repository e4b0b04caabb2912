// The tool host benchkit runs a Clean session from a session file on a
// workspace: the tool starts on its input, the session fills a batch and
// runs it through the Vmac engine.

#include <cstdio>
#include <fstream>

#include "TopologyTest.h"

namespace bkedit::testing {
namespace {

class BenchkitSessionTest : public TopologyTest {
 protected:
  // Runs benchkit with a registry file (this test's, where the interpreter
  // server registered itself as the local workstation), a drive map and
  // further settings; its output and exit status.
  std::pair<std::string, int> Benchkit(const std::string& arguments, std::string drives = {},
                                       fs::path registry = {}, const std::string& settings = {}) {
    if (drives.empty()) drives = "C=" + root_.string();
    if (registry.empty()) registry = root_ / "registry.txt";
    std::string command = "VARNELL_REGISTRY='" + registry.string() + "' VARNELL_DRIVES='" + drives +
                          "' VARNELL_LOCKS='" + (root_ / "locks").string() + "' " + settings +
                          " '" + std::string(VARNELL_BIN_DIR) + "/benchkit' " +
                          arguments + " 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {"popen failed", -1};
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    int status = pclose(pipe);
    return {output, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
  }
  // A session file of these lines.
  std::string Session(const std::string& name, const std::string& lines) {
    std::ofstream(root_ / name) << lines;
    return "'" + (root_ / name).string() + "'";
  }
};

TEST_F(BenchkitSessionTest, ACleanSessionFillsABatchAndRunsIt) {
  auto [output, status] = Benchkit("--run BkClean --input 'C:\\data\\soils' --play '" +
                                   std::string(VARNELL_FIXTURES) + "/bkedit/clean-session.txt'");
  EXPECT_EQ(status, 0) << output;
  using ::testing::HasSubstr;
  EXPECT_THAT(output, HasSubstr("frmClean.txtInCov:\nC:\\data\\soils\nfrmClean.txtDangle:\n0.5\n"
                                "frmClean.txtFuzzy:\n0.002\n"));
  EXPECT_THAT(output, HasSubstr("1\tC:\\data\\soils\tC:\\data\\soils\t0.5\t0.002\tPoly\n"
                                "2\tC:\\data\\soils\tC:\\data\\soils2\t0.5\t0.002\tPoly\n"));
  // The engine cannot clean; the run log names both rows and their command lines.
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
      Benchkit("--run BkBuild --input '\\\\gissrv\\gis\\streams' --play " +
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
  auto [output, status] = Benchkit("--run BkClean --input 'W:\\flowshed\\wsheds' --play '" +
                                       (examples / "clean.session").string() + "'",
                                   "W=" + (root_ / "examples").string(), root_ / "fresh" / "registry.txt");
  EXPECT_EQ(status, 0) << output;
  EXPECT_THAT(output, ::testing::HasSubstr("frmClean.txtInCov:\nW:\\flowshed\\wsheds\n"));
  EXPECT_THAT(output, ::testing::HasSubstr("Clean W:\\flowshed\\wsheds W:\\flowshed\\wsheds 0 0 Poly\n"
                                           "CLEAN is not performed by this interpreter\n"));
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
        Benchkit("--run BkClean " + c.arguments + " --play " + Session("start.txt", c.session), {}, {}, c.settings);
    EXPECT_EQ(status, 0) << output;
    EXPECT_THAT(output, ::testing::HasSubstr(c.shown));
  }
}

}  // namespace
}  // namespace bkedit::testing
