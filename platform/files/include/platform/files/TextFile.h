#pragma once
// Text files as the system's code reads and writes them: lines end in CR LF
// when written; CR LF or LF are accepted when read. Text is kept as bytes; a
// file opened for reading is read through ReadTextFile (a byte-order mark at
// its start is passed over).

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/WholeFile.h"

namespace platform::files {

enum class IOMode { ForReading = 1, ForWriting = 2, ForAppending = 8 };

// An open text file. Errors are platform::rt::RuntimeError: 62 (input past end
// of file) for reading past the end, 54 (bad file mode) for reading a stream
// opened for writing or the reverse, or for any use after Close.
class TextStream {
 public:
  // Opens a Windows-form path. ForReading: 53 when the file is missing.
  // ForWriting truncates, ForAppending appends; both create the file when
  // `create` is true, else 53 when it is missing. 76 when the folder is missing,
  // 70 when the file is read-only (for writing) or cannot be opened.
  static TextStream Open(std::string_view windowsPath, IOMode mode, bool create = false);
  // The same on a Linux path.
  static TextStream OpenNative(const std::filesystem::path& file, IOMode mode, bool create = false);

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
  void Write(std::string_view text);
  // text followed by CR LF.
  void WriteLine(std::string_view text = {});
  void Close();
  // 1-based number of the line the stream is on.
  long Line() const { return line_; }

 private:
  TextStream(std::FILE* file, IOMode mode) : file_(file), mode_(mode) {}
  explicit TextStream(TextFileContent content);
  void RequireReading();
  void RequireWriting();
  std::string_view Rest() const { return text_->Text().substr(at_); }

  std::FILE* file_ = nullptr;                // writing and appending
  std::unique_ptr<TextFileContent> text_;    // reading: the file's text
  size_t at_ = 0;                            // reading: where the next line starts
  IOMode mode_ = IOMode::ForReading;
  long line_ = 1;
};

// Every line of a text file (CR LF or LF); 53 when it is missing.
std::vector<std::string> ReadLines(std::string_view windowsPath);

}  // namespace platform::files
