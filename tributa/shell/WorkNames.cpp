#include "shell/WorkNames.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

#include "platform/files/Paths.h"
#include "platform/rt/Error.h"
#include "platform/rt/Text.h"
#include "platform/workspace/TextFile.h"
#include "platform/workspace/Workspace.h"
#include "platform/workspace/WorkspaceError.h"
#include "platform/workspace/WriteDoor.h"
#include "shell/Gateway.h"
#include "shell/Globals.h"
#include "shell/Tell.h"
#include "vmacnames/VmacNames.h"

namespace tributa {

namespace fs = std::filesystem;

namespace work {
std::string RoadStatistics(const std::string& layer) { return layer + ".stat"; }
std::string RoadWatershedStatistics(const std::string& layer) { return layer + ".wsstat"; }
std::string FlowYear(int year) { return "calc" + std::to_string(year) + ".tmp"; }
std::string FlowChange(int year) { return "dflow" + std::to_string(year) + ".tmp"; }
std::string FlowAccumulated(int year) { return "Accum" + std::to_string(year) + ".tmp"; }
std::string StreamBuffer(int width) { return "StrBuff" + std::to_string(width); }
std::string BufferedRoads(int width) { return "RdBuff" + std::to_string(width); }
std::string BufferedRoadLength(int width) { return "RdL" + std::to_string(width); }
}  // namespace work

namespace {

const char* KindWordOf(DatasetKind kind) { return kind == DatasetKind::Table ? "table" : "layer"; }

std::string RunListPath(const std::string& folder) { return folder + "\\" + kRunListFile; }

std::optional<fs::path> NativeOf(const std::string& windowsPath) {
  try {
    return platform::files::ToNative(windowsPath);
  } catch (const platform::rt::RuntimeError&) {  // default: unmapped
    return std::nullopt;  // a drive that is not mapped holds nothing
  }
}

// What the data directory holds under the run list's name: nothing, a
// person's file (it does not begin with the heading), or a run list's lines.
struct RunListFile {
  bool there = false;
  std::vector<std::string> lines;  // heading first
  bool IsRunList() const { return !lines.empty() && platform::rt::RTrim(lines.front()) == kRunListHeading; }
};

// Reads the file of the run list of `folder`. Something there under its name
// that cannot be read (a folder in its place, a FIFO, a link to nothing, a
// file or folder the program may not read) is no absence: it is the
// WorkspaceError "Cannot read <file>: <why>", the file named as the person
// knows it, and the list is neither taken as none nor written over.
RunListFile ReadRunListFile(const std::string& folder) {
  RunListFile list;
  const auto file = NativeOf(RunListPath(folder));
  if (!file) return list;
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(*file, ec);
  if (status.type() == fs::file_type::not_found) return list;
  list.there = true;
  const std::string cannot = "Cannot read " + RunListPath(folder);
  if (ec) throw platform::workspace::WorkspaceError(cannot + ": " + ec.message());
  std::string text;
  try {
    text = platform::workspace::ReadTextFile(*file);
  } catch (const platform::workspace::WorkspaceError& e) {
    // The reader names the file by its path on this machine, and says why
    // when it knows; "Permission denied" and the like come from the system.
    const std::string prefix = "Cannot read " + file->string();
    std::string why = std::string(e.what()).rfind(prefix, 0) == 0 ? std::string(e.what()).substr(prefix.size()) : "";
    if (why.rfind(": ", 0) == 0) why = why.substr(2);
    if (why.empty() && ::access(file->c_str(), R_OK) != 0) why = std::strerror(errno);
    if (why.empty()) why = e.what();
    throw platform::workspace::WorkspaceError(cannot + ": " + why);
  }
  list.lines = platform::rt::Split(text, "\n");
  if (!list.lines.empty() && list.lines.back().empty()) list.lines.pop_back();
  return list;
}

// The entries of a run list's lines; a line that is no entry, or whose
// dataset name the engine would not take as it stands, is passed over.
std::vector<RunListEntry> EntriesOf(const RunListFile& list) {
  std::vector<RunListEntry> entries;
  if (!list.IsRunList()) return entries;
  for (std::size_t i = 1; i < list.lines.size(); ++i) {
    const std::vector<std::string> fields = platform::rt::Split(platform::rt::RTrim(list.lines[i]), "\t");
    if (fields.size() != 3 || (fields[0] != "layer" && fields[0] != "table")) continue;
    // Only a name the engine takes as it stands goes into a command.
    const auto rule = fields[0] == "table" ? vmacnames::NameKind::InfoTable : vmacnames::NameKind::Coverage;
    if (vmacnames::NewNameProblem(rule, fields[2])) continue;
    entries.push_back({fields[0] == "table" ? DatasetKind::Table : DatasetKind::Layer, fields[1], fields[2]});
  }
  return entries;
}

void WriteRunList(const std::string& folder, const std::vector<RunListEntry>& entries) {
  const auto file = NativeOf(RunListPath(folder));
  if (!file) throw platform::workspace::WorkspaceError("Cannot write " + RunListPath(folder) + ": no such folder");
  if (entries.empty()) {
    std::error_code ec;
    if (fs::exists(*file, ec)) platform::workspace::WriteDoor::DeleteFile(*file, RunListPath(folder)).Remove();
    return;
  }
  std::string text = std::string(kRunListHeading) + "\n";
  for (const RunListEntry& entry : entries)
    text += std::string(KindWordOf(entry.kind)) + "\t" + entry.name + "\t" + entry.used + "\n";
  platform::workspace::WriteDoor::TextFile(*file, RunListPath(folder), true).WriteText(text);
}

// A name as the engine finds it: its one case fold.
std::string Folded(const std::string& name) { return vmacnames::ItemNameKey(name); }

// What the data directory holds, by folded name: every file and folder
// (coverages, grids, TINs, stacks, images, plain ones), and every INFO
// table, stand-alone or a dataset's.
struct FolderNames {
  std::unordered_set<std::string> entries;
  std::unordered_set<std::string> tables;
  std::unordered_set<std::string> tablePrefixes;  // "roads" of "roads.pat"
};

FolderNames NamesInFolder(const std::string& folder) {
  FolderNames names;
  const auto native = NativeOf(folder);
  if (!native) return names;
  std::error_code ec;
  for (fs::directory_iterator it(*native, ec), end; !ec && it != end; it.increment(ec))  // lists: a person's folder
    names.entries.insert(Folded(it->path().filename().string()));
  try {
    for (const std::string& table : platform::workspace::Workspace(*native).AllInfoTables()) {
      names.tables.insert(Folded(table));
      if (const auto dot = table.find('.'); dot != std::string::npos) names.tablePrefixes.insert(Folded(table.substr(0, dot)));
    }
  } catch (const platform::workspace::WorkspaceError&) {  // default: shown empty
    // A folder whose tables cannot be listed holds none the run could meet.
  }
  return names;
}

// Whether something in the data directory holds `candidate` as a name of
// the kind: for a layer any file or folder of that name, and any INFO table
// "<candidate>.<ext>" (a coverage made so would take a stand-alone table of
// its name for its own); for a table an INFO table of that name, and for a
// name of the run's own ("roads_1.stat", not the model's) one whose layer
// part names something there, which would hold it.
bool NameTaken(const FolderNames& names, DatasetKind kind, const std::string& candidate, bool own) {
  auto layerTaken = [&names](const std::string& name) {
    return names.entries.count(Folded(name)) > 0 || names.tablePrefixes.count(Folded(name)) > 0;
  };
  if (kind != DatasetKind::Table) return layerTaken(candidate);
  if (names.tables.count(Folded(candidate)) > 0) return true;
  const auto dot = candidate.rfind('.');
  return !own && dot != std::string::npos && layerTaken(candidate.substr(0, dot));
}

// The run lists this program keeps, by folder: what ReadRunList reads from
// the file, with the names found by their folded keys. Only a folder this
// program keeps (RunListFolders) is looked up here; a folder it takes anew
// starts its entry afresh.
struct KeptList {
  std::vector<RunListEntry> entries;
  std::unordered_map<std::string, std::size_t> byName;  // kind and folded model's name
  std::unordered_set<std::string> used;                 // folded names used
  void Add(const RunListEntry& entry) {
    byName.emplace(std::string(KindWordOf(entry.kind)) + " " + Folded(entry.name), entries.size());
    used.insert(Folded(entry.used));
    entries.push_back(entry);
  }
  const RunListEntry* Find(DatasetKind kind, const std::string& name) const {
    const auto found = byName.find(std::string(KindWordOf(kind)) + " " + Folded(name));
    return found == byName.end() ? nullptr : &entries[found->second];
  }
};

std::map<std::string, KeptList>& KeptLists() {
  static std::map<std::string, KeptList> lists;
  return lists;
}

// A data directory as a key: its path by the engine's one case fold, as its
// names are.
std::string FolderKey(const std::string& folder) { return Folded(folder); }

// "<name>_<n>", the number before a table's extension, shortened to the
// kind's rule.
std::optional<std::string> VariantName(DatasetKind kind, const std::string& name, int n) {
  const auto dot = kind == DatasetKind::Table ? name.find('.') : std::string::npos;
  std::string stem = name.substr(0, dot);
  const std::string rest = dot == std::string::npos ? "" : name.substr(dot);
  const std::string suffix = "_" + std::to_string(n);
  const auto rule = kind == DatasetKind::Table ? vmacnames::NameKind::InfoTable : vmacnames::NameKind::Coverage;
  while (!stem.empty()) {
    const std::string candidate = stem + suffix + rest;
    if (!vmacnames::NewNameProblem(rule, candidate)) return candidate;
    stem.pop_back();
  }
  return std::nullopt;
}

constexpr int kMostVariants = 999;

// Why a run does not start without its list: the list's error, and what the
// list is for.
std::string WithoutTheList(const std::string& why) {
  return why + ". Tributa keeps there the list of the work datasets it makes, so that Quit deletes them and nothing "
               "else: without it, nothing was run.";
}

// The commands that delete from `folder` what `entries` name, each dataset
// by its exact name and only if it is there.
std::vector<std::string> CleanUpCommandsOf(const std::string& folder, const std::vector<RunListEntry>& entries) {
  std::vector<std::string> commands;
  if (entries.empty() || vmacnames::CheckFolderPath("Data directory", folder)) return commands;
  commands.push_back("w " + folder);
  for (const RunListEntry& entry : entries) {
    const std::string& n = entry.used;
    commands.push_back(entry.kind == DatasetKind::Table
                           ? "&IF [Exists " + n + " -INFO] &THEN;KILLINFO " + n
                           : "&if [exists " + n + " -cover] or [exists " + n + " -grid] &then; kill " + n + " all");
  }
  return commands;
}

}  // namespace

std::vector<RunListEntry> ReadRunList(const std::string& folder) { return EntriesOf(ReadRunListFile(folder)); }

bool KeepsRunList(const std::string& folder) {
  for (const std::string& kept : RunListFolders)
    if (platform::rt::StrComp(kept, folder, true) == 0) return true;
  return false;
}

std::string WorkDatasetName(DatasetKind kind, const std::string& name) {
  if (!KeepsRunList(DataDir)) return name;
  const RunListEntry* entry = KeptLists()[FolderKey(DataDir)].Find(kind, name);
  return entry ? entry->used : name;
}

bool IsRunWorkDataset(DatasetKind kind, const std::string& used) {
  if (!KeepsRunList(DataDir)) return false;
  for (const RunListEntry& entry : KeptLists()[FolderKey(DataDir)].entries)
    if (entry.kind == kind && SameName(entry.used, used)) return true;
  return false;
}

std::optional<std::string> MakeWorkDataset(DatasetKind kind, const std::string& name) {
  const auto made = MakeWorkDatasets(kind, {name});
  if (!made) return std::nullopt;
  return made->front();
}

std::optional<std::vector<std::string>> MakeWorkDatasets(DatasetKind kind, const std::vector<std::string>& names) {
  const std::string folder = DataDir;
  const bool kept = KeepsRunList(folder);
  KeptList list = kept ? KeptLists()[FolderKey(folder)] : KeptList{};
  if (!kept) {
    RunListFile onDisk;
    try {
      onDisk = ReadRunListFile(folder);
    } catch (const platform::workspace::WorkspaceError& e) {
      Tell(WithoutTheList(e.what()));
      return std::nullopt;
    }
    if (onDisk.there && !onDisk.IsRunList()) {
      Tell("The file " + RunListPath(folder) + " is not a run list of Tributa, and Tributa keeps the list of the work "
           "datasets it makes under that name. Rename or move the file to run a model in " + folder +
           ". Nothing was run.");
      return std::nullopt;
    }
    // What an earlier run's clean-up could not delete stays on the list.
    for (const RunListEntry& entry : EntriesOf(onDisk)) list.Add(entry);
  }
  const std::size_t before = list.entries.size();
  std::optional<FolderNames> inFolder;  // read once, when a name is new
  std::vector<std::string> given;
  for (const std::string& name : names) {
    if (const RunListEntry* entry = list.Find(kind, name)) {
      given.push_back(entry->used);
      continue;
    }
    if (!inFolder) inFolder = NamesInFolder(folder);
    std::optional<std::string> used;
    for (int n = 0; n <= kMostVariants && !used; ++n) {
      const auto candidate = n == 0 ? std::optional<std::string>(name) : VariantName(kind, name, n);
      if (!candidate) break;
      if (list.used.count(Folded(*candidate)) == 0 && !NameTaken(*inFolder, kind, *candidate, n == 0)) used = candidate;
    }
    if (!used) {
      Tell("No name is free in " + folder + " for the work " + KindWordOf(kind) + " " + name + " of this run: " +
           name + " and its numbered names are taken. Nothing was run.");
      return std::nullopt;
    }
    list.Add({kind, name, *used});
    given.push_back(*used);
  }
  // A list taken from the folder is kept from now on, new names or not.
  if (kept && list.entries.size() == before) return given;
  try {
    WriteRunList(folder, list.entries);
  } catch (const platform::workspace::WorkspaceError& e) {
    Tell(WithoutTheList(e.what()));
    return std::nullopt;
  }
  KeptLists()[FolderKey(folder)] = std::move(list);
  if (!kept) RunListFolders.push_back(folder);
  return given;
}

std::optional<std::string> StrayTableOfLayer(const std::string& layer) {
  const auto native = NativeOf(DataDir);
  if (!native || NamesInFolder(DataDir).entries.count(Folded(layer)) > 0) return std::nullopt;
  try {
    for (const std::string& table : platform::workspace::Workspace(*native).InfoTables()) {
      const auto dot = table.find('.');
      if (dot != std::string::npos && SameName(table.substr(0, dot), layer)) return table;
    }
  } catch (const platform::workspace::WorkspaceError&) {  // default: shown empty
    // A folder whose tables cannot be listed holds none a layer could take.
  }
  return std::nullopt;
}

std::vector<std::string> RunListCleanUpCommands(const std::string& folder) {
  return CleanUpCommandsOf(folder, ReadRunList(folder));
}

void CleanUpRunList(const std::string& folder) {
  std::vector<RunListEntry> entries;
  try {
    const RunListFile list = ReadRunListFile(folder);
    if (!list.IsRunList()) return;  // none, or a person's file: neither read nor deleted
    entries = EntriesOf(list);
  } catch (const platform::workspace::WorkspaceError& e) {
    Tell(std::string(e.what()) + ". Tributa keeps there the list of the work datasets its runs made in " + folder +
         ", to delete them and nothing else: nothing was deleted, and the file is left as it is.");
    return;
  }
  try {
    for (const std::string& command : CleanUpCommandsOf(folder, entries)) RunVmacCommand(command);
  } catch (const platform::rt::RuntimeError&) {  // default: at the end
    // What is still there stays on the list.
  }
  std::vector<RunListEntry> left;
  const FolderNames inFolder = NamesInFolder(folder);
  for (const RunListEntry& entry : entries)
    if (NameTaken(inFolder, entry.kind, entry.used, true)) left.push_back(entry);
  try {
    WriteRunList(folder, left);
  } catch (const platform::workspace::WorkspaceError& e) {
    Tell(std::string(e.what()) + "; the work datasets it names are deleted.");
  }
}

}  // namespace tributa
