// What the engine knows of datasets: [exists], [iteminfo], [columninfo],
// [listunique], [listfile], &describe, &sys and the lists of GetList.

#include <algorithm>
#include <set>
#include <sstream>

#include "VmacInternal.h"
#include "VmacText.h"
#include "platform/interp/CommandKit.h"
#include "platform/files/Paths.h"
#include "platform/files/WholeFile.h"
#include "platform/workspace/AtomicFile.h"
#include "platform/workspace/Workspace.h"
#include "platform/workspace/TextFile.h"
#include "platform/workspace/WriteDoor.h"

namespace platform::interp {

using rt::FirstWord, rt::LCase, rt::ListValue, rt::PlainDecimal, rt::ReadFileNumber, rt::SameText,
    rt::SplitWordsKeepingQuotes, rt::Unquote;
using rt::Trimmed, rt::TrimmedView, rt::TrimChars, rt::TrimEnds;
using vmac::Logical;
using workspace::Coverage, workspace::Extent, workspace::FindChild, workspace::Grid, workspace::ImageInfo,
    workspace::Table, workspace::Item, workspace::ReadProjectionFile, workspace::TablesOfDataset, workspace::Tin,
    workspace::Workspace, workspace::WorkspaceError, workspace::WriteDoor;
namespace fs = std::filesystem;

namespace {

// The error_code overload makes an unreadable path or a permission error read as false, with no
// exception.
bool IsFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

bool IsFolder(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

// Returns nullopt when the folder's workspace has no coverage of that name.
std::optional<Coverage> FindCoverage(const VmacEngine::Location& where) {
  auto path = Workspace(where.folder).FindCoverage(where.name);
  if (!path) return std::nullopt;
  return Coverage(*path);
}

// "-route.main" -> ("-route", "main").
std::pair<std::string, std::string> OptionAndSubclass(const std::string& option) {
  // The kind is lower-cased but the subclass keeps its case from the original text: "-Route.Main"
  // gives ("-route", "Main").
  std::string o = LCase(option);
  size_t dot = o.find('.');
  if (dot == std::string::npos) return {o, ""};
  return {o.substr(0, dot), option.substr(dot + 1)};
}

// With a subclass, only the table prefix+sub is tested, for example "rat"+"main". Without one, any
// subclass under the prefix counts. When bareCounts is set, the bare table also counts, and only
// the annotation kinds pass true.
bool HasSubclass(const Coverage& cov, const std::string& prefix, const std::string& sub, bool bareCounts) {
  if (!sub.empty()) return cov.HasTable(prefix + sub);
  return !cov.Subclasses(prefix).empty() || (bareCounts && cov.HasTable(prefix));
}

// A setting counts only when its value is exactly "1"; an absent key reads as "0".
bool Setting(const Coverage& cov, const char* key) { return cov.ReadSettings().Get(key).value_or("0") == "1"; }

bool Exists(VmacEngine& engine, const std::string& path, const std::string& option) {
  auto [kind, sub] = OptionAndSubclass(option);
  static const std::set<std::string> kKinds = {
      "",       "-file", "-directory", "-workspace", "-cover", "-grid",    "-tin",         "-stack",   "-image",
      "-info",  "-poly", "-polygon",   "-point",     "-arc",   "-line",    "-node",        "-tic",     "-clean",
      "-deflayer", "-address", "-tat", "-annotations", "-annotation", "-region", "-route", "-section", "-vat"};
  // An unknown option is an error before any path is looked at, even for a name that does not
  // exist.
  if (!kKinds.count(kind)) throw VmacError("Unknown [exists] option " + option);
  // Once the dataset is found, what it holds is read: a table or file of it
  // that is there and cannot be read is said as such, never taken for none.
  bool found = false;
  try {
    // The plain file kinds only translate the path and never open a workspace.
    if (kind.empty() || kind == "-file" || kind == "-directory" || kind == "-workspace") {
      fs::path native = engine.NativePath(path);
      if (kind == "-file") return IsFile(native);
      if (kind == "-directory") return IsFolder(native);
      if (kind == "-workspace") return Workspace::IsWorkspace(native);
      return IsFile(native) || IsFolder(native);
    }
    auto where = engine.Locate(path);
    Workspace ws(where.folder);
    if (kind == "-grid") return ws.FindGrid(where.name).has_value();
    if (kind == "-tin") return ws.FindTin(where.name).has_value();
    if (kind == "-stack") return ws.FindStack(where.name).has_value();
    if (kind == "-info") return ws.HasInfoTable(where.name);
    // An image is a plain file in the resolved folder, and ImageInfo decides whether it is one.
    if (kind == "-image") {
      auto file = FindChild(where.folder, where.name);
      return file && ImageInfo::IsImage(*file);
    }
    // -vat is true only when the grid exists and its dataset tables include "vat".
    if (kind == "-vat") {
      auto grid = ws.FindGrid(where.name);
      if (!grid) return false;
      auto tables = TablesOfDataset(*grid);
      return std::find(tables.begin(), tables.end(), "vat") != tables.end();
    }
    auto cov = FindCoverage(where);
    if (!cov) return false;
    // Set once the coverage is found, so that a WorkspaceError from reading its tables is rethrown
    // below instead of being answered as false.
    found = true;
    if (kind == "-cover") return true;
    // Both polygons and points keep a pat table. HasPolygons tells them apart, so a coverage
    // answers true to exactly one of the two.
    if (kind == "-poly" || kind == "-polygon") return cov->HasTable("pat") && cov->HasPolygons();
    if (kind == "-point") return cov->HasTable("pat") && !cov->HasPolygons();
    if (kind == "-arc" || kind == "-line") return cov->HasTable("aat");
    if (kind == "-node") return cov->HasTable("nat");
    // The tic table must also hold at least one row; an empty one answers false.
    if (kind == "-tic") return cov->HasTable("tic") && cov->ReadTable("tic").Rows() != 0;
    if (kind == "-clean") return Setting(*cov, "clean");
    if (kind == "-deflayer") return Setting(*cov, "deflayer");
    if (kind == "-address") return Setting(*cov, "address");
    if (kind == "-tat" || kind == "-annotations" || kind == "-annotation") return HasSubclass(*cov, "tat", sub, true);
    if (kind == "-region") return HasSubclass(*cov, "pat", sub, false);
    if (kind == "-route") return HasSubclass(*cov, "rat", sub, false);
    if (kind == "-section") return HasSubclass(*cov, "sec", sub, false);
  } catch (const VmacError&) {  // default: unmapped
    // A path that no drive maps exists nowhere.
  } catch (const WorkspaceError&) {
    // A dataset that cannot be found or opened is not one of that kind; a
    // damaged table of one that is, is the error it is.
    if (found) throw;
  }
  // Also reached after a VmacError from an unmapped path, or a WorkspaceError raised before the
  // coverage was found.
  return false;
}

// The INFO table name of "<path> <class>": the path itself for -info, else the
// coverage's attribute table of the class.
struct TableRef {
  VmacEngine::Location where;
  std::string table;  // name within the workspace
};

// The subclass is appended directly to the extension. For example, "roads" with "-route.main"
// gives table "roads.ratmain", and with "-poly" it gives "roads.pat". The subclass is ignored for
// the classes that take none.
TableRef ResolveTable(VmacEngine& engine, const std::string& path, const std::string& cls) {
  auto where = engine.Locate(path);
  auto [kind, sub] = OptionAndSubclass(cls);
  std::string ext;
  // -info names the table itself, with no extension added.
  if (kind == "-info")
    return {where, where.name};
  else if (kind == "-poly" || kind == "-polygon" || kind == "-point")
    ext = "pat";
  else if (kind == "-line" || kind == "-arc")
    ext = "aat";
  else if (kind == "-node")
    ext = "nat";
  else if (kind == "-route")
    ext = "rat" + sub;
  else if (kind == "-section")
    ext = "sec" + sub;
  else if (kind == "-region")
    ext = "pat" + sub;
  else if (kind == "-annotation" || kind == "-annotations" || kind == "-tat")
    ext = "tat" + sub;
  else
    throw VmacError("Unknown feature class " + cls + " (use -info, -poly, -line, -point, -node, -route.<sub>, ...)");
  return {where, where.name + "." + ext};
}

// Checking first turns a missing table into a VmacError, which GetList reads as absence, instead
// of whatever ReadInfoTable would raise.
Table ReadTable(const TableRef& ref) {
  Workspace ws(ref.where.folder);
  if (!ws.HasInfoTable(ref.table)) throw VmacError("INFO table " + ref.table + " does not exist");
  return ws.ReadInfoTable(ref.table);
}

std::string ItemInfo(VmacEngine& engine, const std::vector<std::string>& a) {
  if (a.size() != 4) throw VmacError("Usage: [iteminfo <table|coverage> <-info|-poly|-line|...> <item> <-exists|-definition|...>]");
  std::string what = LCase(a[3]);
  TableRef ref = ResolveTable(engine, a[0], a[1]);
  // -exists answers false for a missing table or item instead of throwing. An unknown feature
  // class in a[1] still throws from ResolveTable.
  if (what == "-exists") {
    Workspace ws(ref.where.folder);
    if (!ws.HasInfoTable(ref.table)) return Logical(false);
    return Logical(ws.ReadInfoTable(ref.table).FindItem(a[2]) >= 0);
  }
  Table table = ReadTable(ref);
  // A negative index from FindItem means the item is absent.
  int i = table.FindItem(a[2]);
  if (i < 0) throw VmacError("Item " + a[2] + " does not exist in " + ref.table);
  const Item& item = table.Items()[static_cast<size_t>(i)];
  if (what == "-definition") return item.Definition();
  if (what == "-redefined") return Logical(item.IsRedefined());
  if (what == "-width") return std::to_string(item.width);
  if (what == "-output_width") return std::to_string(item.outputWidth);
  // The type is returned as a single character.
  if (what == "-type") return std::string(1, item.type);
  if (what == "-decimals") return std::to_string(item.decimals);
  throw VmacError("Unknown [iteminfo] option " + a[3]);
}

std::vector<std::string> UniqueValues(VmacEngine& engine, const std::string& path, const std::string& cls,
                                      const std::string& itemName) {
  Table table = ReadTable(ResolveTable(engine, path, cls));
  int i = table.FindItem(itemName);
  if (i < 0) throw VmacError("Item " + itemName + " does not exist");
  const Item& item = table.Items()[static_cast<size_t>(i)];
  const size_t column = static_cast<size_t>(i);
  std::vector<std::string> unique;
  if (item.IsNumeric()) {
    // By the value the item keeps, as statistics groups them: 0.125 and 0.12
    // in an F item of two decimals are two values, each shown as it is; a
    // text that is no number is refused, naming it.
    std::vector<std::pair<double, size_t>> numbers;
    for (size_t r = 0; r < table.Rows(); ++r) {
      try {
        // NumberOrError throws for a value that is not a number. The error is rethrown with the
        // path added so the message names the dataset.
        numbers.emplace_back(table.NumberOrError(r, column), r);
      } catch (const WorkspaceError& e) {
        throw WorkspaceError(std::string(e.what()) + " in " + path);  // a damaged value: no absence
      }
    }
    // A stable sort keeps rows of equal value in row order, so the first such row's shown text
    // stands for the group. For example, values 3, 1, 3 sort to 1, 3, 3 and give two entries, the
    // second shown as in the first row that held 3.
    std::stable_sort(numbers.begin(), numbers.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    for (size_t k = 0; k < numbers.size(); ++k)
      if (k == 0 || numbers[k].first != numbers[k - 1].first)
        unique.push_back(Trimmed(table.Shown(numbers[k].second, column), TrimChars::kSpacesTabsAndLineEnds));
    return unique;
  }
  // A character value keeps its leading blanks (its trailing ones pad the
  // item, as comparisons read it).
  std::vector<std::string> values;
  // Only trailing blanks are trimmed.
  for (size_t r = 0; r < table.Rows(); ++r)
    values.push_back(std::string(
        rt::TrimmedView(table.Shown(r, column), rt::TrimChars::kSpacesTabsAndLineEnds, rt::TrimEnds::kTrailing)));
  // This is a byte-wise sort, so "Oak" and "oak" are separate values and capitals sort before
  // lower case.
  std::stable_sort(values.begin(), values.end());
  for (const auto& v : values)
    if (unique.empty() || unique.back() != v) unique.push_back(v);
  return unique;
}

std::string ListUnique(VmacEngine& engine, const std::vector<std::string>& a) {
  if (a.size() < 3 || a.size() > 4) throw VmacError("Usage: [listunique <table|coverage> <-info|-poly|-line|...> <item> [<file>]]");
  auto values = UniqueValues(engine, a[0], a[1], a[2]);
  // With a file argument, the values are written one per line with CRLF endings, and the count is
  // returned instead of the list.
  if (a.size() == 4) {
    std::string text;
    for (const auto& v : values) text += v + "\r\n";
    fs::path file = engine.NativePath(a[3]);
    try {
      WriteDoor::TextFile(file, a[3], true).WriteText(text);
    } catch (const WorkspaceError& e) {
      std::string why = e.what();
      // The message starts with "Cannot write <name>" only once. A door message that already
      // begins that way is kept as it is.
      throw VmacError(why.rfind("Cannot write " + a[3], 0) == 0 ? why : "Cannot write " + a[3] + ": " + why);
    }
    return std::to_string(values.size());
  }
  std::string out;
  // Each value is quoted by the list rule when needed and separated by single blanks.
  for (const auto& v : values) out += (out.empty() ? "" : " ") + ListValue(v);
  return out;
}

// Names in a folder that match the last component of a pattern.
std::vector<std::string> Matching(VmacEngine& engine, const std::string& pattern, const std::string& option) {
  // The path is converted to the Windows form so the leaf (the wildcard pattern) and the parent
  // folder are split on it.
  std::string windows = engine.WindowsPath(pattern);
  std::string leaf = files::GetFileName(windows);
  std::string parent = files::GetParentFolderName(windows);
  // A pattern with no parent part uses the whole path as the folder.
  fs::path folder = engine.NativePath(parent.empty() ? windows : parent);
  // A missing folder lists nothing; it is not an error here.
  if (!IsFolder(folder)) return {};
  Workspace ws(folder);
  std::string kind = LCase(option);
  std::vector<std::string> names;
  if (kind == "-info") {
    names = ws.AllInfoTables();
  } else if (kind == "-cover") {
    names = ws.Coverages();
  } else if (kind == "-grid") {
    names = ws.Grids();
  } else if (kind == "-tin") {
    names = ws.Tins();
  } else if (kind == "-image") {
    names = ws.Images();
  } else if (kind.empty() || kind == "-file" || kind == "-directory" || kind == "-workspace") {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {  // lists: a person's folder
      // The doors' own staging folders, temporaries and journals are no one's files.
      if (workspace::IsDoorEntry(it->path().filename().string())) continue;
      // An error while testing the entry reads as not a folder, so the entry is treated as a file.
      bool folderEntry = it->is_directory(ec);
      // An empty kind and -file both list files only and skip folders.
      if ((kind.empty() || kind == "-file") && folderEntry) continue;
      if (kind == "-directory" && !folderEntry) continue;
      if (kind == "-workspace" && !Workspace::IsWorkspace(it->path())) continue;
      names.push_back(it->path().filename().string());
    }
    // Only this branch is sorted, ignoring case. The dataset lists keep the order Workspace
    // returns them in.
    std::sort(names.begin(), names.end(), [](const std::string& x, const std::string& y) { return LCase(x) < LCase(y); });
  } else {
    throw VmacError("Unknown list option " + option);
  }
  std::vector<std::string> out;
  // The wildcard filter is applied to every kind's names, after listing.
  for (const auto& n : names)
    if (files::MatchesWildcard(leaf, n)) out.push_back(n);
  return out;
}

// list is a pointer to a Workspace member that lists one dataset kind. Unlike Matching, a missing
// folder throws. Without a wildcard, the whole path is the folder and every dataset in it is
// returned.
std::vector<std::string> DatasetsIn(VmacEngine& engine, const std::string& path, std::vector<std::string> (Workspace::*list)() const) {
  std::string windows = engine.WindowsPath(path);
  std::string leaf = files::GetFileName(windows);
  bool pattern = leaf.find_first_of("*?") != std::string::npos;
  fs::path folder = engine.NativePath(pattern ? files::GetParentFolderName(windows) : windows);
  if (!IsFolder(folder)) throw VmacError(windows + " does not exist");
  std::vector<std::string> out;
  for (const auto& n : (Workspace(folder).*list)())
    if (!pattern || files::MatchesWildcard(leaf, n)) out.push_back(n);
  return out;
}

// Every PRJ$ variable is reset to its default first. A dataset with no projection file, or a file
// missing some keys, then never shows values from an earlier dataset.
void SetProjection(VmacEngine& engine, const fs::path& folder) {
  engine.SetVariable("PRJ$NAME", "UNKNOWN");
  engine.SetVariable("PRJ$UNITS", "NO");
  engine.SetVariable("PRJ$ZUNITS", "NO");
  engine.SetVariable("PRJ$DATUM", "");
  engine.SetVariable("PRJ$SPHEROID", "");
  engine.SetVariable("PRJ$XSHIFT", "0");
  engine.SetVariable("PRJ$YSHIFT", "0");
  engine.SetVariable("PRJ$RADIUS", "");
  auto lines = ReadProjectionFile(folder);
  if (!lines) return;
  static const std::pair<const char*, const char*> kKeys[] = {
      {"projection", "PRJ$NAME"}, {"units", "PRJ$UNITS"},       {"zunits", "PRJ$ZUNITS"}, {"datum", "PRJ$DATUM"},
      {"spheroid", "PRJ$SPHEROID"}, {"xshift", "PRJ$XSHIFT"}, {"yshift", "PRJ$YSHIFT"}, {"radius", "PRJ$RADIUS"}};
  for (const auto& line : *lines) {
    // The first word of the line is the key and the rest is the value.
    auto [key, value] = FirstWord(line);
    // The shifts and the radius are numbers: shown as every number is.
    const bool numeric = SameText(key, "xshift") || SameText(key, "yshift") || SameText(key, "radius");
    // A value that does not read as a number is kept as written.
    if (numeric)
      if (auto number = ReadFileNumber(value)) value = PlainDecimal(*number, 15);
    // Keys match ignoring case and unknown keys are ignored. A key given twice takes the later
    // line's value.
    for (const auto& [k, variable] : kKeys)
      if (SameText(key, k)) engine.SetVariable(variable, value);
  }
}

void SetExtent(VmacEngine& engine, const Extent& e) {
  engine.SetVariable("DSC$XMIN", PlainDecimal(e.xmin, 15));
  engine.SetVariable("DSC$YMIN", PlainDecimal(e.ymin, 15));
  engine.SetVariable("DSC$XMAX", PlainDecimal(e.xmax, 15));
  engine.SetVariable("DSC$YMAX", PlainDecimal(e.ymax, 15));
}

}  // namespace

namespace {

// The variables &describe sets.
constexpr const char* kDescribed[] = {
      "DSC$TYPE",     "DSC$XMIN",     "DSC$YMIN",     "DSC$XMAX",     "DSC$YMAX",     "DSC$TOPOLOGY_POLYGONS",
      "DSC$PAT_BYTES", "DSC$AAT_BYTES", "DSC$NAT_BYTES", "DSC$XAT_BYTES", "DSC$ARCS",     "DSC$POLYGONS",
      "DSC$POINTS",   "GRD$DX",       "GRD$DY",       "GRD$NCOLS",    "GRD$NROWS",    "GRD$ZMIN",
      "GRD$ZMAX",     "GRD$TYPE",     "GRD$XMIN",     "GRD$YMIN",     "GRD$XMAX",     "GRD$YMAX",     "TIN$ZMIN",     "TIN$ZMAX",     "TIN$NODES",    "IMG$NBANDS",
      "IMG$NCOLS",    "IMG$NROWS",    "PRJ$NAME",     "PRJ$UNITS",    "PRJ$ZUNITS",   "PRJ$DATUM",
      "PRJ$SPHEROID", "PRJ$XSHIFT",   "PRJ$YSHIFT",   "PRJ$RADIUS",   "STK$NBANDS"};

// Kinds are tried in this order: coverage, grid, TIN, stack, then image. The first match sets
// DSC$TYPE and returns, so only that kind's variables are set.
void DescribeDataset(VmacEngine& engine, const std::string& dataset) {
  if (dataset.empty()) throw VmacError("Usage: &describe <dataset>");
  auto where = engine.Locate(dataset);
  Workspace ws(where.folder);
  if (auto cov = FindCoverage(where)) {
    engine.SetVariable("DSC$TYPE", "COVERAGE");
    SetExtent(engine, cov->ReadExtent());
    // A table the coverage does not have counts as 0 bytes.
    auto bytes = [&](const char* ext) { return cov->HasTable(ext) ? cov->ReadTable(ext).RecordLength() : 0; };
    engine.SetVariable("DSC$PAT_BYTES", std::to_string(bytes("pat")));
    engine.SetVariable("DSC$AAT_BYTES", std::to_string(bytes("aat")));
    engine.SetVariable("DSC$NAT_BYTES", std::to_string(bytes("nat")));
    engine.SetVariable("DSC$XAT_BYTES", std::to_string(bytes("xat")));
    auto polygons = cov->ReadPolygons();
    auto labels = cov->ReadLabels();
    engine.SetVariable("DSC$ARCS", std::to_string(cov->ReadArcs().size()));
    engine.SetVariable("DSC$POLYGONS", std::to_string(polygons.size()));
    // Points are counted from labels only when the coverage has no polygons; a polygon coverage
    // reports 0 points.
    engine.SetVariable("DSC$POINTS", std::to_string(polygons.empty() ? labels.size() : 0));
    // A stored topology_polygons setting wins. Without one, the value is derived from the pat
    // table and HasPolygons, just as [exists -poly] is.
    std::string topology = cov->ReadSettings().Get("topology_polygons").value_or(
        cov->HasTable("pat") && cov->HasPolygons() ? "1" : "0");
    engine.SetVariable("DSC$TOPOLOGY_POLYGONS", topology);
    SetProjection(engine, cov->Folder());
    return;
  }
  if (auto path = ws.FindGrid(where.name)) {
    Grid grid = Grid::Read(*path);
    engine.SetVariable("DSC$TYPE", "GRID");
    // A grid's extent under both names: the dataset's (DSC$) and the grid's own (GRD$).
    Extent extent = grid.GetExtent();
    SetExtent(engine, extent);
    engine.SetVariable("GRD$XMIN", PlainDecimal(extent.xmin, 15));
    engine.SetVariable("GRD$YMIN", PlainDecimal(extent.ymin, 15));
    engine.SetVariable("GRD$XMAX", PlainDecimal(extent.xmax, 15));
    engine.SetVariable("GRD$YMAX", PlainDecimal(extent.ymax, 15));
    engine.SetVariable("GRD$DX", PlainDecimal(grid.cellSize, 15));
    // DY is set from the same cellSize as DX, so the two are always equal.
    engine.SetVariable("GRD$DY", PlainDecimal(grid.cellSize, 15));
    engine.SetVariable("GRD$NCOLS", std::to_string(grid.ncols));
    engine.SetVariable("GRD$NROWS", std::to_string(grid.nrows));
    engine.SetVariable("GRD$TYPE", grid.isInteger ? "INTEGER" : "FLOAT");
    // With no value range, GRD$ZMIN and GRD$ZMAX are left unset. Describe has already deleted
    // them, so they stay absent.
    if (auto range = grid.ValueRange()) {
      engine.SetVariable("GRD$ZMIN", PlainDecimal(range->first, 15));
      engine.SetVariable("GRD$ZMAX", PlainDecimal(range->second, 15));
    }
    SetProjection(engine, *path);
    return;
  }
  if (auto path = ws.FindTin(where.name)) {
    Tin tin = Tin::Read(*path);
    engine.SetVariable("DSC$TYPE", "TIN");
    engine.SetVariable("TIN$NODES", std::to_string(tin.nodes.size()));
    if (!tin.nodes.empty()) {
      // The extent and z range start from the first node instead of zero, so a TIN lying wholly at
      // negative coordinates still gets its true bounds.
      Extent e{tin.nodes[0].x, tin.nodes[0].y, tin.nodes[0].x, tin.nodes[0].y};
      double zmin = tin.nodes[0].z, zmax = zmin;
      for (const auto& n : tin.nodes) {
        e = {std::min(e.xmin, n.x), std::min(e.ymin, n.y), std::max(e.xmax, n.x), std::max(e.ymax, n.y)};
        zmin = std::min(zmin, n.z);
        zmax = std::max(zmax, n.z);
      }
      // A TIN with no nodes sets no DSC$ extent and no z range.
      SetExtent(engine, e);
      engine.SetVariable("TIN$ZMIN", PlainDecimal(zmin, 15));
      engine.SetVariable("TIN$ZMAX", PlainDecimal(zmax, 15));
    }
    SetProjection(engine, *path);
    return;
  }
  if (auto path = ws.FindStack(where.name)) {
    // The grids of a stack, one name a line of stk.tdf.
    size_t grids = 0;
    // Only lines that are not blank are counted. For example, three names followed by an empty
    // line give 3.
    std::istringstream names{std::string(workspace::ReadTextFile(*path / "stk.tdf"))};
    for (std::string line; std::getline(names, line);)
      if (!Trimmed(line, TrimChars::kSpacesTabsAndLineEnds).empty()) ++grids;
    engine.SetVariable("DSC$TYPE", "STACK");
    engine.SetVariable("STK$NBANDS", std::to_string(grids));
    SetProjection(engine, *path);
    return;
  }
  auto file = FindChild(where.folder, where.name);
  if (file && ImageInfo::IsImage(*file)) {
    ImageInfo image = ImageInfo::Read(*file);
    engine.SetVariable("DSC$TYPE", "IMAGE");
    engine.SetVariable("IMG$NBANDS", std::to_string(image.nbands));
    engine.SetVariable("IMG$NCOLS", std::to_string(image.ncols));
    engine.SetVariable("IMG$NROWS", std::to_string(image.nrows));
    // An image's projection is read from its folder, not from the image file.
    SetProjection(engine, where.folder);
    return;
  }
  throw VmacError(dataset + " does not exist");
}

}  // namespace

void Describe(VmacEngine& engine, const std::string& dataset) {
  // Variables of an earlier &describe go first, so that nothing stale is read
  // back; a describe that fails part way sets none.
  for (const char* name : kDescribed) engine.DeleteVariable(name);
  try {
    DescribeDataset(engine, dataset);
  } catch (...) {
    for (const char* name : kDescribed) engine.DeleteVariable(name);
    throw;
  }
}

// What a door refuses, as &sys says it: "&sys del: cannot delete t.tdf: it is read-only".
[[noreturn]] void Refused(const char* command, const WorkspaceError& e) {
  std::string why = e.what();
  // Only an ASCII capital first letter is lowered, so "Cannot delete" reads as "cannot delete"
  // after the "&sys del: " prefix.
  if (!why.empty() && why[0] >= 'A' && why[0] <= 'Z') why[0] = static_cast<char>(why[0] - 'A' + 'a');
  throw VmacError("&sys " + std::string(command) + ": " + why);
}

// What a path that &sys takes for a file is instead, after its name: " is
// a folder, not a file", " does not exist".
std::string NotAFile(const fs::path& path) {
  // Each of these texts follows the path's name in the caller's message.
  if (IsFolder(path)) return " is a folder, not a file: &sys copies and deletes files only";
  // A FIFO, a device: named as what it is (files::NotAFileReason).
  if (std::string why = files::NotAFileReason(path); !why.empty()) return " cannot be read: " + why;
  return " does not exist";
}

// words is the command split into words, and text is the raw command, used only in the final
// refusal message.
void System(VmacEngine& engine, const std::vector<std::string>& words, const std::string& text) {
  std::string verb = words.empty() ? "" : LCase(words[0]);
  std::error_code ec;
  // Exactly three words are needed. Extra or missing words fall through to the final refusal.
  if ((verb == "copy" || verb == "cp") && words.size() == 3) {
    fs::path from = engine.NativePath(Unquote(words[1]));
    fs::path to = engine.NativePath(Unquote(words[2]));
    if (!IsFile(from)) throw VmacError("&sys copy: " + words[1] + NotAFile(from));
    std::string shown = Unquote(words[2]);
    // Copying into a folder keeps the source file name. The shown name gets the same file name
    // after a backslash so messages match what the user typed.
    if (IsFolder(to)) {
      to /= from.filename();
      shown += "\\" + from.filename().string();
    }
    // A copy writes a text file: never a dataset nor into one, never over a
    // read-only file (its door), and whole or not at all.
    std::string content;
    try {
      content = files::ReadWholeFile(from);  // bytes: copy
    } catch (const files::FileReadError& e) {
      throw VmacError("&sys copy: cannot read " + words[1] + ": " + e.what());
    }
    try {
      WriteDoor::TextFile(to, shown, true).WriteText(content);
    } catch (const WorkspaceError& e) {
      Refused("copy", e);
    }
    return;
  }
  if ((verb == "del" || verb == "delete" || verb == "erase" || verb == "rm") && words.size() == 2) {
    std::string windows = engine.WindowsPath(Unquote(words[1]));
    std::string leaf = files::GetFileName(windows);
    // With no wildcard in the leaf, one file is deleted. With a wildcard, matching files in the
    // parent folder are deleted.
    if (leaf.find_first_of("*?") == std::string::npos) {
      fs::path file = engine.NativePath(windows);
      if (!IsFile(file)) throw VmacError("&sys del: " + words[1] + NotAFile(file));
      // Its door holds a table's dataset and keeps a file of a dataset or a
      // read-only one.
      try {
        WriteDoor::DeleteFile(file, Unquote(words[1])).Remove();
      } catch (const WorkspaceError& e) {
        Refused("del", e);
      }
      return;
    }
    fs::path folder = engine.NativePath(files::GetParentFolderName(windows));
    int deleted = 0;
    std::vector<fs::path> doomed;
    // Only regular files are matched, so subfolders whose names fit the pattern are never deleted.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))  // lists: a person's folder
      if (it->is_regular_file(ec) && files::MatchesWildcard(leaf, it->path().filename().string())) doomed.push_back(it->path());
    // None is deleted when one of them may not be: every door is open first.
    std::vector<WriteDoor> doors;
    try {
      // Opening every door before removing any means a refusal at opening time deletes nothing.
      for (const auto& p : doomed) doors.push_back(WriteDoor::DeleteFile(p, p.filename().string()));
      for (const auto& door : doors) {
        door.Remove();
        ++deleted;
      }
    } catch (const WorkspaceError& e) {
      Refused("del", e);
    }
    // A pattern that matches no file is an error, not a silent success.
    if (deleted == 0) throw VmacError("&sys del: no file matches " + words[1]);
    return;
  }
  // Any other verb, or a known verb with the wrong number of words, is refused with the trimmed
  // command text.
  throw VmacError("&sys runs only \"copy <from> <to>\" and \"del <file>\" here, never a shell: " +
                  Trimmed(text, TrimChars::kSpacesTabsAndLineEnds));
}

void RegisterDatasetFunctions(VmacEngine& engine) {
  using Args = const std::vector<std::string>&;
  engine.RegisterFunction("exists", [](VmacEngine& e, Args a) {
    if (a.empty() || a.size() > 2) throw VmacError("Usage: [exists <name> [-option]]");
    // Logical turns the truth value into the interpreter's text form.
    return Logical(Exists(e, a[0], a.size() == 2 ? a[1] : ""));
  });
  engine.RegisterFunction("iteminfo", ItemInfo);
  // There are no database connections in this interpreter: no column exists.
  engine.RegisterFunction("columninfo", [](VmacEngine&, Args a) {
    // Exactly four arguments with "-exists" third are accepted, and the answer is always false.
    if (a.size() != 4 || !SameText(a[2], "-exists")) throw VmacError("Usage: [columninfo <database> <table> -exists <column>]");
    return Logical(false);
  });
  engine.RegisterFunction("listunique", ListUnique);
  engine.RegisterFunction("listfile", [](VmacEngine& e, Args a) {
    if (a.empty() || a.size() > 2) throw VmacError("Usage: [listfile <pattern> [-file|-directory|-info|-cover|-grid|-tin|-image|-workspace]]");
    // The names are separated by blanks; a name that holds a blank, a comma
    // or a quote comes quoted by the list rule (ListValue), so that
    // "&do t &list", the commands and [extract] take it as one name.
    std::string out;
    for (const auto& n : Matching(e, a[0], a.size() == 2 ? a[1] : "")) {
      std::string word = ListValue(n);
      out += (out.empty() ? "" : " ") + word;
    }
    return out;
  });
}

// nullopt means nothing to list, which TS_GetList answers as TS_LIST_NONE. A WorkspaceError is not
// caught here and becomes TS_LIST_FAILED there.
std::optional<std::vector<std::string>> VmacEngine::GetList(ListKind kind, std::string_view arguments) {
  auto words = SplitWordsKeepingQuotes(arguments);
  try {
    switch (kind) {
      // These kinds give an empty list, which is not the same as no list.
      case ListKind::Library:
      case ListKind::TidevaultDB:
        return std::vector<std::string>{};
      case ListKind::Cover:
      case ListKind::Grid:
      case ListKind::Tin:
      case ListKind::Stack:
      case ListKind::Image: {
        // Only the folder or pattern argument is allowed; any other word count lists nothing.
        if (words.size() != 1) return std::nullopt;
        auto list = kind == ListKind::Cover ? &Workspace::Coverages
                    : kind == ListKind::Grid ? &Workspace::Grids
                    : kind == ListKind::Tin  ? &Workspace::Tins
                    : kind == ListKind::Stack ? &Workspace::Stacks
                                              : &Workspace::Images;
        return DatasetsIn(*this, Unquote(words[0]), list);
      }
      case ListKind::File: {
        if (words.empty() || words.size() > 2) return std::nullopt;
        std::string path = Unquote(words[0]);
        std::string windows = WindowsPath(path);
        // The parent folder must exist. Without this check Matching would return an empty list
        // instead of nullopt.
        if (!IsFolder(NativePath(files::GetParentFolderName(windows).empty() ? windows : files::GetParentFolderName(windows))))
          return std::nullopt;
        return Matching(*this, path, words.size() == 2 ? words[1] : "");
      }
      case ListKind::Item: {
        if (words.size() != 2) return std::nullopt;
        // Item names are returned in the table's own item order.
        Table table = ReadTable(ResolveTable(*this, Unquote(words[0]), words[1]));
        std::vector<std::string> names;
        for (const auto& item : table.Items()) names.push_back(item.name);
        return names;
      }
      case ListKind::Unique:
        if (words.size() != 3) return std::nullopt;
        // Only the path is unquoted; the class and item words are passed as written.
        return UniqueValues(*this, Unquote(words[0]), words[1], words[2]);
    }
  } catch (const VmacError&) {  // default: not there
    // A path that no drive maps, a folder, table or item that is not there
    // lists nothing. A table that is there and cannot be read is the
    // WorkspaceError it is, naming the file, as [exists] says it: damage is
    // never listed as absence.
  }
  // Reached after a VmacError, such as an unmapped path or a missing folder, table or item.
  return std::nullopt;
}

// The workspace commands: workspace (w) and createworkspace.
void RegisterCoreCommands(VmacEngine& engine) {
  // With no arguments the current workspace is reported. Otherwise the rest of the line, unsplit,
  // becomes the new workspace.
  auto workspaceCommand = [](VmacEngine& e, const CommandCall& call) {
    if (call.rest.empty()) {
      e.Message("Workspace: " + e.Workspace());
      return;
    }
    e.SetWorkspace(call.rest);
  };
  // The engine's current workspace, which is no file.
  engine.RegisterCommand("workspace", workspaceCommand, {}, kit::WritesNothing());
  engine.RegisterCommand("w", workspaceCommand, {}, kit::WritesNothing());
  // Declared as making operand 0, a workspace.
  engine.RegisterCommand("createworkspace", [](VmacEngine& e, const CommandCall& call) {
    if (call.args.size() != 1) throw VmacError("Usage: CREATEWORKSPACE <workspace>");
    fs::path native = e.NativePath(call.args[0]);
    // An existing workspace is refused before its name is checked.
    if (workspace::Workspace::IsWorkspace(native)) throw VmacError(call.args[0] + " already exists");
    // A path with a trailing separator has an empty file name after normalising, so its parent is
    // used. For example, "a/ws/" checks the name "ws".
    fs::path folder = native.lexically_normal();
    if (folder.filename().empty()) folder = folder.parent_path();
    if (auto why = vmacnames::NewNameProblem(vmacnames::NameKind::Workspace, folder.filename().string()))
      throw VmacError(*why);
    try {
      workspace::Workspace::Create(native);
    } catch (const workspace::WorkspaceError& e) {
      // Named as the user gave it.
      std::string why = e.what();
      const std::string machine = native.string();
      // Only the first occurrence of the machine path is replaced by the name as typed.
      if (size_t at = why.find(machine); at != std::string::npos) why.replace(at, machine.size(), call.args[0]);
      throw VmacError(why);
    }
  }, {}, kit::WritesOperand(0, WrittenOperand::Act::Makes, WrittenOperand::What::Workspace));
}

}  // namespace platform::interp
