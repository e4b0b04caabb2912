#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "RuntimeErrorNumber.h"
#include "TempTree.h"
#include "platform/files/FileSystemObject.h"
#include "platform/files/TextFile.h"
#include "platform/files/WholeFile.h"
#include "platform/rt/Error.h"

using platform::files::FileReadError;
using platform::files::FileSystemObject;
using platform::files::IOMode;
using platform::files::ReadLines;
using platform::files::ReadTextFile;
using platform::files::TextStream;
using platform::files::ToNative;
using platform::files::testing::TempTree;

namespace {

using varnell::testing::ErrorNumberOf;

class TextFileTest : public TempTree {};

// How many descriptors the process holds open.
size_t OpenDescriptors() {
  size_t n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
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
  in.Close();
  EXPECT_EQ(ErrorNumberOf([&] { in.AtEndOfStream(); }), platform::rt::kBadFileMode);
}

// Every way the libraries read a text file goes through ReadTextFile: a
// UTF-8 byte-order mark at the start of the file is no part of its first
// line; one further on is text.
TEST_F(TextFileTest, EveryReaderPassesOverAByteOrderMark) {
  const std::string bom = "\xEF\xBB\xBF";
  Put("data/bom.txt", bom + "id,name\r\n1," + bom + "a\r\n");
  const std::string path = R"(C:\data\bom.txt)";
  struct Reader {
    const char* name;
    std::function<std::string()> read;  // the file's text, lines joined by \n
  };
  auto noCr = [](std::string text) {
    std::erase(text, '\r');
    return text;
  };
  auto joined = [](const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    return text;
  };
  auto byLines = [&](TextStream in) {
    std::vector<std::string> lines;
    while (!in.AtEndOfStream()) lines.push_back(in.ReadLine());
    return joined(lines);
  };
  const Reader readers[] = {
      {"ReadTextFile", [&] { return noCr(std::string(ReadTextFile(ToNative(path)).Text())); }},
      {"ReadLines", [&] { return joined(ReadLines(path)); }},
      {"TextStream::ReadLine", [&] { return byLines(TextStream::Open(path, IOMode::ForReading)); }},
      {"TextStream::ReadAll",
       [&] { return noCr(TextStream::Open(path, IOMode::ForReading).ReadAll()); }},
      {"FileSystemObject::OpenTextFile", [&] { return byLines(FileSystemObject().OpenTextFile(path)); }},
  };
  for (const Reader& reader : readers) EXPECT_EQ(reader.read(), "id,name\n1," + bom + "a\n") << reader.name;
  Put("data/bom.txt", bom);
  EXPECT_EQ(ReadLines(path), std::vector<std::string>{});
  EXPECT_THROW(ReadTextFile(c() / "data" / "missing.txt"), FileReadError);
}

TEST_F(TextFileTest, OpenFailuresCarryThePlatformNumbers) {
  Put("data/ro.txt", "keep\r\n");
  std::filesystem::permissions(c() / "data" / "ro.txt", std::filesystem::perms::owner_read |
                                                           std::filesystem::perms::group_read);
  struct Case {
    const char* path;
    platform::rt::ErrorNumber error;
  } cases[] = {
      {R"(C:\data\missing.txt)", platform::rt::kFileNotFound},
      {R"(C:\nofolder\x.txt)", platform::rt::kPathNotFound},
      {R"(C:\data)", platform::rt::kPermissionDenied},
  };
  for (const auto& tc : cases)
    EXPECT_EQ(ErrorNumberOf([&] { TextStream::Open(tc.path, IOMode::ForReading); }), tc.error) << tc.path;
  EXPECT_EQ(Get("data/ro.txt"), "keep\r\n");
  EXPECT_EQ(ReadLines(R"(C:\data\RO.txt)"), std::vector<std::string>{"keep"});
}

// The one opening rule of readers: only a regular file is read. A FIFO is
// refused at once (never waited on), a device is never read without end, a
// file larger than a whole read may hold is refused before its body is read;
// each message names the file and what it is, and the descriptor opened to
// judge it is closed again.
TEST_F(TextFileTest, OnlyARegularFileIsReadAndWithinTheBound) {
  const std::filesystem::path data = c() / "data";
  ASSERT_EQ(::mkfifo((data / "pipe").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", data / "zero");
  // A sparse file one byte larger than the bound: it takes no room on the disk.
  Put("data/huge.txt", "");
  ASSERT_EQ(::truncate((data / "huge.txt").c_str(), static_cast<off_t>(platform::files::kMostWholeFile + 1)), 0);
  struct Case {
    const char* name;
    std::string why;
  } cases[] = {
      {"pipe", "it is a FIFO, not a file"},
      {"zero", "it is a device, not a file"},
      {"roads", "it is a folder, not a file"},
      {"huge.txt", "it holds 1073741825 bytes, more than the 1073741824 a file read whole may hold"},
  };
  for (const auto& tc : cases) {
    const std::filesystem::path file = data / tc.name;
    const size_t open = OpenDescriptors();
    try {
      ReadTextFile(file);
      ADD_FAILURE() << tc.name << " was read";
    } catch (const FileReadError& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot read " + file.string() + ": " + tc.why);
    }
    EXPECT_EQ(OpenDescriptors(), open) << tc.name << ": its descriptor was left open";
    if (std::string(tc.name) != "huge.txt") {
      EXPECT_EQ(platform::files::NotAFileReason(file), tc.why) << tc.name;
    }
  }
  EXPECT_EQ(platform::files::NotAFileReason(data / "missing.txt"), "");
  EXPECT_EQ(ErrorNumberOf([&] { TextStream::Open(R"(C:\data\pipe)", IOMode::ForReading); }),
            platform::rt::kPermissionDenied);
}

}  // namespace
