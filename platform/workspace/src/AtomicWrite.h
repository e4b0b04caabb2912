#pragma once
// Internal: the atomic replacement of a file (AtomicFile.h) for the
// workspace's own writers, which are given their place by a door already.
// Every writer outside this library writes through WriteFileAtomically with
// its door.

#include <filesystem>
#include <functional>
#include <string_view>

#include "platform/workspace/AtomicFile.h"

namespace platform::workspace {

// WorkspaceError "Cannot write <file>: it is no file of <shown>, whose door
// was opened" unless the door reaches the file (WriteDoor::Reaches): the
// check of every writer that takes a door.
void CheckReached(const WriteDoor& door, const std::filesystem::path& file);

void WriteFileAtomically(const std::filesystem::path& file, std::string_view content);
void WriteFileAtomically(const std::filesystem::path& file,
                         const std::function<void(const std::function<void(std::string_view)>&)>& fill,
                         FolderFlushes* folders = nullptr);

// For the library's writers that fill a temporary themselves (a staging
// folder, a folder leaving the workspace): a fresh temporary name beside the
// target. Outside the library nothing places a temporary beside a dataset:
// every writer there goes through its door.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& target);

}  // namespace platform::workspace
