// Every program reads its settings through one place, which refuses a value
// it cannot use at the program's start: the table of every setting, a bad
// value of it and every program. Each refusal names the setting, the value
// and what to do, ends with the program's documented status, and touches
// nothing (no registry file is made).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "TempFolder.h"
#include "platform/rt/Settings.h"

namespace fs = std::filesystem;
using testing::HasSubstr;
using varnell::testing::ProgramRun;
using varnell::testing::RunAll;

namespace {

class SettingsTest : public testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(root_ / "session.txt") << "click frmSplash.Label7\n";
    std::ofstream(root_ / "afile") << "x";
    fs::create_directories(root_ / "c");
  }

  varnell::testing::TempFolder temp_{"settings"};
  fs::path root_ = temp_.Path();
};

struct Program {
  const char* name;
  std::vector<std::string> args;  // a run that would otherwise go ahead
  int status;                     // its documented status for a wrong setting
};

// Every program, with a run that would otherwise go ahead.
std::vector<Program> EveryProgram(const fs::path& root) {
  const std::string lib = VARNELL_LIB_DIR;
  return {
      {"tributa", {"--play", (root / "session.txt").string()}, 3},
      {"benchkit", {"--list"}, 3},
      {"vmac", {"&type 1"}, 2},
      {"reg", {"add", "HKCU\\Software\\Varnell", "/v", "x", "/d", "1"}, 1},
      {"regsvr", {lib + "/libvask.so"}, 1},
      {"automate", {"Varnell.Vask", "GetVariable", "x"}, 1},
  };
}

TEST_F(SettingsTest, EveryProgramRefusesEveryWrongSettingAtItsStart) {
  const std::vector<Program> programs = EveryProgram(root_);
  struct Bad {
    const char* setting;
    std::string value;
    const char* problem;  // what the refusal says is wrong
  };
  const std::vector<Bad> bad = {
      {"VARNELL_REGISTRY", root_.string(), "names a folder, not a file"},
      {"VARNELL_DRIVES", "W=/tmp;bogus", "drive map entry without \"=\": \"bogus\""},
      {"VARNELL_ENGINE", "bogus", "names no interpreter engine"},
      {"VARNELL_LOCKS", "locks", "is not an absolute path"},
      {"VARNELL_DECIMAL_SEPARATOR", ";", "is not a decimal separator"},
      {"VARNELL_RUN_WAIT", "soon", "is not a number of seconds"},
      {"VARNELL_RUN_BARRIER", (root_ / "afile").string(), "names a file, not a folder"},
      {"VARNELL_PACE", "-5", "is not a whole number of milliseconds"},
      {"VARNELL_JOB_SPOOL", (root_ / "afile" / "jobs").string(), "afile is a file, not a folder"},
      {"VARNELL_KEYFILE", root_.string(), "names a folder, not a file"},
      {"VARNELL_JOB_LOG", root_.string(), "names a folder, not a file"},
      {"VARNELL_DOOR_LOG", root_.string(), "names a folder, not a file"},
  };
  // The table holds every setting there is.
  std::set<std::string> covered;
  for (const Bad& b : bad) covered.insert(b.setting);
  for (const std::string& name : platform::rt::SettingNames()) EXPECT_TRUE(covered.count(name)) << name << " has no case";

  std::vector<ProgramRun> runs;
  for (const Bad& b : bad) {
    for (const Program& p : programs) {
      ProgramRun run;
      run.program = p.name;
      run.args = p.args;
      run.environment = {{"VARNELL_REGISTRY", (root_ / "registry.txt").string()},
                         {"VARNELL_DRIVES", "C=" + (root_ / "c").string()}};
      run.environment[b.setting] = b.value;
      run.folder = root_;
      runs.push_back(std::move(run));
    }
  }
  RunAll(runs);
  size_t i = 0;
  for (const Bad& b : bad) {
    for (const Program& p : programs) {
      const ProgramRun& run = runs[i++];
      SCOPED_TRACE(std::string(p.name) + " with " + b.setting + "=" + b.value);
      EXPECT_EQ(run.status, p.status) << run.err;
      const std::string said = std::string(p.name) + ": " + b.setting + "='" + b.value + "': ";
      EXPECT_EQ(run.err.rfind(said, 0), 0u) << run.err;
      EXPECT_THAT(run.err, HasSubstr(b.problem));
      // And what to do: the remedy after the problem, on the one line.
      EXPECT_THAT(run.err, testing::MatchesRegex("[^\n]*; [^\n]*(unset it|docs/)[^\n]*\n"));
      EXPECT_EQ(run.out, "");
    }
  }
  EXPECT_FALSE(fs::exists(root_ / "registry.txt")) << "a program refused at its start wrote the registry";
}

// A variable named like a setting that is none (misspelt) is refused as a
// wrong setting, naming the nearest setting, where it was passed over and
// the default used (a reg add then wrote the default registry). The
// registry named by the misspelt name is not written either.
TEST_F(SettingsTest, AMisspeltSettingIsNamedWithTheNearestSetting) {
  struct Misspelt {
    const char* name;
    const char* nearest;
  };
  const std::vector<Misspelt> misspelt = {
      {"VARNELL_REGISTERY", "VARNELL_REGISTRY"},
      {"VARNELL_DRIVE", "VARNELL_DRIVES"},
      {"VARNELL_LOCK", "VARNELL_LOCKS"},
      {"VARNELL_decimal_separator", "VARNELL_DECIMAL_SEPARATOR"},
      {"VARNELL_JOBSPOOL", "VARNELL_JOB_SPOOL"},
  };
  const std::vector<Program> programs = EveryProgram(root_);
  std::vector<ProgramRun> runs;
  for (const Misspelt& m : misspelt) {
    for (const Program& p : programs) {
      ProgramRun run;
      run.program = p.name;
      run.args = p.args;
      run.environment = {{"VARNELL_DRIVES", "C=" + (root_ / "c").string()},
                         {m.name, (root_ / "registry.txt").string()},
                         {"XDG_CONFIG_HOME", (root_ / "config").string()},  // the default registry's folder
                         {"VARNELL_UNUSED_EMPTY", ""}};  // empty: unset, as any setting's empty value
      run.folder = root_;
      runs.push_back(std::move(run));
    }
  }
  RunAll(runs);
  size_t i = 0;
  for (const Misspelt& m : misspelt) {
    for (const Program& p : programs) {
      const ProgramRun& run = runs[i++];
      SCOPED_TRACE(std::string(p.name) + " with " + m.name);
      EXPECT_EQ(run.status, p.status) << run.err;
      EXPECT_EQ(run.err, std::string(p.name) + ": " + m.name + "='" + (root_ / "registry.txt").string() +
                             "': names no setting of these programs; did you mean " + m.nearest +
                             "? Rename it, or unset it (docs/settings.md lists the settings)\n");
      EXPECT_EQ(run.out, "");
    }
  }
  EXPECT_FALSE(fs::exists(root_ / "registry.txt"));
  EXPECT_FALSE(fs::exists(root_ / "config")) << "the default registry was written";
}

// A disk that takes no more than 1 KB a file (a full disk, as the file size
// limit gives it: the write fails and says so) at the first run: each
// program that registers says why the registration failed, naming the
// registry file and the cause, and leaves nothing beside the file (no lock,
// no temporary file); a registry there stays as it was.
TEST_F(SettingsTest, AFullDiskAtTheFirstRunNamesTheCauseAndTheRegistry) {
  const std::string lib = VARNELL_LIB_DIR;
  struct Case {
    const char* program;
    std::vector<std::string> args;
    int status;
    std::string said;  // before the registry's own error
    bool seeded;       // a registry of 2 KB is there before
  };
  const std::vector<Case> cases = {
      {"benchkit", {"--list"}, 3, "benchkit: Registering " + lib + "/libvask.so failed with code 0x80040201: ", false},
      {"tributa", {"--play", (root_ / "session.txt").string()}, -1,
       "tributa: registering " + lib + "/libvask.so failed: ", false},
      {"regsvr", {lib + "/libvask.so"}, 5, "regsvr: ", false},
      {"reg", {"add", "HKCU\\Software\\Varnell", "/v", "x", "/d", "1"}, 1, "ERROR: ", true},
  };
  std::vector<ProgramRun> runs;
  uintmax_t seededSize = 0;
  for (size_t i = 0; i < cases.size(); ++i) {
    const fs::path folder = root_ / ("run" + std::to_string(i));
    fs::create_directories(folder);
    if (cases[i].seeded) {
      std::ofstream registry(folder / "registry.txt");
      registry << "VARNELL REGISTRY 1\n";
      for (int k = 0; k < 40; ++k) registry << "[HKEY_CURRENT_USER\\Software\\Seed" << k << "]\n\"v\"=\"" << std::string(20, 'x') << "\"\n";
      registry.close();
      seededSize = fs::file_size(folder / "registry.txt");
    }
    ProgramRun run;
    run.program = "/bin/bash";
    run.args = {"-c", "trap '' XFSZ; ulimit -f 1; exec \"$0\" \"$@\"", std::string(VARNELL_BIN_DIR) + "/" + cases[i].program};
    run.args.insert(run.args.end(), cases[i].args.begin(), cases[i].args.end());
    run.environment = {{"VARNELL_REGISTRY", (folder / "registry.txt").string()}};
    run.folder = folder;
    runs.push_back(std::move(run));
  }
  RunAll(runs);
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const ProgramRun& run = runs[i];
    const fs::path folder = root_ / ("run" + std::to_string(i));
    SCOPED_TRACE(c.program);
    if (c.status >= 0) {
      EXPECT_EQ(run.status, c.status) << run.err;
    }
    EXPECT_THAT(run.err + run.out, HasSubstr(c.said + (folder / "registry.txt").string() +
                                             ": cannot write registry.txt.tmp beside it: File too large; "
                                             "the registry is left as it was"));
    EXPECT_FALSE(fs::exists(folder / "registry.txt.lock"));
    EXPECT_FALSE(fs::exists(folder / "registry.txt.tmp"));
    EXPECT_EQ(fs::exists(folder / "registry.txt"), c.seeded);
    if (c.seeded) {
      EXPECT_EQ(fs::file_size(folder / "registry.txt"), seededSize);
    }
  }
}

}  // namespace
