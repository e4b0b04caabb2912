// The tests' own temporary folder (tests/support/TempFolder.h): fresh and
// unique, removed with what it holds, handed over by a move.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <utility>

#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;

TEST(TempFolder, IsFreshUniqueAndRemovedWithWhatItHolds) {
  fs::path first, second;
  {
    varnell::testing::TempFolder a("files"), b("files");
    first = a.Path();
    second = b.Path();
    EXPECT_NE(first, second);
    EXPECT_TRUE(fs::is_directory(first));
    EXPECT_TRUE(fs::is_empty(first));
    EXPECT_EQ(first.parent_path(), fs::temp_directory_path());
    EXPECT_EQ(first.filename().string().rfind("varnell-files-", 0), 0u);
    fs::create_directories(a / "sub" / "deeper");
    std::ofstream(a / "sub" / "file.txt") << "x";

    varnell::testing::TempFolder moved(std::move(b));
    EXPECT_EQ(moved.Path(), second);
  }
  EXPECT_FALSE(fs::exists(first));
  EXPECT_FALSE(fs::exists(second));
}

}  // namespace
