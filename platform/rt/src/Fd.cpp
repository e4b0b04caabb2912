#include "platform/rt/Fd.h"

#include <unistd.h>

#include <cerrno>

namespace platform::rt {

// The one place a descriptor is closed (test_descriptors). A close is never
// tried again after EINTR: Linux has let the descriptor go by then, and a
// second close could close one another thread has just opened.
void Fd::Reset(int fd) noexcept {
  if (fd_ >= 0 && fd_ != fd) {
    const int saved = errno;
    ::close(fd_);
    errno = saved;
  }
  fd_ = fd;
}

bool Fd::Close() noexcept {
  const int fd = Release();
  return fd < 0 || ::close(fd) == 0;
}

}  // namespace platform::rt
