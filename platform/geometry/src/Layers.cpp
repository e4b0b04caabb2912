#include "Layers.h"

#include "platform/workspace/DatasetUpdate.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <new>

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

namespace {

uint64_t Mix(uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ULL;
  h ^= h >> 33;
  return h;
}

uint64_t Bits(double v) {
  v += 0.0;  // -0 and 0 are the same coordinate
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

// A power of two with room for expected entries at most three quarters full.
size_t TableSize(size_t expected) {
  size_t size = 16;
  while (size * 3 < expected * 4) size <<= 1;
  return size;
}

// Numbers distinct points 0, 1, ... in the order they are first given; equal
// coordinates share a number. One flat table of small slots (a part of the
// hash and the number), no allocation per point.
class PointNumbers {
 public:
  explicit PointNumbers(size_t expected) : size_(TableSize(expected)), slots_(NewSlots(size_)) { points_.reserve(expected); }
  int Number(const workspace::Point& p) {
    if ((points_.size() + 1) * 4 > size_ * 3) Grow();
    uint64_t hash = Hash(p);
    uint32_t tag = static_cast<uint32_t>(hash >> 32);
    size_t mask = size_ - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
      Slot& slot = slots_[i];
      if (slot.number == 0) {
        points_.push_back(p);
        slot = Slot{tag, static_cast<int32_t>(points_.size())};
        return slot.number - 1;
      }
      if (slot.tag == tag) {
        const workspace::Point& q = points_[static_cast<size_t>(slot.number - 1)];
        if (q.x == p.x && q.y == p.y) return slot.number - 1;
      }
    }
  }
  const std::vector<workspace::Point>& Points() const { return points_; }

 private:
  struct Slot {
    uint32_t tag;
    int32_t number;  // the point's number + 1; 0: empty
  };
  struct Free {
    void operator()(Slot* slots) const { std::free(slots); }
  };
  using Slots = std::unique_ptr<Slot[], Free>;
  // Zeroed slots (from calloc: a large table comes zeroed from the system).
  static Slots NewSlots(size_t n) {
    Slots slots(static_cast<Slot*>(std::calloc(n, sizeof(Slot))));
    if (!slots) throw std::bad_alloc();
    return slots;
  }
  static uint64_t Hash(const workspace::Point& p) { return Mix(Bits(p.x) * 0x9E3779B97F4A7C15ULL ^ Bits(p.y)); }
  void Grow() {
    size_t size = size_ * 2;
    Slots bigger = NewSlots(size);
    for (size_t k = 0; k < points_.size(); ++k) {
      uint64_t hash = Hash(points_[k]);
      size_t i = hash & (size - 1);
      while (bigger[i].number != 0) i = (i + 1) & (size - 1);
      bigger[i] = Slot{static_cast<uint32_t>(hash >> 32), static_cast<int32_t>(k + 1)};
    }
    slots_ = std::move(bigger);
    size_ = size;
  }
  size_t size_;
  Slots slots_;
  std::vector<workspace::Point> points_;
};

}  // namespace

void NumberNodes(std::vector<Arc>& arcs) {
  PointNumbers nodes(arcs.size() * 2);
  for (auto& a : arcs) {
    if (a.points.empty()) continue;
    a.fromNode = nodes.Number(a.points.front()) + 1;
    a.toNode = nodes.Number(a.points.back()) + 1;
  }
}

namespace {

// The extent of the polygons' outer rings (holes lie inside them).
workspace::Extent ExtentOf(const std::vector<workspace::Polygon>& polygons) {
  workspace::Extent e;
  bool first = true;
  for (const auto& p : polygons) {
    if (p.rings.empty()) continue;
    for (const auto& v : p.rings[0]) {
      if (first) {
        e = {v.x, v.y, v.x, v.y};
        first = false;
      } else {
        e = {std::min(e.xmin, v.x), std::min(e.ymin, v.y), std::max(e.xmax, v.x), std::max(e.ymax, v.y)};
      }
    }
  }
  return e;
}

workspace::Extent ExtentOf(const std::vector<Arc>& arcs) {
  workspace::Extent e;
  bool first = true;
  for (const auto& a : arcs)
    for (const auto& v : a.points) {
      if (first) {
        e = {v.x, v.y, v.x, v.y};
        first = false;
      } else {
        e = {std::min(e.xmin, v.x), std::min(e.ymin, v.y), std::max(e.xmax, v.x), std::max(e.ymax, v.y)};
      }
    }
  return e;
}

// The boundary arcs of a set of polygons (polygon k is number k + 1). Every
// ring is walked with its polygon on the left; a segment that two polygons
// share with the same end points is one arc piece with a polygon on each side
// (0 where there is none). Runs of segments between nodes (vertices met by
// other than two segments) with the same polygons on both sides make one arc.
// The polygons' vertices are GEOS's own noding: they are matched, not noded
// again.
std::vector<Arc> PolygonArcs(const std::vector<workspace::Polygon>& polygons) {
  size_t total = 0;
  for (const auto& p : polygons)
    for (const auto& ring : p.rings) total += ring.size();
  PointNumbers vertices(total);
  // Rings as vertex numbers, each turned so that its polygon lies on the left
  // (closed: the last number is the first), one after another in ids.
  std::vector<int> ids;
  ids.reserve(total);
  struct Ring {
    int polygon;
    size_t start, size;
  };
  std::vector<Ring> rings;
  for (size_t k = 0; k < polygons.size(); ++k) {
    const auto& all = polygons[k].rings;
    for (size_t r = 0; r < all.size(); ++r) {
      const auto& pts = all[r];
      if (pts.size() < 4) continue;
      double twiceArea = 0;
      for (size_t i = 0; i + 1 < pts.size(); ++i) twiceArea += pts[i].x * pts[i + 1].y - pts[i + 1].x * pts[i].y;
      bool counterClockwise = twiceArea > 0;
      Ring ring{static_cast<int>(k + 1), ids.size(), pts.size()};
      if (counterClockwise != (r == 0))
        for (size_t i = pts.size(); i-- > 0;) ids.push_back(vertices.Number(pts[i]));
      else
        for (const auto& p : pts) ids.push_back(vertices.Number(p));
      rings.push_back(ring);
    }
  }
  const auto& points = vertices.Points();
  // The ring segments by their lower end vertex (a vertex's list in ring
  // order), so that the segments sharing both end points are found among the
  // few that start at one vertex: each distinct segment is a group of
  // entries, linked in ring order through next.
  struct Entry {
    int other;    // the higher end vertex
    int polygon;  // the ring's polygon
    int next;     // the next entry of the same segment, -1 at the end
  };
  std::vector<int> firstEntry(points.size() + 1, 0);
  for (const auto& ring : rings)
    for (size_t i = ring.start; i + 1 < ring.start + ring.size; ++i)
      if (ids[i] != ids[i + 1]) ++firstEntry[static_cast<size_t>(std::min(ids[i], ids[i + 1])) + 1];
  for (size_t v = 0; v < points.size(); ++v) firstEntry[v + 1] += firstEntry[v];
  std::vector<Entry> entries(static_cast<size_t>(firstEntry.back()));
  std::vector<int> entryAt(ids.size(), -1);  // each ring segment's entry; -1: no length
  {
    std::vector<int> fill(firstEntry.begin(), firstEntry.end() - 1);
    for (const auto& ring : rings)
      for (size_t i = ring.start; i + 1 < ring.start + ring.size; ++i) {
        int a = ids[i], b = ids[i + 1];
        if (a == b) continue;
        int e = fill[static_cast<size_t>(std::min(a, b))]++;
        entries[static_cast<size_t>(e)] = Entry{std::max(a, b), ring.polygon, -1};
        entryAt[i] = e;
      }
  }
  std::vector<int> head(entries.size(), -1);  // each entry's first entry of its segment
  std::vector<int> degree(points.size(), 0);
  for (size_t v = 0; v < points.size(); ++v)
    for (int e = firstEntry[v]; e < firstEntry[v + 1]; ++e) {
      int last = -1;
      for (int f = firstEntry[v]; f < e && last < 0; ++f)
        if (head[static_cast<size_t>(f)] == f && entries[static_cast<size_t>(f)].other == entries[static_cast<size_t>(e)].other) last = f;
      if (last < 0) {  // a new segment
        head[static_cast<size_t>(e)] = e;
        ++degree[v], ++degree[static_cast<size_t>(entries[static_cast<size_t>(e)].other)];
        continue;
      }
      head[static_cast<size_t>(e)] = last;
      while (entries[static_cast<size_t>(last)].next >= 0) last = entries[static_cast<size_t>(last)].next;
      entries[static_cast<size_t>(last)].next = e;
    }
  auto neighbour = [&](int polygon, int entry) {
    for (int e = head[static_cast<size_t>(entry)]; e >= 0; e = entries[static_cast<size_t>(e)].next)
      if (entries[static_cast<size_t>(e)].polygon != polygon) return entries[static_cast<size_t>(e)].polygon;
    return 0;
  };
  std::vector<Arc> arcs;
  std::vector<int> right, run;
  for (const auto& ring : rings) {
    const int* rid = ids.data() + ring.start;
    const int* rseg = entryAt.data() + ring.start;
    size_t n = ring.size - 1;  // segments
    // Segment i runs from rid[i] to rid[i + 1]; it is written by this ring when
    // no other polygon has it or this polygon is the lower number.
    right.assign(n, -1);
    for (size_t i = 0; i < n; ++i) {
      if (rseg[i] < 0) continue;
      int q = neighbour(ring.polygon, rseg[i]);
      if (q == 0 || ring.polygon < q) right[i] = q;
    }
    auto breaks = [&](size_t i) {  // does a new arc start at segment i?
      size_t prev = i == 0 ? n - 1 : i - 1;
      return right[prev] != right[i] || degree[static_cast<size_t>(rid[i])] != 2;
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
    // The arc being walked: its right polygon and its vertices.
    int currentRight = 0;
    auto finish = [&] {
      if (run.empty()) return;
      Arc& arc = arcs.emplace_back();
      arc.leftPolygon = ring.polygon;
      arc.rightPolygon = currentRight;
      arc.points.reserve(run.size());
      for (int v : run) arc.points.push_back(points[static_cast<size_t>(v)]);
      run.clear();
    };
    for (size_t step = 0; step < n; ++step) {
      size_t i = start + step < n ? start + step : start + step - n;
      if (right[i] < 0) {
        finish();
        continue;
      }
      if (!run.empty() && anyBreak && breaks(i)) finish();
      if (run.empty()) {
        currentRight = right[i];
        run.push_back(rid[i]);
      }
      run.push_back(rid[i + 1]);
    }
    finish();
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

FeatureOutput::FeatureOutput(FeatureClass cls, size_t extraItems) : cls_(cls), extraItems_(extraItems) {}

std::vector<std::string>& FeatureOutput::Add(const Geos& geos, const GEOSGeometry* g) {
  const size_t standard = cls_ == FeatureClass::Poly ? 4 : 7;
  if (cls_ == FeatureClass::Poly) {
    workspace::Polygon p;
    p.id = static_cast<int>(polygons_.size() + 1);
    GEOSArea_r(geos, g, &p.area);
    GEOSLength_r(geos, g, &p.perimeter);
    p.rings = PolygonRings(geos, g);
    Geom inside = Own(geos, GEOSPointOnSurface_r(geos, g), "Cannot place a label");
    workspace::Label label;
    label.id = p.id;
    GEOSGeomGetX_r(geos, inside.get(), &label.point.x);
    GEOSGeomGetY_r(geos, inside.get(), &label.point.y);
    labels_.push_back(label);
    polygons_.push_back(std::move(p));
  } else {
    Arc a;
    a.id = static_cast<int>(arcs_.size() + 1);
    a.points = Coordinates(geos, g);
    a.length = workspace::PathLength(a.points);
    arcs_.push_back(std::move(a));
  }
  auto& record = records_.emplace_back();
  record.reserve(standard + extraItems_);
  record.resize(standard);
  return record;
}

void WriteCoverage(const fs::path& out, FeatureOutput features, const std::vector<Item>& extraItems,
                   const std::vector<int>& userIds) {
  std::string name = out.filename().string();
  const bool poly = features.cls_ == FeatureClass::Poly;
  InfoTable table = TableWithExtras(poly ? NewPolygonTable(name) : NewArcTable(name), extraItems, name);
  StagedCoverage staged(out);
  auto& records = features.records_;
  auto measure = [](const Item& item, double value) { return workspace::FormatValue(item, value); };
  for (size_t k = 0; k < records.size(); ++k) {
    int userId = k < userIds.size() ? userIds[k] : static_cast<int>(k + 1);
    auto& record = records[k];
    if (poly) {
      const auto& p = features.polygons_[k];
      record[0] = measure(table.items[0], p.area);
      record[1] = measure(table.items[1], p.perimeter);
      record[2] = std::to_string(k + 1);
      record[3] = std::to_string(userId);
    } else {
      record[4] = measure(table.items[4], features.arcs_[k].length);
      record[5] = std::to_string(k + 1);
      record[6] = std::to_string(userId);
    }
    record.resize(table.items.size());
  }
  const Coverage& cov = staged.Cover();
  if (poly) {
    std::vector<Arc> arcs = PolygonArcs(features.polygons_);
    table.records = std::move(records);
    cov.WriteExtent(ExtentOf(features.polygons_));
    cov.WritePolygons(features.polygons_, workspace::GeometryForm::Compact);
    cov.WriteLabels(features.labels_, workspace::GeometryForm::Compact);
    cov.WriteArcs(arcs, workspace::GeometryForm::Compact);
    cov.WriteTable("pat", table);
  } else {
    auto& arcs = features.arcs_;
    NumberNodes(arcs);
    for (size_t k = 0; k < arcs.size(); ++k) {
      records[k][0] = std::to_string(arcs[k].fromNode);
      records[k][1] = std::to_string(arcs[k].toNode);
      records[k][2] = "0";
      records[k][3] = "0";
    }
    table.records = std::move(records);
    cov.WriteExtent(ExtentOf(arcs));
    cov.WriteArcs(arcs, workspace::GeometryForm::Compact);
    cov.WriteTable("aat", table);
  }
  staged.Commit();
}

namespace {

void WriteFeatures(const Geos& geos, FeatureClass cls, const fs::path& out, std::vector<OutFeature> features,
                   const std::vector<Item>& extraItems, const std::vector<int>& userIds) {
  FeatureOutput output(cls, extraItems.size());
  for (auto& f : features) {
    auto& record = output.Add(geos, f.geom.get());
    for (auto& v : f.values) record.push_back(std::move(v));
    f.geom.reset();
  }
  WriteCoverage(out, std::move(output), extraItems, userIds);
}

}  // namespace

void WritePolygonCoverage(const Geos& geos, const fs::path& out, std::vector<OutFeature> features,
                          const std::vector<Item>& extraItems, const std::vector<int>& userIds) {
  WriteFeatures(geos, FeatureClass::Poly, out, std::move(features), extraItems, userIds);
}

void WriteLineCoverage(const Geos& geos, const fs::path& out, std::vector<OutFeature> features,
                       const std::vector<Item>& extraItems, const std::vector<int>& userIds) {
  WriteFeatures(geos, FeatureClass::Line, out, std::move(features), extraItems, userIds);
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
