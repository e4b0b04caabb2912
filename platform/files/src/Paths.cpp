#include "platform/files/Paths.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <mutex>
#include <system_error>

#include <sys/stat.h>

#include "platform/rt/Error.h"
#include "platform/rt/Settings.h"
#include "platform/rt/Text.h"
#include "platform/rt/TextScan.h"

namespace fs = std::filesystem;

namespace platform::files {
namespace {

bool IsSep(char c) { return c == '\\' || c == '/'; }

std::vector<std::string> SplitComponents(std::string_view s) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || IsSep(s[i])) {
      if (i > start) parts.emplace_back(s.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

// Absolute, lexically normal, without a trailing separator.
fs::path CleanRoot(const fs::path& p) {
  fs::path n = p.lexically_normal();
  std::string s = n.string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return fs::path(s);
}

// Length of the root part of a Windows-form path: "C:\" 3, "C:" 2,
// "\\server\share" up to the share's end, "\" 1, none 0.
size_t RootLength(std::string_view p) {
  if (p.size() >= 2 && IsSep(p[0]) && IsSep(p[1])) {
    size_t i = 2;
    while (i < p.size() && !IsSep(p[i])) ++i;  // server
    if (i < p.size()) ++i;
    while (i < p.size() && !IsSep(p[i])) ++i;  // share
    return i;
  }
  if (p.size() >= 2 && std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':')
    return (p.size() >= 3 && IsSep(p[2])) ? 3 : 2;
  if (!p.empty() && IsSep(p[0])) return 1;
  return 0;
}

// The path without trailing separators beyond its root.
std::string_view StripTrailing(std::string_view p) {
  size_t root = RootLength(p);
  while (p.size() > root && IsSep(p.back())) p.remove_suffix(1);
  return p;
}

// Finds `name` in `dir` (its text, and whether that ends with a name):
// exactly when it exists, else the first entry (in name order) equal to it
// without regard to case.
std::optional<std::string> FindEntry(const std::string& dir, bool endsWithName, const std::string& name) {
  std::error_code ec;
  // The entry itself (a link too), asked without making a path of it.
  if (struct stat status {}; ::lstat(JoinedPathText(dir, endsWithName, name).c_str(), &status) == 0) return name;
  std::optional<std::string> best;
  fs::directory_iterator it(fs::path(dir), ec);  // lists: a person's folder
  if (ec) return std::nullopt;
  for (const auto& entry : it) {
    std::string candidate = entry.path().filename().string();
    if (rt::SameText(candidate, name) && (!best || candidate < *best)) best = candidate;
  }
  return best;
}

// Applies "." and ".." to components, never above the root.
std::vector<std::string> Normalize(const std::vector<std::string>& parts) {
  std::vector<std::string> out;
  for (const auto& part : parts) {
    if (part == ".") continue;
    if (part == "..") {
      if (!out.empty()) out.pop_back();
      continue;
    }
    out.push_back(part);
  }
  return out;
}

fs::path Resolve(const fs::path& base, const std::vector<std::string>& parts) {
  // The path's text is made as operator/ would join the parts, and the path
  // once, at the end; the folders are looked in through their text.
  std::string text = base.native();
  bool endsWithName = base.has_filename();
  auto add = [&](const std::string& part) {
    if (endsWithName) text.push_back('/');
    text.append(part);
    endsWithName = true;
  };
  bool found = true;
  for (const auto& part : parts) {
    if (found) {
      if (auto match = FindEntry(text, endsWithName, part)) {
        add(*match);
        continue;
      }
      found = false;
    }
    add(part);
  }
  return fs::path(std::move(text));
}

std::mutex g_mapMutex;
std::shared_ptr<const DriveMap> g_map;

}  // namespace

DriveMap::DriveMap() { drives_['C'] = "/"; }

DriveMap DriveMap::Empty() {
  DriveMap map;
  map.drives_.clear();
  return map;
}

DriveMap DriveMap::parse(std::string_view spec) {
  std::vector<rt::DriveEntry> entries;
  try {
    entries = rt::ReadDriveEntries(spec);
  } catch (const rt::Error& e) {
    throw DriveMapError(e.what());
  }
  DriveMap map;
  for (const rt::DriveEntry& entry : entries) {
    if (entry.letter != 0)
      map.SetDrive(entry.letter, fs::path(entry.root));
    else
      map.SetShare(entry.server, entry.share, fs::path(entry.root));
  }
  return map;
}

void DriveMap::SetDrive(char letter, fs::path root) {
  drives_[static_cast<char>(std::toupper(static_cast<unsigned char>(letter)))] = CleanRoot(root);
}

void DriveMap::SetShare(std::string_view server, std::string_view share, fs::path root) {
  std::string key = rt::LCase(server) + "\\" + rt::LCase(share);
  std::string shown = "\\\\" + std::string(server) + "\\" + std::string(share);
  for (auto& entry : shares_) {
    if (entry.first.first == key) {
      entry.second = CleanRoot(root);
      return;
    }
  }
  shares_.push_back({{key, shown}, CleanRoot(root)});
}

std::string DriveMap::DriveLetters() const {
  std::string letters;
  for (const auto& [letter, root] : drives_) letters += letter;
  return letters;
}

void DriveMap::SetProgramDrive(char letter, fs::path root) {
  SetDrive(letter, std::move(root));
  programDrive_ = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
}

std::optional<fs::path> DriveMap::DriveRoot(char letter) const {
  if (const fs::path* root = RootOfDrive(letter)) return *root;
  return std::nullopt;
}

const fs::path* DriveMap::RootOfDrive(char letter) const noexcept {
  auto it = drives_.find(static_cast<char>(std::toupper(static_cast<unsigned char>(letter))));
  return it == drives_.end() ? nullptr : &it->second;
}

std::optional<fs::path> DriveMap::ShareRoot(std::string_view server, std::string_view share) const {
  std::string key = rt::LCase(server) + "\\" + rt::LCase(share);
  for (const auto& entry : shares_)
    if (entry.first.first == key) return entry.second;
  return std::nullopt;
}

std::optional<std::string> DriveMap::Reverse(const fs::path& native) const { return ReverseThrough(native, true); }

std::optional<std::string> DriveMap::ReverseToShare(const fs::path& native) const {
  return ReverseThrough(native, false);
}

namespace {

// The parts of `native` below `root`; nullopt when the root does not hold it.
std::optional<std::vector<std::string>> PartsBelow(const fs::path& root, const fs::path& native) {
  auto r = native.begin();
  for (auto it = root.begin(); it != root.end(); ++it, ++r) {
    if (it->empty()) continue;  // trailing separator of "/"
    if (r == native.end() || *r != *it) return std::nullopt;
  }
  std::vector<std::string> rest;
  for (; r != native.end(); ++r)
    if (!r->empty()) rest.push_back(r->string());
  return rest;
}

long Depth(const fs::path& p) { return static_cast<long>(std::distance(p.begin(), p.end())); }

}  // namespace

std::optional<std::string> DriveMap::ReverseThrough(const fs::path& native, bool withDrives) const {
  std::optional<std::string> best;
  long bestDepth = -1;
  auto consider = [&](const fs::path& root, const std::string& prefix, bool isDrive) {
    long d = Depth(root);
    if (d <= bestDepth) return;
    auto rest = PartsBelow(root, native);
    if (!rest) return;
    std::string out = prefix;
    if (isDrive) out += '\\';
    for (size_t i = 0; i < rest->size(); ++i) {
      if (i > 0 || !isDrive) out += '\\';
      out += (*rest)[i];
    }
    best = out;
    bestDepth = d;
  };
  if (withDrives)
    for (const auto& [letter, root] : drives_) consider(root, std::string(1, letter) + ":", true);
  for (const auto& [names, root] : shares_) consider(root, names.second, false);
  return best;
}

std::optional<fs::path> DriveMap::RootHolding(const fs::path& native) const {
  std::optional<fs::path> best;
  auto consider = [&](const fs::path& root) {
    if ((!best || Depth(root) > Depth(*best)) && PartsBelow(root, native)) best = root;
  };
  for (const auto& [letter, root] : drives_) consider(root);
  for (const auto& [names, root] : shares_) consider(root);
  return best;
}

void SetDriveMap(const DriveMap& map) {
  auto fresh = std::make_shared<const DriveMap>(map);
  std::lock_guard lock(g_mapMutex);
  g_map = std::move(fresh);
}

namespace {

// Whether a drive map's text (a valid one) names the drive C:.
bool NamesDriveC(std::string_view spec) {
  for (const rt::DriveEntry& entry : rt::ReadDriveEntries(spec))
    if (entry.letter == 'C' || entry.letter == 'c') return true;
  return false;
}

// The map in use now; a map set later replaces it without touching this one.
std::shared_ptr<const DriveMap> MapNow() {
  std::lock_guard lock(g_mapMutex);
  if (!g_map) {
    // A map that cannot be read raises the setting's error, which names it.
    const std::string spec = rt::ReadSetting("VARNELL_DRIVES").value_or("");
    DriveMap map = DriveMap::parse(spec);
    // A person who maps drives and not C: sees the program's own folders on
    // C:, and no other folder of the machine.
    if (!spec.empty() && !NamesDriveC(spec)) map.SetProgramDrive('C', ProgramRoot());
    g_map = std::make_shared<const DriveMap>(std::move(map));
  }
  return g_map;
}

}  // namespace

DriveMap CurrentDriveMap() { return *MapNow(); }

std::string JoinedPathText(std::string_view folder, bool endsWithName, std::string_view name) {
  std::string out;
  out.reserve(folder.size() + 1 + name.size());
  out.append(folder);
  if (endsWithName) out.push_back('/');
  out.append(name);
  return out;
}

std::shared_ptr<const DriveMap> DriveMapNow() { return MapNow(); }

fs::path ToNative(std::string_view windowsPath) {
  std::string_view p = windowsPath;
  if (!p.empty() && p[0] == '/' && (p.size() == 1 || p[1] != '/')) return fs::path(p);

  const auto current = MapNow();
  const DriveMap& map = *current;
  auto notFound = [] { platform::rt::Raise(platform::rt::kPathNotFound); };

  // The root is looked at where the map keeps it, not copied.
  const fs::path* base = nullptr;
  std::optional<fs::path> share;
  fs::path here;
  std::string_view rest;
  if (p.size() >= 2 && IsSep(p[0]) && IsSep(p[1])) {
    size_t end = RootLength(p);
    auto parts = SplitComponents(p.substr(2, end - 2));
    if (parts.size() != 2) notFound();
    share = map.ShareRoot(parts[0], parts[1]);
    if (!share) notFound();
    base = &*share;
    rest = p.substr(end);
  } else if (p.size() >= 2 && std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':') {
    base = map.RootOfDrive(p[0]);
    if (!base) notFound();
    rest = p.substr(2);
  } else if (!p.empty() && IsSep(p[0])) {
    // The root of the drive that holds the current directory; C: otherwise.
    std::string cwd = ToWindows(fs::current_path());
    char letter = (cwd.size() >= 2 && cwd[1] == ':') ? cwd[0] : 'C';
    base = map.RootOfDrive(letter);
    if (!base) notFound();
    rest = p;
  } else {
    here = fs::current_path();
    base = &here;
    rest = p;
  }
  return Resolve(*base, Normalize(SplitComponents(rest)));
}

std::string ToWindows(const fs::path& native) {
  fs::path abs = native;
  if (!abs.is_absolute()) {
    std::error_code error;
    fs::path here = fs::current_path(error);
    if (error) platform::rt::Raise(platform::rt::kPathNotFound);
    abs = here / native;
  }
  fs::path clean = CleanRoot(abs);
  if (auto shown = MapNow()->Reverse(clean)) return *shown;
  return clean.string();
}

std::optional<std::string> WindowsForm(std::string_view path) {
  const bool drive = path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
  const bool share = path.size() >= 2 && IsSep(path[0]) && IsSep(path[1]);
  const bool driveRoot = !path.empty() && path[0] == '\\';
  if (drive || share || driveRoot) {
    std::string windows(path);
    for (char& c : windows)
      if (c == '/') c = '\\';
    return windows;
  }
  if (path.empty()) return std::nullopt;
  std::string shown;
  try {
    shown = ToWindows(fs::path(path).lexically_normal());
  } catch (const platform::rt::Error&) {  // default: unmapped
    return std::nullopt;  // no current folder for a relative path
  }
  const bool held = (shown.size() >= 2 && shown[1] == ':') || (shown.size() >= 2 && shown[0] == '\\' && shown[1] == '\\');
  if (!held) return std::nullopt;
  return shown;
}

namespace {
std::mutex g_appFolderMutex;
fs::path g_appFolder;  // empty: the executable's folder
}  // namespace

void SetAppFolder(const fs::path& native) {
  std::lock_guard lock(g_appFolderMutex);
  g_appFolder = native;
}

std::string AppPath() {
  fs::path folder;
  {
    std::lock_guard lock(g_appFolderMutex);
    folder = g_appFolder;
  }
  if (folder.empty()) {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    folder = ec ? fs::current_path() : exe.parent_path();
  }
  folder = CleanRoot(folder);
  if (MapNow()->Reverse(folder)) return ToWindows(folder);
  // On no mapped drive (C: mapped to a private folder): the program folder,
  // and nothing beside it, is reached as a share of its own, so that the
  // interpreter, which takes no Linux path, runs the program's scripts.
  DriveMap map = *MapNow();
  map.SetShare(kAppShareServer, kAppShareName, folder);
  SetDriveMap(map);
  return ToWindows(folder);
}

fs::path ProgramRoot() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return fs::path("/");
  return exe.parent_path().parent_path();
}

std::string StartFolder() {
  const auto map = MapNow();
  auto personal = [&](const std::string& path) {
    return path.size() >= 2 && path[1] == ':' &&
           std::toupper(static_cast<unsigned char>(path[0])) != map->ProgramDrive();
  };
  std::error_code ec;
  const fs::path here = fs::current_path(ec);
  std::string shown;
  if (!ec) shown = ToWindows(here);
  if (personal(shown)) return shown;
  for (char letter : map->DriveLetters())
    if (letter != map->ProgramDrive()) return std::string(1, letter) + ":\\";
  if (shown.size() >= 2 && shown[1] == ':') return shown;
  return "C:\\";
}

std::string GetParentFolderName(std::string_view path) {
  std::string_view p = StripTrailing(path);
  size_t root = RootLength(p);
  if (p.size() <= root) return {};
  size_t pos = p.size();
  while (pos > root && !IsSep(p[pos - 1])) --pos;
  if (pos <= root) return std::string(p.substr(0, root));
  return std::string(StripTrailing(p.substr(0, pos - 1)));
}

std::string GetFileName(std::string_view path) {
  std::string_view p = StripTrailing(path);
  size_t root = RootLength(p);
  if (p.size() <= root) return {};
  size_t pos = p.size();
  while (pos > root && !IsSep(p[pos - 1])) --pos;
  return std::string(p.substr(pos));
}

std::string GetBaseName(std::string_view path) {
  std::string name = GetFileName(path);
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string GetExtensionName(std::string_view path) {
  std::string name = GetFileName(path);
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string BuildPath(std::string_view path, std::string_view name) {
  if (path.empty()) return std::string(name);
  while (!name.empty() && IsSep(name.front())) name.remove_prefix(1);
  std::string out(path);
  bool bareDrive = path.size() == 2 && path[1] == ':';
  if (!IsSep(out.back()) && !bareDrive && !name.empty()) out += '\\';
  out += name;
  return out;
}

bool MatchesWildcard(std::string_view pattern, std::string_view name) {
  if (pattern == "*.*" || pattern == "*") return true;
  // Iterative matcher with one backtrack point for the last "*".
  size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || rt::SameText(pattern.substr(p, 1), name.substr(n, 1)))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace platform::files
