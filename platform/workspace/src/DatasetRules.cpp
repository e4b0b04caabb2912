// The dataset rules: where a new dataset or text file may go, which files
// make a dataset, and when a dataset or a file is read-only.

#include "platform/workspace/Workspace.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include <algorithm>
#include <sstream>

#include "AtomicWrite.h"
#include "Entries.h"
#include "platform/files/Paths.h"
#include "platform/workspace/AtomicFile.h"
#include "platform/workspace/DatasetUpdate.h"
#include "platform/workspace/TextFile.h"
#include "platform/workspace/WriteDoor.h"

namespace platform::workspace {

namespace {

// What a folder is, when it is a dataset's or an info folder ("coverage
// roads", "the info folder of ws"); its entries are read once. A drive's
// root is never an info folder: that would judge the folder above it.
std::optional<std::string> DatasetFolderKind(const fs::path& folder, bool driveRoot = false) {
  const std::string name = folder.filename().string();
  if (!driveRoot && rt::SameText(name, "info") && Workspace::IsWorkspace(folder.parent_path()))
    return "the info folder of " + folder.parent_path().filename().string();
  bool tic = false, bnd = false, grid = false, tin = false, stack = false;
  NamesOf(folder, [&](std::string_view entry) {
    if (entry.size() != 7 && entry.size() != 11) return true;
    tic = tic || rt::SameText(entry, "tic.tdf");
    bnd = bnd || rt::SameText(entry, "bnd.tdf");
    grid = grid || rt::SameText(entry, "w001001.tdf");
    tin = tin || rt::SameText(entry, "tin.tdf");
    stack = stack || (rt::SameText(entry, "stk.tdf") && IsChildFile(folder, entry));
    return true;
  });
  if (tic && bnd) return "coverage " + name;
  if (grid) return "grid " + name;
  if (tin) return "TIN " + name;
  if (stack) return "stack " + name;
  return std::nullopt;
}

// A link of the path's name (in any case) that leads nowhere takes the name
// without being anything: "<name> is a link to <target>, which does not
// exist"; empty for any other path.
std::string DanglingLinkReason(const fs::path& path) {
  std::error_code ec;
  std::optional<fs::path> entry = fs::is_symlink(path, ec) ? std::optional<fs::path>(path)
                                                             : FindChild(path.parent_path(), path.filename().string());
  if (!entry || !fs::is_symlink(*entry, ec) || fs::exists(*entry, ec)) return {};
  const fs::path to = fs::read_symlink(*entry, ec);
  return entry->filename().string() + " is a link to " + (ec ? std::string("a place") : ShownPath(to)) + ", which does not exist";
}

// The folder above a path's last part, absolute ("x.txt" lies in the current folder).
fs::path FolderAbove(const fs::path& path) {
  std::error_code ec;
  fs::path absolute = fs::absolute(path, ec);
  return (ec ? path : absolute).lexically_normal().parent_path();
}

}  // namespace

std::optional<std::string> DatasetOfFile(const fs::path& file) {
  // Each folder above the file, up to the root of the drive that holds it:
  // a dataset's files lie in its folder, and no one else's files lie
  // anywhere below it. What lies above the drive's root is on no drive,
  // so no dataset of the workspaces reaches down from there.
  fs::path folder = FolderAbove(file);
  std::optional<fs::path> root = files::DriveMapNow()->RootHolding(folder);
  if (root && !root->has_filename() && root->has_relative_path()) root = root->parent_path();  // "/srv/c/"
  while (true) {
    const bool atRoot = root && folder == *root;
    if (auto kind = DatasetFolderKind(folder, atRoot)) return kind;
    fs::path up = folder.parent_path();
    if (atRoot || up.empty() || up == folder) return std::nullopt;
    folder = up;
  }
}

fs::path WeaklyCanonical(const fs::path& path, std::error_code& ec) {
  char real[PATH_MAX];
  if (::realpath(path.c_str(), real)) {
    ec.clear();
    return fs::path(real);
  }
  // A name not there (a file about to be made) in a folder that is: the
  // folder's real path and the name, as the library's walk gives them.
  if (errno == ENOENT && path.has_filename() && path.has_parent_path() && path.filename() != "." && path.filename() != "..") {
    if (::realpath(path.parent_path().c_str(), real)) {
      ec.clear();
      std::string text(real);
      if (text.back() != '/') text.push_back('/');
      text += path.filename().native();
      return fs::path(std::move(text));
    }
  }
  return fs::weakly_canonical(path, ec);
}

fs::path ReachedPath(const fs::path& path) {
  std::error_code ec;
  fs::path absolute = fs::absolute(path, ec);
  if (ec) absolute = path;
  fs::path real = WeaklyCanonical(absolute, ec);
  return ec ? absolute.lexically_normal() : real;
}

namespace {

// Why a text file may not stand at `file`, for what its place is and what is
// there ("it would lie in coverage roads", "it is image photo.img"); "" when
// it may.
std::string TextFilePlaceProblem(const fs::path& file) {
  if (auto dataset = DatasetOfFile(file)) return "it would lie in " + *dataset;
  std::error_code ec;
  auto existing = fs::exists(file, ec) ? std::optional<fs::path>(file) : FindChild(file.parent_path(), file.filename().string());
  if (existing && fs::is_directory(*existing, ec)) {
    const auto kind = DatasetFolderKind(*existing);
    return "it is a folder" + (kind ? " (" + *kind + ")" : std::string());
  }
  if (std::string why = DanglingLinkReason(file); !why.empty()) return why;
  if (existing && ImageInfo::IsImage(*existing)) return "it is image " + existing->filename().string();
  return {};
}

}  // namespace

void CheckOutputFile(const fs::path& file, std::string_view shown, bool mayReplace) {
  const std::string fail = "Cannot write " + std::string(shown) + ": ";
  if (std::string why = TextFilePlaceProblem(file); !why.empty()) throw WorkspaceError(fail + why);
  // What the path reaches through a link is judged as the path is.
  std::error_code ec;
  const fs::path reached = ReachedPath(file);
  fs::path plain = fs::absolute(file, ec).lexically_normal();
  if (reached != plain)
    if (std::string why = TextFilePlaceProblem(reached); !why.empty())
      throw WorkspaceError(fail + "it is a link to " + ShownPath(reached) + ", and that" + why.substr(2));
  std::optional<fs::path> existing = fs::exists(file, ec) ? std::optional<fs::path>(file) : FindChild(file.parent_path(), file.filename().string());
  if (existing && !mayReplace) throw WorkspaceError(std::string(shown) + " already exists");
  if (std::string why = FileReadOnlyReason(reached); !why.empty()) throw WorkspaceError(fail + why);
}

void CheckOutputPlace(const fs::path& target, std::string_view shown) {
  const std::string fail = "Cannot make " + std::string(shown) + ": ";
  const std::string name = target.filename().string();
  if (name.empty() || name == "." || name == ".." || name.find('\0') != std::string::npos)
    throw WorkspaceError(fail + "it needs a name");
  if (name[0] == '.') throw WorkspaceError(fail + UserNameError(name));
  if (name.size() > kMaxDatasetName)
    throw WorkspaceError(fail + "the name is " + std::to_string(name.size()) + " bytes long; a name holds at most " +
                         std::to_string(kMaxDatasetName));
  if (auto dataset = DatasetOfFile(target)) throw WorkspaceError(fail + "it would lie in " + *dataset);
  if (std::string why = DanglingLinkReason(target); !why.empty()) throw WorkspaceError(fail + why);
  const fs::path folder = FolderAbove(target);
  if (!Workspace::IsWorkspace(folder)) {
    // The folder as typed, without the quotes around the whole name.
    std::string_view typed = shown;
    if (typed.size() >= 2 && (typed.front() == '"' || typed.front() == '\'') && typed.back() == typed.front())
      typed = typed.substr(1, typed.size() - 2);
    const size_t cut = typed.find_last_of("\\/");
    const std::string place = cut == std::string_view::npos ? ShownPath(folder) : std::string(typed.substr(0, cut + 1));
    std::error_code ec;
    std::string bare = place;
    while (bare.size() > 1 && (bare.back() == '\\' || bare.back() == '/')) bare.pop_back();
    if (!fs::exists(folder, ec)) throw WorkspaceError(fail + "the folder " + bare + " does not exist");
    if (!fs::is_directory(folder, ec)) throw WorkspaceError(fail + bare + " is not a folder");
    throw WorkspaceError(fail + place + " is not a workspace");
  }
}

const DatasetTable* DatasetFiles::Table(std::string_view extension) const {
  for (const auto& table : tables)
    if (rt::SameText(table.extension, extension)) return &table;
  return nullptr;
}

namespace {

// The kinds of files a dataset's folder holds, by the dataset's kind.
enum class FolderKind { Coverage, Grid, Tin, Stack };

// `coverage`: whether the folder is a coverage (Coverage::IsCoverage), asked once.
FolderKind KindOfDatasetFolder(const fs::path& folder, bool coverage) {
  if (coverage) return FolderKind::Coverage;
  if (Grid::IsGrid(folder)) return FolderKind::Grid;
  if (Tin::IsTin(folder)) return FolderKind::Tin;
  if (IsChildFile(folder, "stk.tdf")) return FolderKind::Stack;
  return FolderKind::Coverage;  // a staging folder being filled, a damaged coverage
}

// Whether a file name (lower case) is one the kind's description names
// besides its tables and geometry files.
bool IsOwnFileName(FolderKind kind, const std::string& lower) {
  switch (kind) {
    case FolderKind::Coverage: return lower == "prj.tdf" || lower == "cov.txt";
    case FolderKind::Grid: return lower == "w001001.tdf" || lower == "prj.tdf";
    case FolderKind::Tin: return lower == "tin.tdf" || lower == "prj.tdf";
    case FolderKind::Stack: return lower == "stk.tdf";
  }
  return false;
}

}  // namespace

DatasetFiles FilesOfDataset(const fs::path& folder) {
  DatasetFiles files;
  files.folder = folder;
  // The tables of the dataset this one replaced are none of its files.
  ReplacementPending(folder);
  // What the folder holds, by the one description of its kind's files.
  const bool coverage = Coverage::IsCoverage(folder);
  const FolderKind kind = KindOfDatasetFolder(folder, coverage);
  const bool grid = kind == FolderKind::Grid;
  std::vector<DatasetTable> own;
  NamesOf(folder, [&](const FolderEntry& it) {
    const std::string_view entry = it.Name();
    const std::string lower = rt::LCase(entry);
    fs::path path = ChildPath(folder, entry);
    bool mine = false;
    // A file of its name that is no regular file (a FIFO, a device) is still
    // its file: the readers refuse it, naming it, rather than pass it over.
    if (IsDoorEntry(entry) || entry.empty() || entry[0] == '.' || it.IsFolder()) {
      // a journal, a temporary, an update's new file, a folder: none of its files
    } else if (IsOwnFileName(kind, lower)) {
      mine = true;
    } else if (EndsWithNoCase(entry, ".tdf") && entry.size() > 4 && kind == FolderKind::Coverage) {
      if (lower != "w001001.tdf") own.push_back({std::string(entry.substr(0, entry.size() - 4)), path});
      mine = lower != "w001001.tdf";
    } else if (grid && lower == "vat.tdf") {
      own.push_back({std::string(entry.substr(0, entry.size() - 4)), path});
      mine = true;
    } else if (kind == FolderKind::Coverage && EndsWithNoCase(entry, ".geo") && entry.size() > 4) {
      const std::string stem = lower.substr(0, lower.size() - 4);
      mine = true;
      if (stem == "arc") files.geometry.push_back({GeometryKind::Arcs, {}, path});
      else if (stem == "lab") files.geometry.push_back({GeometryKind::Labels, {}, path});
      else if (stem == "pal") files.geometry.push_back({GeometryKind::Polygons, {}, path});
      else if (stem.size() > 3 && stem.rfind("reg", 0) == 0)
        files.geometry.push_back({GeometryKind::Regions, std::string(entry.substr(3, entry.size() - 7)), path});
      else mine = false;
    }
    (mine ? files.own : files.strays).push_back(std::move(path));
    return true;
  });
  auto byName = [](const fs::path& a, const fs::path& b) { return LessNoCase(a.filename().string(), b.filename().string()); };
  std::sort(files.own.begin(), files.own.end(), byName);
  std::sort(files.strays.begin(), files.strays.end(), byName);
  std::sort(files.geometry.begin(), files.geometry.end(), [](const GeometryFile& a, const GeometryFile& b) {
    return a.kind != b.kind ? a.kind < b.kind : LessNoCase(a.subclass, b.subclass);
  });
  // Its stand-alone tables, when it is a dataset of a workspace.
  const std::string name = folder.filename().string();
  const fs::path parent = folder.parent_path();
  if (!name.empty() && name[0] != '.' && (grid || coverage) && Workspace::IsWorkspace(parent)) {
    auto info = FindChild(parent, "info");
    const std::string prefix = name + ".";
    // Only the names of this dataset's tables are made into paths.
    NamesOf(*info, [&](std::string_view entry) {
      if (entry.size() <= prefix.size() + 4 || !EndsWithNoCase(entry, ".tdf") || !rt::SameText(entry.substr(0, prefix.size()), prefix))
        return true;
      // "a.b.aat" is table aat of dataset "a.b", never table "b.aat" of "a".
      std::string extension(entry.substr(prefix.size(), entry.size() - prefix.size() - 4));
      if (extension.find('.') != std::string::npos || IsTemporaryName(entry)) return true;
      fs::path path = ChildPath(*info, entry);
      if (IsFile(path)) files.standAlone.push_back({std::move(extension), std::move(path)});
      return true;
    });
  }
  auto byExtension = [](const DatasetTable& a, const DatasetTable& b) { return LessNoCase(a.extension, b.extension); };
  std::sort(files.standAlone.begin(), files.standAlone.end(), byExtension);
  std::sort(own.begin(), own.end(), byExtension);
  // Each table once: the stand-alone one hides the folder's own.
  files.tables = files.standAlone;
  for (auto& table : own)
    if (!files.Table(table.extension)) files.tables.push_back(std::move(table));
  std::stable_sort(files.tables.begin(), files.tables.end(), byExtension);
  return files;
}

std::vector<std::string> TablesOfDataset(const fs::path& folder) {
  std::vector<std::string> out;
  for (const auto& table : FilesOfDataset(folder).tables) out.push_back(rt::LCase(table.extension));
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

void CopyDatasetFiles(const fs::path& from, const WriteDoor& to, std::string_view shown) {
  const std::string fail = "Cannot copy " + std::string(shown) + ": ";
  const DatasetKind kind = Grid::IsGrid(from) ? DatasetKind::Grid : Tin::IsTin(from) && !Coverage::IsCoverage(from) ? DatasetKind::Tin : DatasetKind::Coverage;
  if (!to.Makes(kind))
    throw WorkspaceError("Cannot copy " + std::string(shown) + " to " + to.Shown() + " through this door");
  // An update its writer left switched is finished first: its new files are
  // the dataset's.
  CompletePendingUpdate(from);
  const DatasetFiles files = FilesOfDataset(from);
  try {
    MakeFolder(to, to.Folder());
    // Its own files and nothing else; a table that a stand-alone one hides
    // gives way to it.
    for (const fs::path& file : files.own) {
      const std::string entry = file.filename().string();
      if (EndsWithNoCase(entry, ".tdf") && !files.standAlone.empty())
        if (const DatasetTable* table = files.Table(entry.substr(0, entry.size() - 4)); table && table->file != file) continue;
      CopyFileAtomically(to, file, to.Folder() / entry);
    }
  } catch (const WorkspaceError& e) {
    throw WorkspaceError(fail + e.what());
  }
  for (const auto& table : files.standAlone) {
    try {
      CopyFileAtomically(to, table.file, to.Folder() / (rt::LCase(table.extension) + ".tdf"));
    } catch (const WorkspaceError& e) {
      throw WorkspaceError(fail + "table " + std::string(shown) + "." + table.extension + ": " + e.what());
    }
  }
}

std::string NamedAtCopied(std::string message, const fs::path& staging, const fs::path& from) {
  const std::string copy = staging.string(), own = from.string();
  if (copy.empty()) return message;
  for (size_t at = 0; (at = message.find(copy, at)) != std::string::npos; at += own.size())
    message.replace(at, copy.size(), own);
  return message;
}

std::string DatasetReadOnlyReason(const fs::path& folder) {
  std::string why;
  auto check = [&](const fs::path& file) {
    why = ReadOnlyReason(file);
    if (why.empty()) return false;
    // A read-only file by its place in the dataset.
    if (why.rfind("it is", 0) == 0) why = file.lexically_relative(folder.parent_path()).generic_string() + why.substr(2);
    return true;
  };
  DatasetFiles files = FilesOfDataset(folder);
  if (check(folder)) return why;
  for (const auto& file : files.own)
    if (check(file)) return why;
  // What else the folder holds goes with it, a folder with all it holds.
  std::error_code ec;
  std::vector<fs::path> others(files.strays.rbegin(), files.strays.rend());  // the first on top
  while (!others.empty()) {
    const fs::path entry = std::move(others.back());
    others.pop_back();
    if (check(entry)) return why;
    if (fs::is_directory(entry, ec) && !fs::is_symlink(entry, ec)) {
      std::vector<fs::path> inner;
      NamesOf(entry, [&](std::string_view name) {
        inner.push_back(ChildPath(entry, name));
        return true;
      });
      others.insert(others.end(), std::make_move_iterator(inner.rbegin()), std::make_move_iterator(inner.rend()));
    }
  }
  for (const auto& table : files.standAlone)
    if (check(table.file)) return why;
  return {};
}

void CheckDatasetWritable(const fs::path& folder, std::string_view verb, std::string_view shown) {
  if (std::string why = DatasetReadOnlyReason(folder); !why.empty())
    throw WorkspaceError("Cannot " + std::string(verb) + " " + std::string(shown) + ": " + why);
}

std::string FileReadOnlyReason(const fs::path& file) {
  const fs::path dataset = DatasetFolderOf(file);
  const bool info = rt::SameText(dataset.filename().string(), "info");
  if (!info && DatasetFolderKind(dataset))
    if (std::string why = DatasetReadOnlyReason(dataset); !why.empty()) return why;
  if (std::string why = ReadOnlyReason(file); !why.empty() || !info) return why;
  // The tables of the info folder are the workspace's, as a dataset is: a
  // read-only workspace folder keeps them too.
  return ReadOnlyReason(dataset);
}

void DeleteDataset(const WriteDoor& door) {
  if (door.GetKind() != WriteDoor::Kind::Delete) throw WorkspaceError("Cannot delete " + door.Shown() + " through this door");
  const fs::path& folder = door.Target();
  // An update left half done is finished first: its new tables are the
  // dataset's too.
  CompletePendingUpdate(folder);
  const DatasetFiles files = FilesOfDataset(folder);
  std::vector<fs::path> tables;
  for (const auto& table : files.standAlone) tables.push_back(table.file);
  // What else its folder holds goes with it, a journal that was refused or
  // damaged too (nothing it lists is done): said, naming each.
  std::string others;
  for (const fs::path& entry : files.strays) others += (others.empty() ? "" : ", ") + entry.filename().string();
  try {
    RemoveRefusedJournal(folder);
  } catch (const WorkspaceError& e) {
    throw WorkspaceError("Cannot delete " + door.Shown() + ": " + e.what());
  }
  RemoveDataset(folder, tables, door.Shown());
  if (!others.empty())
    TellJournalNotice(door.Shown() + " was deleted with what its folder held besides its own files: " + others);
}

std::optional<std::vector<std::string>> ReadProjectionFile(const fs::path& datasetFolder) {
  auto path = FindChild(datasetFolder, "prj.tdf");
  if (!path || !IsFile(*path)) return std::nullopt;
  std::vector<std::string> lines;
  std::istringstream in(ReadTextFile(*path));
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

}  // namespace platform::workspace
