// What goes around the doors (docs/architecture.md, "Writing"): a name two
// processes make at once, and the doors' own entries (staging folders,
// temporaries, journals, held names), which no listing shows.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "CoverageFixtures.h"
#include "FolderSnapshot.h"
#include "TempFolder.h"
#include "VmacWorkspaceFixture.h"
#include "platform/files/Paths.h"
#include "platform/files/WholeFile.h"
#include "platform/rt/Text.h"
#include "platform/workspace/AtomicFile.h"
#include "platform/workspace/DatasetUpdate.h"

namespace geotest {
namespace doors_test {

using varnell::testing::FolderSnapshot;
using varnell::testing::Joined;

int killAtPublishStep = 0;


// The id of a process that is gone.
long DeadPid() {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  ::waitpid(pid, nullptr, 0);
  return pid;
}

class Doors : public varnell::testing::VmacWorkspaceTest {
 protected:
  void SetUp() override {
    VmacWorkspaceTest::SetUp();
    if (HasFatalFailure()) return;
    MakeLineCover(w / "ln", {{{0, 0}, {10, 0}}, {{0, 5}, {10, 5}}});
  }
  // `line` run in a child process killed after step `step` of what it publishes.
  void RunKilledAt(const std::string& line, int step) {
    killAtPublishStep = step;
    const pid_t pid = ::fork();
    if (pid == 0) {
      ws::SetUpdateStepHook([](int n) {
        if (n == killAtPublishStep) ::kill(::getpid(), SIGKILL);
      });
      ::_exit(engine.Execute(line).severity);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status));
  }
};

// After a copy killed before its publish, its staging folder and held name
// are left in the workspace (removed by the next writer there); an update
// left its journal and a new file in the coverage. No listing shows any of
// them: [listfile] of folders, of files, of everything, inside the coverage.
TEST_F(Doors, ListingsShowNoneOfTheDoorsOwnEntries) {
  RunKilledAt("copy ln big2", 1);
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(w.Folder())) left.push_back(e.path().filename().string());
  ASSERT_TRUE(std::any_of(left.begin(), left.end(), [](const std::string& n) { return n.rfind(".big2.tmp-", 0) == 0; }));
  std::ofstream(w / "ln" / ".update-99999") << "UPDATE 1 99999\narc.geo\n";
  std::ofstream(w / "ln" / "arc.geo.update-99999") << "new\n";
  std::ofstream(w / ".roads.tmp-99999-1") << "half\n";
  std::ofstream(w / "notes.txt") << "mine\n";
  fs::create_directory(w / "mine");
  const std::vector<std::pair<std::string, std::string>> listings = {
      {"[listfile * -directory]", "info ln mine"},
      {"[listfile *]", "notes.txt"},
      {"[listfile * -file]", "notes.txt"},
      {"[listfile ln\\*]", "aat.tdf arc.geo bnd.tdf tic.tdf"},
      {"[listfile .* -directory]", ""},
      {"[listfile .*]", ""},
  };
  for (const auto& [listing, names] : listings) {
    SCOPED_TRACE(listing);
    ASSERT_EQ(Run("&sv l = " + listing).severity, 0);
    EXPECT_EQ(Var("l"), names);
  }
}

// Two processes making one name in two letter cases at once: the name is
// held from the door's opening to its publish, so one makes it and the
// other is refused naming it; never two folders whose names differ in case.
// Each process is started once and makes its name 50 times, both told to
// start together each time.
TEST_F(Doors, TwoProcessesMakingOneNameInTwoCasesMakeOne) {
  const std::vector<std::string> names = {"Roads", "roads"};
  struct Child {
    pid_t pid;
    int go, done;  // the parent's ends
  };
  struct Children : std::vector<Child> {
    // Each told to stop, and waited for, whatever the test found.
    ~Children() {
      for (const auto& child : *this) {
        ::close(child.go);
        ::close(child.done);
        int status = 0;
        ::waitpid(child.pid, &status, 0);
      }
    }
  } children;
  for (const auto& name : names) {
    int go[2], done[2];
    ASSERT_EQ(::pipe(go), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(go[1]);
      ::close(done[0]);
      for (const auto& other : children) {
        ::close(other.go);
        ::close(other.done);
      }
      for (char c; ::read(go[0], &c, 1) == 1;) {
        const auto r = engine.Execute("copy ln " + name);
        std::string said = std::to_string(r.severity) + Joined(r);
        std::replace(said.begin(), said.end(), '\n', '|');
        said += '\n';
        if (::write(done[1], said.data(), said.size()) != static_cast<ssize_t>(said.size())) break;
      }
      ::_exit(0);
    }
    ::close(go[0]);
    ::close(done[1]);
    children.push_back({pid, go[1], done[0]});
  }
  auto answer = [](int fd) {
    std::string said;
    for (char c; ::read(fd, &c, 1) == 1 && c != '\n';) said += c;
    return said;
  };
  for (int round = 0; round < 50 && !HasFailure(); ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    for (const auto& child : children) ASSERT_EQ(::write(child.go, "g", 1), 1);
    std::vector<std::string> said;
    for (const auto& child : children) said.push_back(answer(child.done));
    std::vector<std::string> made;
    for (const auto& e : fs::directory_iterator(w.Folder()))
      if (platform::rt::SameText(e.path().filename().string(), "roads")) made.push_back(e.path().filename().string());
    ASSERT_EQ(made.size(), 1u);
    const size_t refused = made[0] == names[0] ? 1 : 0;
    EXPECT_EQ(said[1 - refused], "0");
    EXPECT_EQ(said[refused].substr(0, 1), "2");
    EXPECT_NE(said[refused].find(names[refused] + " already exists"), std::string::npos) << said[refused];
    fs::remove_all(w / made[0]);
    for (const auto& e : fs::directory_iterator(w.Folder()))
      EXPECT_FALSE(ws::IsDoorEntry(e.path().filename().string())) << e.path();
  }
}

// A journal is followed only when every line names a file of its own
// dataset, and only when its writer is of this machine: one naming "..", an
// absolute path, another coverage's file or a table of no dataset, and one
// of another machine's process, are left as they are, and so is everything
// else, whether a listing, a read or a write meets them; each says so naming
// the journal (a write is refused). A journal of the old form, naming only
// the coverage's own table, is still followed.
TEST_F(Doors, AJournalNamesOnlyItsOwnDataset) {
  MakeLineCover(w / "lnz", {{{0, 0}, {10, 0}}});
  MakeLineCover(w / "other", {{{0, 0}, {5, 0}}});
  std::ofstream(w / "info" / "tab1.tdf") << "INFO 1\nITEMS 1\nA 4 5 B 0\nRECORDS 1\n1\n";
  std::ofstream(w / "info" / "lnz.xtr.tdf") << "INFO 1\nITEMS 1\nA 4 5 B 0\nRECORDS 1\n2\n";
  const std::string dead = std::to_string(DeadPid()), elsewhere = std::to_string(::getpid());
  std::ofstream(w / "info" / ("tab1.tdf.update-" + dead)) << "replaced\n";
  std::ofstream(w / "keep.txt") << "keep\n";
  const varnell::testing::TempFolder outside("outside");
  std::ofstream(outside.Path() / "secret.txt") << "secret\n";
  struct Case {
    std::string name, journal, content;
  };
  const std::vector<Case> cases = {
      {"..", ".update", "DELETE 1 " + dead + "\n../keep.txt\n"},
      {"an absolute path", ".update", "DELETE 1 " + dead + "\n" + (outside.Path() / "secret.txt").string() + "\n"},
      {"a table of no dataset", ".update", "DELETE 1 " + dead + "\n../info/tab1.tdf\n"},
      {"a table replaced", ".update", "UPDATE 1 " + dead + "\n../info/tab1.tdf\n"},
      {"another coverage's file", ".update", "DELETE 1 " + dead + "\n../other/arc.geo\n"},
      {"another coverage's table", ".update", "UPDATE 1 " + dead + "\n../info/other.aat.tdf\narc.geo\n"},
      {"another machine's deletion", ".update", "DELETE 1 " + elsewhere + " gis-elsewhere\n../info/lnz.xtr.tdf\n"},
      {"another machine's update", ".update-" + elsewhere + "@0a1b2c3d", "UPDATE 1 " + elsewhere + " gis-elsewhere\narc.geo\n"},
  };
  const std::vector<std::string> meetings = {"&sv l = [listfile * -cover]", "&describe lnz", "build lnz line"};
  for (const auto& c : cases)
    for (const auto& meeting : meetings) {
      SCOPED_TRACE(c.name + ", met by " + meeting);
      std::ofstream(w / "lnz" / c.journal) << c.content;
      if (c.name == "another machine's update") std::ofstream(w / "lnz" / ("arc.geo.update-" + elsewhere + "@0a1b2c3d")) << "new\n";
      const auto before = FolderSnapshot(w.Folder());
      const auto r = Run(meeting);
      EXPECT_EQ(FolderSnapshot(w.Folder()), before);
      EXPECT_EQ(platform::files::ReadWholeFile(outside.Path() / "secret.txt"), "secret\n");
      // A listing of coverages looks for deletions only.
      if (c.journal == ".update" || meeting.rfind("&sv", 0) != 0) {
        EXPECT_NE(Joined(r).find("journal lnz/" + c.journal), std::string::npos) << Joined(r);
      }
      if (meeting.rfind("build", 0) == 0) {
        EXPECT_EQ(r.severity, 2) << Joined(r);
      }
      for (const auto& e : fs::directory_iterator(w / "lnz"))
        if (ws::IsDoorEntry(e.path().filename().string())) fs::remove(e.path());
    }
  // The old form ("DELETE 1 <pid>", no host) of a writer of this machine that
  // is gone, naming the coverage's own table: the deletion is finished.
  std::ofstream(w / "lnz" / ".update") << "DELETE 1 " + dead + "\n../info/lnz.xtr.tdf\n";
  const auto r = Run("&sv l = [listfile * -cover]");
  EXPECT_EQ(Var("l"), "ln other") << Joined(r);
  EXPECT_FALSE(fs::exists(w / "lnz"));
  EXPECT_FALSE(fs::exists(w / "info" / "lnz.xtr.tdf"));
  EXPECT_TRUE(fs::exists(w / "info" / "tab1.tdf"));
}

// A person maps drives to say where the programs may work: a write or a
// delete whose path really leads off every mapped drive, through a folder
// link in the workspace, is refused naming where it leads, by every kind of
// door (a new dataset, a new table, a dataset changed or deleted, a text
// file, a file deleted); nothing outside is touched, nor the workspace.
TEST_F(Doors, NothingIsWrittenOffTheMappedDrives) {
  const varnell::testing::TempFolder outside("outside");
  const fs::path away = outside.Path() / "ws";
  ws::Workspace::Create(away);
  MakeLineCover(away / "cov", {{{0, 0}, {10, 0}}});
  std::ofstream(away / "secret.txt") << "secret\n";
  std::ofstream(away / "info" / "t.tdf") << "INFO 1\nITEMS 1\nA 4 5 B 0\nRECORDS 1\n1\n";
  std::ofstream(w / "info" / "t.tdf") << "INFO 1\nITEMS 1\nA 4 5 B 0\nRECORDS 1\n1\n";
  std::ofstream(w / "gen.txt") << "text\n";
  fs::create_directory_symlink(away, w / "out");
  fs::create_directory_symlink(away / "cov", w / "outcov");
  auto map = platform::files::DriveMap::Empty();
  map.SetDrive('W', w.Folder());
  platform::files::SetDriveMap(map);
  ASSERT_EQ(Run("workspace W:\\").severity, 0);
  const std::vector<std::string> lines = {
      "copy ln out\\x",           "copyinfo t out\\t4",         "build outcov line",   "kill outcov",
      "&sys copy gen.txt out\\x.txt", "listoutput out\\l.txt init", "&sys del out\\secret.txt", "&sys del out\\info\\t.tdf",
  };
  const auto before = FolderSnapshot(w.Folder()), outsideBefore = FolderSnapshot(outside.Path());
  for (const auto& line : lines) {
    SCOPED_TRACE(line);
    const auto r = Run(line);
    EXPECT_EQ(r.severity, 2) << Joined(r);
    EXPECT_NE(Joined(r).find(outside.Path().string()), std::string::npos) << Joined(r);
    EXPECT_NE(Joined(r).find("which lies on no mapped drive"), std::string::npos) << Joined(r);
    EXPECT_EQ(FolderSnapshot(w.Folder()), before);
    EXPECT_EQ(FolderSnapshot(outside.Path()), outsideBefore);
  }
  platform::files::SetDriveMap(platform::files::DriveMap());
}

}  // namespace doors_test
}  // namespace geotest
