// Intersect, clip and buffer of coverages.

#include <algorithm>

#include "DetailNames.h"
#include "Layers.h"

namespace platform::geometry {

namespace {

// The polygons of a layer behind an STR tree, prepared for repeated tests.
class PolygonIndex {
 public:
  PolygonIndex(const Geos& geos, const Layer& layer) : geos_(geos) {
    tree_ = GEOSSTRtree_create_r(geos, 10);
    prepared_.reserve(layer.geoms.size());
    for (size_t i = 0; i < layer.geoms.size(); ++i) {
      prepared_.push_back(Prepare(geos, layer.geoms[i].get()));
      GEOSSTRtree_insert_r(geos, tree_, layer.geoms[i].get(), reinterpret_cast<void*>(i + 1));
    }
  }
  ~PolygonIndex() { GEOSSTRtree_destroy_r(geos_, tree_); }
  PolygonIndex(const PolygonIndex&) = delete;
  PolygonIndex& operator=(const PolygonIndex&) = delete;

  // Indexes of the polygons whose envelopes meet g's, ascending.
  const std::vector<size_t>& Candidates(const GEOSGeometry* g) {
    hits_.clear();
    GEOSSTRtree_query_r(
        geos_, tree_, g,
        [](void* item, void* self) { static_cast<PolygonIndex*>(self)->hits_.push_back(reinterpret_cast<size_t>(item) - 1); },
        this);
    std::sort(hits_.begin(), hits_.end());
    return hits_;
  }
  const GEOSPreparedGeometry* PreparedAt(size_t i) const { return prepared_[i].get(); }

 private:
  const Geos& geos_;
  GEOSSTRtree* tree_;
  std::vector<Prepared> prepared_;
  std::vector<size_t> hits_;
};

int PartType(FeatureClass cls) { return cls == FeatureClass::Poly ? GEOS_POLYGON : GEOS_LINESTRING; }

// Keeps the parts of a result that have extent: polygons with area, lines with length.
std::vector<Geom> Useful(const Geos& geos, std::vector<Geom> parts, FeatureClass cls) {
  std::vector<Geom> out;
  for (auto& p : parts) {
    double measure = 0;
    if (cls == FeatureClass::Poly)
      GEOSArea_r(geos, p.get(), &measure);
    else
      GEOSLength_r(geos, p.get(), &measure);
    if (measure > 0) out.push_back(std::move(p));
  }
  return out;
}

// Lines cut from an arc run the way the arc runs.
Geom AlongArc(const Geos& geos, Geom piece, const GEOSGeometry* arc) {
  auto points = Coordinates(geos, piece.get());
  if (points.size() < 2) return piece;
  Geom first = Own(geos, GEOSGeom_createPointFromXY_r(geos, points.front().x, points.front().y), "Cannot make a point");
  Geom last = Own(geos, GEOSGeom_createPointFromXY_r(geos, points.back().x, points.back().y), "Cannot make a point");
  if (GEOSProject_r(geos, arc, first.get()) > GEOSProject_r(geos, arc, last.get()))
    return Own(geos, GEOSReverse_r(geos, piece.get()), "Cannot reverse a line");
  return piece;
}

// Joins line pieces that meet end to start into longer lines.
std::vector<Geom> MergeLines(const Geos& geos, std::vector<Geom> pieces) {
  if (pieces.size() < 2) return pieces;
  Geom all = MakeCollection(geos, GEOS_MULTILINESTRING, std::move(pieces));
  Geom merged = Own(geos, GEOSLineMergeDirected_r(geos, all.get()), "Cannot merge lines");
  return PartsOfType(geos, merged.get(), GEOS_LINESTRING);
}

// The parts of feature inside one polygon (its boundary included). For lines,
// rest is what no earlier polygon has taken (null: the whole feature); the
// parts found are taken from it, so that a stretch on the boundary two
// polygons share goes to the first of them only and lengths add up.
std::vector<Geom> PiecesInside(const Geos& geos, const GEOSGeometry* feature, const GEOSGeometry* polygon,
                               const GEOSPreparedGeometry* prepared, FeatureClass cls, Geom& rest) {
  const bool untouched = !rest;
  const GEOSGeometry* left = untouched ? feature : rest.get();
  if (GEOSisEmpty_r(geos, left) == 1 || GEOSPreparedIntersects_r(geos, prepared, left) != 1) return {};
  std::vector<Geom> parts;
  if (GEOSPreparedContains_r(geos, prepared, left) == 1) {
    Geom whole = Own(geos, GEOSGeom_clone_r(geos, left), "Cannot copy a geometry");
    if (cls == FeatureClass::Line) rest = Own(geos, GEOSGeom_createEmptyLineString_r(geos), "Cannot make a line");
    if (untouched) {
      parts.push_back(std::move(whole));
      return parts;
    }
    parts = PartsOfType(geos, whole.get(), PartType(cls));
  } else {
    Geom cut = Own(geos, GEOSIntersection_r(geos, left, polygon), "Cannot intersect");
    if (cls == FeatureClass::Line) rest = Own(geos, GEOSDifference_r(geos, left, polygon), "Cannot cut a line");
    parts = Useful(geos, PartsOfType(geos, cut.get(), PartType(cls)), cls);
  }
  if (cls == FeatureClass::Line) {
    for (auto& p : parts) p = AlongArc(geos, std::move(p), feature);
    parts = MergeLines(geos, std::move(parts));
  }
  return parts;
}

void AppendCarried(std::vector<std::string>& record, const Layer& layer, const Carried& carried, size_t feature) {
  for (size_t item = 0; item < carried.items.size(); ++item) {
    int source = carried.source[item];
    if (source == -1)
      record.push_back(std::to_string(layer.numbers[feature]));
    else if (source == -2)
      record.push_back(std::to_string(layer.ids[feature]));
    else
      record.push_back(layer.table.Value(layer.records[feature], static_cast<size_t>(source)));
  }
}

std::vector<std::string> StandardOutputNames(const fs::path& out, FeatureClass cls) {
  auto t = cls == FeatureClass::Poly ? NewPolygonTable(out.filename().string()) : NewArcTable(out.filename().string());
  std::vector<std::string> names;
  for (const auto& i : t.Items()) names.push_back(i.name);
  return names;
}

void Overlay(const fs::path& in, const fs::path& with, const fs::path& out, FeatureClass cls, bool join) {
  workspace::WriteDoor door = NewOutput(out);
  Geos geos;
  Layer a = cls == FeatureClass::Poly ? ReadPolygons(geos, in) : ReadLines(geos, in);
  Layer b = ReadPolygons(geos, with);
  const Georeference from = GeoreferenceOf({in});
  auto skip = StandardOutputNames(out, cls);
  Carried ca = CarriedItems(a, skip, join);
  std::vector<workspace::Item> items = ca.items;
  Carried cb;
  if (join) {
    for (const auto& i : ca.items) skip.push_back(i.name);
    cb = CarriedItems(b, skip, true, cls == FeatureClass::Line);
    items.insert(items.end(), cb.items.begin(), cb.items.end());
  }
  PolygonIndex index(geos, b);
  // Each piece becomes an output feature as soon as it is cut, and its GEOS
  // geometry is freed.
  FeatureOutput features(cls, items.size());
  std::vector<int> userIds;  // clip: each part keeps its feature's user-ID
  for (size_t i = 0; i < a.geoms.size(); ++i) {
    const GEOSGeometry* feature = a.geoms[i].get();
    std::vector<Geom> kept;  // clip: the pieces of every polygon, joined after
    Geom rest;               // lines: the part of the arc no polygon has taken yet
    for (size_t j : index.Candidates(feature)) {
      auto pieces = PiecesInside(geos, feature, b.geoms[j].get(), index.PreparedAt(j), cls, rest);
      if (!join) {
        for (auto& p : pieces) kept.push_back(std::move(p));
        continue;
      }
      for (auto& p : pieces) {
        auto& record = features.Add(geos, p.get());
        AppendCarried(record, a, ca, i);
        AppendCarried(record, b, cb, j);
      }
    }
    if (join || kept.empty()) continue;
    if (kept.size() > 1) {
      // Pieces from neighbouring clip polygons form one feature again.
      Geom all = MakeCollection(geos, cls == FeatureClass::Poly ? GEOS_MULTIPOLYGON : GEOS_MULTILINESTRING, std::move(kept));
      Geom joined = Own(geos, GEOSUnaryUnion_r(geos, all.get()), "Cannot join clipped pieces");
      kept = Useful(geos, PartsOfType(geos, joined.get(), PartType(cls)), cls);
      if (cls == FeatureClass::Line) {
        for (auto& p : kept) p = AlongArc(geos, std::move(p), feature);
        kept = MergeLines(geos, std::move(kept));
      }
    }
    for (auto& p : kept) {
      AppendCarried(features.Add(geos, p.get()), a, ca, i);
      userIds.push_back(a.ids[i]);
    }
  }
  WriteCoverage(std::move(door), from, std::move(features), items, userIds);
}

}  // namespace

void Intersect(const fs::path& in, const fs::path& with, const fs::path& out, FeatureClass cls) {
  Overlay(in, with, out, cls, true);
}

void Clip(const fs::path& in, const fs::path& with, const fs::path& out, FeatureClass cls) {
  Overlay(in, with, out, cls, false);
}

void BufferLines(const fs::path& in, const fs::path& out, double distance) {
  if (!(distance > 0)) throw GeometryError("The buffer distance must be above 0");
  workspace::WriteDoor door = NewOutput(out);
  Geos geos;
  Layer lines = ReadLines(geos, in);
  const Georeference from = GeoreferenceOf({in});
  std::vector<Geom> parts;
  for (auto& g : lines.geoms) parts.push_back(std::move(g));
  Geom all = MakeCollection(geos, GEOS_MULTILINESTRING, std::move(parts));
  // 32 segments a quarter circle keep round ends within 0.05 % of a true circle's area.
  Geom zone = Own(geos, GEOSBuffer_r(geos, all.get(), distance, 32), "Cannot buffer");
  FeatureOutput features(FeatureClass::Poly, 1);
  features.Reserve(static_cast<size_t>(std::max(0, GEOSGetNumCoordinates_r(geos, zone.get()))));
  for (const GEOSGeometry* p : PartsIn(geos, zone.get(), GEOS_POLYGON)) features.Add(geos, p).push_back("100");
  WriteCoverage(std::move(door), from, std::move(features), {workspace::Item{"INSIDE", 4, 5, 'B', 0}});
}

}  // namespace platform::geometry
