// Build and renode.

#include <cmath>
#include <map>
#include <optional>

#include "DetailNames.h"
#include "Layers.h"
#include "platform/workspace/DatasetUpdate.h"

namespace platform::geometry {

using workspace::Table;
using workspace::Item;

namespace {

// A new table of the standard items followed by the other items of old (when
// there is one), one record per feature with the values of its old record;
// the standard values are left to the caller. userIds gets the old
// "<cover>-ID" of each feature that had one.
Table Rebuilt(Table fresh, const std::optional<Table>& old, const std::string& cover, const std::vector<int>& numbers,
                  const std::string& what, std::vector<int>& userIds) {
  std::vector<int> source;
  std::vector<long> records(numbers.size(), -1);
  if (old) {
    records = FeatureRecords(*old, cover, numbers, what);
    size_t base = fresh.Items().size();
    for (size_t i = 0; i < old->Items().size(); ++i) {
      int f = fresh.FindItem(old->Items()[i].name);
      if ((f >= 0 && static_cast<size_t>(f) < base) || old->Items()[i].IsRedefined()) continue;
      fresh.AddItem(old->Items()[i]);
      source.push_back(static_cast<int>(i));
    }
    int idItem = old->FindItem(ItemPrefix(cover) + "-ID");
    for (size_t k = 0; k < numbers.size(); ++k)
      if (idItem >= 0 && records[k] >= 0)
        userIds[k] = static_cast<int>(std::lround(old->Number(static_cast<size_t>(records[k]), idItem).value_or(userIds[k])));
  }
  size_t base = fresh.Items().size() - source.size();
  for (size_t k = 0; k < numbers.size(); ++k) {
    fresh.AddRecord();
    if (records[k] < 0) continue;
    for (size_t i = 0; i < source.size(); ++i)
      fresh.SetStored(k, base + i, old->Value(static_cast<size_t>(records[k]), static_cast<size_t>(source[i])));
  }
  return fresh;
}

std::vector<workspace::Arc> ReadArcsChecked(const workspace::Coverage& cov) {
  if (!cov.HasArcs()) throw GeometryError("Coverage " + cov.Name() + " has no arcs");
  auto arcs = Guard([&] { return cov.ReadArcs(); });
  for (size_t k = 0; k < arcs.size(); ++k)
    if (arcs[k].points.size() < 2)
      throw GeometryError("Arc " + std::to_string(k + 1) + " of " + cov.Name() + " has fewer than two vertices");
  return arcs;
}

// The arcs of a coverage as read, and as they are to be written with their
// nodes numbered anew.
struct Renumbered {
  const std::vector<NodeEnd>& before;
  const std::vector<workspace::Arc>& after;
};

// Replaces the geometry file and the attribute table of a coverage together
// (table may be null: only the geometry); renumbered arcs bring their node
// attribute table along.
void ReplaceFiles(const workspace::WriteDoor& door, const workspace::Coverage& cov, std::optional<Renumbered> arcs,
                  const std::vector<workspace::Polygon>* polygons, std::string_view extension, const Table* table) {
  Guard([&] {
    workspace::DatasetUpdate update(door);
    if (arcs) WriteRenumberedArcs(update, cov, arcs->before, arcs->after);
    if (polygons) cov.WritePolygons(*polygons, update);
    if (table) update.Write(CoverageTableFile(cov, extension).value_or(cov.Folder() / (std::string(extension) + ".tdf")), *table);
    update.Commit();
    return 0;
  });
}

}  // namespace

void BuildLines(const fs::path& cover) {
  // Held from the read to the write-back: no other process updates it in between.
  const workspace::WriteDoor door = InPlace(cover);
  workspace::Coverage cov = OpenCoverage(cover);
  auto arcs = ReadArcsChecked(cov);
  const std::vector<NodeEnd> before = NodeEnds(arcs);
  std::optional<Table> old = ReadCoverageTable(cov, "aat");
  std::vector<int> numbers, ids;
  for (const auto& a : arcs) numbers.push_back(a.id), ids.push_back(a.id);
  Table aat = Rebuilt(NewArcTable(cov.Name()), old, cov.Name(), numbers, "arc attribute table of " + cov.Name(), ids);
  // Arcs are numbered in file order; the ids they came with are their user ids.
  for (size_t k = 0; k < arcs.size(); ++k) {
    arcs[k].id = static_cast<int>(k + 1);
    arcs[k].length = workspace::PathLength(arcs[k].points);
  }
  NumberNodes(arcs);
  for (size_t k = 0; k < arcs.size(); ++k) {
    aat.SetNumber(k, 0, arcs[k].fromNode);
    aat.SetNumber(k, 1, arcs[k].toNode);
    aat.SetNumber(k, 2, arcs[k].leftPolygon);
    aat.SetNumber(k, 3, arcs[k].rightPolygon);
    aat.SetNumber(k, 4, arcs[k].length);
    aat.SetNumber(k, 5, static_cast<double>(k + 1));
    aat.SetNumber(k, 6, ids[k]);
  }
  ReplaceFiles(door, cov, Renumbered{before, arcs}, nullptr, "aat", &aat);
}

size_t BuildPolygons(const fs::path& cover) {
  // Held from the read to the write-back: no other process updates it in between.
  const workspace::WriteDoor door = InPlace(cover);
  Geos geos;
  workspace::Coverage cov = OpenCoverage(cover);
  if (!cov.HasPolygons()) return BuildPolygonsFromArcs(cover);
  Layer layer = ReadPolygons(geos, cover);  // checks every polygon
  auto polygons = Guard([&] { return cov.ReadPolygons(); });
  std::optional<Table> old;
  if (CoverageTableFile(cov, "pat")) old = layer.table;
  std::vector<int> ids = layer.ids;
  Table pat = Rebuilt(NewPolygonTable(cov.Name()), old, cov.Name(), layer.numbers, "polygon attribute table of " + cov.Name(), ids);
  std::map<int, size_t> featureOf;
  for (size_t k = 0; k < layer.numbers.size(); ++k) featureOf.emplace(layer.numbers[k], k);
  for (auto& p : polygons) {
    auto it = featureOf.find(p.id);
    if (it == featureOf.end()) continue;  // the outside polygon stays as it is
    size_t k = it->second;
    GEOSArea_r(geos, layer.geoms[k].get(), &p.area);
    GEOSLength_r(geos, layer.geoms[k].get(), &p.perimeter);
    pat.SetNumber(k, 0, p.area);
    pat.SetNumber(k, 1, p.perimeter);
    pat.SetNumber(k, 2, layer.numbers[k]);
    pat.SetNumber(k, 3, ids[k]);
  }
  ReplaceFiles(door, cov, std::nullopt, &polygons, "pat", &pat);
  return layer.numbers.size();
}

void BuildNodes(const fs::path& cover) {
  // Held from the read to the write-back: no other process updates it in between.
  const workspace::WriteDoor door = InPlace(cover);
  workspace::Coverage cov = OpenCoverage(cover);
  auto arcs = ReadArcsChecked(cov);
  // Each node: where it lies and the first arc (file order) that ends there.
  struct Node {
    workspace::Point at;
    int arc = 0;
  };
  std::map<int, Node> nodes;
  for (const auto& a : arcs) {
    for (auto [number, at] : {std::pair{a.fromNode, a.points.front()}, std::pair{a.toNode, a.points.back()}}) {
      if (number <= 0) throw GeometryError("The nodes of " + cov.Name() + " are not numbered: build its lines first");
      auto [it, added] = nodes.try_emplace(number, Node{at, a.id});
      if (!added && (it->second.at.x != at.x || it->second.at.y != at.y))
        throw GeometryError("Node " + std::to_string(number) + " of " + cov.Name() + " lies at two places: renode the coverage first");
    }
  }
  std::vector<int> numbers, ids;
  for (const auto& [number, node] : nodes) numbers.push_back(number), ids.push_back(number);
  Table fresh;
  fresh.AddItem(Item{"ARC#", 4, 5, 'B', 0});
  fresh.AddItem(Item{ItemPrefix(cov.Name()) + "#", 4, 5, 'B', 0});
  fresh.AddItem(Item{ItemPrefix(cov.Name()) + "-ID", 4, 5, 'B', 0});
  Table nat = Rebuilt(std::move(fresh), ReadCoverageTable(cov, "nat"), cov.Name(), numbers,
                          "node attribute table of " + cov.Name(), ids);
  size_t k = 0;
  for (const auto& [number, node] : nodes) {
    nat.SetNumber(k, 0, node.arc);
    nat.SetNumber(k, 1, number);
    nat.SetNumber(k, 2, ids[k]);
    ++k;
  }
  ReplaceFiles(door, cov, std::nullopt, nullptr, "nat", &nat);
}

void Renode(const fs::path& cover) {
  // Held from the read to the write-back: no other process updates it in between.
  const workspace::WriteDoor door = InPlace(cover);
  workspace::Coverage cov = OpenCoverage(cover);
  auto arcs = ReadArcsChecked(cov);
  const std::vector<NodeEnd> before = NodeEnds(arcs);
  NumberNodes(arcs);
  std::optional<Table> aat = ReadCoverageTable(cov, "aat");
  int from = -1, to = -1;
  if (aat) {
    from = aat->FindItem("FNODE#");
    to = aat->FindItem("TNODE#");
    std::vector<int> numbers;
    for (const auto& a : arcs) numbers.push_back(a.id);
    auto records = FeatureRecords(*aat, cov.Name(), numbers, "arc attribute table of " + cov.Name());
    for (size_t k = 0; k < arcs.size(); ++k) {
      if (records[k] < 0) continue;
      size_t r = static_cast<size_t>(records[k]);
      if (from >= 0) aat->SetNumber(r, from, arcs[k].fromNode);
      if (to >= 0) aat->SetNumber(r, to, arcs[k].toNode);
    }
  }
  ReplaceFiles(door, cov, Renumbered{before, arcs}, nullptr, "aat", aat ? &*aat : nullptr);
}

}  // namespace platform::geometry
