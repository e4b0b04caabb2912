/*
 * Wraps the reentrant GEOS C API. A Geos object owns one context and records the last error
 * message GEOS reports in it. Free functions build lines, polygons and collections from workspace
 * points and read coordinates and rings back out. Own and Prepare take over GEOS results, and when
 * GEOS returns null they throw through Fail, which appends that recorded message. Every geometry
 * is created through, and destroyed with, the handle of the Geos passed in, because the deleters
 * keep that handle.
 */
#include "Geos.h"

namespace platform::geometry::detail {

// GEOS calls this with the pointer registered in the constructor. A null message is stored as "".
void Geos::OnError(const char* message, void* self) {
  static_cast<Geos*>(self)->lastError_ = message ? message : "";
}

Geos::Geos() : handle_(GEOS_init_r()) {
  if (!handle_) throw GeometryError("The geometry library could not start");
  // The handler keeps this pointer, which is why a Geos cannot be copied.
  GEOSContext_setErrorMessageHandler_r(handle_, &Geos::OnError, this);
  // Notices are dropped. Only errors are kept for Fail.
  GEOSContext_setNoticeMessageHandler_r(handle_, nullptr, nullptr);
}

// Geom and Prepared deleters use this handle, so they should be destroyed before the Geos that
// made them.
Geos::~Geos() { GEOS_finish_r(handle_); }

void Geos::Fail(const std::string& what) const {
  // With a recorded error the message reads "what: <GEOS message>"; without one it is just what.
  throw GeometryError(lastError_.empty() ? what : what + ": " + lastError_);
}

Geom Own(const Geos& geos, GEOSGeometry* g, const char* what) {
  if (!g) geos.Fail(what);
  return Geom(g, GeomDeleter{geos.get()});
}

// The prepared form refers to g, so g must stay alive while it is used.
Prepared Prepare(const Geos& geos, const GEOSGeometry* g) {
  const GEOSPreparedGeometry* p = GEOSPrepare_r(geos, g);
  if (!p) geos.Fail("Cannot prepare a geometry");
  return Prepared(p, PreparedDeleter{geos.get()});
}

namespace {
// Builds a 2-D sequence of the points. When close is set and the first and last points differ, the
// first point is repeated at the end. A square of four distinct corners gives five coordinates; a
// square already closed stays at five.
GEOSCoordSequence* Sequence(const Geos& geos, const std::vector<Point>& points, bool close) {
  bool addClosing = close && !points.empty() && (points.front().x != points.back().x || points.front().y != points.back().y);
  size_t n = points.size() + (addClosing ? 1 : 0);
  GEOSCoordSequence* seq = GEOSCoordSeq_create_r(geos, static_cast<unsigned>(n), 2);
  if (!seq) geos.Fail("Cannot make a coordinate sequence");
  for (size_t i = 0; i < points.size(); ++i) GEOSCoordSeq_setXY_r(geos, seq, static_cast<unsigned>(i), points[i].x, points[i].y);
  if (addClosing) GEOSCoordSeq_setXY_r(geos, seq, static_cast<unsigned>(points.size()), points[0].x, points[0].y);
  return seq;
}
}  // namespace

Geom MakeLine(const Geos& geos, const std::vector<Point>& points) {
  if (points.size() < 2) throw GeometryError("An arc needs at least two vertices");
  // The new line string takes over the sequence.
  return Own(geos, GEOSGeom_createLineString_r(geos, Sequence(geos, points, false)), "Cannot make a line");
}

Geom MakePolygon(const Geos& geos, const std::vector<std::vector<Point>>& rings) {
  if (rings.empty()) throw GeometryError("A polygon needs a ring");
  std::vector<Geom> made;
  for (const auto& ring : rings) {
    // Three distinct vertices become a four-point closed ring after Sequence repeats the first.
    if (ring.size() < 3) throw GeometryError("A polygon ring needs at least three vertices");
    made.push_back(Own(geos, GEOSGeom_createLinearRing_r(geos, Sequence(geos, ring, true)), "Cannot make a ring"));
  }
  std::vector<GEOSGeometry*> holes;
  // The rings are released into the polygon call, which takes them over. The first ring is the
  // shell and the rest are holes, so each is handed over once and freed once.
  for (size_t i = 1; i < made.size(); ++i) holes.push_back(made[i].release());
  GEOSGeometry* shell = made[0].release();
  return Own(geos, GEOSGeom_createPolygon_r(geos, shell, holes.data(), static_cast<unsigned>(holes.size())), "Cannot make a polygon");
}

PolygonSize MeasurePolygon(const Geos& geos, const std::vector<std::vector<Point>>& rings) {
  const Geom polygon = MakePolygon(geos, rings);
  PolygonSize size;
  // GEOS measures a polygon's length around all its rings, so the perimeter includes the holes'
  // boundaries.
  if (!GEOSArea_r(geos, polygon.get(), &size.area)) geos.Fail("Cannot measure a polygon");
  if (!GEOSLength_r(geos, polygon.get(), &size.perimeter)) geos.Fail("Cannot measure a polygon");
  return size;
}

Geom MakeCollection(const Geos& geos, int type, std::vector<Geom> parts) {
  std::vector<GEOSGeometry*> raw;
  raw.reserve(parts.size());
  // The parts are taken by value and released, so the new collection alone owns them.
  for (auto& p : parts) raw.push_back(p.release());
  return Own(geos, GEOSGeom_createCollection_r(geos, type, raw.data(), static_cast<unsigned>(raw.size())), "Cannot make a collection");
}

std::vector<Point> Coordinates(const Geos& geos, const GEOSGeometry* g) {
  const GEOSCoordSequence* seq = GEOSGeom_getCoordSeq_r(geos, g);
  if (!seq) geos.Fail("Cannot read coordinates");
  unsigned n = 0;
  GEOSCoordSeq_getSize_r(geos, seq, &n);
  std::vector<Point> points(n);
  static_assert(sizeof(Point) == 2 * sizeof(double), "a point is x and y");
  // x and y pairs are copied straight into the Point array, relying on the layout the
  // static_assert checks. No z or m values are asked for.
  if (n > 0 && !GEOSCoordSeq_copyToBuffer_r(geos, seq, &points[0].x, 0, 0)) geos.Fail("Cannot read coordinates");
  return points;
}

std::vector<std::vector<Point>> PolygonRings(const Geos& geos, const GEOSGeometry* polygon) {
  std::vector<std::vector<Point>> rings;
  // The shell comes first, then the holes in GEOS order, matching the ring order MakePolygon
  // takes.
  rings.push_back(Coordinates(geos, GEOSGetExteriorRing_r(geos, polygon)));
  int holes = GEOSGetNumInteriorRings_r(geos, polygon);
  for (int i = 0; i < holes; ++i) rings.push_back(Coordinates(geos, GEOSGetInteriorRingN_r(geos, polygon, i)));
  return rings;
}

namespace {
// Descends through multi-geometries and collections at any depth, keeps non-empty parts of exactly
// the requested type, and drops the rest. Asking a collection of a polygon and a line string for
// GEOS_POLYGON yields only the polygon.
void CollectParts(const Geos& geos, const GEOSGeometry* g, int type, std::vector<const GEOSGeometry*>& out) {
  int t = GEOSGeomTypeId_r(geos, g);
  if (t == type) {
    if (!GEOSisEmpty_r(geos, g)) out.push_back(g);
    return;
  }
  if (t == GEOS_MULTIPOLYGON || t == GEOS_MULTILINESTRING || t == GEOS_GEOMETRYCOLLECTION || t == GEOS_MULTIPOINT) {
    int n = GEOSGetNumGeometries_r(geos, g);
    for (int i = 0; i < n; ++i) CollectParts(geos, GEOSGetGeometryN_r(geos, g, i), type, out);
  }
}
}  // namespace

std::vector<const GEOSGeometry*> PartsIn(const Geos& geos, const GEOSGeometry* g, int type) {
  std::vector<const GEOSGeometry*> out;
  CollectParts(geos, g, type, out);
  return out;
}

std::vector<Geom> PartsOfType(const Geos& geos, const GEOSGeometry* g, int type) {
  std::vector<Geom> out;
  for (const GEOSGeometry* part : PartsIn(geos, g, type))
    out.push_back(Own(geos, GEOSGeom_clone_r(geos, part), "Cannot copy a geometry"));
  return out;
}

std::string InvalidReason(const Geos& geos, const GEOSGeometry* g) {
  // GEOSisValid gives 1 for valid, 0 for invalid and 2 on an exception. Anything but 1 leads to a
  // reason.
  char valid = GEOSisValid_r(geos, g);
  if (valid == 1) return {};
  char* reason = GEOSisValidReason_r(geos, g);
  std::string text = reason ? reason : "not valid";
  // The reason is allocated by GEOS, so it is freed through the same context once copied.
  if (reason) GEOSFree_r(geos, reason);
  return text;
}

}  // namespace platform::geometry::detail
