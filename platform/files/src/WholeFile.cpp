#include "platform/files/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace platform::files {

WholeFile::WholeFile(const std::filesystem::path& file) {
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw FileReadError("Cannot read " + file.string());
  struct stat st {};
  size_t capacity = ::fstat(fd, &st) == 0 && st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0;
  capacity = std::max<size_t>(capacity + 1, 4096);  // one byte more shows the end without another read
  data_.reset(new char[capacity]);
  bool ok = true;
  for (;;) {
    if (size_ == capacity) {
      // The file grew while it was read.
      std::unique_ptr<char[]> bigger(new char[capacity * 2]);
      std::memcpy(bigger.get(), data_.get(), size_);
      data_ = std::move(bigger);
      capacity *= 2;
    }
    ssize_t n = ::read(fd, data_.get() + size_, capacity - size_);  // bytes: the reader
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    size_ += static_cast<size_t>(n);
  }
  ::close(fd);
  if (!ok) throw FileReadError("Cannot read " + file.string());
}

std::string ReadWholeFile(const std::filesystem::path& file) { return std::string(WholeFile(file).Text()); }

TextFileContent::TextFileContent(WholeFile whole) : whole_(std::move(whole)), text_(whole_.Text()) {
  if (text_.starts_with(kByteOrderMark)) text_.remove_prefix(kByteOrderMark.size());
}

TextFileContent ReadTextFile(const std::filesystem::path& file) { return TextFileContent(WholeFile(file)); }

}  // namespace platform::files
