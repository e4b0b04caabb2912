#include <gtest/gtest.h>

#include "RuntimeErrorNumber.h"
#include "TempTree.h"
#include "platform/files/TextFile.h"
#include "platform/rt/Error.h"

using namespace platform::files;
using platform::files::testing::TempTree;

namespace {

using varnell::testing::ErrorNumberOf;

class TextFileTest : public TempTree {};

TEST_F(TextFileTest, WritesCrLfAndAppends) {
  {
    TextStream out = TextStream::Open(R"(C:\DATA\Out.txt)", IOMode::ForWriting, true);
    out.WriteLine("first");
    out.Write("se");
    out.WriteLine("cond");
    out.WriteLine();
    out.Close();
  }
  EXPECT_EQ(Get("data/Out.txt"), "first\r\nsecond\r\n\r\n");
  {
    TextStream out = TextStream::Open(R"(c:\data\out.TXT)", IOMode::ForAppending);
    out.WriteLine("third");
  }  // closed by the destructor
  EXPECT_EQ(Get("data/Out.txt"), "first\r\nsecond\r\n\r\nthird\r\n");
  TextStream::Open(R"(C:\data\out.txt)", IOMode::ForWriting).WriteLine("new");
  EXPECT_EQ(Get("data/Out.txt"), "new\r\n");
}

TEST_F(TextFileTest, ReadsCrLfAndLfLines) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"a\r\nb\nc", {"a", "b", "c"}},
      {"a\r\n\r\nb\r\n", {"a", "", "b"}},
      {"x\ry\n", {"x\ry"}},  // a lone CR is text
      {"", {}},
      {"\n", {""}},
  };
  for (const auto& tc : cases) {
    Put("data/in.txt", tc.bytes);
    EXPECT_EQ(ReadLines(R"(C:\Data\IN.txt)"), tc.lines) << tc.bytes;
  }

  Put("data/in.txt", "one\r\ntwo\n");
  TextStream in = TextStream::Open(R"(C:\data\in.txt)", IOMode::ForReading);
  EXPECT_FALSE(in.AtEndOfStream());
  EXPECT_EQ(in.ReadLine(), "one");
  EXPECT_EQ(in.Line(), 2);
  EXPECT_EQ(in.ReadAll(), "two\n");
  EXPECT_TRUE(in.AtEndOfStream());
  EXPECT_EQ(ErrorNumberOf([&] { in.ReadLine(); }), platform::rt::kInputPastEnd);
  EXPECT_EQ(ErrorNumberOf([&] { in.WriteLine("x"); }), 54);  // bad file mode
  in.Close();
  EXPECT_EQ(ErrorNumberOf([&] { in.AtEndOfStream(); }), 54);
}

TEST_F(TextFileTest, OpenFailuresCarryThePlatformNumbers) {
  Put("data/ro.txt", "keep\r\n");
  std::filesystem::permissions(c() / "data" / "ro.txt", std::filesystem::perms::owner_read |
                                                           std::filesystem::perms::group_read);
  struct Case {
    const char* path;
    IOMode mode;
    bool create;
    int error;
  } cases[] = {
      {R"(C:\data\missing.txt)", IOMode::ForReading, true, platform::rt::kFileNotFound},
      {R"(C:\data\missing.txt)", IOMode::ForAppending, false, platform::rt::kFileNotFound},
      {R"(C:\nofolder\x.txt)", IOMode::ForWriting, true, platform::rt::kPathNotFound},
      {R"(C:\data\ro.txt)", IOMode::ForWriting, true, platform::rt::kPermissionDenied},
      {R"(C:\data\ro.txt)", IOMode::ForAppending, true, platform::rt::kPermissionDenied},
      {R"(C:\data)", IOMode::ForReading, false, platform::rt::kPermissionDenied},
  };
  for (const auto& tc : cases)
    EXPECT_EQ(ErrorNumberOf([&] { TextStream::Open(tc.path, tc.mode, tc.create); }), tc.error) << tc.path;
  EXPECT_EQ(Get("data/ro.txt"), "keep\r\n");
  EXPECT_EQ(ReadLines(R"(C:\data\RO.txt)"), std::vector<std::string>{"keep"});
}

}  // namespace
