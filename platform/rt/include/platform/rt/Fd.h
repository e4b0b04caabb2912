#pragma once
// The one owner of a file descriptor. Whatever opens one (::open, a lock
// file, OpenForReading) hands it to an Fd at once, and the Fd closes it on
// every path, by return or by an exception:
//
//   rt::Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
//   if (!fd) return std::strerror(errno);
//   ... ::read(fd.Get(), ...) ...
//
// A writer that must know whether its bytes landed closes by hand with
// Close(), which reports: after a write a failing close is a failed write (a
// network file system tells some write errors only there). No other code
// calls close(2): test_descriptors names a call of it outside src/Fd.cpp.

#include <utility>

namespace platform::rt {

class Fd {
 public:
  Fd() = default;
  // Takes `fd` (or nothing: a negative number, as a failed open gives).
  explicit Fd(int fd) noexcept : fd_(fd) {}
  Fd(Fd&& other) noexcept : fd_(other.Release()) {}
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  // Closes the descriptor held, reporting nothing.
  ~Fd() { Reset(); }

  // The descriptor held; -1 when none.
  int Get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }

  // Closes the descriptor held (reporting nothing) and holds `fd` instead.
  void Reset(int fd = -1) noexcept;
  // Closes the descriptor held now: false, with errno saying why, when the
  // system reports the close failed. The descriptor is gone either way (it
  // is never closed twice: its number may already be another's); true when
  // none was held.
  [[nodiscard]] bool Close() noexcept;
  // Hands the descriptor on: it is no longer closed here.
  [[nodiscard]] int Release() noexcept { return std::exchange(fd_, -1); }

 private:
  int fd_ = -1;
};

}  // namespace platform::rt
