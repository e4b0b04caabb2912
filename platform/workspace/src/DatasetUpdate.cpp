#include "platform/workspace/DatasetUpdate.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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
#include "platform/rt/Fd.h"
#include "platform/rt/Numbers.h"
#include "platform/rt/Text.h"
#include "platform/rt/TextScan.h"
#include "platform/workspace/AtomicFile.h"
#include "platform/workspace/Table.h"
#include "platform/workspace/TextFile.h"
#include "platform/workspace/Workspace.h"
#include "platform/workspace/WriteDoor.h"
#include "AtomicWrite.h"
#include "Entries.h"
#include "Staging.h"
#include "Writers.h"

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

// The suffix of a writer's new files ("aat.tdf.update-123@1a2b3c4d"), its token of Writers.h.
std::string Suffix(const std::string& token) { return kPreparing + token; }

// Flushes a file or folder to disk; false when it cannot.
bool Sync(const fs::path& path) noexcept {
  try {
    SyncToDisk(path);
    return true;
  } catch (const WorkspaceError&) {  // default: failure answer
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
  rt::Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (!fd) return std::strerror(errno);
  std::string why;
  try {
    fill([&](std::string_view piece) {
      if (why.empty()) why = WriteWhole(fd.Get(), piece);
    });
  } catch (const platform::rt::Error& e) {
    if (why.empty()) why = e.what();
  }
  if (why.empty() && sync && ::fsync(fd.Get()) != 0) why = std::strerror(errno);
  if (!fd.Close() && why.empty()) why = std::strerror(errno);
  return why;
}

std::string WriteSynced(const fs::path& path, std::string_view content, bool sync) {
  return WriteSynced(path, [content](const std::function<void(std::string_view)>& write) { write(content); }, sync);
}

bool IsPlainName(const std::string& name) { return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos; }

// A journal line names a file of the dataset folder ("aat.tdf") or of the info
// folder beside it ("../info/roads.aat.tdf").
bool IsTarget(const std::string& target) {
  if (IsPlainName(target)) return true;
  fs::path p(target);
  std::vector<std::string> parts;
  for (const auto& part : p) parts.push_back(part.string());
  return parts.size() == 3 && parts[0] == ".." && rt::SameText(parts[1], "info") && IsPlainName(parts[2]);
}

// Whether a journal line names a file of the dataset `folder` and no other
// (FilesOfDataset): a file of its folder ("aat.tdf"), or one of its
// stand-alone tables, "../info/<name>.<ext>.tdf" with <name> its own and an
// extension without a dot. Never "..", an absolute path, another dataset's
// file or a table of no dataset.
bool IsOwnTarget(const fs::path& folder, const std::string& target) {
  if (IsPlainName(target)) return true;
  if (!IsTarget(target)) return false;
  const std::string table = fs::path(target).filename().string();
  const std::string prefix = folder.filename().string() + ".";
  if (prefix.size() < 2 || prefix[0] == '.' || table.size() <= prefix.size() + 4 ||
      !rt::SameText(std::string_view(table).substr(0, prefix.size()), prefix) ||
      !rt::SameText(std::string_view(table).substr(table.size() - 4), ".tdf"))
    return false;
  const std::string extension = table.substr(prefix.size(), table.size() - prefix.size() - 4);
  return extension.find('.') == std::string::npos;
}

// A journal replaces its targets (UPDATE), deletes them with the dataset
// folder (DELETE), or removes them, the stand-alone tables of the dataset
// that the folder holding it replaced (REPLACE). `stray` is its first line
// that names no file of its dataset: such a journal is refused whole.
struct Journal {
  bool deletes = false;
  bool removes = false;
  Writer writer;
  std::vector<std::string> targets;
  std::string stray;
};

// Parses a journal of the dataset `folder` (a move's journal, of none:
// empty); nullopt when it is not one whole: it cannot be read, or its
// writer's last line was cut short (every journal ends with a line's end).
// What such a switched journal is, and what is done about it, is
// SettleDamagedJournal's.
std::optional<Journal> ReadJournal(const fs::path& file, const fs::path& folder) {
  std::istringstream in;
  try {
    std::string text = ReadTextFile(file);
    if (text.empty() || text.back() != '\n') return std::nullopt;
    in.str(std::move(text));
  } catch (const WorkspaceError&) {  // default: told later
    return std::nullopt;  // said by SettleDamagedJournal (JournalDamage)
  }
  // "UPDATE 1 <pid> <host>", "DELETE 1 <pid> <host>" or "REPLACE 1 <pid>
  // <host>" (without the host in the old form), then one target a line.
  std::string line;
  std::getline(in, line);
  const std::vector<std::string> head = rt::SplitAtWhitespace(line);
  if (head.size() < 3 || head.size() > 4 || (head[0] != "UPDATE" && head[0] != "DELETE" && head[0] != "REPLACE") ||
      head[1] != "1")
    return std::nullopt;
  const auto pid = rt::ReadWhole(head[2], 1, std::numeric_limits<long>::max());
  if (!pid) return std::nullopt;
  Journal j;
  j.writer = Writer{static_cast<long>(*pid), head.size() == 4 ? head[3] : std::string()};
  j.deletes = head[0] == "DELETE";
  j.removes = head[0] == "REPLACE";
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (folder.empty() ? !IsPlainName(line) : !IsOwnTarget(folder, line)) {
      if (j.stray.empty()) j.stray = line;
      continue;
    }
    j.targets.push_back(line);
  }
  return j;
}

thread_local std::function<void(const std::string&)> journalNotice;

// Says what a journal is left alone for, where this thread's notice goes.
void Tell(const std::string& message) {
  if (journalNotice) journalNotice(message);
}

// A journal as messages name it: "lnz/.update".
std::string JournalShown(const fs::path& journal) {
  return ShownPath(journal.parent_path().filename() / journal.filename());
}

// Why a journal of the dataset `folder` is left alone and nothing it says
// done: it names a file of another (stray), or its writer is of another
// machine and may be running still; "" when it may be followed.
std::string LeftAlone(const fs::path& journal, const Journal& j) {
  const std::string dataset = ShownPath(journal.parent_path().filename());
  if (!j.stray.empty())
    return "The journal " + JournalShown(journal) + " names " + j.stray + ", no file of " + dataset +
           ": it is refused, and nothing it lists is done";
  if (!j.writer.Here())
    return "The journal " + JournalShown(journal) + " is of " + j.writer.Shown() +
           ", which this machine cannot see: it is left alone";
  return {};
}

// The folders a set of targets lives in.
std::set<fs::path> Folders(const fs::path& folder, const std::vector<std::string>& targets) {
  std::set<fs::path> out{folder};
  for (const auto& t : targets) out.insert((folder / t).parent_path());
  return out;
}

// The writer token at the end of a name ("aat.tdf.update-123@1a2b3c4d",
// ".update-123"), or nullopt.
std::optional<std::string> UpdateToken(std::string_view name) {
  const size_t at = name.rfind(kPreparing);
  if (at == std::string_view::npos) return std::nullopt;
  const std::string_view token = name.substr(at + std::string_view(kPreparing).size());
  if (!ReadNameToken(token)) return std::nullopt;
  return std::string(token);
}

// Removes what writers that died before their switch left: their prepare
// journals, the new files those list (also in the info folder), and any
// other new file of theirs in the dataset folder (a prepare journal that
// cannot be read lists none). The files of a switched update are its own:
// kept. So are those of a journal that names a file of another dataset and
// those of a writer of another machine: left alone, saying so. While the
// switched journal is there and cannot be read whole, whose new files are
// the switched update's cannot be told: nothing is removed
// (SettleDamagedJournal says so).
void RemoveUnswitched(const fs::path& folder) {
  std::error_code ec;
  std::string switched;
  if (IsChildFile(folder, kSwitched)) {
    auto j = ReadJournal(ChildPath(folder, kSwitched), folder);
    if (!j) return;
    switched = JournalNameToken(j->writer);
  }
  struct Left {
    fs::path path;
    std::string token;
    Writer writer;
  };
  std::vector<Left> journals, files;
  NamesOf(folder, [&](std::string_view name) {
    const auto token = UpdateToken(name);
    if (!token || *token == switched) return true;
    const Writer writer = *ReadNameToken(*token);
    if (writer.IsMe()) return true;
    (name.rfind(kPreparing, 0) == 0 ? journals : files).push_back({ChildPath(folder, name), *token, writer});
    return true;
  });
  std::set<std::string> dead, kept;
  for (const auto& journal : journals) {
    auto j = ReadJournal(journal.path, folder);
    if (j && !j->stray.empty()) {
      Tell(LeftAlone(journal.path, *j));
      kept.insert(journal.token);
      continue;
    }
    if (!journal.writer.Here()) {
      Tell("The journal " + JournalShown(journal.path) + " is of " + journal.writer.Shown() +
           ", which this machine cannot see: it is left alone");
      kept.insert(journal.token);
      continue;
    }
    if (!dead.count(journal.token) && !journal.writer.Gone()) continue;
    dead.insert(journal.token);
    if (j)
      for (const auto& t : j->targets) fs::remove(folder / (t + Suffix(journal.token)), ec);
    fs::remove(journal.path, ec);
  }
  for (const auto& file : files)
    if (!kept.count(file.token) && (dead.count(file.token) || file.writer.Gone())) fs::remove(file.path, ec);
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
  // The name is this process's and given out once; what lies there was left
  // by a process of the same number that died.
  fs::path staging = TemporaryPathFor(target);
  fs::remove_all(staging, ec);
  return staging;
}

namespace {

// Flushes the files of a staging folder and the folder itself to disk.
void FlushStaging(const fs::path& staging) {
  std::error_code ec, listing;
  std::vector<fs::path> files;
  NamesOf(
      staging,
      [&](const FolderEntry& entry) {
        if (entry.IsRegularFile()) files.push_back(ChildPath(staging, entry.Name()));
        return true;
      },
      &listing);
  if (ec = listing; ec) throw WorkspaceError("Cannot read " + ShownPath(staging) + ": " + ec.message());
  // The disk is first asked to write every file, then each is waited for:
  // the writes go together rather than one after the other.
  for (const auto& file : files) {
    const rt::Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd) continue;  // SyncToDisk reports it
    ::sync_file_range(fd.Get(), 0, 0, SYNC_FILE_RANGE_WRITE);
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
  return target.parent_path() / ("." + target.filename().string() + std::string(kMoving) + ThisNameToken());
}

// The dataset name and the writer of a move's journal name, or nullopt.
std::optional<std::pair<std::string, Writer>> MoveJournalName(std::string_view file) {
  const size_t at = file.rfind(kMoving);
  if (file.size() < 2 || file[0] != '.' || at == std::string_view::npos || at < 2) return std::nullopt;
  const auto writer = ReadNameToken(file.substr(at + kMoving.size()));
  if (!writer) return std::nullopt;
  return std::make_pair(std::string(file.substr(1, at - 1)), *writer);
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
  if (auto why = WriteSynced(journal, JournalHead("REPLACE") + "\n" + aside.filename().string() + "\n", true);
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

bool IsUpdateEntryName(std::string_view file) { return file == kSwitched || UpdateToken(file).has_value(); }

bool FinishMovedReplacements(const fs::path& workspace, std::string_view name) noexcept {
  bool back = false;
  try {
    std::error_code ec;
    std::vector<std::pair<fs::path, std::string>> journals;
    NamesOf(workspace, [&](std::string_view file) {
      const auto found = MoveJournalName(file);
      if (!found || (!name.empty() && !rt::SameText(found->first, name))) return true;
      if (!found->second.Here()) {
        Tell("The journal " + std::string(file) + " is of " + found->second.Shown() +
             ", which this machine cannot see: it is left alone");
        return true;
      }
      if (found->second.Gone()) journals.emplace_back(ChildPath(workspace, file), found->first);
      return true;
    });
    for (const auto& [journal, dataset] : journals) {
      auto j = ReadJournal(journal, {});
      // The old folder aside is a temporary of the dataset's, and nothing else.
      const std::string aside = j && j->targets.size() == 1 ? j->targets[0] : std::string();
      if (!j || !j->removes || j->targets.size() != 1 || !j->stray.empty() || !IsTemporaryName(aside) ||
          !rt::SameText(ShownPath(aside), dataset)) {
        fs::remove(journal, ec);  // one half written: nothing had moved yet
        continue;
      }
      const fs::path old = workspace / aside, target = workspace / dataset;
      if (!fs::exists(target, ec) && fs::exists(old, ec)) {
        // Killed between the two moves: the old dataset goes back.
        if (::renameat2(AT_FDCWD, old.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0 &&
            (errno != EINVAL || fs::exists(target, ec) || ::rename(old.c_str(), target.c_str()) != 0))
          continue;  // another finished it, or it is tried again at the next look
        back = true;
        Sync(workspace);
      } else {
        fs::remove_all(old, ec);  // the new one is in place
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
    std::string journal = JournalHead("REPLACE") + "\n";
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
  const std::string name = target.filename().string();
  FlushStaging(staging);
  int step = 0;
  Step(step);
  // A name taken in another letter case is taken: the workspace finds names without regard to case.
  if (FindChild(target.parent_path(), name)) throw WorkspaceError(name + " already exists");
  // Never over anything: what took the name meanwhile stays.
  if (::renameat2(AT_FDCWD, staging.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0) {
    int err = errno;
    std::error_code ec;
    // A file system without RENAME_NOREPLACE.
    if (err == EINVAL) err = fs::exists(target, ec) ? EEXIST : ::rename(staging.c_str(), target.c_str()) == 0 ? 0 : errno;
    if (err == EEXIST || err == ENOTEMPTY) throw WorkspaceError(name + " already exists");
    if (err != 0) throw WorkspaceError("Cannot create " + name + ": " + std::strerror(err));
  }
  SyncToDisk(target.parent_path());
  Step(step);
}

void SetUpdateStepHook(UpdateStepHook hook) { stepHook.store(hook); }
void SetFolderExchangeHook(bool exchange) { folderExchange.store(exchange); }

namespace {

// The holds of this thread: the folder's lock descriptor and how often it is
// taken. A second descriptor of the folder would wait for the first.
struct Held {
  rt::Fd fd;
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

// Opens `path` (with `flags`) and locks it, waiting at most waitSeconds for
// another's lock and saying so once ("Waiting for <shown>: another process
// is <doing> it"); the descriptor that holds the lock. The lock is on the
// file the path gave when it was opened: when the path gives another by the
// time it is had (the file removed, or a folder replaced), it is let go and
// the one the path now gives is locked instead. Throws busy() when the wait
// ends, failed(why) when the lock cannot be taken; when the path cannot be
// opened, calls unopened(errno), which throws or lets it go (then no
// descriptor).
template <class Busy, class Failed, class Unopened>
rt::Fd LockWaiting(const fs::path& path, int flags, double waitSeconds, const std::string& shown, std::string_view doing,
                const Busy& busy, const Failed& failed, const Unopened& unopened) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(waitSeconds));
  auto pause = std::chrono::microseconds(200);
  bool told = false;
  for (;;) {
    rt::Fd fd(::open(path.c_str(), flags | O_CLOEXEC, 0666));
    if (!fd) {
      unopened(errno);
      return {};
    }
    while (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) {
      int err = errno;
      if (err == EINTR) continue;
      if (err != EWOULDBLOCK || Clock::now() >= deadline) {
        if (err == EWOULDBLOCK) throw busy();
        throw failed(std::string(std::strerror(err)));
      }
      if (!told && waitNotice) {
        told = true;
        waitNotice("Waiting for " + shown + ": another process is " + std::string(doing) + " it");
      }
      std::this_thread::sleep_for(pause);
      pause = std::min(pause * 2, std::chrono::microseconds(20000));
    }
    struct stat locked {}, named {};
    if (::fstat(fd.Get(), &locked) == 0 && ::stat(path.c_str(), &named) == 0 && locked.st_dev == named.st_dev &&
        locked.st_ino == named.st_ino)
      return fd;
  }
}

constexpr std::string_view kNameHold = ".name-hold";

// The names this thread holds: a second door of one of them would wait for
// its own first.
thread_local std::set<fs::path> namesHeld;

}  // namespace

bool IsNameHoldName(std::string_view file) {
  return file.size() > kNameHold.size() + 1 && file[0] == '.' && file.substr(file.size() - kNameHold.size()) == kNameHold;
}

NameHold::NameHold(const fs::path& target, std::string_view shown) {
  const std::string name = target.filename().string();
  file_ = target.parent_path() / ("." + rt::LCase(name) + std::string(kNameHold));
  if (namesHeld.count(file_)) throw DatasetBusy(std::string(shown) + " is being made already; try again");
  const auto cannot = [&](const std::string& why) {
    return WorkspaceError("Cannot make " + std::string(shown) + ": its name cannot be held (" + why + ")");
  };
  fd_ = LockWaiting(
      file_, O_RDWR | O_CREAT, holdWait.load(), std::string(shown), "making",
      [&] { return DatasetBusy(std::string(shown) + " is being made by another process; try again"); }, cannot,
      [&](int err) {
        // A folder that takes no file takes no new dataset either: the door's read-only rule says so.
        if (err != EACCES && err != EROFS && err != EPERM) throw cannot(std::strerror(err));
      });
  if (fd_) namesHeld.insert(file_);
}

NameHold::~NameHold() {
  if (!fd_) return;
  // Removed while locked: whoever opened it meanwhile finds the name gives
  // another file once it has the lock, and takes the name anew.
  ::unlink(file_.c_str());
  fd_.Reset();
  namesHeld.erase(file_);
}

void RemoveAbandonedNameHolds(const fs::path& folder) noexcept {
  std::vector<fs::path> holds;
  NamesOf(folder, [&](std::string_view name) {
    if (IsNameHoldName(name)) holds.push_back(ChildPath(folder, name));
    return true;
  });
  for (const auto& file : holds) {
    if (namesHeld.count(file)) continue;
    const rt::Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd) continue;
    struct stat locked {}, named {};
    if (::flock(fd.Get(), LOCK_EX | LOCK_NB) == 0 && ::fstat(fd.Get(), &locked) == 0 &&
        ::stat(file.c_str(), &named) == 0 && locked.st_dev == named.st_dev && locked.st_ino == named.st_ino)
      ::unlink(file.c_str());
  }
}

DatasetWaitNotice::DatasetWaitNotice(std::function<void(const std::string& message)> tell)
    : previous_(std::exchange(waitNotice, std::move(tell))) {}

DatasetWaitNotice::~DatasetWaitNotice() { waitNotice = std::move(previous_); }

DatasetHold::DatasetHold(const fs::path& folder) : DatasetHold(folder, holdWait.load()) {}

DatasetHold::DatasetHold(const fs::path& folder, std::string_view shown) : DatasetHold(folder, holdWait.load(), shown) {}

DatasetHold::DatasetHold(const fs::path& folder, double waitSeconds, std::string_view shown) {
  std::error_code ec;
  fs::path canonical = WeaklyCanonical(folder, ec);
  key_ = (ec ? folder : canonical).string();
  if (auto it = held.find(key_); it != held.end()) {
    ++it->second.count;
    return;
  }
  const std::string name = folder.filename().string();
  // The lock is on the folder the name gave when it was opened. A dataset
  // replaced meanwhile (ReplaceDataset) is another folder under the name:
  // the lock taken on the old one holds nothing, so it is let go and the
  // folder the name now gives is locked instead.
  // A hold on a workspace's INFO folder is on every table of it: a wait for
  // it says so, not "info", which names no table.
  const std::string what = !shown.empty()                ? std::string(shown)
                           : rt::SameText(name, "info") ? "an INFO table of " + folder.parent_path().filename().string()
                                                         : name;
  rt::Fd fd = LockWaiting(
      key_, O_RDONLY, waitSeconds, what, "updating",
      [&] { return DatasetBusy(name + " is being updated by another process; try again"); },
      [&](const std::string& why) { return WorkspaceError("Cannot lock " + name + " for the update: " + why); },
      [&](int err) { throw WorkspaceError("Cannot open " + name + ": " + std::strerror(err)); });
  held[key_] = Held{std::move(fd), 1};
}

DatasetHold::~DatasetHold() {
  auto it = held.find(key_);
  if (it == held.end() || --it->second.count > 0) return;
  held.erase(it);  // its descriptor closed ends the lock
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

// What is wrong with a switched journal that does not read as one; whether
// it may be whole all the same (it cannot be read, as a file the system
// will not give).
std::string JournalDamage(const fs::path& journal, bool* mayBeWhole = nullptr) {
  if (mayBeWhole) *mayBeWhole = false;
  std::string text;
  try {
    text = ReadTextFile(journal).Text();
  } catch (const WorkspaceError& e) {
    if (mayBeWhole) *mayBeWhole = true;
    std::string why = e.what();
    const std::string head = "Cannot read " + journal.string();
    why = why.rfind(head, 0) == 0 ? why.substr(head.size()) : ": " + why;
    return "it cannot be read" + (why.size() > 2 ? " (" + why.substr(2) + ")" : std::string());
  }
  if (text.empty()) return "it is empty";
  if (text.back() != '\n') return "it is cut short";
  return "its first line is no journal's";
}

// The updates' entries of the folder (prepare journals, new files), by name:
// those of a writer that may still be running (this process, a live one of
// this machine, or one of another machine) in `live`, the others' in `gone`.
void UpdateEntries(const fs::path& folder, std::vector<std::string>& live, std::vector<std::string>& gone) {
  NamesOf(folder, [&](std::string_view name) {
    const auto token = UpdateToken(name);
    if (!token) return true;
    const Writer writer = *ReadNameToken(*token);
    (writer.IsMe() || !writer.Here() || !writer.Gone() ? live : gone).emplace_back(name);
    return true;
  });
  std::sort(gone.begin(), gone.end(), LessNoCase);
}

// A switched journal that does not read as one whole (what a power cut can
// leave: empty, garbage, its last line cut short; or one the system will
// not give) lists nothing that can be done. Once the folder holds no entry
// of any update (a writer that may be running, or the new files of one that
// died, which may be the ones it names), a damaged one is settled as the
// other leftovers are: removed under the dataset's hold, saying so. One that
// cannot be read may be whole: it is never removed here. Else it is left,
// and the reason (naming it, what is kept and the remedy) is given; empty
// when the folder holds no damaged journal.
std::string SettleDamagedJournal(const fs::path& folder) {
  std::error_code ec;
  if (!IsChildFile(folder, kSwitched)) return {};
  const fs::path journal = ChildPath(folder, kSwitched);
  if (ReadJournal(journal, folder)) return {};
  bool mayBeWhole = false;
  const std::string damage = JournalDamage(journal, &mayBeWhole);
  const std::string dataset = ShownPath(folder.filename());
  std::vector<std::string> live, gone;
  UpdateEntries(folder, live, gone);
  if (!mayBeWhole && live.empty() && gone.empty()) {
    try {
      DatasetHold hold(folder, 0.0);
      if (fs::is_regular_file(journal, ec) && !ReadJournal(journal, folder) && fs::remove(journal, ec)) {
        Sync(folder);
        Tell("The journal " + JournalShown(journal) + " was damaged (" + damage +
             ") and no update it could name is left: it is removed");
        return {};
      }
    } catch (const WorkspaceError&) {  // default: waited for
      // held by another: left for now, as below
    }
  }
  std::string kept;
  for (const auto& name : gone) kept += (kept.empty() ? "" : ", ") + name;
  const std::string what = mayBeWhole ? " " + damage.substr(3) : " is damaged (" + damage + ")";
  return "The journal " + JournalShown(journal) + what + ": it is refused, and nothing it lists is done" +
         (kept.empty() ? std::string() : "; the new files it may name are kept (" + kept + ")") +
         "; once no process is updating " + dataset + ", " + (mayBeWhole ? "make it readable or " : "") +
         "remove it by hand";
}

// The switched journal of the dataset folder, when there is one; one that
// names a file of no dataset of its own is refused, saying so (nullopt), and
// so is a damaged one that is not settled (SettleDamagedJournal).
std::optional<Journal> Switched(const fs::path& folder) {
  if (!IsChildFile(folder, kSwitched)) return std::nullopt;
  const fs::path journal = ChildPath(folder, kSwitched);
  auto j = ReadJournal(journal, folder);
  if (!j) {
    if (std::string why = SettleDamagedJournal(folder); !why.empty()) Tell(why);
    return std::nullopt;
  }
  if (j && !j->stray.empty()) {
    Tell(LeftAlone(journal, *j));
    return std::nullopt;
  }
  return j;
}

// Finishes a switched deletion whose deleter is gone: the tables it lists
// go, then the folder (first out of the workspace under a temporary's name).
// Another process still deleting it finishes it itself; so does whoever
// holds the dataset now (this process's own deletion that stopped half way
// is finished here). One of another machine is left alone, saying so.
void FinishDeletion(const fs::path& folder, const Writer& writer) {
  if (!writer.Here()) {
    Tell("The journal " + JournalShown(folder / kSwitched) + " is of " + writer.Shown() +
         ", which this machine cannot see: it is left alone");
    return;
  }
  if (!writer.IsMe() && !writer.Gone()) return;
  std::optional<DatasetHold> hold;
  try {
    hold.emplace(folder, 0.0);
  } catch (const WorkspaceError&) {  // default: waited for
    return;
  }
  // Under the hold, the journal read again: another may have finished it,
  // and the name may give a new dataset by now.
  std::error_code ec;
  auto j = Switched(folder);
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

JournalNotice::JournalNotice(std::function<void(const std::string& message)> tell)
    : previous_(std::exchange(journalNotice, std::move(tell))) {}

JournalNotice::~JournalNotice() { journalNotice = std::move(previous_); }

void TellJournalNotice(const std::string& message) { Tell(message); }

std::string JournalRefusal(const fs::path& folder, bool deleting) {
  // The names of the updates' entries, in the listing's order; they are
  // looked at once the listing is done (a damaged journal may be removed).
  std::vector<std::string> updates;
  NamesOf(folder, [&](std::string_view name) {
    if (name == kSwitched || (deleting ? UpdateToken(name).has_value() : name.rfind(kPreparing, 0) == 0))
      updates.emplace_back(name);
    return true;
  });
  for (const std::string& name : updates) {
    const fs::path entry = ChildPath(folder, name);
    if (deleting) {
      // What a deletion goes with: anything but an update of another
      // machine's writer, which may be running still.
      const auto token = UpdateToken(name);
      const std::optional<Writer> writer = token ? ReadNameToken(*token) : std::nullopt;
      if (writer && !writer->Here())
        return "The update " + JournalShown(entry) + " is of " + writer->Shown() +
               ", which this machine cannot see: it is left alone";
      if (name != kSwitched) continue;
      if (const auto j = ReadJournal(entry, folder); j && !j->writer.Here()) return LeftAlone(entry, *j);
      continue;
    }
    const auto j = ReadJournal(entry, folder);
    if (!j && name == kSwitched) {
      if (std::string why = SettleDamagedJournal(folder); !why.empty()) return why;
      continue;
    }
    if (!j) continue;
    if (std::string why = LeftAlone(entry, *j); !why.empty()) return why;
  }
  return {};
}

void RemoveRefusedJournal(const fs::path& folder) {
  std::error_code ec;
  if (IsChildFile(folder, kSwitched) && JournalRefusal(folder, true).empty()) {
    fs::remove(folder / kSwitched, ec);
    if (ec) throw WorkspaceError("Cannot remove the journal " + JournalShown(folder / kSwitched) + ": " + ec.message());
    Sync(folder);
  }
}

bool DeletionPending(const fs::path& folder) noexcept {
  try {
    auto j = Switched(folder);
    if (!j || !j->deletes) return false;
    FinishDeletion(folder, j->writer);
    return true;
  } catch (...) {  // boundary: noexcept
    return false;
  }
}

bool ReplacementPending(const fs::path& folder) noexcept {
  try {
    std::error_code ec;
    if (!fs::exists(folder, ec)) FinishMovedReplacements(folder.parent_path(), folder.filename().string());
    auto j = Switched(folder);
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
    auto j = Switched(folder);
    if (!j) return;
    if (j->deletes) {
      FinishDeletion(folder, j->writer);
      return;
    }
    if (j->removes) {
      RemoveReplacedTables(folder, j->targets, nullptr);
      return;
    }
    // After the switch the new files are the dataset, whoever finishes it:
    // each is renamed over its target, another machine's writer's too.
    std::error_code ec;
    bool done = true;
    const std::string suffix = Suffix(JournalNameToken(j->writer));
    for (const auto& t : j->targets) {
      fs::path fresh = folder / (t + suffix);
      if (!fs::exists(fresh, ec)) continue;  // already in place
      fs::rename(fresh, folder / t, ec);
      if (ec && fs::exists(fresh)) done = false;
    }
    if (!done) return;
    for (const auto& f : Folders(folder, j->targets)) Sync(f);
    fs::remove(folder / kSwitched, ec);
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

void DatasetUpdate::Write(const fs::path& file, const Table& table) {
  std::string content;
  table.Write([&content](std::string_view piece) { content.append(piece); });
  Write(file, std::move(content));
}

void DatasetUpdate::Write(const fs::path& file, Fill fill) {
  std::error_code ec;
  fs::path parent = WeaklyCanonical(file.parent_path(), ec);
  fs::path own = WeaklyCanonical(folder_, ec);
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
  const std::string suffix = Suffix(ThisNameToken());
  const fs::path preparing = folder_ / suffix;
  const fs::path switched = folder_ / kSwitched;
  std::vector<std::string> targets;
  std::string journal = JournalHead("UPDATE") + "\n";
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

  const fs::path preparing = folder / Suffix(ThisNameToken());
  const fs::path switched = folder / kSwitched;
  std::string journal = JournalHead("DELETE") + "\n";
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
