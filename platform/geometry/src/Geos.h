#pragma once
// Thin RAII layer over the reentrant GEOS C API: one context per operation,
// geometries owned by unique_ptr, GEOS errors turned into GeometryError.

#include <geos_c.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/geometry/CoverageGeometry.h"
#include "platform/workspace/Workspace.h"

namespace platform::geometry::detail {

using workspace::Point;

class Geos {
 public:
  Geos();
  ~Geos();
  Geos(const Geos&) = delete;
  Geos& operator=(const Geos&) = delete;

  GEOSContextHandle_t get() const { return handle_; }
  operator GEOSContextHandle_t() const { return handle_; }
  // The last error GEOS reported in this context ("" when none).
  const std::string& LastError() const { return lastError_; }
  // Throws GeometryError with what and the last GEOS error.
  [[noreturn]] void Fail(const std::string& what) const;

 private:
  static void OnError(const char* message, void* self);
  GEOSContextHandle_t handle_;
  std::string lastError_;
};

struct GeomDeleter {
  GEOSContextHandle_t handle = nullptr;
  void operator()(GEOSGeometry* g) const {
    if (g) GEOSGeom_destroy_r(handle, g);
  }
};
using Geom = std::unique_ptr<GEOSGeometry, GeomDeleter>;

struct PreparedDeleter {
  GEOSContextHandle_t handle = nullptr;
  void operator()(const GEOSPreparedGeometry* g) const {
    if (g) GEOSPreparedGeom_destroy_r(handle, g);
  }
};
using Prepared = std::unique_ptr<const GEOSPreparedGeometry, PreparedDeleter>;

// Takes ownership of a GEOS result; throws GeometryError (with what) when it is null.
Geom Own(const Geos& geos, GEOSGeometry* g, const char* what);
Prepared Prepare(const Geos& geos, const GEOSGeometry* g);

// A line string of the points; GeometryError for fewer than two.
Geom MakeLine(const Geos& geos, const std::vector<Point>& points);
// A polygon of rings (the first the shell, the others holes); each ring is
// closed if its last point differs from its first.
Geom MakePolygon(const Geos& geos, const std::vector<std::vector<Point>>& rings);
// The area and perimeter of a polygon given by its rings (the first the
// shell, the others holes) as GEOS measures them: the one rule by which
// every command measures polygons. GeometryError for a ring of fewer than
// three vertices.
struct PolygonSize {
  double area = 0, perimeter = 0;
};
PolygonSize MeasurePolygon(const Geos& geos, const std::vector<std::vector<Point>>& rings);
// A collection that owns the given parts.
Geom MakeCollection(const Geos& geos, int type, std::vector<Geom> parts);

std::vector<Point> Coordinates(const Geos& geos, const GEOSGeometry* lineOrRing);
std::vector<std::vector<Point>> PolygonRings(const Geos& geos, const GEOSGeometry* polygon);

// The simple parts of a result of the given type (GEOS_POLYGON or
// GEOS_LINESTRING), cloned, leaving out empty ones and parts of other types.
std::vector<Geom> PartsOfType(const Geos& geos, const GEOSGeometry* g, int type);
// The same parts borrowed from g, not copied (valid while g lives).
std::vector<const GEOSGeometry*> PartsIn(const Geos& geos, const GEOSGeometry* g, int type);

// Why a geometry is not valid; empty when it is.
std::string InvalidReason(const Geos& geos, const GEOSGeometry* g);

}  // namespace platform::geometry::detail
