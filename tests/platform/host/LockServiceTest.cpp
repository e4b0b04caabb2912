/*
 * Tests DatasetLockService, which keeps read and write locks on datasets as files in one lock
 * folder, so that two services on the same folder act like two processes. A dataset is known by
 * where its path leads through the drive map, case folding, dot segments and symbolic links, not
 * by how the path is spelled. The tests also show that a tool's locks and the workspace's
 * DatasetHold exclude each other, that lock files and folders get fixed modes and are never
 * followed through links, and where the default folder comes from. The fixture saves three
 * environment variables and puts them back, and resets the drive map, so each test may change them
 * freely.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <future>

#include "NewDatasets.h"
#include "TempFolder.h"
#include "platform/files/Paths.h"
#include "platform/host/LockService.h"
#include "platform/interp/VmacEngine.h"
#include "platform/workspace/DatasetUpdate.h"
#include "platform/workspace/Workspace.h"

using varnell::testing::InPlace;
using varnell::testing::NewCoverage;

namespace platform::host {
namespace {

namespace fs = std::filesystem;

// A private folder, a drive map into it, and the lock settings put back after.
class LockServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Read before any test changes them; an unset variable is kept as nullopt so TearDown can
    // unset it again rather than set it empty.
    for (const char* name : {"VARNELL_LOCKS", "XDG_RUNTIME_DIR", "TMPDIR"}) {
      const char* value = std::getenv(name);
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  void TearDown() override {
    files::SetDriveMap(files::DriveMap());
    for (const auto& [name, value] : saved_) {
      if (value) ::setenv(name.c_str(), value->c_str(), 1);
      else ::unsetenv(name.c_str());
    }
  }

  static mode_t ModeOf(const fs::path& path) {
    // lstat rather than stat, so a symbolic link reports its own mode and not its target's; the
    // mask keeps the sticky, setuid and setgid bits, so 01777 compares directly.
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
  }
  // The one lock file in `folder`.
  static fs::path OnlyFile(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value;
    // an empty path is handed back when the folder is empty, so the caller carries on.
    EXPECT_EQ(files.size(), 1u);
    return files.empty() ? fs::path() : files.front();
  }

  varnell::testing::TempFolder temp_{"lockservice"};
  fs::path dir_ = temp_.Path();
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(LockServiceTest, ADatasetTakesOneLockHoweverItsPathIsWritten) {
  fs::create_directories(dir_ / "c" / "data" / "soils");
  fs::create_directory_symlink("data", dir_ / "c" / "link");
  // C is the c folder, D is c/data and the share \\srv\gis is c/data too, so C:\data\soils,
  // D:\soils, \\srv\gis\soils and C:\link\soils (through the symlink made above) all lead to one
  // folder.
  files::DriveMap map = files::DriveMap::parse("C=" + (dir_ / "c").string() + ";D=" + (dir_ / "c" / "data").string() +
                                               ";\\\\srv\\gis=" + (dir_ / "c" / "data").string());
  files::SetDriveMap(map);
  const fs::path folder = dir_ / "locks";

  // A path too long for a lock file's name is hashed: every spelling still meets.
  const std::string longHeld = "C:\\data\\" + std::string(240, 'w');
  const std::string longAsked = "c:\\DATA\\" + std::string(240, 'W') + "\\";
  struct Case {
    const char* held;
    const char* asked;
  } cases[] = {
      {"C:\\data\\soils", "C:\\data\\soils\\"},
      {"C:\\data\\soils", "C:\\data\\.\\soils"},
      {"C:\\data\\soils", "C:\\data\\x\\..\\soils"},
      {"C:\\data\\soils", "C:/data/soils"},
      {"C:\\data\\soils", "c:\\DATA\\Soils"},
      {"C:\\data\\soils", "D:\\soils"},
      {"C:\\data\\soils", "\\\\SRV\\gis\\soils"},
      {"C:\\data\\soils", "C:\\link\\soils"},
      {"C:\\data\\new", "D:\\NEW\\"},  // not made yet
      {"Q:\\unmapped\\x", "q:/UNMAPPED/x/"},
      {"C:\\my data\\soils 2", "c:\\MY DATA\\Soils 2\\"},
      {longHeld.c_str(), longAsked.c_str()},
  };
  // A fresh pair for each case: the ASSERT that opens each case needs the previous pair's locks
  // gone once the pair goes out of scope. The "not made yet" case shows that a path to a folder
  // that does not exist still matches its other spellings.
  for (const auto& c : cases) {
    DatasetLockService mine(folder), theirs(folder);
    // kLockHeld is the success result and 0 is a refusal, here and in every test below.
    ASSERT_EQ(mine.SetLock(c.held, kLockWrite), kLockHeld) << c.held;
    EXPECT_EQ(theirs.SetLock(c.asked, kLockRead), 0) << c.asked;
    EXPECT_TRUE(mine.Holds(c.asked)) << c.asked;
    // soils2 differs from soils only by a suffix, so a success here shows that locks are not
    // matched by prefix and that theirs is not refused everything.
    EXPECT_EQ(theirs.SetLock("C:\\data\\soils2", kLockWrite), kLockHeld);
    // Released under another spelling, the dataset is free.
    EXPECT_EQ(mine.ReleaseLock(c.asked, kLockWrite), kLockHeld) << c.asked;
    EXPECT_FALSE(mine.Holds(c.held));
    // Read is granted once the write lock is dropped through the other spelling.
    EXPECT_EQ(theirs.SetLock(c.asked, kLockRead), kLockHeld) << c.asked;
  }
}

// A tool's run and the interpreter's update of one dataset exclude each
// other: whichever comes second is refused (neither waits here), and the
// dataset holds the one update whole.
TEST_F(LockServiceTest, AToolRunAndAnInterpreterUpdateOfOneDatasetExcludeEachOther) {
  namespace ws = platform::workspace;
  files::SetDriveMap(files::DriveMap::parse("C=" + (dir_ / "c").string()));
  const fs::path space = dir_ / "c" / "ws";
  ws::Workspace::Create(space);
  ws::Coverage roads = NewCoverage(space / "roads");
  // One item V with a single record "1"; value() reads that field back, so each update shows as 1
  // turning into 2.
  ws::Table aat({{"V", 4, 5, 'I', 0, 0}});
  aat.SetRecords({{"1"}});
  roads.WriteTable(InPlace(roads), "aat", aat);
  auto value = [&] { return roads.ReadTable("aat").Records().at(0).at(0); };
  // The update runs on a thread of its own, as in another process.
  auto update = [&] {
    // Stays -1 only if the thread never reaches the second Execute; the join below makes the write
    // visible before it is returned.
    int severity = -1;
    std::thread([&] {
      interp::VmacEngine engine;
      interp::LoadVmacExtensions(engine);
      EXPECT_EQ(engine.Execute("workspace C:\\ws").severity, 0);
      // A refused update ends with severity 2, as the check below expects.
      severity = engine.Execute("tables; sel roads.aat; calc V = V + 1; q").severity;
    }).join();
    return severity;
  };
  // With a wait of 0, a hold that cannot be had fails at once instead of waiting; the value 120 is
  // put back at the end of the test.
  ws::SetDatasetHoldWait(0);
  DatasetLockService tool(dir_ / "locks");
  // Locks set inside the operation last until EndOperation, so the first update meets the write
  // lock.
  tool.BeginOperation();
  ASSERT_EQ(tool.SetLock("C:\\ws\\roads", kLockWrite), kLockHeld);
  EXPECT_EQ(update(), 2);
  EXPECT_EQ(value(), "1");
  tool.EndOperation();
  // After EndOperation the same update succeeds and V goes from 1 to 2.
  EXPECT_EQ(update(), 0);
  EXPECT_EQ(value(), "2");

  // An update going on (its hold taken): the tool's lock is refused until it is done.
  {
    // taken tells the main thread that the hold exists; done keeps the hold alive until the main
    // thread has tried its locks.
    std::promise<void> taken, done;
    std::thread updating([&] {
      ws::DatasetHold hold(space / "roads");
      taken.set_value();
      done.get_future().wait();
    });
    taken.get_future().wait();
    tool.BeginOperation();
    // With an update under way, write is refused but read is granted, and a later write is still
    // refused.
    EXPECT_EQ(tool.SetLock("C:\\ws\\roads", kLockWrite), 0);
    EXPECT_EQ(tool.SetLock("C:\\ws\\roads", kLockRead), kLockHeld);  // reading only
    EXPECT_EQ(tool.SetLock("C:\\ws\\roads", kLockWrite), 0);
    // Letting the thread finish drops the hold; the join makes sure it is gone before the next
    // SetLock.
    done.set_value();
    updating.join();
  }
  // Granted now, even though this operation already holds a read lock on the same dataset from
  // before.
  EXPECT_EQ(tool.SetLock("C:\\ws\\roads", kLockWrite), kLockHeld);
  tool.EndOperation();
  ws::SetDatasetHoldWait(120);
}

TEST_F(LockServiceTest, ADatasetLockedThroughTwoPathsHoldsUntilBothAreReleased) {
  fs::create_directories(dir_ / "c" / "data" / "soils");
  files::SetDriveMap(files::DriveMap::parse("C=" + (dir_ / "c").string() + ";D=" + (dir_ / "c" / "data").string()));
  const fs::path folder = dir_ / "locks";
  DatasetLockService mine(folder), theirs(folder);
  // Written through one path, read through the other: the write lock stays.
  ASSERT_EQ(mine.SetLock("C:\\data\\soils", kLockWrite), kLockHeld);
  // The same dataset reached through D, so mine now holds both a write and a read lock on it.
  ASSERT_EQ(mine.SetLock("D:\\soils", kLockRead), kLockHeld);
  EXPECT_EQ(theirs.SetLock("C:\\data\\soils", kLockRead), 0);

  // Dropping the write lock through C leaves the read lock taken through D in force.
  EXPECT_EQ(mine.ReleaseLock("C:\\data\\soils", kLockWrite), kLockHeld);
  EXPECT_TRUE(mine.Holds("D:\\soils"));
  // Write is refused while mine still reads, but a second read is shared.
  EXPECT_EQ(theirs.SetLock("C:\\data\\soils", kLockWrite), 0);  // still read
  EXPECT_EQ(theirs.SetLock("C:\\data\\soils", kLockRead), kLockHeld);
  EXPECT_EQ(theirs.ReleaseLock("C:\\data\\soils", kLockRead), kLockHeld);
  EXPECT_EQ(mine.ReleaseLock("D:\\soils", kLockRead), kLockHeld);
  // Only after both of mine's locks and theirs' read are gone is the dataset free for a write.
  EXPECT_FALSE(mine.Holds("C:\\data\\soils"));
  EXPECT_EQ(theirs.SetLock("C:\\data\\soils", kLockWrite), kLockHeld);
}

TEST_F(LockServiceTest, LockFilesAreNeverFollowedNorAnotherFilesModeChanged) {
  // A file with known text and mode 0600, checked at the end to show that no case touched it.
  const fs::path victim = dir_ / "victim.txt";
  std::ofstream(victim) << "mine";
  ASSERT_EQ(::chmod(victim.c_str(), 0600), 0);

  struct Case {
    const char* name;
    // folderMode is put on the folder after the service has made it; newFileMode is the mode a
    // lock file made afterwards must get: 0600 in a private folder, 0666 in a sticky folder open
    // to all.
    mode_t folderMode;
    mode_t newFileMode;
  } cases[] = {
      {"private", 0700, 0600},
      {"shared", 01777, 0666},  // other users must be able to lock the same data
  };
  for (const auto& c : cases) {
    const fs::path folder = dir_ / c.name;
    DatasetLockService service(folder);
    // The first lock makes the folder, so the chmod below has something to act on.
    ASSERT_EQ(service.SetLock("/data/roads", kLockWrite), kLockHeld);
    ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
    // Ends the operation so the lock file can be removed and made again under the new folder mode.
    service.EndOperation();
    const fs::path lockFile = OnlyFile(folder);
    fs::remove(lockFile);
    ASSERT_EQ(service.SetLock("/data/roads", kLockWrite), kLockHeld);
    EXPECT_EQ(ModeOf(lockFile), c.newFileMode) << c.name;
    service.EndOperation();

    // A file someone else left keeps its mode.
    ASSERT_EQ(::chmod(lockFile.c_str(), 0644), 0);
    ASSERT_EQ(service.SetLock("/data/roads", kLockRead), kLockHeld);
    EXPECT_EQ(ModeOf(lockFile), 0644u) << c.name;
    service.EndOperation();

    // A link planted in its place is refused, and what it points to is left alone.
    fs::remove(lockFile);
    // A link to an existing file is refused.
    fs::create_symlink(victim, lockFile);
    EXPECT_EQ(service.SetLock("/data/roads", kLockWrite), 0) << c.name;
    fs::remove(lockFile);
    // A dangling link is refused too, and nothing is created at its target.
    fs::create_symlink(dir_ / "made-through-link", lockFile);
    EXPECT_EQ(service.SetLock("/data/roads", kLockWrite), 0) << c.name;
    EXPECT_FALSE(fs::exists(dir_ / "made-through-link")) << c.name;
  }
  EXPECT_EQ(ModeOf(victim), 0600u);
  std::ifstream in(victim);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "mine");
}

TEST_F(LockServiceTest, TheDefaultFolderIsTheUsersOwn) {
  ::unsetenv("VARNELL_LOCKS");
  fs::create_directories(dir_ / "run");
  ::setenv("XDG_RUNTIME_DIR", (dir_ / "run").c_str(), 1);
  EXPECT_EQ(files::LockFolder::DefaultPath(), dir_ / "run" / "varnell-locks");
  ::unsetenv("XDG_RUNTIME_DIR");
  ::setenv("TMPDIR", dir_.c_str(), 1);
  // Without XDG_RUNTIME_DIR, the folder is under TMPDIR with the effective user id appended, so
  // users sharing a temporary folder get separate lock folders.
  const fs::path folder = dir_ / ("varnell-locks-" + std::to_string(::geteuid()));
  EXPECT_EQ(files::LockFolder::DefaultPath(), folder);
  {
    // BeginOperation makes the folder with mode 0700; the lock file in it gets 0600.
    DatasetLockService service;
    service.BeginOperation();
    EXPECT_EQ(ModeOf(folder), 0700u);
    EXPECT_EQ(service.SetLock("/data/roads", kLockWrite), kLockHeld);
    EXPECT_EQ(ModeOf(OnlyFile(folder)), 0600u);
  }

  // A folder others may enter, someone else's folder or a link is refused.
  const auto refused = [&](const char* what) {
    // Each refusal shows as SetLock returning 0 on a fresh service.
    DatasetLockService service;
    service.BeginOperation();
    EXPECT_EQ(service.SetLock("/data/roads", kLockWrite), 0) << what;
  };
  ASSERT_EQ(::chmod(folder.c_str(), 01777), 0);
  refused("open to others");
  ASSERT_EQ(::chmod(folder.c_str(), 0700), 0);
  // Only root can give the folder another owner; 4242 is used only as a uid other than the
  // caller's, and ownership goes back to 0 afterwards because the caller is root.
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(folder.c_str(), 4242, 4242), 0);
    refused("someone else's");
    ASSERT_EQ(::chown(folder.c_str(), 0, 0), 0);
  }
  // The real folder, with the right mode and owner, is moved and linked back; the link alone is
  // enough for a refusal.
  fs::rename(folder, dir_ / "elsewhere");
  fs::create_directory_symlink(dir_ / "elsewhere", folder);
  refused("a link");

  // A folder the setting names is the setter's choice.
  ::setenv("VARNELL_LOCKS", folder.c_str(), 1);
  DatasetLockService configured;
  EXPECT_EQ(configured.Folder(), folder);
  EXPECT_EQ(configured.SetLock("/data/roads", kLockWrite), kLockHeld);
}

}  // namespace
}  // namespace platform::host
