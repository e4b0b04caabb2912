/*
 * Deletes an old data file through the workspace's write door; a refused deletion becomes a
 * message to the user and a false result.
 */
#include "shell/DataFiles.h"

#include <filesystem>
#include <system_error>

#include "platform/files/Paths.h"
#include "platform/workspace/WorkspaceError.h"
#include "platform/workspace/WriteDoor.h"
#include "shell/Tell.h"

namespace tributa {

bool RemoveOldDataFile(const std::string& path) {
  const std::filesystem::path native = platform::files::ToNative(path);
  std::error_code ec;
  // A check that fails with an error reads as absent, so nothing is deleted and the result is
  // true.
  if (!std::filesystem::exists(native, ec)) return true;
  try {
    platform::workspace::WriteDoor::DeleteFile(native, path).Remove();
  } catch (const platform::workspace::WorkspaceError& e) {
    Tell(std::string(e.what()) + "; it is kept, and not read.");
    return false;
  }
  return true;
}

}  // namespace tributa
