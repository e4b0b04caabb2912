#include "platform/workspace/WriteDoor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "AtomicWrite.h"
#include "Entries.h"
#include "Staging.h"
#include "platform/files/Paths.h"
#include "platform/rt/Text.h"
#include "platform/workspace/AtomicFile.h"
#include "platform/workspace/DatasetUpdate.h"
#include "platform/workspace/DoorLog.h"
#include "platform/workspace/TextAppend.h"
#include "platform/workspace/Workspace.h"

namespace platform::workspace {

WriteDoor::WriteDoor(Kind kind, fs::path target, std::string_view shown)
    : kind_(kind), target_(std::move(target)), shown_(shown.empty() ? target_.filename().string() : std::string(shown)) {
  // A person maps drives to say where the programs may work: nothing is
  // written or deleted where the path really leads off every one of them,
  // through a link too. A file deleted is its own entry (a link goes, not
  // what it leads to), judged by its folder's real place.
  const fs::path reached =
      kind_ == Kind::DeleteFile ? ReachedPath(target_.parent_path().empty() ? fs::path(".") : target_.parent_path()) / target_.filename()
                                : ReachedPath(target_);
  if (!files::DriveMapNow()->Reverse(reached)) {
    const char* verb = kind_ == Kind::NewDataset || kind_ == Kind::NewTable ? "make"
                       : kind_ == Kind::Change                              ? "change"
                       : kind_ == Kind::Delete || kind_ == Kind::DeleteFile ? "delete"
                                                                            : "write";
    throw WorkspaceError("Cannot " + std::string(verb) + " " + shown_ + ": it leads to " + reached.string() +
                         ", which lies on no mapped drive");
  }
}

vmacnames::NameKind NameRuleOf(DatasetKind kind) {
  return kind == DatasetKind::Grid || kind == DatasetKind::Stack ? vmacnames::NameKind::Grid : vmacnames::NameKind::Coverage;
}

namespace {

// The kind of dataset a folder holds; none for a folder that holds none.
std::optional<DatasetKind> KindOfFolder(const fs::path& folder) {
  if (Coverage::IsCoverage(folder)) return DatasetKind::Coverage;
  if (Grid::IsGrid(folder)) return DatasetKind::Grid;
  if (Tin::IsTin(folder)) return DatasetKind::Tin;
  if (IsChildFile(folder, "stk.tdf")) return DatasetKind::Stack;
  return std::nullopt;
}

const char* WhatOf(std::optional<DatasetKind> kind) {
  if (!kind) return "dataset";
  switch (*kind) {
    case DatasetKind::Coverage:
      return "coverage";
    case DatasetKind::Grid:
      return "grid";
    case DatasetKind::Tin:
      return "tin";
    case DatasetKind::Stack:
      return "stack";
  }
  return "dataset";
}

}  // namespace

WriteDoor::WriteDoor(WriteDoor&& other) noexcept
    : kind_(other.kind_),
      dataset_(other.dataset_),
      target_(std::move(other.target_)),
      staging_(std::move(other.staging_)),
      shown_(std::move(other.shown_)),
      hold_(std::move(other.hold_)),
      name_(std::move(other.name_)),
      replaces_(other.replaces_),
      published_(other.published_) {
  other.published_ = true;  // the moved-from door leaves the staging folder alone
}

WriteDoor::~WriteDoor() {
  if (kind_ != Kind::NewDataset || published_ || staging_.empty()) return;
  std::error_code ec;
  fs::remove_all(staging_, ec);
}

void WriteDoor::Hold(const fs::path& folder, std::string_view verb) {
  try {
    hold_ = std::make_unique<DatasetHold>(folder, std::string_view(shown_));
  } catch (const DatasetBusy&) {
    if (kind_ == Kind::Change || kind_ == Kind::Delete || kind_ == Kind::NewDataset) throw;
    throw DatasetBusy("Cannot " + std::string(verb) + " " + shown_ + ": it is being updated by another process; try again");
  }
  // A journal of the dataset that is refused or left alone stays as it is,
  // and so does the dataset: a write would run into it.
  if (std::string why = JournalRefusal(folder, kind_ == Kind::Delete); !why.empty()) {
    why[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(why[0])));
    throw WorkspaceError("Cannot " + std::string(verb) + " " + shown_ + ": " + why);
  }
}

WriteDoor WriteDoor::NewDataset(const fs::path& target, DatasetKind kind, std::string_view shown, bool mayReplace) {
  WriteDoor door(Kind::NewDataset, target, shown);
  door.dataset_ = kind;
  CheckOutputPlace(target, door.shown_);
  // A dataset whose deletion a dead process left switched is gone first.
  DeletionPending(target);
  std::error_code ec;
  auto find = [&] {
    return fs::exists(target, ec) ? std::optional<fs::path>(target) : FindChild(target.parent_path(), target.filename().string());
  };
  auto existing = find();
  // The one name rule, as the forms and the engine's commands ask it; a
  // dataset replaced keeps the name it has.
  if (!existing || !mayReplace)
    if (auto why = vmacnames::NewNameProblem(NameRuleOf(kind), target.filename().string())) throw WorkspaceError(*why);
  // The name is held before it is looked at again: another making it now,
  // in any letter case, has made it by then or given up.
  door.name_ = std::make_unique<NameHold>(target, door.shown_);
  existing = find();
  if (existing) {
    if (!mayReplace || !fs::is_directory(*existing, ec)) throw WorkspaceError(door.shown_ + " already exists");
    door.target_ = *existing;
    door.replaces_ = true;
    door.Hold(*existing, "replace");
    CheckDatasetWritable(*existing, "replace", door.shown_);
  }
  door.staging_ = StagingFolder(door.target_, door.shown_);
  return door;  // told to the door log once published
}

WriteDoor WriteDoor::NewTable(const fs::path& target, std::string_view shown) {
  // The place rule first, then where the path leads: a place refused is
  // refused for what it is, wherever it leads.
  CheckOutputPlace(target, shown.empty() ? target.filename().string() : std::string(shown));
  WriteDoor door(Kind::NewTable, target, shown);
  const std::string name = target.filename().string();
  if (auto why = vmacnames::NewNameProblem(vmacnames::NameKind::InfoTable, name)) throw WorkspaceError(*why);
  const Workspace space(target.parent_path());
  door.target_ = space.InfoTablePathForWriting(name);
  door.Hold(DatasetFolderOf(door.target_), "make");
  if (space.FindInfoTable(name)) throw WorkspaceError("Table " + door.shown_ + " already exists");
  if (std::string why = FileReadOnlyReason(door.target_); !why.empty())
    throw WorkspaceError("Cannot make " + door.shown_ + ": " + why);
  LogDoor({"made", "table", target});
  return door;
}

WriteDoor WriteDoor::Change(const fs::path& folder, std::string_view shown, std::string_view verb) {
  WriteDoor door(Kind::Change, folder, shown);
  door.Hold(folder, verb);
  CheckDatasetWritable(folder, verb, door.shown_);
  door.dataset_ = KindOfFolder(folder);
  LogDoor({"changed", WhatOf(door.dataset_), folder});
  return door;
}

WriteDoor WriteDoor::Delete(const fs::path& folder, std::string_view shown) {
  WriteDoor door(Kind::Delete, folder, shown);
  door.Hold(folder, "delete");
  CheckDatasetWritable(folder, "delete", door.shown_);
  door.dataset_ = KindOfFolder(folder);
  LogDoor({"deleted", WhatOf(door.dataset_), folder});
  return door;
}

WriteDoor WriteDoor::TextFile(const fs::path& file, std::string_view shown, bool mayReplace) {
  WriteDoor door(Kind::TextFile, file, shown);
  CheckOutputFile(file, door.shown_, mayReplace);
  // Every writer writes the file the path reaches, the same way: through a
  // link, the file it leads to (checked above), and the link stays.
  if (std::error_code ec; fs::is_symlink(file, ec) || ReachedPath(file) != fs::absolute(file, ec).lexically_normal())
    door.target_ = ReachedPath(file);
  LogDoor({"written", "file", door.target_});
  return door;
}

WriteDoor WriteDoor::DatasetFile(const fs::path& file, std::string_view shown, std::string_view verb) {
  WriteDoor door(Kind::DatasetFile, file, shown);
  door.Hold(DatasetFolderOf(file), verb);
  if (std::string why = FileReadOnlyReason(file); !why.empty())
    throw WorkspaceError("Cannot " + std::string(verb) + " " + door.shown_ + ": " + why);
  LogDoor({verb == "delete" ? "deleted" : "written", "file", file});
  return door;
}

WriteDoor WriteDoor::DeleteFile(const fs::path& file, std::string_view shown) {
  WriteDoor door(Kind::DeleteFile, file, shown);
  const std::string fail = "Cannot delete " + door.shown_ + ": ";
  // A file of a coverage, grid, TIN or stack goes only with its dataset; an
  // INFO table file is a table whole.
  const fs::path holder = DatasetFolderOf(file);
  const bool inInfo = rt::SameText(file.parent_path().filename().string(), "info") && Workspace::IsWorkspace(file.parent_path().parent_path());
  if (!inInfo)
    if (auto dataset = DatasetOfFile(file)) throw WorkspaceError(fail + "it is a file of " + *dataset + "; kill the dataset instead");
  if (inInfo) door.Hold(holder, "delete");
  if (std::string why = FileReadOnlyReason(file); !why.empty()) throw WorkspaceError(fail + why);
  LogDoor({"deleted", "file", file});
  return door;
}

WriteDoor WriteDoor::NewWorkspace(const fs::path& folder, std::string_view shown) {
  WriteDoor door(Kind::NewWorkspace, folder, shown);
  const std::string& named = door.shown_;
  std::error_code ec;
  if (Workspace::IsWorkspace(folder)) throw WorkspaceError(named + " is a workspace already");
  if (fs::exists(folder, ec) && !IsFolder(folder)) throw WorkspaceError(named + " is a file");
  // A workspace goes where a text file may: never inside a dataset or an
  // info folder, and into no read-only folder, whoever the user is.
  if (auto dataset = DatasetOfFile(folder / "info")) throw WorkspaceError("Cannot create " + named + ": it would lie in " + *dataset);
  fs::path made = folder;
  while (!made.empty() && !fs::exists(made, ec) && made.has_relative_path()) made = made.parent_path();
  if (!made.empty() && made != folder && IsFolder(made))
    if (std::string why = ReadOnlyReason(made / "x"); !why.empty()) throw WorkspaceError("Cannot create " + named + ": " + why);
  if (IsFolder(folder))
    if (std::string why = ReadOnlyReason(folder / "info"); !why.empty()) throw WorkspaceError("Cannot create " + named + ": " + why);
  LogDoor({"made", "workspace", folder});
  return door;
}

void WriteDoor::Publish() {
  if (kind_ != Kind::NewDataset || published_) throw WorkspaceError("Nothing to publish for " + shown_);
  LogDoor({replaces_ ? "replaced" : "made", WhatOf(dataset_), target_});
  if (replaces_)
    ReplaceDataset(staging_, target_);
  else
    PublishDataset(staging_, target_);
  published_ = true;
  name_.reset();
}

namespace {

// Whether `file` lies in `folder`, at any depth.
bool LiesIn(const fs::path& file, const fs::path& folder) {
  if (folder.empty()) return false;
  const fs::path rel = file.lexically_normal().lexically_relative(folder.lexically_normal());
  return !rel.empty() && rel != "." && *rel.begin() != "..";
}

bool SameEntry(const fs::path& a, const fs::path& b) {
  if (a.lexically_normal() == b.lexically_normal() || ReachedPath(a) == ReachedPath(b)) return true;
  std::error_code ec;
  return fs::equivalent(a, b, ec);
}

}  // namespace

bool WriteDoor::Reaches(const fs::path& file) const {
  switch (kind_) {
    case Kind::NewDataset:
      return LiesIn(file, staging_);
    case Kind::Change:
      return LiesIn(file, target_) || SameEntry(DatasetFolderOf(file), target_);
    case Kind::NewTable:
    case Kind::TextFile:
    case Kind::DatasetFile:
      return SameEntry(file, target_);
    case Kind::Delete:
    case Kind::DeleteFile:
    case Kind::NewWorkspace:  // its folders only (MakeFolder)
      break;
  }
  return false;
}

void WriteDoor::WriteText(std::string_view content) const {
  if (kind_ != Kind::TextFile && kind_ != Kind::DatasetFile && kind_ != Kind::NewTable) throw WorkspaceError("Cannot write " + shown_ + " through this door");
  WriteFileAtomically(target_, content);
}

void WriteDoor::Remove() const {
  if (kind_ != Kind::DeleteFile && kind_ != Kind::DatasetFile) throw WorkspaceError("Cannot delete " + shown_ + " through this door");
  std::error_code ec;
  if (!fs::remove(target_, ec) || ec)
    throw WorkspaceError("Cannot delete " + shown_ + ": " + (ec ? ec.message() : std::string("it is gone")));
}

void MakeFolder(const WriteDoor& door, const fs::path& folder) {
  const fs::path& own = door.Folder();
  bool reached = false;
  if (door.GetKind() == WriteDoor::Kind::NewDataset) reached = SameEntry(folder, own) || LiesIn(folder, own);
  if (door.GetKind() == WriteDoor::Kind::NewWorkspace) reached = SameEntry(folder, own) || SameEntry(folder, own / "info");
  if (!reached) throw WorkspaceError("Cannot create " + ShownPath(folder) + ": it is no folder of " + door.Shown() + ", whose door was opened");
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) throw WorkspaceError("Cannot create " + ShownPath(folder) + ": " + ec.message());
}

void DeleteTableFile(const WriteDoor& door) { door.Remove(); }

void DeleteDatasetFile(const WriteDoor& door, const fs::path& file) {
  const std::string fail = "Cannot delete " + ShownPath(file) + ": ";
  const bool ofADataset = door.GetKind() == WriteDoor::Kind::Change || door.GetKind() == WriteDoor::Kind::NewDataset;
  if (!ofADataset || !door.Reaches(file)) throw WorkspaceError(fail + "it is no file of " + door.Shown() + ", whose door was opened");
  std::error_code ec;
  fs::remove(file, ec);
  if (ec) throw WorkspaceError(fail + ec.message());
}

TextAppend::TextAppend(WriteDoor door, bool fresh) : door_(std::move(door)) {
  if (door_.GetKind() != WriteDoor::Kind::TextFile) throw WorkspaceError("Cannot write " + door_.Shown() + " through this door");
  // A file of several names (hard links) is never written in place, where
  // its other names, which a dataset may hold, would change with it: as
  // every writer does, this one replaces the name whole first, by a copy of
  // what it holds (or an empty file), and writes that.
  if (struct stat st {}; ::stat(door_.Target().c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink > 1) {
    if (fresh)
      WriteFileAtomically(door_, door_.Target(), std::string_view());
    else
      CopyFileAtomically(door_, door_.Target(), door_.Target());
  }
  fd_.Reset(::open(door_.Target().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | (fresh ? O_TRUNC : 0), 0666));
  if (!fd_) throw WorkspaceError("Cannot write " + door_.Shown() + ": " + std::strerror(errno));
}

TextAppend::~TextAppend() = default;

void TextAppend::Line(std::string_view text) {
  const std::string fail = "Cannot write " + door_.Shown() + ": ";
  // The file opened through the door, and no other.
  struct stat opened {}, named {};
  if (::fstat(fd_.Get(), &opened) != 0 || ::stat(door_.Target().c_str(), &named) != 0 || opened.st_dev != named.st_dev ||
      opened.st_ino != named.st_ino)
    throw WorkspaceError(fail + "it was deleted or replaced since it was opened");
  std::string line(text);
  line += "\r\n";
  for (size_t done = 0; done < line.size();) {
    const ssize_t n = ::write(fd_.Get(), line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw WorkspaceError(fail + std::strerror(n < 0 ? errno : EIO));
    done += static_cast<size_t>(n);
  }
}

}  // namespace platform::workspace
