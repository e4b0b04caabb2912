// What the programs say about their command line: every benchmark program's
// --help (what it measures and its usage, status 0) and an option it does not
// know (named before the usage, status 2); tributa's --help among other words,
// and --play without its file.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "TempFolder.h"

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::StartsWith;
using varnell::testing::ProgramRun;
using varnell::testing::RunAll;

namespace {

// Reads the benchmark program names from the comma-separated build macro, so "a,b" gives {"a",
// "b"}; without the macro the list is empty and the size check at the end fails.
std::vector<std::string> BenchmarkPrograms() {
  std::vector<std::string> names;
#ifdef VARNELL_BENCHMARK_PROGRAMS
  std::istringstream list(VARNELL_BENCHMARK_PROGRAMS);
  for (std::string name; std::getline(list, name, ',');) names.push_back(name);
#endif
  return names;
}

TEST(CommandLines, EveryBenchmarkProgramAnswersHelpAndNamesAnUnknownOption) {
  varnell::testing::TempFolder temp("command-lines");
  std::vector<ProgramRun> runs;
  const std::vector<std::string> programs = BenchmarkPrograms();
  for (const std::string& name : programs)
    for (const char* arg : {"--help", "--bogus"}) {
      ProgramRun run;
      run.program = name;
      run.args = {arg};
      // RunAll drops the shell's own QT_QPA_PLATFORM, so offscreen is given here.
      run.environment = {{"QT_QPA_PLATFORM", "offscreen"}};
      run.folder = temp.Path();
      runs.push_back(std::move(run));
    }
  RunAll(runs);
  for (const ProgramRun& run : runs) {
    // Names the program and option in any failure, since one loop checks every run.
    SCOPED_TRACE(run.program + " " + run.args[0]);
    if (run.args[0] == "--help") {
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_THAT(run.out, StartsWith(run.program + ": "));
      EXPECT_THAT(run.out, HasSubstr("\nusage: " + run.program + " [--benchmark_filter=REGEX]"));
    } else {
      EXPECT_EQ(run.status, 2) << run.out;
      EXPECT_THAT(run.err, StartsWith(run.program + ": unknown option '--bogus'\nusage: " + run.program));
      // An empty standard output means the unknown option stopped the program before it measured
      // anything.
      EXPECT_EQ(run.out, "") << "it ran";
    }
  }
  // Checked last so that a short list still reports each run above it.
  EXPECT_GE(programs.size(), 9u) << "a test build builds the benchmarks (VARNELL_BENCHMARKS)";
}

TEST(CommandLines, TributaAnswersHelpAmongOtherWordsAndSaysWhatPlayLacks) {
  varnell::testing::TempFolder temp("command-lines");
  std::vector<ProgramRun> runs;
  // The first two runs ask for help among other words, even after "--play x"; the last two give
  // "--play" with no file, or with "--show" where the file would be.
  for (std::vector<std::string> args : {std::vector<std::string>{"--help", "extra"}, {"--play", "x", "-h"},
                                        {"--play"}, {"--play", "--show"}}) {
    ProgramRun run;
    run.program = "tributa";
    run.args = args;
    run.environment = {{"VARNELL_REGISTRY", (temp.Path() / "registry.txt").string()}};
    run.folder = temp.Path();
    runs.push_back(std::move(run));
  }
  RunAll(runs);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(runs[i].status, 0) << runs[i].err;
    EXPECT_THAT(runs[i].out, StartsWith("tributa: the forest watershed modelling program"));
  }
  // Runs 2 and 3 are the two "--play" runs without a session file.
  for (size_t i = 2; i < runs.size(); ++i) {
    EXPECT_EQ(runs[i].status, 2);
    EXPECT_THAT(runs[i].err, StartsWith("tributa: --play needs the session file to play\nusage: tributa"));
  }
  // The registry named in the environment must not exist afterwards: none of these runs creates
  // it.
  EXPECT_FALSE(fs::exists(temp.Path() / "registry.txt"));
}

}  // namespace
