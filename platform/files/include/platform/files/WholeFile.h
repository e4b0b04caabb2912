#pragma once
// Reading a file whole, in one read where the file system allows.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/rt/Error.h"
#include "platform/rt/Utf8.h"

namespace platform::files {

// A file that cannot be read: "Cannot read <path>".
class FileReadError : public platform::rt::Error {
 public:
  using platform::rt::Error::Error;
};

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
