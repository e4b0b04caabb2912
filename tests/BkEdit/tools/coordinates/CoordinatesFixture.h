#pragma once
// A copy of the fixture workspace on drive W: and the projection files of
// tests/fixtures/bkedit/prj on drive P:.

#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "platform/files/Paths.h"

namespace bkedit::testing {

class CoordinatesFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy(std::filesystem::path(VARNELL_FIXTURES) / "workspace" / "ws1", root_ / "ws1",
                          std::filesystem::copy_options::recursive);
    auto map = platform::files::DriveMap::Empty();
    map.SetDrive('W', root_);
    map.SetDrive('P', std::filesystem::path(VARNELL_FIXTURES) / "bkedit" / "prj");
    platform::files::SetDriveMap(map);
  }
  void TearDown() override {
    platform::files::SetDriveMap(platform::files::DriveMap());
  }
  varnell::testing::TempFolder temp_{"bkedit-coords"};
  std::filesystem::path root_ = temp_.Path();
};

}  // namespace bkedit::testing
