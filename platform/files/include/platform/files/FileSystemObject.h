#pragma once
// The file-system object: file and folder tests, text streams, copying and
// deleting, on Windows-form paths. Failures are platform::rt::RuntimeError with
// the platform's numbers: 53 file not found, 58 file already exists, 70
// permission denied, 76 path not found.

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

// The read-only bit is the owner's write permission: set when it is missing.
// A read-only file cannot be opened for writing or deleted without force (70),
// whoever runs the program.
class File {
 public:
  explicit File(std::filesystem::path native) : native_(std::move(native)) {}
  std::string Path() const;  // Windows form
  std::string Name() const;
  const std::filesystem::path& NativePath() const { return native_; }
  int Attributes() const;
  // Only the read-only bit can be changed.
  void SetAttributes(int attributes);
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
  void SetAttributes(int attributes);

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

  TextStream OpenTextFile(std::string_view path, IOMode mode = IOMode::ForReading,
                          bool create = false) const;
  // 58 when the file exists and overwrite is false.
  TextStream CreateTextFile(std::string_view path, bool overwrite = true) const;

  // The source's last component may hold wildcards; the destination is then a
  // folder. A destination ending in "\" is a folder. 53 when no source file
  // (76 when its folder is missing), 76 when the destination folder is missing,
  // 58 when the target exists and overwrite is false, 70 when the target is
  // read-only or the source itself.
  void CopyFile(std::string_view source, std::string_view destination, bool overwrite = true) const;
  // The last component may hold wildcards. 53 when nothing matches; 70 for a
  // read-only file unless force. 76 when the folder is missing.
  void DeleteFile(std::string_view fileSpec, bool force = false) const;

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
