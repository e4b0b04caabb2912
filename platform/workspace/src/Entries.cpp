#include "Entries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/files/Paths.h"
#include "platform/rt/Fd.h"

namespace platform::workspace {

bool LessNoCase(const std::string& a, const std::string& b) {
  std::string la = rt::LCase(a), lb = rt::LCase(b);
  return la != lb ? la < lb : a < b;
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && rt::SameText(text.substr(text.size() - suffix.size()), suffix);
}

void CheckName(std::string_view name) {
  if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string_view::npos ||
      name.find('\0') != std::string_view::npos)
    throw WorkspaceError("Invalid name '" + std::string(name) + "'");
  if (name[0] == '.') throw WorkspaceError(UserNameError(name));
}

std::string ChildText(const fs::path& folder, std::string_view name) {
  return files::JoinedPathText(folder.native(), folder.has_filename(), name);
}

bool IsChildFile(const fs::path& folder, std::string_view name) {
  struct stat status {};
  return ::stat(ChildText(folder, name).c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool IsFile(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool IsFolder(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

namespace {

// The kind of what an entry is or leads to (S_IFDIR, S_IFREG...): the
// listing's, else asked of the file system through a link; 0 when it cannot
// be asked.
mode_t KindOf(int folder, std::string_view name, unsigned char type) {
  switch (type) {
    case DT_DIR: return S_IFDIR;
    case DT_REG: return S_IFREG;
    case DT_LNK:
    case DT_UNKNOWN: break;
    default: return S_IFIFO;  // a FIFO, a device or a socket: neither a folder nor a regular file
  }
  struct stat status {};
  // The name lies in the listing's buffer, ended by its NUL.
  if (::fstatat(folder, name.data(), &status, 0) != 0) return 0;
  return status.st_mode & S_IFMT;
}

}  // namespace

bool FolderEntry::IsFolder() const { return KindOf(folder_, name_, type_) == S_IFDIR; }

bool FolderEntry::IsRegularFile() const { return KindOf(folder_, name_, type_) == S_IFREG; }

namespace detail {

void ScanNames(const fs::path& folder, bool (*visit)(void*, const FolderEntry&), void* context, std::error_code* error) {
  if (error) error->clear();
  // Opened as the C library opens a folder to list it (a FIFO or a device
  // named by mistake is refused, never waited on).
  const rt::Fd fd(::open(folder.c_str(), O_RDONLY | O_NONBLOCK | O_DIRECTORY | O_CLOEXEC));
  if (!fd) {
    if (error) *error = std::error_code(errno, std::generic_category());
    return;
  }
  alignas(dirent64) char buffer[8192];
  for (;;) {
    const ssize_t got = ::getdents64(fd.Get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      if (error) *error = std::error_code(errno, std::generic_category());
      return;
    }
    if (got == 0) return;
    for (ssize_t at = 0; at < got;) {
      const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
      at += entry->d_reclen;
      const std::string_view name(entry->d_name, std::strlen(entry->d_name));
      if (name == "." || name == "..") continue;
      if (!visit(context, FolderEntry(fd.Get(), name, entry->d_type))) return;
    }
  }
}

}  // namespace detail

}  // namespace platform::workspace
