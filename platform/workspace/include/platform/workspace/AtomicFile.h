#pragma once
// Replacing a file as a whole: the new content goes to a temporary file beside
// it, is flushed to the disk, and is renamed over the old file, so a reader
// sees either the old or the new file and a killed writer leaves the old one.
//
// A temporary is named ".<target name>.tmp-<pid>@<host tag>-<n>" (hidden, in
// the target's folder, carrying the writer's process id and its machine).
// Temporaries whose process is gone (on this machine) are removed when the
// folder is next written through this helper.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::workspace {

// The folders of files replaced one after another, each flushed once: a
// rename is on the disk when its folder is, so several renames in one folder
// need one flush. A writer of several files (a command writing back its
// tables) hands one of these to WriteFileAtomically and calls Flush before it
// reports the files written; each file's content is still on the disk before
// its rename.
class FolderFlushes {
 public:
  FolderFlushes() = default;
  FolderFlushes(FolderFlushes&&) = default;
  FolderFlushes(const FolderFlushes&) = delete;
  FolderFlushes& operator=(const FolderFlushes&) = delete;
  FolderFlushes& operator=(FolderFlushes&&) = delete;
  // Flushes what is left; a failure then goes unreported.
  ~FolderFlushes();
  void Add(const std::filesystem::path& folder);
  // Flushes each folder once and clears its abandoned temporaries. Throws
  // WorkspaceError naming the first folder that cannot be flushed; the
  // others are flushed all the same.
  void Flush();

 private:
  std::vector<std::filesystem::path> folders_;
};

// Refuses (WorkspaceError "<file> is read-only") to replace a file whose
// mode gives no one write permission, or to write into a folder whose mode
// does so, whoever the user is: the system lets the superuser replace them,
// and a file marked read-only must stay as it is for everyone.
void CheckWritable(const std::filesystem::path& file, std::string_view verb = "write");
// Why CheckWritable refuses the file, without its path ("it is read-only",
// "its folder info is read-only"), for a message that names the file in its
// own way; empty when it may be written.
std::string ReadOnlyReason(const std::filesystem::path& file);

class WriteDoor;

// Writes the content through a temporary file: write, flush its data, rename,
// then flush the folder. The new file keeps the old one's permissions. The
// door is the proof that the workspace's rules let the file be written
// (WriteDoor.h): the file must be one it reaches (WriteDoor::Reaches: a file
// of the staging folder of its new dataset, of the dataset it changes, or its
// own file); any other is refused, so nothing is written but through a door.
// A read-only file or folder is refused (CheckWritable). Throws
// WorkspaceError naming the file; the old file is left as it was and no
// temporary stays behind. In a staging folder of this process
// (DatasetUpdate.h) the file is written as it is: the folder is published as
// a whole, and PublishDataset flushes its files then.
void WriteFileAtomically(const WriteDoor& door, const std::filesystem::path& file, std::string_view content);
// The same for content made piece by piece: `fill` hands each piece to the
// writer it is given (small pieces are gathered, large ones written at once).
// With `folders`, the folder is flushed by them instead, once for all the
// files written through them.
void WriteFileAtomically(const WriteDoor& door, const std::filesystem::path& file,
                         const std::function<void(const std::function<void(std::string_view)>&)>& fill,
                         FolderFlushes* folders = nullptr);

// Writes a whole file of no dataset (a session's picture) as
// WriteFileAtomically does, through a text file's door of its own
// (WriteDoor::TextFile, replacing one that is there): never as or into a
// dataset or an info folder, never over a read-only file.
void WriteFileOfNoDataset(const std::filesystem::path& file, std::string_view content);

// Copies the file `from` (read where it lies, through a link too) to
// `file` as WriteFileAtomically writes content: only a file the door
// reaches, the copy whole or not at all. The copy is a file of the door's
// dataset, not of `from`'s: it takes the permissions of the file it replaces,
// or those of a new file, never `from`'s. WorkspaceError "Cannot read
// <from>: <why>" when `from` cannot be read; `file` is then left as it was.
void CopyFileAtomically(const WriteDoor& door, const std::filesystem::path& from, const std::filesystem::path& file);

// A path as messages show it: a temporary in it (the staging folder of a new
// dataset, ".roads.tmp-123-4") by the name of what it becomes ("roads").
std::string ShownPath(const std::filesystem::path& path);
// Whether a name is one of those temporaries; *pid (when given) gets its writer.
bool IsTemporaryName(std::string_view name, long* pid = nullptr);
// Whether a folder entry is one of the doors' own, made and removed by the
// workspace's writers themselves: a temporary or a staging folder, an
// update's journal (".update", ".update-<pid>") or new file
// ("<file>.update-<pid>"), a replacement's journal, a name held while its
// dataset is made. No listing shows one.
bool IsDoorEntry(std::string_view name);
// Flushes a written file, or a folder's entries, to the disk (WorkspaceError on failure).
void SyncToDisk(const std::filesystem::path& path);
// For tests: called with each file (the temporary) and folder flushed to the
// disk here, in order.
using SyncHook = void (*)(const std::filesystem::path& flushed);
void SetSyncHook(SyncHook hook);
// Removes the temporaries in the folder whose writer process is gone; what
// cannot be removed is left alone.
void RemoveAbandonedTemporaries(const std::filesystem::path& folder);

}  // namespace platform::workspace
