// Table texts on which the workspace fuzz target (fuzz/workspace) once
// failed, kept in tests/fixtures/fuzz/tables/ (one file each, the input
// without the target's first byte): each is read or refused with a
// WorkspaceError, and a table that reads is written to a text that reads
// back as the same table.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/workspace/InfoTable.h"

namespace platform::workspace {
namespace {

namespace fs = std::filesystem;

TEST(FuzzFindings, TablesReadAndWriteBackTheSame) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(fs::path(VARNELL_FIXTURES) / "fuzz" / "tables"))
    files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty());
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    InfoTable table;
    try {
      table = InfoTable::Parse(text, file.filename().string());
    } catch (const WorkspaceError&) {
      continue;
    }
    const std::string written = table.Format();
    InfoTable again;
    try {
      again = InfoTable::Parse(written, "written");
    } catch (const WorkspaceError& e) {
      ADD_FAILURE() << "the written table does not read: " << e.what();
      continue;
    }
    EXPECT_EQ(again.records, table.records);
    EXPECT_EQ(again.Format(), written);
  }
}

// The shape of one of them: a table without items still has its records,
// each written as an empty line; a line holding a value is still refused.
TEST(FuzzFindings, ATableWithoutItemsKeepsItsRecords) {
  InfoTable table;
  table.records.assign(3, {});
  const std::string written = table.Format();
  EXPECT_EQ(written, "INFO 1\nITEMS 0\nRECORDS 3\n\n\n\n");
  EXPECT_EQ(InfoTable::Parse(written, "t").records, table.records);
  EXPECT_THROW(InfoTable::Parse("INFO 1\nITEMS 0\nRECORDS 2\n\nx\n", "t"), WorkspaceError);
}

}  // namespace
}  // namespace platform::workspace
