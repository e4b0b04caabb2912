#pragma once
// Files read whole by the workspace's readers: one that cannot be read is a
// WorkspaceError, as every failure to read workspace data is.

#include <filesystem>

#include "platform/files/WholeFile.h"
#include "platform/workspace/WorkspaceError.h"

namespace platform::workspace {

inline files::WholeFile ReadWhole(const std::filesystem::path& file) {
  try {
    return files::WholeFile(file);
  } catch (const files::FileReadError& e) {
    throw WorkspaceError(e.what());
  }
}

}  // namespace platform::workspace
