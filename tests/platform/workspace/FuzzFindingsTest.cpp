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

#include "platform/rt/Error.h"
#include "platform/workspace/Table.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's allocation hooks (not in every compiler's headers).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                        void (*free_hook)(const volatile void*));
#endif

namespace platform::workspace {
namespace {

namespace fs = std::filesystem;

// The largest single allocation since the last Reset (under AddressSanitizer;
// 0 elsewhere): a reader must not take memory for what a file only claims.
class LargestAllocation {
 public:
  LargestAllocation() {
#if defined(__SANITIZE_ADDRESS__)
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(
        [](const volatile void*, size_t size) {
          if (size > Largest()) Largest() = size;
        },
        [](const volatile void*) {});
    (void)installed;
#endif
    Largest() = 0;
  }
  size_t Bytes() const { return Largest(); }

 private:
  static size_t& Largest() {
    static size_t largest = 0;
    return largest;
  }
};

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
    Table table;
    LargestAllocation largest;
    try {
      table = Table::Parse(text, file.filename().string());
    } catch (const WorkspaceError&) {
      // Refused is a right outcome; the test is about the allocation.
    }
    EXPECT_LT(largest.Bytes(), size_t{1} << 26) << "for a file of " << text.size() << " bytes";
    if (table.Items().empty() && table.Records().empty()) continue;
    const std::string written = table.Format();
    Table again;
    try {
      again = Table::Parse(written, "written");
    } catch (const WorkspaceError& e) {
      ADD_FAILURE() << "the written table does not read: " << e.what();
      continue;
    }
    EXPECT_EQ(again.Records(), table.Records());
    EXPECT_EQ(again.Format(), written);
  }
}

// The shape of one of them: a table without items still has its records,
// each written as an empty line; a line holding a value is still refused.
TEST(FuzzFindings, ATableWithoutItemsKeepsItsRecords) {
  Table table;
  for (int k = 0; k < 3; ++k) table.AddRecord();
  const std::string written = table.Format();
  EXPECT_EQ(written, "INFO 1\nITEMS 0\nRECORDS 3\n\n\n\n");
  EXPECT_EQ(Table::Parse(written, "t").Records(), table.Records());
  EXPECT_THROW(Table::Parse("INFO 1\nITEMS 0\nRECORDS 2\n\nx\n", "t"), WorkspaceError);
  EXPECT_THROW(Table::Parse("INFO 1\nITEMS 0\nRECORDS 2\n\nx\n", "t"), platform::rt::Error);
}

}  // namespace
}  // namespace platform::workspace
