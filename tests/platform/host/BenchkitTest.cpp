// The host program on the tool library: listing the tools and starting one,
// each run in its own process with a private registry file and drive map.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/workspace/Workspace.h"

namespace {

namespace fs = std::filesystem;

struct Result {
  int status = -1;
  std::string out;
};

class BenchkitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("benchkit-" + std::to_string(getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "data");
    platform::workspace::Workspace::Create(root_ / "data" / "work");
    auto roads = platform::workspace::Coverage::Create(root_ / "data" / "work" / "roads");
    (void)roads;
  }
  void TearDown() override { fs::remove_all(root_); }

  // Runs benchkit without a display, whatever the desktop the tests run on
  // has: without one it never opens a window and waits for a person.
  Result Run(const std::string& args) {
    std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM VARNELL_REGISTRY='" +
                          (root_ / "registry.txt").string() + "' VARNELL_DRIVES='W=" +
                          (root_ / "data").string() + "' '" + std::string(VARNELL_BIN_DIR) +
                          "/benchkit' " + args + " 2>&1";
    Result result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer{};
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.out.append(buffer.data(), n);
    int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
  }

  fs::path root_;
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST_F(BenchkitTest, ListsAllToolsOfTheLibrary) {
  Result result = Run("--list");
  ASSERT_EQ(result.status, 0) << result.out;
  auto lines = Lines(result.out);
  ASSERT_EQ(lines.size(), 34u) << result.out;
  EXPECT_EQ(lines.front().rfind("BkAddCogoItems\t", 0), 0u);
  bool clean = false;
  for (const auto& line : lines) {
    EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 3) << line;
    EXPECT_EQ(line.rfind("BkHelp", 0), std::string::npos) << "help topics are no tools";
    if (line == "BkClean\tClean\tCoverage Tools\\Topology\tBNK_Clean") clean = true;
  }
  EXPECT_TRUE(clean);
  // The process key is gone when the host ends; the template stays.
  std::ifstream registry(root_ / "registry.txt");
  std::string content((std::istreambuf_iterator<char>(registry)), std::istreambuf_iterator<char>());
  EXPECT_NE(content.find("Benchkit\\Default"), std::string::npos);
  EXPECT_EQ(content.find("Benchkit\\" + std::to_string(getpid())), std::string::npos);
}

TEST_F(BenchkitTest, StartsAToolOnInputDatasets) {
  Result result = Run("--run BkGeneralizeLines --input 'W:\\work\\roads'");
  ASSERT_EQ(result.status, 0) << result.out;
  EXPECT_NE(result.out.find("form frmGeneralize \"Generalize Lines\""), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("txtInCov: W:\\work\\roads"), std::string::npos) << result.out;

  // Join tables, the last tool to get its form, starts it.
  std::ofstream(root_ / "session.txt") << "expect frmJoinItems visible\n"
                                          "click frmJoinItems.cmdCancel\n"
                                          "expect frmJoinItems unloaded\n";
  result = Run("--run BkJoinTables --play '" + (root_ / "session.txt").string() + "'");
  EXPECT_EQ(result.status, 0) << result.out;
}

TEST_F(BenchkitTest, RefusesBadArguments) {
  // No arguments: the tool tree needs a screen; without one, a clear refusal.
  Result bare = Run("");
  EXPECT_EQ(bare.status, 2) << bare.out;
  EXPECT_TRUE(bare.out.find("no display") != std::string::npos || bare.out.find("usage") != std::string::npos)
      << bare.out;
  EXPECT_EQ(Run("--list --run BkClean").status, 2);
  Result missing = Run("--run BkClean --input 'W:\\work\\nothing'");
  EXPECT_NE(missing.status, 0);
  EXPECT_NE(missing.out.find("W:\\work\\nothing"), std::string::npos) << missing.out;
  EXPECT_NE(Run("--run BkNoSuchTool").status, 0);
}

}  // namespace
