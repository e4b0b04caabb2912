#include "platform/host/GisData.h"

#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>

#include "CoverageTables.h"
#include "platform/files/Paths.h"
#include "platform/geometry/CoverageGeometry.h"
#include "platform/host/Names.h"
#include "platform/rt/Error.h"
#include "platform/rt/Numbers.h"
#include "platform/rt/Text.h"
#include "platform/workspace/Table.h"
#include "platform/workspace/Workspace.h"
#include "vmacnames/VmacNames.h"

namespace platform::host::gis {

namespace fs = std::filesystem;
namespace ws = platform::workspace;
using platform::rt::RuntimeError;
using platform::host::detail::ExtensionOf;
using platform::host::detail::FieldTypeOf;

namespace {

// A value of a numeric field as the workspace stores it ("0.002", blank for
// 0); a text that is no number counts as 0.
double FieldNumber(std::string_view text) { return rt::ReadFileNumber(text, rt::Blank::kZero).value_or(0.0); }

[[noreturn]] void Missing(std::string_view what, std::string_view where) {
  throw RuntimeError(platform::rt::kNoSuchDataset, std::string(what) + " does not exist in " + std::string(where) + ".", "GisData");
}

fs::path NativeFolder(std::string_view folder) {
  fs::path native;
  try {
    native = platform::files::ToNative(folder);
  } catch (const platform::rt::Error&) {
    platform::rt::Raise(platform::rt::kPathNotFound, "GisData");
  }
  std::error_code ec;
  if (!fs::is_directory(native, ec)) platform::rt::Raise(platform::rt::kPathNotFound, "GisData");
  return native;
}

int32_t ItemTypeOf(char letter) {
  switch (letter) {
    case 'D': return kItemDate;
    case 'I': return kItemInteger;
    case 'N': return kItemNumber;
    case 'B': return kItemBinary;
    case 'F': return kItemFloat;
    default: return kItemCharacter;
  }
}

bool IsNumericField(int32_t type) {
  return type == kFieldSmallInteger || type == kFieldInteger || type == kFieldSingle || type == kFieldDouble ||
         type == kFieldObjectId;
}

// The index of a field by name, by the engine's one fold of names (as it
// finds items: "höhe" is "HÖHE"); -1 when none.
int32_t FieldIndex(const std::vector<Field>& fields, std::string_view name) {
  for (size_t i = 0; i < fields.size(); ++i)
    if (vmacnames::SameItemName(fields[i].name, name)) return static_cast<int32_t>(i);
  return -1;
}

// A where clause "<field> <op> <number>" as a test of a row.
struct Condition {
  int32_t field = -1;
  std::string op;
  double value = 0;
};

std::optional<Condition> ParseWhere(const std::vector<Field>& fields, std::string_view where) {
  std::string text(where);
  size_t begin = text.find_first_not_of(' ');
  if (begin == std::string::npos) return std::nullopt;
  size_t opAt = text.find_first_of("<>=", begin);
  if (opAt == std::string::npos) platform::rt::Raise(platform::rt::kInvalidCall, "QueryFilter");
  size_t opEnd = text.find_first_not_of("<>=", opAt);
  std::string name = text.substr(begin, opAt - begin);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  Condition c;
  c.op = text.substr(opAt, opEnd == std::string::npos ? std::string::npos : opEnd - opAt);
  c.field = FieldIndex(fields, name);
  std::string number = opEnd == std::string::npos ? std::string() : text.substr(opEnd);
  const auto value = rt::ReadFileNumber(number);
  const bool numberOk = value.has_value();
  c.value = value.value_or(0.0);
  static const std::vector<std::string> ops = {"=", "<>", "<", "<=", ">", ">="};
  if (c.field < 0 || !numberOk || std::find(ops.begin(), ops.end(), c.op) == ops.end())
    platform::rt::Raise(platform::rt::kInvalidCall, "QueryFilter");
  return c;
}

bool Passes(const Condition& c, double v) {
  if (c.op == "=") return v == c.value;
  if (c.op == "<>") return v != c.value;
  if (c.op == "<") return v < c.value;
  if (c.op == "<=") return v <= c.value;
  if (c.op == ">") return v > c.value;
  return v >= c.value;
}

std::pair<std::string, std::string> SplitCoverageClass(std::string_view name) {
  size_t colon = name.find(':');
  if (colon == std::string_view::npos) return {std::string(name), {}};
  return {std::string(name.substr(0, colon)), std::string(name.substr(colon + 1))};
}

}  // namespace

// --- Rows and cursors.

const std::string& Row::Value(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= values.size()) platform::rt::Raise(platform::rt::kSubscriptOutOfRange);
  return values[index];
}

std::optional<Row> Cursor::NextRow() {
  if (next_ >= rows_.size()) return std::nullopt;
  return rows_[next_++];
}

int32_t Cursor::FindField(std::string_view name) const { return FieldIndex(fields_, name); }

// --- Tables. A table remembers its file; every read goes to the file,
// through the one table type (workspace::Table).

namespace {

// The fields before a table's items: its object id, and a feature class's shape.
std::vector<Field> LeadingFields(bool featureClass) {
  if (featureClass) return {{"FID", kFieldObjectId, 4, 0, 0, true}, {"Shape", kFieldGeometry, 0, 0, 0, true}};
  return {{"ObjectID", kFieldObjectId, 4, 0, 0, true}};
}

std::vector<Field> FieldsOf(const ws::Table& table, bool featureClass) {
  std::vector<Field> fields = LeadingFields(featureClass);
  for (const auto& item : table.Items())
    fields.push_back({item.name, FieldTypeOf(item), item.width, item.outputWidth, item.decimals, false});
  return fields;
}

std::vector<Item> ItemsOf(const ws::Table& table) {
  std::vector<Item> items;
  for (const auto& item : table.Items())
    items.push_back({item.name, ItemTypeOf(item.type), item.width, item.outputWidth, item.decimals, item.IsRedefined()});
  return items;
}

// file_ is "<table file>" or, for a feature class without an attribute
// table, "geometry:<coverage folder>:<class>".
bool IsGeometryOnly(const std::string& file) { return file.rfind("geometry:", 0) == 0; }

// The items of a table from its file's head alone, whatever its records;
// none for a feature class without an attribute table.
ws::Table HeadOf(const std::string& file) { return IsGeometryOnly(file) ? ws::Table() : ws::Table::ReadItems(file); }

// What a table holds: its fields, its table (no items for a feature class
// without an attribute table), the records a search sees (indexes from 0,
// in order) and, for polygon and region classes, the shapes by feature number.
struct TableContent {
  std::vector<Field> fields;
  size_t leading = 1;  // the fields before the items
  ws::Table table;
  std::vector<size_t> records;
  bool withShapes = false;
  std::map<long, Shape> shapes;
  int numberItem = -1;  // the item that pairs a record with its shape; by position without one
};

TableContent ReadContent(const std::string& file, bool featureClass) {
  TableContent content;
  content.leading = featureClass ? 2 : 1;
  size_t count = 0;
  if (IsGeometryOnly(file)) {
    std::string rest = file.substr(9);
    size_t colon = rest.rfind(':');
    ws::Coverage coverage(rest.substr(0, colon));
    std::string cls = rt::UCase(rest.substr(colon + 1));
    count = cls == "ARC" ? coverage.ReadArcs().size()
            : cls == "POLYGON" ? coverage.ReadPolygons().size()
                               : coverage.ReadLabels().size();
  } else {
    content.table = ws::Table::Read(file);
    count = content.table.Rows();
  }
  content.fields = FieldsOf(content.table, featureClass);
  content.records.resize(count);
  for (size_t r = 0; r < count; ++r) content.records[r] = r;
  return content;
}

// A field's value of a record as a number: the object id, 0 for the shape,
// the item's number (0 for a blank or a text that is no number).
double NumberOf(const TableContent& content, size_t record, int32_t field) {
  if (field == 0) return static_cast<double>(record + 1);
  if (static_cast<size_t>(field) < content.leading) return 0;
  return content.table.Number(record, static_cast<size_t>(field) - content.leading).value_or(0.0);
}

// The feature number of a record: its number item's value, or its position.
long FeatureNumber(const TableContent& content, size_t record, int item) {
  return item >= 0 ? std::lround(content.table.Number(record, static_cast<size_t>(item)).value_or(0.0))
                   : static_cast<long>(record + 1);
}

// A record as a row: its values as text in field order, and its shape.
Row RowOf(const TableContent& content, size_t record) {
  Row row;
  row.values.reserve(content.fields.size());
  row.values.push_back(std::to_string(record + 1));
  if (content.leading == 2) row.values.emplace_back();
  if (record < content.table.Rows())
    for (size_t i = 0; i < content.table.ItemCount(); ++i) row.values.push_back(content.table.Value(record, i));
  if (content.withShapes) {
    auto it = content.shapes.find(FeatureNumber(content, record, content.numberItem));
    if (it != content.shapes.end()) row.shape = it->second;
  }
  return row;
}

std::vector<Row> RowsOf(const TableContent& content, const std::vector<size_t>& records) {
  std::vector<Row> rows;
  rows.reserve(records.size());
  for (size_t r : records) rows.push_back(RowOf(content, r));
  return rows;
}

// The shapes of a polygon or region class, paired with its records by the
// feature number item ("<COVER>#" of polygons, "<SUB>#" of regions) or, in a
// table without it, by position.
void AttachShapes(TableContent& content, const std::string& coverageFolder, const std::string& className) {
  if (coverageFolder.empty()) return;
  ws::Coverage coverage(coverageFolder);
  std::string upper = rt::UCase(className);
  std::string numberItem;
  if (upper == "POLYGON") {
    for (auto& p : coverage.ReadPolygons()) content.shapes[p.id] = Shape{std::move(p.rings)};
    numberItem = rt::UCase(coverage.Name()) + "#";
  } else if (upper.rfind("REGION.", 0) == 0) {
    std::string subclass = className.substr(7);
    for (auto& r : coverage.ReadRegions(subclass)) content.shapes[r.id] = std::move(r.polygons);
    numberItem = rt::UCase(subclass) + "#";
  } else {
    return;
  }
  content.withShapes = true;
  content.numberItem = content.table.FindItem(numberItem);
}

// The label class of a coverage stands for its label points: of the records
// of its attribute table only those whose feature number ("<COVER>#") a
// label point carries; a polygon without a label point has none. Without a
// feature number item every record stays.
void KeepLabelledRows(TableContent& content, const std::string& coverageFolder, const std::string& className) {
  if (coverageFolder.empty() || rt::UCase(className) != "LABEL" || content.records.empty()) return;
  ws::Coverage coverage(coverageFolder);
  const int numberItem = content.table.FindItem(rt::UCase(coverage.Name()) + "#");
  if (numberItem < 0) return;
  std::set<long> labelled;
  if (coverage.HasLabels())
    for (const auto& label : coverage.ReadLabels()) labelled.insert(label.id);
  std::vector<size_t> kept;
  for (size_t r : content.records)
    if (labelled.count(FeatureNumber(content, r, numberItem))) kept.push_back(r);
  content.records = std::move(kept);
}

// What a table holds, its label class narrowed to the label points.
TableContent ReadRows(const std::string& file, bool featureClass, const std::string& coverageFolder,
                      const std::string& className) {
  TableContent content = ReadContent(file, featureClass);
  if (featureClass && !IsGeometryOnly(file)) KeepLabelledRows(content, coverageFolder, className);
  return content;
}

// The records that pass the filter, in order.
std::vector<size_t> Filtered(const TableContent& content, const QueryFilter* filter) {
  if (!filter) return content.records;
  auto condition = ParseWhere(content.fields, filter->whereClause);
  if (!condition) return content.records;
  std::vector<size_t> records;
  for (size_t r : content.records)
    if (Passes(*condition, NumberOf(content, r, condition->field))) records.push_back(r);
  return records;
}

}  // namespace

// Fields and items are read from the head of the file alone: a lookup costs
// the same for ten records as for a million.
std::vector<Field> Table::Fields() const { return FieldsOf(HeadOf(file_), featureClass_); }

int32_t Table::FindField(std::string_view name) const {
  const std::vector<Field> leading = LeadingFields(featureClass_);
  if (int32_t index = FieldIndex(leading, name); index >= 0) return index;
  const int item = HeadOf(file_).FindItem(name);
  return item < 0 ? -1 : static_cast<int32_t>(leading.size()) + item;
}

std::vector<Item> Table::Items() const { return ItemsOf(HeadOf(file_)); }

int32_t Table::FindItem(std::string_view name) const { return HeadOf(file_).FindItem(name); }

int32_t Table::RowCount(const QueryFilter* filter) const {
  return static_cast<int32_t>(Filtered(ReadRows(file_, featureClass_, coverageFolder_, className_), filter).size());
}

Cursor Table::Search(const QueryFilter* filter) const {
  auto content = ReadRows(file_, featureClass_, coverageFolder_, className_);
  AttachShapes(content, coverageFolder_, className_);
  auto rows = RowsOf(content, Filtered(content, filter));
  return Cursor(std::move(content.fields), std::move(rows));
}

Cursor Table::Search(const SpatialFilter& filter) const {
  auto content = ReadRows(file_, featureClass_, coverageFolder_, className_);
  AttachShapes(content, coverageFolder_, className_);
  if (FieldIndex(content.fields, filter.geometryField) < 0) platform::rt::Raise(platform::rt::kInvalidCall, "SpatialFilter");
  std::vector<Row> rows;
  try {
    for (size_t r : Filtered(content, &filter)) {
      Row row = RowOf(content, r);
      if (platform::geometry::ShapesRelate(row.shape, filter.geometry, filter.spatialRel)) rows.push_back(std::move(row));
    }
  } catch (const platform::geometry::GeometryError& e) {
    throw RuntimeError(platform::rt::kInvalidCall, e.what(), "SpatialFilter");
  }
  return Cursor(std::move(content.fields), std::move(rows));
}

int32_t Table::RowCount(const SpatialFilter& filter) const {
  auto cursor = Search(filter);
  int32_t n = 0;
  while (cursor.NextRow()) ++n;
  return n;
}

Cursor SortTable(const Table& table, const QueryFilter* filter, std::string_view field, bool ascending) {
  auto content = ReadRows(table.file_, table.featureClass_, table.coverageFolder_, table.className_);
  const std::vector<size_t> records = Filtered(content, filter);
  const int32_t index = FieldIndex(content.fields, field);
  if (index < 0) platform::rt::Raise(platform::rt::kInvalidCall, "TableSort");
  std::vector<Row> rows = RowsOf(content, records);
  std::vector<size_t> order(rows.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  if (IsNumericField(content.fields[index].type)) {
    std::vector<double> keys(records.size());
    for (size_t i = 0; i < keys.size(); ++i) keys[i] = NumberOf(content, records[i], index);
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return ascending ? keys[a] < keys[b] : keys[b] < keys[a]; });
  } else {
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      const std::string& x = rows[a].values[index];
      const std::string& y = rows[b].values[index];
      return ascending ? x < y : y < x;
    });
  }
  std::vector<Row> sorted;
  sorted.reserve(rows.size());
  for (size_t i : order) sorted.push_back(std::move(rows[i]));
  return Cursor(std::move(content.fields), std::move(sorted));
}

// --- Coverages.

double CoverageDataset::Tolerance(int32_t kind) const {
  static const char* names[] = {"", "fuzzy", "tic_match", "edit", "dangle", "node_snap", "weed", "grain", "snap"};
  auto settings = ws::Coverage(folder_).ReadSettings();
  std::optional<std::string> value;
  if (kind >= 1 && kind <= 8) value = settings.Get(std::string("tolerance_") + names[kind]);
  if (!value) value = settings.Get("tolerance_" + std::to_string(kind));
  return value ? FieldNumber(*value) : 0.0;
}

std::optional<SpatialReference> CoverageDataset::GetSpatialReference() const {
  auto lines = ws::ReadProjectionFile(folder_);
  if (!lines) return std::nullopt;
  SpatialReference sr;
  std::string projection, zone, units, zunits = "NO";
  for (const auto& line : *lines) {
    size_t end = line.find_first_of(" \t");
    std::string key = rt::UCase(line.substr(0, end));
    std::string value;
    if (end != std::string::npos) {
      size_t from = line.find_first_not_of(" \t", end);
      if (from != std::string::npos) value = line.substr(from);
      while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r')) value.pop_back();
    }
    if (key == "PROJECTION") projection = value;
    else if (key == "ZONE") zone = value;
    else if (key == "UNITS") units = value;
    else if (key == "ZUNITS") zunits = value;
    else if (key == "PARAMETERS") break;
  }
  sr.zUnit = zunits;
  if (rt::SameText(projection, "GEOGRAPHIC")) {
    sr.kind = SpatialReference::Kind::Geographic;
    sr.name = "GEOGRAPHIC";
    sr.angularUnit = units.empty() ? "DD" : units;
  } else if (!projection.empty()) {
    sr.kind = SpatialReference::Kind::Projected;
    sr.name = zone.empty() ? projection : projection + " Zone " + zone;
    sr.linearUnit = units;
  }
  return sr;
}

CoverageWorkspace CoverageWorkspace::Open(std::string_view folder, long) {
  CoverageWorkspace w;
  w.path_ = std::string(folder);
  w.native_ = NativeFolder(folder).string();
  return w;
}

Table CoverageWorkspace::OpenTable(std::string_view name) const {
  Table t;
  t.name_ = std::string(name);
  auto [coverName, className] = SplitCoverageClass(name);
  if (className.empty()) {
    ws::Workspace workspace(native_);
    auto file = workspace.FindInfoTable(name);
    if (!file) Missing("The table " + std::string(name), path_);
    t.file_ = file->string();
    return t;
  }
  auto folder = ws::FindChild(native_, coverName);
  std::string extension = ExtensionOf(className);
  if (!folder || extension.empty() || !ws::Coverage::IsCoverage(*folder)) Missing("The table " + std::string(name), path_);
  // Found as the engine finds it: a stand-alone "<cover>.<ext>" of the info
  // folder first, else the coverage's own.
  auto file = ws::FindCoverageTable(ws::Coverage(*folder), extension);
  if (!file) Missing("The table " + std::string(name), path_);
  t.file_ = file->string();
  t.featureClass_ = true;
  t.coverageFolder_ = folder->string();
  t.className_ = className;
  return t;
}

Table CoverageWorkspace::OpenFeatureClass(std::string_view name) const {
  auto [coverName, className] = SplitCoverageClass(name);
  auto folder = ws::FindChild(native_, coverName);
  if (className.empty() || !folder || !ws::Coverage::IsCoverage(*folder))
    Missing("The feature class " + std::string(name), path_);
  ws::Coverage coverage(*folder);
  std::string extension = ExtensionOf(className);
  if (!extension.empty() && coverage.HasTable(extension)) {
    Table t = OpenTable(name);
    return t;
  }
  std::string upper = rt::UCase(className);
  bool geometry = (upper == "ARC" && coverage.HasArcs()) || (upper == "POLYGON" && coverage.HasPolygons()) ||
                  ((upper == "POINT" || upper == "LABEL") && coverage.HasLabels());
  if (!geometry) Missing("The feature class " + std::string(name), path_);
  Table t;
  t.name_ = std::string(name);
  t.featureClass_ = true;
  t.file_ = "geometry:" + folder->string() + ":" + className;
  t.coverageFolder_ = folder->string();
  t.className_ = className;
  return t;
}

CoverageDataset CoverageWorkspace::OpenCoverage(std::string_view name) const {
  auto folder = ws::FindChild(native_, name);
  if (!folder || !ws::Coverage::IsCoverage(*folder)) Missing("The coverage " + std::string(name), path_);
  CoverageDataset c;
  c.name_ = std::string(name);
  c.folder_ = folder->string();
  auto extent = ws::Coverage(*folder).ReadExtent();
  c.xmin_ = extent.xmin;
  c.ymin_ = extent.ymin;
  c.xmax_ = extent.xmax;
  c.ymax_ = extent.ymax;
  return c;
}

std::vector<std::string> CoverageWorkspace::CoverageNames() const { return ws::Workspace(native_).Coverages(); }
std::vector<std::string> CoverageWorkspace::InfoTableNames() const { return ws::Workspace(native_).InfoTables(); }

CoverageDataset OpenCoverageName(const com::Ptr<com::IDispatch>& name) {
  auto dataset = name.As<IDatasetName>();
  auto workspace = dataset ? dataset->get_WorkspaceName().As<IWorkspaceName>() : com::Ptr<IWorkspaceName>();
  if (!dataset || !workspace || dataset->get_Type() != kDatasetFeatureDataset ||
      !rt::SameText(workspace->get_WorkspaceFactoryProgID(), kCoverageWorkspaceFactory))
    platform::rt::Raise(platform::rt::kTypeMismatch, "GisData");
  return CoverageWorkspace::Open(workspace->get_PathName()).OpenCoverage(dataset->get_Name());
}

// --- Rasters and TINs.

std::pair<double, double> RasterDataset::BandStatistics(int32_t band) const {
  if (band < 1 || band > bandCount || !statistics || band != 1)
    throw RuntimeError(platform::rt::kInvalidCall, "The raster " + name + " keeps no statistics for that band.",
                       "GisData");
  return *statistics;
}

bool RasterWorkspace::IsWorkspace(std::string_view folder) {
  try {
    NativeFolder(folder);
    return true;
  } catch (const platform::rt::RuntimeError&) {  // default: unmapped
    return false;  // a folder that does not exist or that no drive maps
  }
}

RasterWorkspace RasterWorkspace::Open(std::string_view folder, long) {
  RasterWorkspace w;
  w.native_ = NativeFolder(folder).string();
  return w;
}

RasterDataset RasterWorkspace::OpenRasterDataset(std::string_view name) const {
  RasterDataset r;
  r.name = std::string(name);
  if (auto folder = ws::FindChild(native_, name); folder && ws::Grid::IsGrid(*folder)) {
    ws::Grid grid = ws::Grid::Read(*folder);
    r.isInteger = grid.isInteger;
    r.cellSizeX = r.cellSizeY = grid.cellSize;
    r.statistics = grid.ValueRange();
    return r;
  }
  // An image of the workspace by its file's name, with or without its extension.
  for (const std::string& file : ws::Workspace(native_).Images()) {
    const fs::path path = fs::path(native_) / file;
    if (rt::SameText(file, name) || rt::SameText(path.stem().string(), name)) {
      auto image = ws::ImageInfo::Read(path);
      r.bandCount = image.nbands;
      return r;
    }
  }
  Missing("The raster " + std::string(name), native_);
}

bool TinWorkspace::IsWorkspace(std::string_view folder) { return RasterWorkspace::IsWorkspace(folder); }

TinWorkspace TinWorkspace::Open(std::string_view folder, long) {
  TinWorkspace w;
  w.native_ = NativeFolder(folder).string();
  return w;
}

bool TinWorkspace::IsTin(std::string_view name) const {
  auto folder = ws::FindChild(native_, name);
  return folder && ws::Tin::IsTin(*folder);
}

}  // namespace platform::host::gis
