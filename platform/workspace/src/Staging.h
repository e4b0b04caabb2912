#pragma once
// The staging of a new dataset, behind WriteDoor::NewDataset and Publish: no
// command stages or publishes a dataset but through its door.

#include <filesystem>
#include <string_view>

namespace platform::workspace {

// The staging folder's name for a new dataset at target, a temporary name of
// AtomicFile.h (not made); first removes the temporaries that dead writers
// left in the target's workspace. The target must be a place for a new
// dataset (CheckOutputPlace), and a new one must not share its name with
// stand-alone tables of the info folder ("<name>.<ext>", which it would take
// for its own); WorkspaceError "Cannot make <shown>: <why>".
std::filesystem::path StagingFolder(const std::filesystem::path& target, std::string_view shown = {});
// Flushes the files of the staging folder and the folder itself to disk,
// renames it to target and flushes the workspace folder. WorkspaceError when
// target exists or the rename fails (the staging folder is kept).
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

}  // namespace platform::workspace
