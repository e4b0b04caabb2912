#include "Entries.h"

#include <dirent.h>
#include <fcntl.h>

#include <cerrno>
#include <cstring>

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

bool IsFile(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool IsFolder(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

std::vector<fs::directory_entry> EntriesOf(const fs::path& folder, std::error_code* error) {
  std::vector<fs::directory_entry> out;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) out.push_back(*it);
  if (error) *error = ec;
  return out;
}

namespace detail {

void ScanNames(const fs::path& folder, bool (*visit)(void*, std::string_view), void* context, std::error_code* error) {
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
      if (!visit(context, name)) return;
    }
  }
}

}  // namespace detail

}  // namespace platform::workspace
