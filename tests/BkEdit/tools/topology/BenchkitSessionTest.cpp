// The tool host benchkit runs a Clean session from a session file on a
// workspace: the tool starts on its input, the session fills a batch and
// runs it through the Vmac engine.

#include <cstdio>

#include "TopologyTest.h"

namespace bkedit::testing {
namespace {

class BenchkitSessionTest : public TopologyTest {
 protected:
  // Runs benchkit with this test's registry and drive map; its output and
  // exit status.
  std::pair<std::string, int> Benchkit(const std::string& arguments) {
    // The workstation's installation folder tells the runner to run locally.
    platform::registry::Registry::Default().SetValue(
        "HKEY_LOCAL_MACHINE\\SOFTWARE\\Varnell\\Tessaly\\Workstation\\8.0", "SourceDir", root_.string());
    std::string command = "VARNELL_REGISTRY='" + (root_ / "registry.txt").string() + "' VARNELL_DRIVES='C=" +
                          root_.string() + "' VARNELL_LOCKS='" + (root_ / "locks").string() +
                          "' '" + std::string(VARNELL_BIN_DIR) + "/benchkit' " +
                          arguments + " 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {"popen failed", -1};
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    int status = pclose(pipe);
    return {output, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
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
