#pragma once
// Spatial indexes over the features of a command: a GEOS STR tree of their
// envelopes, so that matching a point, an arc or a label to polygons (or an
// arc to arcs) looks only at the features whose envelopes are near, not at
// every feature in turn. Candidates come back in feature order, so that a
// search that takes the first match finds the same one as a walk over all
// features would.

#include <vector>

#include "Geos.h"

namespace platform::geometry::detail {

// Geometries behind an STR tree. The geometries must outlive the index.
class GeometryIndex {
 public:
  GeometryIndex(const Geos& geos, const std::vector<const GEOSGeometry*>& geoms);
  ~GeometryIndex();
  GeometryIndex(const GeometryIndex&) = delete;
  GeometryIndex& operator=(const GeometryIndex&) = delete;

  // Positions of the geometries whose envelopes meet g's, ascending.
  const std::vector<size_t>& Candidates(const GEOSGeometry* g);
  // Positions of the geometries whose envelopes meet the square of half
  // side `reach` around (x, y) (the point itself for 0), ascending.
  const std::vector<size_t>& CandidatesNear(double x, double y, double reach = 0);

 private:
  const Geos& geos_;
  GEOSSTRtree* tree_ = nullptr;
  std::vector<size_t> hits_;
};

// Polygons, prepared for repeated point tests and indexed.
class PolygonLocator {
 public:
  PolygonLocator(const Geos& geos, const std::vector<Geom>& polygons);
  // The same over polygons borrowed (they outlive the locator).
  PolygonLocator(const Geos& geos, const std::vector<const GEOSGeometry*>& polygons);
  // The position + 1 of the first polygon (in the order given) whose
  // interior holds the point; 0 when none does.
  int At(double x, double y);

 private:
  static std::vector<const GEOSGeometry*> Raw(const std::vector<Geom>& polygons);
  const Geos& geos_;
  std::vector<Prepared> prepared_;
  GeometryIndex index_;
};

}  // namespace platform::geometry::detail
