#pragma once
// The host's dataset lock service: locks on dataset paths that hold between
// processes of one machine. A READ lock is shared; WRITE and SCHEMAWRITE are
// exclusive. Each lock is an open-file-description lock on a file of the lock
// folder named after the dataset's real path, so two services conflict even
// inside one process, and a lock goes when its service does.
//
// A dataset is known by where it really is: the Windows-form path goes through
// the drive map, then every link and "." or ".." is resolved, and the result
// is compared without regard to case. So "C:\data\soils", "c:/DATA/./soils\",
// the same folder through another drive letter or a share, or through a link,
// all take one lock.
//
// A WRITE or SCHEMAWRITE lock on a dataset that exists also takes the
// workspace's hold on it (DatasetHold, platform/workspace/DatasetUpdate.h,
// without waiting): the interpreter's commands that update the dataset wait
// for the tool's run, and a lock is refused while one of them is updating
// it. Like that hold, such a lock is released on the thread that took it.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/files/LockFolder.h"
#include "platform/rt/Fd.h"
#include "platform/workspace/DatasetUpdate.h"

namespace platform::host {

inline constexpr int32_t kLockRead = 1;
inline constexpr int32_t kLockWrite = 2;
inline constexpr int32_t kLockSchemaWrite = 5;
inline constexpr int32_t kLockHeld = -1;  // answer of a lock or release that succeeded

class DatasetLockService {
 public:
  // The key a dataset path is locked under: its real Linux path, lower-cased.
  static std::string LockKey(const std::string& path);

  // In the lock folder of every program (files::LockFolder::Chosen:
  // VARNELL_LOCKS, else the user's own, refused when it is not).
  DatasetLockService();
  // In a folder of the caller's choice (made with mode 0700 when missing). In a
  // folder others may write to, lock files are made so that they can lock too.
  explicit DatasetLockService(std::filesystem::path lockFolder);
  ~DatasetLockService();
  DatasetLockService(const DatasetLockService&) = delete;
  DatasetLockService& operator=(const DatasetLockService&) = delete;

  // Around a run; EndOperation releases whatever is still held.
  void BeginOperation();
  void EndOperation();
  // -1 when the lock is held (also when this service already held the path:
  // the lock becomes the new type), 0 when another holder refuses it or the
  // lock folder cannot be used. A dataset locked through several paths holds
  // the strongest of their types.
  int32_t SetLock(const std::string& path, int32_t typeCode);
  // -1 when this service held a lock on the path and has released it. A
  // dataset locked through several paths stays locked until the last of them
  // is released; a path it was not locked through releases it whole.
  int32_t ReleaseLock(const std::string& path, int32_t typeCode);
  bool Holds(const std::string& path) const;

  const std::filesystem::path& Folder() const { return folder_.Path(); }

 private:
  std::string HeldKey(const std::string& path) const;

  files::LockFolder folder_;
  struct Held {
    platform::rt::Fd fd;
    std::map<std::string, int32_t> types;  // lower-cased path as given -> its lock type
    std::unique_ptr<workspace::DatasetHold> hold;  // while a type is a write
  };
  // Takes or ends the workspace's hold as the lock's strongest type needs;
  // false when another holds the dataset.
  static bool HoldAsNeeded(Held& held, const std::string& path, short type);
  std::map<std::string, Held> held_;              // lock key -> its lock
  std::map<std::string, std::string> keyOfPath_;  // lower-cased path as given -> lock key
  bool active_ = false;
};

}  // namespace platform::host
