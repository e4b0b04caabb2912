#include "platform/files/TextFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <system_error>

#include "StatModes.h"
#include "platform/files/Paths.h"
#include "platform/rt/Error.h"

namespace fs = std::filesystem;
using platform::rt::Raise;
using platform::rt::RuntimeError;

namespace platform::files {
namespace {

[[noreturn]] void RaiseBadFileMode() { platform::rt::Raise(platform::rt::kBadFileMode); }
[[noreturn]] void RaiseIOError() { platform::rt::Raise(platform::rt::kDeviceIOError); }

}  // namespace

TextStream TextStream::Open(std::string_view windowsPath, IOMode mode, bool create) {
  return OpenNative(ToNative(windowsPath), mode, create);
}

TextStream TextStream::OpenNative(const fs::path& file, IOMode mode, bool create) {
  struct stat st {};
  bool exists = ::stat(file.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) Raise(platform::rt::kPermissionDenied);
  if (!exists) {
    std::error_code ec;
    fs::path parent = file.parent_path();
    if (!parent.empty() && !fs::is_directory(parent, ec)) Raise(platform::rt::kPathNotFound);
    if (mode == IOMode::ForReading || !create) Raise(platform::rt::kFileNotFound);
  }
  if (exists && mode != IOMode::ForReading && detail::IsReadOnly(st)) Raise(platform::rt::kPermissionDenied);

  if (mode == IOMode::ForReading) {
    try {
      return TextStream(ReadTextFile(file));
    } catch (const FileReadError&) {
      Raise(platform::rt::kPermissionDenied);  // there, but not to be read
    }
  }
  std::FILE* f = std::fopen(file.c_str(), mode == IOMode::ForWriting ? "wb" : "ab");  // bytes: writer
  if (!f) {
    if (errno == ENOENT || errno == ENOTDIR) Raise(platform::rt::kPathNotFound);
    Raise(platform::rt::kPermissionDenied);
  }
  return TextStream(f, mode);
}

TextStream::TextStream(TextFileContent content)
    : text_(std::make_unique<TextFileContent>(std::move(content))), mode_(IOMode::ForReading) {}

TextStream::TextStream(TextStream&& other) noexcept
    : file_(other.file_), text_(std::move(other.text_)), at_(other.at_), mode_(other.mode_), line_(other.line_) {
  other.file_ = nullptr;
}

TextStream& TextStream::operator=(TextStream&& other) noexcept {
  if (this != &other) {
    if (file_) std::fclose(file_);
    file_ = other.file_;
    text_ = std::move(other.text_);
    at_ = other.at_;
    mode_ = other.mode_;
    line_ = other.line_;
    other.file_ = nullptr;
  }
  return *this;
}

TextStream::~TextStream() {
  if (file_) std::fclose(file_);
}

void TextStream::RequireReading() {
  if (!text_) RaiseBadFileMode();
}

void TextStream::RequireWriting() {
  if (!file_) RaiseBadFileMode();
}

bool TextStream::AtEndOfStream() {
  RequireReading();
  return Rest().empty();
}

std::string TextStream::ReadLine() {
  RequireReading();
  std::string_view rest = Rest();
  if (rest.empty()) Raise(platform::rt::kInputPastEnd);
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
  for (char c : text)
    if (c == '\n') ++line_;
  return text;
}

void TextStream::Write(std::string_view text) {
  RequireWriting();
  if (!text.empty() && std::fwrite(text.data(), 1, text.size(), file_) != text.size()) RaiseIOError();
  for (char c : text)
    if (c == '\n') ++line_;
}

void TextStream::WriteLine(std::string_view text) {
  Write(text);
  Write("\r\n");
}

void TextStream::Close() {
  text_.reset();
  if (!file_) return;
  std::FILE* f = file_;
  file_ = nullptr;
  if (std::fclose(f) != 0) RaiseIOError();
}

std::vector<std::string> ReadLines(std::string_view windowsPath) {
  TextStream stream = TextStream::Open(windowsPath, IOMode::ForReading);
  std::vector<std::string> lines;
  while (!stream.AtEndOfStream()) lines.push_back(stream.ReadLine());
  return lines;
}

}  // namespace platform::files
