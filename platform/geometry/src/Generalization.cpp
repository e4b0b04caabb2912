// Dissolve and point removal.

#include "platform/geometry/Generalization.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <cstdlib>
#include <map>
#include <set>

#include "DetailNames.h"
#include "Index.h"
#include "Layers.h"
#include "PointRemoval.h"
#include "platform/rt/Numbers.h"
#include "platform/rt/Text.h"
#include "platform/workspace/DatasetUpdate.h"

namespace platform::geometry {

namespace {

// A value as it is compared: character values without trailing blanks.
std::string Compared(const std::string& value) { return rt::RTrim(value); }

std::vector<Geom> UnionParts(const Geos& geos, std::vector<Geom> parts, FeatureClass cls) {
  int multi = cls == FeatureClass::Poly ? GEOS_MULTIPOLYGON : GEOS_MULTILINESTRING;
  Geom all = MakeCollection(geos, multi, std::move(parts));
  Geom joined = Own(geos, GEOSUnaryUnion_r(geos, all.get()), "Cannot dissolve");
  if (cls == FeatureClass::Poly) return PartsOfType(geos, joined.get(), GEOS_POLYGON);
  Geom merged = Own(geos, GEOSLineMerge_r(geos, joined.get()), "Cannot join lines");
  return PartsOfType(geos, merged.get(), GEOS_LINESTRING);
}

}  // namespace

namespace {

// Whether two values of the relate's items stand for the same key.
bool SameKey(const std::string& a, const std::string& b, bool numbers) {
  if (numbers) {
    const auto x = rt::ReadFileNumber(a), y = rt::ReadFileNumber(b);
    if (x && y) return *x == *y;
  }
  return Compared(a) == Compared(b);
}

// The value of the related item for each record of the features' table.
std::vector<std::string> RelatedValues(const Layer& layer, const RelatedItem& related, workspace::Item& definition) {
  const int from = layer.table.FindItem(related.fromItem);
  if (from < 0) throw GeometryError("Item " + related.fromItem + " of relate " + related.relate + " not found in " + layer.name);
  const int to = related.table.FindItem(related.toItem);
  if (to < 0) throw GeometryError("Item " + related.toItem + " not found in the table of relate " + related.relate);
  const int item = related.table.FindItem(related.item);
  if (item < 0) throw GeometryError("Item " + related.item + " not found in the table of relate " + related.relate);
  definition = related.table.Items()[static_cast<size_t>(item)];
  definition.start = 0;
  const bool numbers = layer.table.Items()[static_cast<size_t>(from)].IsNumeric() &&
                       related.table.Items()[static_cast<size_t>(to)].IsNumeric();
  std::vector<std::string> values;
  for (size_t record = 0; record < layer.table.Rows(); ++record) {
    const std::string key = layer.table.Value(record, static_cast<size_t>(from));
    std::optional<size_t> match;
    if (related.kind == "link") {
      const auto n = rt::ReadFileNumber(key);
      if (n && *n >= 1 && *n <= static_cast<double>(related.table.Rows()) && *n == std::floor(*n))
        match = static_cast<size_t>(*n) - 1;
    } else {
      for (size_t r = 0; r < related.table.Rows(); ++r)
        if (SameKey(key, related.table.Value(r, static_cast<size_t>(to)), numbers)) {
          match = r;
          break;
        }
    }
    values.push_back(match ? related.table.Value(*match, static_cast<size_t>(item)) : workspace::EmptyValue(definition));
  }
  return values;
}

// Features merged by the values of the compared columns of their records
// (values[record][column]), the output table holding the items given.
void DissolveBy(const Geos& geos, Layer& layer, workspace::WriteDoor out, const Georeference& from, FeatureClass cls,
                std::vector<workspace::Item> items, const std::vector<std::vector<std::string>>& recordValues) {
  // Groups in the order their first feature comes.
  std::map<std::vector<std::string>, size_t> groupOf;
  std::vector<std::vector<std::string>> values;
  std::vector<std::vector<Geom>> members;
  for (size_t f = 0; f < layer.geoms.size(); ++f) {
    std::vector<std::string> key, shown;
    for (const std::string& v : recordValues[layer.records[f]]) {
      key.push_back(Compared(v));
      shown.push_back(v);
    }
    auto [it, added] = groupOf.emplace(std::move(key), values.size());
    if (added) {
      values.push_back(std::move(shown));
      members.emplace_back();
    }
    members[it->second].push_back(std::move(layer.geoms[f]));
  }
  std::vector<OutFeature> features;
  for (size_t g = 0; g < members.size(); ++g)
    for (Geom& part : UnionParts(geos, std::move(members[g]), cls)) features.push_back(OutFeature{std::move(part), values[g]});
  // Standard items of the output never come twice.
  const std::string name = out.Target().filename().string();
  auto standard = cls == FeatureClass::Poly ? NewPolygonTable(name) : NewArcTable(name);
  for (size_t i = items.size(); i-- > 0;) {
    if (standard.FindItem(items[i].name) < 0) continue;
    items.erase(items.begin() + static_cast<long>(i));
    for (auto& f : features) f.values.erase(f.values.begin() + static_cast<long>(i));
  }
  if (cls == FeatureClass::Poly)
    WritePolygonCoverage(geos, std::move(out), from, std::move(features), items);
  else
    WriteLineCoverage(geos, std::move(out), from, std::move(features), items);
}

}  // namespace

void Dissolve(const fs::path& in, const fs::path& out, const std::string& item, FeatureClass cls) {
  workspace::WriteDoor door = NewOutput(out);
  Geos geos;
  Layer layer = cls == FeatureClass::Poly ? ReadPolygons(geos, in) : ReadLines(geos, in);
  const Georeference from = GeoreferenceOf({in});
  Carried all = CarriedItems(layer, {}, false);
  std::vector<workspace::Item> items;
  std::vector<size_t> compared;  // item indexes of the layer's table
  if (item.empty()) {
    for (size_t k = 0; k < all.items.size(); ++k) {
      items.push_back(all.items[k]);
      compared.push_back(static_cast<size_t>(all.source[k]));
    }
  } else {
    int index = layer.table.FindItem(item);
    if (index < 0) throw GeometryError("Item " + item + " not found in " + layer.name);
    workspace::Item carried = layer.table.Items()[static_cast<size_t>(index)];
    carried.start = 0;
    items.push_back(carried);
    compared.push_back(static_cast<size_t>(index));
  }
  std::vector<std::vector<std::string>> recordValues;
  for (size_t record = 0; record < layer.table.Rows(); ++record) {
    std::vector<std::string> v;
    for (size_t i : compared) v.push_back(layer.table.Value(record, i));
    recordValues.push_back(std::move(v));
  }
  DissolveBy(geos, layer, std::move(door), from, cls, std::move(items), recordValues);
}

void Dissolve(const fs::path& in, const fs::path& out, const RelatedItem& related, FeatureClass cls) {
  workspace::WriteDoor door = NewOutput(out);
  Geos geos;
  Layer layer = cls == FeatureClass::Poly ? ReadPolygons(geos, in) : ReadLines(geos, in);
  const Georeference from = GeoreferenceOf({in});
  workspace::Item definition;
  std::vector<std::vector<std::string>> recordValues;
  for (std::string& v : RelatedValues(layer, related, definition)) recordValues.push_back({std::move(v)});
  DissolveBy(geos, layer, std::move(door), from, cls, {definition}, recordValues);
}

std::vector<std::string> GeneralizeLines(const fs::path& in, const fs::path& out, double tolerance) {
  if (!(tolerance >= 0)) throw GeometryError("The weed tolerance must be 0 or more");
  if (!SameFolder(in, out)) {
    // The arcs that are features (those with a record) are weeded together
    // and make the new coverage, a line coverage: it carries every kind of
    // file of the input that hangs on no feature, and is refused before any
    // work for one that hangs on the nodes, the routes' arcs, regions or
    // points; polygons, which the weeded arcs no longer bound, are left
    // behind with their labels and PAT, and the warning says so
    // (docs/commands.md).
    workspace::WriteDoor door = NewOutput(out);
    workspace::Coverage cov = OpenCoverage(in);
    const bool polygons = cov.HasPolygons();
    const InputKinds kinds = KindsOfInput(in, !polygons);
    // In place takes the nodes, routes, annotation and points along, but not
    // a coverage with polygons, nor regions, which the arcs no longer bound.
    RefuseUncarriedKinds(kinds, "generalize", cov.Name(), out.filename().string(), !polygons && !kinds.regions);
    std::vector<std::string> told;
    if (polygons)
      told.push_back("generalize writes " + out.filename().string() + " as a line coverage: the polygons of " +
                     cov.Name() + ", their label points and its PAT are not carried; clean " + out.filename().string() +
                     " as POLY to make them anew");
    ArcsAndTable read = ReadArcsAndTable(cov);
    Layer& layer = read.layer;
    std::vector<workspace::Arc> arcs;
    arcs.reserve(read.places.size());
    for (size_t place : read.places) arcs.push_back(std::move(read.arcs[place]));
    read.arcs.clear();
    RemovePoints(arcs, tolerance);
    Geos geos;
    Georeference from = GeoreferenceOf({in});
    from.tables = kinds.carried;
    Carried carried = CarriedItems(layer, {}, false);
    std::vector<OutFeature> features;
    for (size_t k = 0; k < arcs.size(); ++k) {
      OutFeature f{MakeLine(geos, arcs[k].points), {}};
      for (int source : carried.source) f.values.push_back(layer.table.Value(layer.records[k], static_cast<size_t>(source)));
      features.push_back(std::move(f));
    }
    WriteLineCoverage(geos, std::move(door), from, std::move(features), carried.items, layer.ids);
    return told;
  }
  // In place, the coverage is held from the read to the write-back: no other
  // process updates it in between.
  workspace::WriteDoor door = InPlace(in);
  workspace::Coverage cov = OpenCoverage(in);
  if (auto why = GeneralizeInPlaceProblem(cov)) throw GeometryError(*why);
  // Every arc is weeded where it lies, in the arrays it was read into, and
  // written back from there: memory holds the coverage's points once.
  ArcsAndTable read = ReadArcsAndTable(cov);
  std::vector<workspace::Arc>& arcs = read.arcs;
  Layer& layer = read.layer;
  std::vector<double> before;
  for (const auto& arc : arcs) before.push_back(workspace::PathLength(arc.points));
  RemovePoints(arcs, tolerance);
  std::set<int> changed;
  try {
    for (size_t k = 0; k < arcs.size(); ++k) {
      arcs[k].length = workspace::PathLength(arcs[k].points);
      if (detail::LengthChanged(before[k], arcs[k].length)) changed.insert(arcs[k].id);
    }
    if (int lengthItem = layer.table.FindItem("LENGTH"); lengthItem >= 0)
      for (size_t k = 0; k < read.places.size(); ++k)
        layer.table.SetNumber(layer.records[k], lengthItem, arcs[read.places[k]].length);
    // The extent of the arcs as they are now and of the coverage's points.
    workspace::Extent extent;
    bool first = true;
    auto widen = [&](const workspace::Point& p) {
      if (first) extent = {p.x, p.y, p.x, p.y}, first = false;
      extent = {std::min(extent.xmin, p.x), std::min(extent.ymin, p.y), std::max(extent.xmax, p.x), std::max(extent.ymax, p.y)};
    };
    for (const auto& arc : arcs)
      for (const auto& p : arc.points) widen(p);
    for (const auto& label : cov.ReadLabels()) widen(label.point);
    workspace::DatasetUpdate update(door);
    cov.WriteArcs(arcs, update);
    cov.WriteExtent(extent, update);
    if (auto file = CoverageTableFile(cov, "aat")) update.Write(*file, layer.table);
    update.Commit();
    // The nodes and labels stay where they were, and so do their coordinate items.
    return detail::StaleRouteMeasures(cov, cov.Name(), changed);
  } catch (const workspace::WorkspaceError& e) {
    throw GeometryError("Coverage " + cov.Name() + ": " + e.what());
  }
}

std::vector<std::string> LineErrors(const fs::path& cover) {
  Geos geos;
  Layer layer = ReadLines(geos, cover);
  std::vector<std::string> errors;
  const size_t n = layer.geoms.size();
  std::vector<Geom> ends;
  for (size_t k = 0; k < n; ++k) {
    if (GEOSisSimple_r(geos, layer.geoms[k].get()) != 1) errors.push_back("Arc " + std::to_string(layer.ids[k]) + " crosses itself");
    auto points = Coordinates(geos, layer.geoms[k].get());
    std::vector<Geom> two;
    for (const auto& p : {points.front(), points.back()})
      two.push_back(Own(geos, GEOSGeom_createPointFromXY_r(geos, p.x, p.y), "Cannot make a point"));
    Geom both = MakeCollection(geos, GEOS_MULTIPOINT, std::move(two));
    ends.push_back(Own(geos, GEOSUnaryUnion_r(geos, both.get()), "Cannot find the end points of an arc"));
  }
  // Only arcs whose envelopes meet can cross: the index gives those, in order.
  std::vector<const GEOSGeometry*> raw;
  for (const Geom& g : layer.geoms) raw.push_back(g.get());
  GeometryIndex index(geos, raw);
  for (size_t a = 0; a < n; ++a) {
    for (size_t b : index.Candidates(layer.geoms[a].get())) {
      if (b <= a) continue;
      if (GEOSIntersects_r(geos, layer.geoms[a].get(), layer.geoms[b].get()) != 1) continue;
      Geom meet = Own(geos, GEOSIntersection_r(geos, layer.geoms[a].get(), layer.geoms[b].get()), "Cannot intersect arcs");
      Geom atEnds = Own(geos, GEOSIntersection_r(geos, ends[a].get(), ends[b].get()), "Cannot intersect end points");
      if (GEOSEquals_r(geos, meet.get(), atEnds.get()) == 1) continue;
      errors.push_back("Arcs " + std::to_string(layer.ids[a]) + " and " + std::to_string(layer.ids[b]) + " cross");
    }
  }
  return errors;
}

std::optional<std::string> GeneralizeInPlaceProblem(const workspace::Coverage& in) {
  if (in.HasPolygons()) return "Coverage " + in.Name() + " has polygons made of its arcs; generalize it into a new coverage";
  return std::nullopt;
}

}  // namespace platform::geometry
