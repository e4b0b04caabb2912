#include "Store.h"

#include <algorithm>
#include <cctype>
#include <sys/stat.h>
#include <ctime>
#include <set>

#include "platform/files/Paths.h"
#include "platform/files/WholeFile.h"
#include "platform/rt/Shown.h"
#include "platform/workspace/WriteDoor.h"
#include "vmacnames/VmacNames.h"

namespace platform::tables {

fs::path Host::NativePath(std::string_view path) {
  std::string text(path);
  bool absolute = (text.size() >= 2 && text[1] == ':') || (!text.empty() && (text[0] == '\\' || text[0] == '/'));
  if (absolute) return platform::files::ToNative(text);
  // Relative names are found below the workspace without regard to case.
  fs::path result = CurrentWorkspace();
  std::string part;
  auto add = [&]() {
    if (part.empty() || part == ".") {
    } else if (part == "..") {
      result = result.parent_path();
    } else if (auto found = ws::FindChild(result, part)) {
      result = *found;
    } else {
      result /= part;
    }
    part.clear();
  };
  for (char c : text) {
    if (c == '\\' || c == '/') add();
    else part += c;
  }
  add();
  return result;
}

bool IsNumberText(std::string_view text) {
  return rt::ReadFileNumber(text).has_value();
}

namespace {

int WholeNumber(const std::string& word, const std::string& what) {
  const auto value = rt::ReadWhole<int>(word);
  if (!value) throw TableCommandError("Bad " + what + " '" + rt::ShownToken(word) + "'");
  return *value;
}

}  // namespace

ws::Item ParseItemDefinition(const std::vector<std::string>& words, size_t first, size_t* used) {
  if (words.size() < first + 4)
    throw TableCommandError("An item definition needs a name, a width, an output width and a type");
  ws::Item item;
  item.name = words[first];
  // A name the user gives a new item follows the item-name rule of the forms.
  if (auto why = vmacnames::NewNameProblem(vmacnames::NameKind::Item, item.name)) throw TableCommandError(*why);
  item.width = WholeNumber(words[first + 1], "item width");
  item.outputWidth = WholeNumber(words[first + 2], "output width");
  const std::string& type = words[first + 3];
  if (type.size() != 1) throw TableCommandError("Bad item type '" + type + "'");
  item.type = static_cast<char>(std::toupper(static_cast<unsigned char>(type[0])));
  size_t n = 4;
  if (words.size() > first + 4) {
    const std::string& d = words[first + 4];
    if (d == "#") {
      n = 5;
    } else if (!d.empty() && std::all_of(d.begin(), d.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
      item.decimals = WholeNumber(d, "number of decimals");
      n = 5;
    }
  }
  if (auto why = ws::DefinitionProblem(item)) throw TableCommandError(*why);
  if (used) *used = n;
  return item;
}

bool IsWholeNumber(std::string_view word) {
  return !word.empty() && std::all_of(word.begin(), word.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

std::optional<size_t> ItemDefinitionStart(const std::vector<std::string>& words, size_t least, size_t most) {
  for (size_t names = most + 1; names-- > least;)
    if (words.size() >= names + 4 && IsWholeNumber(words[names + 1]) && IsWholeNumber(words[names + 2])) return names;
  return std::nullopt;
}

Location Locate(Host& host, std::string_view given) {
  std::string text = Trimmed(given, TrimChars::kWhitespace);
  // A quoted path is read as the engine reads every path: one pair of outer
  // quotes is no part of it ("W:\nw 2\gap", as createworkspace takes it).
  if (std::string unquoted = Unquote(text); unquoted.size() != text.size())
    text = Trimmed(unquoted, TrimChars::kWhitespace);
  if (text.empty()) throw TableCommandError("A table or dataset name is missing");
  Location location;
  location.given = text;
  size_t cut = text.find_last_of("\\/");
  if (cut == std::string::npos) {
    location.folder = host.CurrentWorkspace();
    location.name = text;
  } else {
    std::string parent = text.substr(0, cut);
    if (parent.empty() || (parent.size() == 2 && parent[1] == ':')) parent += '\\';
    try {
      location.folder = host.NativePath(parent);
    } catch (const TableCommandError&) {
      // A path no drive maps is refused as the user typed it ("/etc/passwd",
      // not its folder "/etc").
      host.NativePath(text);
      throw;
    }
    location.name = text.substr(cut + 1);
  }
  if (location.name.empty() || location.name == "." || location.name == "..")
    throw TableCommandError("Bad table or dataset name '" + text + "'");
  if (location.name[0] == '.') throw TableCommandError(ws::UserNameError(location.name));
  return location;
}

bool Store::Exists(std::string_view name) {
  Location location = Locate(*host_, name);
  return location.Space().FindInfoTable(location.name).has_value();
}

namespace {

long long Nanoseconds(const struct timespec& t) { return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec; }

long long Now() {
  struct timespec t {};
  ::clock_gettime(CLOCK_REALTIME, &t);
  return Nanoseconds(t);
}

// File times within this much of the moment a content was known may belong
// to a later change in the same clock tick: the content then decides.
constexpr long long kRacyWindow = 2000000000LL;

}  // namespace

Store::Version Store::VersionOf(const struct stat& st, uint64_t hash, long long checked) {
  Version v;
  v.device = static_cast<std::uintmax_t>(st.st_dev);
  v.inode = static_cast<std::uintmax_t>(st.st_ino);
  v.size = static_cast<std::uintmax_t>(st.st_size);
  v.changed = Nanoseconds(st.st_ctim);
  v.modified = Nanoseconds(st.st_mtim);
  v.hash = hash;
  v.checked = checked;
  return v;
}

std::optional<Store::Version> Store::VersionOf(const fs::path& file, uint64_t hash, long long checked) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return std::nullopt;
  return VersionOf(st, hash, checked);
}

std::optional<Store::Version> Store::Write(const ws::WriteDoor& door, const Table& table) {
  ws::ContentHash hash;
  long long now = Now();
  const fs::path& file = door.Target();
  ws::WriteFileAtomically(door, file, [&](const ws::ByteSink& write) {
    table.Write([&](std::string_view piece) {
      hash.Add(piece);
      write(piece);
    });
  }, &folders_);
  return VersionOf(file, hash.Value(), now);
}

bool Store::Fresh(Entry& entry) {
  struct stat st {};
  if (::stat(entry.file.c_str(), &st) != 0) return false;
  const Version& v = entry.version;
  if (static_cast<std::uintmax_t>(st.st_dev) != v.device || static_cast<std::uintmax_t>(st.st_ino) != v.inode ||
      static_cast<std::uintmax_t>(st.st_size) != v.size || Nanoseconds(st.st_ctim) != v.changed ||
      Nanoseconds(st.st_mtim) != v.modified)
    return false;
  if (std::max(v.changed, v.modified) < v.checked - kRacyWindow) return true;
  long long now = Now();
  // The content read through a small buffer, not into memory of its size.
  auto hash = ws::HashFile(entry.file);
  if (!hash || *hash != v.hash) return false;
  entry.version.checked = now;
  return true;
}

namespace {
// The key of a dataset's hold: its folder, canonical. Every process orders
// the holds it takes by these keys.
std::string HoldKeyOf(const fs::path& folder) {
  std::error_code ec;
  fs::path canonical = ws::WeaklyCanonical(folder, ec);
  return (ec ? folder : canonical).string();
}
}  // namespace

void Store::Hold(const fs::path& file, const std::string& given) {
  fs::path folder = ws::DatasetFolderOf(file);
  std::string key = HoldKeyOf(folder);
  if (holds_.count(key)) return;
  try {
    // Every process waits only for a hold later in the order of the keys
    // than all it has, so two never wait for each other.
    if (holds_.empty() || holds_.rbegin()->first < key) {
      holds_.emplace(key, HeldDataset{std::make_unique<ws::DatasetHold>(folder, given), given});
      return;
    }
    try {
      holds_.emplace(key, HeldDataset{std::make_unique<ws::DatasetHold>(folder, 0), given});
      return;
    } catch (const ws::DatasetBusy&) {  // default: waited for
    }
    // Busy, and earlier in the order than some held: those are let go and
    // taken again after it. Their changes are written first; a table another
    // process changed meanwhile is read anew before it is used again.
    Flush();
    std::vector<std::pair<std::string, std::string>> later;  // key, the table's name
    for (auto it = holds_.upper_bound(key); it != holds_.end(); it = holds_.erase(it))
      later.emplace_back(it->first, it->second.shown);
    holds_.emplace(key, HeldDataset{std::make_unique<ws::DatasetHold>(folder, given), given});
    std::set<std::string> again;
    for (const auto& [k, shown] : later) {
      holds_.emplace(k, HeldDataset{std::make_unique<ws::DatasetHold>(fs::path(k), shown), shown});
      again.insert(k);
    }
    ReadAnew(again);
  } catch (const ws::DatasetBusy&) {
    throw TableCommandError("Table " + given + " is being updated by another process; try again");
  } catch (const ws::WorkspaceError& e) {
    throw TableCommandError("Table " + given + " cannot be read: " + e.what());
  }
}

void Store::ReadAnew(const std::set<std::string>& holdKeys) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    Entry& entry = it->second;
    if (!holdKeys.count(entry.holdKey) || Fresh(entry)) {
      ++it;
      continue;
    }
    // In place: whoever holds the table sees what the file holds now.
    try {
      *entry.table = ReadTableFile(entry.file, entry.location, &entry.version);
      ++it;
    } catch (const TableCommandError&) {  // default: told later
      it = Retire(it);  // gone or unreadable: the next Load says so
    }
  }
}

Table Store::ReadTableFile(const fs::path& file, const Location& location, Version* version) {
  long long now = Now();
  try {
    ws::FileSource in(file);
    Table table = Table::Read(in, file.string(), Table::NoNumber::kRefuse);
    if (const auto& cuts = table.CutOnRead(); cuts.count)
      host_->Emit(1, "Table " + location.given + ": item " + cuts.item + " holds " + std::to_string(cuts.width) +
                         " bytes: the value of record " + std::to_string(cuts.record) + " was cut to that width" +
                         (cuts.count > 1 ? " (" + std::to_string(cuts.count) + " values in all)" : std::string()));
    // The version of the file as it was opened, so a replacement while it
    // was read counts as a change; the hash covers every byte read.
    *version = VersionOf(in.Status(), in.Hash(), now);
    return table;
  } catch (const ws::WorkspaceError& e) {
    throw TableCommandError("Table " + location.given + " cannot be read: " + e.what());
  }
}

Table& Store::Load(std::string_view name, Reread reread) {
  Location location = Locate(*host_, name);
  auto file = location.Space().FindInfoTable(location.name);
  if (!file) {
    // Something in the table's place that is no file (a FIFO, a device) is
    // named as what it is.
    std::string why;
    try {
      why = platform::files::NotAFileReason(location.Space().InfoTablePathForWriting(location.name));
    } catch (const ws::WorkspaceError&) {  // default: not there
      // no place for such a table: it does not exist
    }
    if (!why.empty()) throw TableCommandError("Table " + location.given + " cannot be read: " + why);
    throw TableCommandError("Table " + location.given + " does not exist");
  }
  Hold(*file, location.given);
  std::string key = file->lexically_normal().string();
  auto it = entries_.find(key);
  if (it != entries_.end() && (it->second.changed || reread == Reread::No || Fresh(it->second))) {
    it->second.used = true;
    return *it->second.table;
  }
  if (it != entries_.end()) Retire(it);
  Entry entry;
  entry.location = location;
  entry.file = *file;
  entry.holdKey = HoldKeyOf(ws::DatasetFolderOf(*file));
  entry.table = std::make_unique<Table>(ReadTableFile(*file, location, &entry.version));
  return *entries_.emplace(key, std::move(entry)).first->second.table;
}

Table& Store::Create(std::string_view name, const std::function<Table()>& make) {
  CheckCreate(name);
  Table table = make();
  Location location = Locate(*host_, name);
  ws::Workspace space = location.Space();
  std::optional<fs::path> file;
  std::optional<Version> version;
  try {
    const fs::path target = location.folder / location.name;
    // No other process makes the table between the check and the write, nor
    // changes it before this command is done with it: its hold is taken in
    // this store's order (Hold) where the place lets it be made, and the
    // door, which asks the rules, takes it again.
    ws::CheckOutputPlace(target, location.given);
    Hold(space.InfoTablePathForWriting(location.name), location.given);
    const ws::WriteDoor door = ws::WriteDoor::NewTable(target, location.given);
    try {
      version = Write(door, table);
    } catch (const ws::WorkspaceError& e) {
      throw TableCommandError("Table " + location.given + " cannot be made: " + e.what());
    }
    file = space.FindInfoTable(location.name);
  } catch (const ws::WorkspaceError& e) {
    throw TableCommandError(e.what());
  }
  if (!file) throw TableCommandError("Table " + location.given + " cannot be made");
  Entry entry;
  entry.location = location;
  entry.file = *file;
  entry.holdKey = HoldKeyOf(ws::DatasetFolderOf(*file));
  entry.table = std::make_unique<Table>(std::move(table));
  if (version) entry.version = *version;
  std::string key = file->lexically_normal().string();
  if (auto old = entries_.find(key); old != entries_.end()) Retire(old);
  return *entries_.emplace(key, std::move(entry)).first->second.table;
}

void Store::CheckNotStructural(std::string_view name, std::string_view verb) {
  Location location = Locate(*host_, name);
  if (std::string why = location.Space().StructuralTableReason(location.name); !why.empty())
    throw TableCommandError("Cannot " + std::string(verb) + " " + location.given + ": " + why);
}

void Store::CheckCreate(std::string_view name) {
  CheckNotStructural(name, "make");
  Location location = Locate(*host_, name);
  try {
    // The door judges the place first, as CheckOutputPlace does.
    (void)ws::WriteDoor::NewTable(location.folder / location.name, location.given);
  } catch (const ws::WorkspaceError& e) {
    throw TableCommandError(e.what());
  }
}

Store::Entry* Store::Find(const Table& table) {
  for (auto& [key, entry] : entries_)
    if (entry.table.get() == &table) return &entry;
  return nullptr;
}

std::string Store::KeyOf(const Table& table) const {
  for (const auto& [key, entry] : entries_)
    if (entry.table.get() == &table) return key;
  return {};
}

void Store::MarkChanged(const Table& table) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->second.table.get() != &table) continue;
    try {
      CheckNotStructural(it->second.location.given, "change");
    } catch (const TableCommandError&) {
      Retire(it);  // what was changed in memory is dropped: the file is what is read next
      throw;
    }
    it->second.changed = true;
    return;
  }
}

void Store::Flush() {
  std::optional<TableCommandError> failure;  // the first; the other tables are still written
  for (auto it = entries_.begin(); it != entries_.end();) {
    Entry& entry = it->second;
    if (!entry.changed) {
      ++it;
      continue;
    }
    // The check and the write-back go through the door of the table's file,
    // which holds its dataset, so that no other process writes it in
    // between, and refuses a table whose dataset may not be changed.
    std::optional<ws::WriteDoor> door;
    try {
      door.emplace(ws::WriteDoor::DatasetFile(entry.file, entry.location.given, "write"));
    } catch (const ws::DatasetBusy&) {  // default: told later
      if (!failure) failure.emplace("Table " + entry.location.given + " is being updated by another process; it is not written");
      it = Retire(it);
      continue;
    } catch (const ws::WorkspaceError& e) {
      if (!failure) failure.emplace("Table " + entry.location.given + " is not written: " + e.what());
      it = Retire(it);
      continue;
    }
    // A table another program changed since it was read is not overwritten:
    // the changes made here are dropped and the table is read anew next time.
    if (!Fresh(entry)) {
      if (!failure)
        failure.emplace("Table " + entry.location.given +
                        " was changed by another program since it was read; it is not written");
      it = Retire(it);
      continue;
    }
    try {
      if (auto version = Write(*door, *entry.table)) entry.version = *version;
      entry.changed = false;
    } catch (const ws::WorkspaceError& e) {
      if (!failure) failure.emplace("Table " + entry.location.given + " cannot be written: " + e.what());
      // What is shown next is what the file holds: the values that could
      // not be written are dropped, and the table is read anew.
      it = Retire(it);
      continue;
    }
    ++it;
  }
  // One flush of each folder for all the tables renamed into it.
  try {
    folders_.Flush();
  } catch (const ws::WorkspaceError& e) {
    if (!failure) failure.emplace(std::string("Tables cannot be written: ") + e.what());
  }
  if (failure) throw *failure;
}

std::map<std::string, Store::Entry>::iterator Store::Retire(std::map<std::string, Entry>::iterator it) {
  retired_.push_back(std::move(it->second.table));
  return entries_.erase(it);
}

void Store::EndSession(bool outermost) {
  struct Release {
    Store& store;
    bool outermost;
    ~Release() {
      if (outermost) store.holds_.clear();
    }
  } release{*this, outermost};
  Flush();
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (!it->second.used) it = Retire(it);
    else (it++)->second.used = false;
  }
  if (outermost) retired_.clear();
}

bool Store::Delete(std::string_view name) {
  CheckNotStructural(name, "delete");
  Location location = Locate(*host_, name);
  auto file = location.Space().FindInfoTable(location.name);
  if (!file) return false;
  if (auto it = entries_.find(file->lexically_normal().string()); it != entries_.end()) Retire(it);
  try {
    const ws::WriteDoor door = ws::WriteDoor::DatasetFile(*file, location.given, "delete");
    return location.Space().DeleteInfoTable(door, location.name);
  } catch (const ws::WorkspaceError& e) {
    throw TableCommandError(e.what());  // "Cannot delete t: <why>"
  }
}

void Output(Host& host, TablesState& state, std::string_view line) {
  if (!state.listFile) {
    host.Emit(0, line);
    return;
  }
  try {
    state.listFile->Line(line);
  } catch (const ws::WorkspaceError& e) {
    throw TableCommandError(e.what());
  }
}

void SetListFile(Host& host, TablesState& state, const std::string& typed, bool init) {
  fs::path file = host.NativePath(typed);
  // One door for the file, kept with it as long as listings go there.
  try {
    state.listFile = std::make_shared<ws::TextAppend>(ws::WriteDoor::TextFile(file, typed, true), init);
  } catch (const ws::WorkspaceError& e) {
    throw TableCommandError(e.what());
  }
}

}  // namespace platform::tables
