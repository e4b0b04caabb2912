#include "platform/workspace/Workspace.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

#include "ReadWhole.h"
#include "platform/workspace/AtomicFile.h"
#include "platform/workspace/DatasetUpdate.h"
#include "platform/workspace/WriteDoor.h"
#include "platform/rt/Numbers.h"
#include "platform/rt/Shown.h"

namespace platform::workspace {

std::string UserNameError(std::string_view name) {
  return "Invalid name '" + std::string(name) + "': names starting with \".\" are the workspace's own";
}

namespace {

bool LessNoCase(const std::string& a, const std::string& b) {
  std::string la = LowerName(a), lb = LowerName(b);
  return la != lb ? la < lb : a < b;
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && SameName(text.substr(text.size() - suffix.size()), suffix);
}

// A dataset or table name is one path component: no separators, not "." or
// "..", and not starting with "." (those are the workspace's own: staging
// folders and temporaries, removed as leftovers).
void CheckName(std::string_view name) {
  if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string_view::npos ||
      name.find('\0') != std::string_view::npos)
    throw WorkspaceError("Invalid name '" + std::string(name) + "'");
  if (name[0] == '.') throw WorkspaceError(UserNameError(name));
}

bool IsFile(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool IsFolder(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

// A number word as Num writes it (a leading '+' is allowed too); nullopt for
// anything else.
std::optional<double> NumberWord(std::string_view w) {
  if (!w.empty() && w[0] == '+') w.remove_prefix(1);
  double v = 0;
  auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
  if (w.empty() || ec != std::errc() || end != w.data() + w.size()) return std::nullopt;
  return v;
}

bool IsBlank(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// Reads whitespace-separated words of a whole file, with the file name for
// errors. Words are views into the file's one buffer.
class Reader {
 public:
  Reader(const fs::path& file) : file_(file), content_(ReadTextFile(file)), text_(content_.Text()) {}
  std::string_view Word() {
    SkipBlanks();
    if (at_ == text_.size()) throw Error("unexpected end of file");
    size_t start = at_;
    while (at_ < text_.size() && !IsBlank(text_[at_])) ++at_;
    return text_.substr(start, at_ - start);
  }
  void Expect(std::string_view keyword) {
    std::string_view w = Word();
    if (w != keyword) throw Error("expected " + std::string(keyword) + ", found " + rt::ShownToken(w));
  }
  double Number() {
    // Read where it stands; a word that is not all number is looked at again.
    SkipBlanks();
    const char* first = text_.data() + at_;
    const char* last = text_.data() + text_.size();
    double v = 0;
    auto [end, ec] = std::from_chars(first, last, v);
    if (ec == std::errc() && end != first && (end == last || IsBlank(*end)) && std::isfinite(v)) {
      at_ = static_cast<size_t>(end - text_.data());
      return v;
    }
    std::string_view w = Word();
    auto word = NumberWord(w);
    if (!word || !std::isfinite(*word)) throw Error("expected a number, found " + rt::ShownToken(w));
    return *word;
  }
  int Integer() {
    double v = Number();
    if (v != std::floor(v) || v < -2147483648.0 || v > 2147483647.0) throw Error("expected a whole number");
    return static_cast<int>(v);
  }
  size_t Count() {
    int v = Integer();
    if (v < 0 || v > 50000000) throw Error("bad count");
    return static_cast<size_t>(v);
  }
  bool AtEnd() {
    SkipBlanks();
    return at_ == text_.size();
  }
  // Characters not yet read.
  size_t Left() const { return text_.size() - at_; }
  // What follows the end of the current line, all of it (the numbers of a
  // compact file).
  std::string_view Rest() {
    while (at_ < text_.size() && text_[at_] != '\n') {
      if (!IsBlank(text_[at_])) throw Error("expected the end of the header line");
      ++at_;
    }
    if (at_ == text_.size()) throw Error("unexpected end of file");
    std::string_view rest = text_.substr(at_ + 1);
    at_ = text_.size();
    return rest;
  }
  WorkspaceError Error(const std::string& why) const { return WorkspaceError(file_.string() + ": " + why); }

 private:
  void SkipBlanks() {
    while (at_ < text_.size() && IsBlank(text_[at_])) ++at_;
  }
  fs::path file_;
  TextFileContent content_;
  std::string_view text_;
  size_t at_ = 0;
};

// The text of a file being written, in one growing buffer; words and
// numbers are put straight into it.
class TextOut {
 public:
  explicit TextOut(size_t expected = 0) { text_.resize(std::max<size_t>(expected, 256)); }
  TextOut& operator<<(std::string_view word) {
    std::memcpy(Room(word.size()), word.data(), word.size());
    used_ += word.size();
    return *this;
  }
  TextOut& operator<<(char c) {
    *Room(1) = c;
    ++used_;
    return *this;
  }
  TextOut& operator<<(long long value) { return Format(value); }
  TextOut& operator<<(int value) { return Format(static_cast<long long>(value)); }
  TextOut& operator<<(size_t value) { return Format(static_cast<long long>(value)); }
  // The shortest text in plain decimal notation that reads back as the same
  // double ("0.1", "500000", never "5e+05"; 0 never "-0"): these files are
  // read by people and other programs too.
  TextOut& operator<<(double value) {
    char* at = Room(rt::kPlainDecimalBuffer);
    used_ = static_cast<size_t>(rt::PlainDecimalTo(value, at) - text_.data());
    return *this;
  }
  std::string Take() {
    text_.resize(used_);
    return std::move(text_);
  }
  size_t Size() const { return used_; }
  // Hands the text so far to write and starts again, keeping the room.
  void HandTo(const std::function<void(std::string_view)>& write) {
    if (used_ > 0) write({text_.data(), used_});
    used_ = 0;
  }

 private:
  static constexpr size_t kNumber = 32;  // room for a whole number's text
  char* Room(size_t n) {
    if (used_ + n > text_.size()) text_.resize(std::max(text_.size() * 2, used_ + n));
    return text_.data() + used_;
  }
  template <class T>
  TextOut& Format(T value) {
    char* at = Room(kNumber);
    auto [end, ec] = std::to_chars(at, at + kNumber, value);
    if (ec == std::errc()) used_ = static_cast<size_t>(end - text_.data());
    return *this;
  }
  std::string text_;
  size_t used_ = 0;
};

void WritePoints(TextOut& out, const std::vector<Point>& points) {
  for (const auto& p : points) out << p.x << ' ' << p.y << '\n';
}

std::vector<Point> ReadPoints(Reader& in, size_t n) {
  std::vector<Point> points;
  points.reserve(std::min(n, in.Left() / 4));  // a point takes four characters at least
  for (size_t i = 0; i < n; ++i) {
    Point p;
    p.x = in.Number();
    p.y = in.Number();
    points.push_back(p);
  }
  return points;
}

// Room for the text of n points, as a first guess.
size_t PointsText(size_t n) { return n * 40; }


// ---- The compact form of geometry files ----
//
// A text header line ("ARCS 2 <arcs> <points>") and then the records in
// binary: 32-bit integers and IEEE 754 doubles, little-endian, packed.

static_assert(std::endian::native == std::endian::little, "the compact geometry form is written little-endian");

class BinaryOut {
 public:
  BinaryOut(std::string header, size_t bytes) : text_(std::move(header)) {
    at_ = text_.size();
    text_.resize(at_ + bytes);
  }
  void Int(int32_t v) { Put(&v, sizeof v); }
  void Count(size_t v) { Int(static_cast<int32_t>(v)); }
  void Double(double v) { Put(&v, sizeof v); }
  void Points(const std::vector<Point>& points) {
    static_assert(sizeof(Point) == 2 * sizeof(double), "a point is x and y");
    if (!points.empty()) Put(points.data(), points.size() * sizeof(Point));
  }
  std::string Take() { return std::move(text_); }

 private:
  void Put(const void* data, size_t n) {
    std::memcpy(text_.data() + at_, data, n);
    at_ += n;
  }
  std::string text_;
  size_t at_ = 0;
};

// Reads the records of a compact file, checking that they fill it exactly.
class BinaryIn {
 public:
  BinaryIn(Reader& in, std::string_view data, size_t expected) : in_(in), data_(data) {
    if (data.size() != expected) throw in.Error("the records do not fill the file");
  }
  int32_t Int() {
    int32_t v;
    Get(&v, sizeof v);
    return v;
  }
  size_t Count(size_t most) {
    int32_t v = Int();
    if (v < 0 || static_cast<size_t>(v) > most) throw in_.Error("bad count");
    return static_cast<size_t>(v);
  }
  double Double() {
    double v;
    Get(&v, sizeof v);
    if (!std::isfinite(v)) throw in_.Error("a number is not finite");
    return v;
  }
  std::vector<Point> Points(size_t n) {
    std::vector<Point> points(n);
    if (n) Get(points.data(), n * sizeof(Point));
    for (const auto& p : points)
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) throw in_.Error("a number is not finite");
    return points;
  }

 private:
  void Get(void* out, size_t n) {
    std::memcpy(out, data_.data() + at_, n);  // the size was checked as a whole
    at_ += n;
  }
  Reader& in_;
  std::string_view data_;
  size_t at_ = 0;
};

constexpr size_t kArcRecord = 6 * 4 + 8, kPolygonRecord = 2 * 4 + 2 * 8, kRingRecord = 4, kLabelRecord = 2 * 4 + 2 * 8,
                 kPointRecord = 2 * 8;

std::string ArcsCompact(const std::vector<Arc>& arcs) {
  size_t points = 0;
  for (const auto& a : arcs) points += a.points.size();
  std::string header = "ARCS 2 " + std::to_string(arcs.size()) + ' ' + std::to_string(points) + '\n';
  BinaryOut out(std::move(header), arcs.size() * kArcRecord + points * kPointRecord);
  for (const auto& a : arcs) {
    out.Int(a.id);
    out.Int(a.fromNode);
    out.Int(a.toNode);
    out.Int(a.leftPolygon);
    out.Int(a.rightPolygon);
    out.Count(a.points.size());
    out.Double(a.length);
  }
  for (const auto& a : arcs) out.Points(a.points);
  return out.Take();
}

std::vector<Arc> ArcsFromCompact(Reader& in) {
  size_t count = in.Count(), points = in.Count();
  BinaryIn data(in, in.Rest(), count * kArcRecord + points * kPointRecord);
  std::vector<Arc> arcs(count);
  std::vector<size_t> sizes(count);
  size_t left = points;
  for (size_t k = 0; k < count; ++k) {
    Arc& a = arcs[k];
    a.id = data.Int();
    a.fromNode = data.Int();
    a.toNode = data.Int();
    a.leftPolygon = data.Int();
    a.rightPolygon = data.Int();
    sizes[k] = data.Count(left);
    left -= sizes[k];
    a.length = data.Double();
  }
  if (left != 0) throw in.Error("the arcs do not hold all the points");
  for (size_t k = 0; k < count; ++k) arcs[k].points = data.Points(sizes[k]);
  return arcs;
}

std::string PolygonsCompact(const std::vector<Polygon>& polygons) {
  size_t rings = 0, points = 0;
  for (const auto& p : polygons) {
    rings += p.rings.size();
    for (const auto& r : p.rings) points += r.size();
  }
  std::string header =
      "POLYGONS 2 " + std::to_string(polygons.size()) + ' ' + std::to_string(rings) + ' ' + std::to_string(points) + '\n';
  BinaryOut out(std::move(header), polygons.size() * kPolygonRecord + rings * kRingRecord + points * kPointRecord);
  for (const auto& p : polygons) {
    out.Int(p.id);
    out.Count(p.rings.size());
    out.Double(p.area);
    out.Double(p.perimeter);
  }
  for (const auto& p : polygons)
    for (const auto& r : p.rings) out.Count(r.size());
  for (const auto& p : polygons)
    for (const auto& r : p.rings) out.Points(r);
  return out.Take();
}

std::vector<Polygon> PolygonsFromCompact(Reader& in) {
  size_t count = in.Count(), rings = in.Count(), points = in.Count();
  BinaryIn data(in, in.Rest(), count * kPolygonRecord + rings * kRingRecord + points * kPointRecord);
  std::vector<Polygon> polygons(count);
  size_t ringsLeft = rings, pointsLeft = points;
  for (auto& p : polygons) {
    p.id = data.Int();
    size_t n = data.Count(ringsLeft);
    ringsLeft -= n;
    p.rings.resize(n);
    p.area = data.Double();
    p.perimeter = data.Double();
  }
  if (ringsLeft != 0) throw in.Error("the polygons do not hold all the rings");
  std::vector<size_t> sizes;
  sizes.reserve(rings);
  for (size_t r = 0; r < rings; ++r) {
    sizes.push_back(data.Count(pointsLeft));
    pointsLeft -= sizes.back();
  }
  if (pointsLeft != 0) throw in.Error("the rings do not hold all the points");
  size_t r = 0;
  for (auto& p : polygons)
    for (auto& ring : p.rings) ring = data.Points(sizes[r++]);
  return polygons;
}

std::string LabelsCompact(const std::vector<Label>& labels) {
  BinaryOut out("LABELS 2 " + std::to_string(labels.size()) + '\n', labels.size() * kLabelRecord);
  for (const auto& l : labels) {
    out.Int(l.id);
    out.Int(0);
    out.Double(l.point.x);
    out.Double(l.point.y);
  }
  return out.Take();
}

std::vector<Label> LabelsFromCompact(Reader& in) {
  size_t count = in.Count();
  BinaryIn data(in, in.Rest(), count * kLabelRecord);
  std::vector<Label> labels(count);
  for (auto& l : labels) {
    l.id = data.Int();
    data.Int();
    l.point.x = data.Double();
    l.point.y = data.Double();
  }
  return labels;
}

// The flat records are the compact file's records as they are.
static_assert(sizeof(ArcRecord) == kArcRecord && offsetof(ArcRecord, points) == 20 && offsetof(ArcRecord, length) == 24,
              "an arc record is laid out as in the file");
static_assert(sizeof(PolygonRecord) == kPolygonRecord && offsetof(PolygonRecord, area) == 8,
              "a polygon record is laid out as in the file");

template <class T>
std::string_view Bytes(const std::vector<T>& values) {
  return {reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T)};
}

// The version word of a geometry file: true for the compact form (2), false
// for words (1).
bool CompactVersion(Reader& in) {
  std::string_view version = in.Word();
  if (version == "1") return false;
  if (version == "2") return true;
  throw in.Error("expected version 1 or 2, found " + rt::ShownToken(version));
}

bool IsStackFolder(const fs::path& folder) { return IsFile(folder / "stk.tdf"); }

InfoTable ExtentTable(const Extent& e) {
  InfoTable t;
  for (const char* name : {"XMIN", "YMIN", "XMAX", "YMAX"}) t.AddItem(Item{name, 8, 18, 'F', 5});
  size_t r = t.AddRecord();
  t.SetNumber(r, 0, e.xmin);
  t.SetNumber(r, 1, e.ymin);
  t.SetNumber(r, 2, e.xmax);
  t.SetNumber(r, 3, e.ymax);
  return t;
}

}  // namespace

double PathLength(const std::vector<Point>& points) {
  double length = 0;
  for (size_t i = 1; i < points.size(); ++i)
    length += std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y);
  return length;
}

std::optional<fs::path> FindChild(const fs::path& folder, std::string_view name) {
  // The system calls cut a name at a NUL ("\0x" would name the folder
  // itself), and ".", ".." or a separator would reach past the folder's children.
  if (name.empty() || name == "." || name == ".." || name.find_first_of(std::string_view("\0/", 2)) != name.npos)
    return std::nullopt;
  std::error_code ec;
  fs::path exact = folder / std::string(name);
  if (fs::exists(exact, ec)) return exact;
  fs::directory_iterator it(folder, ec), end;
  if (ec) return std::nullopt;
  for (; it != end; it.increment(ec)) {
    if (ec) break;
    if (SameName(it->path().filename().string(), name)) return it->path();
  }
  return std::nullopt;
}

std::optional<std::string> CoverageSettings::Get(std::string_view key) const {
  for (const auto& [k, v] : values)
    if (SameName(k, key)) return v;
  return std::nullopt;
}

void CoverageSettings::Set(std::string_view key, std::string value) {
  for (auto& [k, v] : values)
    if (SameName(k, key)) {
      v = std::move(value);
      return;
    }
  values.emplace_back(LowerName(key), std::move(value));
}

// ---- Coverage ----

Coverage::Coverage(fs::path folder) : folder_(std::move(folder)) { CompletePendingUpdate(folder_); }

bool Coverage::IsCoverage(const fs::path& folder) {
  return IsFolder(folder) && FindChild(folder, "tic.tdf") && FindChild(folder, "bnd.tdf");
}

Coverage Coverage::Create(const fs::path& folder, const Extent& extent) {
  std::error_code ec;
  if (fs::exists(folder, ec)) throw WorkspaceError(folder.filename().string() + " already exists");
  if (!fs::create_directory(folder, ec) || ec)
    throw WorkspaceError("Cannot create " + ShownPath(folder) + (ec ? ": " + ec.message() : std::string()));
  Coverage coverage(folder);
  InfoTable tic;
  tic.AddItem(Item{"IDTIC", 4, 5, 'B', 0});
  tic.AddItem(Item{"XTIC", 8, 18, 'F', 5});
  tic.AddItem(Item{"YTIC", 8, 18, 'F', 5});
  coverage.WriteTable("tic", tic);
  coverage.WriteExtent(extent);
  return coverage;
}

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

InfoTable Coverage::ReadTable(std::string_view extension) const {
  CheckName(extension);
  auto path = FindCoverageTable(*this, extension);
  if (!path) throw WorkspaceError("Coverage " + Name() + " has no " + LowerName(extension) + " table");
  return InfoTable::Read(*path);
}

void Coverage::WriteTable(std::string_view extension, const InfoTable& table) const {
  CheckName(extension);
  auto path = FindCoverageTable(*this, extension);
  table.Write(path ? *path : folder_ / (LowerName(extension) + ".tdf"));
}

bool Coverage::DeleteTable(std::string_view extension) const {
  CheckName(extension);
  // Every file of the table goes: a stand-alone one and the coverage's own.
  bool deleted = false;
  while (auto path = FindCoverageTable(*this, extension)) {
    DeleteTableFile(WriteDoor::DatasetFile(*path, Name() + "." + LowerName(extension), "delete"));
    deleted = true;
  }
  return deleted;
}


std::vector<std::string> Coverage::TableExtensions() const { return TablesOfDataset(folder_); }

std::vector<std::string> Coverage::Subclasses(std::string_view prefix) const {
  std::vector<std::string> out;
  std::error_code ec;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (!EndsWithNoCase(name, ".tdf")) continue;
    std::string stem = name.substr(0, name.size() - 4);
    if (stem.size() > prefix.size() && SameName(stem.substr(0, prefix.size()), prefix))
      out.push_back(stem.substr(prefix.size()));
  }
  for (const auto& table : FilesOfDataset(folder_).standAlone) {
    const std::string& ext = table.extension;
    if (ext.size() > prefix.size() && SameName(std::string_view(ext).substr(0, prefix.size()), prefix))
      out.push_back(ext.substr(prefix.size()));
  }
  std::sort(out.begin(), out.end(), LessNoCase);
  out.erase(std::unique(out.begin(), out.end(), [](const std::string& a, const std::string& b) { return SameName(a, b); }),
            out.end());
  return out;
}

Extent Coverage::ReadExtent() const {
  InfoTable t = ReadTable("bnd");
  Extent e;
  if (t.records.empty()) return e;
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

void Coverage::WriteExtent(const Extent& extent) const { WriteTable("bnd", ExtentTable(extent)); }

std::vector<Arc> Coverage::ReadArcs() const {
  auto path = FindChild(folder_, "arc.geo");
  if (!path) return {};
  Reader in(*path);
  in.Expect("ARCS");
  if (CompactVersion(in)) return ArcsFromCompact(in);
  std::vector<Arc> arcs;
  while (!in.AtEnd()) {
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
void ArcsText(const std::vector<Arc>& arcs, const std::function<void(std::string_view)>& write) {
  constexpr size_t kPiece = size_t{1} << 20;
  TextOut out(kPiece + 4096);
  out << "ARCS 1\n";
  for (const auto& a : arcs) {
    out << "ARC " << a.id << ' ' << a.fromNode << ' ' << a.toNode << ' ' << a.leftPolygon << ' ' << a.rightPolygon << ' '
        << a.length << ' ' << a.points.size() << '\n';
    for (const auto& p : a.points) {
      out << p.x << ' ' << p.y << '\n';
      if (out.Size() >= kPiece) out.HandTo(write);
    }
  }
  out.HandTo(write);
}

std::string PolygonsText(const std::vector<Polygon>& polygons) {
  size_t points = 0;
  for (const auto& p : polygons) {
    points += 2;
    for (const auto& ring : p.rings) points += ring.size() + 1;
  }
  TextOut out(PointsText(points));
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

}  // namespace

void Coverage::WriteArcs(const std::vector<Arc>& arcs, GeometryForm form) const {
  if (form == GeometryForm::Compact)
    WriteFileAtomically(FileOf(folder_, "arc.geo"), ArcsCompact(arcs));
  else
    WriteFileAtomically(FileOf(folder_, "arc.geo"), [&](const std::function<void(std::string_view)>& write) { ArcsText(arcs, write); });
}

void Coverage::WriteArcs(const std::vector<ArcRecord>& arcs, const std::function<void(const PointSink&)>& points) const {
  size_t count = 0;
  for (const auto& a : arcs) count += static_cast<size_t>(a.points);
  std::string header = "ARCS 2 " + std::to_string(arcs.size()) + ' ' + std::to_string(count) + '\n';
  WriteFileAtomically(FileOf(folder_, "arc.geo"), [&](const std::function<void(std::string_view)>& write) {
    write(header);
    write(Bytes(arcs));
    size_t given = 0;
    points([&](const Point* p, size_t n) {
      given += n;
      if (given > count) return;
      write({reinterpret_cast<const char*>(p), n * sizeof(Point)});
    });
    if (given != count) throw WorkspaceError("Coverage " + Name() + ": the arcs do not hold all the points");
  });
}

void Coverage::WriteArcs(const std::vector<Arc>& arcs, DatasetUpdate& update) const {
  update.Write(FileOf(folder_, "arc.geo"), [&arcs](const std::function<void(std::string_view)>& write) { ArcsText(arcs, write); });
}

void Coverage::WriteExtent(const Extent& extent, DatasetUpdate& update) const {
  update.Write(FileOf(folder_, "bnd.tdf"), ExtentTable(extent).Format());
}

std::vector<Label> Coverage::ReadLabels() const {
  auto path = FindChild(folder_, "lab.geo");
  if (!path) return {};
  Reader in(*path);
  in.Expect("LABELS");
  if (CompactVersion(in)) return LabelsFromCompact(in);
  std::vector<Label> labels;
  while (!in.AtEnd()) {
    Label l;
    l.id = in.Integer();
    l.point.x = in.Number();
    l.point.y = in.Number();
    labels.push_back(l);
  }
  return labels;
}

namespace {

std::string LabelsText(const std::vector<Label>& labels) {
  TextOut out(PointsText(labels.size() + 1));
  out << "LABELS 1\n";
  for (const auto& l : labels) out << l.id << ' ' << l.point.x << ' ' << l.point.y << '\n';
  return out.Take();
}

}  // namespace

void Coverage::WriteLabels(const std::vector<Label>& labels, GeometryForm form) const {
  WriteFileAtomically(FileOf(folder_, "lab.geo"), form == GeometryForm::Compact ? LabelsCompact(labels) : LabelsText(labels));
}

void Coverage::WriteLabels(const std::vector<Label>& labels, DatasetUpdate& update) const {
  update.Write(FileOf(folder_, "lab.geo"), LabelsText(labels));
}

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

void Coverage::WritePolygons(const std::vector<Polygon>& polygons, GeometryForm form) const {
  WriteFileAtomically(FileOf(folder_, "pal.geo"),
                      form == GeometryForm::Compact ? PolygonsCompact(polygons) : PolygonsText(polygons));
}

void Coverage::WritePolygons(const FlatPolygons& polygons) const {
  size_t rings = 0, points = 0;
  for (const auto& p : polygons.polygons) rings += static_cast<size_t>(p.rings);
  for (int32_t n : polygons.ringSizes) points += static_cast<size_t>(n);
  if (rings != polygons.ringSizes.size() || points != polygons.points.size())
    throw WorkspaceError("Coverage " + Name() + ": the polygons do not hold all the rings and points");
  std::string header = "POLYGONS 2 " + std::to_string(polygons.polygons.size()) + ' ' + std::to_string(rings) + ' ' +
                       std::to_string(points) + '\n';
  WriteFileAtomically(FileOf(folder_, "pal.geo"), [&](const std::function<void(std::string_view)>& write) {
    write(header);
    write(Bytes(polygons.polygons));
    write(Bytes(polygons.ringSizes));
    write(Bytes(polygons.points));
  });
}

void Coverage::WritePolygons(const std::vector<Polygon>& polygons, DatasetUpdate& update) const {
  update.Write(FileOf(folder_, "pal.geo"), PolygonsText(polygons));
}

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

void Coverage::WriteRegions(std::string_view subclass, const std::vector<Region>& regions) const {
  TextOut out;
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
  WriteFileAtomically(FileOf(folder_, "reg" + std::string(subclass) + ".geo"), out.Take());
}

bool Coverage::HasArcs() const { return FindChild(folder_, "arc.geo").has_value(); }
bool Coverage::HasLabels() const { return FindChild(folder_, "lab.geo").has_value(); }
bool Coverage::HasPolygons() const { return FindChild(folder_, "pal.geo").has_value(); }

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
    settings.Set(key, value);
  }
  return settings;
}

namespace {
std::string SettingsText(const CoverageSettings& settings) {
  std::string text;
  for (const auto& [k, v] : settings.values) text += k + " " + v + "\n";
  return text;
}
}  // namespace

void Coverage::WriteSettings(const CoverageSettings& settings) const {
  auto path = FindChild(folder_, "cov.txt");
  WriteFileAtomically(path ? *path : folder_ / "cov.txt", SettingsText(settings));
}

void Coverage::WriteSettings(const CoverageSettings& settings, DatasetUpdate& update) const {
  auto path = FindChild(folder_, "cov.txt");
  update.Write(path ? *path : folder_ / "cov.txt", SettingsText(settings));
}

std::optional<std::vector<std::string>> Coverage::ReadProjection() const { return ReadProjectionFile(folder_); }

namespace {

// What a folder is, when it is a dataset's or an info folder ("coverage
// roads", "the info folder of ws"); its entries are read once.
std::optional<std::string> DatasetFolderKind(const fs::path& folder) {
  const std::string name = folder.filename().string();
  if (SameName(name, "info") && Workspace::IsWorkspace(folder.parent_path()))
    return "the info folder of " + folder.parent_path().filename().string();
  bool tic = false, bnd = false, grid = false, tin = false, stack = false;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (entry.size() != 7 && entry.size() != 11) continue;
    tic = tic || SameName(entry, "tic.tdf");
    bnd = bnd || SameName(entry, "bnd.tdf");
    grid = grid || SameName(entry, "w001001.tdf");
    tin = tin || SameName(entry, "tin.tdf");
    stack = stack || (SameName(entry, "stk.tdf") && it->is_regular_file(ec));
  }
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
  // Each folder above the file, up to the root: a dataset's files lie in its
  // folder, and no one else's files lie anywhere below it.
  fs::path folder = FolderAbove(file);
  while (true) {
    if (auto kind = DatasetFolderKind(folder)) return kind;
    fs::path up = folder.parent_path();
    if (up.empty() || up == folder) return std::nullopt;
    folder = up;
  }
}

void CheckOutputFile(const fs::path& file, std::string_view shown, bool mayReplace) {
  const std::string named(shown);
  if (auto dataset = DatasetOfFile(file)) throw WorkspaceError("Cannot write " + named + ": it would lie in " + *dataset);
  std::error_code ec;
  auto existing = fs::exists(file, ec) ? std::optional<fs::path>(file) : FindChild(file.parent_path(), file.filename().string());
  if (existing && fs::is_directory(*existing, ec)) {
    const auto kind = DatasetFolderKind(*existing);
    throw WorkspaceError("Cannot write " + named + ": it is a folder" + (kind ? " (" + *kind + ")" : std::string()));
  }
  if (std::string why = DanglingLinkReason(file); !why.empty()) throw WorkspaceError("Cannot write " + named + ": " + why);
  if (existing && ImageInfo::IsImage(*existing))
    throw WorkspaceError("Cannot write " + named + ": it is image " + existing->filename().string());
  if (existing && !mayReplace) throw WorkspaceError(named + " already exists");
  if (std::string why = FileReadOnlyReason(file); !why.empty()) throw WorkspaceError("Cannot write " + named + ": " + why);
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

DatasetFiles FilesOfDataset(const fs::path& folder) {
  DatasetFiles files;
  files.folder = folder;
  const std::string name = folder.filename().string();
  const fs::path parent = folder.parent_path();
  if (name.empty() || name[0] == '.' || !(Coverage::IsCoverage(folder) || Grid::IsGrid(folder)) ||
      !Workspace::IsWorkspace(parent))
    return files;
  auto info = FindChild(parent, "info");
  const std::string prefix = name + ".";
  std::error_code ec;
  for (fs::directory_iterator it(*info, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (entry.size() <= prefix.size() + 4 || !EndsWithNoCase(entry, ".tdf") || !SameName(entry.substr(0, prefix.size()), prefix))
      continue;
    // "a.b.aat" is table aat of dataset "a.b", never table "b.aat" of "a".
    std::string extension = entry.substr(prefix.size(), entry.size() - prefix.size() - 4);
    if (extension.find('.') != std::string::npos || IsTemporaryName(entry) || !it->is_regular_file(ec)) continue;
    files.standAlone.push_back({std::move(extension), it->path()});
  }
  std::sort(files.standAlone.begin(), files.standAlone.end(),
            [](const StandAloneTable& a, const StandAloneTable& b) { return LessNoCase(a.extension, b.extension); });
  return files;
}

std::vector<std::string> TablesOfDataset(const fs::path& folder) {
  std::vector<std::string> out;
  // A folder that is no grid is read as a coverage's.
  const bool grid = Grid::IsGrid(folder);
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (!EndsWithNoCase(name, ".tdf") || name.size() <= 4 || !it->is_regular_file(ec)) continue;
    std::string ext = LowerName(name.substr(0, name.size() - 4));
    if (grid ? ext == "vat" : ext != "prj" && ext != "w001001") out.push_back(ext);
  }
  for (const auto& table : FilesOfDataset(folder).standAlone) out.push_back(LowerName(table.extension));
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

void CopyDatasetFiles(const fs::path& from, const fs::path& to, std::string_view shown) {
  const std::string fail = "Cannot copy " + std::string(shown) + ": ";
  DatasetFiles files = FilesOfDataset(from);
  std::error_code ec;
  fs::copy(from, to, fs::copy_options::recursive, ec);
  if (ec) throw WorkspaceError(fail + ec.message());
  for (const auto& table : files.standAlone) {
    const std::string extension = LowerName(table.extension);
    // The folder's own table of that extension, whatever its case, gives way.
    if (auto own = FindChild(to, extension + ".tdf")) fs::remove(*own, ec);
    fs::copy_file(table.file, to / (extension + ".tdf"), fs::copy_options::overwrite_existing, ec);
    if (ec) throw WorkspaceError(fail + "table " + std::string(shown) + "." + table.extension + ": " + ec.message());
  }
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
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (check(it->path())) return why;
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
  const bool info = SameName(dataset.filename().string(), "info");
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
  std::vector<fs::path> tables;
  for (const auto& table : FilesOfDataset(folder).standAlone) tables.push_back(table.file);
  RemoveDataset(folder, tables, door.Shown());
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

// ---- Grid ----

std::optional<std::pair<double, double>> Grid::ValueRange() const {
  std::optional<std::pair<double, double>> range;
  for (const auto& c : cells) {
    if (!c) continue;
    if (!range)
      range = std::make_pair(*c, *c);
    else
      range = std::make_pair(std::min(range->first, *c), std::max(range->second, *c));
  }
  return range;
}

bool Grid::IsGrid(const fs::path& folder) { return IsFolder(folder) && FindChild(folder, "w001001.tdf"); }

Grid Grid::Read(const fs::path& folder) {
  CompletePendingUpdate(folder);
  auto path = FindChild(folder, "w001001.tdf");
  if (!path) throw WorkspaceError(folder.filename().string() + " is not a grid");
  Reader in(*path);
  in.Expect("GRID");
  in.Expect("1");
  Grid g;
  in.Expect("TYPE");
  std::string type = LowerName(in.Word());
  if (type != "integer" && type != "float") throw in.Error("TYPE is INTEGER or FLOAT");
  g.isInteger = type == "integer";
  in.Expect("CELLSIZE");
  g.cellSize = in.Number();
  if (!(g.cellSize > 0)) throw in.Error("CELLSIZE must be above 0");
  in.Expect("ORIGIN");
  g.xmin = in.Number();
  g.ymin = in.Number();
  in.Expect("SIZE");
  g.ncols = static_cast<int>(in.Count());
  g.nrows = static_cast<int>(in.Count());
  if (static_cast<double>(g.ncols) * g.nrows > 50000000) throw in.Error("grid too large");
  in.Expect("CELLS");
  g.cells.reserve(static_cast<size_t>(g.ncols) * g.nrows);
  for (long i = 0; i < static_cast<long>(g.ncols) * g.nrows; ++i) {
    std::string_view w = in.Word();
    if (w == "*") {
      g.cells.push_back(std::nullopt);
    } else {
      auto v = NumberWord(w);
      if (!v) throw in.Error("bad cell value " + rt::ShownToken(w));
      g.cells.push_back(*v);
    }
  }
  return g;
}

void Grid::Write(const fs::path& folder) const {
  if (cells.size() != static_cast<size_t>(ncols) * static_cast<size_t>(nrows))
    throw WorkspaceError("Grid cells do not match its size");
  std::error_code ec;
  fs::create_directories(folder, ec);
  TextOut out(cells.size() * 12);
  out << "GRID 1\nTYPE " << (isInteger ? "INTEGER" : "FLOAT") << "\nCELLSIZE " << cellSize << "\nORIGIN " << xmin
      << ' ' << ymin << "\nSIZE " << ncols << ' ' << nrows << "\nCELLS\n";
  for (int r = 0; r < nrows; ++r) {
    for (int c = 0; c < ncols; ++c) {
      const auto& v = cells[static_cast<size_t>(r) * ncols + c];
      if (c) out << ' ';
      if (v)
        out << *v;
      else
        out << '*';
    }
    out << '\n';
  }
  WriteFileAtomically(folder / "w001001.tdf", out.Take());
}

// ---- TIN ----

bool Tin::IsTin(const fs::path& folder) { return IsFolder(folder) && FindChild(folder, "tin.tdf"); }

Tin Tin::Read(const fs::path& folder) {
  auto path = FindChild(folder, "tin.tdf");
  if (!path) throw WorkspaceError(folder.filename().string() + " is not a TIN");
  Reader in(*path);
  in.Expect("TIN");
  in.Expect("1");
  Tin t;
  while (!in.AtEnd()) {
    Node n;
    n.x = in.Number();
    n.y = in.Number();
    n.z = in.Number();
    t.nodes.push_back(n);
  }
  return t;
}

void Tin::Write(const fs::path& folder) const {
  std::error_code ec;
  fs::create_directories(folder, ec);
  TextOut out(nodes.size() * 60);
  out << "TIN 1\n";
  for (const auto& n : nodes) out << n.x << ' ' << n.y << ' ' << n.z << '\n';
  WriteFileAtomically(folder / "tin.tdf", out.Take());
}

// ---- Images ----

bool ImageInfo::IsImage(const fs::path& file) {
  if (!IsFile(file)) return false;
  std::string ext = LowerName(file.extension().string());
  for (const char* known : {".img", ".tif", ".tiff", ".bil", ".bip", ".bsq", ".jpg", ".bmp", ".sid", ".gis", ".lan", ".rlc"})
    if (ext == known) return true;
  return false;
}

ImageInfo ImageInfo::Read(const fs::path& file) {
  ImageInfo info;
  std::istringstream in;
  try {
    in.str(ReadTextFile(file));
  } catch (const WorkspaceError&) {
    return info;  // an image that cannot be read has no head to tell
  }
  std::string word;
  if (in >> word && word == "IMAGE") {
    long c = 0, r = 0, b = 0;
    if (in >> c >> r >> b && c >= 0 && r >= 0 && b > 0 && c < 1e9 && r < 1e9 && b < 1e6) {
      info.ncols = static_cast<int>(c);
      info.nrows = static_cast<int>(r);
      info.nbands = static_cast<int>(b);
    }
  }
  return info;
}

// ---- Workspace ----

bool Workspace::IsWorkspace(const fs::path& folder) {
  if (!IsFolder(folder)) return false;
  auto info = FindChild(folder, "info");
  return info && IsFolder(*info);
}

Workspace Workspace::Create(const fs::path& folder) {
  std::error_code ec;
  if (IsWorkspace(folder)) throw WorkspaceError(folder.string() + " is a workspace already");
  if (fs::exists(folder, ec) && !IsFolder(folder)) throw WorkspaceError(folder.string() + " is a file");
  // A workspace goes where a text file may: never inside a dataset or an
  // info folder, and into no read-only folder, whoever the user is.
  if (auto dataset = DatasetOfFile(folder / "info"))
    throw WorkspaceError("Cannot create " + folder.string() + ": it would lie in " + *dataset);
  fs::path made = folder;
  while (!made.empty() && !fs::exists(made, ec) && made.has_relative_path()) made = made.parent_path();
  if (!made.empty() && made != folder && IsFolder(made))
    if (std::string why = ReadOnlyReason(made / "x"); !why.empty())
      throw WorkspaceError("Cannot create " + folder.string() + ": " + why);
  if (IsFolder(folder))
    if (std::string why = ReadOnlyReason(folder / "info"); !why.empty())
      throw WorkspaceError("Cannot create " + folder.string() + ": " + why);
  fs::create_directories(folder / "info", ec);
  if (ec) throw WorkspaceError("Cannot create " + folder.string() + ": " + ec.message());
  return Workspace(folder);
}

std::vector<std::string> Workspace::Folders(bool (*test)(const fs::path&)) const {
  std::vector<std::string> out;
  std::error_code ec;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec))
    // A hidden folder is no dataset (new ones are written in ".<name>.part-..." first).
    if (it->is_directory(ec) && it->path().filename().string()[0] != '.' && !DeletionPending(it->path()) &&
        test(it->path()))
      out.push_back(it->path().filename().string());
  std::sort(out.begin(), out.end(), LessNoCase);
  return out;
}

std::vector<std::string> Workspace::Coverages() const { return Folders(&Coverage::IsCoverage); }
std::vector<std::string> Workspace::Grids() const { return Folders(&Grid::IsGrid); }
std::vector<std::string> Workspace::Tins() const { return Folders(&Tin::IsTin); }
std::vector<std::string> Workspace::Stacks() const { return Folders(&IsStackFolder); }

std::vector<std::string> Workspace::Images() const {
  std::vector<std::string> out;
  std::error_code ec;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec))
    if (ImageInfo::IsImage(it->path())) out.push_back(it->path().filename().string());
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
  std::stable_sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) { return LowerName(a) < LowerName(b); });
  out.erase(std::unique(out.begin(), out.end(), [](const std::string& a, const std::string& b) { return SameName(a, b); }), out.end());
  return out;
}

std::vector<std::string> Workspace::InfoTables() const {
  std::vector<std::string> out;
  auto info = FindChild(folder_, "info");
  if (!info) return out;
  std::error_code ec;
  for (fs::directory_iterator it(*info, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.size() > 4 && EndsWithNoCase(name, ".tdf") && it->is_regular_file(ec)) out.push_back(name.substr(0, name.size() - 4));
  }
  // The tables of a dataset that is being deleted, or whose deletion a dead
  // process left switched, are gone with it.
  std::set<std::string> datasets, deleted;
  for (const auto& name : out)
    if (size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) datasets.insert(name.substr(0, dot));
  for (const auto& dataset : datasets)
    if (DeletionPending(folder_ / dataset)) deleted.insert(dataset);
  if (!deleted.empty())
    out.erase(std::remove_if(out.begin(), out.end(),
                             [&](const std::string& name) {
                               const size_t dot = name.rfind('.');
                               return dot != std::string::npos && dot > 0 && deleted.count(name.substr(0, dot)) > 0;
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
  if (SameName(extension, "vat"))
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

InfoTable Workspace::ReadInfoTable(std::string_view name) const {
  auto path = FindInfoTable(name);
  if (!path) throw WorkspaceError("INFO table " + std::string(name) + " does not exist");
  return InfoTable::Read(*path);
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
      return path ? *path : coverage.Folder() / (LowerName(extension) + ".tdf");
    }
    if (SameName(extension, "vat"))
      if (auto grid = FindGrid(dataset)) return *grid / "vat.tdf";
  }
  auto info = FindChild(folder_, "info");
  if (!info || !IsFolder(*info)) throw WorkspaceError(folder_.string() + " is not a workspace");
  return *info / (std::string(name) + ".tdf");
}

void Workspace::WriteInfoTable(std::string_view name, const InfoTable& table) const {
  table.Write(InfoTablePathForWriting(name));
}

bool Workspace::DeleteInfoTable(std::string_view name) const {
  auto path = FindInfoTable(name);
  if (!path) return false;
  DeleteTableFile(WriteDoor::DatasetFile(*path, name, "delete"));
  return true;
}

}  // namespace platform::workspace
