#pragma once
// Internal: paths as the host's callers give them (Windows form), and the
// files they name here.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files/Paths.h"
#include "platform/rt/Error.h"

namespace platform::host::detail {

// folder\name, with one backslash between them.
inline std::string JoinWindowsPath(std::string folder, std::string_view name) {
  if (!folder.empty() && folder.back() != '\\') folder += '\\';
  return folder + std::string(name);
}

// The file a Windows path names here; nullopt for a path that no drive maps.
inline std::optional<std::filesystem::path> NativePath(std::string_view windowsPath) {
  try {
    return platform::files::ToNative(windowsPath);
  } catch (const platform::rt::Error&) {  // default: unmapped
    return std::nullopt;
  }
}

}  // namespace platform::host::detail
