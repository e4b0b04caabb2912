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

void WriteFileAtomically(const std::filesystem::path& file, std::string_view content);
void WriteFileAtomically(const std::filesystem::path& file,
                         const std::function<void(const std::function<void(std::string_view)>&)>& fill,
                         FolderFlushes* folders = nullptr);

}  // namespace platform::workspace
