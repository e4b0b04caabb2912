// Coverages: their tables, extent, geometry files (arcs, labels, polygons,
// regions) and settings.

#include "platform/workspace/Workspace.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>

#include "AtomicWrite.h"
#include "CompactGeometry.h"
#include "DataText.h"
#include "Entries.h"
#include "platform/workspace/AtomicFile.h"
#include "platform/workspace/DatasetUpdate.h"
#include "platform/workspace/TextFile.h"
#include "platform/workspace/WriteDoor.h"

namespace platform::workspace {

namespace {

// Builds the bnd table as one record of four number items, all in the same item form; ReadExtent
// finds them again by name, not by their order.
Table ExtentTable(const Extent& e) {
  Table t;
  for (const char* name : {"XMIN", "YMIN", "XMAX", "YMAX"}) t.AddItem(Item{name, 8, 18, 'F', 5});
  size_t r = t.AddRecord();
  t.SetNumber(r, 0, e.xmin);
  t.SetNumber(r, 1, e.ymin);
  t.SetNumber(r, 2, e.xmax);
  t.SetNumber(r, 3, e.ymax);
  return t;
}

}  // namespace

// Sums the straight distances between neighbouring points, so fewer than two points give 0; for
// example (0,0), (3,4), (3,10) give 5 + 6 = 11.
double PathLength(const std::vector<Point>& points) {
  double length = 0;
  for (size_t i = 1; i < points.size(); ++i)
    length += std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y);
  return length;
}

// Scans the pairs in order, comparing keys without regard to case, and gives the value of the
// first match.
std::optional<std::string> CoverageSettings::Get(std::string_view key) const {
  for (const auto& [k, v] : values)
    if (rt::SameText(k, key)) return v;
  return std::nullopt;
}

// An existing key, matched without regard to case, keeps its stored spelling and place and takes
// the new value; otherwise the key is appended through rt::LCase, so the order of first setting is
// the order SettingsText writes.
void CoverageSettings::Set(std::string_view key, std::string value) {
  for (auto& [k, v] : values)
    if (rt::SameText(k, key)) {
      v = std::move(value);
      return;
    }
  values.emplace_back(rt::LCase(key), std::move(value));
}

// ---- Coverage ----

namespace {

// A coverage's files are written only through the door of a coverage, new or
// changed: never into a grid, a TIN or a folder that holds no dataset.
void RequireCoverageDoor(const WriteDoor& door) {
  if (!door.Of(DatasetKind::Coverage)) throw WorkspaceError("Cannot write a coverage's files into " + door.Shown() + " through this door");
}

}  // namespace

// Every Coverage, the one Create returns included, runs CompletePendingUpdate on its folder before
// any of its files are read or written through it.
Coverage::Coverage(fs::path folder) : folder_(std::move(folder)) { CompletePendingUpdate(folder_); }

// A folder counts as a coverage only when it holds both tic.tdf and bnd.tdf, the two files Create
// writes.
bool Coverage::IsCoverage(const fs::path& folder) {
  return IsFolder(folder) && HasChild(folder, "tic.tdf") && HasChild(folder, "bnd.tdf");
}

// The steps run in order: the door must be able to make a coverage, the folder must not exist yet
// (an error while checking counts as absent), then the folder, an empty tic table and the bnd
// extent are written, which makes the folder pass IsCoverage.
Coverage Coverage::Create(const WriteDoor& door, const Extent& extent) {
  if (!door.Makes(DatasetKind::Coverage)) throw WorkspaceError("Cannot make " + door.Shown() + " through this door");
  const fs::path& folder = door.Folder();
  std::error_code ec;
  if (fs::exists(folder, ec)) throw WorkspaceError(door.Shown() + " already exists");
  MakeFolder(door, folder);
  Coverage coverage(folder);
  Table tic;
  tic.AddItem(Item{"IDTIC", 4, 5, 'B', 0});
  tic.AddItem(Item{"XTIC", 8, 18, 'F', 5});
  tic.AddItem(Item{"YTIC", 8, 18, 'F', 5});
  coverage.WriteTable(door, "tic", tic);
  coverage.WriteExtent(door, extent);
  return coverage;
}

// Looks only at the coverage's own "<ext>.tdf", never at the stand-alone table that
// FindCoverageTable prefers.
std::optional<fs::path> Coverage::TablePath(std::string_view extension) const {
  CheckName(extension);
  return FindChild(folder_, std::string(extension) + ".tdf");
}

// The coverage's tables are found by one rule (FindCoverageTable): a
// stand-alone "<cover>.<ext>" of the info folder beside it first, else its own.
bool Coverage::HasTable(std::string_view extension) const {
  CheckName(extension);
  return FindCoverageTable(*this, extension).has_value();
}

Table Coverage::ReadTable(std::string_view extension) const {
  CheckName(extension);
  auto path = FindCoverageTable(*this, extension);
  if (!path) throw WorkspaceError("Coverage " + Name() + " has no " + rt::LCase(extension) + " table");
  return Table::Read(*path);
}

// Writes over whichever file FindCoverageTable finds, the stand-alone one if it exists; only when
// there is none is a new "<ext>.tdf" made in the coverage folder, with the extension in lower
// case.
void Coverage::WriteTable(const WriteDoor& door, std::string_view extension, const Table& table) const {
  RequireCoverageDoor(door);
  CheckName(extension);
  auto path = FindCoverageTable(*this, extension);
  // The table's writer refuses a file the door does not reach.
  table.Write(door, path ? *path : folder_ / (rt::LCase(extension) + ".tdf"));
}

// Returns true when at least one file was deleted, false when the table had none.
bool Coverage::DeleteTable(const WriteDoor& door, std::string_view extension) const {
  CheckName(extension);
  // Every file of the table goes: a stand-alone one and the coverage's own.
  bool deleted = false;
  std::optional<fs::path> last;
  // Each pass deletes the file the rule finds first and asks again until none is found; if a
  // deleted path is found again, this throws rather than looping forever.
  while (auto path = FindCoverageTable(*this, extension)) {
    if (path == last) throw WorkspaceError("Cannot delete " + ShownPath(*path) + ": it is still there");
    DeleteDatasetFile(door, *path);
    deleted = true;
    last = path;
  }
  return deleted;
}

std::vector<std::string> Coverage::TableExtensions() const { return TablesOfDataset(folder_); }

// The one-prefix case of SubclassesByPrefix.
std::vector<std::string> Coverage::Subclasses(std::string_view prefix) const {
  return std::move(SubclassesByPrefix({prefix}).front());
}

// Lists the folder's files once for all prefixes; the result has one list per prefix in the order
// given, each holding what follows the prefix in every longer extension that starts with it; for
// example, with prefix "pat", the extensions "patA", "PATa" and "pat" give one entry, "A", since
// "pat" is no longer than the prefix and "a" is a case variant of "A".
std::vector<std::vector<std::string>> Coverage::SubclassesByPrefix(std::initializer_list<std::string_view> prefixes) const {
  const DatasetFiles files = FilesOfDataset(folder_);
  std::vector<std::vector<std::string>> all;
  for (const std::string_view prefix : prefixes) {
    std::vector<std::string> out;
    for (const auto& table : files.tables) {
      const std::string& ext = table.extension;
      if (ext.size() > prefix.size() && rt::SameText(std::string_view(ext).substr(0, prefix.size()), prefix))
        out.push_back(ext.substr(prefix.size()));
    }
    // Sorting without regard to case puts the case variants of a name side by side, which
    // std::unique needs in order to drop all but the first.
    std::sort(out.begin(), out.end(), LessNoCase);
    out.erase(std::unique(out.begin(), out.end(), [](const std::string& a, const std::string& b) { return rt::SameText(a, b); }),
              out.end());
    all.push_back(std::move(out));
  }
  return all;
}

// An empty bnd table gives a default Extent; otherwise only the first record is read, a missing
// item throws and an empty value counts as 0.
Extent Coverage::ReadExtent() const {
  Table t = ReadTable("bnd");
  Extent e;
  if (t.Rows() == 0) return e;
  auto get = [&](const char* item) {
    int i = t.FindItem(item);
    if (i < 0) throw WorkspaceError("Coverage " + Name() + ": bnd table has no item " + item);
    return t.Number(0, i).value_or(0);
  };
  e.xmin = get("XMIN");
  e.ymin = get("YMIN");
  e.xmax = get("XMAX");
  e.ymax = get("YMAX");
  return e;
}

// Reads all three geometry files whole and widens a box over every point; with no point at all the
// result is nullopt; for example, (2,5) and then (-1,7) give xmin -1, ymin 5, xmax 2, ymax 7.
std::optional<Extent> Coverage::FeatureExtent() const {
  std::optional<Extent> e;
  auto widen = [&](const Point& p) {
    if (!e) e = Extent{p.x, p.y, p.x, p.y};
    e = Extent{std::min(e->xmin, p.x), std::min(e->ymin, p.y), std::max(e->xmax, p.x), std::max(e->ymax, p.y)};
  };
  for (const Arc& a : ReadArcs())
    for (const Point& p : a.points) widen(p);
  for (const Label& l : ReadLabels()) widen(l.point);
  for (const Polygon& polygon : ReadPolygons())
    for (const auto& ring : polygon.rings)
      for (const Point& p : ring) widen(p);
  return e;
}

void Coverage::WriteExtent(const WriteDoor& door, const Extent& extent) const {
  WriteTable(door, "bnd", ExtentTable(extent));
}

// A coverage without arc.geo has no arcs; otherwise the ARCS word and the version word decide
// between the compact form and the text form.
std::vector<Arc> Coverage::ReadArcs() const {
  auto path = FindChild(folder_, "arc.geo");
  if (!path) return {};
  Reader in(*path);
  in.Expect("ARCS");
  if (CompactVersion(in)) return ArcsFromCompact(in);
  std::vector<Arc> arcs;
  while (!in.AtEnd()) {
    // Each arc in the text form is "ARC <id> <from> <to> <left> <right> <length> <n>" followed by
    // n point lines.
    in.Expect("ARC");
    Arc a;
    a.id = in.Integer();
    a.fromNode = in.Integer();
    a.toNode = in.Integer();
    a.leftPolygon = in.Integer();
    a.rightPolygon = in.Integer();
    a.length = in.Number();
    a.points = ReadPoints(in, in.Count());
    arcs.push_back(std::move(a));
  }
  return arcs;
}

namespace {

// The text form of arcs, handed to write in pieces of about a megabyte, so
// that the text of a large coverage is never held whole.
void ArcsText(const std::vector<Arc>& arcs, const std::string& holder, const std::function<void(std::string_view)>& write) {
  // The piece is 1 MiB; the room guessed below allows 4096 bytes more, so the lines added past the
  // mark before a hand-off usually fit without the buffer growing.
  constexpr size_t kPiece = size_t{1} << 20;
  // The buffer as large as the text, up to a piece: a coverage of a few arcs
  // does not fill (and clear) a megabyte for them.
  size_t points = 0;
  // Adds one line for each arc's ARC head; for example, 3 arcs of 10 points guess 33 × 40 = 1320
  // bytes, far below a piece.
  for (const auto& a : arcs) points += a.points.size() + 1;
  TextOut out(holder, std::min(kPiece + 4096, PointsText(points)));
  out << "ARCS 1\n";
  for (const auto& a : arcs) {
    out << "ARC " << a.id << ' ' << a.fromNode << ' ' << a.toNode << ' ' << a.leftPolygon << ' ' << a.rightPolygon << ' '
        << a.length << ' ' << a.points.size() << '\n';
    for (const auto& p : a.points) {
      out << p.x << ' ' << p.y << '\n';
      // The size is checked only after a point line, so a piece may pass kPiece by the lines
      // written since the last check.
      if (out.Size() >= kPiece) out.HandTo(write);
    }
  }
  // Hands over what is left, including the head and ARC lines of arcs that have no points.
  out.HandTo(write);
}

// Unlike ArcsText, builds the whole text as one string; the size guess counts two lines for each
// polygon and one line more than its points for each ring.
std::string PolygonsText(const std::vector<Polygon>& polygons, const std::string& holder) {
  size_t points = 0;
  for (const auto& p : polygons) {
    points += 2;
    for (const auto& ring : p.rings) points += ring.size() + 1;
  }
  TextOut out(holder, PointsText(points));
  out << "POLYGONS 1\n";
  for (const auto& p : polygons) {
    out << "POLYGON " << p.id << ' ' << p.area << ' ' << p.perimeter << ' ' << p.rings.size() << '\n';
    for (const auto& ring : p.rings) {
      out << "RING " << ring.size() << '\n';
      WritePoints(out, ring);
    }
  }
  return out.Take();
}

// A file of a folder by name without regard to case, else the name as given.
fs::path FileOf(const fs::path& folder, std::string_view name) {
  auto path = FindChild(folder, name);
  return path ? *path : folder / std::string(name);
}

// What holds the numbers written into a file of a coverage: the file by its
// name, the coverage as its door shows it (a new one's folder is a staging
// folder until it is published).
std::string HolderOf(const fs::path& file, std::string_view coverage) { return FileHolder(file.filename().string(), coverage); }

}  // namespace

// The compact form is built whole before writing; the text form is streamed to WriteFileAtomically
// in pieces; FileOf keeps the spelling of an arc.geo that is already there.
void Coverage::WriteArcs(const WriteDoor& door, const std::vector<Arc>& arcs, GeometryForm form) const {
  RequireCoverageDoor(door);
  const fs::path file = FileOf(folder_, "arc.geo");
  const std::string holder = HolderOf(file, door.Shown());
  if (form == GeometryForm::Compact)
    WriteFileAtomically(door, file, ArcsCompact(arcs, holder));
  else
    WriteFileAtomically(door, file, [&](const std::function<void(std::string_view)>& write) { ArcsText(arcs, holder, write); });
}

// Lengths are checked before anything is written; the header gives the arc count and the sum of
// the records' point counts; the raw ArcRecord bytes follow, then the points as the callback
// supplies them.
void Coverage::WriteArcs(const WriteDoor& door, const std::vector<ArcRecord>& arcs,
                         const std::function<void(const PointSink&)>& points) const {
  RequireCoverageDoor(door);
  const fs::path file = FileOf(folder_, "arc.geo");
  const std::string holder = HolderOf(file, door.Shown());
  size_t count = 0;
  for (const auto& a : arcs) {
    count += static_cast<size_t>(a.points);
    CheckFileNumber(a.length, holder);
  }
  std::string header = "ARCS 2 " + std::to_string(arcs.size()) + ' ' + std::to_string(count) + '\n';
  WriteFileAtomically(door, file, [&](const std::function<void(std::string_view)>& write) {
    write(header);
    write(Bytes(arcs));
    size_t given = 0;
    // Once the points given pass the count, later batches are not written, but given keeps
    // growing; for example, records of 3 and 4 points make count 7, and batches of 5 then 3 make
    // given 8, so the second batch is dropped and the check below throws.
    points([&](const Point* p, size_t n) {
      given += n;
      if (given > count) return;
      CheckFilePoints(p, n, holder);
      write({reinterpret_cast<const char*>(p), n * sizeof(Point)});
    });
    if (given != count) throw WorkspaceError("Coverage " + Name() + ": the arcs do not hold all the points");
  });
}

// The holder names the coverage by Name(), not by a door; the lambda holds arcs by reference, so
// the vector must stay alive until the update makes the text.
void Coverage::WriteArcs(const std::vector<Arc>& arcs, DatasetUpdate& update) const {
  const fs::path file = FileOf(folder_, "arc.geo");
  const std::string holder = HolderOf(file, Name());
  // The text is made as the update is committed: a number it cannot hold is
  // refused now, as the other files' are when they are staged.
  for (const auto& a : arcs) {
    CheckFileNumber(a.length, holder);
    CheckFilePoints(a.points.data(), a.points.size(), holder);
  }
  update.Write(file, [&arcs, holder](const std::function<void(std::string_view)>& write) { ArcsText(arcs, holder, write); });
}

// Stages the coverage's own bnd.tdf, found by FileOf, whatever FindCoverageTable would pick.
void Coverage::WriteExtent(const Extent& extent, DatasetUpdate& update) const {
  update.Write(FileOf(folder_, "bnd.tdf"), ExtentTable(extent));
}

// The text form holds one label per line, "<id> <x> <y>"; the id must be a whole number that fits
// an int, which makes the cast below exact.
std::vector<Label> Coverage::ReadLabels() const {
  auto path = FindChild(folder_, "lab.geo");
  if (!path) return {};
  Reader in(*path);
  in.Expect("LABELS");
  if (CompactVersion(in)) return LabelsFromCompact(in);
  std::vector<Label> labels;
  // One label a line: a line with another number of values is refused.
  while (!in.AtEnd()) {
    const size_t line = in.Line();
    const std::vector<double> v = in.LineOfNumbers(3, "<id> <x> <y>");
    if (!Reader::IsInt(v[0])) throw in.ErrorAt(line, "expected a whole number as the id");
    Label l;
    l.id = static_cast<int>(v[0]);
    l.point = {v[1], v[2]};
    labels.push_back(l);
  }
  return labels;
}

namespace {

// Guesses the size from one line per label plus the LABELS line.
std::string LabelsText(const std::vector<Label>& labels, const std::string& holder) {
  TextOut out(holder, PointsText(labels.size() + 1));
  out << "LABELS 1\n";
  for (const auto& l : labels) out << l.id << ' ' << l.point.x << ' ' << l.point.y << '\n';
  return out.Take();
}

}  // namespace

// Both forms are built whole in memory before the atomic write.
void Coverage::WriteLabels(const WriteDoor& door, const std::vector<Label>& labels, GeometryForm form) const {
  RequireCoverageDoor(door);
  const fs::path file = FileOf(folder_, "lab.geo");
  const std::string holder = HolderOf(file, door.Shown());
  WriteFileAtomically(door, file, form == GeometryForm::Compact ? LabelsCompact(labels, holder) : LabelsText(labels, holder));
}

// The update is always given the text form, built now rather than at commit.
void Coverage::WriteLabels(const std::vector<Label>& labels, DatasetUpdate& update) const {
  const fs::path file = FileOf(folder_, "lab.geo");
  update.Write(file, LabelsText(labels, HolderOf(file, Name())));
}

// Each polygon in the text form is "POLYGON <id> <area> <perimeter> <rings>", and each ring is
// "RING <n>" followed by n point lines.
std::vector<Polygon> Coverage::ReadPolygons() const {
  auto path = FindChild(folder_, "pal.geo");
  if (!path) return {};
  Reader in(*path);
  in.Expect("POLYGONS");
  if (CompactVersion(in)) return PolygonsFromCompact(in);
  std::vector<Polygon> polygons;
  while (!in.AtEnd()) {
    in.Expect("POLYGON");
    Polygon p;
    p.id = in.Integer();
    p.area = in.Number();
    p.perimeter = in.Number();
    size_t rings = in.Count();
    for (size_t r = 0; r < rings; ++r) {
      in.Expect("RING");
      p.rings.push_back(ReadPoints(in, in.Count()));
    }
    polygons.push_back(std::move(p));
  }
  return polygons;
}

void Coverage::WritePolygons(const WriteDoor& door, const std::vector<Polygon>& polygons, GeometryForm form) const {
  RequireCoverageDoor(door);
  const fs::path file = FileOf(folder_, "pal.geo");
  const std::string holder = HolderOf(file, door.Shown());
  WriteFileAtomically(door, file, form == GeometryForm::Compact ? PolygonsCompact(polygons, holder) : PolygonsText(polygons, holder));
}

// The three flat arrays must agree: the polygons' ring counts sum to the number of ring sizes, and
// the ring sizes sum to the number of points; for example, polygons of 1 and 2 rings need 3 sizes,
// and sizes 5, 4, 4 need 13 points.
void Coverage::WritePolygons(const WriteDoor& door, const FlatPolygons& polygons) const {
  RequireCoverageDoor(door);
  size_t rings = 0, points = 0;
  for (const auto& p : polygons.polygons) rings += static_cast<size_t>(p.rings);
  for (int32_t n : polygons.ringSizes) points += static_cast<size_t>(n);
  if (rings != polygons.ringSizes.size() || points != polygons.points.size())
    throw WorkspaceError("Coverage " + Name() + ": the polygons do not hold all the rings and points");
  const fs::path file = FileOf(folder_, "pal.geo");
  const std::string holder = HolderOf(file, door.Shown());
  // All numbers are checked before the write starts, so a refused value leaves nothing written.
  for (const auto& p : polygons.polygons) {
    CheckFileNumber(p.area, holder);
    CheckFileNumber(p.perimeter, holder);
  }
  CheckFilePoints(polygons.points.data(), polygons.points.size(), holder);
  std::string header = "POLYGONS 2 " + std::to_string(polygons.polygons.size()) + ' ' + std::to_string(rings) + ' ' +
                       std::to_string(points) + '\n';
  // The header gives the polygon, ring and point counts; then the three arrays follow as raw
  // bytes, in that order.
  WriteFileAtomically(door, file, [&](const std::function<void(std::string_view)>& write) {
    write(header);
    write(Bytes(polygons.polygons));
    write(Bytes(polygons.ringSizes));
    write(Bytes(polygons.points));
  });
}

void Coverage::WritePolygons(const std::vector<Polygon>& polygons, DatasetUpdate& update) const {
  const fs::path file = FileOf(folder_, "pal.geo");
  update.Write(file, PolygonsText(polygons, HolderOf(file, Name())));
}

// The file "reg<subclass>.geo" is found without regard to case; regions have only the text form,
// version 1, with no compact branch.
std::vector<Region> Coverage::ReadRegions(std::string_view subclass) const {
  auto path = FindChild(folder_, "reg" + std::string(subclass) + ".geo");
  if (!path) return {};
  Reader in(*path);
  in.Expect("REGIONS");
  in.Expect("1");
  std::vector<Region> regions;
  while (!in.AtEnd()) {
    in.Expect("REGION");
    Region region;
    region.id = in.Integer();
    size_t polygons = in.Count();
    for (size_t p = 0; p < polygons; ++p) {
      in.Expect("POLYGON");
      size_t rings = in.Count();
      std::vector<std::vector<Point>> polygon;
      for (size_t r = 0; r < rings; ++r) {
        in.Expect("RING");
        polygon.push_back(ReadPoints(in, in.Count()));
      }
      region.polygons.push_back(std::move(polygon));
    }
    regions.push_back(std::move(region));
  }
  return regions;
}

namespace {

// Makes no size guess, so the buffer starts at TextOut's minimum and grows by doubling.
std::string RegionsText(const std::vector<Region>& regions, const std::string& holder) {
  TextOut out(holder);
  out << "REGIONS 1\n";
  for (const auto& region : regions) {
    out << "REGION " << region.id << ' ' << region.polygons.size() << '\n';
    for (const auto& polygon : region.polygons) {
      out << "POLYGON " << polygon.size() << '\n';
      for (const auto& ring : polygon) {
        out << "RING " << ring.size() << '\n';
        WritePoints(out, ring);
      }
    }
  }
  return out.Take();
}

}  // namespace

// The file name keeps the spelling of an existing region file, and the holder names the coverage
// as the door shows it.
void Coverage::WriteRegions(const WriteDoor& door, std::string_view subclass,
                            const std::vector<Region>& regions) const {
  RequireCoverageDoor(door);
  const fs::path file = FileOf(folder_, "reg" + std::string(subclass) + ".geo");
  WriteFileAtomically(door, file, RegionsText(regions, HolderOf(file, door.Shown())));
}

void Coverage::WriteRegions(std::string_view subclass, const std::vector<Region>& regions,
                            DatasetUpdate& update) const {
  const fs::path file = FileOf(folder_, "reg" + std::string(subclass) + ".geo");
  update.Write(file, RegionsText(regions, HolderOf(file, Name())));
}

// These check only that the file exists, not that it reads.
bool Coverage::HasArcs() const { return HasChild(folder_, "arc.geo"); }
bool Coverage::HasLabels() const { return HasChild(folder_, "lab.geo"); }
bool Coverage::HasPolygons() const { return HasChild(folder_, "pal.geo"); }

// A missing cov.txt gives empty settings; blank lines and lines whose first word starts with '#'
// are skipped; a trailing CR is dropped; the key is the first word, and the value is everything
// after the following blanks, trailing blanks included; for example, "  Units  meters " gives key
// "Units" and value "meters ".
CoverageSettings Coverage::ReadSettings() const {
  CoverageSettings settings;
  auto path = FindChild(folder_, "cov.txt");
  if (!path) return settings;
  std::istringstream in(ReadTextFile(*path));
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t b = line.find_first_not_of(" \t");
    if (b == std::string::npos || line[b] == '#') continue;
    size_t e = line.find_first_of(" \t", b);
    std::string key = line.substr(b, e == std::string::npos ? std::string::npos : e - b);
    std::string value;
    if (e != std::string::npos) {
      size_t v = line.find_first_not_of(" \t", e);
      if (v != std::string::npos) value = line.substr(v);
    }
    // A repeated key in the file replaces the earlier value through Set, keeping the first
    // spelling.
    settings.Set(key, value);
  }
  return settings;
}

namespace {
// One "key value" line for each pair, in stored order; an empty value leaves "key " with a
// trailing blank, which ReadSettings reads back as the same key with an empty value.
std::string SettingsText(const CoverageSettings& settings) {
  std::string text;
  for (const auto& [k, v] : settings.values) text += k + " " + v + "\n";
  return text;
}
}  // namespace

// Keeps the spelling of an existing cov.txt, else writes cov.txt in the coverage folder.
void Coverage::WriteSettings(const WriteDoor& door, const CoverageSettings& settings) const {
  RequireCoverageDoor(door);
  auto path = FindChild(folder_, "cov.txt");
  WriteFileAtomically(door, path ? *path : folder_ / "cov.txt", SettingsText(settings));
}

void Coverage::WriteSettings(const CoverageSettings& settings, DatasetUpdate& update) const {
  auto path = FindChild(folder_, "cov.txt");
  update.Write(path ? *path : folder_ / "cov.txt", SettingsText(settings));
}

// Reading the projection is left wholly to ReadProjectionFile on the coverage folder.
std::optional<std::vector<std::string>> Coverage::ReadProjection() const { return ReadProjectionFile(folder_); }

}  // namespace platform::workspace
