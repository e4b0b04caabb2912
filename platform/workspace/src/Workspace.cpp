// Workspaces: finding and listing their datasets and INFO tables.

#include "platform/workspace/Workspace.h"

#include <sys/stat.h>

#include <algorithm>
#include <set>

#include "Entries.h"
#include "Staging.h"
#include "platform/workspace/DatasetUpdate.h"
#include "platform/workspace/WriteDoor.h"

namespace platform::workspace {

std::string UserNameError(std::string_view name) {
  return "Invalid name '" + std::string(name) + "': names starting with \".\" are the workspace's own";
}

namespace {

bool IsStackFolder(const fs::path& folder) { return IsChildFile(folder, "stk.tdf"); }

// Whether a name can name one of a folder's children: the system calls cut a
// name at a NUL ("\0x" would name the folder itself), and ".", ".." or a
// separator would reach past the folder's children.
bool IsChildName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string_view("\0/", 2)) == name.npos;
}

// The exact name asked of the file system (what fs::exists tells: the
// entry, or what a link of it leads to, is there), its text being `text`.
bool ExactChildThere(const std::string& text, struct stat& status) { return ::stat(text.c_str(), &status) == 0; }

}  // namespace

std::optional<fs::path> FindChild(const fs::path& folder, std::string_view name) {
  if (!IsChildName(name)) return std::nullopt;
  // The exact name is asked first; a path is made only of what is found.
  std::string exact = ChildText(folder, name);
  if (struct stat status {}; ExactChildThere(exact, status)) return fs::path(std::move(exact));
  // The first entry that matches without regard to case, in the listing's
  // order; the names are compared as they are read, none is kept.
  bool moving = false;
  std::optional<fs::path> found;
  NamesOf(folder, [&](std::string_view entry) {
    if (rt::SameText(entry, name)) {
      found = ChildPath(folder, entry);
      return false;
    }
    moving = moving || IsMoveJournalName(entry);
    return true;
  });
  if (found) return found;
  // A dataset whose replacer was killed between moving the old folder aside
  // and the new one in is put back first.
  if (moving && FinishMovedReplacements(folder, name)) return FindChild(folder, name);
  return std::nullopt;
}

bool HasChild(const fs::path& folder, std::string_view name) {
  if (struct stat status {}; IsChildName(name) && ExactChildThere(ChildText(folder, name), status)) return true;
  return FindChild(folder, name).has_value();
}

bool Workspace::IsWorkspace(const fs::path& folder) {
  if (!IsFolder(folder)) return false;
  // The exact name first, as FindChild asks it, without making its path.
  if (struct stat status {}; ExactChildThere(ChildText(folder, "info"), status)) return S_ISDIR(status.st_mode);
  auto info = FindChild(folder, "info");
  return info && IsFolder(*info);
}

Workspace Workspace::Create(const fs::path& folder) {
  const WriteDoor door = WriteDoor::NewWorkspace(folder, folder.string());
  MakeFolder(door, folder / "info");
  return Workspace(folder);
}

std::vector<std::string> Workspace::Folders(bool (*test)(const fs::path&)) const {
  std::vector<std::string> out;
  bool moving = false;
  // A hidden folder is no dataset (new ones are written in ".<name>.part-..." first).
  NamesOf(folder_, [&](const FolderEntry& entry) {
    const std::string_view name = entry.Name();
    moving = moving || IsMoveJournalName(name);
    if (name[0] != '.' && entry.IsFolder()) out.emplace_back(name);
    return true;
  });
  // Each is looked at once the listing is done: a deletion left half done
  // is finished, which takes the folder out of the workspace.
  out.erase(std::remove_if(out.begin(), out.end(),
                           [&](const std::string& name) {
                             const fs::path folder = ChildPath(folder_, name);
                             return DeletionPending(folder) || !test(folder);
                           }),
            out.end());
  // A dataset whose replacer was killed half way is put back and listed.
  if (moving && FinishMovedReplacements(folder_)) return Folders(test);
  std::sort(out.begin(), out.end(), LessNoCase);
  return out;
}

std::vector<std::string> Workspace::Coverages() const { return Folders(&Coverage::IsCoverage); }
std::vector<std::string> Workspace::Grids() const { return Folders(&Grid::IsGrid); }
std::vector<std::string> Workspace::Tins() const { return Folders(&Tin::IsTin); }
std::vector<std::string> Workspace::Stacks() const { return Folders(&IsStackFolder); }

std::vector<std::string> Workspace::Images() const {
  std::vector<std::string> out;
  NamesOf(folder_, [&](const FolderEntry& entry) {
    if (IsImageName(entry.Name()) && entry.IsRegularFile()) out.emplace_back(entry.Name());
    return true;
  });
  std::sort(out.begin(), out.end(), LessNoCase);
  return out;
}

std::vector<std::string> Workspace::AllInfoTables() const {
  std::vector<std::string> out = InfoTables();
  std::vector<std::string> datasets = Coverages();
  for (auto& grid : Grids()) datasets.push_back(std::move(grid));
  for (const auto& dataset : datasets)
    for (const auto& ext : TablesOfDataset(folder_ / dataset)) out.push_back(dataset + "." + ext);
  // A stand-alone table of a dataset is one of its tables too: named once,
  // as stored in the info folder (listed first).
  std::stable_sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) { return rt::LCase(a) < rt::LCase(b); });
  out.erase(std::unique(out.begin(), out.end(), [](const std::string& a, const std::string& b) { return rt::SameText(a, b); }), out.end());
  return out;
}

std::vector<std::string> Workspace::InfoTables() const {
  std::vector<std::string> out;
  auto info = FindChild(folder_, "info");
  if (!info) return out;
  NamesOf(*info, [&](const FolderEntry& entry) {
    const std::string_view name = entry.Name();
    if (name.size() > 4 && EndsWithNoCase(name, ".tdf") && entry.IsRegularFile()) out.emplace_back(name.substr(0, name.size() - 4));
    return true;
  });
  // The tables of a dataset that is being deleted, or whose deletion a dead
  // process left switched, are gone with it; so are those of a dataset
  // replaced whole, whose replacer was killed before it removed them.
  std::set<std::string> datasets, deleted;
  bool replaced = false;
  for (const auto& name : out)
    if (size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) datasets.insert(name.substr(0, dot));
  for (const auto& dataset : datasets) {
    if (DeletionPending(folder_ / dataset)) deleted.insert(dataset);
    else replaced = ReplacementPending(folder_ / dataset) || replaced;
  }
  if (!deleted.empty() || replaced)
    out.erase(std::remove_if(out.begin(), out.end(),
                             [&](const std::string& name) {
                               const size_t dot = name.rfind('.');
                               if (dot != std::string::npos && dot > 0 && deleted.count(name.substr(0, dot)) > 0) return true;
                               return replaced && !IsFile(*info / (name + ".tdf"));
                             }),
              out.end());
  std::sort(out.begin(), out.end(), LessNoCase);
  return out;
}

namespace {
std::optional<fs::path> FindDataset(const fs::path& folder, std::string_view name, bool (*test)(const fs::path&)) {
  if (name.empty() || name.find_first_of("/\\") != std::string_view::npos || name[0] == '.') return std::nullopt;
  auto path = FindChild(folder, name);
  if (path && !DeletionPending(*path) && test(*path)) return path;
  return std::nullopt;
}
}  // namespace

std::optional<fs::path> Workspace::FindCoverage(std::string_view name) const { return FindDataset(folder_, name, &Coverage::IsCoverage); }
std::optional<fs::path> Workspace::FindGrid(std::string_view name) const { return FindDataset(folder_, name, &Grid::IsGrid); }
std::optional<fs::path> Workspace::FindTin(std::string_view name) const { return FindDataset(folder_, name, &Tin::IsTin); }
std::optional<fs::path> Workspace::FindStack(std::string_view name) const { return FindDataset(folder_, name, &IsStackFolder); }

std::optional<fs::path> Workspace::FindInfoTable(std::string_view name) const {
  if (name.empty() || name.find_first_of("/\\") != std::string_view::npos || name[0] == '.') return std::nullopt;
  // A dataset's tables (here or in the info folder) are read only after an
  // update of its files that its writer left switched is finished.
  if (size_t dot = name.rfind('.'); dot != std::string_view::npos && dot > 0)
    if (auto dataset = FindChild(folder_, name.substr(0, dot)); dataset && IsFolder(*dataset)) CompletePendingUpdate(*dataset);
  if (auto info = FindChild(folder_, "info")) {
    auto path = FindChild(*info, std::string(name) + ".tdf");
    if (path && IsFile(*path)) return path;
  }
  size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size()) return std::nullopt;
  std::string_view dataset = name.substr(0, dot), extension = name.substr(dot + 1);
  if (auto cov = FindCoverage(dataset)) {
    auto path = Coverage(*cov).TablePath(extension);
    if (path && IsFile(*path)) return path;
  }
  if (rt::SameText(extension, "vat"))
    if (auto grid = FindGrid(dataset)) {
      auto path = FindChild(*grid, "vat.tdf");
      if (path && IsFile(*path)) return path;
    }
  return std::nullopt;
}

std::optional<fs::path> FindCoverageTable(const Coverage& cover, std::string_view extension) {
  fs::path parent = cover.Folder().parent_path();
  if (Workspace::IsWorkspace(parent))
    if (auto path = Workspace(parent).FindInfoTable(cover.Name() + "." + std::string(extension))) return path;
  auto path = cover.TablePath(extension);
  if (path && IsFile(*path)) return path;
  return std::nullopt;
}

Table Workspace::ReadInfoTable(std::string_view name) const {
  auto path = FindInfoTable(name);
  if (!path) throw WorkspaceError("INFO table " + std::string(name) + " does not exist");
  return Table::Read(*path);
}

fs::path Workspace::InfoTablePathForWriting(std::string_view name) const {
  CheckName(name);
  if (auto path = FindInfoTable(name)) return *path;
  size_t dot = name.rfind('.');
  if (dot != std::string_view::npos && dot > 0 && dot + 1 < name.size()) {
    std::string_view dataset = name.substr(0, dot), extension = name.substr(dot + 1);
    if (auto cov = FindCoverage(dataset)) {
      Coverage coverage(*cov);
      auto path = coverage.TablePath(extension);
      return path ? *path : coverage.Folder() / (rt::LCase(extension) + ".tdf");
    }
    if (rt::SameText(extension, "vat"))
      if (auto grid = FindGrid(dataset)) return *grid / "vat.tdf";
  }
  auto info = FindChild(folder_, "info");
  if (!info || !IsFolder(*info)) throw WorkspaceError(folder_.string() + " is not a workspace");
  return *info / (std::string(name) + ".tdf");
}

void Workspace::WriteInfoTable(const WriteDoor& door, std::string_view name, const Table& table) const {
  table.Write(door, InfoTablePathForWriting(name));
}

std::string Workspace::StructuralTableReason(std::string_view name) const {
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size() || name.find_first_of("/\\") != std::string_view::npos)
    return {};
  const std::string_view dataset = name.substr(0, dot);
  const std::string extension = rt::LCase(name.substr(dot + 1));
  struct Part {
    const char* kind;
    std::optional<fs::path> (Workspace::*find)(std::string_view) const;
    const char* extension;
    const char* what;
  };
  static const Part kParts[] = {{"coverage", &Workspace::FindCoverage, "tic", "tics"},
                                {"coverage", &Workspace::FindCoverage, "bnd", "extent"},
                                {"coverage", &Workspace::FindCoverage, "prj", "projection"},
                                {"grid", &Workspace::FindGrid, "w001001", "cells"},
                                {"grid", &Workspace::FindGrid, "prj", "projection"},
                                {"TIN", &Workspace::FindTin, "tin", "nodes"},
                                {"TIN", &Workspace::FindTin, "prj", "projection"},
                                {"stack", &Workspace::FindStack, "stk", "list of grids"}};
  for (const Part& part : kParts) {
    if (extension != part.extension) continue;
    if (auto folder = (this->*part.find)(dataset))
      return "it is the " + std::string(part.what) + " of " + part.kind + " " + folder->filename().string() + ", part of the " +
             part.kind + " itself";
  }
  return {};
}

bool Workspace::DeleteInfoTable(const WriteDoor& door, std::string_view name) const {
  if (std::string why = StructuralTableReason(name); !why.empty())
    throw WorkspaceError("Cannot delete " + std::string(name) + ": " + why);
  auto path = FindInfoTable(name);
  if (!path) return false;
  if (door.GetKind() != WriteDoor::Kind::DatasetFile || !door.Reaches(*path))
    throw WorkspaceError("Cannot delete " + std::string(name) + ": it is no file of " + door.Shown() +
                         ", whose door was opened");
  DeleteTableFile(door);
  return true;
}

}  // namespace platform::workspace
