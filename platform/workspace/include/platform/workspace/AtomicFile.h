#pragma once
// Replacing a file as a whole: the new content goes to a temporary file beside
// it, is flushed to the disk, and is renamed over the old file, so a reader
// sees either the old or the new file and a killed writer leaves the old one.
//
// A temporary is named ".<target name>.tmp-<pid>-<n>" (hidden, in the target's
// folder, carrying the writer's process id). Temporaries whose process is gone
// are removed when the folder is next written through this helper.

#include <filesystem>
#include <functional>
#include <string_view>

namespace platform::workspace {

// Writes the content through a temporary file: write, fsync, rename, then
// fsync the folder. Throws WorkspaceError naming the file; the old file is
// left as it was and no temporary stays behind. In a staging folder of this
// process (DatasetUpdate.h) the file is written as it is: the folder is
// published as a whole, and PublishDataset flushes its files then.
void WriteFileAtomically(const std::filesystem::path& file, std::string_view content);
// The same for content made piece by piece: `fill` hands each piece to the
// writer it is given (small pieces are gathered, large ones written at once).
void WriteFileAtomically(const std::filesystem::path& file,
                         const std::function<void(const std::function<void(std::string_view)>&)>& fill);

// For writers that fill the temporary themselves (a file or a whole folder):
// a fresh temporary name beside the target.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& target);
// Whether a name is one of those temporaries; *pid (when given) gets its writer.
bool IsTemporaryName(std::string_view name, long* pid = nullptr);
// Flushes a written file, or a folder's entries, to the disk (WorkspaceError on failure).
void SyncToDisk(const std::filesystem::path& path);
// Removes the temporaries in the folder whose writer process is gone; what
// cannot be removed is left alone.
void RemoveAbandonedTemporaries(const std::filesystem::path& folder);

}  // namespace platform::workspace
