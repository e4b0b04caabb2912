#pragma once
// The one way to something writable in a workspace. A command that makes,
// changes, replaces or deletes a dataset, a table file or a text file first
// opens a WriteDoor for it; the writers take the door as their argument
// (DatasetUpdate, DeleteDataset, DeleteTableFile, DeleteDatasetFile, WriteText, WriteFileAtomically,
// CopyFileAtomically, CopyDatasetFiles, Coverage::Create and its writers,
// Grid::Write, Tin::Write): no door, no write.
//
// Opening a door applies the workspace's rules, in this order, and throws
// WorkspaceError with the first that refuses:
//   1. the place: a new dataset only where a workspace holds it
//      (CheckOutputPlace), a text file never as or in a dataset
//      (CheckOutputFile), a file deleted never from inside a dataset folder;
//   2. the name of a new dataset: the one name rule of the forms and the
//      engine (vmacnames::NewNameProblem), its message as it gives it;
//   3. the hold on the dataset (DatasetHold), kept as long as the door;
//   4. the read-only rule over every file of the dataset (FilesOfDataset,
//      DatasetReadOnlyReason; for one file FileReadOnlyReason).
// See docs/architecture.md, "Writing".

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "vmacnames/VmacNames.h"

namespace platform::workspace {

namespace fs = std::filesystem;

class DatasetHold;
class NameHold;

// What a door's dataset is: a new one's kind, as its door was opened for; of
// one changed or deleted, what its folder holds (Coverage::IsCoverage,
// Grid::IsGrid, Tin::IsTin, a stack's stk.tdf, in that order). A TIN is named
// by a coverage's rule, but is a kind of its own.
enum class DatasetKind { Coverage, Grid, Tin, Stack };

// The name rule of a new dataset of the kind: a TIN's is a coverage's, a
// stack's a grid's.
vmacnames::NameKind NameRuleOf(DatasetKind kind);

class WriteDoor {
 public:
  enum class Kind { NewDataset, NewTable, Change, Delete, TextFile, DatasetFile, DeleteFile, NewWorkspace };

  // A new dataset of the kind at target, the workspace folder followed by
  // its name, written in a staging folder (Folder(), not made) and put in
  // place whole by Publish. A name the kind's rule (NameRuleOf) refuses is
  // refused with NewNameProblem's message
  // ("Invalid coverage name 'c d': it holds a blank, ..."). Something of
  // that name is refused ("<shown> already exists") unless mayReplace; a
  // dataset replaced is held and must be writable, and takes the new one in
  // one step. The new name is held, in the letter case the workspace folds
  // names to, from here to Publish: another door of that name in any case
  // waits for this one ("Waiting for roads: another process is making it"),
  // then finds it taken. The door is of that kind of dataset only (Makes).
  static WriteDoor NewDataset(const fs::path& target, DatasetKind kind, std::string_view shown,
                              bool mayReplace = false);
  // A new INFO table named by target, the workspace folder followed by its
  // name ("<ws>/t4", "<ws>/roads.xcode"); Target() is its file
  // (Workspace::InfoTablePathForWriting). The place rule (CheckOutputPlace,
  // asked before where the path leads, so a caller asks it no more), the name rule of
  // tables (NewNameProblem), the hold on the dataset or info folder that is
  // to hold it, a table of that name ("Table <shown> already exists"), the
  // read-only rule of its file.
  static WriteDoor NewTable(const fs::path& target, std::string_view shown);
  // An existing dataset changed in place (its files, its stand-alone
  // tables). `verb` words the refusal: "Cannot <verb> <shown>: <why>". The
  // door is of the kind the folder holds (Of); of none when it holds no
  // dataset, and then no writer of a kind takes it.
  static WriteDoor Change(const fs::path& folder, std::string_view shown, std::string_view verb = "change");
  // An existing dataset deleted with all of its files (DeleteDataset); the
  // door is of the kind the folder holds, as Change's.
  static WriteDoor Delete(const fs::path& folder, std::string_view shown);
  // A text file written or replaced as a whole (a listing, an unloaded
  // table, a copy of a file): never a dataset nor a file inside one or in an
  // info folder; an existing file only when mayReplace.
  static WriteDoor TextFile(const fs::path& file, std::string_view shown, bool mayReplace);
  // One file of an existing dataset replaced or deleted by itself (its
  // projection file, an INFO table file): held with its dataset, and
  // refused when the dataset may not be changed.
  static WriteDoor DatasetFile(const fs::path& file, std::string_view shown, std::string_view verb = "write");
  // A file deleted by name (not as a table): an INFO table file as a
  // dataset file above; any file inside a coverage, grid, TIN or stack
  // folder is refused (kill the dataset instead).
  static WriteDoor DeleteFile(const fs::path& file, std::string_view shown);
  // A new workspace at folder (Workspace::Create): not a workspace already
  // nor a file; where a text file may go, never inside a dataset or an info
  // folder; into no read-only folder, whoever the user is.
  static WriteDoor NewWorkspace(const fs::path& folder, std::string_view shown);

  WriteDoor(WriteDoor&& other) noexcept;
  WriteDoor& operator=(WriteDoor&&) = delete;
  WriteDoor(const WriteDoor&) = delete;
  WriteDoor& operator=(const WriteDoor&) = delete;
  // A new dataset not published leaves nothing: its staging folder goes.
  ~WriteDoor();

  Kind GetKind() const { return kind_; }
  // The dataset's folder or the file, as it is (or will be) in the workspace.
  const fs::path& Target() const { return target_; }
  // Where the files are written: a new dataset's staging folder, else Target().
  const fs::path& Folder() const { return kind_ == Kind::NewDataset ? staging_ : target_; }
  const std::string& Shown() const { return shown_; }
  // Whether the door lets `file` be written (WriteFileAtomically, AtomicFile.h):
  // a file in a new dataset's staging folder; a file of the dataset changed,
  // in its folder or a stand-alone table of it; a text file's, a dataset
  // file's or a new table's own file. A deleting door reaches none.
  bool Reaches(const fs::path& file) const;

  // Whether this is the door of a new dataset of the kind. The writers of a
  // whole dataset take only such a door of their own kind, so that no
  // dataset is written into another's folder, nor made as one kind under
  // the name and rules of another: Coverage::Create and CopyDatasetFiles of a
  // coverage a coverage's, Grid::Write and CopyDatasetFiles of a grid a
  // grid's, Tin::Write and CopyDatasetFiles of a TIN a TIN's.
  bool Makes(DatasetKind kind) const { return kind_ == Kind::NewDataset && dataset_ == kind; }
  // Whether this is the door of a dataset of the kind: a new one it makes,
  // or one it changes or deletes. A coverage's writers take only the door of
  // a coverage, so that no coverage file is written into a grid or a TIN.
  bool Of(DatasetKind kind) const { return dataset_ == kind; }

  // A new dataset: its staging folder, flushed, becomes the target (or
  // takes the place of the one replaced). WorkspaceError when it cannot.
  void Publish();
  // A text file, a dataset file or a new table: the content replaces it
  // atomically.
  void WriteText(std::string_view content) const;
  // A file of DeleteFile or DatasetFile: removed. WorkspaceError with the
  // system's reason.
  void Remove() const;

 private:
  WriteDoor(Kind kind, fs::path target, std::string_view shown);
  void Hold(const fs::path& folder, std::string_view verb);
  Kind kind_;
  std::optional<DatasetKind> dataset_;  // of a new, changed or deleted dataset
  fs::path target_;
  fs::path staging_;
  std::string shown_;
  std::unique_ptr<DatasetHold> hold_;
  std::unique_ptr<NameHold> name_;  // a new dataset's name, till it is published
  bool replaces_ = false;
  bool published_ = false;
};

// Deletes a dataset with all of its files, its folder and its stand-alone
// tables as one (RemoveDataset, DatasetUpdate.h). WorkspaceError "Cannot
// delete <shown>: <why>".
void DeleteDataset(const WriteDoor& door);

// Makes a folder the door reaches, and the folders above it up to the door's
// own: a new dataset's staging folder or a folder in it, a new workspace's
// folder and its info folder. A folder that is there already is kept.
// WorkspaceError "Cannot create <folder>: <why>".
void MakeFolder(const WriteDoor& door, const fs::path& folder);

// Deletes a table's file (a DatasetFile door with the verb "delete").
void DeleteTableFile(const WriteDoor& door);

// Deletes one file of the dataset a Change door changes, or of a new
// dataset's staging folder: only a file the door reaches (Reaches); a file
// that is not there is none to delete. WorkspaceError "Cannot delete <file>:
// <why>".
void DeleteDatasetFile(const WriteDoor& door, const fs::path& file);

}  // namespace platform::workspace
