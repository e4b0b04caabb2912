// The lock folder every program takes its locks in: the default is the
// user's own (a relative XDG_RUNTIME_DIR is no runtime folder), and a
// default that is open to others, or a link into such a folder, is refused
// with nothing written into it; a folder VARNELL_LOCKS names is the
// setter's choice.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "TempFolder.h"
#include "platform/files/LockFolder.h"

namespace platform::files {
namespace {

namespace fs = std::filesystem;

class LockFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"VARNELL_LOCKS", "XDG_RUNTIME_DIR", "TMPDIR"}) {
      const char* value = std::getenv(name);
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    ::unsetenv("VARNELL_LOCKS");
    ::setenv("TMPDIR", (dir_ / "tmp").c_str(), 1);
    fs::create_directories(dir_ / "tmp");
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) ::setenv(name.c_str(), value->c_str(), 1);
      else ::unsetenv(name.c_str());
    }
  }

  static bool Empty(const fs::path& folder) { return fs::is_empty(folder); }

  varnell::testing::TempFolder temp_{"lockfolder"};
  fs::path dir_ = temp_.Path();
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(LockFolderTest, TheDefaultIsInAnAbsoluteRuntimeFolderElseTheTemporaryFolder) {
  const fs::path inTmp = dir_ / "tmp" / ("varnell-locks-" + std::to_string(::geteuid()));
  struct Case {
    std::optional<std::string> runtime;  // nothing: unset
    fs::path expected;
  } cases[] = {
      {(dir_ / "run").string(), dir_ / "run" / "varnell-locks"},
      {std::nullopt, inTmp},
      {"", inTmp},
      {"run", inTmp},  // relative: no folder in the current directory
      {"./run", inTmp},
  };
  for (const auto& c : cases) {
    if (c.runtime) ::setenv("XDG_RUNTIME_DIR", c.runtime->c_str(), 1);
    else ::unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(LockFolder::DefaultPath(), c.expected) << c.runtime.value_or("(unset)");
    EXPECT_EQ(LockFolder::Chosen().Path(), c.expected) << c.runtime.value_or("(unset)");
  }
  ::setenv("VARNELL_LOCKS", (dir_ / "mine").c_str(), 1);
  EXPECT_EQ(LockFolder::Chosen().Path(), dir_ / "mine");
}

TEST_F(LockFolderTest, TheDefaultIsMadeTheUsersOwnAndRefusedWhenOpenToOthersOrALink) {
  ::setenv("XDG_RUNTIME_DIR", (dir_ / "run").c_str(), 1);
  const fs::path folder = dir_ / "run" / "varnell-locks";
  {
    ASSERT_TRUE(LockFolder::Chosen().OpenFile("a.lck"));
    struct stat st {};
    ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    ASSERT_EQ(::lstat((folder / "a.lck").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
  }
  fs::remove_all(folder);

  // A folder open to everyone, as /tmp is, and the default made a link into it.
  const fs::path open = dir_ / "open";
  fs::create_directory(open);
  ASSERT_EQ(::chmod(open.c_str(), 01777), 0);
  struct Case {
    const char* name;
    fs::path planted;  // what the default folder is
  } cases[] = {
      {"a link into a folder open to everyone", open},
      {"a folder open to everyone", folder},
  };
  for (const auto& c : cases) {
    if (c.planted == open) fs::create_directory_symlink(open, folder);
    else fs::create_directory(folder);
    ASSERT_EQ(::chmod(c.planted.c_str(), 01777), 0);
    const LockFolder chosen = LockFolder::Chosen();
    EXPECT_FALSE(chosen.Ready()) << c.name;
    EXPECT_FALSE(chosen.OpenFile("a.lck")) << c.name;
    EXPECT_TRUE(Empty(c.planted)) << c.name;
    fs::remove(folder);
  }

  // Named by VARNELL_LOCKS, the same folder is the setter's choice, shared.
  ::setenv("VARNELL_LOCKS", open.c_str(), 1);
  ASSERT_TRUE(LockFolder::Chosen().OpenFile("a.lck"));
  struct stat st {};
  ASSERT_EQ(::lstat((open / "a.lck").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0666u);  // others taking locks there must open it too
}

}  // namespace
}  // namespace platform::files
