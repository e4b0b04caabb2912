// The host program on the tool library: listing the tools and starting one,
// each run in its own process with a private registry file and drive map.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "NewDatasets.h"
#include "TempFolder.h"
#include "ToolsNotRun.h"
#include "platform/host/ToolHost.h"
#include "platform/registry/Registry.h"
#include "platform/workspace/Workspace.h"

using varnell::testing::NewCoverage;

namespace {

namespace fs = std::filesystem;

struct Result {
  int status = -1;
  std::string out;
};

class BenchkitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root_ / "data");
    platform::workspace::Workspace::Create(root_ / "data" / "work");
    auto roads = NewCoverage(root_ / "data" / "work" / "roads");
    (void)roads;
  }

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

  // Starts a program of the build as Run does, without waiting for it; its
  // output goes nowhere.
  pid_t Start(const char* program, const std::vector<std::string>& args) {
    pid_t pid = ::fork();
    if (pid != 0) return pid;
    ::setenv("VARNELL_REGISTRY", (root_ / "registry.txt").c_str(), 1);
    ::setenv("VARNELL_DRIVES", ("W=" + (root_ / "data").string()).c_str(), 1);
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) ::unsetenv(name);
    int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 1);
    ::dup2(null, 2);
    const std::string path = std::string(VARNELL_BIN_DIR) + "/" + program;
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(path.c_str(), argv.data());
    ::_exit(127);
  }

  void FreshRegistry() {
    for (const char* name : {"registry.txt", "registry.txt.lock", "registry.txt.tmp"}) fs::remove(root_ / name);
  }

  varnell::testing::TempFolder temp_{"benchkit"};
  fs::path root_ = temp_.Path();
};

constexpr const char* kBenchkitKey = R"(HKEY_CURRENT_USER\Software\Varnell\Benchkit)";
constexpr const char* kToolLibraryId = "{A9FAAB1A-2A63-11D3-9F50-00C04F6BC61D}";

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
  bool clean = false, redefine = false;
  // The tools the embedded interpreter does not run are marked with its
  // reason, a fifth field; the others have four.
  const auto& notRun = varnell::testing::ToolsTheEngineDoesNotRun();
  size_t marked = 0;
  for (auto line : lines) {
    const std::string className = line.substr(0, line.find('\t'));
    if (auto it = notRun.find(className); it != notRun.end()) {
      const std::string mark = "\t" + it->second + " is not performed by this interpreter";
      EXPECT_EQ(line.size() > mark.size() ? line.substr(line.size() - mark.size()) : line, mark);
      if (line.size() > mark.size() && line.substr(line.size() - mark.size()) == mark) ++marked;
      line = line.substr(0, line.size() - std::min(line.size(), mark.size()));
    }
    EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 3) << line;
    // Every tool has a name to list it by (benchkit's tree shows it).
    EXPECT_NE(line.find('\t') + 1, line.find('\t', line.find('\t') + 1)) << "no name: " << line;
    if (line == "BkRedefineItem\tRedefine Item\t\t") redefine = true;
    EXPECT_EQ(line.rfind("BkHelp", 0), std::string::npos) << "help topics are no tools";
    if (line == "BkClean\tClean\tCoverage Tools\\Topology\tBNK_Clean") clean = true;
  }
  EXPECT_TRUE(clean);
  EXPECT_TRUE(redefine);
  EXPECT_EQ(marked, notRun.size());
  // The process key is gone when the host ends; the template stays.
  std::ifstream registry(root_ / "registry.txt");
  std::string content((std::istreambuf_iterator<char>(registry)), std::istreambuf_iterator<char>());
  EXPECT_NE(content.find("Benchkit\\Default"), std::string::npos);
  EXPECT_EQ(content.find("Benchkit\\" + std::to_string(getpid())), std::string::npos);
}

// The tree shows every tool of the library in the library's folder: a tool
// that gives no tree location of its own (Delete Feature Class, Redefine
// Item) stands with the others, not above them.
TEST_F(BenchkitTest, EveryToolStandsInTheLibrarysFolderOfTheTree) {
  Result result = Run("--list");
  ASSERT_EQ(result.status, 0) << result.out;
  std::vector<platform::host::ToolEntry> tools;
  for (const std::string& line : Lines(result.out)) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
    fields.resize(4);
    tools.push_back({.className = fields[0], .progId = "", .name = fields[1], .treeLocation = fields[2],
                     .commandName = fields[3], .engineWords = {}});
  }
  ASSERT_FALSE(tools.empty());
  for (const auto& tool : tools) {
    const std::string folder = platform::host::TreeFolder(tool, tools);
    EXPECT_EQ(folder.rfind("Coverage Tools", 0), 0u) << tool.className << ": " << folder;
  }
  // Tools of no shared top folder leave one without a location at the top.
  const std::vector<platform::host::ToolEntry> mixed = {{.className = "A", .progId = "", .name = "A",
                                                         .treeLocation = "One\\X", .commandName = "", .engineWords = {}},
                                                        {.className = "B", .progId = "", .name = "B",
                                                         .treeLocation = "Two", .commandName = "", .engineWords = {}}};
  EXPECT_EQ(platform::host::TreeFolder({.className = "C", .progId = "", .name = "C", .treeLocation = "",
                                        .commandName = "", .engineWords = {}},
                                       mixed),
            "");
  EXPECT_EQ(platform::host::TreeFolder(mixed[0], mixed), "One\\X");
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

// The form shows an input path in the one form paths are shown in, however
// it was given: a drive path with "/", or a Linux path (normalised), is the
// drive path of the dataset, never a Linux path with "\" put before it.
TEST_F(BenchkitTest, AnInputPathIsShownAsItsDrivePath) {
  const std::string linux = (root_ / "data" / "work" / "roads").string();
  for (const std::string& given :
       {std::string("W:\\work\\roads"), std::string("W:/work/roads"), linux, (root_ / "data" / "work" / "." / "roads").string()}) {
    SCOPED_TRACE(given);
    Result result = Run("--run BkGeneralizeLines --input '" + given + "'");
    ASSERT_EQ(result.status, 0) << result.out;
    EXPECT_NE(result.out.find("txtInCov: W:\\work\\roads\n"), std::string::npos) << result.out;
  }
}

// Browse buttons open the host's dataset browser, which a session answers
// with its file line: the chosen dataset lands in the box; a dataset of
// another kind is one a person could not have chosen, and stops the run.
TEST_F(BenchkitTest, BrowseButtonsTakeTheDatasetChosen) {
  struct Case {
    const char* tool;
    std::string session;
    int status;
    std::string shown;
  } cases[] = {
      {"BkBuild",
       "file W:\\work\\roads\nclick frmBuild.cmdGetInCov\nprint frmBuild.txtInCov\nclick frmBuild.cmdCancel\n", 0,
       "frmBuild.txtInCov:\nW:\\work\\roads\n"},
      {"BkGeneralizeLines",
       "file W:\\work\\roads2\nclick frmGeneralize.cmdGetOutCov\nprint frmGeneralize.txtOutCov\n"
       "click frmGeneralize.cmdCancel\n",
       0, "frmGeneralize.txtOutCov:\nW:\\work\\roads2\n"},
      {"BkBuild", "file cancel\nclick frmBuild.cmdGetInCov\nprint frmBuild.txtInCov\nclick frmBuild.cmdCancel\n", 0,
       "frmBuild.txtInCov:\n\n"},
      {"BkBuild", "file W:\\work\nclick frmBuild.cmdGetInCov\n", 1,
       ":2: the dataset browser \"Input coverages\" shows only datasets of the kinds COVERAGE, and W:\\work is none "
       "of them"},
  };
  for (const Case& c : cases) {
    std::ofstream(root_ / "session.txt") << c.session;
    Result result = Run(std::string("--run ") + c.tool + " --play '" + (root_ / "session.txt").string() + "'");
    EXPECT_EQ(result.status, c.status) << c.session << result.out;
    EXPECT_NE(result.out.find(c.shown), std::string::npos) << c.session << result.out;
    EXPECT_EQ(result.out.find("An error occurred while browsing"), std::string::npos) << result.out;
  }
}

// Each program's --help: a line that says what the program is, its usage,
// on the standard output, and status 0.
TEST_F(BenchkitTest, EveryProgramsHelpSaysWhatItIsAndItsUsage) {
  struct Case {
    const char* program;
    const char* what;   // in the first line, after "<program>: "
    const char* usage;  // further down
  } cases[] = {
      {"benchkit", "tool host", "benchkit --run CLASS"},
      {"tributa", "watershed modelling program", "--play FILE"},
      {"vmac", "Vmac macro language", "vmac [-w WORKSPACE]"},
      {"reg", "registry file", "reg query  KEY"},
      {"regsvr", "registers an in-process server library", "regsvr -u LIBRARY   unregisters"},
      {"automate", "automation object", "automate OBJECT MEMBER"},
  };
  std::string benchkitHelp;
  for (const Case& c : cases) {
    std::string command = "'" + std::string(VARNELL_BIN_DIR) + "/" + c.program + "' --help 2>/dev/null";
    Result result;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::array<char, 4096> buffer{};
    for (size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) result.out.append(buffer.data(), n);
    int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.program << "\n" << result.out;
    auto lines = Lines(result.out);
    ASSERT_GE(lines.size(), 2u) << c.program << "\n" << result.out;
    EXPECT_EQ(lines[0].rfind(std::string(c.program) + ": ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(c.what), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1].rfind("usage: ", 0), 0u) << result.out;
    EXPECT_NE(result.out.find(c.usage), std::string::npos) << result.out;
    if (std::string(c.program) == "benchkit") benchkitHelp = result.out;
  }
  // The exit statuses the host's help gives are the ones its page gives.
  std::ifstream page(std::string(VARNELL_FIXTURES) + "/../../docs/host.md");
  std::string text((std::istreambuf_iterator<char>(page)), {});
  for (char& ch : text)
    if (ch == '\n') ch = ' ';
  const size_t at = benchkitHelp.find("Exit status:");
  ASSERT_NE(at, std::string::npos) << benchkitHelp;
  const std::string statuses = benchkitHelp.substr(at, benchkitHelp.find('\n', at) - at);
  EXPECT_NE(text.find(statuses), std::string::npos) << statuses;
}

// An option a program does not know is named on the standard error, before
// the usage, and the program ends with its usage status, having done nothing.
TEST_F(BenchkitTest, EveryProgramNamesAnUnknownOption) {
  struct Case {
    const char* program;
    const char* args;
    int status;  // the program's usage status
    const char* option;
  } cases[] = {
      {"benchkit", "--bogus", 2, "--bogus"},
      {"benchkit", "--list -x", 2, "-x"},
      {"tributa", "--bogus", 2, "--bogus"},
      {"tributa", "--play session.txt --fast", 2, "--fast"},
      {"vmac", "--bogus", 2, "--bogus"},
      {"vmac", "-w 'W:\\' -q '&type x'", 2, "-q"},
      {"reg", "--bogus", 2, "--bogus"},
      {"reg", "query HKCU --bogus", 2, "--bogus"},
      {"regsvr", "--bogus", 1, "--bogus"},
      {"regsvr", "-u --bogus", 1, "--bogus"},
      {"automate", "--bogus", 1, "--bogus"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + c.args);
    std::string command = "cd '" + root_.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM VARNELL_REGISTRY='" +
                          (root_ / "registry.txt").string() + "' VARNELL_DRIVES='W=" + (root_ / "data").string() +
                          "' '" + std::string(VARNELL_BIN_DIR) + "/" + c.program + "' " + c.args + " 2>&1 >/dev/null";
    Result result;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::array<char, 4096> buffer{};
    for (size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) result.out.append(buffer.data(), n);
    int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.status) << result.out;
    auto lines = Lines(result.out);
    ASSERT_GE(lines.size(), 2u) << result.out;
    EXPECT_EQ(lines[0], std::string(c.program) + ": unknown option '" + c.option + "'");
    EXPECT_EQ(lines[1].rfind("usage: ", 0), 0u) << result.out;
  }
  EXPECT_FALSE(fs::exists(root_ / "registry.txt"));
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

namespace {

// A registration cut short leaves the registry as it was or registered whole,
// and the next start lists every tool: the tool library's registration
// (regsvr) killed at moments spread over the time a whole one takes; and a
// registry that lost half the library's classes (as a program stopped half
// way wrote it before registrations were written in one) is mended.
TEST_F(BenchkitTest, ARegistrationCutShortLeavesEveryToolListedAtTheNextStart) {
  const Result reference = Run("--list");
  ASSERT_EQ(reference.status, 0) << reference.out;
  ASSERT_EQ(Lines(reference.out).size(), 34u) << reference.out;

  {
    platform::registry::Registry registry(root_ / "registry.txt");
    const std::string classes = "HKEY_CLASSES_ROOT\\CLSID";
    int dropped = 0, seen = 0;
    for (const std::string& clsid : registry.SubKeys(classes)) {
      auto typeLib = registry.GetString(classes + "\\" + clsid + "\\TypeLib", "");
      if (typeLib && *typeLib == kToolLibraryId && seen++ % 2 == 0) {
        registry.DeleteKey(classes + "\\" + clsid);
        ++dropped;
      }
    }
    ASSERT_GE(dropped, 17);
  }
  const Result mended = Run("--list");
  EXPECT_EQ(mended.status, 0);
  EXPECT_EQ(mended.out, reference.out);

  const std::vector<std::string> registration{std::string(VARNELL_LIB_DIR) + "/libBkEdit.so"};
  FreshRegistry();
  const auto start = std::chrono::steady_clock::now();
  int status = 0;
  ::waitpid(Start("regsvr", registration), &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const auto whole = std::chrono::steady_clock::now() - start;
  constexpr int kKills = 8;
  for (int k = 1; k <= kKills; ++k) {
    SCOPED_TRACE("killed after " + std::to_string(k) + "/" + std::to_string(kKills + 1) + " of a registration's time");
    FreshRegistry();
    pid_t pid = Start("regsvr", registration);
    std::this_thread::sleep_for(whole * k / (kKills + 1));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    const Result after = Run("--list");
    EXPECT_EQ(after.status, 0);
    EXPECT_EQ(after.out, reference.out);
  }
}

// The process key goes when benchkit is stopped by SIGINT or SIGTERM (then
// ended by the signal, as it would have been), and a start removes the keys
// of processes that no longer run, leaving those of running ones.
TEST_F(BenchkitTest, TheProcessKeyGoesOnAStopSignalOrAtTheNextStart) {
  const std::string session = (root_ / "session.fifo").string();
  ASSERT_EQ(::mkfifo(session.c_str(), 0600), 0);
  for (int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal == SIGINT ? "SIGINT" : "SIGTERM");
    pid_t pid = Start("benchkit", {"--run", "BkClean", "--play", session});
    // benchkit opens its session once its key is made, and waits for the lines.
    int fifo = -1;
    for (int tries = 0; fifo < 0 && tries < 6000; ++tries) {
      fifo = ::open(session.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fifo < 0) {
        ASSERT_EQ(errno, ENXIO);
        ASSERT_EQ(::waitpid(pid, nullptr, WNOHANG), 0) << "benchkit ended before reading its session";
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    }
    ASSERT_GE(fifo, 0);
    const std::string key = std::string(kBenchkitKey) + "\\" + std::to_string(pid);
    EXPECT_TRUE(platform::registry::Registry(root_ / "registry.txt").KeyExists(key + "\\Settings"));
    ::kill(pid, signal);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(fifo);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    platform::registry::Registry registry(root_ / "registry.txt");
    EXPECT_FALSE(registry.KeyExists(key));
    EXPECT_TRUE(registry.KeyExists(std::string(kBenchkitKey) + "\\Default\\Settings"));
  }

  pid_t ended = ::fork();
  if (ended == 0) ::_exit(0);
  ::waitpid(ended, nullptr, 0);
  const std::string endedKey = std::string(kBenchkitKey) + "\\" + std::to_string(ended) + "\\Settings";
  const std::string runningKey = std::string(kBenchkitKey) + "\\" + std::to_string(getpid()) + "\\Settings";
  {
    platform::registry::Registry registry(root_ / "registry.txt");
    registry.SetDword(endedKey, "ToolCurrentlyRunning", 1);
    registry.SetDword(runningKey, "ToolCurrentlyRunning", 1);
  }
  ASSERT_EQ(Run("--list").status, 0);
  platform::registry::Registry registry(root_ / "registry.txt");
  EXPECT_FALSE(registry.KeyExists(std::string(kBenchkitKey) + "\\" + std::to_string(ended)));
  EXPECT_TRUE(registry.KeyExists(runningKey));
}

}  // namespace
