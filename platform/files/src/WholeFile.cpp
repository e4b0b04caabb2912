/*
 * Reads a file whole into memory within a size bound, and explains why a path cannot be read.
 * OpenForReading opens without blocking and checks with fstat that the opened object is a regular
 * file no larger than `most`. It then clears O_NONBLOCK so that reads wait. WholeFile reads into a
 * buffer sized from that status and doubles it when the buffer fills. TextFileContent keeps the
 * WholeFile and a view of its text after any byte order mark.
 */
#include "platform/files/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace platform::files {

namespace {

// An empty result means a regular file; callers take empty as "no reason to add".
std::string TypeReason(mode_t mode) {
  if (S_ISREG(mode)) return {};
  if (S_ISFIFO(mode)) return "it is a FIFO, not a file";
  if (S_ISDIR(mode)) return "it is a folder, not a file";
  if (S_ISSOCK(mode)) return "it is a socket, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a file";
  return "it is not a file";
}

}  // namespace

std::string TooLargeMessage(const std::filesystem::path& file, uint64_t size, uint64_t most) {
  return "Cannot read " + file.string() + ": it holds " + std::to_string(size) + " bytes, more than the " +
         std::to_string(most) + " a file read whole may hold";
}

std::string NotAFileReason(const std::filesystem::path& path) {
  struct stat st {};
  // When stat fails there is no reason to give, so the message stays bare.
  if (::stat(path.c_str(), &st) != 0) return {};
  return TypeReason(st.st_mode);
}

std::string OpeningRuleReason(const std::filesystem::path& file) {
  if (std::string why = NotAFileReason(file); !why.empty()) return why;
  struct stat st {};
  // Clamping at 0 keeps a negative size from turning into a huge unsigned one.
  if (::stat(file.c_str(), &st) == 0 && static_cast<uint64_t>(std::max<off_t>(st.st_size, 0)) > kMostWholeFile) {
    const std::string message = TooLargeMessage(file, static_cast<uint64_t>(st.st_size), kMostWholeFile);
    return message.substr(("Cannot read " + file.string() + ": ").size());
  }
  return {};
}

rt::Fd OpenForReading(const std::filesystem::path& file, struct stat* status, uint64_t most) {
  // Without waiting: a FIFO with no writer would hold the open for good.
  rt::Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!fd) {
    const std::string why = NotAFileReason(file);
    throw FileReadError("Cannot read " + file.string() + (why.empty() ? std::string() : ": " + why));
  }
  std::string why;
  // fstat checks the object actually opened, not whatever the path names now.
  if (::fstat(fd.Get(), status) != 0) why = std::strerror(errno);
  else why = TypeReason(status->st_mode);
  if (why.empty() && static_cast<uint64_t>(std::max<off_t>(status->st_size, 0)) > most)
    throw FileReadError(TooLargeMessage(file, static_cast<uint64_t>(status->st_size), most));
  if (why.empty() && ::fcntl(fd.Get(), F_SETFL, ::fcntl(fd.Get(), F_GETFL) & ~O_NONBLOCK) != 0)
    why = std::strerror(errno);
  if (!why.empty()) throw FileReadError("Cannot read " + file.string() + ": " + why);
  return fd;
}

WholeFile::WholeFile(const std::filesystem::path& file) {
  struct stat st {};
  const rt::Fd fd = OpenForReading(file, &st, kMostWholeFile);
  size_t capacity = st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0;
  // A 10-byte file gets 4096 bytes; a 5000-byte file gets 5001, so the read after 5000 bytes
  // returns 0 without growing the buffer.
  capacity = std::max<size_t>(capacity + 1, 4096);  // one byte more shows the end without another read
  data_.reset(new char[capacity]);
  bool ok = true;
  for (;;) {
    if (size_ == capacity) {
      // The file grew while it was read: never beyond the bound.
      if (size_ > kMostWholeFile) throw FileReadError(TooLargeMessage(file, size_, kMostWholeFile));
      std::unique_ptr<char[]> bigger(new char[capacity * 2]);
      std::memcpy(bigger.get(), data_.get(), size_);
      data_ = std::move(bigger);
      capacity *= 2;
    }
    ssize_t n = ::read(fd.Get(), data_.get() + size_, capacity - size_);  // bytes: the reader
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // 0 is end of file; a negative count is a read error.
      ok = n == 0;
      break;
    }
    size_ += static_cast<size_t>(n);
  }
  if (!ok) throw FileReadError("Cannot read " + file.string());
}

std::string ReadWholeFile(const std::filesystem::path& file) { return std::string(WholeFile(file).Text()); }

// text_ is taken from whole_ after the move, so the view points into the stored buffer.
TextFileContent::TextFileContent(WholeFile whole) : whole_(std::move(whole)), text_(whole_.Text()) {
  if (text_.starts_with(kByteOrderMark)) text_.remove_prefix(kByteOrderMark.size());
}

TextFileContent ReadTextFile(const std::filesystem::path& file) { return TextFileContent(WholeFile(file)); }

}  // namespace platform::files
