#pragma once
// A private folder tree for a test, with the drive map pointed into it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files/Paths.h"

namespace platform::files::testing {

class TempTree : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (std::filesystem::temp_directory_path() / "varnell-files-XXXXXX").string();
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    root_ = templ;
    std::filesystem::create_directories(root_ / "c" / "data" / "roads");
    std::filesystem::create_directories(root_ / "share");
    DriveMap map;
    map.SetDrive('C', root_ / "c");
    map.SetShare("Server", "Share", root_ / "share");
    SetDriveMap(map);
  }
  void TearDown() override {
    SetDriveMap(DriveMap());
    std::error_code ec;
    std::filesystem::permissions(root_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(root_, ec);
  }

  // Writes raw bytes to a file below the C: root.
  void Put(const std::string& relative, const std::string& bytes) {
    std::ofstream(c() / relative, std::ios::binary) << bytes;
  }
  std::string Get(const std::string& relative) {
    std::ifstream in(c() / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::filesystem::path c() const { return root_ / "c"; }

  std::filesystem::path root_;
};

}  // namespace platform::files::testing
