/*
 * Writes a coverage's arcs, polygons and labels in the compact form and reads them back. Each
 * writer counts its records first, so BinaryOut sizes the whole string once behind the text header
 * and fills it with fixed-size records, then with every point run in record order. Each reader
 * takes its counts from the header, lets BinaryIn check that the rest of the file is exactly that
 * many bytes, then reads in the same order. The count in each record is checked against what is
 * left of the header's total. CompactVersion reads a header's version word.
 */
#include "CompactGeometry.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace platform::workspace {

// ---- The compact form of geometry files ----
//
// A text header line ("ARCS 2 <arcs> <points>") and then the records in
// binary: 32-bit integers and IEEE 754 doubles, little-endian, packed.

static_assert(std::endian::native == std::endian::little, "the compact geometry form is written little-endian");

namespace {

// Builds the file in one string: the header, then `bytes` zero bytes that Put overwrites in place.
// Put checks no bounds, so `bytes` must equal what the caller writes. Example: two arcs of 3 and 4
// points take 2*32 + 7*16 = 176 bytes.
class BinaryOut {
 public:
  BinaryOut(const std::string& holder, std::string header, size_t bytes) : holder_(holder), text_(std::move(header)) {
    at_ = text_.size();
    text_.resize(at_ + bytes);
  }
  void Int(int32_t v) { Put(&v, sizeof v); }
  void Count(size_t v) { Int(static_cast<int32_t>(v)); }
  void Double(double v) {
    CheckFileNumber(v, holder_);
    Put(&v, sizeof v);
  }
  void Points(const std::vector<Point>& points) {
    static_assert(sizeof(Point) == 2 * sizeof(double), "a point is x and y");
    CheckFilePoints(points.data(), points.size(), holder_);
    if (!points.empty()) Put(points.data(), points.size() * sizeof(Point));
  }
  std::string Take() { return std::move(text_); }

 private:
  void Put(const void* data, size_t n) {
    std::memcpy(text_.data() + at_, data, n);
    at_ += n;
  }
  // A reference: the holder string must outlive this writer.
  const std::string& holder_;
  std::string text_;
  size_t at_ = 0;
};

// Reads the records of a compact file in order, checking that they fill it
// exactly.
class BinaryIn {
 public:
  // The size is checked once against the header's counts, so Get reads without checking each
  // record. Example: a file of one label must have exactly 24 bytes after its header.
  BinaryIn(Reader& in, uint64_t expected) : in_(in), data_(in.RestOfFile()) {
    if (data_.Left() != expected) throw in.Error("the records do not fill the file");
  }
  int32_t Int() {
    int32_t v;
    Get(&v, sizeof v);
    return v;
  }
  // The bound is what the header's total leaves after the records already read. A negative count,
  // or one past that bound, is refused, so the counts can never sum past the header's total.
  size_t Count(size_t most) {
    int32_t v = Int();
    if (v < 0 || static_cast<size_t>(v) > most)
      throw in_.Error("a record's count of " + std::to_string(v) + " is not from 0 to " + std::to_string(most));
    return static_cast<size_t>(v);
  }
  double Double() {
    double v;
    Get(&v, sizeof v);
    if (!std::isfinite(v)) throw in_.Error("a number is not finite");
    return v;
  }
  // A ring or an arc's points are read as one block; a NaN or infinite coordinate is refused.
  std::vector<Point> Points(size_t n) {
    std::vector<Point> points(n);
    if (n) Get(points.data(), n * sizeof(Point));
    for (const auto& p : points)
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) throw in_.Error("a number is not finite");
    return points;
  }

 private:
  void Get(void* out, size_t n) { data_.Read(out, n); }  // the size was checked as a whole
  Reader& in_;
  ByteSource& data_;
};

// Bytes per record: an arc is id, from, to, left, right and point count (six int32s) and a length;
// a polygon is id and ring count, then area and perimeter; a ring is its point count; a label is
// id, a zero and x, y; a point is x, y.
constexpr size_t kArcRecord = 6 * 4 + 8, kPolygonRecord = 2 * 4 + 2 * 8, kRingRecord = 4, kLabelRecord = 2 * 4 + 2 * 8,
                 kPointRecord = 2 * 8;

}  // namespace

// The header gives the arc and point totals. All arc records come first, then every arc's points
// in arc order.
std::string ArcsCompact(const std::vector<Arc>& arcs, const std::string& holder) {
  size_t points = 0;
  for (const auto& a : arcs) points += a.points.size();
  std::string header = "ARCS 2 " + std::to_string(arcs.size()) + ' ' + std::to_string(points) + '\n';
  BinaryOut out(holder, std::move(header), arcs.size() * kArcRecord + points * kPointRecord);
  for (const auto& a : arcs) {
    out.Int(a.id);
    out.Int(a.fromNode);
    out.Int(a.toNode);
    out.Int(a.leftPolygon);
    out.Int(a.rightPolygon);
    out.Count(a.points.size());
    out.Double(a.length);
  }
  for (const auto& a : arcs) out.Points(a.points);
  return out.Take();
}

// Points are read only after all records, because each arc's point count is in its record. Points
// the records leave unclaimed are refused.
std::vector<Arc> ArcsFromCompact(Reader& in) {
  size_t count = in.Count(), points = in.Count();
  BinaryIn data(in, count * kArcRecord + points * kPointRecord);
  std::vector<Arc> arcs(count);
  std::vector<size_t> sizes(count);
  size_t left = points;
  for (size_t k = 0; k < count; ++k) {
    Arc& a = arcs[k];
    a.id = data.Int();
    a.fromNode = data.Int();
    a.toNode = data.Int();
    a.leftPolygon = data.Int();
    a.rightPolygon = data.Int();
    sizes[k] = data.Count(left);
    left -= sizes[k];
    a.length = data.Double();
  }
  if (left != 0) throw in.Error("the arcs do not hold all the points");
  for (size_t k = 0; k < count; ++k) arcs[k].points = data.Points(sizes[k]);
  return arcs;
}

// Three runs follow the header: the polygon records, one point count for each ring (polygons in
// order, then rings in order), then the points of each ring.
std::string PolygonsCompact(const std::vector<Polygon>& polygons, const std::string& holder) {
  size_t rings = 0, points = 0;
  for (const auto& p : polygons) {
    rings += p.rings.size();
    for (const auto& r : p.rings) points += r.size();
  }
  std::string header =
      "POLYGONS 2 " + std::to_string(polygons.size()) + ' ' + std::to_string(rings) + ' ' + std::to_string(points) + '\n';
  BinaryOut out(holder, std::move(header), polygons.size() * kPolygonRecord + rings * kRingRecord + points * kPointRecord);
  for (const auto& p : polygons) {
    out.Int(p.id);
    out.Count(p.rings.size());
    out.Double(p.area);
    out.Double(p.perimeter);
  }
  for (const auto& p : polygons)
    for (const auto& r : p.rings) out.Count(r.size());
  for (const auto& p : polygons)
    for (const auto& r : p.rings) out.Points(r);
  return out.Take();
}

// Ring counts are checked against the ring total and ring sizes against the point total. Each must
// be used up exactly before any points are read.
std::vector<Polygon> PolygonsFromCompact(Reader& in) {
  size_t count = in.Count(), rings = in.Count(), points = in.Count();
  BinaryIn data(in, count * kPolygonRecord + rings * kRingRecord + points * kPointRecord);
  std::vector<Polygon> polygons(count);
  size_t ringsLeft = rings, pointsLeft = points;
  for (auto& p : polygons) {
    p.id = data.Int();
    size_t n = data.Count(ringsLeft);
    ringsLeft -= n;
    p.rings.resize(n);
    p.area = data.Double();
    p.perimeter = data.Double();
  }
  if (ringsLeft != 0) throw in.Error("the polygons do not hold all the rings");
  std::vector<size_t> sizes;
  sizes.reserve(rings);
  for (size_t r = 0; r < rings; ++r) {
    sizes.push_back(data.Count(pointsLeft));
    pointsLeft -= sizes.back();
  }
  if (pointsLeft != 0) throw in.Error("the rings do not hold all the points");
  size_t r = 0;
  for (auto& p : polygons)
    for (auto& ring : p.rings) ring = data.Points(sizes[r++]);
  return polygons;
}

// The second int of each record is always written as 0.
std::string LabelsCompact(const std::vector<Label>& labels, const std::string& holder) {
  BinaryOut out(holder, "LABELS 2 " + std::to_string(labels.size()) + '\n', labels.size() * kLabelRecord);
  for (const auto& l : labels) {
    out.Int(l.id);
    out.Int(0);
    out.Double(l.point.x);
    out.Double(l.point.y);
  }
  return out.Take();
}

std::vector<Label> LabelsFromCompact(Reader& in) {
  size_t count = in.Count();
  BinaryIn data(in, count * kLabelRecord);
  std::vector<Label> labels(count);
  for (auto& l : labels) {
    l.id = data.Int();
    // The second int is read and dropped.
    data.Int();
    l.point.x = data.Double();
    l.point.y = data.Double();
  }
  return labels;
}

// The flat records are the compact file's records as they are.
static_assert(sizeof(ArcRecord) == kArcRecord && offsetof(ArcRecord, points) == 20 && offsetof(ArcRecord, length) == 24,
              "an arc record is laid out as in the file");
// A polygon record is two int32s, then area at byte 8 and perimeter, with no padding, so its
// in-memory layout matches the file.
static_assert(sizeof(PolygonRecord) == kPolygonRecord && offsetof(PolygonRecord, area) == 8,
              "a polygon record is laid out as in the file");

// Returns false for "1" and true for "2", and throws on any other word.
bool CompactVersion(Reader& in) {
  std::string_view version = in.Word();
  if (version == "1") return false;
  if (version == "2") return true;
  throw in.Error("expected version 1 or 2, found " + rt::ShownToken(version));
}

}  // namespace platform::workspace
