/*
 * Tests, looks up, describes and lists files and folders named by Windows-form paths. Each public
 * call first converts the path with ToNative, then inspects the result with stat, which follows
 * symbolic links. The existence tests turn an unmapped drive or a filesystem error into false.
 * GetFile and GetFolder raise file-not-found or path-not-found instead. ListDirectory splits a
 * pattern into a folder and a last-component wildcard, and gives an empty list when the drive is
 * unmapped or the folder cannot be opened. File and Folder keep the Linux path and turn it back
 * into Windows form for display.
 */
#include "platform/files/FileSystemObject.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <system_error>

#include "StatModes.h"
#include "platform/rt/Error.h"
#include "platform/rt/Text.h"

namespace fs = std::filesystem;
using platform::rt::Raise;

namespace platform::files {
namespace {

// ::stat follows links, so a link to a regular file counts as a file and a dangling link as
// nothing.
bool StatPath(const fs::path& p, struct stat& st) { return ::stat(p.c_str(), &st) == 0; }

bool IsRegularFile(const fs::path& p) {
  struct stat st {};
  return StatPath(p, st) && S_ISREG(st.st_mode);
}

bool IsDirectory(const fs::path& p) {
  struct stat st {};
  return StatPath(p, st) && S_ISDIR(st.st_mode);
}

// A read-only folder gives kReadOnly | kDirectory = 17. A path that no longer exists raises the
// caller's error.
int AttributesOf(const fs::path& p, platform::rt::ErrorNumber missingError) {
  struct stat st {};
  if (!StatPath(p, st)) Raise(missingError);
  int attributes = kNormal;
  if (detail::IsReadOnly(st)) attributes |= kReadOnly;
  if (S_ISDIR(st.st_mode)) attributes |= kDirectory;
  return attributes;
}

// The folder part of a Windows-form spec ("" is the current directory).
fs::path FolderOf(std::string_view spec) {
  // "data.txt" has no parent, so it lists the current directory. "C:\a\*.txt" lists
  // ToNative("C:\a").
  std::string parent = GetParentFolderName(spec);
  return parent.empty() ? fs::current_path() : ToNative(parent);
}

// Regular files (and folders when asked) in `dir` whose names match `pattern`,
// sorted without regard to case.
std::vector<std::string> Matching(const fs::path& dir, std::string_view pattern, bool includeFolders) {
  std::vector<std::string> names;
  std::error_code ec;
  // The error_code overload makes a missing or unopenable folder give an empty list rather than
  // throw.
  fs::directory_iterator it(dir, ec);  // lists: a person's folder
  if (ec) return names;
  for (const auto& entry : it) {
    std::string name = entry.path().filename().string();
    // Names are matched before stat, so entries that cannot match are never examined. Entries that
    // are neither regular files nor requested folders are dropped.
    if (!MatchesWildcard(pattern, name)) continue;
    if (IsRegularFile(entry.path()) || (includeFolders && IsDirectory(entry.path())))
      names.push_back(name);
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    // Ties under case-insensitive comparison fall back to byte order, so "README" always precedes
    // "readme".
    int byText = rt::StrComp(a, b, true);
    return byText != 0 ? byText < 0 : a < b;
  });
  return names;
}

}  // namespace

std::string File::Path() const { return ToWindows(native_); }
std::string File::Name() const { return native_.filename().string(); }
// A file that has vanished raises file-not-found, while a folder that has vanished raises
// path-not-found.
int File::Attributes() const { return AttributesOf(native_, platform::rt::kFileNotFound); }
TextStream File::OpenAsTextStream(IOMode mode) const { return TextStream::OpenNative(native_, mode); }

std::string Folder::Path() const { return ToWindows(native_); }
std::string Folder::Name() const { return native_.filename().string(); }
int Folder::Attributes() const { return AttributesOf(native_, platform::rt::kPathNotFound); }

bool FileSystemObject::FileExists(std::string_view path) const {
  try {
    // ToNative throws RuntimeError for an unmapped drive or share; both catches below make that
    // false.
    return IsRegularFile(ToNative(path));
  } catch (const platform::rt::RuntimeError&) {  // default: unmapped
    return false;
  } catch (const fs::filesystem_error&) {  // default: file test
    return false;
  }
}

bool FileSystemObject::FolderExists(std::string_view path) const {
  try {
    return IsDirectory(ToNative(path));
  } catch (const platform::rt::RuntimeError&) {  // default: unmapped
    return false;
  } catch (const fs::filesystem_error&) {  // default: file test
    return false;
  }
}

File FileSystemObject::GetFile(std::string_view path) const {
  fs::path native = ToNative(path);
  // A folder at this path also raises file-not-found.
  if (!IsRegularFile(native)) Raise(platform::rt::kFileNotFound);
  return File(native);
}

Folder FileSystemObject::GetFolder(std::string_view path) const {
  fs::path native = ToNative(path);
  // A regular file at this path also raises path-not-found.
  if (!IsDirectory(native)) Raise(platform::rt::kPathNotFound);
  return Folder(native);
}

TextStream FileSystemObject::OpenTextFile(std::string_view path, IOMode mode) const {
  return TextStream::Open(path, mode);
}

std::vector<std::string> FileSystemObject::ListDirectory(std::string_view pattern,
                                                         bool includeFolders) const {
  // GetFileName ignores a trailing separator ("C:\a\" -> "a"), so endsWithSep is checked
  // separately. That way "C:\a\" lists all of C:\a instead of looking for entries named "a" in
  // C:\.
  std::string name = GetFileName(pattern);
  bool endsWithSep = !pattern.empty() && (pattern.back() == '\\' || pattern.back() == '/');
  try {
    // Lists every entry of the folder itself, with "*" as the pattern.
    if (endsWithSep || name.empty()) return Matching(ToNative(pattern), "*", includeFolders);
    return Matching(FolderOf(pattern), name, includeFolders);
  } catch (const platform::rt::RuntimeError&) {  // default: unmapped
    return {};
  }
}

}  // namespace platform::files
