/*
 * Tests dataset locks written as "LOCKMANAGER <path> SET <type>" lines. Column values merge into
 * one line per path, and a command that writes elsewhere lowers its input's lock. Lock lines are
 * wrapped around commands with their CLEAR lines last. The lock service refuses a lock held by
 * another service or process, and the user can retry or cancel. A refused lock stops the runner
 * before the engine gets any command.
 */
#include <gmock/gmock.h>
#include <sys/wait.h>

#include "RunFixture.h"
#include "bkedit/framework/DataLocks.h"
#include "platform/host/LockService.h"

namespace bkedit::testing {
namespace {

using ::testing::ElementsAre;
using platform::ui::ScriptedUser;

class LocksTest : public RunFixture {};

TEST_F(LocksTest, ColumnValuesGiveOneLineperExactPath) {
  struct Case {
    const char* name;
    // Each pair is one column's cell values and its lock type; the columns are added in this
    // order.
    std::vector<std::pair<TextList, std::string>> columns;
    TextList locks;
  } cases[] = {
      {"read then write upgrades", {{{"C:\\d\\roads"}, "READ"}, {{"C:\\d\\roads"}, "WRITE"}},
       {"LOCKMANAGER C:\\d\\roads SET WRITE"}},
      {"a longer path gets its own line",
       {{{"C:\\d\\roads", "C:\\d\\roads2"}, "READ"}},
       {"LOCKMANAGER C:\\d\\roads SET READ", "LOCKMANAGER C:\\d\\roads2 SET READ"}},
      {"hash cells are skipped", {{{"C:\\d\\a", "#", "C:\\d\\c"}, "WRITE"}},
       {"LOCKMANAGER C:\\d\\a SET WRITE", "LOCKMANAGER C:\\d\\c SET WRITE"}},
      {"feature tables lock the coverage; other suffixes stay",
       {{{"C:\\d\\roads.pat", "C:\\d\\lakes.PATlakes", "C:\\d\\s.shp"}, "READ"}},
       {"LOCKMANAGER C:\\d\\roads SET READ", "LOCKMANAGER C:\\d\\lakes SET READ",
        "LOCKMANAGER C:\\d\\s.shp SET READ"}},
      {"a dot in a folder name plays no part", {{{"C:\\v1.tat\\roads"}, "READ"}},
       {"LOCKMANAGER C:\\v1.tat\\roads SET READ"}},
      {"schema write wins, moving to the end",
       {{{"C:\\d\\a", "C:\\d\\b"}, "READ"}, {{"C:\\d\\a"}, "SCHEMAWRITE"}, {{"C:\\d\\a"}, "WRITE"}},
       {"LOCKMANAGER C:\\d\\b SET READ", "LOCKMANAGER C:\\d\\a SET SCHEMAWRITE"}},
  };
  for (const auto& c : cases) {
    TextList locks;
    // Later columns can raise a path's lock. READ then WRITE on C:\d\roads leaves one SET WRITE
    // line. SCHEMAWRITE on C:\d\a is not lowered by the WRITE after it, and its line moves behind
    // b's.
    for (const auto& [values, type] : c.columns) AddColumnLocks(locks, values, type);
    EXPECT_EQ(locks, c.locks) << c.name;
  }
}

TEST_F(LocksTest, CleanKeepsSchemaWriteOnlyForCoveragesCleanedInPlace) {
  TextList locks;
  AddColumnLocks(locks, {"C:\\data\\a", "C:\\data\\c", "C:\\data\\c"}, "SCHEMAWRITE");
  // a is cleaned into b, so a only needs reading and drops to READ. c is cleaned onto itself and
  // keeps SCHEMAWRITE. The duplicate c cell still gives one line.
  UpdateLockPaths(locks, {"C:\\data\\a C:\\data\\b 0.1", "C:\\data\\c C:\\data\\c 0.1"}, "SCHEMAWRITE", "READ", 1,
                  2);
  EXPECT_THAT(locks, ElementsAre("LOCKMANAGER C:\\data\\a SET READ", "LOCKMANAGER C:\\data\\c SET SCHEMAWRITE"));
}

TEST_F(LocksTest, WrappingPutsClearLinesLast) {
  EXPECT_THAT(WrapCommandsWithLocks({"Clean a b"}, {"LOCKMANAGER a SET READ"}),
              ElementsAre("LOCKMANAGER a SET READ", "Clean a b", "LOCKMANAGER a CLEAR READ"));
}

TEST_F(LocksTest, ALockHeldElsewhereAsksRetryOrCancel) {
  const TextList locks{"LOCKMANAGER C:\\d\\a SET WRITE", "LOCKMANAGER C:\\d\\b SET READ"};
  platform::host::DatasetLockService other;
  other.BeginOperation();
  // The holder names the path in other letter cases, so the clash with C:\d\a shows that paths are
  // matched without regard to case.
  ASSERT_EQ(other.SetLock("c:\\D\\A", platform::host::kLockRead), platform::host::kLockHeld);

  platform::host::DatasetLockService mine;
  mine.BeginOperation();
  ScriptedUser user;
  // Cancel on the first box, whose prompt must name the held path.
  user.AnswerNextBox(platform::ui::vbCancel, "C:\\d\\a");
  EXPECT_FALSE(AcquireDatasetLocks(locks, mine));
  EXPECT_EQ(user.Boxes().back().Buttons, platform::ui::vbRetryCancel);
  EXPECT_FALSE(mine.Holds("C:\\d\\b"));  // the lock taken was given back before asking

  // Retry after the other holder let go succeeds.
  user.AnswerNextBox(platform::ui::vbRetry, "WRITE");
  bool released = false;
  // The observer frees the other holder's lock once, when the retry box appears, so the second
  // attempt finds the path free.
  user.SetBoxObserver([&](const platform::ui::BoxRecord&) {
    if (!released) other.ReleaseLock("c:\\D\\A", platform::host::kLockRead);
    released = true;
  });
  EXPECT_TRUE(AcquireDatasetLocks(locks, mine));
  EXPECT_TRUE(ReleaseDatasetLocks(locks, mine));
}

TEST_F(LocksTest, LocksHoldBetweenProcesses) {
  platform::host::DatasetLockService mine;
  mine.BeginOperation();
  ASSERT_EQ(mine.SetLock("C:\\d\\roads", platform::host::kLockWrite), platform::host::kLockHeld);
  // The child opens its own service: its READ on the parent's path must be refused (0) while
  // another path is granted. Its exit status reports both results, and _exit skips the parent's
  // exit handlers in the child.
  const pid_t child = fork();
  if (child == 0) {
    platform::host::DatasetLockService theirs;
    const bool refused = theirs.SetLock("C:\\d\\roads", platform::host::kLockRead) == 0;
    const bool other = theirs.SetLock("C:\\d\\rivers", platform::host::kLockWrite) == platform::host::kLockHeld;
    _exit(refused && other ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(LocksTest, RefusedLocksStopTheRunner) {
  platform::host::DatasetLockService other;
  other.BeginOperation();
  // The other service holds WRITE, so the runner's READ on the same path is refused.
  other.SetLock("C:\\d\\a", platform::host::kLockWrite);
  ScriptedUser user;
  user.AnswerNextBox(platform::ui::vbCancel, "READ");
  std::string caption = "Build";
  EXPECT_EQ(ExecuteToolJob("Build", vask_, messages_, {"C:\\d\\a poly"}, std::nullopt, caption, false, {},
                           TextList{"LOCKMANAGER C:\\d\\a SET READ"}, 0, 0),
            2);
  // An empty engine log shows the refusal came before any command was run.
  EXPECT_TRUE(engine_->Log().empty());
}

}  // namespace
}  // namespace bkedit::testing
