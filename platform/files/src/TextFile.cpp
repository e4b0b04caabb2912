/*
 * Reads a text file whole, then serves it from memory line by line. OpenNative maps failures to
 * runtime error codes: missing parent folder, missing file, or a folder or unreadable file. A
 * stream holds the content and an offset; after Close, each reading method raises bad file mode.
 */
#include "platform/files/TextFile.h"

#include <sys/stat.h>

#include <system_error>

#include "platform/files/Paths.h"
#include "platform/rt/Error.h"

namespace fs = std::filesystem;
using platform::rt::Raise;

namespace platform::files {

TextStream TextStream::Open(std::string_view windowsPath, IOMode mode) { return OpenNative(ToNative(windowsPath), mode); }

TextStream TextStream::OpenNative(const fs::path& file, IOMode) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) {
    std::error_code ec;
    fs::path parent = file.parent_path();
    // A missing parent folder reports path-not-found rather than file-not-found.
    if (!parent.empty() && !fs::is_directory(parent, ec)) Raise(platform::rt::kPathNotFound);
    Raise(platform::rt::kFileNotFound);
  }
  if (S_ISDIR(st.st_mode)) Raise(platform::rt::kPermissionDenied);
  try {
    return TextStream(ReadTextFile(file));
  } catch (const FileReadError&) {
    Raise(platform::rt::kPermissionDenied);  // there, but not to be read
  }
}

TextStream::TextStream(TextFileContent content) : text_(std::make_unique<TextFileContent>(std::move(content))) {}

TextStream::TextStream(TextStream&& other) noexcept = default;
TextStream& TextStream::operator=(TextStream&& other) noexcept = default;
TextStream::~TextStream() = default;

void TextStream::RequireReading() {
  if (!text_) platform::rt::Raise(platform::rt::kBadFileMode);
}

bool TextStream::AtEndOfStream() {
  RequireReading();
  return Rest().empty();
}

std::string TextStream::ReadLine() {
  RequireReading();
  std::string_view rest = Rest();
  if (rest.empty()) Raise(platform::rt::kInputPastEnd);
  // A CR is stripped only before a found newline: "a\r\nb" reads as "a" then "b".
  const size_t end = rest.find('\n');
  std::string line(rest.substr(0, end));
  if (end == std::string_view::npos) {
    at_ += rest.size();
  } else {
    at_ += end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
  }
  ++line_;
  return line;
}

std::string TextStream::ReadAll() {
  RequireReading();
  std::string text(Rest());
  at_ += text.size();
  // Newlines are counted so line_ matches what ReadLine calls would have advanced.
  for (char c : text)
    if (c == '\n') ++line_;
  return text;
}

void TextStream::Close() { text_.reset(); }

std::vector<std::string> ReadLines(std::string_view windowsPath) {
  TextStream stream = TextStream::Open(windowsPath, IOMode::ForReading);
  std::vector<std::string> lines;
  while (!stream.AtEndOfStream()) lines.push_back(stream.ReadLine());
  return lines;
}

}  // namespace platform::files
