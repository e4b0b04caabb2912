#include "platform/registry/Registry.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <thread>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "RegistryFormat.h"
#include "platform/files/WholeFile.h"
#include "platform/rt/Error.h"
#include "platform/rt/Fd.h"
#include "platform/rt/Settings.h"
#include "platform/rt/Numbers.h"

namespace fs = std::filesystem;

namespace platform::registry {

RegistryError::RegistryError(fs::path file, int line, const std::string& message)
    : platform::rt::Error(file.string() + (line > 0 ? ":" + std::to_string(line) : std::string()) +
                         ": " + message),
      file_(std::move(file)),
      line_(line) {}

RegistryError::RegistryError(const std::string& message) : platform::rt::Error(message) {}

void RaiseRuntimeError(const RegistryError& error) {
  throw platform::rt::RuntimeError(platform::rt::kPathFileAccessError, error.what(), "Registry");
}

namespace {

std::string Errno(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

std::atomic<double> writeLockWait{10};

// The registry file whose lock file is "<file>.lock".
fs::path LockedFile(const fs::path& lock) {
  std::string name = lock.string();
  return name.size() > 5 ? fs::path(name.substr(0, name.size() - 5)) : lock;
}

// The exclusive lock of writers: a flock on "<file>.lock". A writer that made
// the lock file and then refuses the write removes it again; a writer that was
// waiting on a lock file removed meanwhile takes the lock afresh. A name that
// is there but cannot be opened nor made (a link to a missing file) is waited
// for a little, as another writer may be making or removing the lock file
// just then, and then refused: the lock is never made through a link.
class WriteLock {
 public:
  explicit WriteLock(fs::path path) : path_(std::move(path)) {
    for (int vanished = 0;; ++vanished) {
      created_ = false;
      fd_.Reset(::open(path_.c_str(), O_RDWR | O_CLOEXEC));  // writes: program state
      if (!fd_ && errno == ENOENT) {
        fd_.Reset(::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666));  // writes: program state
        if (!fd_ && errno == EEXIST) {
          if (vanished == kAttempts) {
            struct stat link {};
            bool dangling = ::lstat(path_.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
            throw RegistryError(path_, 0, dangling ? "cannot open the lock file: it is a link to a missing file"
                                                   : "cannot open the lock file: it keeps appearing and vanishing");
          }
          if (vanished >= 10) ::usleep(10000);  // the first tries at once, then 10 ms apart
          continue;
        }
        created_ = bool(fd_);
      }
      if (!fd_) throw RegistryError(path_, 0, Errno("cannot open the lock file"));
      // A writer that stopped while holding it keeps no other waiting for ever.
      using Clock = std::chrono::steady_clock;
      const double wait = writeLockWait.load();
      const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(wait));
      auto pause = std::chrono::microseconds(200);
      while (::flock(fd_.Get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) {
          RegistryError error(path_, 0, Errno("cannot lock"));
          fd_.Reset();
          throw error;
        }
        if (Clock::now() >= deadline) {
          fd_.Reset();
          throw RegistryError(LockedFile(path_), 0,
                              "another process has been writing it for " + platform::rt::PlainDecimal(wait) +
                                  " seconds; the change is not written");
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::microseconds(20000));
      }
      struct stat held {}, named {};
      if (::fstat(fd_.Get(), &held) == 0 && ::stat(path_.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
          held.st_ino == named.st_ino)
        return;
      fd_.Reset();
    }
  }

  // Removes the lock file when this writer made it, then releases the lock.
  void Discard() {
    if (created_ && fd_) ::unlink(path_.c_str());  // writes: program state
    fd_.Reset();
  }

 private:
  static constexpr int kAttempts = 110;  // about a second
  fs::path path_;
  platform::rt::Fd fd_;
  bool created_ = false;
};

// What identifies one version of the file: every write renames a new file
// into place, which changes the inode and the change time.
struct Signature {
  bool exists = false;
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  long mtimeSec = 0, mtimeNsec = 0, ctimeSec = 0, ctimeNsec = 0;
  bool operator==(const Signature&) const = default;
};

Signature SignatureOf(const struct stat& st) {
  return {true,
          st.st_dev,
          st.st_ino,
          st.st_size,
          static_cast<long>(st.st_mtim.tv_sec),
          static_cast<long>(st.st_mtim.tv_nsec),
          static_cast<long>(st.st_ctim.tv_sec),
          static_cast<long>(st.st_ctim.tv_nsec)};
}

std::mutex g_defaultMutex;
std::unique_ptr<Registry> g_default;

}  // namespace

void SetWriteLockWait(double seconds) { writeLockWait.store(seconds); }

struct Registry::State {
  explicit State(fs::path f) : file(std::move(f)) {}

  fs::path file;
  // Recursive: a Batch holds it for its life, and the calls within take it again.
  mutable std::recursive_mutex mutex;
  mutable Tree tree;
  mutable std::optional<Signature> loaded;  // the version `tree` holds

  // The open Batch of this object (batchDepth > 0): the writers' lock once a
  // change has changed something, the file it writes, and what happened.
  int batchDepth = 0;
  std::unique_ptr<WriteLock> batchLock;
  fs::path batchTarget;
  bool batchChanged = false;
  bool batchFailed = false;

  // Brings `tree` up to the file's current content; while a Batch holds the
  // writers' lock, `tree` is the file with the batch's changes, and stays.
  void Refresh() const {
    if (!batchLock) ReadFile();
  }

  // The file's version now: what Refresh would compare.
  Signature CurrentSignature() const {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) {
      if (errno != ENOENT) throw RegistryError(file, 0, Errno("cannot read"));
      return Signature();
    }
    return SignatureOf(st);
  }

  void ReadFile() const {
    struct stat st {};
    const bool there = ::stat(file.c_str(), &st) == 0 || errno != ENOENT;
    platform::rt::Fd fd;
    if (there) {
      // The one opening rule of readers: a FIFO or a device in the file's
      // place is refused, never waited on or read without end.
      try {
        fd = files::OpenForReading(file, &st, files::kMostWholeFile);
      } catch (const files::FileReadError& e) {
        std::string why = e.what();
        const std::string head = "Cannot read " + file.string();
        why = why.rfind(head + ": ", 0) == 0 ? why.substr(head.size() + 2) : Errno("cannot open");
        throw RegistryError(file, 0, why);
      }
    }
    if (!fd) {
      Signature missing;
      if (loaded && *loaded == missing) return;
      tree = Tree();
      loaded = missing;
      return;
    }
    Signature sig = SignatureOf(st);
    if (loaded && *loaded == sig) return;
    std::string text;
    char buffer[65536];
    for (;;) {
      ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);  // bytes: under a lock
      if (n < 0) {
        if (errno == EINTR) continue;
        throw RegistryError(file, 0, Errno("cannot read"));
      }
      if (n == 0) break;
      text.append(buffer, static_cast<size_t>(n));
      if (text.size() > files::kMostWholeFile)
        throw RegistryError(file, 0, files::TooLargeMessage(file, text.size(), files::kMostWholeFile));
    }
    loaded.reset();  // a parse error leaves no version loaded
    tree = ParseRegistry(text, file);
    loaded = sig;
  }

  // The file a write replaces, when the name given is a symbolic link: the
  // file it points to, so that the link stays a link; nullopt when the name
  // given is the file.
  std::optional<fs::path> LinkTarget() const {
    struct stat named {};
    if (::lstat(file.c_str(), &named) != 0 || !S_ISLNK(named.st_mode)) return std::nullopt;
    fs::path target = file;
    for (int hops = 0; hops < 40; ++hops) {
      struct stat st {};
      if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return target;
      std::error_code ec;
      fs::path link = fs::read_symlink(target, ec);
      if (ec) throw RegistryError(file, 0, "cannot follow the link: " + ec.message());
      target = link.is_absolute() ? link : target.parent_path() / link;
    }
    throw RegistryError(file, 0, "cannot follow the link: too many levels of symbolic links");
  }

  // A file whose owner may not write it is read-only and is never replaced,
  // whoever writes (root included); so is one this user may not write.
  void CheckWritable(const fs::path& target) const {
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0) {
      if (errno == ENOENT) return;
      throw RegistryError(file, 0, Errno("cannot read"));
    }
    if (!S_ISREG(st.st_mode)) throw RegistryError(file, 0, "not a regular file");
    if (!(st.st_mode & S_IWUSR) || ::access(target.c_str(), W_OK) != 0)
      throw RegistryError(file, 0, "the file is read-only");
  }

  // Re-reads the file under an exclusive lock, applies `change` and, when it
  // reports a change, writes a temporary file and renames it into place.
  // A file that cannot be written (malformed, read-only) is refused before
  // anything is made beside it.
  template <typename Change>
  auto Modify(Change change) {
    if (batchDepth > 0) return ModifyInBatch(change);
    const std::optional<fs::path> linked = LinkTarget();
    const fs::path& target = linked ? *linked : file;
    Refresh();
    CheckWritable(target);
    std::error_code ec;
    fs::path parent = target.parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);  // writes: program state
    fs::path lockPath = target;
    lockPath += ".lock";
    WriteLock lock(lockPath);
    try {
      Refresh();
      CheckWritable(target);
    } catch (...) {
      lock.Discard();  // another process made the file unwritable meanwhile
      throw;
    }
    try {
      auto [changed, result] = change(tree);
      if (changed) Write(target);
      return result;  // the lock is released when `lock` goes
    } catch (...) {
      loaded.reset();  // `tree` may be ahead of the file: re-read next time
      lock.Discard();  // the write is refused (a full disk): nothing is left beside the file
      throw;
    }
  }

  // A change within a Batch: made in `tree` only. The first change that
  // changes something takes the writers' lock; when another process wrote the
  // file since it was read, the file is read again and the change made anew.
  template <typename Change>
  auto ModifyInBatch(Change change) {
    if (batchFailed) throw RegistryError(file, 0, "an earlier change of the same batch failed; nothing is written");
    try {
      if (batchLock) {
        auto [changed, result] = change(tree);
        if (changed) batchChanged = true;
        return result;
      }
      const std::optional<fs::path> linked = LinkTarget();
      const fs::path& target = linked ? *linked : file;
      Refresh();
      CheckWritable(target);  // refused as every call that writes is, whether it changes anything or not
      const std::optional<Signature> seen = loaded;
      auto [changed, result] = change(tree);
      if (!changed) return result;
      loaded.reset();  // `tree` is ahead of the file
      std::error_code ec;
      fs::path parent = target.parent_path();
      if (!parent.empty()) fs::create_directories(parent, ec);  // writes: program state
      fs::path lockPath = target;
      lockPath += ".lock";
      auto lock = std::make_unique<WriteLock>(lockPath);
      try {
        CheckWritable(target);
        if (!seen || CurrentSignature() != *seen) {
          ReadFile();
          result = change(tree).second;
          loaded.reset();
        }
      } catch (...) {
        lock->Discard();  // the write is refused: nothing is left beside the file
        throw;
      }
      batchLock = std::move(lock);
      batchTarget = target;
      batchChanged = true;
      return result;
    } catch (...) {
      batchFailed = true;
      loaded.reset();  // `tree` may be ahead of the file: re-read after the batch
      throw;
    }
  }

  // Ends the Batch that was opened last: the outermost writes the file when
  // `commit` and nothing failed; otherwise nothing is written.
  void EndBatch(bool commit) {
    struct Release {
      State& state;
      ~Release() {
        --state.batchDepth;
        state.mutex.unlock();
      }
    } release{*this};
    if (batchDepth > 1) {
      if (!commit) batchFailed = true;
      return;
    }
    std::unique_ptr<WriteLock> lock = std::move(batchLock);
    const bool changed = batchChanged, failed = batchFailed;
    batchChanged = batchFailed = false;
    if (!commit || failed) {
      if (changed || failed) loaded.reset();
      if (commit) throw RegistryError(file, 0, "a change of the batch failed; nothing is written");
      return;
    }
    if (!changed) return;
    try {
      Write(batchTarget);  // resets `loaded` when it fails
    } catch (...) {
      lock->Discard();  // the write is refused (a full disk): nothing is left beside the file
      throw;
    }
  }

  // Writes `tree` to a temporary file beside `target` with the mode and owner
  // of the file it replaces, syncs it and renames it over `target`.
  void Write(const fs::path& target) {
    loaded.reset();  // `tree` is ahead of the file until the rename lands
    std::string text = FormatRegistry(tree);
    struct stat old {};
    const bool replacing = ::stat(target.c_str(), &old) == 0;
    fs::path temp = target;
    temp += ".tmp";
    // Left by a writer that died; we hold the lock.
    ::unlink(temp.c_str());  // writes: program state
    {
      // A new file gets the usual mode for new files; a replacement starts
      // private and takes the old file's owner and mode before it holds data.
      // Errors name the registry file, and what became of the change.
      auto refused = [&](const char* what) {
        return RegistryError(file, 0,
                             std::string(what) + " " + temp.filename().string() + " beside it: " + std::strerror(errno) +
                                 "; the registry is left as it was");
      };
      platform::rt::Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, replacing ? 0600 : 0666));  // writes: program state
      if (!fd) throw refused("cannot make");
      auto fail = [&](const char* what) {
        RegistryError error = refused(what);
        ::unlink(temp.c_str());  // writes: program state
        throw error;
      };
      if (replacing) {
        // Only root can give a file away; others keep the file theirs.
        if (::fchown(fd.Get(), old.st_uid, old.st_gid) != 0 && errno != EPERM)  // writes: program state
          fail("cannot set the owner of");
        if (::fchmod(fd.Get(), old.st_mode & 07777) != 0) fail("cannot set the mode of");  // writes: program state
      }
      size_t done = 0;
      while (done < text.size()) {
        ssize_t n = ::write(fd.Get(), text.data() + done, text.size() - done);
        if (n < 0) {
          if (errno == EINTR) continue;
          fail("cannot write");
        }
        done += static_cast<size_t>(n);
      }
      if (::fsync(fd.Get()) != 0) fail("cannot write");
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {  // writes: program state
      RegistryError error(file, 0, Errno("cannot replace"));
      ::unlink(temp.c_str());  // writes: program state
      throw error;
    }
    fs::path parent = target.parent_path();
    const platform::rt::Fd dir(::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir) ::fsync(dir.Get());
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0) loaded = SignatureOf(st);
  }
};

Registry::Registry(fs::path file) : state_(std::make_unique<State>(std::move(file))) {}
Registry::~Registry() = default;

fs::path Registry::DefaultFilePath() {
  if (auto named = platform::rt::ReadSetting("VARNELL_REGISTRY")) return fs::path(*named);
  fs::path config;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') {
    config = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
      if (const passwd* pw = ::getpwuid(::getuid())) home = pw->pw_dir;
    }
    if (!home || !*home) throw RegistryError("no home folder for the registry file; set VARNELL_REGISTRY");
    config = fs::path(home) / ".config";
  }
  return config / "varnell" / "registry.txt";
}

Registry& Registry::Default() {
  std::lock_guard lock(g_defaultMutex);
  if (!g_default) g_default = std::make_unique<Registry>(DefaultFilePath());
  return *g_default;
}

void Registry::SetDefaultFile(fs::path file) {
  Registry* registry = nullptr;
  {
    std::lock_guard lock(g_defaultMutex);
    if (!g_default) {
      g_default = std::make_unique<Registry>(std::move(file));
      return;
    }
    registry = g_default.get();  // never replaced once made
  }
  // Not under g_defaultMutex: a Batch holds the state's lock and may call Default().
  std::lock_guard stateLock(registry->state_->mutex);
  registry->state_->file = std::move(file);
  registry->state_->loaded.reset();
}

const fs::path& Registry::file() const { return state_->file; }

Registry::Batch::Batch(Registry& registry) : registry_(registry) {
  registry_.state_->mutex.lock();
  ++registry_.state_->batchDepth;
}

Registry::Batch::~Batch() {
  if (!ended_) {
    ended_ = true;
    registry_.state_->EndBatch(false);
  }
}

void Registry::Batch::Commit() {
  if (ended_) throw RegistryError(registry_.state_->file, 0, "the batch has ended already");
  ended_ = true;
  registry_.state_->EndBatch(true);
}

bool Registry::KeyExists(std::string_view key) const {
  KeyPath path = ParseKeyPath(key);
  std::lock_guard lock(state_->mutex);
  state_->Refresh();
  return state_->tree.Find(path) != nullptr;
}

void Registry::CreateKey(std::string_view key) {
  KeyPath path = ParseKeyPath(key);
  std::lock_guard lock(state_->mutex);
  state_->Modify([&](Tree& tree) {
    bool existed = tree.Find(path) != nullptr;
    if (!existed) tree.Create(path);
    return std::pair{!existed, 0};
  });
}

bool Registry::DeleteKey(std::string_view key) {
  KeyPath path = ParseKeyPath(key);
  if (path.names.empty()) throw RegistryError("a hive cannot be deleted: " + std::string(key));
  std::lock_guard lock(state_->mutex);
  return state_->Modify([&](Tree& tree) {
    bool removed = tree.Remove(path);
    return std::pair{removed, removed};
  });
}

void Registry::SetValue(std::string_view key, std::string_view name, const Value& value) {
  KeyPath path = ParseKeyPath(key);
  std::lock_guard lock(state_->mutex);
  state_->Modify([&](Tree& tree) {
    Key& k = tree.Create(path);
    return std::pair{k.Set(name, value), 0};
  });
}

void Registry::SetString(std::string_view key, std::string_view name, std::string_view value) {
  SetValue(key, name, Value(std::string(value)));
}

void Registry::SetDword(std::string_view key, std::string_view name, uint32_t value) {
  SetValue(key, name, Value(value));
}

std::optional<Value> Registry::GetValue(std::string_view key, std::string_view name) const {
  KeyPath path = ParseKeyPath(key);
  std::lock_guard lock(state_->mutex);
  state_->Refresh();
  const Key* k = state_->tree.Find(path);
  if (!k) return std::nullopt;
  const Value* v = k->Get(name);
  if (!v) return std::nullopt;
  return *v;
}

std::optional<std::string> Registry::GetString(std::string_view key, std::string_view name) const {
  auto value = GetValue(key, name);
  if (!value) return std::nullopt;
  if (const auto* text = std::get_if<std::string>(&*value)) return *text;
  return std::to_string(std::get<uint32_t>(*value));
}

bool Registry::DeleteValue(std::string_view key, std::string_view name) {
  KeyPath path = ParseKeyPath(key);
  std::lock_guard lock(state_->mutex);
  return state_->Modify([&](Tree& tree) {
    Key* k = tree.Find(path);
    bool removed = k && k->Erase(name);
    return std::pair{removed, removed};
  });
}

std::vector<std::string> Registry::SubKeys(std::string_view key) const {
  KeyPath path = ParseKeyPath(key);
  std::lock_guard lock(state_->mutex);
  state_->Refresh();
  std::vector<std::string> names;
  if (const Key* k = state_->tree.Find(path))
    for (const auto& [folded, child] : k->children) names.push_back(child->name);
  return names;
}

std::vector<std::string> Registry::ValueNames(std::string_view key) const {
  KeyPath path = ParseKeyPath(key);
  std::lock_guard lock(state_->mutex);
  state_->Refresh();
  std::vector<std::string> names;
  if (const Key* k = state_->tree.Find(path))
    for (const auto& [name, value] : k->values) names.push_back(name);
  return names;
}

std::optional<std::string> Registry::StoredValueName(std::string_view key, std::string_view name) const {
  KeyPath path = ParseKeyPath(key);
  std::lock_guard lock(state_->mutex);
  state_->Refresh();
  const Key* k = state_->tree.Find(path);
  if (!k) return std::nullopt;
  const std::string folded = Fold(name);
  for (const auto& [stored, value] : k->values)
    if (Fold(stored) == folded) return stored;
  return std::nullopt;
}

std::optional<std::string> Registry::CanonicalKey(std::string_view key) const {
  KeyPath path = ParseKeyPath(key);
  std::lock_guard lock(state_->mutex);
  state_->Refresh();
  const Key* k = state_->tree.Find(path);
  if (!k) return std::nullopt;
  std::string out = kHiveNames[path.hive];
  const Key* node = &state_->tree.hives[path.hive];
  for (const auto& name : path.names) {
    node = node->children.at(Fold(name)).get();
    out += '\\';
    out += node->name;
  }
  return out;
}

}  // namespace platform::registry
