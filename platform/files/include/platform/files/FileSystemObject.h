#pragma once
// The file-system object: file and folder tests and text streams for reading,
// on Windows-form paths. It writes, copies and deletes nothing: what the
// programs write goes through the workspace's doors (platform/workspace/
// WriteDoor.h). Failures are platform::rt::RuntimeError with the platform's
// numbers: 53 file not found, 70 permission denied, 76 path not found.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"

namespace platform::files {

// Attribute bits.
enum FileAttribute : int {
  kNormal = 0,
  kReadOnly = 1,
  kDirectory = 16,
};

// The read-only bit is the owner's write permission: set when it is missing,
// whoever runs the program.
class File {
 public:
  explicit File(std::filesystem::path native) : native_(std::move(native)) {}
  std::string Path() const;  // Windows form
  std::string Name() const;
  const std::filesystem::path& NativePath() const { return native_; }
  int Attributes() const;
  TextStream OpenAsTextStream(IOMode mode = IOMode::ForReading) const;

 private:
  std::filesystem::path native_;
};

class Folder {
 public:
  explicit Folder(std::filesystem::path native) : native_(std::move(native)) {}
  std::string Path() const;
  std::string Name() const;
  const std::filesystem::path& NativePath() const { return native_; }
  int Attributes() const;

 private:
  std::filesystem::path native_;
};

class FileSystemObject {
 public:
  // A file (not a folder) / a folder of that path exists. Never throws: any
  // error (an unmapped drive, a file in the middle of the path) gives false.
  bool FileExists(std::string_view path) const;
  bool FolderExists(std::string_view path) const;

  File GetFile(std::string_view path) const;      // 53 when missing
  Folder GetFolder(std::string_view path) const;  // 76 when missing

  TextStream OpenTextFile(std::string_view path, IOMode mode = IOMode::ForReading) const;

  // Names (not paths) in a folder matching the pattern's last component,
  // sorted without regard to case: "C:\data\*.txt". Folders only when asked.
  // An empty list when the folder is missing.
  std::vector<std::string> ListDirectory(std::string_view pattern, bool includeFolders = false) const;

  std::string GetParentFolderName(std::string_view path) const { return files::GetParentFolderName(path); }
  std::string GetFileName(std::string_view path) const { return files::GetFileName(path); }
  std::string GetBaseName(std::string_view path) const { return files::GetBaseName(path); }
  std::string GetExtensionName(std::string_view path) const { return files::GetExtensionName(path); }
  std::string BuildPath(std::string_view path, std::string_view name) const { return files::BuildPath(path, name); }
};

}  // namespace platform::files
