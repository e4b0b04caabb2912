/*
 * Loads geometries into a GEOS STR tree, storing each geometry's position plus one as its item.
 * Queries hand back the matching positions, sorted ascending, in a vector the index reuses.
 * PolygonLocator pairs such an index with a prepared form of each polygon, so a point is tested
 * for containment only against polygons whose envelopes meet it.
 */
#include "Index.h"

#include <algorithm>

namespace platform::geometry::detail {

GeometryIndex::GeometryIndex(const Geos& geos, const std::vector<const GEOSGeometry*>& geoms) : geos_(geos) {
  tree_ = GEOSSTRtree_create_r(geos, 10);
  if (!tree_) geos.Fail("Cannot make a spatial index");
  for (size_t i = 0; i < geoms.size(); ++i)
    GEOSSTRtree_insert_r(geos, tree_, const_cast<GEOSGeometry*>(geoms[i]), reinterpret_cast<void*>(i + 1));
}

GeometryIndex::~GeometryIndex() { GEOSSTRtree_destroy_r(geos_, tree_); }

const std::vector<size_t>& GeometryIndex::Candidates(const GEOSGeometry* g) {
  // The result vector is reused, so the reference a caller holds is overwritten by the next query.
  hits_.clear();
  GEOSSTRtree_query_r(
      geos_, tree_, g,
      [](void* item, void* self) { static_cast<GeometryIndex*>(self)->hits_.push_back(reinterpret_cast<size_t>(item) - 1); },
      this);
  // Sorting puts the hits back in input order, whatever order the tree visits them in.
  std::sort(hits_.begin(), hits_.end());
  return hits_;
}

const std::vector<size_t>& GeometryIndex::CandidatesNear(double x, double y, double reach) {
  // A reach of 0 queries the point itself instead of a square.
  Geom area = reach > 0 ? Own(geos_, GEOSGeom_createRectangle_r(geos_, x - reach, y - reach, x + reach, y + reach), "Cannot make a rectangle")
                        : Own(geos_, GEOSGeom_createPointFromXY_r(geos_, x, y), "Cannot make a point");
  return Candidates(area.get());
}

std::vector<const GEOSGeometry*> PolygonLocator::Raw(const std::vector<Geom>& polygons) {
  std::vector<const GEOSGeometry*> raw;
  raw.reserve(polygons.size());
  for (const auto& p : polygons) raw.push_back(p.get());
  return raw;
}

PolygonLocator::PolygonLocator(const Geos& geos, const std::vector<Geom>& polygons)
    : PolygonLocator(geos, Raw(polygons)) {}

PolygonLocator::PolygonLocator(const Geos& geos, const std::vector<const GEOSGeometry*>& polygons)
    : geos_(geos), index_(geos, polygons) {
  prepared_.reserve(polygons.size());
  // prepared_[k] is the polygon at index position k, so hits from the index can address it
  // directly.
  for (const GEOSGeometry* p : polygons) prepared_.push_back(Prepare(geos, p));
}

int PolygonLocator::At(double x, double y) {
  Geom p = Own(geos_, GEOSGeom_createPointFromXY_r(geos_, x, y), "Cannot make a point");
  for (size_t k : index_.Candidates(p.get()))
    if (GEOSPreparedContains_r(geos_, prepared_[k].get(), p.get()) == 1) return static_cast<int>(k + 1);
  return 0;
}

}  // namespace platform::geometry::detail
