#pragma once
// Replacing several files of a dataset (a coverage or a grid) as one: after a
// crash at any point the dataset holds either all of its old files or all of
// the new ones. The files may lie in the dataset's folder or in the
// workspace's info folder (a coverage's attribute tables can be stand-alone
// tables there).
//
// How (docs/workspace-format.md, "Replacing a dataset"): a prepare journal
// ".update-<pid>" in the dataset folder lists the files; each new file is
// written and flushed to disk as "<file>.update-<pid>" beside its target; the
// journal is flushed and renamed to ".update" — the switch; then each new file
// is renamed over its target and the journal removed. Whoever opens the
// dataset next (Coverage, Grid::Read, Workspace::FindInfoTable) finishes a
// switched update that a dead process left half done; an update that never
// switched leaves the old files as they were, and its leftovers are removed
// when the dataset is next opened or updated. The new files are not named as
// AtomicFile.h's temporaries on purpose: those are removed once their writer
// is gone, and a switched update still needs its new files.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/workspace/InfoTable.h"

namespace platform::workspace {

namespace fs = std::filesystem;

class WriteDoor;

class DatasetUpdate {
 public:
  // door: the dataset changed in place (WriteDoor::Change), held and checked
  // writable for as long as the door. A switched update left pending there
  // is finished first, and what dead writers left unswitched is removed.
  explicit DatasetUpdate(const WriteDoor& door);
  ~DatasetUpdate();
  DatasetUpdate(const DatasetUpdate&) = delete;
  DatasetUpdate& operator=(const DatasetUpdate&) = delete;

  // Stages the new content of a file of the dataset folder or of the info
  // folder beside it (WorkspaceError for any other place). Nothing is written
  // before Commit; a file staged twice takes the last content.
  void Write(const fs::path& file, std::string content);
  // Replaces every staged file at once. WorkspaceError when a new file cannot
  // be written (the dataset is left as it was) or, after the switch, when a
  // rename fails (the next open finishes the update).
  void Commit();

 private:
  struct File {
    std::string target;  // relative to the dataset folder: "aat.tdf", "../info/roads.aat.tdf"
    std::string content;
  };
  fs::path folder_;
  std::vector<File> files_;
  bool committed_ = false;
};

// Finishes a switched update of the dataset folder that its writer did not
// complete, and removes the journals and new files of updates whose writers
// died before their switch (a running writer's are left alone). Never throws:
// a rename that fails is tried again at the next open.
void CompletePendingUpdate(const fs::path& folder) noexcept;

// A new dataset is written in a staging folder beside its target and moved
// into place once complete, or takes the place of the dataset it replaces in
// one step: WriteDoor::NewDataset gives the folder and Publish moves it
// (WriteDoor.h).

// An exclusive hold on a dataset for the span of a read, change and
// write-back, so that two processes updating one dataset at once never lose
// an update: the commands that rewrite a dataset in place take it before they
// read it, the table manager for its check and write-back of each table, and
// every DatasetUpdate for its commit. The hold is a lock (flock) on the
// dataset's folder, the folder the helper DatasetFolderOf gives for a table
// file. A thread may take a dataset it holds again; the hold ends with the
// outermost. Another's hold (another process's, or another thread's) is
// waited for, at most the time SetDatasetHoldWait gives; then DatasetBusy
// "<name> is being updated by another process; try again".
class DatasetBusy : public WorkspaceError {
 public:
  using WorkspaceError::WorkspaceError;
};
class DatasetHold {
 public:
  explicit DatasetHold(const fs::path& folder);
  // Waits at most waitSeconds (0: refuses at once when another holds it).
  DatasetHold(const fs::path& folder, double waitSeconds);
  ~DatasetHold();
  DatasetHold(const DatasetHold&) = delete;
  DatasetHold& operator=(const DatasetHold&) = delete;

 private:
  std::string key_;
};

// How long a DatasetHold waits for another's before it refuses (120 seconds
// unless set; 0 refuses at once).
void SetDatasetHoldWait(double seconds);

// The folder whose hold covers a table file: the dataset folder it lies in,
// or for a stand-alone table "<cov>.<ext>" of the info folder the coverage
// or grid <cov> when there is one (it is that dataset's table), else the
// info folder.
fs::path DatasetFolderOf(const fs::path& tableFile);

// Test hook: called with 1, 2, ... after each step of a commit (the journal,
// each new file, the switch, each rename, the end) and of PublishDataset (the
// files flushed, the rename), so that a test can end a forked writer there
// and look at what is left. Null to remove it.
using UpdateStepHook = void (*)(int step);
void SetUpdateStepHook(UpdateStepHook hook);

}  // namespace platform::workspace
