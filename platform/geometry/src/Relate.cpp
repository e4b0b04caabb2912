// Spatial relations of polygon sets by pattern.

#include <string>

#include "DetailNames.h"
#include "Geos.h"
#include "platform/geometry/CoverageGeometry.h"

namespace platform::geometry {

namespace {

// Each entry's rings become one polygon, and all of them become one multipolygon, so a whole set
// is related as a single geometry.
Geom MultiPolygon(const Geos& geos, const PolygonSet& polygons) {
  std::vector<Geom> parts;
  for (const auto& rings : polygons) parts.push_back(MakePolygon(geos, rings));
  return MakeCollection(geos, GEOS_MULTIPOLYGON, std::move(parts));
}

}  // namespace

bool ShapesRelate(const PolygonSet& a, const PolygonSet& b, std::string_view pattern) {
  // A DE-9IM pattern has exactly nine cells, each being T, F, *, 0, 1 or 2.
  if (pattern.size() != 9 || pattern.find_first_not_of("TF*012") != std::string_view::npos)
    throw GeometryError("\"" + std::string(pattern) + "\" is not a relation pattern");
  // With either set empty the answer is false whatever the pattern, and no geometry is built.
  if (a.empty() || b.empty()) return false;
  Geos geos;
  Geom ga = MultiPolygon(geos, a), gb = MultiPolygon(geos, b);
  char answer = GEOSRelatePattern_r(geos, ga.get(), gb.get(), std::string(pattern).c_str());
  // GEOS answers 2 when it fails, 1 for a match and 0 otherwise.
  if (answer == 2) geos.Fail("Cannot relate the shapes");
  return answer == 1;
}

}  // namespace platform::geometry
