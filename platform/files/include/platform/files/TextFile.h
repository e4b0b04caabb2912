#pragma once
// Text files as the system's code reads them: CR LF or LF end a line. Text is
// kept as bytes; a file is read through ReadTextFile (a byte-order mark at its
// start is passed over). Nothing here writes: a text file is written through
// the workspace's door (platform/workspace/WriteDoor.h: WriteText, TextAppend).

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/WholeFile.h"

namespace platform::files {

// Reading is the one mode.
enum class IOMode { ForReading = 1 };

// A text file open for reading. Errors are platform::rt::RuntimeError: 62
// (input past end of file) for reading past the end, 54 (bad file mode) for
// any use after Close.
class TextStream {
 public:
  // Opens a Windows-form path: 53 when the file is missing, 76 when the
  // folder is missing, 70 when it cannot be read (a folder).
  static TextStream Open(std::string_view windowsPath, IOMode mode);
  // The same on a Linux path.
  static TextStream OpenNative(const std::filesystem::path& file, IOMode mode);

  TextStream(TextStream&& other) noexcept;
  TextStream& operator=(TextStream&& other) noexcept;
  TextStream(const TextStream&) = delete;
  TextStream& operator=(const TextStream&) = delete;
  ~TextStream();

  // The next line without its end (CR LF or LF).
  std::string ReadLine();
  bool AtEndOfStream();
  // The rest of the file as it is.
  std::string ReadAll();
  void Close();
  // 1-based number of the line the stream is on.
  long Line() const { return line_; }

 private:
  explicit TextStream(TextFileContent content);
  void RequireReading();
  std::string_view Rest() const { return text_->Text().substr(at_); }

  std::unique_ptr<TextFileContent> text_;  // the file's text; none once closed
  size_t at_ = 0;                          // where the next line starts
  long line_ = 1;
};

// Every line of a text file (CR LF or LF); 53 when it is missing.
std::vector<std::string> ReadLines(std::string_view windowsPath);

}  // namespace platform::files
