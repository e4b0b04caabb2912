// Datasets known by their files alone, over files of every length.

#include "platform/host/DatasetFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "TempFolder.h"
#include "platform/files/Paths.h"

namespace platform::host {
namespace {

namespace fs = std::filesystem;

class DatasetFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::files::DriveMap map = platform::files::DriveMap::Empty();
    map.SetDrive('C', root_);
    platform::files::SetDriveMap(map);
  }
  void TearDown() override {
    platform::files::SetDriveMap(platform::files::DriveMap());
  }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(root_ / name, std::ios::binary) << bytes;
  }
  varnell::testing::TempFolder temp_{"datasetfiles"};
  fs::path root_ = temp_.Path();
};

// A file too short to hold the header is no database, and no error.
TEST_F(DatasetFilesTest, PersonalDatabaseByItsHeader) {
  const std::string jet = std::string("\0\1\0\0", 4) + "Standard Jet DB";
  struct Case {
    const char* name;
    std::string bytes;
    bool database;
  };
  const Case cases[] = {
      {"jet.mdb", jet + std::string(100, '\0'), true},
      {"exact.MDB", jet, true},
      {"empty.mdb", "", false},
      {"three.mdb", "abc", false},
      {"cut.mdb", jet.substr(0, 10), false},
      {"other.mdb", std::string("\0\1\0\0", 4) + "Standard ACE DB", false},
      {"jet.txt", jet, false},
  };
  for (const Case& c : cases) {
    Write(c.name, c.bytes);
    EXPECT_EQ(IsPersonalDatabase(std::string("C:\\") + c.name), c.database) << c.name;
  }
  EXPECT_FALSE(IsPersonalDatabase("C:\\missing.mdb"));
}

}  // namespace
}  // namespace platform::host
