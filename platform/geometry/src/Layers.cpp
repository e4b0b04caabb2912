#include "Layers.h"

#include "platform/rt/Numbers.h"
#include "platform/rt/Text.h"
#include "platform/workspace/AtomicFile.h"
#include "platform/workspace/DatasetUpdate.h"
#include "platform/workspace/TableFile.h"
#include "vmacnames/VmacNames.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <set>

namespace platform::geometry::detail {

using workspace::Arc;
using workspace::Coverage;
using workspace::Table;
using workspace::Item;
using vmacnames::SameItemName;

std::string ItemPrefix(std::string_view cover) { return rt::UCase(cover); }

bool SameFolder(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  return fs::exists(b, ec) && fs::equivalent(a, b, ec);
}

namespace {

Item IdItem(const std::string& name) { return Item{name, 4, 5, 'B', 0}; }

// The feature table's standard items, by the one rule of dropitem.
std::vector<std::string> StandardNames(std::string_view cover, FeatureClass cls) {
  return vmacnames::FeatureTableItems(std::string(cover) + (cls == FeatureClass::Poly ? ".pat" : ".aat"));
}

bool IsStandard(const std::vector<std::string>& names, std::string_view item) {
  for (const auto& n : names)
    if (SameItemName(n, item)) return true;
  return false;
}

// Reads a table through workspace errors turned into geometry errors.
template <class F>
auto GuardNamed(const std::string& what, F f) -> decltype(f()) {
  try {
    return f();
  } catch (const workspace::WorkspaceError& e) {
    throw GeometryError(what + ": " + e.what());
  }
}

// Reads the attribute table of a layer and pairs features with records,
// leaving out a feature without a record or with a negative AREA (the
// outside polygon); the places of the features kept among those given. The
// layer's geometry, when it holds any, goes with its features.
std::vector<size_t> AttachTable(Layer& layer, const Coverage& cov, const char* extension, FeatureClass cls) {
  const std::string& name = layer.name;
  std::string what = std::string(extension) + " table of " + name;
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
  std::vector<size_t> places;
  for (size_t k = 0; k < layer.numbers.size(); ++k) {
    long r = records[k];
    if (r < 0) continue;  // the outside polygon, or a feature the table does not hold
    if (areaItem >= 0 && layer.table.Number(static_cast<size_t>(r), areaItem).value_or(0) < 0) continue;
    places.push_back(k);
    if (!layer.geoms.empty()) kept.geoms.push_back(std::move(layer.geoms[k]));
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
  for (const auto& item : layer.table.Items())
    if (IsStandard(standard, item.name)) ++layer.baseItems;
  return places;
}

}  // namespace

std::vector<long> FeatureRecords(const Table& table, std::string_view cover, const std::vector<int>& numbers,
                                 const std::string& what) {
  std::vector<long> out(numbers.size(), -1);
  int numberItem = table.FindItem(ItemPrefix(cover) + "#");
  if (numberItem >= 0 && table.Items()[numberItem].IsNumeric()) {
    std::map<long, long> recordOf;
    for (size_t r = 0; r < table.Rows(); ++r)
      recordOf.emplace(std::lround(table.Number(r, numberItem).value_or(0)), static_cast<long>(r));
    for (size_t k = 0; k < numbers.size(); ++k) {
      auto it = recordOf.find(numbers[k]);
      if (it != recordOf.end()) out[k] = it->second;
    }
    return out;
  }
  if (table.Rows() != numbers.size())
    throw GeometryError("The " + what + " has " + std::to_string(table.Rows()) + " records for " +
                        std::to_string(numbers.size()) + " features");
  for (size_t k = 0; k < numbers.size(); ++k) out[k] = static_cast<long>(k);
  return out;
}

std::vector<long> NodeRecords(const Table& nat, std::string_view cover, const std::vector<int>& nodes) {
  const std::string what = "node attribute table of " + std::string(cover);
  std::vector<long> records = FeatureRecords(nat, cover, nodes, what);
  const int numberItem = nat.FindItem(ItemPrefix(cover) + "#");
  if (numberItem < 0 || !nat.Items()[static_cast<size_t>(numberItem)].IsNumeric()) return records;  // by position
  const std::string head = "The " + what + " does not match its nodes: ";
  const std::string rebuild = " (build " + std::string(cover) + " node makes it anew from the arcs)";
  std::vector<bool> used(nat.Rows(), false);
  for (size_t k = 0; k < nodes.size(); ++k) {
    if (records[k] < 0) throw GeometryError(head + "node " + std::to_string(nodes[k]) + " has no record" + rebuild);
    used[static_cast<size_t>(records[k])] = true;
  }
  for (size_t r = 0; r < nat.Rows(); ++r) {
    if (used[r]) continue;
    const long number = std::lround(nat.Number(r, static_cast<size_t>(numberItem)).value_or(0));
    const bool node = std::find(nodes.begin(), nodes.end(), number) != nodes.end();
    throw GeometryError(head + "record " + std::to_string(r + 1) + (node ? " holds node " : " is of node ") +
                        std::to_string(number) + (node ? " again" : ", which no arc ends at") + rebuild);
  }
  return records;
}

std::vector<NodeEnd> NodeEnds(const std::vector<Arc>& arcs) {
  std::vector<NodeEnd> ends;
  ends.reserve(arcs.size() * 2);
  for (const Arc& a : arcs) {
    if (a.points.empty()) continue;
    ends.push_back({a.points.front(), a.fromNode});
    ends.push_back({a.points.back(), a.toNode});
  }
  return ends;
}

std::optional<Table> NodeTableFollowing(const Coverage& cov, const std::vector<NodeEnd>& before,
                                            const std::vector<Arc>& after) {
  std::optional<Table> old = ReadCoverageTable(cov, "nat");
  if (!old) return std::nullopt;
  const std::string name = cov.Name();
  const std::vector<NodeEnd> now = NodeEnds(after);
  bool sameArcs = before.size() == now.size();
  for (size_t k = 0; sameArcs && k < now.size(); ++k)
    sameArcs = before[k].at.x == now[k].at.x && before[k].at.y == now[k].at.y;
  // The first old node at each point, in arc order (for arcs made anew).
  std::map<std::pair<double, double>, int> oldAt;
  std::vector<int> oldNumbers;
  for (const NodeEnd& e : before) {
    oldAt.try_emplace({e.at.x, e.at.y}, e.number);
    oldNumbers.push_back(e.number);
  }
  std::sort(oldNumbers.begin(), oldNumbers.end());
  oldNumbers.erase(std::unique(oldNumbers.begin(), oldNumbers.end()), oldNumbers.end());
  // A table without "<cover>#" holds the old nodes by position, in number order.
  const std::vector<long> oldRecords = FeatureRecords(*old, name, oldNumbers, "node attribute table of " + name);
  std::map<int, long> recordOf;
  for (size_t k = 0; k < oldNumbers.size(); ++k) recordOf.emplace(oldNumbers[k], oldRecords[k]);
  struct Node {
    int oldNumber = 0;
    int arc = 0;
  };
  std::map<int, Node> nodes;
  size_t end = 0;
  for (const Arc& a : after) {
    if (a.points.empty()) continue;
    for (int number : {a.fromNode, a.toNode}) {
      const NodeEnd& e = now[end];
      int oldNumber = 0;
      if (sameArcs) {
        oldNumber = before[end].number;
      } else if (auto it = oldAt.find({e.at.x, e.at.y}); it != oldAt.end()) {
        oldNumber = it->second;
      }
      nodes.try_emplace(number, Node{oldNumber, a.id});
      ++end;
    }
  }
  Table nat(old->Items());
  const int numberItem = nat.FindItem(ItemPrefix(name) + "#");
  const int idItem = nat.FindItem(ItemPrefix(name) + "-ID");
  const int arcItem = nat.FindItem("ARC#");
  // An old node's record goes to one new node, the first by number that
  // takes it: a node split in two (ends at one point on two elevations)
  // gives its record, and its user id, to one of them. User ids stay
  // unique: a node without a record takes its number, or, when a kept
  // record holds that id, one past the largest id held.
  std::set<int> given;
  std::vector<std::pair<int, long>> records;  // each new node's old record, -1 for none
  std::set<double> held;
  for (const auto& [number, node] : nodes) {
    auto it = recordOf.find(node.oldNumber);
    long record = -1;
    if (node.oldNumber > 0 && it != recordOf.end() && it->second >= 0 && given.insert(node.oldNumber).second)
      record = it->second;
    records.emplace_back(number, record);
    if (record >= 0 && idItem >= 0)
      held.insert(old->Number(static_cast<size_t>(record), static_cast<size_t>(idItem)).value_or(0));
  }
  for (const auto& [number, record] : records) {
    const size_t r = record >= 0 ? nat.AddRecord(old->Record(static_cast<size_t>(record))) : nat.AddRecord();
    if (numberItem >= 0) nat.SetNumber(r, static_cast<size_t>(numberItem), number);
    if (arcItem >= 0) nat.SetNumber(r, static_cast<size_t>(arcItem), nodes.at(number).arc);
    if (record < 0 && idItem >= 0) {
      double id = number;
      if (held.count(id)) id = std::floor(*held.rbegin()) + 1;
      held.insert(id);
      nat.SetNumber(r, static_cast<size_t>(idItem), id);
    }
  }
  return nat;
}

void WriteRenumberedArcs(workspace::DatasetUpdate& update, const Coverage& cov, const std::vector<NodeEnd>& before,
                         const std::vector<Arc>& after) {
  std::optional<Table> nat = NodeTableFollowing(cov, before, after);
  cov.WriteArcs(after, update);
  if (nat) update.Write(*CoverageTableFile(cov, "nat"), *nat);
}

void WriteRenumberedArcs(workspace::DatasetUpdate& update, const Coverage& cov, const std::vector<Arc>& after) {
  std::vector<NodeEnd> before;
  if (cov.HasTable("nat")) before = NodeEnds(cov.ReadArcs());
  WriteRenumberedArcs(update, cov, before, after);
}

workspace::Coverage OpenCoverage(const fs::path& folder) {
  if (!Coverage::IsCoverage(folder)) throw GeometryError("Coverage " + folder.filename().string() + " does not exist");
  return Coverage(folder);
}

std::optional<fs::path> CoverageTableFile(const Coverage& cov, std::string_view extension) {
  return workspace::FindCoverageTable(cov, extension);
}

std::optional<Table> ReadCoverageTable(const Coverage& cov, std::string_view extension) {
  auto file = CoverageTableFile(cov, extension);
  if (!file) return std::nullopt;
  return GuardNamed("Coverage " + cov.Name(), [&] { return Table::Read(*file); });
}

Layer ReadPolygons(const Geos& geos, const fs::path& folder) {
  Coverage cov = OpenCoverage(folder);
  Layer layer;
  layer.name = cov.Name();
  layer.cls = FeatureClass::Poly;
  if (!cov.HasPolygons()) throw GeometryError("Coverage " + layer.name + " has no polygons");
  auto polygons = GuardNamed("Coverage " + layer.name, [&] { return cov.ReadPolygons(); });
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

Layer ReadLines(const Geos& geos, const fs::path& folder, std::vector<workspace::Arc>* arcsOut) {
  Coverage cov = OpenCoverage(folder);
  Layer layer;
  layer.name = cov.Name();
  layer.cls = FeatureClass::Line;
  if (!cov.HasArcs()) throw GeometryError("Coverage " + layer.name + " has no arcs");
  auto arcs = GuardNamed("Coverage " + layer.name, [&] { return cov.ReadArcs(); });
  layer.geoms.reserve(arcs.size());
  for (size_t k = 0; k < arcs.size(); ++k) {
    try {
      layer.geoms.push_back(MakeLine(geos, arcs[k].points));
    } catch (const GeometryError& e) {
      throw GeometryError("Arc " + std::to_string(arcs[k].id) + " of " + layer.name + ": " + e.what());
    }
    layer.numbers.push_back(arcs[k].id);
    // Each arc's points go as soon as the geometry holds them.
    std::vector<Point>().swap(arcs[k].points);
  }
  AttachTable(layer, cov, "aat", FeatureClass::Line);
  if (arcsOut) *arcsOut = std::move(arcs);
  return layer;
}

ArcsAndTable ReadArcsAndTable(const Coverage& cov) {
  ArcsAndTable read;
  Layer& layer = read.layer;
  layer.name = cov.Name();
  layer.cls = FeatureClass::Line;
  if (!cov.HasArcs()) throw GeometryError("Coverage " + layer.name + " has no arcs");
  read.arcs = GuardNamed("Coverage " + layer.name, [&] { return cov.ReadArcs(); });
  for (const auto& arc : read.arcs) {
    if (arc.points.size() < 2)
      throw GeometryError("Arc " + std::to_string(arc.id) + " of " + layer.name + ": An arc needs at least two vertices");
    layer.numbers.push_back(arc.id);
  }
  read.places = AttachTable(layer, cov, "aat", FeatureClass::Line);
  return read;
}

Carried CarriedItems(const Layer& layer, const std::vector<std::string>& skipNames, bool withIds, bool withMeasures) {
  Carried carried;
  std::string prefix = ItemPrefix(layer.name);
  auto standard = StandardNames(layer.name, layer.cls);
  auto taken = [&](const std::string& name) {
    for (const auto& s : skipNames)
      if (SameItemName(s, name)) return true;
    for (const auto& i : carried.items)
      if (SameItemName(i.name, name)) return true;
    return false;
  };
  auto add = [&](Item item, int source) {
    if (taken(item.name)) return;
    item.start = 0;
    carried.items.push_back(std::move(item));
    carried.source.push_back(source);
  };
  if (withMeasures && layer.cls == FeatureClass::Poly) {
    for (size_t i = 0; i < layer.table.Items().size(); ++i) {
      const Item& item = layer.table.Items()[i];
      if (SameItemName(item.name, "AREA") || SameItemName(item.name, "PERIMETER")) add(item, static_cast<int>(i));
    }
  }
  if (withIds) {
    add(IdItem(prefix + "#"), -1);
    add(IdItem(prefix + "-ID"), -2);
  }
  for (size_t i = 0; i < layer.table.Items().size(); ++i) {
    const Item& item = layer.table.Items()[i];
    if (IsStandard(standard, item.name) || item.IsRedefined()) continue;
    add(item, static_cast<int>(i));
  }
  return carried;
}

// ---------------------------------------------------------------- staging

InputKinds KindsOfInput(const fs::path& in, bool labelPoints) {
  InputKinds kinds;
  std::set<std::string> named;
  auto refuse = [&](const std::string& what) {
    if (named.insert(rt::LCase(what)).second) kinds.uncarried.push_back(what);
  };
  const workspace::DatasetFiles files = workspace::FilesOfDataset(in);
  for (const auto& file : files.geometry)
    if (file.kind == workspace::GeometryKind::Regions) {
      refuse("region subclass " + file.subclass);
      kinds.regions = true;
    } else if (file.kind == workspace::GeometryKind::Labels && labelPoints) {
      refuse("its label points");
    }
  for (const auto& table : files.tables) {
    const std::string ext = rt::LCase(table.extension);
    auto sub = [&](const char* prefix) { return ext.size() > 3 && ext.rfind(prefix, 0) == 0; };
    // The points' table goes with the points: a command that does not carry
    // them does not carry it either, with or without label points in it.
    if (ext == "pat" && labelPoints) refuse("its PAT");
    if (ext == "aat" || ext == "pat" || ext == "tic" || ext == "bnd") continue;
    if (ext == "nat") {
      refuse("its node table");
    } else if (sub("rat") || sub("sec")) {
      refuse("route system " + table.extension.substr(3));
      kinds.routes = true;
    } else if (sub("pat")) {
      refuse("region subclass " + table.extension.substr(3));
      kinds.regions = true;
    } else if (ext == "tat" || sub("tat")) {
      refuse("annotation " + table.extension);
    } else if (ext == "xat") {
      refuse("its extension table");
    } else {
      kinds.carried.push_back(table);
    }
  }
  return kinds;
}

void RefuseUncarriedKinds(const InputKinds& kinds, const std::string& verb, const std::string& in,
                          const std::string& out, bool inPlaceTakesThem) {
  if (kinds.uncarried.empty()) return;
  std::string list;
  for (const auto& what : kinds.uncarried) list += (list.empty() ? "" : ", ") + what;
  throw GeometryError("Cannot " + verb + " " + in + " into " + out + ": it holds " + list + ", which " + verb +
                      " does not carry into a new coverage; " +
                      (inPlaceTakesThem ? verb + " it in place, or drop them first" : std::string("drop them first")));
}

Georeference GeoreferenceOf(const std::vector<fs::path>& inputs, bool offsetTicIds) {
  Georeference ref;
  std::map<double, bool> taken;  // the IDTICs given so far
  double largest = 0;            // of the inputs before this one
  for (const fs::path& in : inputs) {
    Coverage cov = OpenCoverage(in);
    if (!ref.projection) ref.projection = workspace::FindChild(cov.Folder(), "prj.tdf");
    std::optional<Table> tics = ReadCoverageTable(cov, "tic");
    if (!tics) continue;
    std::string what = "The tic table of " + cov.Name();
    int item[3];
    const char* names[3] = {"IDTIC", "XTIC", "YTIC"};
    for (int i = 0; i < 3; ++i)
      if ((item[i] = tics->FindItem(names[i])) < 0) throw GeometryError(what + " has no item " + names[i]);
    const double offset = offsetTicIds ? largest : 0;
    for (size_t r = 0; r < tics->Rows(); ++r) {
      double v[3];
      for (int i = 0; i < 3; ++i) {
        auto n = tics->Number(r, static_cast<size_t>(item[i]));
        if (!n || !std::isfinite(*n))
          throw GeometryError(what + ": " + names[i] + " of record " + std::to_string(r + 1) + " is no number");
        v[i] = *n;
      }
      double id = v[0] + offset;
      largest = std::max(largest, id);
      if (taken[id]) continue;  // an earlier input gave this tic
      taken[id] = true;
      ref.ticIds.push_back(id);
      ref.ticPoints.push_back({v[1], v[2]});
    }
  }
  return ref;
}

void StagedCoverage::Take(const Georeference& from) const {
  try {
    Table tics = cover_.ReadTable("tic");
    tics.SetRecords({});
    for (size_t k = 0; k < from.ticIds.size(); ++k) {
      size_t r = tics.AddRecord();
      tics.SetNumber(r, 0, from.ticIds[k]);
      tics.SetNumber(r, 1, from.ticPoints[k].x);
      tics.SetNumber(r, 2, from.ticPoints[k].y);
    }
    if (tics.Rows() != 0) cover_.WriteTable(door_, "tic", tics);
  } catch (const workspace::WorkspaceError& e) {
    throw GeometryError("Cannot write the tics of " + door_.Shown() + ": " + e.what());
  }
  try {
    if (from.projection) workspace::CopyFileAtomically(door_, *from.projection, cover_.Folder() / "prj.tdf");
  } catch (const workspace::WorkspaceError& e) {
    throw GeometryError("Cannot copy the projection file into " + door_.Shown() + ": " + e.what());
  }
  for (const auto& table : from.tables) {
    try {
      workspace::CopyFileAtomically(door_, table.file, cover_.Folder() / (rt::LCase(table.extension) + ".tdf"));
    } catch (const workspace::WorkspaceError& e) {
      throw GeometryError("Cannot copy the table " + table.extension + " into " + door_.Shown() + ": " + e.what());
    }
  }
}

workspace::WriteDoor NewOutput(const fs::path& target, workspace::DatasetKind kind) {
  fs::path parent = target.parent_path();
  std::error_code ec;
  if (!fs::is_directory(parent, ec)) throw GeometryError("Workspace " + parent.string() + " does not exist");
  std::string name = target.filename().string();
  if (fs::exists(target, ec) || workspace::FindChild(parent, name)) throw GeometryError(name + " already exists");
  return Guard([&] { return workspace::WriteDoor::NewDataset(target, kind, name); });
}

workspace::WriteDoor InPlace(const fs::path& folder) {
  return Guard([&] { return workspace::WriteDoor::Change(folder, folder.filename().string()); });
}

StagedCoverage::StagedCoverage(workspace::WriteDoor door, const workspace::Extent& extent)
    : door_(std::move(door)), cover_(fs::path()) {
  try {
    cover_ = Coverage::Create(door_, extent);
  } catch (const workspace::WorkspaceError& e) {
    throw GeometryError(std::string("Cannot create ") + door_.Shown() + ": " + e.what());
  }
}

StagedCoverage::~StagedCoverage() = default;

void StagedCoverage::Commit() {
  Guard([&] {
    door_.Publish();
    return 0;
  });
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

// Finds equal points in an array: each point's vertex is the place where
// its coordinates were first given. One flat table of slots holding those
// places, no allocation per point, and the points themselves are not copied.
class PointNumbers {
 public:
  PointNumbers(const workspace::Point* points, size_t expected) : points_(points) {
    if (expected >= INT32_MAX) throw GeometryError("Too many points to number");
    size_ = TableSize(expected);
    slots_ = NewSlots(size_);
  }
  // The vertex of the point at points[at]: the place where it was first given.
  int Vertex(size_t at) {
    if ((count_ + 1) * 4 > size_ * 3) Grow();
    const workspace::Point& p = points_[at];
    size_t mask = size_ - 1;
    for (size_t i = Hash(p) & mask;; i = (i + 1) & mask) {
      uint32_t& slot = slots_[i];
      if (slot == 0) {
        slot = static_cast<uint32_t>(at + 1);
        ++count_;
        return static_cast<int>(at);
      }
      const workspace::Point& q = points_[slot - 1];
      if (q.x == p.x && q.y == p.y) return static_cast<int>(slot - 1);
    }
  }
  const workspace::Point& Point(int vertex) const { return points_[static_cast<size_t>(vertex)]; }

 private:
  struct Free {
    void operator()(uint32_t* slots) const { std::free(slots); }
  };
  using Slots = std::unique_ptr<uint32_t[], Free>;
  // Zeroed slots (from calloc: a large table comes zeroed from the system).
  static Slots NewSlots(size_t n) {
    Slots slots(static_cast<uint32_t*>(std::calloc(n, sizeof(uint32_t))));
    if (!slots) throw std::bad_alloc();
    return slots;
  }
  static uint64_t Hash(const workspace::Point& p) { return Mix(Bits(p.x) * 0x9E3779B97F4A7C15ULL ^ Bits(p.y)); }
  void Grow() {
    size_t size = size_ * 2;
    Slots bigger = NewSlots(size);
    for (size_t k = 0; k < size_; ++k) {
      if (slots_[k] == 0) continue;
      size_t i = Hash(points_[slots_[k] - 1]) & (size - 1);
      while (bigger[i] != 0) i = (i + 1) & (size - 1);
      bigger[i] = slots_[k];
    }
    slots_ = std::move(bigger);
    size_ = size;
  }
  const workspace::Point* points_;
  size_t size_ = 0, count_ = 0;
  Slots slots_;  // a point's place + 1; 0: empty
};

}  // namespace

void NumberNodes(std::vector<Arc>& arcs) {
  std::vector<workspace::Point> ends;
  ends.reserve(arcs.size() * 2);
  for (const auto& a : arcs) {
    if (a.points.empty()) continue;
    ends.push_back(a.points.front());
    ends.push_back(a.points.back());
  }
  // Nodes are numbered from 1 in the order the arcs first reach them.
  PointNumbers vertices(ends.data(), ends.size());
  std::vector<int> node(ends.size(), 0);
  int nodes = 0;
  auto nodeOf = [&](size_t at) {
    int& n = node[static_cast<size_t>(vertices.Vertex(at))];
    if (n == 0) n = ++nodes;
    return n;
  };
  size_t at = 0;
  for (auto& a : arcs) {
    if (a.points.empty()) continue;
    a.fromNode = nodeOf(at++);
    a.toNode = nodeOf(at++);
  }
}

namespace {

void Widen(workspace::Extent& e, bool& first, const workspace::Point& v) {
  if (first) {
    e = {v.x, v.y, v.x, v.y};
    first = false;
  } else {
    e = {std::min(e.xmin, v.x), std::min(e.ymin, v.y), std::max(e.xmax, v.x), std::max(e.ymax, v.y)};
  }
}

// The extent of the polygons' outer rings (holes lie inside them).
workspace::Extent ExtentOf(const workspace::FlatPolygons& polygons) {
  workspace::Extent e;
  bool first = true;
  size_t ring = 0, at = 0;
  for (const auto& p : polygons.polygons)
    for (int32_t r = 0; r < p.rings; ++r, ++ring) {
      size_t size = static_cast<size_t>(polygons.ringSizes[ring]);
      if (r == 0)
        for (size_t i = at; i < at + size; ++i) Widen(e, first, polygons.points[i]);
      at += size;
    }
  return e;
}

workspace::Extent ExtentOf(const std::vector<Arc>& arcs) {
  workspace::Extent e;
  bool first = true;
  for (const auto& a : arcs)
    for (const auto& v : a.points) Widen(e, first, v);
  return e;
}

// The boundary arcs of a set of polygons (polygon k is number k + 1). Every
// ring is walked with its polygon on the left; a segment that two polygons
// share with the same end points is one arc piece with a polygon on each side
// (0 where there is none). Runs of segments between nodes (vertices met by
// other than two segments) with the same polygons on both sides make one arc.
// The polygons' vertices are GEOS's own noding: they are matched, not noded
// again. A vertex that only one ring place holds (most of them) can be on no
// shared segment and meets two segments: only the others are looked at
// further. The arcs' points are not copied: they are handed out from the
// rings when the arcs are written.
class BoundaryArcs {
 public:
  explicit BoundaryArcs(const workspace::FlatPolygons& polygons)
      : points_(polygons.points.size()), rings_(Rings(polygons, total_)), vertices_(polygons.points.data(), total_) {
    Walk();
  }
  const std::vector<workspace::ArcRecord>& Records() const { return arcs_; }
  // Hands over the points of every arc, arc after arc.
  void Points(const workspace::PointSink& sink) const {
    // Pieces large enough to go to the file as they are.
    constexpr size_t kChunk = 4096;
    std::vector<workspace::Point> buffer(kChunk);
    workspace::Point* chunk = buffer.data();
    size_t used = 0;
    auto put = [&](int v) {
      chunk[used++] = vertices_.Point(v);
      if (used == kChunk) {
        sink(chunk, used);
        used = 0;
      }
    };
    for (size_t k = 0; k < runs_.size(); ++k) {
      const Run& run = runs_[k];
      const Ring& ring = rings_[run.ring];
      const int* rid = ids_.data() + ring.base;
      const size_t n = ring.size - 1;
      size_t i = run.segment;
      put(rid[i]);
      for (int32_t t = 1; t < arcs_[k].points; ++t) {
        put(rid[i + 1]);
        i = i + 1 == n ? 0 : i + 1;
      }
    }
    if (used) sink(chunk, used);
  }

 private:
  struct Ring {
    int polygon;
    size_t start, size;  // its points in polygons.points
    bool backwards;      // walked from its last point to its first
    size_t base;         // its vertex numbers in ids_
  };
  struct Run {
    size_t ring;
    size_t segment;  // the ring segment the arc starts with
    int first, last;  // its end vertices
  };
  struct Entry {
    int other;    // the higher end vertex
    int polygon;  // the ring's polygon
    int next;     // the next entry of the same segment, -1 at the end
  };

  // The rings of at least four points, each to be walked so that its polygon
  // lies on the left; total: their points.
  static std::vector<Ring> Rings(const workspace::FlatPolygons& polygons, size_t& total) {
    std::vector<Ring> rings;
    const auto& points = polygons.points;
    size_t ring = 0, at = 0;
    total = 0;
    for (size_t k = 0; k < polygons.polygons.size(); ++k)
      for (int32_t r = 0; r < polygons.polygons[k].rings; ++r, ++ring) {
        size_t size = static_cast<size_t>(polygons.ringSizes[ring]);
        if (size >= 4) {
          double twiceArea = 0;
          const workspace::Point* pts = points.data() + at;
          for (size_t i = 0; i + 1 < size; ++i) twiceArea += pts[i].x * pts[i + 1].y - pts[i + 1].x * pts[i].y;
          bool counterClockwise = twiceArea > 0;
          rings.push_back(Ring{static_cast<int>(k + 1), at, size, counterClockwise != (r == 0), total});
          total += size;
        }
        at += size;
      }
    return rings;
  }

  void Walk() {
    // Vertex numbers of the rings in walking order (closed: the last is the first).
    ids_.resize(total_);
    for (const auto& ring : rings_)
      for (size_t j = 0; j < ring.size; ++j)
        ids_[ring.base + j] = vertices_.Vertex(ring.backwards ? ring.start + ring.size - 1 - j : ring.start + j);
    const size_t count = points_;  // vertices are places in the points
    // How many ring places each vertex takes, counted up to 2 (the closing point not counted).
    std::vector<uint8_t> uses(count, 0);
    bool anyShared = false;
    for (const auto& ring : rings_)
      for (size_t j = 0; j + 1 < ring.size; ++j) {
        uint8_t& u = uses[static_cast<size_t>(ids_[ring.base + j])];
        if (u < 2) ++u;
        anyShared |= u == 2;
      }
    auto shared = [&](int v) { return uses[static_cast<size_t>(v)] >= 2; };
    // For vertices taken more than once: the segments between two such
    // vertices by their lower end vertex (a vertex's list in ring order), so
    // that those sharing both end points are found among the few that start
    // at one vertex (each distinct segment is a group of entries, linked in
    // ring order through next); and how many distinct segments meet each.
    std::vector<int> firstEntry, entryAt, head, degree;
    std::vector<Entry> entries;
    if (anyShared) {
      degree.assign(count, 0);
      firstEntry.assign(count + 1, 0);
      for (const auto& ring : rings_)
        for (size_t i = ring.base; i + 1 < ring.base + ring.size; ++i) {
          int a = ids_[i], b = ids_[i + 1];
          if (a == b) continue;
          if (shared(a)) ++degree[static_cast<size_t>(a)];
          if (shared(b)) ++degree[static_cast<size_t>(b)];
          if (shared(a) && shared(b)) ++firstEntry[static_cast<size_t>(std::min(a, b)) + 1];
        }
      for (size_t v = 0; v < count; ++v) firstEntry[v + 1] += firstEntry[v];
      entries.resize(static_cast<size_t>(firstEntry.back()));
      entryAt.assign(total_, -1);  // each ring segment's entry; -1: none
      std::vector<int> fill(firstEntry.begin(), firstEntry.end() - 1);
      for (const auto& ring : rings_)
        for (size_t i = ring.base; i + 1 < ring.base + ring.size; ++i) {
          int a = ids_[i], b = ids_[i + 1];
          if (a == b || !shared(a) || !shared(b)) continue;
          int e = fill[static_cast<size_t>(std::min(a, b))]++;
          entries[static_cast<size_t>(e)] = Entry{std::max(a, b), ring.polygon, -1};
          entryAt[i] = e;
        }
      head.assign(entries.size(), -1);  // each entry's first entry of its segment
      for (size_t v = 0; v < count; ++v)
        for (int e = firstEntry[v]; e < firstEntry[v + 1]; ++e) {
          const int other = entries[static_cast<size_t>(e)].other;
          int last = -1;
          for (int f = firstEntry[v]; f < e && last < 0; ++f)
            if (head[static_cast<size_t>(f)] == f && entries[static_cast<size_t>(f)].other == other) last = f;
          if (last < 0) {  // a new segment
            head[static_cast<size_t>(e)] = e;
            continue;
          }
          --degree[v], --degree[static_cast<size_t>(other)];  // one met again
          head[static_cast<size_t>(e)] = last;
          while (entries[static_cast<size_t>(last)].next >= 0) last = entries[static_cast<size_t>(last)].next;
          entries[static_cast<size_t>(last)].next = e;
        }
    }
    auto degreeOf = [&](int v) { return shared(v) ? degree[static_cast<size_t>(v)] : 2; };
    auto neighbour = [&](int polygon, int entry) {
      for (int e = head[static_cast<size_t>(entry)]; e >= 0; e = entries[static_cast<size_t>(e)].next)
        if (entries[static_cast<size_t>(e)].polygon != polygon) return entries[static_cast<size_t>(e)].polygon;
      return 0;
    };
    std::vector<int> right;
    for (size_t r = 0; r < rings_.size(); ++r) {
      const Ring& ring = rings_[r];
      const int* rid = ids_.data() + ring.base;
      const size_t n = ring.size - 1;  // segments
      // Segment i runs from rid[i] to rid[i + 1]; it is written by this ring
      // when no other polygon has it or this polygon is the lower number (-1:
      // not written, or no length).
      right.assign(n, -1);
      for (size_t i = 0; i < n; ++i) {
        if (rid[i] == rid[i + 1]) continue;
        int entry = anyShared ? entryAt[ring.base + i] : -1;
        int q = entry < 0 ? 0 : neighbour(ring.polygon, entry);
        if (q == 0 || ring.polygon < q) right[i] = q;
      }
      auto breaks = [&](size_t i) {  // does a new arc start at segment i?
        size_t prev = i == 0 ? n - 1 : i - 1;
        return right[prev] != right[i] || degreeOf(rid[i]) != 2;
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
      // The arc being walked, and the point it has reached.
      workspace::ArcRecord* arc = nullptr;
      workspace::Point at;
      auto finish = [&] { arc = nullptr; };
      for (size_t step = 0; step < n; ++step) {
        size_t i = start + step < n ? start + step : start + step - n;
        if (right[i] < 0) {
          finish();
          continue;
        }
        if (arc && anyBreak && breaks(i)) finish();
        if (!arc) {
          arc = &arcs_.emplace_back();
          arc->leftPolygon = ring.polygon;
          arc->rightPolygon = right[i];
          arc->points = 1;
          runs_.push_back(Run{r, i, rid[i], rid[i]});
          at = vertices_.Point(rid[i]);
        }
        const workspace::Point& next = vertices_.Point(rid[i + 1]);
        arc->length += std::hypot(next.x - at.x, next.y - at.y);
        at = next;
        ++arc->points;
        runs_.back().last = rid[i + 1];
      }
      finish();
    }
    // Arcs are numbered from 1, and nodes from 1 in the order the arcs first reach them.
    std::vector<std::pair<int, int>> table(TableSize(runs_.size() * 2));  // vertex + 1, node
    int nodes = 0;
    auto nodeOf = [&](int v) {
      const size_t mask = table.size() - 1;
      for (size_t i = Mix(static_cast<uint64_t>(v)) & mask;; i = (i + 1) & mask) {
        auto& slot = table[i];
        if (slot.first == 0) slot = {v + 1, ++nodes};
        if (slot.first == v + 1) return slot.second;
      }
    };
    for (size_t k = 0; k < arcs_.size(); ++k) {
      arcs_[k].id = static_cast<int32_t>(k + 1);
      arcs_[k].fromNode = nodeOf(runs_[k].first);
      arcs_[k].toNode = nodeOf(runs_[k].last);
    }
  }

  size_t points_;     // of the polygons
  size_t total_ = 0;  // of the rings walked
  std::vector<Ring> rings_;
  PointNumbers vertices_;
  std::vector<int> ids_;
  std::vector<workspace::ArcRecord> arcs_;
  std::vector<Run> runs_;
};

// Writes the attribute table of a new coverage: the standard items (the
// first `standard` of items), whose numbers number(item, record) gives,
// then the carried items, whose values are the texts of each record. The
// values go into the table column by column, each held to its item as every
// value of a table is, and the table's one writer writes the file: compact,
// or text when a carried value of a numeric item is no number (a table
// written by hand), kept as it stands.
void WriteAttributeTable(const workspace::WriteDoor& door, const fs::path& file, const std::vector<Item>& items, size_t standard, size_t records,
                         const std::function<double(size_t, size_t)>& number,
                         std::vector<std::vector<std::string>>& carried) {
  Table table(items);
  for (size_t r = 0; r < records; ++r) table.AddRecord();
  std::vector<uint32_t> rows(records);
  for (size_t r = 0; r < records; ++r) rows[r] = static_cast<uint32_t>(r);
  std::vector<double> numbers(records);
  for (size_t c = 0; c < standard; ++c) {
    for (size_t r = 0; r < records; ++r) numbers[r] = number(c, r);
    table.SetNumbers(c, rows, numbers.data());
  }
  std::vector<std::string> texts;
  for (size_t c = standard; c < items.size(); ++c) {
    if (!items[c].IsNumeric()) {
      texts.resize(records);
      for (size_t r = 0; r < records; ++r) texts[r] = std::move(carried[r][c - standard]);
      table.SetTexts(c, rows, texts);
      continue;
    }
    std::vector<size_t> unread;  // records whose value is no number
    const std::string* last = nullptr;  // pieces of one feature follow each other with its values
    for (size_t r = 0; r < records; ++r) {
      const std::string& text = carried[r][c - standard];
      if (last && *last == text) {
        numbers[r] = numbers[r - 1];
        if (!unread.empty() && unread.back() == r - 1) unread.push_back(r);
        continue;
      }
      // A value of the text form as a number: blank is 0.
      auto value = rt::ReadFileNumber(text, rt::Blank::kZero);
      if (!value) unread.push_back(r);
      numbers[r] = value.value_or(0);
      last = &text;
    }
    table.SetNumbers(c, rows, numbers.data());
    for (size_t r : unread) table.SetStored(r, c, carried[r][c - standard]);
  }
  table.Write(door, file);
}

std::vector<Item> ItemsWithExtras(Table table, const std::vector<Item>& extraItems, const std::string& out) {
  for (const auto& item : extraItems) {
    try {
      table.AddItem(item);
    } catch (const workspace::WorkspaceError& e) {
      throw GeometryError("Cannot add item " + item.name + " to " + out + ": " + e.what());
    }
  }
  return table.Items();
}

}  // namespace

FeatureOutput::FeatureOutput(FeatureClass cls, size_t extraItems) : cls_(cls), extraItems_(extraItems) {}

void FeatureOutput::Reserve(size_t points) {
  if (cls_ == FeatureClass::Poly) polygons_.points.reserve(polygons_.points.size() + points);
}

std::vector<std::string>& FeatureOutput::Add(const Geos& geos, const GEOSGeometry* g) {
  if (cls_ == FeatureClass::Poly) {
    workspace::PolygonRecord p;
    p.id = static_cast<int32_t>(polygons_.polygons.size() + 1);
    GEOSArea_r(geos, g, &p.area);
    GEOSLength_r(geos, g, &p.perimeter);
    // The rings' coordinates go straight from GEOS to the end of the points.
    auto addRing = [&](const GEOSGeometry* ring) {
      const GEOSCoordSequence* seq = GEOSGeom_getCoordSeq_r(geos, ring);
      unsigned n = 0;
      if (!seq || !GEOSCoordSeq_getSize_r(geos, seq, &n)) geos.Fail("Cannot read coordinates");
      auto& points = polygons_.points;
      size_t at = points.size();
      points.resize(at + n);
      static_assert(sizeof(workspace::Point) == 2 * sizeof(double), "a point is x and y");
      if (n > 0 && !GEOSCoordSeq_copyToBuffer_r(geos, seq, &points[at].x, 0, 0)) geos.Fail("Cannot read coordinates");
      polygons_.ringSizes.push_back(static_cast<int32_t>(n));
    };
    addRing(GEOSGetExteriorRing_r(geos, g));
    int holes = GEOSGetNumInteriorRings_r(geos, g);
    for (int i = 0; i < holes; ++i) addRing(GEOSGetInteriorRingN_r(geos, g, i));
    p.rings = 1 + holes;
    Geom inside = Own(geos, GEOSPointOnSurface_r(geos, g), "Cannot place a label");
    workspace::Label label;
    label.id = p.id;
    GEOSGeomGetX_r(geos, inside.get(), &label.point.x);
    GEOSGeomGetY_r(geos, inside.get(), &label.point.y);
    labels_.push_back(label);
    polygons_.polygons.push_back(p);
  } else {
    Arc a;
    a.id = static_cast<int>(arcs_.size() + 1);
    a.points = Coordinates(geos, g);
    a.length = workspace::PathLength(a.points);
    arcs_.push_back(std::move(a));
  }
  auto& record = records_.emplace_back();
  record.reserve(extraItems_);
  return record;
}

void WriteCoverage(workspace::WriteDoor out, const Georeference& from, FeatureOutput features, const std::vector<Item>& extraItems,
                   const std::vector<int>& userIds) {
  std::string name = out.Target().filename().string();
  const bool poly = features.cls_ == FeatureClass::Poly;
  Table standard = poly ? NewPolygonTable(name) : NewArcTable(name);
  const size_t standardItems = standard.Items().size();
  std::vector<Item> items = ItemsWithExtras(std::move(standard), extraItems, name);
  const size_t n = features.Size();
  auto userId = [&](size_t k) { return k < userIds.size() ? userIds[k] : static_cast<double>(k + 1); };
  if (poly) {
    const auto& polygons = features.polygons_.polygons;
    StagedCoverage staged(std::move(out), ExtentOf(features.polygons_));
    staged.Take(from);
    const Coverage& cov = staged.Cover();
    cov.WritePolygons(staged.Door(), features.polygons_);
    cov.WriteLabels(staged.Door(), features.labels_, workspace::GeometryForm::Compact);
    BoundaryArcs arcs(features.polygons_);
    cov.WriteArcs(staged.Door(), arcs.Records(), [&](const workspace::PointSink& sink) { arcs.Points(sink); });
    // AREA, PERIMETER, <OUT>#, <OUT>-ID
    WriteAttributeTable(staged.Door(), cov.Folder() / "pat.tdf", items, standardItems, n, [&](size_t item, size_t k) {
      return item == 0 ? polygons[k].area : item == 1 ? polygons[k].perimeter : item == 2 ? static_cast<double>(k + 1) : userId(k);
    }, features.records_);
    staged.Commit();
    return;
  }
  auto& arcs = features.arcs_;
  NumberNodes(arcs);
  StagedCoverage staged(std::move(out), ExtentOf(arcs));
  staged.Take(from);
  const Coverage& cov = staged.Cover();
  std::vector<workspace::ArcRecord> records(arcs.size());
  for (size_t k = 0; k < arcs.size(); ++k)
    records[k] = {static_cast<int32_t>(k + 1), arcs[k].fromNode, arcs[k].toNode, 0, 0, static_cast<int32_t>(arcs[k].points.size()),
                  arcs[k].length};
  cov.WriteArcs(staged.Door(), records, [&](const workspace::PointSink& sink) {
    for (const auto& a : arcs) sink(a.points.data(), a.points.size());
  });
  // FNODE#, TNODE#, LPOLY#, RPOLY#, LENGTH, <OUT>#, <OUT>-ID
  WriteAttributeTable(staged.Door(), cov.Folder() / "aat.tdf", items, standardItems, n, [&](size_t item, size_t k) {
    switch (item) {
      case 0: return static_cast<double>(arcs[k].fromNode);
      case 1: return static_cast<double>(arcs[k].toNode);
      case 4: return arcs[k].length;
      case 5: return static_cast<double>(k + 1);
      case 6: return userId(k);
      default: return 0.0;
    }
  }, features.records_);
  staged.Commit();
}

namespace {

void WriteFeatures(const Geos& geos, FeatureClass cls, workspace::WriteDoor out, const Georeference& from,
                   std::vector<OutFeature> features, const std::vector<Item>& extraItems, const std::vector<int>& userIds) {
  FeatureOutput output(cls, extraItems.size());
  for (auto& f : features) {
    auto& record = output.Add(geos, f.geom.get());
    for (auto& v : f.values) record.push_back(std::move(v));
    f.geom.reset();
  }
  WriteCoverage(std::move(out), from, std::move(output), extraItems, userIds);
}

}  // namespace

void WritePolygonCoverage(const Geos& geos, workspace::WriteDoor out, const Georeference& from, std::vector<OutFeature> features,
                          const std::vector<Item>& extraItems, const std::vector<int>& userIds) {
  WriteFeatures(geos, FeatureClass::Poly, std::move(out), from, std::move(features), extraItems, userIds);
}

void WriteLineCoverage(const Geos& geos, workspace::WriteDoor out, const Georeference& from, std::vector<OutFeature> features,
                       const std::vector<Item>& extraItems, const std::vector<int>& userIds) {
  WriteFeatures(geos, FeatureClass::Line, std::move(out), from, std::move(features), extraItems, userIds);
}

}  // namespace platform::geometry::detail

namespace platform::geometry {

workspace::Table NewPolygonTable(std::string_view cover) {
  std::string p = detail::ItemPrefix(cover);
  workspace::Table t;
  t.AddItem(workspace::Item{"AREA", 8, 18, 'F', 5});
  t.AddItem(workspace::Item{"PERIMETER", 8, 18, 'F', 5});
  t.AddItem(workspace::Item{p + "#", 4, 5, 'B', 0});
  t.AddItem(workspace::Item{p + "-ID", 4, 5, 'B', 0});
  return t;
}

workspace::Table NewArcTable(std::string_view cover) {
  std::string p = detail::ItemPrefix(cover);
  workspace::Table t;
  for (const char* n : {"FNODE#", "TNODE#", "LPOLY#", "RPOLY#"}) t.AddItem(workspace::Item{n, 4, 5, 'B', 0});
  t.AddItem(workspace::Item{"LENGTH", 8, 18, 'F', 5});
  t.AddItem(workspace::Item{p + "#", 4, 5, 'B', 0});
  t.AddItem(workspace::Item{p + "-ID", 4, 5, 'B', 0});
  return t;
}

}  // namespace platform::geometry
