#include "platform/workspace/AtomicFile.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "AtomicWrite.h"
#include "Entries.h"
#include "Staging.h"
#include "Writers.h"
#include "platform/files/WholeFile.h"
#include "platform/rt/Fd.h"
#include "platform/rt/Numbers.h"
#include "platform/workspace/Table.h"
#include "platform/workspace/Workspace.h"
#include "platform/workspace/WriteDoor.h"

namespace platform::workspace {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMarker = ".tmp-";

std::string Reason() { return std::strerror(errno); }

std::atomic<SyncHook> syncHook{nullptr};

void Flushed(const fs::path& path) {
  if (auto hook = syncHook.load()) hook(path);
}

// Writes all of the content to the descriptor.
bool WriteAll(int fd, std::string_view content) {
  size_t done = 0;
  while (done < content.size()) {
    ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// A staging folder of this process (DatasetUpdate.h, StagingFolder): no one
// else looks into it, and PublishDataset flushes each of its files and the
// folder itself before renaming it into place.
bool IsOwnStagingFolder(const fs::path& folder) {
  Writer writer;
  return TemporaryWriter(folder.filename().string(), &writer) && writer.IsMe();
}

}  // namespace

std::string ShownPath(const fs::path& path) {
  fs::path shown;
  for (const auto& part : path) {
    std::string name = part.string();
    if (IsTemporaryName(name)) name = name.substr(1, name.rfind(kMarker) - 1);
    shown /= name;
  }
  return shown.string();
}

std::string ReadOnlyReason(const fs::path& file) {
  struct stat st {};
  constexpr mode_t kAnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;
  if (::stat(file.c_str(), &st) == 0 && (st.st_mode & kAnyWrite) == 0) return "it is read-only";
  fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  if (::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & kAnyWrite) == 0)
    return "its folder " + ShownPath(folder.filename()) + " is read-only";
  return {};
}

void CheckWritable(const fs::path& file, std::string_view verb) {
  if (std::string why = ReadOnlyReason(file); !why.empty())
    throw WorkspaceError("Cannot " + std::string(verb) + " " + ShownPath(file) + ": " + why);
}

fs::path TemporaryPathFor(const fs::path& target) {
  static std::atomic<unsigned long> counter{0};
  // Appended piece by piece: "." + a temporary string draws a false
  // -Wrestrict warning from GCC 12 in optimised builds.
  std::string name(1, '.');
  name += target.filename().string();
  name += kMarker;
  name += ThisNameToken();
  name += '-';
  name += std::to_string(++counter);
  return target.parent_path() / name;
}

namespace {

// ".<name><marker><writer>-<n>", the writer "<pid>" (the old form) or "<pid>@<host tag>" (Writers.h).
bool IsNameWithMarker(std::string_view name, std::string_view markerText, Writer* writer) {
  if (name.size() < 2 || name[0] != '.') return false;
  size_t marker = name.rfind(markerText);
  if (marker == std::string_view::npos || marker < 2) return false;
  std::string_view rest = name.substr(marker + markerText.size());
  size_t dash = rest.find('-');
  if (dash == std::string_view::npos || dash == 0 || dash + 1 >= rest.size()) return false;
  const auto who = ReadNameToken(rest.substr(0, dash));
  if (!who) return false;
  for (char c : rest.substr(dash + 1))
    if (c < '0' || c > '9') return false;
  if (writer) *writer = *who;
  return true;
}

}  // namespace

bool TemporaryWriter(std::string_view name, Writer* writer) { return IsNameWithMarker(name, kMarker, writer); }

bool IsTemporaryName(std::string_view name, long* pid) {
  Writer writer;
  if (!TemporaryWriter(name, &writer)) return false;
  if (pid) *pid = writer.pid;
  return true;
}

bool IsDoorEntry(std::string_view name) {
  return IsTemporaryName(name) || IsNameWithMarker(name, ".part-", nullptr) || IsUpdateEntryName(name) ||
         IsMoveJournalName(name) || IsNameHoldName(name);
}

void SyncToDisk(const fs::path& path) {
  rt::Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd) throw WorkspaceError("Cannot open " + ShownPath(path) + ": " + Reason());
  bool ok = ::fsync(fd.Get()) == 0 || errno == EINVAL;  // some file systems cannot sync folders
  std::string why = ok ? "" : Reason();
  if (!ok) throw WorkspaceError("Cannot flush " + ShownPath(path) + " to the disk: " + why);
  Flushed(path);
}

void SetSyncHook(SyncHook hook) { syncHook.store(hook); }

FolderFlushes::~FolderFlushes() {
  try {
    Flush();
  } catch (...) {  // boundary: noexcept
    // A destructor must not throw: a caller that must know calls Flush itself.
  }
}

void FolderFlushes::Add(const fs::path& folder) {
  if (std::find(folders_.begin(), folders_.end(), folder) == folders_.end()) folders_.push_back(folder);
}

void FolderFlushes::Flush() {
  std::vector<fs::path> folders;
  folders.swap(folders_);
  std::optional<WorkspaceError> failure;
  for (const auto& folder : folders) {
    try {
      SyncToDisk(folder);
    } catch (const WorkspaceError& e) {
      if (!failure) failure = e;
    }
    RemoveAbandonedTemporaries(folder);
  }
  if (failure) throw *failure;
}

void RemoveAbandonedTemporaries(const fs::path& folder) {
  std::vector<fs::path> abandoned;
  bool moving = false;
  NamesOf(folder, [&](std::string_view name) {
    Writer writer;
    moving = moving || IsMoveJournalName(name);
    // Staging folders of earlier versions of project and transform were
    // named ".<name>.part-<pid>-<n>": theirs go as well. Another machine's
    // are left alone: its processes cannot be seen from here.
    if (!TemporaryWriter(name, &writer) && !IsNameWithMarker(name, ".part-", &writer)) return true;
    if (writer.Gone()) abandoned.push_back(ChildPath(folder, name));
    return true;
  });
  // A dataset that a killed replacer moved aside is one of them: it is put
  // back, or removed with its journal, first.
  if (moving) FinishMovedReplacements(folder);
  for (const auto& path : abandoned) {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  RemoveAbandonedNameHolds(folder);
}

void CheckReached(const WriteDoor& door, const fs::path& file) {
  if (!door.Reaches(file))
    throw WorkspaceError("Cannot write " + ShownPath(file) + ": it is no file of " + door.Shown() + ", whose door was opened");
}

namespace {

// A text file's door writes its own file, the one its path reached when it
// was opened (WriteDoor::TextFile): every writer writes that one.
const fs::path& Written(const WriteDoor& door, const fs::path& file) {
  return door.GetKind() == WriteDoor::Kind::TextFile ? door.Target() : file;
}

}  // namespace

void WriteFileAtomically(const WriteDoor& door, const fs::path& file, std::string_view content) {
  CheckReached(door, file);
  WriteFileAtomically(Written(door, file), content);
}

void WriteFileAtomically(const WriteDoor& door, const fs::path& file,
                         const std::function<void(const std::function<void(std::string_view)>&)>& fill,
                         FolderFlushes* folders) {
  CheckReached(door, file);
  WriteFileAtomically(Written(door, file), fill, folders);
}

void WriteFileOfNoDataset(const fs::path& file, std::string_view content) {
  const WriteDoor door = WriteDoor::TextFile(file, file.string(), true);
  WriteFileAtomically(door, door.Target(), content);
}

void CopyFileAtomically(const WriteDoor& door, const fs::path& from, const fs::path& to) {
  CheckReached(door, to);
  const fs::path& file = Written(door, to);
  rt::Fd in;
  struct stat status {};
  try {
    in = platform::files::OpenForReading(from, &status);
  } catch (const platform::files::FileReadError& e) {
    throw WorkspaceError(e.what());
  }
  WriteFileAtomically(file, [&](const std::function<void(std::string_view)>& write) {
    // Room for the file as it was opened (and a byte to see its end), up to
    // 64 KB a read, not filled first.
    const uint64_t size = status.st_size > 0 ? static_cast<uint64_t>(status.st_size) : 0;
    const size_t room = static_cast<size_t>(std::clamp<uint64_t>(size + 1, 512, uint64_t{1} << 16));
    const std::unique_ptr<char[]> buffer(new char[room]);
    while (true) {
      const ssize_t n = ::read(in.Get(), buffer.get(), room);  // bytes: copy
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) throw WorkspaceError("Cannot read " + ShownPath(from) + ": " + Reason());
      if (n == 0) break;
      write(std::string_view(buffer.get(), static_cast<size_t>(n)));
    }
  });
}

void WriteFileAtomically(const fs::path& file, std::string_view content) {
  WriteFileAtomically(file, [content](const std::function<void(std::string_view)>& write) { write(content); });
}

void WriteFileAtomically(const fs::path& file,
                         const std::function<void(const std::function<void(std::string_view)>&)>& fill,
                         FolderFlushes* folders) {
  // A dataset being staged is replaced as a whole when it is published: its
  // files are written as they are and flushed then, all together.
  const bool staged = IsOwnStagingFolder(file.parent_path());
  if (std::string why = staged ? "" : FileReadOnlyReason(file); !why.empty())
    throw WorkspaceError("Cannot write " + ShownPath(file) + ": " + why);
  fs::path temp = staged ? file : TemporaryPathFor(file);
  rt::Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | (staged ? O_TRUNC : O_EXCL) | O_CLOEXEC, 0666));
  if (!fd) throw WorkspaceError("Cannot write " + ShownPath(file) + ": " + Reason());
  // The new file keeps the permissions of the one it replaces.
  if (struct stat old {}; !staged && ::stat(file.c_str(), &old) == 0) ::fchmod(fd.Get(), old.st_mode & 07777);
  bool ok = true;
  std::string why;
  std::string gathered;
  // Small pieces are gathered up to this size, larger ones written as they
  // come: a buffer no bigger than a few pages, whatever the file's size.
  constexpr size_t kGather = 1 << 14;
  constexpr size_t kFirstGather = 1 << 10;
  auto flush = [&] {
    if (ok && !gathered.empty() && !WriteAll(fd.Get(), gathered)) {
      ok = false;
      why = Reason();
    }
    gathered.clear();
  };
  try {
    fill([&](std::string_view piece) {
      if (!ok) return;
      if (gathered.size() + piece.size() <= kGather) {
        // Room for a small file's pieces first, for the gathering size once
        // they pass it.
        if (gathered.capacity() < gathered.size() + piece.size())
          gathered.reserve(gathered.size() + piece.size() <= kFirstGather ? kFirstGather : kGather);
        gathered.append(piece);
        return;
      }
      flush();
      if (piece.size() >= kGather / 2) {
        if (ok && !WriteAll(fd.Get(), piece)) {
          ok = false;
          why = Reason();
        }
      } else {
        if (gathered.capacity() < kGather) gathered.reserve(kGather);
        gathered.append(piece);
      }
    });
    flush();
  } catch (...) {
    fd.Reset();
    ::unlink(temp.c_str());
    throw;
  }
  // The content and what finds it (size, blocks) on the disk before the
  // rename; the file's times need not be.
  if (ok && !staged) {
    if (::fdatasync(fd.Get()) == 0) {
      Flushed(temp);
    } else {
      ok = false;
      why = Reason();
    }
  }
  if (!fd.Close() && ok) {
    ok = false;
    why = Reason();
  }
  if (ok && !staged && ::rename(temp.c_str(), file.c_str()) != 0) {
    ok = false;
    why = Reason();
  }
  if (!ok) {
    ::unlink(temp.c_str());
    throw WorkspaceError("Cannot write " + ShownPath(file) + ": " + why);
  }
  if (staged) return;
  fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  if (folders) {
    folders->Add(folder);
    return;
  }
  SyncToDisk(folder);
  RemoveAbandonedTemporaries(folder);
}

}  // namespace platform::workspace
