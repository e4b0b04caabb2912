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
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/workspace/Table.h"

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
  // The same for content made piece by piece as Commit writes the file:
  // fill hands each piece to the writer it is given, so that a large file
  // is never held whole. What fill reads must live until Commit; an
  // exception from it leaves the dataset as it was.
  using Fill = std::function<void(const std::function<void(std::string_view)>& write)>;
  void Write(const fs::path& file, Fill fill);
  // Stages a table file: the table's content as Table::Write gives it (the
  // one writer of table files), taken now.
  void Write(const fs::path& file, const Table& table);
  // Replaces every staged file at once. WorkspaceError when a new file cannot
  // be written (the dataset is left as it was) or, after the switch, when a
  // rename fails (the next open finishes the update).
  void Commit();

 private:
  struct File {
    std::string target;  // relative to the dataset folder: "aat.tdf", "../info/roads.aat.tdf"
    Fill fill;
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

// Deletes a dataset folder and its stand-alone tables (files of the info
// folder beside it) as one: a process killed at any point leaves either the
// whole dataset or none of it. With tables it goes through a journal
// (docs/workspace-format.md, "Deleting a dataset"): ".update-<pid>" holds
// "DELETE 1 <pid>" and the tables; its rename to ".update" is the switch;
// then the tables go, and the folder leaves the workspace under a
// temporary's name and is removed. A deletion that a dead process left
// switched is finished by whoever looks the dataset up next
// (DeletionPending, CompletePendingUpdate); one it left unswitched leaves
// the dataset whole. The caller holds the dataset and has checked that it
// may be deleted (DeleteDataset, WriteDoor.h). WorkspaceError "Cannot delete
// <shown>: <why>".
void RemoveDataset(const fs::path& folder, const std::vector<fs::path>& tables, std::string_view shown);
// Whether the folder holds a switched deletion: then it is no dataset any
// more, whatever it still holds. One whose deleter is gone is finished first
// (the folder and the tables it lists removed). Never throws.
bool DeletionPending(const fs::path& folder) noexcept;

// A dataset replaced whole takes the place of the old one and of its
// stand-alone tables in one step: the folder that replaces it carries a
// journal (".update", "REPLACE 1 <pid>" and the tables) in through the
// switch, and the tables go after it. Whoever looks at the dataset next
// (CompletePendingUpdate, ReplacementPending, FilesOfDataset, the table
// listings) finishes what a killed replacer left: the old tables are never
// read as the new dataset's. ReplacementPending: whether the folder held
// such a journal, now finished. Never throws.
bool ReplacementPending(const fs::path& folder) noexcept;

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
// "<name> is being updated by another process; try again". A hold that has
// to wait says so once, as its wait starts, through the thread's
// DatasetWaitNotice: "Waiting for <name>: another process is updating it"
// (<name>: the shown name given, else the folder's name).
class DatasetBusy : public WorkspaceError {
 public:
  using WorkspaceError::WorkspaceError;
};
class DatasetHold {
 public:
  explicit DatasetHold(const fs::path& folder);
  // The same, naming the dataset as the user gave it in the wait's notice.
  DatasetHold(const fs::path& folder, std::string_view shown);
  // Waits at most waitSeconds (0: refuses at once when another holds it).
  DatasetHold(const fs::path& folder, double waitSeconds, std::string_view shown = {});
  ~DatasetHold();
  DatasetHold(const DatasetHold&) = delete;
  DatasetHold& operator=(const DatasetHold&) = delete;

 private:
  std::string key_;
};

// How long a DatasetHold waits for another's before it refuses (120 seconds
// unless set; 0 refuses at once).
void SetDatasetHoldWait(double seconds);

// Where the holds of this thread say that they wait (the engine shows it
// among the messages of the running line), while the object lives; the
// notice before it is back after. Without one a wait says nothing.
class DatasetWaitNotice {
 public:
  explicit DatasetWaitNotice(std::function<void(const std::string& message)> tell);
  ~DatasetWaitNotice();
  DatasetWaitNotice(const DatasetWaitNotice&) = delete;
  DatasetWaitNotice& operator=(const DatasetWaitNotice&) = delete;

 private:
  std::function<void(const std::string&)> previous_;
};

// Where the lookups of this thread say what journal they leave alone, while
// the object lives; the notice before it is back after. A journal is
// followed only when each line names a file of its own dataset
// (FilesOfDataset: a file of its folder, "../info/<name>.<ext>.tdf"), never
// "..", an absolute path or another dataset's file: else it is refused whole
// and nothing it lists done ("The journal lnz/.update names
// ../info/tab1.tdf, no file of lnz: it is refused, and nothing it lists is
// done"). One whose writer is of another machine, whose processes this one
// cannot see, is left alone ("The journal lnz/.update is of process 123 on
// host gis2, which this machine cannot see: it is left alone"). Without a
// notice they go unsaid.
class JournalNotice {
 public:
  explicit JournalNotice(std::function<void(const std::string& message)> tell);
  ~JournalNotice();
  JournalNotice(const JournalNotice&) = delete;
  JournalNotice& operator=(const JournalNotice&) = delete;

 private:
  std::function<void(const std::string&)> previous_;
};

// Says a message about a dataset's leftovers where this thread's
// JournalNotice sends them (what a deletion took besides the dataset's own
// files); unsaid without one.
void TellJournalNotice(const std::string& message);

// Why the dataset folder may not be written: a journal of it that is
// refused or left alone (above), which a write would run into; "" when
// there is none. A deletion (`deleting`) takes the folder with whatever it
// holds, a refused or damaged journal too, whose lines it never follows:
// it is held back only by an update of another machine's writer, which may
// be running still.
std::string JournalRefusal(const fs::path& folder, bool deleting = false);
// Before a deletion under the dataset's hold: removes a switched journal
// that was refused or damaged (nothing it lists is done), so that the
// deletion's own journal takes its place. WorkspaceError when it cannot.
void RemoveRefusedJournal(const fs::path& folder);

// The folder whose hold covers a table file: the dataset folder it lies in,
// or for a stand-alone table "<cov>.<ext>" of the info folder the coverage
// or grid <cov> when there is one (it is that dataset's table), else the
// info folder.
fs::path DatasetFolderOf(const fs::path& tableFile);

// Test hook: called with 1, 2, ... after each step of a commit (the journal,
// each new file, the switch, each rename, the end), of PublishDataset (the
// files flushed, the rename), of the replacement of a dataset with
// stand-alone tables (the journal, the switch, each table, the end) and of
// RemoveDataset (the journal, the switch,
// each table, the folder out of the workspace, the end; without tables only
// the last two), so that a test can end a forked writer there and look at
// what is left. Null to remove it.
using UpdateStepHook = void (*)(int step);
void SetUpdateStepHook(UpdateStepHook hook);
// Test hook: false makes a replacement go as on a file system that cannot
// exchange two folders in one step (the journaled moves of
// docs/workspace-format.md, "Replacing a dataset"); true, the default, tries
// the exchange first.
void SetFolderExchangeHook(bool exchange);

}  // namespace platform::workspace
