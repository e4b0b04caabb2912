// The vmac program run as a user runs it: arguments, the standard input, its
// printout and exit status, over a private drive C: holding a copy of the
// fixture workspace.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

#include "HeldElsewhere.h"
#include "TempFolder.h"

namespace fs = std::filesystem;
using testing::HasSubstr;

extern char** environ;

namespace {

struct Outcome {
  int status = -1;
  std::string out, err;
};

class VmacToolTest : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root_ / "c");
    fs::copy(fs::path(VARNELL_FIXTURES) / "workspace" / "ws1", root_ / "c" / "ws", fs::copy_options::recursive);
    setenv("VARNELL_DRIVES", ("C=" + (root_ / "c").string()).c_str(), 1);
  }
  void TearDown() override {
    unsetenv("VARNELL_DRIVES");
  }

  // Starts vmac with the arguments and the text as its standard input, from
  // another folder than the workspace's; Finish waits for it to end.
  pid_t Start(std::vector<std::string> args, const std::string& input = "") {
    std::ofstream(root_ / "in.txt", std::ios::binary) << input;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, (root_ / "in.txt").c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, (root_ / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, (root_ / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addchdir_np(&actions, root_.c_str());
    args.insert(args.begin(), VMAC_PROGRAM);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, VMAC_PROGRAM, &actions, nullptr, argv.data(), environ) != 0) pid = 0;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
  }
  Outcome Finish(pid_t pid) {
    Outcome outcome;
    if (pid != 0) {
      int status = 0;
      waitpid(pid, &status, 0);
      outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    outcome.out = Read(root_ / "out.txt");
    outcome.err = Read(root_ / "err.txt");
    return outcome;
  }
  Outcome Vmac(std::vector<std::string> args, const std::string& input = "") {
    return Finish(Start(std::move(args), input));
  }
  static std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::set<std::string> Listing() {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(root_ / "c")) names.insert(entry.path().string());
    return names;
  }

  varnell::testing::TempFolder temp_{"vmactool"};
  fs::path root_ = temp_.Path();
};

// The workspace given with -w is only a path: a name holding ";", "[" or
// "&" runs nothing and names a folder like any other.
TEST_F(VmacToolTest, TheWorkspaceIsOnlyAPath) {
  std::ofstream(root_ / "c" / "ws" / "notes.txt") << "kept\n";
  const auto before = Listing();
  Outcome del = Vmac({"-w", "C:\\ws;&sys del notes.txt", "&type ran"});
  EXPECT_EQ(del.status, 2) << del.out;
  EXPECT_THAT(del.err, HasSubstr("is not a workspace"));
  EXPECT_EQ(del.out, "");
  Outcome open = Vmac({"-w", "C:\\ws\\[open x s -write]", "&type ran"});
  EXPECT_EQ(open.status, 2) << open.out;
  EXPECT_EQ(Listing(), before);
  EXPECT_EQ(Read(root_ / "c" / "ws" / "notes.txt"), "kept\n");

  for (const std::string name : {"a;b", "c[d]"}) {
    fs::create_directories(root_ / "c" / name / "info");
    Outcome o = Vmac({"-w", "C:\\" + name, "workspace"});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, "[0] workspace\n  Workspace: C:\\" + name + "\n");
  }
}

// Input queued with -p is read by the line after it; a -p after the last line
// would be read by none, so the call is refused and nothing runs.
TEST_F(VmacToolTest, InputQueuedAfterTheLastLineIsRefused) {
  Outcome refused = Vmac({"-w", "C:\\ws", "&type ran", "-p", "q"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err, "vmac: -p q: no line follows to read it (put -p before its line)\n");

  Outcome read = Vmac({"-w", "C:\\ws", "-p", "q", "tables", "&type ran"});
  EXPECT_EQ(read.status, 0) << read.out;
  EXPECT_EQ(read.out, "[0] tables\n[0] &type ran\n  ran\n");
}

// A line that an error stops takes the unread queued input with it, whatever
// stopped it: the next line's command finds none of it.
TEST_F(VmacToolTest, AnErrorDiscardsTheQueuedInput) {
  struct Case {
    const char* what;
    std::vector<std::string> input;  // queued before the failing line, before what the next command would read
    const char* line;
    const char* message;  // a part of the failing line's last message
  };
  const Case cases[] = {
      {"an unknown command", {}, "frobnicate roads", "Unknown command or not available in this interpreter: frobnicate"},
      {"a command refused before it reads its input", {}, "generate roads", "roads already exists"},
      {"a name the name checks refuse", {}, "generate 9lives", "Invalid coverage name '9lives'"},
      {"a command that fails after reading part of its input", {"nosuch", "end"}, "append newcov line all", "nosuch does not exist"},
      {"a table command that fails", {}, "dropitem nosuch out VAL", "Table nosuch does not exist"},
      {"a failing script", {}, "&r missing", "Script missing does not exist"},
      {"an error inside a dialogue", {}, "tables; &type %nosuch%", "nosuch"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = {"-w", "C:\\ws"};
    std::vector<std::string> input = c.input;
    input.insert(input.end(), {"&sv seen = queued", "q"});
    for (const std::string& line : input) args.insert(args.end(), {"-p", line});
    args.insert(args.end(), {c.line, "tables", "-v", "seen"});
    Outcome o = Vmac(args);
    EXPECT_EQ(o.status, 2) << o.out << o.err;
    EXPECT_THAT(o.out, testing::StartsWith(std::string("[2] ") + c.line + "\n"));
    const size_t next = o.out.find("[0] tables\n");
    ASSERT_NE(next, std::string::npos) << o.out;
    EXPECT_THAT(o.out.substr(0, next), HasSubstr(c.message));
    EXPECT_EQ(o.out.substr(next), "[0] tables\nseen: undefined variable\n");
  }
}

// A line of the standard input longer than 1 MB is refused with severity 2,
// never read whole and never passed over in silence; the lines after it run.
TEST_F(VmacToolTest, OverlongInputLinesAreRefusedAndTheRestRuns) {
  std::string input = "&type first\r\n" + std::string(3 << 20, 'x') + "\n&type after\n";
  Outcome o = Vmac({"-w", "C:\\ws"}, input);
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.out, "[0] &type first\n  first\n[2] " + std::string(40, 'x') +
                       "...\n  Line too long (more than 1048576 characters)\n[0] &type after\n  after\n");
}

// Found by fuzzing the table commands: a NUL in a copy line cut the name to
// the workspace folder itself, which passed as a coverage and was copied into
// its own staging folder. The line is refused and the workspace is unchanged.
TEST_F(VmacToolTest, NulInACopyLineIsRefusedAndChangesNothing) {
  auto before = Listing();
  std::string input = std::string("copy \0 newcov\ncopy roads\0 newcov\n&type after\n", 45);
  Outcome o = Vmac({"-w", "C:\\ws"}, input);
  EXPECT_EQ(o.status, 2);
  // The echoed line shows the NUL escaped, as messages do.
  EXPECT_EQ(o.out, std::string("[2] copy \\x00 newcov\n") +
                       "  A statement cannot hold a control character (code 0 at position 6)\n" +
                       std::string("[2] copy roads\\x00 newcov\n") +
                       "  A statement cannot hold a control character (code 0 at position 11)\n"
                       "[0] &type after\n  after\n");
  EXPECT_EQ(Listing(), before);
}

// A broken coverage is named by the path the user gave, not by the folder
// the drive maps to.
TEST_F(VmacToolTest, MessagesNameTheCoverageAsTheUserDid) {
  fs::copy(root_ / "c" / "ws" / "roads", root_ / "c" / "ws" / "bad", fs::copy_options::recursive);
  std::ofstream(root_ / "c" / "ws" / "bad" / "arc.geo") << "ARCS 1\nARC 1 zz 2 0 0 50 2\n0 0\n50 0\n";
  Outcome o = Vmac({"-w", "C:\\ws", "clean C:\\ws\\bad"});
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.out, "[2] clean C:\\ws\\bad\n  Coverage bad: C:\\ws\\bad\\arc.geo: line 2: expected a whole number, found zz\n");
}

// A remote job asks for the network path of each drive: the share of the
// drive map that maps the drive's folder answers.
TEST_F(VmacToolTest, ConvertDriveToUncAnswersTheShare) {
  std::string c = (root_ / "c").string();
  setenv("VARNELL_DRIVES", ("C=" + c + ";\\\\gis\\cdrive=" + c).c_str(), 1);
  Outcome o = Vmac({"-v", ".uncpath", "&s .uncpath [show convertdrive2unc C:\\]"});
  EXPECT_EQ(o.status, 0) << o.out << o.err;
  EXPECT_EQ(o.out, "[0] &s .uncpath [show convertdrive2unc C:\\]\n.uncpath=\\\\gis\\cdrive\n");
}

// A line that waits for another process's hold on its dataset says so on the
// error output as the wait starts, not only among the line's messages once
// the wait is over; then it goes on when the hold goes.
TEST_F(VmacToolTest, ALineThatWaitsForADatasetSaysSoAsItStarts) {
  const fs::path roads = root_ / "c" / "ws" / "roads";
  std::optional<varnell::testing::HeldElsewhere> held(std::in_place, roads);
  const pid_t pid = Start({"-w", "C:\\ws", "kill roads"});
  ASSERT_NE(pid, 0);
  const std::string notice = "Waiting for roads: another process is updating it";
  // The hold is waited for up to two minutes: the notice comes long before.
  bool told = false;
  for (int i = 0; i < 300 && !told; ++i) {
    told = Read(root_ / "err.txt") == "vmac: " + notice + "\n";
    if (!told) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  int status = 0;
  const bool stillWaiting = waitpid(pid, &status, WNOHANG) == 0;
  held.reset();
  Outcome o = Finish(pid);
  EXPECT_TRUE(told) << o.err;
  EXPECT_TRUE(stillWaiting);
  EXPECT_EQ(o.status, 0) << o.out;
  EXPECT_EQ(o.err, "vmac: " + notice + "\n");
  EXPECT_EQ(o.out, "[0] kill roads\n  " + notice + "\n");
  EXPECT_FALSE(fs::exists(roads));
}

// What lies above a drive's root is on no drive: a drive whose root lies in
// the info folder of a workspace, in a grid beside its w001001.tdf, or in a
// coverage's folder is written like any other (a workspace made, a
// coverage copied in, a text file written), and the datasets above it are
// left as they were.
TEST_F(VmacToolTest, WhatLiesAboveADrivesRootIsNotJudged) {
  struct Case {
    const char* where;
    fs::path root;
  } cases[] = {
      {"in the info folder of a workspace", root_ / "c" / "ws" / "info" / "q"},
      {"in a grid beside its w001001.tdf", root_ / "c" / "ws" / "elev" / "q"},
      {"in a coverage's folder", root_ / "c" / "ws" / "soils" / "q"},
  };
  const auto before = Listing();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    fs::create_directories(c.root);
    setenv("VARNELL_DRIVES", ("C=" + (root_ / "c").string() + ";Q=" + c.root.string()).c_str(), 1);
    Outcome o = Vmac({"createworkspace Q:\\ws", "copy C:\\ws\\roads Q:\\ws\\roads", "&sys copy C:\\ws\\notes.txt Q:\\notes.txt",
                      "&describe Q:\\ws\\roads"});
    EXPECT_EQ(o.status, 0) << o.out << o.err;
    EXPECT_TRUE(fs::is_directory(c.root / "ws" / "info")) << o.out;
    EXPECT_TRUE(fs::is_regular_file(c.root / "ws" / "roads" / "arc.geo")) << o.out;
    EXPECT_TRUE(fs::is_regular_file(c.root / "notes.txt")) << o.out;
    fs::remove_all(c.root);
  }
  // Below the drive's root the rules hold as before: no workspace in its own info folder.
  const fs::path q = root_ / "c" / "ws" / "info" / "q";
  fs::create_directories(q);
  setenv("VARNELL_DRIVES", ("C=" + (root_ / "c").string() + ";Q=" + q.string()).c_str(), 1);
  Outcome o = Vmac({"createworkspace Q:\\ws", "createworkspace Q:\\ws\\info\\inner"});
  EXPECT_EQ(o.status, 2) << o.out;
  EXPECT_THAT(o.out, HasSubstr("it would lie in the info folder of ws"));
  fs::remove_all(q);
  EXPECT_EQ(Listing(), before);
}

// A Linux path that vmac -w takes as a program option is refused in a line,
// which names files by drive, with the drive path to write instead; an
// undefined variable asked for with -v has no "=" that would read as a value.
TEST_F(VmacToolTest, ALinuxPathInALineNamesItsDrivePath) {
  const std::string linux = (root_ / "c" / "mine").string();
  Outcome o = Vmac({"-w", (root_ / "c" / "ws").string(), "-v", "junk", "createworkspace " + linux, "createworkspace C:\\mine"});
  EXPECT_EQ(o.status, 2) << o.err;
  EXPECT_EQ(o.out, "[2] createworkspace " + linux + "\n  Not a path of a mapped drive: '" + linux +
                       "'; on a drive it is C:\\mine\n[0] createworkspace C:\\mine\njunk: undefined variable\n");
  EXPECT_TRUE(fs::is_directory(root_ / "c" / "mine" / "info"));
}

}  // namespace
