#include "platform/host/LockService.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <exception>
#include <system_error>

#include "platform/files/Paths.h"
#include "platform/rt/Error.h"
#include "platform/rt/Text.h"

namespace fs = std::filesystem;

namespace platform::host {

namespace {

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

// A write lock when any of the types needs one.
short Strongest(const std::map<std::string, int32_t>& types) {
  for (const auto& [path, type] : types)
    if (type != kLockRead) return F_WRLCK;
  return F_RDLCK;
}

}  // namespace

std::string DatasetLockService::LockKey(const std::string& path) {
  fs::path native;
  try {
    native = files::ToNative(path);
  } catch (const platform::rt::Error&) {  // default: unmapped
    // A drive or share that is not mapped reaches no file: the text is all there is.
    std::string key = rt::LCase(path);
    for (auto& c : key)
      if (c == '/') c = '\\';
    while (key.size() > 1 && key.back() == '\\') key.pop_back();
    return key;
  }
  std::error_code error;
  fs::path real = fs::weakly_canonical(native, error);
  if (error) real = native.lexically_normal();
  std::string key = real.string();
  while (key.size() > 1 && key.back() == '/') key.pop_back();
  return rt::LCase(key);
}

DatasetLockService::DatasetLockService() : folder_(files::LockFolder::Chosen()) {}

DatasetLockService::DatasetLockService(fs::path lockFolder) : folder_(std::move(lockFolder)) {}

DatasetLockService::~DatasetLockService() { EndOperation(); }

void DatasetLockService::BeginOperation() {
  active_ = true;
  folder_.Ready();
}

void DatasetLockService::EndOperation() {
  held_.clear();  // their descriptors closed end their locks
  keyOfPath_.clear();
  active_ = false;
}

std::string DatasetLockService::HeldKey(const std::string& path) const {
  // The key it was taken under, should the path resolve elsewhere by now.
  if (auto it = keyOfPath_.find(rt::LCase(path)); it != keyOfPath_.end()) return it->second;
  return LockKey(path);
}

namespace {

// The folder the workspace's hold on a dataset path covers; empty when the
// path names nothing that exists.
fs::path HoldFolder(const std::string& path) {
  std::error_code error;
  fs::path native;
  try {
    native = files::ToNative(path);
  } catch (const platform::rt::Error&) {  // default: unmapped
    return {};  // a drive or share that is not mapped: no dataset there
  }
  if (fs::is_directory(native, error)) return native;
  if (fs::is_regular_file(native, error)) return workspace::DatasetFolderOf(native);
  return {};
}

}  // namespace

bool DatasetLockService::HoldAsNeeded(Held& held, const std::string& path, short type) {
  if (type != F_WRLCK) {
    held.hold.reset();
    return true;
  }
  if (held.hold) return true;
  fs::path folder = HoldFolder(path);
  if (folder.empty()) return true;
  try {
    held.hold = std::make_unique<workspace::DatasetHold>(folder, 0);
  } catch (const workspace::WorkspaceError&) {  // default: failure answer
    return false;  // another updates it (or it cannot be locked): the lock is refused
  }
  return true;
}

int32_t DatasetLockService::SetLock(const std::string& path, int32_t typeCode) {
  if (path.empty()) return 0;
  const auto key = LockKey(path);
  const auto given = rt::LCase(path);
  if (auto it = held_.find(key); it != held_.end()) {
    auto types = it->second.types;
    types[given] = typeCode;
    if (!HoldAsNeeded(it->second, path, Strongest(types))) return 0;
    if (!SetFileLock(it->second.fd.Get(), Strongest(types))) {
      HoldAsNeeded(it->second, path, Strongest(it->second.types));
      return 0;
    }
    it->second.types = std::move(types);
    keyOfPath_[given] = key;
    return kLockHeld;
  }
  Held fresh{folder_.OpenFile(EncodeName(key)), {{given, typeCode}}, nullptr};
  if (!fresh.fd) return 0;
  const short type = typeCode == kLockRead ? F_RDLCK : F_WRLCK;
  if (!SetFileLock(fresh.fd.Get(), type) || !HoldAsNeeded(fresh, path, type)) return 0;
  held_[key] = std::move(fresh);
  keyOfPath_[given] = key;
  return kLockHeld;
}

int32_t DatasetLockService::ReleaseLock(const std::string& path, int32_t /*typeCode*/) {
  const auto key = HeldKey(path);
  auto it = held_.find(key);
  if (it == held_.end()) return 0;
  auto& types = it->second.types;
  if (types.erase(rt::LCase(path)) == 0) types.clear();  // not a path it was locked through
  if (!types.empty()) {
    SetFileLock(it->second.fd.Get(), Strongest(types));  // what the other paths still need
    HoldAsNeeded(it->second, path, Strongest(types));
    keyOfPath_.erase(rt::LCase(path));
    return kLockHeld;
  }
  held_.erase(it);  // closing the description drops its lock
  std::erase_if(keyOfPath_, [&](const auto& entry) { return entry.second == key; });
  return kLockHeld;
}

bool DatasetLockService::Holds(const std::string& path) const { return held_.count(HeldKey(path)) > 0; }

}  // namespace platform::host
