// Coordinate items, deleting feature classes, appending coverages.

#include "platform/geometry/FeatureEdits.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "DetailNames.h"
#include "Index.h"
#include "Layers.h"
#include "platform/geometry/CoverageGeometry.h"
#include "platform/rt/Text.h"
#include "platform/workspace/DatasetUpdate.h"

namespace platform::geometry {

namespace ws = workspace;

namespace {

bool StartsWithWord(const std::string& upper, std::string_view prefix) {
  return upper.size() > prefix.size() && upper.compare(0, prefix.size(), prefix) == 0;
}

// The record of each feature number: by "<COVER>#" when the table has it,
// else by position.
std::vector<long> RecordsOf(const ws::Table& table, const std::string& cover, const std::vector<int>& numbers,
                            const std::string& what) {
  return FeatureRecords(table, cover, numbers, what);
}

// The coordinate of each node number from the arcs' ends.
std::map<int, ws::Point> NodePoints(const std::vector<ws::Arc>& arcs) {
  std::map<int, ws::Point> nodes;
  for (const ws::Arc& a : arcs) {
    if (a.points.empty()) continue;
    nodes.try_emplace(a.fromNode, a.points.front());
    nodes.try_emplace(a.toNode, a.points.back());
  }
  return nodes;
}

// The polygons the appended polygons' boundaries make, each an output
// feature with the attributes of the first appended polygon (in input order)
// that covers it; a part that no appended polygon covers (a gap the inputs
// enclose, a hole) is outside, as it was. Parts of one source stay in input
// order.
std::vector<OutFeature> NodedPolygons(const Geos& geos, std::vector<OutFeature> appended, std::vector<int>& ids) {
  std::vector<Geom> sources, boundaries;
  for (OutFeature& f : appended) {
    boundaries.push_back(Own(geos, GEOSBoundary_r(geos, f.geom.get()), "Cannot find the boundary of a polygon"));
    sources.push_back(std::move(f.geom));
  }
  Geom all = MakeCollection(geos, GEOS_GEOMETRYCOLLECTION, std::move(boundaries));
  Geom noded = Own(geos, GEOSUnaryUnion_r(geos, all.get()), "Cannot node the polygon boundaries");
  std::vector<const GEOSGeometry*> lines = PartsIn(geos, noded.get(), GEOS_LINESTRING);
  std::vector<Geom> faces;
  if (!lines.empty()) {
    Geom made = Own(geos, GEOSPolygonize_r(geos, lines.data(), static_cast<unsigned>(lines.size())), "Cannot form polygons");
    faces = PartsOfType(geos, made.get(), GEOS_POLYGON);
  }
  PolygonLocator covering(geos, sources);
  std::vector<std::pair<size_t, size_t>> kept;  // (source, face)
  for (size_t k = 0; k < faces.size(); ++k) {
    double area = 0;
    GEOSArea_r(geos, faces[k].get(), &area);
    if (!(area > 0)) continue;
    Geom inside = Own(geos, GEOSPointOnSurface_r(geos, faces[k].get()), "Cannot find a point inside a polygon");
    double x = 0, y = 0;
    GEOSGeomGetX_r(geos, inside.get(), &x);
    GEOSGeomGetY_r(geos, inside.get(), &y);
    int source = covering.At(x, y);
    if (source > 0) kept.emplace_back(static_cast<size_t>(source - 1), k);
  }
  std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<OutFeature> out;
  std::vector<int> outIds;
  for (const auto& [source, face] : kept) {
    out.push_back(OutFeature{std::move(faces[face]), appended[source].values});
    outIds.push_back(ids[source]);
  }
  ids = std::move(outIds);
  return out;
}

// Sets the polygons on both sides of every arc to 0 (outside every polygon)
// in the arcs and in LPOLY# and RPOLY# of the arc table, as one update.
void ArcSidesOutside(const ws::WriteDoor& door, const ws::Coverage& cov) {
  std::vector<ws::Arc> arcs;
  std::optional<ws::Table> aat;
  try {
    arcs = cov.ReadArcs();
    aat = ReadCoverageTable(cov, "aat");
    for (ws::Arc& a : arcs) a.leftPolygon = a.rightPolygon = 0;
    if (aat)
      for (const char* item : {"LPOLY#", "RPOLY#"})
        if (int i = aat->FindItem(item); i >= 0)
          for (size_t r = 0; r < aat->Rows(); ++r) aat->SetNumber(r, static_cast<size_t>(i), 0);
    ws::DatasetUpdate update(door);
    cov.WriteArcs(arcs, update);
    if (aat) update.Write(*CoverageTableFile(cov, "aat"), *aat);
    update.Commit();
  } catch (const ws::WorkspaceError& e) {
    throw GeometryError(e.what());
  }
}

}  // namespace

namespace detail {

void SetCoordinateItems(const ws::Coverage& cov, const std::string& name, PointFeatures features, ws::Table& table) {
  std::vector<int> numbers;
  std::vector<ws::Point> points;
  if (features == PointFeatures::Point) {
    for (const ws::Label& l : cov.ReadLabels()) {
      numbers.push_back(l.id);
      points.push_back(l.point);
    }
  } else {
    for (const auto& [number, point] : NodePoints(cov.ReadArcs())) {
      numbers.push_back(number);
      points.push_back(point);
    }
  }
  // Coordinates go to the record of each feature's own number: a node table
  // that does not match the arcs' nodes (one left as it was when the nodes
  // were numbered anew) is refused, not written for other nodes.
  const std::vector<long> records = features == PointFeatures::Node
                                        ? NodeRecords(table, name, numbers)
                                        : RecordsOf(table, name, numbers, "point attribute table of " + name);
  for (const char* item : {"X-COORD", "Y-COORD"})
    if (table.FindItem(item) < 0) table.AddItem(ws::Item{item, 8, 18, 'F', 5});
  const size_t x = static_cast<size_t>(table.FindItem("X-COORD")), y = static_cast<size_t>(table.FindItem("Y-COORD"));
  for (size_t k = 0; k < records.size(); ++k) {
    if (records[k] < 0) continue;
    table.SetNumber(static_cast<size_t>(records[k]), x, points[k].x);
    table.SetNumber(static_cast<size_t>(records[k]), y, points[k].y);
  }
}

bool HasCoordinateItems(const ws::Table& table) { return table.FindItem("X-COORD") >= 0 && table.FindItem("Y-COORD") >= 0; }

bool LengthChanged(double before, double after) {
  return std::fabs(after - before) > 1e-9 * std::max({1.0, std::fabs(before), std::fabs(after)});
}

std::vector<std::string> StaleRouteMeasures(const ws::Coverage& cov, const std::string& shown, const std::set<int>& changed) {
  std::vector<std::string> stale;
  if (changed.empty()) return stale;
  for (const std::string& system : cov.Subclasses("sec")) {
    const ws::Table sections = cov.ReadTable("sec" + system);
    std::string measures;
    for (const char* item : {"F-MEAS", "T-MEAS"})
      if (sections.FindItem(item) >= 0) measures += std::string(measures.empty() ? "" : " and ") + item;
    if (measures.empty()) continue;
    const int arc = sections.FindItem("ARCLINK#");
    bool moved = arc < 0;
    for (size_t r = 0; r < sections.Rows() && !moved; ++r)
      moved = changed.count(static_cast<int>(std::lround(sections.Number(r, static_cast<size_t>(arc)).value_or(0)))) > 0;
    if (!moved) continue;
    stale.push_back("Route system " + system + " of " + shown + " keeps its measures (" + measures +
                    ") as they were, while arcs its sections lie on changed length: measures taken from the old "
                    "lengths are now stale");
  }
  return stale;
}

}  // namespace detail

void AddXY(const fs::path& cover, PointFeatures features) {
  // Held from the read to the write-back, so that no other process updates it
  // in between; refused before anything changes when any file of it is read-only.
  const workspace::WriteDoor door = InPlace(cover);
  ws::Coverage cov = OpenCoverage(cover);
  const std::string name = cov.Name();
  std::string extension;
  if (features == PointFeatures::Point) {
    if (cov.HasPolygons() || !cov.HasTable("pat"))
      throw GeometryError("Coverage " + name + " has no point features with attributes");
    extension = "pat";
  } else {
    if (!cov.HasTable("nat")) throw GeometryError("Coverage " + name + " has no node attribute table");
    extension = "nat";
  }
  auto file = CoverageTableFile(cov, extension);
  ws::Table table = ws::Table::Read(*file);
  detail::SetCoordinateItems(cov, name, features, table);
  table.Write(door, *file);
}

void DropFeatures(const fs::path& cover, std::string_view classWord, bool geometry) {
  // Held from the read to the write-back, so that no other process updates it
  // in between; refused before anything changes when any file of it is read-only.
  const workspace::WriteDoor door = InPlace(cover);
  ws::Coverage cov = OpenCoverage(cover);
  const std::string word = rt::UCase(classWord);
  auto dropTable = [&](const std::string& extension) {
    if (!cov.HasTable(extension))
      throw GeometryError("Coverage " + cov.Name() + " has no " + std::string(classWord) + " attribute table");
    cov.DeleteTable(door, extension);
  };
  // A file goes through the coverage's door, whatever the case of its name.
  auto dropFile = [&](const std::string& file) {
    try {
      if (auto found = ws::FindChild(cov.Folder(), file)) ws::DeleteDatasetFile(door, *found);
    } catch (const ws::WorkspaceError&) {
      throw GeometryError("Cannot delete " + file + " of coverage " + cov.Name());
    }
  };
  // Each class: what must be there, then what goes.
  if (word == "POLY" || word == "POLYGON") {
    if (!cov.HasPolygons()) throw GeometryError("Coverage " + cov.Name() + " has no polygons");
    // The arcs' sides first: with the polygons gone every side is outside (0).
    if (geometry && cov.HasArcs()) ArcSidesOutside(door, cov);
    if (cov.HasTable("pat")) cov.DeleteTable(door, "pat");
    if (geometry) {
      dropFile("pal.geo");
      dropFile("lab.geo");
    }
  } else if (word == "LINE" || word == "ARC") {
    if (!cov.HasArcs() && !cov.HasTable("aat")) throw GeometryError("Coverage " + cov.Name() + " has no arcs");
    if (cov.HasTable("aat")) cov.DeleteTable(door, "aat");
    if (geometry) {
      if (cov.HasTable("nat")) cov.DeleteTable(door, "nat");
      dropFile("arc.geo");
    }
  } else if (word == "POINT") {
    if (cov.HasPolygons() || (!cov.HasLabels() && !cov.HasTable("pat")))
      throw GeometryError("Coverage " + cov.Name() + " has no point features");
    if (cov.HasTable("pat")) cov.DeleteTable(door, "pat");
    if (geometry) dropFile("lab.geo");
  } else if (word == "NODE") {
    dropTable("nat");  // nodes are the arcs' ends: only their attributes go
  } else if (word == "LINK") {
    dropTable("lnk");
  } else if (word == "ANNOTATION") {
    dropTable("tat");
  } else if (StartsWithWord(word, "REGION.")) {
    const std::string subclass(classWord.substr(7));
    dropTable("pat" + subclass);
    // The regions' own geometry file, as the coverage's files name it.
    if (geometry)
      for (const auto& file : ws::FilesOfDataset(cov.Folder()).geometry)
        if (file.kind == ws::GeometryKind::Regions && rt::SameText(file.subclass, subclass))
          dropFile(file.file.filename().string());
  } else if (StartsWithWord(word, "ROUTE.")) {
    const std::string system(classWord.substr(6));
    dropTable("rat" + system);
    if (cov.HasTable("sec" + system)) cov.DeleteTable(door, "sec" + system);
  } else if (StartsWithWord(word, "ANNOTATION.")) {
    dropTable("tat" + std::string(classWord.substr(11)));
  } else {
    throw GeometryError("Unknown feature class " + std::string(classWord));
  }
}

void Append(const std::vector<fs::path>& inputs, const fs::path& out, AppendClass cls, bool withAttributes,
            bool offsetIds, bool offsetTicIds) {
  if (inputs.size() < 2) throw GeometryError("APPEND needs at least two coverages");
  ws::WriteDoor door = NewOutput(out);
  Geos geos;
  std::vector<Layer> layers;
  for (const fs::path& in : inputs) {
    ws::Coverage cov = OpenCoverage(in);
    if (cls == AppendClass::Poly ? !cov.HasPolygons() : !cov.HasArcs())
      throw GeometryError("Coverage " + cov.Name() + " has no " + (cls == AppendClass::Poly ? "polygons" : "lines") +
                          " to append");
    layers.push_back(cls == AppendClass::Poly ? ReadPolygons(geos, in) : ReadLines(geos, in));
  }
  const Georeference from = GeoreferenceOf(inputs, offsetTicIds);
  // The first coverage's own items; each input fills them by name.
  Carried carried;
  if (withAttributes) carried = CarriedItems(layers.front(), {}, false);
  std::vector<OutFeature> features;
  std::vector<int> ids;
  int offset = 0;
  for (Layer& layer : layers) {
    std::vector<int> sources;
    for (const ws::Item& item : carried.items) sources.push_back(layer.table.FindItem(item.name));
    int largest = 0;
    for (size_t f = 0; f < layer.geoms.size(); ++f) {
      OutFeature feature;
      feature.geom = std::move(layer.geoms[f]);
      for (int source : sources)
        feature.values.push_back(source < 0 ? std::string()
                                            : layer.table.Value(layer.records[f], static_cast<size_t>(source)));
      features.push_back(std::move(feature));
      ids.push_back(layer.ids[f] + (offsetIds ? offset : 0));
      largest = std::max(largest, ids.back());
    }
    if (offsetIds) offset = std::max(offset, largest);
  }
  if (cls == AppendClass::Poly)
    WritePolygonCoverage(geos, std::move(door), from, NodedPolygons(geos, std::move(features), ids), carried.items, ids);
  else
    WriteLineCoverage(geos, std::move(door), from, std::move(features), carried.items, ids);
}

}  // namespace platform::geometry
