#pragma once
// A copy of the fixture workspace on drive W: and the projection files of
// tests/fixtures/bkedit/prj on drive P:.

#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "platform/files/Paths.h"

namespace bkedit::testing {

class CoordinatesFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() /
            ("bkedit-coords-" + std::to_string(getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    std::filesystem::copy(std::filesystem::path(VARNELL_FIXTURES) / "workspace" / "ws1", root_ / "ws1",
                          std::filesystem::copy_options::recursive);
    auto map = platform::files::DriveMap::Empty();
    map.SetDrive('W', root_);
    map.SetDrive('P', std::filesystem::path(VARNELL_FIXTURES) / "bkedit" / "prj");
    platform::files::SetDriveMap(map);
  }
  void TearDown() override {
    platform::files::SetDriveMap(platform::files::DriveMap());
    std::filesystem::remove_all(root_);
  }
  std::filesystem::path root_;
};

}  // namespace bkedit::testing
