#pragma once
// A private folder tree for a test, with the drive map pointed into it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "TempFolder.h"
#include "platform/files/Paths.h"

namespace platform::files::testing {

class TempTree : public ::testing::Test {
 protected:
  void SetUp() override {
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
    std::filesystem::permissions(root_, std::filesystem::perms::owner_all, ec);  // so that it can go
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

  varnell::testing::TempFolder temp_{"files"};
  std::filesystem::path root_ = temp_.Path();
};

}  // namespace platform::files::testing
