// Build, renode and feature selection.

#include "Layers.h"

namespace platform::geometry {

using namespace detail;
using workspace::InfoTable;
using workspace::Item;

namespace {

template <class F>
auto Guard(F f) -> decltype(f()) {
  try {
    return f();
  } catch (const workspace::WorkspaceError& e) {
    throw GeometryError(e.what());
  }
}

// A new table of the standard items followed by the other items of old (when
// there is one) with their values; the standard values are left empty.
InfoTable Rebuilt(InfoTable fresh, const std::optional<InfoTable>& old, size_t records, const std::string& what) {
  std::vector<int> source;
  if (old) {
    if (old->records.size() != records)
      throw GeometryError("The " + what + " has " + std::to_string(old->records.size()) + " records for " +
                          std::to_string(records) + " features");
    size_t base = fresh.items.size();
    for (size_t i = 0; i < old->items.size(); ++i) {
      if (fresh.FindItem(old->items[i].name) >= 0 && static_cast<size_t>(fresh.FindItem(old->items[i].name)) < base) continue;
      if (old->items[i].IsRedefined()) continue;
      fresh.AddItem(old->items[i]);
      source.push_back(static_cast<int>(i));
    }
  }
  size_t base = fresh.items.size() - source.size();
  for (size_t r = 0; r < records; ++r) {
    fresh.AddRecord();
    for (size_t k = 0; k < source.size(); ++k) fresh.records[r][base + k] = old->records[r][static_cast<size_t>(source[k])];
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

}  // namespace

void BuildLines(const fs::path& cover) {
  workspace::Coverage cov = OpenCoverage(cover);
  auto arcs = ReadArcsChecked(cov);
  std::optional<InfoTable> old;
  if (cov.HasTable("aat")) old = Guard([&] { return cov.ReadTable("aat"); });
  InfoTable aat = Rebuilt(NewArcTable(cov.Name()), old, arcs.size(), "arc attribute table of " + cov.Name());
  for (auto& a : arcs) a.length = workspace::PathLength(a.points);
  NumberNodes(arcs);
  for (size_t k = 0; k < arcs.size(); ++k) {
    aat.SetNumber(k, 0, arcs[k].fromNode);
    aat.SetNumber(k, 1, arcs[k].toNode);
    aat.SetNumber(k, 2, arcs[k].leftPolygon);
    aat.SetNumber(k, 3, arcs[k].rightPolygon);
    aat.SetNumber(k, 4, arcs[k].length);
    aat.SetNumber(k, 5, static_cast<double>(k + 1));
    aat.SetNumber(k, 6, arcs[k].id);
  }
  Guard([&] {
    cov.WriteArcs(arcs);
    cov.WriteTable("aat", aat);
    return 0;
  });
}

void BuildPolygons(const fs::path& cover) {
  Geos geos;
  workspace::Coverage cov = OpenCoverage(cover);
  if (!cov.HasPolygons())
    throw GeometryError("Coverage " + cov.Name() + " has no polygons; forming polygons from arcs is not performed by this interpreter");
  Layer layer = ReadPolygons(geos, cover);  // checks every polygon
  auto polygons = Guard([&] { return cov.ReadPolygons(); });
  std::optional<InfoTable> old;
  if (cov.HasTable("pat")) old = layer.table;
  InfoTable pat = Rebuilt(NewPolygonTable(cov.Name()), old, polygons.size(), "polygon attribute table of " + cov.Name());
  for (size_t k = 0; k < polygons.size(); ++k) {
    GEOSArea_r(geos, layer.geoms[k].get(), &polygons[k].area);
    GEOSLength_r(geos, layer.geoms[k].get(), &polygons[k].perimeter);
    pat.SetNumber(k, 0, polygons[k].area);
    pat.SetNumber(k, 1, polygons[k].perimeter);
    pat.SetNumber(k, 2, static_cast<double>(k + 1));
    pat.SetNumber(k, 3, layer.ids[k]);
  }
  Guard([&] {
    cov.WritePolygons(polygons);
    cov.WriteTable("pat", pat);
    return 0;
  });
}

void Renode(const fs::path& cover) {
  workspace::Coverage cov = OpenCoverage(cover);
  auto arcs = ReadArcsChecked(cov);
  NumberNodes(arcs);
  std::optional<InfoTable> aat;
  int from = -1, to = -1;
  if (cov.HasTable("aat")) {
    aat = Guard([&] { return cov.ReadTable("aat"); });
    from = aat->FindItem("FNODE#");
    to = aat->FindItem("TNODE#");
    if (aat->records.size() != arcs.size())
      throw GeometryError("The arc attribute table of " + cov.Name() + " has " + std::to_string(aat->records.size()) +
                          " records for " + std::to_string(arcs.size()) + " arcs");
    for (size_t k = 0; k < arcs.size(); ++k) {
      if (from >= 0) aat->SetNumber(k, from, arcs[k].fromNode);
      if (to >= 0) aat->SetNumber(k, to, arcs[k].toNode);
    }
  }
  Guard([&] {
    cov.WriteArcs(arcs);
    if (aat) cov.WriteTable("aat", *aat);
    return 0;
  });
}

void SelectFeatures(const fs::path& in, const fs::path& out, FeatureClass cls, const std::vector<size_t>& records) {
  Geos geos;
  Layer layer = cls == FeatureClass::Poly ? ReadPolygons(geos, in) : ReadLines(geos, in);
  auto standard = cls == FeatureClass::Poly ? NewPolygonTable(out.filename().string()) : NewArcTable(out.filename().string());
  std::vector<std::string> skip;
  for (const auto& i : standard.items) skip.push_back(i.name);
  Carried carried = CarriedItems(layer, skip, false);
  std::vector<OutFeature> features;
  std::vector<int> ids;
  for (size_t r : records) {
    if (r >= layer.geoms.size()) throw GeometryError("No record " + std::to_string(r + 1) + " in " + layer.name);
    OutFeature f{Own(geos, GEOSGeom_clone_r(geos, layer.geoms[r].get()), "Cannot copy a geometry"), {}};
    for (size_t k = 0; k < carried.items.size(); ++k) f.values.push_back(layer.table.records[r][static_cast<size_t>(carried.source[k])]);
    features.push_back(std::move(f));
    ids.push_back(layer.ids[r]);
  }
  if (cls == FeatureClass::Poly)
    WritePolygonCoverage(geos, out, std::move(features), carried.items, ids);
  else
    WriteLineCoverage(geos, out, std::move(features), carried.items, ids);
}

}  // namespace platform::geometry
