/*
 * Finds a folder for lock files and opens lock files in it. Chosen takes the folder from the
 * VARNELL_LOCKS setting, else a per-user default that is marked as the user's own. OpenFile first
 * calls Ready, which creates and checks the folder. It then opens an existing regular file or
 * creates a new one, retrying when another process creates it in between.
 */
#include "platform/files/LockFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <utility>

#include "platform/rt/Settings.h"

namespace fs = std::filesystem;

namespace platform::files {

LockFolder LockFolder::Chosen() {
  if (auto folder = rt::ReadSetting("VARNELL_LOCKS")) return LockFolder(*folder, false);
  return LockFolder(DefaultPath(), true);
}

fs::path LockFolder::DefaultPath() {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime == '/')
    return fs::path(runtime) / "varnell-locks";
  // The effective uid keeps users apart: uid 1000 gives "varnell-locks-1000" in the temp
  // directory.
  return fs::temp_directory_path() / ("varnell-locks-" + std::to_string(::geteuid()));
}

LockFolder::LockFolder(fs::path folder) : LockFolder(std::move(folder), false) {}

LockFolder::LockFolder(fs::path folder, bool usersOwn) : path_(std::move(folder)), usersOwn_(usersOwn) {}

bool LockFolder::Ready() const {
  if (path_.empty()) return false;
  std::error_code error;
  if (path_.has_parent_path()) fs::create_directories(path_.parent_path(), error);  // writes: program state
  ::mkdir(path_.c_str(), 0700);  // writes: program state
  struct stat st {};
  if (!usersOwn_) return ::stat(path_.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  // lstat makes a symlink in the folder's place fail S_ISDIR; a mode of 0700 passes, 0750 fails.
  return ::lstat(path_.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
         (st.st_mode & 077) == 0;
}

rt::Fd LockFolder::OpenFile(const std::string& name) const {
  if (!Ready()) return {};
  const fs::path file = path_ / name;
  for (int attempt = 0; attempt < 8; ++attempt) {
    // O_NONBLOCK keeps a FIFO from blocking the open; O_NOFOLLOW refuses a symlink as the last
    // component.
    rt::Fd fd(::open(file.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));  // writes: program state
    if (fd) {
      struct stat st {};
      if (::fstat(fd.Get(), &st) == 0 && S_ISREG(st.st_mode)) return fd;
      return {};
    }
    if (errno != ENOENT) return {};
    // O_EXCL fails with EEXIST if another process created the file since the open above, and the
    // loop then opens that file.
    fd.Reset(::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));  // writes: program state
    if (fd) {
      struct stat folder {};
      if (!usersOwn_ && ::stat(path_.c_str(), &folder) == 0 && (folder.st_mode & 022))
        // Others taking locks in a shared folder must open it too.
        ::fchmod(fd.Get(), 0666);  // writes: program state
      return fd;
    }
    if (errno != EEXIST) return {};  // else another process made it just now: open that
  }
  return {};
}

}  // namespace platform::files
