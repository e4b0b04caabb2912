// Replacing the files of a dataset as one, also when the writer dies half way.

#include "platform/workspace/DatasetUpdate.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <thread>
#include <type_traits>

#include "NewDatasets.h"
#include "TempFolder.h"
#include "platform/files/WholeFile.h"
#include "platform/workspace/AtomicFile.h"
#include "platform/workspace/Table.h"
#include "platform/workspace/Workspace.h"
#include "platform/workspace/WriteDoor.h"

using varnell::testing::NewCoverage;
using varnell::testing::NewGrid;

namespace fs = std::filesystem;

namespace platform::workspace {
namespace {

class TempWorkspace {
 public:
  TempWorkspace() { Workspace::Create(root_ / "ws"); }
  fs::path Root() const { return root_.Path(); }
  fs::path Ws() const { return root_ / "ws"; }

 private:
  varnell::testing::TempFolder root_{"update"};
};

void Put(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
std::string Get(const fs::path& file) { return fs::exists(file) ? platform::files::ReadWholeFile(file) : "<none>"; }

// Names in a folder that an update leaves behind while it runs.
std::vector<std::string> Leftovers(const fs::path& folder) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().find("update") != std::string::npos) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

int crashStep = 0;

// Runs f in a forked child that is killed right after update step n, as a
// crash there would end it. False when f finished before reaching step n.
bool KilledAtStep(int n, const std::function<void()>& f) {
  crashStep = n;
  pid_t pid = ::fork();
  if (pid == 0) {
    SetUpdateStepHook([](int step) {
      if (step == crashStep) ::kill(::getpid(), SIGKILL);
    });
    try {
      f();
    } catch (...) {
      ::_exit(2);
    }
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFSIGNALED(status)) return WTERMSIG(status) == SIGKILL;
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the update failed";
  return false;
}

// A writer without its door does not compile: nothing updates, deletes or
// stages a dataset by its path alone, and no door is made but through the
// rules (docs/architecture.md, "Writing").
static_assert(!std::is_constructible_v<DatasetUpdate, fs::path>);
static_assert(!std::is_invocable_v<decltype(DeleteDataset), const fs::path&, std::string_view>);
static_assert(!std::is_invocable_v<decltype(DeleteTableFile), const fs::path&, std::string_view>);
static_assert(!std::is_constructible_v<WriteDoor, fs::path>);
static_assert(!std::is_constructible_v<WriteDoor, WriteDoor::Kind, fs::path, std::string_view>);
static_assert(std::is_constructible_v<DatasetUpdate, const WriteDoor&>);

TEST(DatasetUpdate, AWriterKilledAtAnyStepLeavesAllOldFilesOrAllNewOnes) {
  TempWorkspace t;
  fs::path roads = t.Ws() / "roads", info = t.Ws() / "info";
  NewCoverage(roads);
  struct File {
    fs::path path;
    std::string name;
  };
  // The coverage's node table is a stand-alone table of the info folder.
  const std::vector<File> files = {{roads / "arc.geo", "arcs"}, {roads / "aat.tdf", "aat"}, {info / "roads.nat.tdf", "nat"}};
  auto update = [&] {
    const WriteDoor door = WriteDoor::Change(roads, "roads");
    DatasetUpdate u(door);
    for (const auto& f : files) u.Write(f.path, "new " + f.name);
    u.Commit();
  };
  // Steps: 1 the journal, 2-4 the new files, 5 the switch, 6-8 the renames, 9 the end.
  int step = 1;
  for (;; ++step) {
    SCOPED_TRACE(step);
    for (const auto& f : files) Put(f.path, "old " + f.name);
    bool killed = KilledAtStep(step, update);
    // Opening the coverage (or finding its table) finishes a switched update
    // and clears what a writer left before its switch.
    if (step % 2)
      (void)Coverage(roads);
    else
      EXPECT_EQ(Workspace(t.Ws()).FindInfoTable("roads.nat"), info / "roads.nat.tdf");
    std::string state = killed && step < 5 ? "old " : "new ";
    for (const auto& f : files) EXPECT_EQ(Get(f.path), state + f.name);
    EXPECT_EQ(Leftovers(roads), std::vector<std::string>{});
    EXPECT_EQ(Leftovers(info), std::vector<std::string>{});
    if (!killed) break;
  }
  EXPECT_EQ(step, 10);
}

// The process id of a child that has ended: no process of it is running.
long DeadPid() {
  pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  ::waitpid(pid, nullptr, 0);
  return pid;
}

// Opening a dataset removes the new files of a dead writer that never
// switched, also when its journal cannot be read; a running writer's files
// and those a switched update still needs stay.
TEST(DatasetUpdate, OpeningTheDatasetRemovesWhatDeadWritersLeftBeforeTheirSwitch) {
  TempWorkspace t;
  fs::path grid = t.Ws() / "elev";
  Grid g;
  g.ncols = g.nrows = 1;
  g.cells = {1.0};
  NewGrid(grid, g);
  const std::string dead = std::to_string(DeadPid()), self = std::to_string(::getpid());
  Put(grid / (".update-" + dead), "not a journal");
  Put(grid / ("w001001.tdf.update-" + dead), std::string(100000, 'x'));
  Put(grid / ("vat.tdf.update-" + dead), "x");
  Put(grid / (".update-" + self), "UPDATE 1 " + self + "\nw001001.tdf\n");
  Put(grid / ("w001001.tdf.update-" + self), "running");
  EXPECT_EQ(Grid::Read(grid).cells[0], 1.0);
  EXPECT_EQ(Leftovers(grid), (std::vector<std::string>{".update-" + self, "w001001.tdf.update-" + self}))
      << "a running writer's files stay";
  fs::remove(grid / (".update-" + self));
  fs::remove(grid / ("w001001.tdf.update-" + self));

  // A switched update of a dead writer whose rename failed keeps its new file.
  Put(grid / ".update", "UPDATE 1 " + dead + "\nw001001.tdf\n");
  fs::create_directory(grid / ("w001001.tdf.update-" + dead));  // a folder: the rename over the file fails
  EXPECT_EQ(Grid::Read(grid).cells[0], 1.0);
  EXPECT_TRUE(fs::exists(grid / ("w001001.tdf.update-" + dead)));
  EXPECT_TRUE(fs::exists(grid / ".update"));
}

// A switched journal of a dead writer that cannot be read whole (cut short
// in its last line, or refused by the system) may name the new files beside
// it: opening the dataset removes none of them and keeps the journal, and
// says so naming the journal, the files kept and the remedy. A damaged one
// is settled once nothing of an update is left beside it; one that cannot
// be read may be whole and is never removed but by hand.
TEST(DatasetUpdate, ASwitchedJournalThatCannotBeReadWholeKeepsTheNewFilesItMayName) {
  const std::string dead = std::to_string(DeadPid());
  struct Case {
    const char* what;
    std::string journal;
    bool sparse;  // larger than any whole file read
    std::string said;
  };
  const Case cases[] = {
      {"cut short", "UPDATE 1 " + dead + "\nw001001.t", false, "The journal elev/.update is damaged (it is cut short)"},
      {"unreadable", "UPDATE 1 " + dead + "\nw001001.tdf\n", true, "The journal elev/.update cannot be read ("},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempWorkspace t;
    const fs::path grid = t.Ws() / "elev";
    Grid g;
    g.ncols = g.nrows = 1;
    g.cells = {1.0};
    NewGrid(grid, g);
    Put(grid / ".update", c.journal);
    if (c.sparse) fs::resize_file(grid / ".update", platform::files::kMostWholeFile + 1);
    const std::string fresh = "w001001.tdf.update-" + dead;
    Put(grid / fresh, "the switched update's new cells");
    std::vector<std::string> told;
    {
      JournalNotice notice([&](const std::string& message) { told.push_back(message); });
      EXPECT_EQ(Grid::Read(grid).cells[0], 1.0);
    }
    EXPECT_EQ(Get(grid / fresh), "the switched update's new cells");
    EXPECT_TRUE(fs::exists(grid / ".update"));
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told[0].rfind(c.said, 0), 0u) << told[0];
    const std::string kept = ": it is refused, and nothing it lists is done; the new files it may name are kept (";
    EXPECT_NE(told[0].find(kept + fresh + "); once no process is updating elev, "), std::string::npos) << told[0];
    const char* remedy = c.sparse ? "make it readable or remove it by hand" : "elev, remove it by hand";
    EXPECT_NE(told[0].find(remedy), std::string::npos) << told[0];
    // Nothing of an update left beside it: a damaged one is settled, one
    // that cannot be read stays.
    fs::remove(grid / fresh);
    (void)Grid::Read(grid);
    EXPECT_EQ(fs::exists(grid / ".update"), c.sparse);
  }
}

TEST(DatasetUpdate, TouchesNoFileOutsideTheDatasetAndTheInfoFolder) {
  TempWorkspace t;
  fs::path roads = t.Ws() / "roads";
  NewCoverage(roads);
  fs::create_directory(t.Ws() / "soils");
  const WriteDoor door = WriteDoor::Change(roads, "roads");
  DatasetUpdate u(door);
  for (const fs::path& elsewhere : {t.Ws() / "soils" / "aat.tdf", t.Ws() / "x.tdf", t.Root() / "info" / "x.tdf"})
    EXPECT_THROW(u.Write(elsewhere, "x"), WorkspaceError) << elsewhere;

  // A journal naming files elsewhere is not followed.
  Put(t.Root() / "victim", "kept");
  Put(t.Root() / "victim.update-123", "replaced");
  Put(roads / ".update", "UPDATE 1 123\n../../victim\n");
  (void)Coverage(roads);
  EXPECT_EQ(Get(t.Root() / "victim"), "kept");
}

}  // namespace

namespace {

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// A coverage replaced whole takes the place of the old one and of its
// stand-alone tables as one: a replacer killed at any step leaves the old
// coverage with its tables, or the new one with its own tables only, never
// the old tables read as the new coverage's, whichever way it is looked at
// first. So also on a file system that cannot exchange two folders in one
// step, where the old folder is moved aside before the new one moves in:
// never neither.
TEST(DatasetUpdate, AReplacerKilledAtAnyStepLeavesTheOldDatasetOrTheNewOne) {
  TempWorkspace t;
  const fs::path tgt = t.Ws() / "tgt", info = t.Ws() / "info";
  const Workspace space(t.Ws());
  using List = std::vector<std::string>;
  // Each look says whether it sees the old coverage's tables.
  const std::vector<std::function<bool()>> looks{
      [&] { return space.InfoTables() == List{"tgt.aat", "tgt.xtr"}; },
      [&] { return Get(space.FindInfoTable("tgt.aat").value_or(fs::path())) == "old aat"; },
      [&] { return !FilesOfDataset(tgt).standAlone.empty(); },
      [&] { return Get(FindCoverageTable(Coverage(tgt), "aat").value_or(fs::path())) == "old aat"; },
  };
  struct Way {
    bool exchange;
    int firstNew;  // the first step after which the new coverage is in place
    int steps;
  };
  // Exchanged: 1 the tables' journal, 2 the switch, 3-4 the tables, 5 the end.
  // Moved: 1 the tables' journal, 2 the move's journal, 3 the old folder
  // aside, 4 the new one in place (the switch), 5-6 the tables, 7 the
  // tables' journal gone, 8 the old folder and the move's journal gone.
  for (const Way way : {Way{true, 2, 5}, Way{false, 4, 8}}) {
    SCOPED_TRACE(way.exchange ? "exchanged" : "moved");
    int step = 1;
    for (;; ++step) {
      SCOPED_TRACE(step);
      NewCoverage(tgt);
      Put(tgt / "arc.geo", "old arcs");
      Put(info / "tgt.aat.tdf", "old aat");
      Put(info / "tgt.xtr.tdf", "old xtr");
      const bool killed = KilledAtStep(step, [&] {
        SetFolderExchangeHook(way.exchange);
        WriteDoor door = WriteDoor::NewDataset(tgt, DatasetKind::Coverage, "tgt", true);
        Coverage::Create(door);
        Put(door.Folder() / "arc.geo", "new arcs");
        Put(door.Folder() / "aat.tdf", "new aat");
        door.Publish();
      });
      const bool old = killed && step < way.firstNew;
      for (size_t i = 0; i < looks.size(); ++i) EXPECT_EQ(looks[(i + static_cast<size_t>(step)) % looks.size()](), old) << i;
      EXPECT_EQ(Get(tgt / "arc.geo"), old ? "old arcs" : "new arcs");
      EXPECT_EQ(Names(info), (old ? List{"tgt.aat.tdf", "tgt.xtr.tdf"} : List{}));
      EXPECT_EQ(Leftovers(tgt), List{});
      // What the killed replacer left beside the coverage goes as the
      // temporaries of a dead process do.
      RemoveAbandonedTemporaries(t.Ws());
      EXPECT_EQ(Names(t.Ws()), (List{"info", "tgt"}));
      for (const auto& e : fs::directory_iterator(t.Ws())) fs::remove_all(e.path());
      fs::create_directory(info);
      if (!killed) break;
    }
    EXPECT_EQ(step, way.steps + 1);
  }
}

}  // namespace

// A new dataset killed before it was published leaves its staging folder;
// the next new dataset staged in the workspace removes it, and the staging
// folders earlier versions of project and transform named ".<name>.part-..."
// too. A running writer's staging stays.
TEST(DatasetUpdate, StagingFoldersOfKilledWritersAreRemovedWhenTheNextDatasetIsStaged) {
  TempWorkspace t;
  const fs::path target = t.Ws() / "pj";
  pid_t writer = 0;
  bool killed = KilledAtStep(1, [&] {
    WriteDoor door = WriteDoor::NewDataset(target, DatasetKind::Coverage, "pj");
    fs::create_directory(door.Folder());
    Put(door.Folder() / "arc.geo", "ARCS 1\n");
    door.Publish();
  });
  ASSERT_TRUE(killed);
  auto left = Names(t.Ws());
  ASSERT_EQ(left.size(), 3u);  // the name it held, the killed writer's staging folder, info
  EXPECT_EQ(left[0], ".pj.name-hold");
  long pid = 0;
  ASSERT_TRUE(IsTemporaryName(left[1], &pid)) << left[1];
  writer = static_cast<pid_t>(pid);
  const long gone = DeadPid();
  for (const std::string& old : {".pj.part-" + std::to_string(gone) + "-0", ".placed.old.part-" + std::to_string(gone) + "-3",
                                 ".pj.part-" + std::to_string(::getppid()) + "-0"}) {
    fs::create_directory(t.Ws() / old);
    Put(t.Ws() / old / "arc.geo", "ARCS 1\n");
  }
  const WriteDoor next = WriteDoor::NewDataset(t.Ws() / "other", DatasetKind::Coverage, "other");
  EXPECT_FALSE(fs::exists(next.Folder()));
  // The killed writer's held name is gone too; the next's is held.
  EXPECT_EQ(Names(t.Ws()),
            (std::vector<std::string>{".other.name-hold", ".pj.part-" + std::to_string(::getppid()) + "-0", "info"}));
  EXPECT_NE(writer, 0);
}

// A write that fails (here a file size limit, as a full disk would stop it)
// says which file of which dataset and the system's reason, and leaves the
// dataset as it was; messages name a staging folder by its dataset.
TEST(DatasetUpdate, AFailedWriteGivesTheReasonAndNamesTheDataset) {
  TempWorkspace t;
  fs::path roads = t.Ws() / "roads";
  NewCoverage(roads);
  Put(roads / "aat.tdf", "old aat");
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit {64, 64};  // room for the journal, not for the new table
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::string message = "no error";
    try {
      const WriteDoor door = WriteDoor::Change(roads, "roads");
      DatasetUpdate u(door);
      u.Write(roads / "aat.tdf", std::string(100, 'x'));
      u.Commit();
    } catch (const WorkspaceError& e) {
      message = e.what();
    }
    (void)::write(out[1], message.data(), message.size());
    ::_exit(0);
  }
  ::close(out[1]);
  std::string message;
  char buffer[512];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) message.append(buffer, static_cast<size_t>(n));
  ::close(out[0]);
  ::waitpid(pid, nullptr, 0);
  EXPECT_EQ(message, "Cannot write aat.tdf of roads (File too large); it is left as it was");
  EXPECT_EQ(Get(roads / "aat.tdf"), "old aat");
  (void)Coverage(roads);
  EXPECT_EQ(Leftovers(roads), std::vector<std::string>{});

  EXPECT_EQ(ShownPath("/data/ws/.c40c.tmp-123-4/arc.geo"), "/data/ws/c40c/arc.geo");
  EXPECT_EQ(ShownPath("/data/ws/info/.t.tdf.tmp-9-1"), "/data/ws/info/t.tdf");
  EXPECT_EQ(ShownPath("/data/ws/.hidden/arc.geo"), "/data/ws/.hidden/arc.geo");
}

// How many descriptors of this process have the folder open.
int OpenedHere(const fs::path& folder) {
  int count = 0;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator("/proc/self/fd", ec))
    if (fs::read_symlink(e.path(), ec) == folder) ++count;
  return count;
}

// A hold waited for while the dataset is replaced is a hold on the new
// dataset: once it is taken, nobody else holds the dataset under that name.
// Each thread takes its hold through a descriptor of its own, as another
// process would.
TEST(DatasetHold, AWaiterForADatasetThatIsReplacedHoldsTheNewOne) {
  TempWorkspace t;
  const fs::path target = fs::canonical(t.Ws()) / "roads";
  NewCoverage(target);
  std::promise<void> writerHolds, replace, waiterHolds, release;
  std::thread writer([&] {
    DatasetHold hold(target);
    writerHolds.set_value();
    replace.get_future().wait();
    WriteDoor door = WriteDoor::NewDataset(target, DatasetKind::Coverage, "roads", true);
    Coverage::Create(door);
    door.Publish();
  });
  writerHolds.get_future().wait();
  std::thread waiter([&] {
    DatasetHold hold(target);
    waiterHolds.set_value();
    release.get_future().wait();
  });
  // The waiter has the old folder open and waits for its lock.
  while (OpenedHere(target) < 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  replace.set_value();
  writer.join();
  waiterHolds.get_future().wait();
  bool busy = false;
  try {
    DatasetHold third(target, 0);
  } catch (const DatasetBusy&) {
    busy = true;
  }
  release.set_value();
  waiter.join();
  EXPECT_TRUE(busy) << "a third hold was given while the waiter held the dataset";
  DatasetHold after(target, 0);  // and it ends with the waiter's
}

// A wait says what it waits for: the name it was given, else the dataset's
// folder; for the INFO folder, which holds every table of the workspace, a
// table of it (not "info", which names no table).
TEST(DatasetHold, AWaitSaysWhatItWaitsFor) {
  TempWorkspace t;
  const fs::path ws = fs::canonical(t.Ws());
  NewCoverage(ws / "roads");
  fs::create_directories(ws / "info");
  struct Case {
    fs::path folder;
    std::string shown, said;
  } cases[] = {
      {ws / "roads", "roads.aat", "Waiting for roads.aat: another process is updating it"},
      {ws / "roads", "", "Waiting for roads: another process is updating it"},
      {ws / "info", "", "Waiting for an INFO table of " + ws.filename().string() + ": another process is updating it"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> said;
    std::promise<void> held, release;
    std::thread other([&] {
      DatasetHold hold(c.folder);
      held.set_value();
      release.get_future().wait();
    });
    held.get_future().wait();
    {
      DatasetWaitNotice notice([&](const std::string& message) {
        said.push_back(message);
        release.set_value();
      });
      DatasetHold waiter(c.folder, 30, c.shown);
    }
    other.join();
    EXPECT_EQ(said, std::vector<std::string>{c.said});
  }
}

// A coverage and its stand-alone tables are deleted as one: a deleter killed
// at any step leaves the whole coverage or none of it, whichever way it is
// looked at first, and then a new one of that name can be made.
TEST(DatasetUpdate, ADeleterKilledAtAnyStepLeavesTheWholeDatasetOrNone) {
  TempWorkspace t;
  const fs::path tgt = t.Ws() / "tgt", info = t.Ws() / "info";
  const Workspace space(t.Ws());
  using List = std::vector<std::string>;
  // Each look says whether it finds the coverage or its tables.
  const std::vector<std::function<bool()>> looks{
      [&] { return space.Coverages() == List{"tgt"}; },
      [&] { return space.InfoTables() == List{"tgt.pat", "tgt.xtr"}; },
      [&] { return space.FindInfoTable("tgt.xtr").has_value(); },
      [&] { return space.FindCoverage("tgt").has_value(); },
  };
  // Steps: 1 the journal, 2 the switch, 3-4 the tables, 5 the folder out of
  // the workspace, 6 the end.
  int step = 1;
  for (;; ++step) {
    SCOPED_TRACE(step);
    NewCoverage(tgt);
    Put(tgt / "arc.geo", "arcs");
    Put(info / "tgt.pat.tdf", "pat");
    Put(info / "tgt.xtr.tdf", "xtr");
    const bool killed = KilledAtStep(step, [&] { DeleteDataset(WriteDoor::Delete(tgt, "tgt")); });
    const bool whole = killed && step < 2;
    for (size_t i = 0; i < looks.size(); ++i) EXPECT_EQ(looks[(i + static_cast<size_t>(step)) % looks.size()](), whole) << i;
    if (whole) {
      (void)Coverage(tgt);
      EXPECT_EQ(Get(tgt / "arc.geo"), "arcs");
      EXPECT_EQ(Get(info / "tgt.pat.tdf"), "pat");
      EXPECT_EQ(Get(info / "tgt.xtr.tdf"), "xtr");
      EXPECT_EQ(Leftovers(tgt), List{});
      DeleteDataset(WriteDoor::Delete(tgt, "tgt"));
    } else {
      EXPECT_NO_THROW(WriteDoor::NewDataset(tgt, DatasetKind::Coverage, "tgt"));
    }
    EXPECT_EQ(Names(t.Ws()), List{"info"});
    EXPECT_EQ(Names(info), List{});
    if (!killed) break;
  }
  EXPECT_EQ(step, 7);
}

}  // namespace platform::workspace
