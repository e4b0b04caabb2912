#pragma once
// What a folder holds, to tell that a command left it as it was: every entry
// below it by its path relative to the folder, a file with its bytes, a
// folder as such.

#include <filesystem>
#include <map>
#include <string>

#include "platform/files/WholeFile.h"

namespace varnell::testing {

inline std::map<std::string, std::string> FolderSnapshot(const std::filesystem::path& folder) {
  std::map<std::string, std::string> out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
    out[e.path().lexically_relative(folder).generic_string()] =
        e.is_directory() ? "folder" : platform::files::ReadWholeFile(e.path());
  return out;
}

// The same with each entry's mode: a file's mode and bytes, a folder's
// mode, so that a mode changed is told too.
inline std::map<std::string, std::string> FolderSnapshotWithModes(const std::filesystem::path& folder) {
  std::map<std::string, std::string> out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string mode = std::to_string(static_cast<int>(std::filesystem::symlink_status(e.path()).permissions()));
    out[e.path().lexically_relative(folder).generic_string()] =
        e.is_directory() ? "folder " + mode : mode + " " + platform::files::ReadWholeFile(e.path());
  }
  return out;
}

}  // namespace varnell::testing
