#pragma once
// The host's dataset lock service: locks on dataset paths that hold between
// processes of one machine. A READ lock is shared; WRITE and SCHEMAWRITE are
// exclusive. Each lock is an open-file-description lock on a file of the lock
// folder named after the path (without regard to case), so two services
// conflict even inside one process, and a lock goes when its service does.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace platform::host {

inline constexpr int32_t kLockRead = 1;
inline constexpr int32_t kLockWrite = 2;
inline constexpr int32_t kLockSchemaWrite = 5;
inline constexpr int32_t kLockHeld = -1;  // answer of a lock or release that succeeded

class DatasetLockService {
 public:
  // The lock folder: VARNELL_LOCKS, else "varnell-locks" in the temporary folder.
  static std::filesystem::path DefaultLockFolder();
  explicit DatasetLockService(std::filesystem::path lockFolder = DefaultLockFolder());
  ~DatasetLockService();
  DatasetLockService(const DatasetLockService&) = delete;
  DatasetLockService& operator=(const DatasetLockService&) = delete;

  // Around a run; EndOperation releases whatever is still held.
  void BeginOperation();
  void EndOperation();
  // -1 when the lock is held (also when this service already held the path:
  // the lock becomes the new type), 0 when another holder refuses it.
  int32_t SetLock(const std::string& path, int32_t typeCode);
  // -1 when this service held a lock on the path and has released it.
  int32_t ReleaseLock(const std::string& path, int32_t typeCode);
  bool Holds(const std::string& path) const;

 private:
  std::filesystem::path LockFile(const std::string& path) const;
  std::filesystem::path folder_;
  std::map<std::string, int> held_;  // lower-cased path -> descriptor
  bool active_ = false;
};

}  // namespace platform::host
