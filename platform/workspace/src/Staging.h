#pragma once
// The staging of a new dataset, behind WriteDoor::NewDataset and Publish: no
// command stages or publishes a dataset but through its door.

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/rt/Fd.h"

namespace platform::workspace {

struct Writer;

// Whether a name is a temporary's (AtomicFile.h, IsTemporaryName); *writer
// (when given) gets who wrote it.
bool TemporaryWriter(std::string_view name, Writer* writer);

// The staging folder's name for a new dataset at target, a temporary name of
// AtomicFile.h (not made); first removes the temporaries that dead writers
// left in the target's workspace. The target must be a place for a new
// dataset (CheckOutputPlace), and a new one must not share its name with
// stand-alone tables of the info folder ("<name>.<ext>", which it would take
// for its own); WorkspaceError "Cannot make <shown>: <why>".
std::filesystem::path StagingFolder(const std::filesystem::path& target, std::string_view shown = {});
// The name of a new dataset held from its door's opening to its publish, in
// the one letter case the workspace folds names to: of two processes making
// "Roads" and "roads" at once, the second waits for the first (as a
// DatasetHold waits, saying so: "Waiting for roads: another process is
// making it") and then finds the name taken. The hold is a lock (flock) on
// the file ".<name in lower case>.name-hold" of the workspace folder, which
// goes with the hold; one a killed maker left is taken and removed by the
// next, or by RemoveAbandonedTemporaries. DatasetBusy "<shown> is being made
// by another process; try again" when the wait ends first.
class NameHold {
 public:
  NameHold(const std::filesystem::path& target, std::string_view shown);
  ~NameHold();
  NameHold(const NameHold&) = delete;
  NameHold& operator=(const NameHold&) = delete;

 private:
  std::filesystem::path file_;
  platform::rt::Fd fd_;
};
// Whether a file name is that of a name's hold (".<name>.name-hold").
bool IsNameHoldName(std::string_view file);
// Removes the files of name holds in the folder that no one holds.
void RemoveAbandonedNameHolds(const std::filesystem::path& folder) noexcept;

// Flushes the files of the staging folder and the folder itself to disk,
// renames it to target without replacing anything (RENAME_NOREPLACE) and
// flushes the workspace folder. WorkspaceError "<name> already exists" when
// target exists in any letter case, else when the rename fails (the staging
// folder is kept).
void PublishDataset(const std::filesystem::path& staging, const std::filesystem::path& target);
// The same for a target that exists: the staging folder, flushed, takes its
// place in one step (the two are exchanged), and the old dataset, now under
// the staging folder's name, is removed; a writer killed in between leaves it
// there as an abandoned temporary, removed like the others. A file system
// that cannot exchange two folders gets two journaled moves instead
// (docs/workspace-format.md, "Replacing a dataset").
void ReplaceDataset(const std::filesystem::path& staging, const std::filesystem::path& target);
// Finishes the replacements by moves in the workspace folder (of the dataset
// `name` only, when given) whose replacers are gone: the old dataset goes
// back under its name when the new one had not taken it yet, else the old
// one is removed; then their journals go. Called by whatever looks for a
// dataset that is not there, lists the workspace's datasets, or removes its
// abandoned temporaries (one of which is the old dataset). Whether a dataset
// went back under its name. Never throws.
bool FinishMovedReplacements(const std::filesystem::path& workspace, std::string_view name = {}) noexcept;
// Whether a file name is that of such a journal (".<name>.replace-<pid>").
bool IsMoveJournalName(std::string_view file);
// Whether a file name is that of an update's journal (".update",
// ".update-<pid>") or of one of its new files ("<file>.update-<pid>").
bool IsUpdateEntryName(std::string_view file);

}  // namespace platform::workspace
