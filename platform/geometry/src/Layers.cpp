#include "Layers.h"

#include "platform/workspace/DatasetUpdate.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <unordered_map>

namespace platform::geometry::detail {

using workspace::Arc;
using workspace::Coverage;
using workspace::InfoTable;
using workspace::Item;
using workspace::SameName;

std::string ItemPrefix(std::string_view cover) {
  std::string out(cover);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

namespace {

Item IdItem(const std::string& name) { return Item{name, 4, 5, 'B', 0}; }

std::vector<std::string> StandardNames(std::string_view cover, FeatureClass cls) {
  std::string p = ItemPrefix(cover);
  if (cls == FeatureClass::Poly) return {"AREA", "PERIMETER", p + "#", p + "-ID"};
  return {"FNODE#", "TNODE#", "LPOLY#", "RPOLY#", "LENGTH", p + "#", p + "-ID"};
}

bool IsStandard(const std::vector<std::string>& names, std::string_view item) {
  for (const auto& n : names)
    if (SameName(n, item)) return true;
  return false;
}

// Reads a table through workspace errors turned into geometry errors.
template <class F>
auto Guard(const std::string& what, F f) -> decltype(f()) {
  try {
    return f();
  } catch (const workspace::WorkspaceError& e) {
    throw GeometryError(what + ": " + e.what());
  }
}

// Reads the attribute table of a layer and pairs features with records;
// drop(k) tells whether a feature without a record may be left out.
void AttachTable(Layer& layer, const Coverage& cov, const char* extension, FeatureClass cls) {
  const std::string& name = layer.name;
  std::string what = "the " + std::string(extension) + " table of " + name;
  if (auto table = ReadCoverageTable(cov, extension)) {
    layer.table = std::move(*table);
  } else {
    layer.table = cls == FeatureClass::Poly ? NewPolygonTable(name) : NewArcTable(name);
    for (int n : layer.numbers) {
      size_t r = layer.table.AddRecord();
      layer.table.SetNumber(r, 2 + (cls == FeatureClass::Line ? 3 : 0), n);
      layer.table.SetNumber(r, 3 + (cls == FeatureClass::Line ? 3 : 0), n);
    }
  }
  auto records = FeatureRecords(layer.table, name, layer.numbers, what);
  int idItem = layer.table.FindItem(ItemPrefix(name) + "-ID");
  int areaItem = cls == FeatureClass::Poly ? layer.table.FindItem("AREA") : -1;
  Layer kept;
  for (size_t k = 0; k < layer.geoms.size(); ++k) {
    long r = records[k];
    if (r < 0) continue;  // the outside polygon, or a feature the table does not hold
    if (areaItem >= 0 && layer.table.Number(static_cast<size_t>(r), areaItem).value_or(0) < 0) continue;
    kept.geoms.push_back(std::move(layer.geoms[k]));
    kept.numbers.push_back(layer.numbers[k]);
    int id = layer.numbers[k];
    if (idItem >= 0) id = static_cast<int>(std::lround(layer.table.Number(static_cast<size_t>(r), idItem).value_or(id)));
    kept.ids.push_back(id);
    kept.records.push_back(static_cast<size_t>(r));
  }
  layer.geoms = std::move(kept.geoms);
  layer.numbers = std::move(kept.numbers);
  layer.ids = std::move(kept.ids);
  layer.records = std::move(kept.records);
  layer.baseItems = 0;
  auto standard = StandardNames(name, cls);
  for (const auto& item : layer.table.items)
    if (IsStandard(standard, item.name)) ++layer.baseItems;
}

}  // namespace

std::vector<long> FeatureRecords(const InfoTable& table, std::string_view cover, const std::vector<int>& numbers,
                                 const std::string& what) {
  std::vector<long> out(numbers.size(), -1);
  int numberItem = table.FindItem(ItemPrefix(cover) + "#");
  if (numberItem >= 0 && table.items[numberItem].IsNumeric()) {
    std::map<long, long> recordOf;
    for (size_t r = 0; r < table.records.size(); ++r)
      recordOf.emplace(std::lround(table.Number(r, numberItem).value_or(0)), static_cast<long>(r));
    for (size_t k = 0; k < numbers.size(); ++k) {
      auto it = recordOf.find(numbers[k]);
      if (it != recordOf.end()) out[k] = it->second;
    }
    return out;
  }
  if (table.records.size() != numbers.size())
    throw GeometryError("The " + what + " has " + std::to_string(table.records.size()) + " records for " +
                        std::to_string(numbers.size()) + " features");
  for (size_t k = 0; k < numbers.size(); ++k) out[k] = static_cast<long>(k);
  return out;
}

workspace::Coverage OpenCoverage(const fs::path& folder) {
  if (!Coverage::IsCoverage(folder)) throw GeometryError("Coverage " + folder.filename().string() + " does not exist");
  return Coverage(folder);
}

std::optional<fs::path> CoverageTableFile(const Coverage& cov, std::string_view extension) {
  return workspace::FindCoverageTable(cov, extension);
}

std::optional<InfoTable> ReadCoverageTable(const Coverage& cov, std::string_view extension) {
  auto file = CoverageTableFile(cov, extension);
  if (!file) return std::nullopt;
  return Guard("Coverage " + cov.Name(), [&] { return InfoTable::Read(*file); });
}

Layer ReadPolygons(const Geos& geos, const fs::path& folder) {
  Coverage cov = OpenCoverage(folder);
  Layer layer;
  layer.name = cov.Name();
  layer.cls = FeatureClass::Poly;
  if (!cov.HasPolygons()) throw GeometryError("Coverage " + layer.name + " has no polygons");
  auto polygons = Guard("Coverage " + layer.name, [&] { return cov.ReadPolygons(); });
  std::vector<const workspace::Polygon*> shaped;
  for (const auto& p : polygons)
    if (!p.rings.empty()) shaped.push_back(&p);  // the outside polygon has no rings
  for (const workspace::Polygon* p : shaped) layer.numbers.push_back(p->id);
  layer.geoms.resize(shaped.size());
  AttachTable(layer, cov, "pat", FeatureClass::Poly);
  // Geometry is made and checked only for the polygons that are features.
  std::map<int, const workspace::Polygon*> byNumber;
  for (const workspace::Polygon* p : shaped) byNumber.emplace(p->id, p);
  for (size_t k = 0; k < layer.numbers.size(); ++k) {
    const workspace::Polygon& p = *byNumber.at(layer.numbers[k]);
    std::string which = "Polygon " + std::to_string(p.id) + " of " + layer.name;
    Geom g;
    try {
      g = MakePolygon(geos, p.rings);
    } catch (const GeometryError& e) {
      throw GeometryError(which + ": " + e.what());
    }
    std::string why = InvalidReason(geos, g.get());
    if (!why.empty()) throw GeometryError(which + " is not valid: " + why);
    layer.geoms[k] = std::move(g);
  }
  return layer;
}

Layer ReadLines(const Geos& geos, const fs::path& folder) {
  Coverage cov = OpenCoverage(folder);
  Layer layer;
  layer.name = cov.Name();
  layer.cls = FeatureClass::Line;
  if (!cov.HasArcs()) throw GeometryError("Coverage " + layer.name + " has no arcs");
  auto arcs = Guard("Coverage " + layer.name, [&] { return cov.ReadArcs(); });
  layer.geoms.reserve(arcs.size());
  for (size_t k = 0; k < arcs.size(); ++k) {
    try {
      layer.geoms.push_back(MakeLine(geos, arcs[k].points));
    } catch (const GeometryError& e) {
      throw GeometryError("Arc " + std::to_string(arcs[k].id) + " of " + layer.name + ": " + e.what());
    }
    layer.numbers.push_back(arcs[k].id);
  }
  AttachTable(layer, cov, "aat", FeatureClass::Line);
  return layer;
}

Carried CarriedItems(const Layer& layer, const std::vector<std::string>& skipNames, bool withIds, bool withMeasures) {
  Carried carried;
  std::string prefix = ItemPrefix(layer.name);
  auto standard = StandardNames(layer.name, layer.cls);
  auto taken = [&](const std::string& name) {
    for (const auto& s : skipNames)
      if (SameName(s, name)) return true;
    for (const auto& i : carried.items)
      if (SameName(i.name, name)) return true;
    return false;
  };
  auto add = [&](Item item, int source) {
    if (taken(item.name)) return;
    item.start = 0;
    carried.items.push_back(std::move(item));
    carried.source.push_back(source);
  };
  if (withMeasures && layer.cls == FeatureClass::Poly) {
    for (size_t i = 0; i < layer.table.items.size(); ++i) {
      const Item& item = layer.table.items[i];
      if (SameName(item.name, "AREA") || SameName(item.name, "PERIMETER")) add(item, static_cast<int>(i));
    }
  }
  if (withIds) {
    add(IdItem(prefix + "#"), -1);
    add(IdItem(prefix + "-ID"), -2);
  }
  for (size_t i = 0; i < layer.table.items.size(); ++i) {
    const Item& item = layer.table.items[i];
    if (IsStandard(standard, item.name) || item.IsRedefined()) continue;
    add(item, static_cast<int>(i));
  }
  return carried;
}

// ---------------------------------------------------------------- staging

StagedCoverage::StagedCoverage(const fs::path& target) : target_(target), cover_(fs::path()) {
  fs::path parent = target.parent_path();
  std::error_code ec;
  if (!fs::is_directory(parent, ec)) throw GeometryError("Workspace " + parent.string() + " does not exist");
  std::string name = target.filename().string();
  if (name.empty() || name.find_first_of("/\\ ") != std::string::npos) throw GeometryError("Invalid coverage name '" + name + "'");
  if (fs::exists(target, ec) || workspace::FindChild(parent, name))
    throw GeometryError(name + " already exists");
  staging_ = workspace::StagingFolder(target);
  fs::remove_all(staging_, ec);
  try {
    cover_ = Coverage::Create(staging_);
  } catch (const workspace::WorkspaceError& e) {
    throw GeometryError(std::string("Cannot create ") + name + ": " + e.what());
  }
}

StagedCoverage::~StagedCoverage() {
  if (committed_) return;
  std::error_code ec;
  fs::remove_all(staging_, ec);
}

void StagedCoverage::Commit() {
  try {
    workspace::PublishDataset(staging_, target_);
  } catch (const workspace::WorkspaceError& e) {
    throw GeometryError(e.what());
  }
  committed_ = true;
}

// ---------------------------------------------------------------- writing

void NumberNodes(std::vector<Arc>& arcs) {
  std::map<std::pair<double, double>, int> nodes;
  auto number = [&](const workspace::Point& p) {
    auto [it, added] = nodes.emplace(std::make_pair(p.x, p.y), static_cast<int>(nodes.size()) + 1);
    return it->second;
  };
  for (auto& a : arcs) {
    if (a.points.empty()) continue;
    a.fromNode = number(a.points.front());
    a.toNode = number(a.points.back());
  }
}

namespace {

workspace::Extent ExtentOf(const Geos& geos, const std::vector<OutFeature>& features) {
  workspace::Extent e;
  bool first = true;
  for (const auto& f : features) {
    double xmin, ymin, xmax, ymax;
    if (!GEOSGeom_getXMin_r(geos, f.geom.get(), &xmin) || !GEOSGeom_getYMin_r(geos, f.geom.get(), &ymin) ||
        !GEOSGeom_getXMax_r(geos, f.geom.get(), &xmax) || !GEOSGeom_getYMax_r(geos, f.geom.get(), &ymax))
      continue;
    if (first) {
      e = {xmin, ymin, xmax, ymax};
      first = false;
    } else {
      e = {std::min(e.xmin, xmin), std::min(e.ymin, ymin), std::max(e.xmax, xmax), std::max(e.ymax, ymax)};
    }
  }
  return e;
}

// The boundary arcs of a set of polygons. Every ring is walked with its
// polygon on the left; a segment that two polygons share with the same end
// points is one arc piece with a polygon on each side (0 where there is
// none). Runs of segments between nodes (vertices met by other than two
// segments) with the same polygons on both sides make one arc.
std::vector<Arc> PolygonArcs(const Geos& geos, const std::vector<const GEOSGeometry*>& polygons) {
  struct PointHash {
    size_t operator()(const std::pair<double, double>& p) const {
      return std::hash<double>()(p.first) * 1000003u ^ std::hash<double>()(p.second);
    }
  };
  std::unordered_map<std::pair<double, double>, int, PointHash> vertexIds;
  std::vector<workspace::Point> vertices;
  auto vertexId = [&](const workspace::Point& p) {
    auto [it, added] = vertexIds.emplace(std::make_pair(p.x, p.y), static_cast<int>(vertices.size()));
    if (added) vertices.push_back(p);
    return it->second;
  };
  // Rings as vertex ids, each turned so that its polygon lies on the left.
  struct Ring {
    int polygon;
    std::vector<int> ids;  // closed: last == first
  };
  std::vector<Ring> rings;
  for (size_t k = 0; k < polygons.size(); ++k) {
    auto all = PolygonRings(geos, polygons[k]);
    for (size_t r = 0; r < all.size(); ++r) {
      auto& pts = all[r];
      if (pts.size() < 4) continue;
      double twiceArea = 0;
      for (size_t i = 0; i + 1 < pts.size(); ++i) twiceArea += pts[i].x * pts[i + 1].y - pts[i + 1].x * pts[i].y;
      bool counterClockwise = twiceArea > 0;
      if (counterClockwise != (r == 0)) std::reverse(pts.begin(), pts.end());
      Ring ring{static_cast<int>(k + 1), {}};
      for (const auto& p : pts) ring.ids.push_back(vertexId(p));
      rings.push_back(std::move(ring));
    }
  }
  // Polygons on each side of each undirected segment, and vertex degrees.
  auto key = [](int a, int b) { return (static_cast<uint64_t>(std::min(a, b)) << 32) | static_cast<uint32_t>(std::max(a, b)); };
  std::unordered_map<uint64_t, std::vector<int>> sides;  // polygons having the segment, in ring order
  std::vector<int> degree(vertices.size(), 0);
  for (const auto& ring : rings)
    for (size_t i = 0; i + 1 < ring.ids.size(); ++i) {
      int a = ring.ids[i], b = ring.ids[i + 1];
      if (a == b) continue;
      auto& list = sides[key(a, b)];
      if (list.empty()) ++degree[a], ++degree[b];
      list.push_back(ring.polygon);
    }
  auto neighbour = [&](int polygon, int a, int b) {
    for (int p : sides[key(a, b)])
      if (p != polygon) return p;
    return 0;
  };
  std::vector<Arc> arcs;
  for (const auto& ring : rings) {
    size_t n = ring.ids.size() - 1;  // segments
    // Segment i runs from ids[i] to ids[i + 1]; it is written by this ring when
    // no other polygon has it or this polygon is the lower number.
    std::vector<int> right(n, -1);
    for (size_t i = 0; i < n; ++i) {
      int a = ring.ids[i], b = ring.ids[i + 1];
      if (a == b) continue;
      int q = neighbour(ring.polygon, a, b);
      if (q == 0 || ring.polygon < q) right[i] = q;
    }
    auto breaks = [&](size_t i) {  // does a new arc start at segment i?
      size_t prev = (i + n - 1) % n;
      return right[prev] != right[i] || degree[ring.ids[i]] != 2;
    };
    // Start at a break so that no arc wraps over the ring's start.
    size_t start = 0;
    bool anyBreak = false;
    for (size_t i = 0; i < n; ++i)
      if (right[i] >= 0 && breaks(i)) {
        start = i;
        anyBreak = true;
        break;
      }
    Arc current;
    for (size_t step = 0; step < n; ++step) {
      size_t i = (start + step) % n;
      if (right[i] < 0) {
        if (!current.points.empty()) arcs.push_back(std::move(current)), current = Arc{};
        continue;
      }
      if (!current.points.empty() && (anyBreak ? breaks(i) : false)) arcs.push_back(std::move(current)), current = Arc{};
      if (current.points.empty()) {
        current.leftPolygon = ring.polygon;
        current.rightPolygon = right[i];
        current.points.push_back(vertices[ring.ids[i]]);
      }
      current.points.push_back(vertices[ring.ids[i + 1]]);
    }
    if (!current.points.empty()) arcs.push_back(std::move(current));
  }
  for (size_t k = 0; k < arcs.size(); ++k) {
    arcs[k].id = static_cast<int>(k + 1);
    arcs[k].length = workspace::PathLength(arcs[k].points);
  }
  NumberNodes(arcs);
  return arcs;
}

InfoTable TableWithExtras(InfoTable table, const std::vector<Item>& extraItems, const std::string& out) {
  for (const auto& item : extraItems) {
    try {
      table.AddItem(item);
    } catch (const workspace::WorkspaceError& e) {
      throw GeometryError("Cannot add item " + item.name + " to " + out + ": " + e.what());
    }
  }
  return table;
}

}  // namespace

void WritePolygonCoverage(const Geos& geos, const fs::path& out, std::vector<OutFeature> features,
                          const std::vector<Item>& extraItems, const std::vector<int>& userIds) {
  std::string name = out.filename().string();
  InfoTable pat = TableWithExtras(NewPolygonTable(name), extraItems, name);
  StagedCoverage staged(out);
  std::vector<workspace::Polygon> polygons;
  std::vector<workspace::Label> labels;
  std::vector<const GEOSGeometry*> raw;
  polygons.reserve(features.size());
  pat.records.reserve(features.size());
  for (size_t k = 0; k < features.size(); ++k) {
    const GEOSGeometry* g = features[k].geom.get();
    raw.push_back(g);
    workspace::Polygon p;
    p.id = static_cast<int>(k + 1);
    int userId = k < userIds.size() ? userIds[k] : p.id;
    GEOSArea_r(geos, g, &p.area);
    GEOSLength_r(geos, g, &p.perimeter);
    p.rings = PolygonRings(geos, g);
    Geom inside = Own(geos, GEOSPointOnSurface_r(geos, g), "Cannot place a label");
    workspace::Label label;
    label.id = p.id;
    GEOSGeomGetX_r(geos, inside.get(), &label.point.x);
    GEOSGeomGetY_r(geos, inside.get(), &label.point.y);
    labels.push_back(label);

    std::vector<std::string> record;
    record.reserve(pat.items.size());
    record.push_back(workspace::FormatValue(pat.items[0], p.area));
    record.push_back(workspace::FormatValue(pat.items[1], p.perimeter));
    record.push_back(std::to_string(k + 1));
    record.push_back(std::to_string(userId));
    for (auto& v : features[k].values) record.push_back(std::move(v));
    record.resize(pat.items.size());
    pat.records.push_back(std::move(record));
    polygons.push_back(std::move(p));
  }
  std::vector<Arc> arcs = PolygonArcs(geos, raw);
  const Coverage& cov = staged.Cover();
  cov.WriteExtent(ExtentOf(geos, features));
  cov.WritePolygons(polygons);
  cov.WriteLabels(labels);
  cov.WriteArcs(arcs);
  cov.WriteTable("pat", pat);
  staged.Commit();
}

void WriteLineCoverage(const Geos& geos, const fs::path& out, std::vector<OutFeature> features,
                       const std::vector<Item>& extraItems, const std::vector<int>& userIds) {
  std::string name = out.filename().string();
  InfoTable aat = TableWithExtras(NewArcTable(name), extraItems, name);
  StagedCoverage staged(out);
  std::vector<Arc> arcs;
  arcs.reserve(features.size());
  for (size_t k = 0; k < features.size(); ++k) {
    Arc a;
    a.id = static_cast<int>(k + 1);
    a.points = Coordinates(geos, features[k].geom.get());
    a.length = workspace::PathLength(a.points);
    arcs.push_back(std::move(a));
  }
  NumberNodes(arcs);
  aat.records.reserve(features.size());
  for (size_t k = 0; k < arcs.size(); ++k) {
    std::vector<std::string> record;
    record.reserve(aat.items.size());
    record.push_back(std::to_string(arcs[k].fromNode));
    record.push_back(std::to_string(arcs[k].toNode));
    record.push_back("0");
    record.push_back("0");
    record.push_back(workspace::FormatValue(aat.items[4], arcs[k].length));
    record.push_back(std::to_string(k + 1));
    record.push_back(std::to_string(k < userIds.size() ? userIds[k] : arcs[k].id));
    for (auto& v : features[k].values) record.push_back(std::move(v));
    record.resize(aat.items.size());
    aat.records.push_back(std::move(record));
  }
  const Coverage& cov = staged.Cover();
  cov.WriteExtent(ExtentOf(geos, features));
  cov.WriteArcs(arcs);
  cov.WriteTable("aat", aat);
  staged.Commit();
}

}  // namespace platform::geometry::detail

namespace platform::geometry {

workspace::InfoTable NewPolygonTable(std::string_view cover) {
  std::string p = detail::ItemPrefix(cover);
  workspace::InfoTable t;
  t.AddItem(workspace::Item{"AREA", 8, 18, 'F', 5});
  t.AddItem(workspace::Item{"PERIMETER", 8, 18, 'F', 5});
  t.AddItem(workspace::Item{p + "#", 4, 5, 'B', 0});
  t.AddItem(workspace::Item{p + "-ID", 4, 5, 'B', 0});
  return t;
}

workspace::InfoTable NewArcTable(std::string_view cover) {
  std::string p = detail::ItemPrefix(cover);
  workspace::InfoTable t;
  for (const char* n : {"FNODE#", "TNODE#", "LPOLY#", "RPOLY#"}) t.AddItem(workspace::Item{n, 4, 5, 'B', 0});
  t.AddItem(workspace::Item{"LENGTH", 8, 18, 'F', 5});
  t.AddItem(workspace::Item{p + "#", 4, 5, 'B', 0});
  t.AddItem(workspace::Item{p + "-ID", 4, 5, 'B', 0});
  return t;
}

}  // namespace platform::geometry
