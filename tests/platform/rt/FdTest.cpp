#include "platform/rt/Fd.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <stdexcept>
#include <utility>

namespace platform::rt {
namespace {

// A pipe's two ends, each in an Fd.
struct Pipe {
  Fd read, write;
};

Pipe MakePipe() {
  int ends[2] = {-1, -1};
  if (::pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
  return {Fd(ends[0]), Fd(ends[1])};
}

// Whether the write end of the pipe is closed: a read finds the end at once.
bool WriterClosed(const Fd& read) {
  char byte = 0;
  return ::read(read.Get(), &byte, 1) == 0;
}

bool IsOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

// The write end is closed when its holder ends: by return, by an exception,
// when another descriptor replaces it, and when it is moved into another that
// ends; a moved-from holder closes nothing.
TEST(FdTest, ClosesOnEveryPath) {
  {
    Pipe pipe = MakePipe();
    { Fd writer = std::move(pipe.write); }
    EXPECT_EQ(pipe.write.Get(), -1);
    EXPECT_TRUE(WriterClosed(pipe.read)) << "by return";
  }
  {
    Pipe pipe = MakePipe();
    try {
      Fd writer = std::move(pipe.write);
      throw std::runtime_error("fails while open");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(WriterClosed(pipe.read)) << "by an exception";
  }
  {
    Pipe pipe = MakePipe();
    Pipe other = MakePipe();
    pipe.write = std::move(other.write);
    EXPECT_TRUE(WriterClosed(pipe.read)) << "replaced by another";
    EXPECT_TRUE(IsOpen(pipe.write.Get()));
    pipe.write.Reset();
    EXPECT_TRUE(WriterClosed(other.read)) << "reset";
  }
}

// Release hands the descriptor on, open; Close reports a close that fails,
// with errno, and holds nothing after it either way.
TEST(FdTest, ReleasesAndReportsItsClose) {
  Pipe pipe = MakePipe();
  int number = -1;
  {
    Fd writer = std::move(pipe.write);
    number = writer.Release();
    EXPECT_FALSE(writer);
  }
  EXPECT_TRUE(IsOpen(number));
  Fd taken(number);
  EXPECT_TRUE(taken.Close());
  EXPECT_FALSE(taken);
  EXPECT_TRUE(WriterClosed(pipe.read));
  EXPECT_TRUE(taken.Close()) << "nothing held, nothing to fail";

  // A number no longer open: the system refuses the close.
  Fd stale(number);
  errno = 0;
  EXPECT_FALSE(stale.Close());
  EXPECT_EQ(errno, EBADF);
  EXPECT_EQ(stale.Get(), -1);
}

// The quiet close of the destructor leaves errno as the failure before it set
// it: a caller that reports errno after its holder ended reports that failure.
TEST(FdTest, EndingKeepsErrno) {
  Pipe pipe = MakePipe();
  const int number = pipe.write.Release();
  { Fd closed(number); }
  {
    Fd stale(number);  // its close fails with EBADF
    errno = ENOSPC;
  }
  EXPECT_EQ(errno, ENOSPC);
}

}  // namespace
}  // namespace platform::rt
