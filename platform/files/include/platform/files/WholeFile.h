#pragma once
// Reading a file whole, in one read where the file system allows.

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/rt/Error.h"
#include "platform/rt/Fd.h"
#include "platform/rt/Utf8.h"

namespace platform::files {

// A file that cannot be read: "Cannot read <path>".
class FileReadError : public platform::rt::Error {
 public:
  using platform::rt::Error::Error;
};

// The one opening rule of every reader of a file (WholeFile and so
// ReadTextFile, the workspace's FileSource, the copies of files, the
// settings file): the file is opened without waiting, so that a FIFO never
// blocks its reader, and only a regular file is read: a FIFO, a device, a
// socket or a folder is refused naming it ("Cannot read <path>: it is a
// FIFO, not a file"), as is a file of more than `most` bytes ("Cannot read
// <path>: it holds 2147483648 bytes, more than the 1073741824 a file read
// whole may hold"). Gives the descriptor, which closes when its holder
// ends, and fills *status. FileReadError "Cannot read <path>" (with the system's reason)
// when it cannot be opened.
platform::rt::Fd OpenForReading(const std::filesystem::path& file, struct stat* status, uint64_t most = UINT64_MAX);
// Why a path that names something is no file to read ("it is a FIFO, not a
// file"); empty for a regular file (through links) and for a path that names
// nothing. The checks that look for a file before they read it (scripts,
// &sys copy, tables) say this rather than "does not exist".
std::string NotAFileReason(const std::filesystem::path& path);
// Why the opening rule refuses a file, for a message that names the file its
// own way ("it is a FIFO, not a file", "it holds 2147483648 bytes, more than
// the 1073741824 a file read whole may hold"); empty when it does not.
std::string OpeningRuleReason(const std::filesystem::path& file);
// The most bytes a file read whole may hold (WholeFile, FileSource::Rest):
// the body of a larger one is never read.
constexpr uint64_t kMostWholeFile = uint64_t{1} << 30;
// "Cannot read <path>: it holds <n> bytes, more than the <most> a file read
// whole may hold".
std::string TooLargeMessage(const std::filesystem::path& file, uint64_t size, uint64_t most);

// A file's content read whole into one buffer that is not first filled with
// zeros (as a std::string would be). FileReadError when it cannot be read.
class WholeFile {
 public:
  explicit WholeFile(const std::filesystem::path& file);
  std::string_view Text() const { return {data_.get(), size_}; }

 private:
  std::unique_ptr<char[]> data_;
  size_t size_ = 0;
};

// The same, as a string.
std::string ReadWholeFile(const std::filesystem::path& file);

// The UTF-8 byte-order mark an editor may save at the start of a text file.
using rt::kByteOrderMark;

// A text file's content, read whole, without the byte-order mark at its
// start; the text lives as long as the object.
class TextFileContent {
 public:
  explicit TextFileContent(WholeFile whole);
  std::string_view Text() const { return text_; }
  operator std::string() const { return std::string(text_); }

 private:
  WholeFile whole_;
  std::string_view text_;
};

// Reads a text file whole: the one reader of text files. Every text file the
// programs read (tables, settings, scripts, session files, data files, the
// lines of a text stream) comes through here, so a UTF-8 byte-order mark at
// its start, as editors save one, is passed over by all alike; the files that
// grow with the data (geometry, grids, TINs, the table manager's tables) are
// read in pieces by the workspace's FileSource, by the same rules. FileReadError "Cannot read <path>" when it cannot be read (the
// workspace's ReadTextFile gives the same text as a WorkspaceError). A file
// read as bytes goes around it only where docs/architecture.md ("Files read
// as bytes") says why.
TextFileContent ReadTextFile(const std::filesystem::path& file);

}  // namespace platform::files
