#include "platform/host/LockService.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <system_error>

namespace platform::host {

namespace {

std::string Lower(std::string text) {
  for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Letters and digits stay; every other byte is written as "%hh".
std::string EncodeName(const std::string& path) {
  static const char* hex = "0123456789abcdef";
  std::string name;
  for (unsigned char c : path) {
    if (std::isalnum(c)) {
      name += static_cast<char>(c);
    } else {
      name += '%';
      name += hex[c >> 4];
      name += hex[c & 15];
    }
  }
  // File names are limited to 255 bytes: long paths keep a readable head and a hash.
  if (name.size() > 200) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : path) h = (h ^ c) * 1099511628211ull;
    name = name.substr(0, 180) + "-" + std::to_string(h);
  }
  return name + ".lck";
}

bool SetFileLock(int fd, short type) {
  struct flock lock{};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;
  return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

}  // namespace

std::filesystem::path DatasetLockService::DefaultLockFolder() {
  if (const char* folder = std::getenv("VARNELL_LOCKS"); folder && *folder) return folder;
  return std::filesystem::temp_directory_path() / "varnell-locks";
}

DatasetLockService::DatasetLockService(std::filesystem::path lockFolder) : folder_(std::move(lockFolder)) {}

DatasetLockService::~DatasetLockService() { EndOperation(); }

void DatasetLockService::BeginOperation() {
  active_ = true;
  std::error_code error;
  if (std::filesystem::create_directories(folder_, error)) {
    // Every user of the machine takes locks in the same folder.
    ::chmod(folder_.c_str(), 01777);
  }
}

void DatasetLockService::EndOperation() {
  for (auto& [path, fd] : held_) ::close(fd);
  held_.clear();
  active_ = false;
}

std::filesystem::path DatasetLockService::LockFile(const std::string& path) const {
  return folder_ / EncodeName(Lower(path));
}

int32_t DatasetLockService::SetLock(const std::string& path, int32_t typeCode) {
  if (path.empty()) return 0;
  const short type = typeCode == kLockRead ? F_RDLCK : F_WRLCK;
  const auto key = Lower(path);
  if (auto it = held_.find(key); it != held_.end()) return SetFileLock(it->second, type) ? kLockHeld : 0;
  std::error_code error;
  std::filesystem::create_directories(folder_, error);
  const auto file = LockFile(path);
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return 0;
  ::fchmod(fd, 0666);  // the umask must not keep other users from locking the same data
  if (!SetFileLock(fd, type)) {
    ::close(fd);
    return 0;
  }
  held_[key] = fd;
  return kLockHeld;
}

int32_t DatasetLockService::ReleaseLock(const std::string& path, int32_t /*typeCode*/) {
  auto it = held_.find(Lower(path));
  if (it == held_.end()) return 0;
  ::close(it->second);  // closing the description drops its lock
  held_.erase(it);
  return kLockHeld;
}

bool DatasetLockService::Holds(const std::string& path) const { return held_.count(Lower(path)) > 0; }

}  // namespace platform::host
