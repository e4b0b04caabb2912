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

bool HasWildcard(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

bool StatPath(const fs::path& p, struct stat& st) { return ::stat(p.c_str(), &st) == 0; }

bool IsRegularFile(const fs::path& p) {
  struct stat st {};
  return StatPath(p, st) && S_ISREG(st.st_mode);
}

bool IsDirectory(const fs::path& p) {
  struct stat st {};
  return StatPath(p, st) && S_ISDIR(st.st_mode);
}

bool PathIsReadOnly(const fs::path& p) {
  struct stat st {};
  return StatPath(p, st) && detail::IsReadOnly(st);
}

int AttributesOf(const fs::path& p, platform::rt::ErrorNumber missingError) {
  struct stat st {};
  if (!StatPath(p, st)) Raise(missingError);
  int attributes = kNormal;
  if (detail::IsReadOnly(st)) attributes |= kReadOnly;
  if (S_ISDIR(st.st_mode)) attributes |= kDirectory;
  return attributes;
}

void SetReadOnly(const fs::path& p, bool readOnly) {
  std::error_code ec;
  if (readOnly)
    fs::permissions(p, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove, ec);
  else
    fs::permissions(p, fs::perms::owner_write, fs::perm_options::add, ec);
  if (ec) Raise(platform::rt::kPermissionDenied);
}

// 53 when the folder is there but the file is not, 76 when the folder is missing.
[[noreturn]] void RaiseMissing(const fs::path& native) {
  Raise(IsDirectory(native.parent_path()) ? platform::rt::kFileNotFound : platform::rt::kPathNotFound);
}

// The folder part of a Windows-form spec ("" is the current directory).
fs::path FolderOf(std::string_view spec) {
  std::string parent = GetParentFolderName(spec);
  return parent.empty() ? fs::current_path() : ToNative(parent);
}

// Regular files (and folders when asked) in `dir` whose names match `pattern`,
// sorted without regard to case.
std::vector<std::string> Matching(const fs::path& dir, std::string_view pattern, bool includeFolders) {
  std::vector<std::string> names;
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  if (ec) return names;
  for (const auto& entry : it) {
    std::string name = entry.path().filename().string();
    if (!MatchesWildcard(pattern, name)) continue;
    if (IsRegularFile(entry.path()) || (includeFolders && IsDirectory(entry.path())))
      names.push_back(name);
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    int byText = rt::StrComp(a, b, true);
    return byText != 0 ? byText < 0 : a < b;
  });
  return names;
}

void CopyOne(const fs::path& source, const fs::path& target, bool overwrite) {
  if (fs::exists(fs::symlink_status(target))) {
    if (!overwrite) Raise(platform::rt::kFileAlreadyExists);
    if (IsDirectory(target) || PathIsReadOnly(target)) Raise(platform::rt::kPermissionDenied);
    std::error_code ec;
    if (fs::equivalent(source, target, ec)) Raise(platform::rt::kPermissionDenied);
  }
  std::error_code ec;
  fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
  if (ec) Raise(platform::rt::kPermissionDenied);
}

}  // namespace

std::string File::Path() const { return ToWindows(native_); }
std::string File::Name() const { return native_.filename().string(); }
int File::Attributes() const { return AttributesOf(native_, platform::rt::kFileNotFound); }
void File::SetAttributes(int attributes) { SetReadOnly(native_, (attributes & kReadOnly) != 0); }
TextStream File::OpenAsTextStream(IOMode mode) const { return TextStream::OpenNative(native_, mode); }

std::string Folder::Path() const { return ToWindows(native_); }
std::string Folder::Name() const { return native_.filename().string(); }
int Folder::Attributes() const { return AttributesOf(native_, platform::rt::kPathNotFound); }
void Folder::SetAttributes(int attributes) { SetReadOnly(native_, (attributes & kReadOnly) != 0); }

bool FileSystemObject::FileExists(std::string_view path) const {
  try {
    return IsRegularFile(ToNative(path));
  } catch (const platform::rt::RuntimeError&) {
    return false;
  } catch (const fs::filesystem_error&) {
    return false;
  }
}

bool FileSystemObject::FolderExists(std::string_view path) const {
  try {
    return IsDirectory(ToNative(path));
  } catch (const platform::rt::RuntimeError&) {
    return false;
  } catch (const fs::filesystem_error&) {
    return false;
  }
}

File FileSystemObject::GetFile(std::string_view path) const {
  fs::path native = ToNative(path);
  if (!IsRegularFile(native)) Raise(platform::rt::kFileNotFound);
  return File(native);
}

Folder FileSystemObject::GetFolder(std::string_view path) const {
  fs::path native = ToNative(path);
  if (!IsDirectory(native)) Raise(platform::rt::kPathNotFound);
  return Folder(native);
}

TextStream FileSystemObject::OpenTextFile(std::string_view path, IOMode mode, bool create) const {
  return TextStream::Open(path, mode, create);
}

TextStream FileSystemObject::CreateTextFile(std::string_view path, bool overwrite) const {
  fs::path native = ToNative(path);
  if (!overwrite && fs::exists(fs::symlink_status(native))) Raise(platform::rt::kFileAlreadyExists);
  return TextStream::OpenNative(native, IOMode::ForWriting, true);
}

void FileSystemObject::CopyFile(std::string_view source, std::string_view destination,
                                bool overwrite) const {
  std::string pattern = GetFileName(source);
  bool toFolder = !destination.empty() && (destination.back() == '\\' || destination.back() == '/');
  fs::path target = ToNative(destination);

  if (HasWildcard(pattern)) {
    fs::path dir = FolderOf(source);
    auto names = Matching(dir, pattern, false);
    if (names.empty()) Raise(platform::rt::kFileNotFound);
    if (!IsDirectory(target)) Raise(platform::rt::kPathNotFound);
    for (const auto& name : names) CopyOne(dir / name, target / name, overwrite);
    return;
  }

  fs::path native = ToNative(source);
  if (!IsRegularFile(native)) RaiseMissing(native);
  if (toFolder || IsDirectory(target)) {
    if (!IsDirectory(target)) Raise(platform::rt::kPathNotFound);
    target /= native.filename();
  } else if (!IsDirectory(target.parent_path())) {
    Raise(platform::rt::kPathNotFound);
  }
  CopyOne(native, target, overwrite);
}

void FileSystemObject::DeleteFile(std::string_view fileSpec, bool force) const {
  std::string pattern = GetFileName(fileSpec);
  std::vector<fs::path> victims;
  if (HasWildcard(pattern)) {
    fs::path dir = FolderOf(fileSpec);
    if (!IsDirectory(dir)) Raise(platform::rt::kPathNotFound);
    for (const auto& name : Matching(dir, pattern, false)) victims.push_back(dir / name);
  } else {
    fs::path native = ToNative(fileSpec);
    if (!IsRegularFile(native)) RaiseMissing(native);
    victims.push_back(native);
  }
  if (victims.empty()) Raise(platform::rt::kFileNotFound);
  // Check every file first so that a refusal deletes nothing.
  if (!force)
    for (const auto& victim : victims)
      if (PathIsReadOnly(victim)) Raise(platform::rt::kPermissionDenied);
  for (const auto& victim : victims) {
    std::error_code ec;
    fs::remove(victim, ec);
    if (ec) Raise(platform::rt::kPermissionDenied);
  }
}

std::vector<std::string> FileSystemObject::ListDirectory(std::string_view pattern,
                                                         bool includeFolders) const {
  std::string name = GetFileName(pattern);
  bool endsWithSep = !pattern.empty() && (pattern.back() == '\\' || pattern.back() == '/');
  try {
    if (endsWithSep || name.empty()) return Matching(ToNative(pattern), "*", includeFolders);
    return Matching(FolderOf(pattern), name, includeFolders);
  } catch (const platform::rt::RuntimeError&) {
    return {};
  }
}

}  // namespace platform::files
