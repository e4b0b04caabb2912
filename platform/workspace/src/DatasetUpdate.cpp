#include "platform/workspace/DatasetUpdate.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <limits>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <set>
#include <sstream>
#include <thread>
#include <utility>

#include "platform/files/WholeFile.h"
#include "platform/rt/Error.h"
#include "platform/rt/Numbers.h"
#include "platform/rt/TextScan.h"
#include "platform/workspace/AtomicFile.h"
#include "platform/workspace/InfoTable.h"
#include "platform/workspace/TextFile.h"
#include "platform/workspace/Workspace.h"
#include "platform/workspace/WriteDoor.h"
#include "AtomicWrite.h"
#include "Staging.h"

namespace platform::workspace {

namespace {

constexpr const char* kSwitched = ".update";       // the journal once the update has switched
constexpr const char* kPreparing = ".update-";     // + pid: the journal while the files are written

std::atomic<UpdateStepHook> stepHook{nullptr};
std::atomic<bool> folderExchange{true};

void Step(int& step) {
  ++step;
  if (auto hook = stepHook.load()) hook(step);
}

std::string Suffix(long pid) { return ".update-" + std::to_string(pid); }

// Flushes a file or folder to disk; false when it cannot.
bool Sync(const fs::path& path) noexcept {
  try {
    SyncToDisk(path);
    return true;
  } catch (const WorkspaceError&) {
    return false;  // the reason is not needed: the caller keeps the journal
  }
}

// Writes all of content to fd; the reason it could not, or "".
std::string WriteWhole(int fd, std::string_view content) {
  for (size_t done = 0; done < content.size();) {
    ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::strerror(n < 0 ? errno : EIO);
    done += static_cast<size_t>(n);
  }
  return {};
}

// Writes a file made piece by piece and flushes it to disk; the reason it
// could not, or "".
std::string WriteSynced(const fs::path& path, const DatasetUpdate::Fill& fill, bool sync) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return std::strerror(errno);
  std::string why;
  try {
    fill([&](std::string_view piece) {
      if (why.empty()) why = WriteWhole(fd, piece);
    });
  } catch (const platform::rt::Error& e) {
    if (why.empty()) why = e.what();
  } catch (...) {
    ::close(fd);
    throw;
  }
  if (why.empty() && sync && ::fsync(fd) != 0) why = std::strerror(errno);
  if (::close(fd) != 0 && why.empty()) why = std::strerror(errno);
  return why;
}

std::string WriteSynced(const fs::path& path, std::string_view content, bool sync) {
  return WriteSynced(path, [content](const std::function<void(std::string_view)>& write) { write(content); }, sync);
}

bool IsPlainName(const std::string& name) { return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos; }

// A journal line names a file of the dataset folder ("aat.tdf") or of the info
// folder beside it ("../info/roads.aat.tdf"); nothing else is touched.
bool IsTarget(const std::string& target) {
  if (IsPlainName(target)) return true;
  fs::path p(target);
  std::vector<std::string> parts;
  for (const auto& part : p) parts.push_back(part.string());
  return parts.size() == 3 && parts[0] == ".." && rt::SameText(parts[1], "info") && IsPlainName(parts[2]);
}

// A journal replaces its targets (UPDATE), deletes them with the dataset
// folder (DELETE), or removes them, the stand-alone tables of the dataset
// that the folder holding it replaced (REPLACE).
struct Journal {
  bool deletes = false;
  bool removes = false;
  long pid = 0;
  std::vector<std::string> targets;
};

// Parses a journal; nullopt when it is not one.
std::optional<Journal> ReadJournal(const fs::path& file) {
  std::istringstream in;
  try {
    in.str(ReadTextFile(file));
  } catch (const WorkspaceError&) {
    return std::nullopt;  // a journal that cannot be read is none
  }
  // "UPDATE 1 <pid>", "DELETE 1 <pid>" or "REPLACE 1 <pid>", then one target a line.
  std::string line;
  std::getline(in, line);
  const std::vector<std::string> head = rt::SplitAtWhitespace(line);
  if (head.size() < 3 || (head[0] != "UPDATE" && head[0] != "DELETE" && head[0] != "REPLACE") || head[1] != "1")
    return std::nullopt;
  const auto pid = rt::ReadWhole(head[2], 1, std::numeric_limits<long>::max());
  if (!pid) return std::nullopt;
  Journal j;
  j.pid = static_cast<long>(*pid);
  j.deletes = head[0] == "DELETE";
  j.removes = head[0] == "REPLACE";
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    if (!IsTarget(line)) return std::nullopt;
    j.targets.push_back(line);
  }
  return j;
}

// The folders a set of targets lives in.
std::set<fs::path> Folders(const fs::path& folder, const std::vector<std::string>& targets) {
  std::set<fs::path> out{folder};
  for (const auto& t : targets) out.insert((folder / t).parent_path());
  return out;
}

bool Running(long pid) { return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH; }

// The process id at the end of a name ("aat.tdf.update-123", ".update-123"), or 0.
long UpdatePid(const std::string& name) {
  size_t at = name.rfind(kPreparing);
  if (at == std::string::npos) return 0;
  std::string digits = name.substr(at + std::string(kPreparing).size());
  if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
  return static_cast<long>(rt::ReadWhole(digits, 0, 999999999).value_or(0));
}

// Removes what writers that died before their switch left: their prepare
// journals, the new files those list (also in the info folder), and any
// other new file of theirs in the dataset folder (a journal that cannot be
// read lists none). The files of a switched update are its own: kept.
void RemoveUnswitched(const fs::path& folder) {
  std::error_code ec;
  long switched = 0;
  if (fs::is_regular_file(folder / kSwitched, ec))
    if (auto j = ReadJournal(folder / kSwitched)) switched = j->pid;
  std::vector<std::pair<fs::path, long>> journals, files;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    long pid = UpdatePid(name);
    if (pid <= 0 || pid == switched || pid == ::getpid()) continue;
    (name.rfind(kPreparing, 0) == 0 ? journals : files).emplace_back(it->path(), pid);
  }
  std::set<long> dead;
  for (const auto& [path, pid] : journals) {
    if (!dead.count(pid) && Running(pid)) continue;
    dead.insert(pid);
    if (auto j = ReadJournal(path))
      for (const auto& t : j->targets) fs::remove(folder / (t + Suffix(pid)), ec);
    fs::remove(path, ec);
  }
  for (const auto& [path, pid] : files)
    if (dead.count(pid) || !Running(pid)) fs::remove(path, ec);
}

}  // namespace

fs::path StagingFolder(const fs::path& target, std::string_view shown) {
  const std::string named = shown.empty() ? target.filename().string() : std::string(shown);
  CheckOutputPlace(target, named);
  // A new dataset whose name a stand-alone table of the info folder already
  // carries ("<name>.aat") would find that table before its own.
  std::error_code ec;
  if (!fs::exists(target, ec)) {
    const std::string prefix = target.filename().string() + ".";
    for (const auto& table : Workspace(target.parent_path()).InfoTables())
      if (table.size() > prefix.size() && rt::SameText(std::string_view(table).substr(0, prefix.size()), prefix) &&
          table.find('.', prefix.size()) == std::string::npos)
        throw WorkspaceError("Cannot make " + named + ": the info folder holds a table " + table +
                             ", which would be its table; kill it with killinfo first");
  }
  CheckWritable(target);
  RemoveAbandonedTemporaries(target.parent_path());
  return TemporaryPathFor(target);
}

namespace {

// Flushes the files of a staging folder and the folder itself to disk.
void FlushStaging(const fs::path& staging) {
  std::error_code ec;
  std::vector<fs::path> files;
  for (fs::directory_iterator it(staging, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec)) files.push_back(it->path());
  if (ec) throw WorkspaceError("Cannot read " + ShownPath(staging) + ": " + ec.message());
  // The disk is first asked to write every file, then each is waited for:
  // the writes go together rather than one after the other.
  for (const auto& file : files) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;  // SyncToDisk reports it
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    ::close(fd);
  }
  for (const auto& file : files) SyncToDisk(file);
  SyncToDisk(staging);
}

}  // namespace

namespace {

// The stand-alone tables of a replaced dataset go with it (the new one holds
// its own tables in its folder): each table the journal of `folder` lists,
// then the journal. Whoever finds the journal switched finishes it, as the
// tables belong to no dataset any more.
void RemoveReplacedTables(const fs::path& folder, const std::vector<std::string>& targets, int* step) {
  std::error_code ec;
  for (const auto& t : targets) {
    fs::remove(folder / t, ec);
    if (step) Step(*step);
  }
  for (const auto& f : Folders(folder, targets))
    if (f != folder) Sync(f);
  fs::remove(folder / kSwitched, ec);
  Sync(folder);
}

}  // namespace

namespace {

// The journal of a replacement by moves, in the workspace folder:
// ".<name>.replace-<pid>".
constexpr std::string_view kMoving = ".replace-";

fs::path MoveJournal(const fs::path& target) {
  return target.parent_path() / ("." + target.filename().string() + std::string(kMoving) + std::to_string(::getpid()));
}

// The dataset name and the writer of a move's journal name, or nullopt.
std::optional<std::pair<std::string, long>> MoveJournalName(std::string_view file) {
  const size_t at = file.rfind(kMoving);
  if (file.size() < 2 || file[0] != '.' || at == std::string_view::npos || at < 2) return std::nullopt;
  const std::string_view digits = file.substr(at + kMoving.size());
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  const auto pid = rt::ReadWhole(digits, 1, std::numeric_limits<long>::max());
  if (!pid) return std::nullopt;
  return std::make_pair(std::string(file.substr(1, at - 1)), static_cast<long>(*pid));
}

// On a file system that cannot exchange two folders in one step, the old
// dataset is moved aside and the new one into its place. A journal in the
// workspace folder, "REPLACE 1 <pid>" and the old folder's name aside, is on
// the disk before the first move: a process killed between the two moves
// leaves the name without a folder, and whoever looks for the dataset next
// moves the old one back (FinishMovedReplacements). Once the new one is in
// place the old one and the journal go.
void MoveIntoPlace(const fs::path& staging, const fs::path& target, int& step, const std::function<void()>& switched) {
  const std::string name = target.filename().string();
  const fs::path parent = target.parent_path();
  const fs::path aside = TemporaryPathFor(target);
  const fs::path journal = MoveJournal(target);
  std::error_code ec;
  if (auto why = WriteSynced(journal, "REPLACE 1 " + std::to_string(::getpid()) + "\n" + aside.filename().string() + "\n", true);
      !why.empty()) {
    fs::remove(journal, ec);
    throw WorkspaceError("Cannot replace " + name + ": the journal cannot be written (" + why + ")");
  }
  if (!Sync(parent)) {
    fs::remove(journal, ec);
    throw WorkspaceError("Cannot replace " + name + ": its workspace folder cannot be flushed to the disk");
  }
  Step(step);
  fs::rename(target, aside, ec);
  if (ec) {
    const std::string why = ec.message();
    fs::remove(journal, ec);
    throw WorkspaceError("Cannot replace " + name + ": " + why);
  }
  Sync(parent);
  Step(step);
  fs::rename(staging, target, ec);
  if (ec) {
    const std::string why = ec.message();
    std::error_code back;
    fs::rename(aside, target, back);
    if (!back) fs::remove(journal, back);  // else the next look puts it back
    throw WorkspaceError("Cannot replace " + name + ": " + why);
  }
  SyncToDisk(parent);
  switched();
  fs::remove_all(aside, ec);
  fs::remove(journal, ec);
  Sync(parent);
  Step(step);
}

}  // namespace

bool IsMoveJournalName(std::string_view file) { return MoveJournalName(file).has_value(); }

bool FinishMovedReplacements(const fs::path& workspace, std::string_view name) noexcept {
  bool back = false;
  try {
    std::error_code ec;
    std::vector<std::pair<fs::path, std::string>> journals;
    for (fs::directory_iterator it(workspace, ec), end; !ec && it != end; it.increment(ec)) {
      const auto found = MoveJournalName(it->path().filename().string());
      if (!found || (!name.empty() && !rt::SameText(found->first, name))) continue;
      if (found->second == ::getpid() || Running(found->second)) continue;
      journals.emplace_back(it->path(), found->first);
    }
    for (const auto& [journal, dataset] : journals) {
      auto j = ReadJournal(journal);
      if (!j || !j->removes || j->targets.size() != 1 || !IsPlainName(j->targets[0]) || j->targets[0][0] != '.') {
        fs::remove(journal, ec);  // one half written: nothing had moved yet
        continue;
      }
      const fs::path aside = workspace / j->targets[0], target = workspace / dataset;
      if (!fs::exists(target, ec) && fs::exists(aside, ec)) {
        // Killed between the two moves: the old dataset goes back.
        if (::renameat2(AT_FDCWD, aside.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0 &&
            (errno != EINVAL || fs::exists(target, ec) || ::rename(aside.c_str(), target.c_str()) != 0))
          continue;  // another finished it, or it is tried again at the next look
        back = true;
        Sync(workspace);
      } else {
        fs::remove_all(aside, ec);  // the new one is in place
      }
      fs::remove(journal, ec);
      Sync(workspace);
    }
  } catch (...) {  // boundary: noexcept
    // The journal stays: the next look finishes it.
  }
  return back;
}

void ReplaceDataset(const fs::path& staging, const fs::path& target) {
  CheckDatasetWritable(target, "replace", target.filename().string());
  const DatasetFiles oldFiles = FilesOfDataset(target);
  // The old dataset's stand-alone tables would be read as the new one's own:
  // they go with the switch. Their journal goes into the new folder, so that
  // it becomes the dataset's with the exchange below and whoever opens the
  // dataset next finishes it when this process is killed after the switch.
  std::vector<std::string> oldTables;
  int step = 0;
  if (!oldFiles.standAlone.empty()) {
    std::string journal = "REPLACE 1 " + std::to_string(::getpid()) + "\n";
    for (const auto& table : oldFiles.standAlone) {
      oldTables.push_back("../" + table.file.parent_path().filename().string() + "/" + table.file.filename().string());
      journal += oldTables.back() + "\n";
    }
    if (auto why = WriteSynced(staging / kSwitched, journal, false); !why.empty())
      throw WorkspaceError("Cannot replace " + target.filename().string() + ": the journal cannot be written (" + why + ")");
    Step(step);
  }
  FlushStaging(staging);
  auto switched = [&] {
    if (oldTables.empty()) return;
    Step(step);
    RemoveReplacedTables(target, oldTables, &step);
    Step(step);
  };
  if (!folderExchange.load() ||
      ::renameat2(AT_FDCWD, staging.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) != 0) {
    if (folderExchange.load() && errno != EINVAL)
      throw WorkspaceError("Cannot replace " + target.filename().string() + ": " + std::strerror(errno));
    MoveIntoPlace(staging, target, step, switched);
    return;
  }
  SyncToDisk(target.parent_path());
  switched();
  std::error_code ec;
  fs::remove_all(staging, ec);  // the old dataset
}

void PublishDataset(const fs::path& staging, const fs::path& target) {
  std::error_code ec;
  FlushStaging(staging);
  int step = 0;
  Step(step);
  if (fs::exists(target, ec)) throw WorkspaceError(target.filename().string() + " already exists");
  fs::rename(staging, target, ec);
  if (ec) throw WorkspaceError("Cannot create " + target.filename().string() + ": " + ec.message());
  SyncToDisk(target.parent_path());
  Step(step);
}

void SetUpdateStepHook(UpdateStepHook hook) { stepHook.store(hook); }
void SetFolderExchangeHook(bool exchange) { folderExchange.store(exchange); }

namespace {

// The holds of this thread: the folder's lock descriptor and how often it is
// taken. A second descriptor of the folder would wait for the first.
struct Held {
  int fd = -1;
  int count = 0;
};
thread_local std::map<std::string, Held> held;

// How long a hold waits for another's: by default longer than any one
// update of a dataset takes.
std::atomic<double> holdWait{120};

}  // namespace

void SetDatasetHoldWait(double seconds) { holdWait.store(seconds); }

namespace {
thread_local std::function<void(const std::string&)> waitNotice;
}  // namespace

DatasetWaitNotice::DatasetWaitNotice(std::function<void(const std::string& message)> tell)
    : previous_(std::exchange(waitNotice, std::move(tell))) {}

DatasetWaitNotice::~DatasetWaitNotice() { waitNotice = std::move(previous_); }

DatasetHold::DatasetHold(const fs::path& folder) : DatasetHold(folder, holdWait.load()) {}

DatasetHold::DatasetHold(const fs::path& folder, std::string_view shown) : DatasetHold(folder, holdWait.load(), shown) {}

DatasetHold::DatasetHold(const fs::path& folder, double waitSeconds, std::string_view shown) {
  std::error_code ec;
  fs::path canonical = fs::weakly_canonical(folder, ec);
  key_ = (ec ? folder : canonical).string();
  if (auto it = held.find(key_); it != held.end()) {
    ++it->second.count;
    return;
  }
  const std::string name = folder.filename().string();
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(waitSeconds));
  auto pause = std::chrono::microseconds(200);
  bool told = false;
  // The lock is on the folder the name gave when it was opened. A dataset
  // replaced meanwhile (ReplaceDataset) is another folder under the name:
  // the lock taken on the old one holds nothing, so it is let go and the
  // folder the name now gives is locked instead.
  for (;;) {
    int fd = ::open(key_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw WorkspaceError("Cannot open " + name + ": " + std::strerror(errno));
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      int err = errno;
      if (err == EINTR) continue;
      if (err != EWOULDBLOCK || Clock::now() >= deadline) {
        ::close(fd);
        if (err == EWOULDBLOCK) throw DatasetBusy(name + " is being updated by another process; try again");
        throw WorkspaceError("Cannot lock " + name + " for the update: " + std::strerror(err));
      }
      if (!told && waitNotice) {
        told = true;
        waitNotice("Waiting for " + (shown.empty() ? name : std::string(shown)) + ": another process is updating it");
      }
      std::this_thread::sleep_for(pause);
      pause = std::min(pause * 2, std::chrono::microseconds(20000));
    }
    struct stat locked {}, named {};
    if (::fstat(fd, &locked) == 0 && ::stat(key_.c_str(), &named) == 0 && locked.st_dev == named.st_dev &&
        locked.st_ino == named.st_ino) {
      held[key_] = Held{fd, 1};
      return;
    }
    ::close(fd);
  }
}

DatasetHold::~DatasetHold() {
  auto it = held.find(key_);
  if (it == held.end() || --it->second.count > 0) return;
  ::close(it->second.fd);  // ends the lock
  held.erase(it);
}

fs::path DatasetFolderOf(const fs::path& tableFile) {
  fs::path parent = tableFile.parent_path();
  if (parent.empty()) parent = ".";
  if (!rt::SameText(parent.filename().string(), "info") || !Workspace::IsWorkspace(parent.parent_path())) return parent;
  std::string name = tableFile.filename().string();
  if (name.size() > 4 && rt::SameText(name.substr(name.size() - 4), ".tdf")) name.resize(name.size() - 4);
  size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return parent;
  std::error_code ec;
  auto dataset = FindChild(parent.parent_path(), name.substr(0, dot));
  if (dataset && name.substr(0, dot)[0] != '.' && fs::is_directory(*dataset, ec)) return *dataset;
  return parent;
}

namespace {

// Finishes a switched deletion whose deleter is gone: the tables it lists
// go, then the folder (first out of the workspace under a temporary's name).
// Another process still deleting it finishes it itself; so does whoever
// holds the dataset now (this process's own deletion that stopped half way
// is finished here).
void FinishDeletion(const fs::path& folder, long pid) {
  if (pid != ::getpid() && Running(pid)) return;
  std::optional<DatasetHold> hold;
  try {
    hold.emplace(folder, 0.0);
  } catch (const WorkspaceError&) {
    return;
  }
  // Under the hold, the journal read again: another may have finished it,
  // and the name may give a new dataset by now.
  std::error_code ec;
  auto j = fs::is_regular_file(folder / kSwitched, ec) ? ReadJournal(folder / kSwitched) : std::nullopt;
  if (!j || !j->deletes) return;
  for (const auto& t : j->targets) fs::remove(folder / t, ec);
  for (const auto& f : Folders(folder, j->targets))
    if (f != folder) Sync(f);
  const fs::path gone = TemporaryPathFor(folder);
  fs::rename(folder, gone, ec);
  if (ec) return;  // tried again at the next look
  Sync(folder.parent_path());
  fs::remove_all(gone, ec);
}

}  // namespace

bool DeletionPending(const fs::path& folder) noexcept {
  try {
    std::error_code ec;
    if (!fs::is_regular_file(folder / kSwitched, ec)) return false;
    auto j = ReadJournal(folder / kSwitched);
    if (!j || !j->deletes) return false;
    FinishDeletion(folder, j->pid);
    return true;
  } catch (...) {  // boundary: noexcept
    return false;
  }
}

bool ReplacementPending(const fs::path& folder) noexcept {
  try {
    std::error_code ec;
    if (!fs::exists(folder, ec)) FinishMovedReplacements(folder.parent_path(), folder.filename().string());
    if (!fs::is_regular_file(folder / kSwitched, ec)) return false;
    auto j = ReadJournal(folder / kSwitched);
    if (!j || !j->removes) return false;
    RemoveReplacedTables(folder, j->targets, nullptr);
    return true;
  } catch (...) {  // boundary: noexcept
    return false;
  }
}

void CompletePendingUpdate(const fs::path& folder) noexcept {
  if (folder.empty()) return;
  try {
    if (std::error_code ec; !fs::exists(folder, ec)) FinishMovedReplacements(folder.parent_path(), folder.filename().string());
    RemoveUnswitched(folder);
    fs::path journal = folder / kSwitched;
    std::error_code ec;
    if (!fs::is_regular_file(journal, ec)) return;
    auto j = ReadJournal(journal);
    if (!j) return;
    if (j->deletes) {
      FinishDeletion(folder, j->pid);
      return;
    }
    if (j->removes) {
      RemoveReplacedTables(folder, j->targets, nullptr);
      return;
    }
    bool done = true;
    for (const auto& t : j->targets) {
      fs::path fresh = folder / (t + Suffix(j->pid));
      if (!fs::exists(fresh, ec)) continue;  // already in place
      fs::rename(fresh, folder / t, ec);
      if (ec && fs::exists(fresh)) done = false;
    }
    if (!done) return;
    for (const auto& f : Folders(folder, j->targets)) Sync(f);
    fs::remove(journal, ec);
    Sync(folder);
  } catch (...) {  // boundary: noexcept
    // The journal stays: the next update of the folder completes the switch.
  }
}

DatasetUpdate::DatasetUpdate(const WriteDoor& door) : folder_(door.Target()) {
  if (door.GetKind() != WriteDoor::Kind::Change) throw WorkspaceError("Cannot update " + door.Shown() + " in place through this door");
  CompletePendingUpdate(folder_);
}

DatasetUpdate::~DatasetUpdate() = default;

void DatasetUpdate::Write(const fs::path& file, std::string content) {
  auto shared = std::make_shared<const std::string>(std::move(content));
  Write(file, [shared](const std::function<void(std::string_view)>& write) { write(*shared); });
}

void DatasetUpdate::Write(const fs::path& file, Fill fill) {
  std::error_code ec;
  fs::path parent = fs::weakly_canonical(file.parent_path(), ec);
  fs::path own = fs::weakly_canonical(folder_, ec);
  std::string name = file.filename().string();
  std::string target;
  if (parent == own)
    target = name;
  else if (parent.parent_path() == own.parent_path() && rt::SameText(parent.filename().string(), "info"))
    target = "../" + parent.filename().string() + "/" + name;
  if (target.empty() || !IsTarget(target))
    throw WorkspaceError("Cannot write " + file.string() + " with dataset " + folder_.filename().string());
  for (auto& f : files_)
    if (f.target == target) {
      f.fill = std::move(fill);
      return;
    }
  files_.push_back(File{std::move(target), std::move(fill)});
}

void DatasetUpdate::Commit() {
  if (committed_) throw WorkspaceError("The update of " + folder_.filename().string() + " is done already");
  committed_ = true;
  if (files_.empty()) return;
  DatasetHold hold(folder_);
  const long pid = ::getpid();
  const std::string suffix = Suffix(pid);
  const fs::path preparing = folder_ / (kPreparing + std::to_string(pid));
  const fs::path switched = folder_ / kSwitched;
  std::vector<std::string> targets;
  std::string journal = "UPDATE 1 " + std::to_string(pid) + "\n";
  for (const auto& f : files_) {
    targets.push_back(f.target);
    journal += f.target + "\n";
  }
  std::error_code ec;
  auto abandon = [&](const std::string& what, const std::string& why) {
    for (const auto& t : targets) fs::remove(folder_ / (t + suffix), ec);
    fs::remove(preparing, ec);
    throw WorkspaceError("Cannot write " + what + " of " + folder_.filename().string() + " (" + why +
                         "); it is left as it was");
  };

  // A read-only dataset folder or file is left as it is (also for the superuser).
  CheckDatasetWritable(folder_, "write", folder_.filename().string());
  for (const auto& t : targets) CheckWritable(folder_ / t);
  int step = 0;
  // The journal comes first, so that whatever this process leaves can be found.
  if (auto why = WriteSynced(preparing, journal, false); !why.empty()) abandon("the update journal", why);
  Step(step);
  for (const auto& f : files_) {
    std::string why;
    try {
      why = WriteSynced(folder_ / (f.target + suffix), f.fill, true);
    } catch (...) {
      // Anything else a fill throws leaves nothing staged behind it either.
      for (const auto& t : targets) fs::remove(folder_ / (t + suffix), ec);
      fs::remove(preparing, ec);
      throw;
    }
    if (!why.empty()) abandon(f.target, why);
    Step(step);
  }
  // The switch: from here on the new files are the dataset.
  try {
    SyncToDisk(preparing);
  } catch (const WorkspaceError& e) {
    abandon("the update journal", e.what());
  }
  // Never over another writer's switched update: that one is finished first.
  auto switchJournal = [&] {
    if (::renameat2(AT_FDCWD, preparing.c_str(), AT_FDCWD, switched.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL) return false;
    // A file system without RENAME_NOREPLACE.
    return !fs::exists(switched, ec) && ::rename(preparing.c_str(), switched.c_str()) == 0;
  };
  bool moved = switchJournal();
  if (!moved && fs::exists(switched, ec)) {
    CompletePendingUpdate(folder_);
    moved = switchJournal();
  }
  if (!moved) abandon("the update journal", std::strerror(errno));
  Sync(folder_);
  Step(step);
  for (const auto& t : targets) {
    fs::path fresh = folder_ / (t + suffix);
    fs::rename(fresh, folder_ / t, ec);
    if (ec && fs::exists(fresh))
      throw WorkspaceError("Cannot replace " + t + " of " + folder_.filename().string() + " (" + ec.message() +
                           "); the next open finishes the update");
    Step(step);
  }
  for (const auto& f : Folders(folder_, targets)) Sync(f);
  fs::remove(switched, ec);
  Sync(folder_);
  Step(step);
}

void RemoveDataset(const fs::path& folder, const std::vector<fs::path>& tables, std::string_view shown) {
  const std::string fail = "Cannot delete " + std::string(shown) + ": ";
  const fs::path parent = folder.parent_path();
  const fs::path gone = TemporaryPathFor(folder);
  std::error_code ec;
  int step = 0;
  auto leave = [&] {
    // Out of the workspace in one step, under a temporary's name: a command
    // killed after it leaves a temporary, removed as such.
    fs::rename(folder, gone, ec);
    if (ec) throw WorkspaceError(fail + ec.message());
    SyncToDisk(parent);
    Step(step);
    fs::remove_all(gone, ec);
    if (ec) throw WorkspaceError(fail + ec.message());
    Step(step);
  };
  if (tables.empty()) return leave();

  const long pid = ::getpid();
  const fs::path preparing = folder / (kPreparing + std::to_string(pid));
  const fs::path switched = folder / kSwitched;
  std::string journal = "DELETE 1 " + std::to_string(pid) + "\n";
  std::vector<std::string> targets;
  for (const auto& table : tables) {
    std::string target = "../" + table.parent_path().filename().string() + "/" + table.filename().string();
    if (table.parent_path().parent_path() != parent || !IsTarget(target))
      throw WorkspaceError(fail + "its table " + table.filename().string() + " is not in the info folder beside it");
    targets.push_back(target);
    journal += target + "\n";
  }
  if (auto why = WriteSynced(preparing, journal, true); !why.empty()) {
    fs::remove(preparing, ec);
    throw WorkspaceError(fail + "the journal cannot be written (" + why + "); it is left as it was");
  }
  Step(step);
  // The switch: from here on the dataset is gone, whoever finishes it.
  if (::renameat2(AT_FDCWD, preparing.c_str(), AT_FDCWD, switched.c_str(), RENAME_NOREPLACE) != 0 &&
      (errno != EINVAL || fs::exists(switched, ec) || ::rename(preparing.c_str(), switched.c_str()) != 0)) {
    const std::string why = std::strerror(errno);
    fs::remove(preparing, ec);
    throw WorkspaceError(fail + "the journal cannot be switched (" + why + "); it is left as it was");
  }
  Sync(folder);
  Step(step);
  for (const auto& t : targets) {
    fs::remove(folder / t, ec);
    if (ec) throw WorkspaceError(fail + "its table " + fs::path(t).filename().string() + ": " + ec.message() +
                                 "; the next look at it finishes the deletion");
    Step(step);
  }
  for (const auto& f : Folders(folder, targets))
    if (f != folder) SyncToDisk(f);
  leave();
}

}  // namespace platform::workspace
