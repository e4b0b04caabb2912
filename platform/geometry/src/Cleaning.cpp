// Clean, polygons formed from arcs, renode by elevation items, ID edit and
// the label commands (create labels, centroid labels).

#include "vmacnames/VmacNames.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <span>

#include "DetailNames.h"
#include "Index.h"
#include "Layers.h"
#include "PointRemoval.h"
#include "platform/rt/Numbers.h"
#include "platform/rt/Text.h"
#include "platform/workspace/DatasetUpdate.h"

namespace platform::geometry {

using workspace::Table;
using workspace::Item;

namespace {

using Key = std::pair<double, double>;
Key KeyOf(const workspace::Point& p) { return {p.x, p.y}; }

// One arc of the work: its points (in the direction of its source arc), the
// input arc it comes from (-1 none) and where it starts along that arc. A
// stretch of a work arc handed to the union alone (Noded) keeps the work
// arc's `along` and gives the work arc's length before it in `before`,
// summed as NodeAndTrace sums it, so that the pieces cut from it are placed
// along their arc to the bit as the pieces cut from the whole arc would be.
struct WorkArc {
  std::vector<workspace::Point> points;
  int source = -1;
  double along = 0;
  double before = 0;
};

// How many arc ends meet at each point (a closed arc counts twice).
std::map<Key, int> EndDegrees(const std::vector<WorkArc>& arcs) {
  std::map<Key, int> degree;
  for (const auto& a : arcs) {
    ++degree[KeyOf(a.points.front())];
    ++degree[KeyOf(a.points.back())];
  }
  return degree;
}

// Joins consecutive pieces of the same input arc where they meet at a point
// that no other arc reaches, so that an arc is cut only where arcs meet;
// given `only`, at those points alone. The pieces come out in the order of
// their input arcs and along each.
std::vector<WorkArc> MergePieces(std::vector<WorkArc> pieces, const std::set<Key>* only = nullptr) {
  std::stable_sort(pieces.begin(), pieces.end(), [](const WorkArc& a, const WorkArc& b) {
    return a.source != b.source ? a.source < b.source : a.along < b.along;
  });
  if (only && only->empty()) return pieces;
  auto degree = EndDegrees(pieces);
  // Where each arc of the output starts among the pieces (a piece joins the
  // one before it as said above) ...
  std::vector<size_t> starts;
  for (size_t k = 0; k < pieces.size(); ++k) {
    if (k > 0) {
      const WorkArc &first = pieces[starts.back()], &last = pieces[k - 1], &p = pieces[k];
      Key joint = KeyOf(last.points.back());
      if (last.source == p.source && p.source >= 0 && joint == KeyOf(p.points.front()) && degree[joint] == 2 &&
          KeyOf(first.points.front()) != joint && (!only || only->count(joint)))
        continue;
    }
    starts.push_back(k);
  }
  degree = {};
  starts.push_back(pieces.size());
  // ... and each is made in one array of its size, the pieces let go as
  // they are taken, so that the points are held about once.
  std::vector<WorkArc> out;
  out.reserve(starts.size() - 1);
  for (size_t g = 0; g + 1 < starts.size(); ++g) {
    WorkArc arc = std::move(pieces[starts[g]]);
    if (starts[g + 1] - starts[g] > 1) {
      size_t size = arc.points.size();
      for (size_t k = starts[g] + 1; k < starts[g + 1]; ++k) size += pieces[k].points.size() - 1;
      std::vector<workspace::Point> points;
      points.reserve(size);
      points.insert(points.end(), arc.points.begin(), arc.points.end());
      arc.points = {};
      for (size_t k = starts[g] + 1; k < starts[g + 1]; ++k) {
        points.insert(points.end(), pieces[k].points.begin() + 1, pieces[k].points.end());
        pieces[k].points = {};
      }
      arc.points = std::move(points);
    }
    out.push_back(std::move(arc));
  }
  return out;
}

Geom LineOf(const Geos& geos, const WorkArc& a) { return MakeLine(geos, a.points); }

// Snaps the vertices of the arcs together within the tolerance: every vertex
// goes to the nearest point kept before it within the tolerance, else is
// kept itself. Points are kept in this order: those where arcs (or an arc's
// two ends) already meet, then the other inner vertices, then the arc ends
// that nothing else reaches; within each, in arc and vertex order. So a
// loose end moves onto the vertex or node it stops short of, not that point
// onto it, and no point moves farther than the tolerance. Repeated points
// that follow each other are dropped; an arc that shrinks to one point is
// left with no points. True when some vertex moved.
bool SnapVertices(std::vector<WorkArc>& arcs, double tolerance) {
  struct At {
    size_t arc, vertex;
  };
  std::vector<At> order;
  std::map<Key, int> count;
  double farthest = 0;  // from 0 along an axis
  for (size_t a = 0; a < arcs.size(); ++a)
    for (size_t v = 0; v < arcs[a].points.size(); ++v) {
      const workspace::Point& p = arcs[a].points[v];
      order.push_back({a, v});
      ++count[KeyOf(p)];
      farthest = std::max({farthest, std::fabs(p.x), std::fabs(p.y)});
    }
  std::vector<int> rank;
  rank.reserve(order.size());
  for (const At& at : order) {
    const auto& points = arcs[at.arc].points;
    rank.push_back(count[KeyOf(points[at.vertex])] > 1 ? 0 : at.vertex == 0 || at.vertex + 1 == points.size() ? 2 : 1);
  }
  std::vector<size_t> byRank(order.size());
  for (size_t i = 0; i < byRank.size(); ++i) byRank[i] = i;
  std::stable_sort(byRank.begin(), byRank.end(), [&](size_t a, size_t b) { return rank[a] < rank[b]; });
  // The kept points by the cell of a grid that holds them: with cells no
  // smaller than the tolerance a point within it lies in one of the nine
  // cells around. (Cells are never so small that their numbers overflow.)
  const double cell = std::max(tolerance, farthest * 1e-12);
  std::map<std::pair<long long, long long>, std::vector<workspace::Point>> kept;
  auto cellOf = [&](const workspace::Point& p) {
    return std::make_pair(static_cast<long long>(std::floor(p.x / cell)), static_cast<long long>(std::floor(p.y / cell)));
  };
  std::vector<std::vector<workspace::Point>> snapped(arcs.size());
  for (size_t a = 0; a < arcs.size(); ++a) snapped[a] = arcs[a].points;
  bool moved = false;
  for (size_t i : byRank) {
    const At& at = order[i];
    const workspace::Point p = arcs[at.arc].points[at.vertex];
    auto [cx, cy] = cellOf(p);
    const workspace::Point* best = nullptr;
    double nearest = tolerance;
    for (long long dx = -1; dx <= 1; ++dx)
      for (long long dy = -1; dy <= 1; ++dy) {
        auto it = kept.find({cx + dx, cy + dy});
        if (it == kept.end()) continue;
        for (const auto& q : it->second) {
          double d = std::hypot(q.x - p.x, q.y - p.y);
          if (d <= nearest && (!best || d < nearest)) best = &q, nearest = d;
        }
      }
    if (!best) {
      kept[{cx, cy}].push_back(p);
      continue;
    }
    if (best->x != p.x || best->y != p.y) moved = true;
    snapped[at.arc][at.vertex] = *best;
  }
  for (size_t a = 0; a < arcs.size(); ++a) {
    std::vector<workspace::Point> points;
    for (const auto& p : snapped[a])
      if (points.empty() || points.back().x != p.x || points.back().y != p.y) points.push_back(p);
    if (points.size() < 2) points.clear();
    arcs[a].points = std::move(points);
  }
  return moved;
}

// The arcs cut where they cross or touch (GEOS union of the lines), each
// piece traced back to the arc it lies on and turned the way that arc runs:
// the midpoint of the piece's longest segment lies inside a segment of that
// arc, whose direction the piece's segment takes. That holds for the pieces
// of a closed arc too, whose two ends are one point. A piece takes its arc's
// source, and where it starts along the input arc.
std::vector<WorkArc> NodeAndTrace(const Geos& geos, const std::vector<WorkArc>& arcs) {
  std::vector<size_t> used;  // the arcs with points
  std::vector<Geom> lines;
  for (size_t k = 0; k < arcs.size(); ++k) {
    if (arcs[k].points.size() < 2) continue;
    used.push_back(k);
    lines.push_back(LineOf(geos, arcs[k]));
  }
  std::vector<WorkArc> pieces;
  if (lines.empty()) return pieces;
  // One collection holds the lines, for the union and for the index alike.
  Geom all = MakeCollection(geos, GEOS_MULTILINESTRING, std::move(lines));
  std::vector<const GEOSGeometry*> raw;
  for (size_t k = 0; k < used.size(); ++k) raw.push_back(GEOSGetGeometryN_r(geos, all.get(), static_cast<int>(k)));
  Geom noded = Own(geos, GEOSUnaryUnion_r(geos, all.get()), "Cannot node the arcs");
  // The arcs near a piece are found through an index.
  GeometryIndex index(geos, raw);
  for (const GEOSGeometry* part : PartsIn(geos, noded.get(), GEOS_LINESTRING)) {
    WorkArc piece;
    piece.points = Coordinates(geos, part);
    if (piece.points.size() < 2) continue;
    const auto& pts = piece.points;
    size_t longest = 0;
    double longestLength = -1, total = 0, before = 0;
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
      double len = std::hypot(pts[i + 1].x - pts[i].x, pts[i + 1].y - pts[i].y);
      if (len > longestLength) longestLength = len, longest = i, before = total;
      total += len;
    }
    const workspace::Point m{(pts[longest].x + pts[longest + 1].x) / 2, (pts[longest].y + pts[longest + 1].y) / 2};
    const double dx = pts[longest + 1].x - pts[longest].x, dy = pts[longest + 1].y - pts[longest].y;
    // The nearest arc, within what rounding leaves between a piece and its arc.
    double reach = 1e-9 * (1 + total + std::fabs(m.x) + std::fabs(m.y));
    double best = reach;
    long found = -1;
    double foundAlong = 0;
    bool forward = true;
    for (size_t c : index.CandidatesNear(m.x, m.y, reach)) {
      const auto& q = arcs[used[c]].points;
      double along = arcs[used[c]].before;
      for (size_t j = 0; j + 1 < q.size(); ++j) {
        double ex = q[j + 1].x - q[j].x, ey = q[j + 1].y - q[j].y;
        double len2 = ex * ex + ey * ey, len = std::sqrt(len2);
        double t = len2 > 0 ? std::clamp(((m.x - q[j].x) * ex + (m.y - q[j].y) * ey) / len2, 0.0, 1.0) : 0;
        double d = std::hypot(q[j].x + t * ex - m.x, q[j].y + t * ey - m.y);
        if (d < best || (found < 0 && d <= best)) {
          best = d;
          found = static_cast<long>(used[c]);
          foundAlong = along + t * len;
          forward = dx * ex + dy * ey >= 0;
        }
        along += len;
      }
      if (found >= 0 && best == 0) break;
    }
    if (found >= 0) {
      const WorkArc& arc = arcs[static_cast<size_t>(found)];
      double offset = before + longestLength / 2;  // of the midpoint from the piece's start
      if (!forward) {
        std::reverse(piece.points.begin(), piece.points.end());
        offset = total - offset;
      }
      piece.source = arc.source;
      piece.along = arc.along + foundAlong - offset;
    }
    pieces.push_back(std::move(piece));
  }
  return pieces;
}

// The arcs cut where they cross or touch, as NodeAndTrace cuts them, with
// GEOS asked only about the stretches of arcs that meet other than end to
// end. The segments that meet another segment other than in arc end points
// are found through the index of PointRemoval.cpp (exact side tests); each
// arc is divided where its segments go from meeting to not meeting. A
// stretch whose segments meet nothing is its own piece, as the union leaves
// it but for a vertex repeated at once (which the union drops too); the
// stretches that do meet something go to the union together and are cut
// there. The union of those stretches cuts them as the union of all the
// arcs would: a crossing point is computed from the two segments alone, and
// the ends of a stretch, where no other arc comes, are joined again with
// the pieces beside them (MergePieces at those points), so that the pieces
// are the union's. They come out in the order of their input arcs and along
// each (the union's own order depends on all the lines). So GEOS holds in
// its own form only what is cut, not every arc three times over.
std::vector<WorkArc> Noded(const Geos& geos, std::vector<WorkArc> arcs) {
  std::vector<std::vector<bool>> meets;
  {
    std::vector<std::span<const workspace::Point>> spans;
    spans.reserve(arcs.size());
    for (const auto& a : arcs) spans.emplace_back(a.points);
    meets = SegmentsMeetingOtherThanAtEnds(spans);
  }
  auto same = [](const workspace::Point& p, const workspace::Point& q) { return p.x == q.x && p.y == q.y; };
  std::vector<WorkArc> pieces, meeting;
  std::set<Key> joints;  // where a stretch that meets something and one that does not were divided
  pieces.reserve(arcs.size());
  for (size_t k = 0; k < arcs.size(); ++k) {
    WorkArc& arc = arcs[k];
    auto& points = arc.points;
    const std::vector<bool>& marked = meets[k];
    if (std::find(marked.begin(), marked.end(), true) == marked.end()) {
      points.erase(std::unique(points.begin(), points.end(), same), points.end());
      // An arc of one point, or none, is left out, as the union leaves it out.
      if (points.size() >= 2) pieces.push_back(std::move(arc));
      continue;
    }
    // Stretches of segments alike; a segment of length 0 goes with the
    // stretch it is in.
    double before = arc.before;       // the arc's length before the vertex reached
    double stretchBefore = before;    // and before the stretch's start
    size_t start = 0;
    bool stretchMeets = false;
    for (size_t i = 0; i + 1 < points.size(); ++i)
      if (!same(points[i], points[i + 1])) {
        stretchMeets = marked[i];
        break;
      }
    auto close = [&](size_t end) {
      WorkArc stretch;
      stretch.points.assign(points.begin() + static_cast<std::ptrdiff_t>(start), points.begin() + static_cast<std::ptrdiff_t>(end) + 1);
      stretch.source = arc.source;
      if (stretchMeets) {
        stretch.along = arc.along;
        stretch.before = stretchBefore;
        meeting.push_back(std::move(stretch));
      } else {
        auto& p = stretch.points;
        p.erase(std::unique(p.begin(), p.end(), same), p.end());
        stretch.along = arc.along + stretchBefore;
        if (p.size() >= 2) pieces.push_back(std::move(stretch));
      }
      if (end + 1 < points.size()) joints.insert(KeyOf(points[end]));
      start = end;
      stretchBefore = before;
    };
    for (size_t i = 0; i + 1 < points.size(); ++i) {
      if (!same(points[i], points[i + 1]) && marked[i] != stretchMeets) {
        close(i);
        stretchMeets = marked[i];
      }
      const double ex = points[i + 1].x - points[i].x, ey = points[i + 1].y - points[i].y;
      before += std::sqrt(ex * ex + ey * ey);
    }
    close(points.size() - 1);
    points = {};
  }
  arcs = {};
  meets = {};
  for (auto& piece : NodeAndTrace(geos, meeting)) pieces.push_back(std::move(piece));
  meeting = {};
  return MergePieces(std::move(pieces), &joints);
}

// The arcs noded where they cross or touch, after their vertices are
// snapped together within the fuzzy tolerance; then the vertices and nodes
// of the pieces are snapped again and noded again, until no two points lie
// within the tolerance (a few rounds at most). Each piece is traced back to
// its input arc and turned the way that arc runs.
std::vector<WorkArc> NodedArcs(const Geos& geos, std::vector<WorkArc> work, double fuzzy) {
  if (fuzzy > 0) SnapVertices(work, fuzzy);
  std::vector<WorkArc> pieces = Noded(geos, std::move(work));
  for (int round = 0; fuzzy > 0 && round < 4 && SnapVertices(pieces, fuzzy); ++round) pieces = Noded(geos, std::move(pieces));
  return MergePieces(std::move(pieces));
}

// Drops the arcs shorter than the dangle length that end where no other arc
// does, then joins what they divided.
std::vector<WorkArc> RemoveDangles(std::vector<WorkArc> arcs, double dangle, size_t& removed) {
  removed = 0;
  if (!(dangle > 0)) return arcs;
  auto degree = EndDegrees(arcs);
  std::vector<WorkArc> kept;
  for (auto& a : arcs) {
    bool loose = degree[KeyOf(a.points.front())] == 1 || degree[KeyOf(a.points.back())] == 1;
    if (loose && workspace::PathLength(a.points) < dangle) {
      ++removed;
      continue;
    }
    kept.push_back(std::move(a));
  }
  return MergePieces(std::move(kept));
}

// Polygons formed from arcs: the polygons (borrowed from the collection that
// holds them, not copied), each arc's polygons on its left and right
// (numbers from 1; 0 outside every polygon).
struct Formed {
  Geom made;
  std::vector<const GEOSGeometry*> polygons;
  std::vector<int> left, right;
};

Formed FormPolygons(const Geos& geos, const std::vector<WorkArc>& arcs) {
  Formed f;
  {
    // The lines go as soon as the polygons are formed: at most one copy of
    // the arcs lives beside the polygons.
    std::vector<Geom> lines;
    std::vector<const GEOSGeometry*> raw;
    lines.reserve(arcs.size());
    raw.reserve(arcs.size());
    for (const auto& a : arcs) {
      lines.push_back(LineOf(geos, a));
      raw.push_back(lines.back().get());
    }
    if (!raw.empty()) {
      f.made = Own(geos, GEOSPolygonize_r(geos, raw.data(), static_cast<unsigned>(raw.size())), "Cannot form polygons");
      f.polygons = PartsIn(geos, f.made.get(), GEOS_POLYGON);
    }
  }
  PolygonLocator located(geos, f.polygons);
  // Each arc's sides: a point just left and just right of the middle of its
  // longest segment.
  for (const auto& a : arcs) {
    size_t best = 0;
    double longest = -1;
    for (size_t i = 0; i + 1 < a.points.size(); ++i) {
      double len = std::hypot(a.points[i + 1].x - a.points[i].x, a.points[i + 1].y - a.points[i].y);
      if (len > longest) longest = len, best = i;
    }
    const auto &p = a.points[best], &q = a.points[best + 1];
    double mx = (p.x + q.x) / 2, my = (p.y + q.y) / 2;
    double step = longest * 1e-6;
    double nx = -(q.y - p.y) / longest * step, ny = (q.x - p.x) / longest * step;
    f.left.push_back(longest > 0 ? located.At(mx + nx, my + ny) : 0);
    f.right.push_back(longest > 0 ? located.At(mx - nx, my - ny) : 0);
  }
  return f;
}

workspace::Point PointOf(const Geos& geos, const GEOSGeometry* point) {
  workspace::Point p;
  GEOSGeomGetX_r(geos, point, &p.x);
  GEOSGeomGetY_r(geos, point, &p.y);
  return p;
}

// What a coverage was before polygons are formed anew: its polygons and
// labels, for the attributes and label points the new polygons take over.
struct Before {
  std::string name;                          // the input coverage's name
  std::optional<Layer> polygons;             // with the PAT
  std::vector<workspace::Label> labels;
  std::optional<Table> pat;              // the PAT (of polygons or of points)
  std::vector<long> labelRecords;            // the PAT record of each label (-1 none)
};

Before ReadBefore(const Geos& geos, const fs::path& cover) {
  workspace::Coverage cov = OpenCoverage(cover);
  Before b;
  b.name = cov.Name();
  if (cov.HasPolygons()) b.polygons = ReadPolygons(geos, cover);
  b.labels = Guard([&] { return cov.ReadLabels(); });
  b.pat = ReadCoverageTable(cov, "pat");
  b.labelRecords.assign(b.labels.size(), -1);
  if (b.pat && !b.polygons) {
    std::vector<int> numbers;
    for (const auto& l : b.labels) numbers.push_back(l.id);
    // A point table that does not fit the labels is said as such
    // (GeometryError, naming it): taken for none, the labels' records would
    // be lost without a word.
    b.labelRecords = FeatureRecords(*b.pat, cov.Name(), numbers, "point attribute table of " + cov.Name());
  }
  return b;
}

// The new coverage's polygon files: polygons numbered 1, 2, ...; a polygon
// takes the record of the old polygon under its inside point, else of the
// first old label point inside it, and that label point; one with neither
// gets user-ID 0 and no label.
struct PolygonFiles {
  std::vector<workspace::Polygon> polygons;
  std::vector<workspace::Label> labels;
  Table pat;
};

PolygonFiles PolygonOutput(const Geos& geos, const std::string& name, const std::vector<const GEOSGeometry*>& formed,
                           const Before& before) {
  PolygonFiles out;
  out.pat = NewPolygonTable(name);
  std::vector<int> source;  // old table item of each extra item
  const Table* old = before.polygons ? &before.polygons->table : before.pat ? &*before.pat : nullptr;
  const std::string oldPrefix = ItemPrefix(before.name.empty() ? name : before.name);
  int oldId = old ? old->FindItem(oldPrefix + "-ID") : -1;
  if (old) {
    for (size_t i = 0; i < old->Items().size(); ++i) {
      const Item& item = old->Items()[i];
      if (item.IsRedefined() || out.pat.FindItem(item.name) >= 0 || vmacnames::SameItemName(item.name, "AREA") ||
          vmacnames::SameItemName(item.name, "PERIMETER") || vmacnames::SameItemName(item.name, oldPrefix + "#") ||
          vmacnames::SameItemName(item.name, oldPrefix + "-ID"))
        continue;
      Item copy = item;
      copy.start = 0;
      out.pat.AddItem(copy);
      source.push_back(static_cast<int>(i));
    }
  }
  std::optional<PolygonLocator> oldPolygons;
  if (before.polygons) oldPolygons.emplace(geos, before.polygons->geoms);
  // The old label points, indexed: a new polygon looks only at those inside its envelope.
  std::vector<Geom> labelPoints;
  std::vector<const GEOSGeometry*> rawLabels;
  for (const auto& l : before.labels) {
    labelPoints.push_back(Own(geos, GEOSGeom_createPointFromXY_r(geos, l.point.x, l.point.y), "Cannot make a point"));
    rawLabels.push_back(labelPoints.back().get());
  }
  GeometryIndex labelIndex(geos, rawLabels);
  std::vector<bool> labelUsed(before.labels.size(), false);
  for (size_t k = 0; k < formed.size(); ++k) {
    const GEOSGeometry* g = formed[k];
    workspace::Polygon p;
    p.id = static_cast<int>(k + 1);
    GEOSArea_r(geos, g, &p.area);
    GEOSLength_r(geos, g, &p.perimeter);
    p.rings = PolygonRings(geos, g);
    Prepared here = Prepare(geos, g);
    long record = -1;
    if (before.polygons) {
      Geom inside = Own(geos, GEOSPointOnSurface_r(geos, g), "Cannot find a point inside a polygon");
      workspace::Point at = PointOf(geos, inside.get());
      int q = oldPolygons->At(at.x, at.y);
      if (q > 0) record = static_cast<long>(before.polygons->records[static_cast<size_t>(q - 1)]);
    }
    for (size_t l : labelIndex.Candidates(g)) {
      if (labelUsed[l]) continue;
      if (GEOSPreparedContains_r(geos, here.get(), labelPoints[l].get()) != 1) continue;
      labelUsed[l] = true;
      out.labels.push_back({p.id, before.labels[l].point});
      if (!before.polygons) record = before.labelRecords[l];
      break;
    }
    size_t r = out.pat.AddRecord();
    out.pat.SetNumber(r, 0, p.area);
    out.pat.SetNumber(r, 1, p.perimeter);
    out.pat.SetNumber(r, 2, p.id);
    double userId = 0;
    if (record >= 0 && oldId >= 0) userId = old->Number(static_cast<size_t>(record), oldId).value_or(0);
    out.pat.SetNumber(r, 3, userId);
    if (record >= 0)
      for (size_t i = 0; i < source.size(); ++i)
        out.pat.SetStored(r, kPolygonTableBaseItems + i, old->Value(static_cast<size_t>(record), static_cast<size_t>(source[i])));
    out.polygons.push_back(std::move(p));
  }
  return out;
}

// The extent of the arcs and of the label points given.
workspace::Extent ExtentOfArcs(const std::vector<workspace::Arc>& arcs, const std::vector<workspace::Label>& labels = {}) {
  workspace::Extent e;
  bool first = true;
  auto widen = [&](const workspace::Point& p) {
    if (first) e = {p.x, p.y, p.x, p.y}, first = false;
    e = {std::min(e.xmin, p.x), std::min(e.ymin, p.y), std::max(e.xmax, p.x), std::max(e.ymax, p.y)};
  };
  for (const auto& a : arcs)
    for (const auto& p : a.points) widen(p);
  for (const auto& l : labels) widen(l.point);
  return e;
}

// The AAT of the output arcs: the standard items, then the other items of
// the input's AAT; each arc takes the record of the arc it comes from.
Table ArcTable(const std::string& name, const std::vector<workspace::Arc>& arcs, const std::vector<int>& sources,
                   const Layer& in) {
  Table aat = NewArcTable(name);
  Carried carried = CarriedItems(in, {}, false);
  for (const auto& item : carried.items) aat.AddItem(item);
  int idItem = in.table.FindItem(ItemPrefix(in.name) + "-ID");
  for (size_t k = 0; k < arcs.size(); ++k) {
    size_t r = aat.AddRecord();
    aat.SetNumber(r, 0, arcs[k].fromNode);
    aat.SetNumber(r, 1, arcs[k].toNode);
    aat.SetNumber(r, 2, arcs[k].leftPolygon);
    aat.SetNumber(r, 3, arcs[k].rightPolygon);
    aat.SetNumber(r, 4, arcs[k].length);
    aat.SetNumber(r, 5, arcs[k].id);
    int src = sources[k];
    if (src < 0) continue;
    size_t old = in.records[static_cast<size_t>(src)];
    aat.SetNumber(r, 6, idItem >= 0 ? in.table.Number(old, idItem).value_or(0) : in.ids[static_cast<size_t>(src)]);
    for (size_t i = 0; i < carried.items.size(); ++i)
      aat.SetStored(r, kArcTableBaseItems + i, in.table.Value(old, static_cast<size_t>(carried.source[i])));
  }
  return aat;
}

std::string NumberText(double v) { return rt::PlainDecimal(v, 15); }

// A polygon coverage's polygons that are features, with their labels.
struct LabelledPolygons {
  workspace::Coverage cov;
  Layer layer;
  std::vector<workspace::Label> labels;
};

LabelledPolygons ReadLabelled(const Geos& geos, const fs::path& cover) {
  workspace::Coverage cov = OpenCoverage(cover);
  if (!cov.HasPolygons()) throw GeometryError("Coverage " + cov.Name() + " has no polygons");
  Layer layer = ReadPolygons(geos, cover);
  auto labels = Guard([&] { return cov.ReadLabels(); });
  return {cov, std::move(layer), std::move(labels)};
}

void WriteLabelsAndTable(const workspace::WriteDoor& door, const workspace::Coverage& cov, const std::vector<workspace::Label>& labels, const Table* pat) {
  Guard([&] {
    workspace::DatasetUpdate update(door);
    cov.WriteLabels(labels, update);
    if (pat) update.Write(CoverageTableFile(cov, "pat").value_or(cov.Folder() / "pat.tdf"), *pat);
    update.Commit();
    return 0;
  });
}

// The regions of each region subclass of a coverage cleaned in place into
// polygons, made anew of the new polygons (`formed`): a region takes each
// new polygon whose inside point lies in what its polygons covered before
// (a polygon cut in two gives both pieces to its regions), and its record
// measures them as every region is measured: their areas and the length of
// all their rings. A region no new polygon falls in keeps its record, with
// no polygon and AREA and PERIMETER 0.
struct RegionsAnew {
  std::string subclass;
  std::vector<workspace::Region> regions;
  std::optional<Table> table;  // pat<sub>, when the subclass has one
};

std::vector<RegionsAnew> RemadeRegions(const Geos& geos, const workspace::Coverage& cov,
                                       const std::vector<const GEOSGeometry*>& formed) {
  std::vector<RegionsAnew> out;
  std::vector<Geom> inside;
  std::vector<const GEOSGeometry*> rawInside;
  for (const GEOSGeometry* g : formed) {
    inside.push_back(Own(geos, GEOSPointOnSurface_r(geos, g), "Cannot find a point inside a polygon"));
    rawInside.push_back(inside.back().get());
  }
  GeometryIndex index(geos, rawInside);
  for (const workspace::GeometryFile& file : workspace::FilesOfDataset(cov.Folder()).geometry) {
    if (file.kind != workspace::GeometryKind::Regions) continue;
    RegionsAnew made{file.subclass, Guard([&] { return cov.ReadRegions(file.subclass); }), std::nullopt};
    made.table = ReadCoverageTable(cov, "pat" + file.subclass);
    std::vector<int> ids;
    std::vector<double> areas, perimeters;
    for (workspace::Region& region : made.regions) {
      std::set<size_t> taken;
      for (const auto& rings : region.polygons) {
        Geom before = MakePolygon(geos, rings);
        Prepared covered = Prepare(geos, before.get());
        for (size_t k : index.Candidates(before.get()))
          if (GEOSPreparedIntersects_r(geos, covered.get(), rawInside[k]) == 1) taken.insert(k);
      }
      double area = 0, perimeter = 0;
      region.polygons.clear();
      for (size_t k : taken) {
        double a = 0, p = 0;
        GEOSArea_r(geos, formed[k], &a);
        GEOSLength_r(geos, formed[k], &p);
        area += a;
        perimeter += p;
        region.polygons.push_back(PolygonRings(geos, formed[k]));
      }
      ids.push_back(region.id);
      areas.push_back(area);
      perimeters.push_back(perimeter);
    }
    if (made.table) {
      const std::string what = "attribute table of region subclass " + file.subclass + " of " + cov.Name();
      const std::vector<long> records = FeatureRecords(*made.table, file.subclass, ids, what);
      for (const auto& [item, values] : {std::pair{"AREA", &areas}, std::pair{"PERIMETER", &perimeters}}) {
        const int column = made.table->FindItem(item);
        if (column < 0) continue;
        for (size_t k = 0; k < ids.size(); ++k)
          if (records[k] >= 0)
            made.table->SetNumber(static_cast<size_t>(records[k]), static_cast<size_t>(column), (*values)[k]);
      }
    }
    out.push_back(std::move(made));
  }
  return out;
}

}  // namespace

CleanSummary Clean(const fs::path& in, const fs::path& out, std::optional<double> dangle, std::optional<double> fuzzy,
                   FeatureClass cls) {
  Geos geos;
  // In place, the coverage is held from the read to the write-back: no other
  // process updates it in between.
  // A new output is refused, if it is, before any work.
  workspace::WriteDoor door = SameFolder(in, out) ? InPlace(in) : NewOutput(out);
  workspace::Coverage cov = OpenCoverage(in);
  if (!cov.HasArcs()) throw GeometryError("Coverage " + cov.Name() + " has no arcs");
  if (cls == FeatureClass::Line && cov.HasPolygons())
    throw GeometryError("CLEAN LINE of a coverage with polygons is not performed by this interpreter: clean it as POLY");
  // A new output carries every kind of file of its input, or the clean is
  // refused before any work: the features clean makes anew are its arcs,
  // polygons and labels with their tables; what hangs on the old ones (the
  // nodes' table, region subclasses, route systems, annotation) cannot be
  // carried, and every other table goes along as it is (docs/commands.md).
  std::vector<workspace::DatasetTable> carried;
  if (!SameFolder(in, out)) {
    const InputKinds kinds = KindsOfInput(in, cls == FeatureClass::Line);
    // Clean in place takes every kind along but a route system.
    RefuseUncarriedKinds(kinds, "clean", cov.Name(), out.filename().string(), !kinds.routes);
    carried = kinds.carried;
  } else {
    // In place, the node table follows the nodes and the region subclasses
    // are made anew of the new polygons (below); a route system's sections
    // name arcs by the numbers clean gives anew, and are refused as into a
    // new coverage.
    std::string list;
    for (const auto& table : workspace::FilesOfDataset(in).tables) {
      const std::string ext = rt::LCase(table.extension);
      if (ext.size() > 3 && (ext.rfind("rat", 0) == 0 || ext.rfind("sec", 0) == 0) &&
          list.find("route system " + table.extension.substr(3) + ",") == std::string::npos)
        list += "route system " + table.extension.substr(3) + ", ";
    }
    if (!list.empty())
      throw GeometryError("Cannot clean " + cov.Name() + " in place: it holds " + list.substr(0, list.size() - 2) +
                          ", whose sections name arcs by the numbers clean gives anew; drop them first");
  }
  auto settings = cov.ReadSettings();
  auto stored = [&](const char* key) {
    auto v = settings.Get(key);
    return v ? rt::ReadFileNumber(*v).value_or(0.0) : 0.0;
  };
  double dangleLength = dangle.value_or(stored("tolerance_dangle"));
  double fuzzyTolerance = fuzzy.value_or(stored("tolerance_fuzzy"));
  if (dangleLength < 0) throw GeometryError("The dangle length must not be below 0");
  if (fuzzyTolerance < 0) throw GeometryError("The fuzzy tolerance must not be below 0");
  if (!std::isfinite(dangleLength) || !std::isfinite(fuzzyTolerance))
    throw GeometryError("The dangle length and the fuzzy tolerance must be finite numbers");

  // The arcs that are features (those with a record), each worked where it
  // was read.
  ArcsAndTable read = ReadArcsAndTable(cov);
  const Layer& lines = read.layer;
  std::vector<WorkArc> input;
  input.reserve(read.places.size());
  for (size_t k = 0; k < read.places.size(); ++k)
    input.push_back({std::move(read.arcs[read.places[k]].points), static_cast<int>(k), 0});
  read.arcs = {};
  const Georeference from = SameFolder(in, out) ? Georeference{} : GeoreferenceOf({in});
  std::optional<Table> oldAat = ReadCoverageTable(cov, "aat");
  Before before;
  if (cls == FeatureClass::Poly) before = ReadBefore(geos, in);

  CleanSummary summary;
  std::vector<WorkArc> work =
      RemoveDangles(NodedArcs(geos, std::move(input), fuzzyTolerance), dangleLength, summary.danglesRemoved);
  std::vector<workspace::Arc> arcs;
  std::vector<int> sources;
  for (size_t k = 0; k < work.size(); ++k) {
    workspace::Arc a;
    a.id = static_cast<int>(k + 1);
    // Polygons are formed from the work arcs; lines need them no more.
    if (cls == FeatureClass::Poly)
      a.points = work[k].points;
    else
      a.points = std::move(work[k].points);
    a.length = workspace::PathLength(a.points);
    arcs.push_back(std::move(a));
    sources.push_back(work[k].source);
  }
  NumberNodes(arcs);
  std::optional<PolygonFiles> polygonFiles;
  std::vector<RegionsAnew> regions;
  if (cls == FeatureClass::Poly) {
    Formed formed = FormPolygons(geos, work);
    for (size_t k = 0; k < arcs.size(); ++k) {
      arcs[k].leftPolygon = formed.left[k];
      arcs[k].rightPolygon = formed.right[k];
    }
    polygonFiles = PolygonOutput(geos, out.filename().string(), formed.polygons, before);
    summary.polygons = polygonFiles->polygons.size();
    if (SameFolder(in, out)) regions = RemadeRegions(geos, cov, formed.polygons);
  }
  summary.arcs = arcs.size();
  // A polygon coverage without an arc table gets none; lines always do.
  std::optional<Table> aat;
  if (cls == FeatureClass::Line || oldAat) aat = ArcTable(out.filename().string(), arcs, sources, lines);

  settings.Set("tolerance_dangle", NumberText(dangleLength));
  settings.Set("tolerance_fuzzy", NumberText(fuzzyTolerance));
  settings.Set("clean", "1");
  if (SameFolder(in, out)) {
    Guard([&] {
      workspace::DatasetUpdate update(door);
      WriteRenumberedArcs(update, cov, arcs);
      // The extent of what the coverage holds now, as a new output's.
      cov.WriteExtent(ExtentOfArcs(arcs, polygonFiles ? polygonFiles->labels : cov.ReadLabels()), update);
      if (polygonFiles) {
        cov.WritePolygons(polygonFiles->polygons, update);
        cov.WriteLabels(polygonFiles->labels, update);
        update.Write(CoverageTableFile(cov, "pat").value_or(cov.Folder() / "pat.tdf"), polygonFiles->pat);
      }
      for (const RegionsAnew& made : regions) {
        cov.WriteRegions(made.subclass, made.regions, update);
        if (made.table) update.Write(*CoverageTableFile(cov, "pat" + made.subclass), *made.table);
      }
      if (aat) update.Write(CoverageTableFile(cov, "aat").value_or(cov.Folder() / "aat.tdf"), *aat);
      // The settings say the new geometry is clean: they switch with it.
      cov.WriteSettings(settings, update);
      update.Commit();
      return 0;
    });
    return summary;
  }
  StagedCoverage staged(std::move(door), ExtentOfArcs(arcs));
  staged.Take(from);
  const workspace::Coverage& made = staged.Cover();
  const workspace::WriteDoor& output = staged.Door();
  Guard([&] {
    made.WriteArcs(output, arcs);
    if (polygonFiles) {
      made.WritePolygons(output, polygonFiles->polygons);
      made.WriteLabels(output, polygonFiles->labels);
      made.WriteTable(output, "pat", polygonFiles->pat);
    }
    if (aat) made.WriteTable(output, "aat", *aat);
    made.WriteSettings(output, settings);
    for (const auto& table : carried)
      workspace::CopyFileAtomically(output, table.file, made.Folder() / (rt::LCase(table.extension) + ".tdf"));
    return 0;
  });
  staged.Commit();
  return summary;
}

size_t BuildPolygonsFromArcs(const fs::path& cover) {
  // Held from the read to the write-back: no other process updates it in between.
  const workspace::WriteDoor door = InPlace(cover);
  Geos geos;
  workspace::Coverage cov = OpenCoverage(cover);
  if (!cov.HasArcs()) throw GeometryError("Coverage " + cov.Name() + " has no arcs");
  {
    // Build takes the arcs as they are: they must meet only at their ends.
    // The lines go into the collection checked (not copies of them), and go
    // with it before the polygons are formed.
    Layer lines = ReadLines(geos, cover);
    Geom all = MakeCollection(geos, GEOS_MULTILINESTRING, std::move(lines.geoms));
    if (GEOSisSimple_r(geos, all.get()) != 1)
      throw GeometryError("Arcs of " + cov.Name() + " cross or touch away from their ends: clean the coverage first");
  }
  auto arcs = Guard([&] { return cov.ReadArcs(); });
  // The arcs' points lend themselves to the work and come back after it.
  std::vector<WorkArc> work;
  work.reserve(arcs.size());
  for (auto& a : arcs) work.push_back({std::move(a.points), -1, 0});
  Before before = ReadBefore(geos, cover);
  Formed formed = FormPolygons(geos, work);
  for (size_t k = 0; k < arcs.size(); ++k) arcs[k].points = std::move(work[k].points);
  work = {};
  PolygonFiles files = PolygonOutput(geos, cov.Name(), formed.polygons, before);
  for (size_t k = 0; k < arcs.size(); ++k) {
    arcs[k].leftPolygon = formed.left[k];
    arcs[k].rightPolygon = formed.right[k];
  }
  std::optional<Table> aat = ReadCoverageTable(cov, "aat");
  if (aat) {
    int lpoly = aat->FindItem("LPOLY#"), rpoly = aat->FindItem("RPOLY#");
    std::vector<int> numbers;
    for (const auto& a : arcs) numbers.push_back(a.id);
    auto records = FeatureRecords(*aat, cov.Name(), numbers, "arc attribute table of " + cov.Name());
    for (size_t k = 0; k < arcs.size(); ++k) {
      if (records[k] < 0) continue;
      if (lpoly >= 0) aat->SetNumber(static_cast<size_t>(records[k]), lpoly, arcs[k].leftPolygon);
      if (rpoly >= 0) aat->SetNumber(static_cast<size_t>(records[k]), rpoly, arcs[k].rightPolygon);
    }
  }
  Guard([&] {
    workspace::DatasetUpdate update(door);
    cov.WriteArcs(arcs, update);
    cov.WritePolygons(files.polygons, update);
    cov.WriteLabels(files.labels, update);
    update.Write(CoverageTableFile(cov, "pat").value_or(cov.Folder() / "pat.tdf"), files.pat);
    if (aat) update.Write(*CoverageTableFile(cov, "aat"), *aat);
    update.Commit();
    return 0;
  });
  return files.polygons.size();
}

void RenodeByItems(const fs::path& cover, const std::string& fromItem, const std::string& toItem) {
  // Held from the read to the write-back: no other process updates it in between.
  const workspace::WriteDoor door = InPlace(cover);
  workspace::Coverage cov = OpenCoverage(cover);
  if (!cov.HasArcs()) throw GeometryError("Coverage " + cov.Name() + " has no arcs");
  auto arcs = Guard([&] { return cov.ReadArcs(); });
  const std::vector<NodeEnd> before = NodeEnds(arcs);
  std::optional<Table> aat = ReadCoverageTable(cov, "aat");
  if (!aat) throw GeometryError("Coverage " + cov.Name() + " has no arc attribute table");
  int from = aat->FindItem(fromItem), to = aat->FindItem(toItem);
  if (from < 0) throw GeometryError("Item " + fromItem + " does not exist in " + cov.Name() + ".aat");
  if (to < 0) throw GeometryError("Item " + toItem + " does not exist in " + cov.Name() + ".aat");
  std::vector<int> numbers;
  for (const auto& a : arcs) numbers.push_back(a.id);
  auto records = FeatureRecords(*aat, cov.Name(), numbers, "arc attribute table of " + cov.Name());
  // An end's elevation: the item's number, or its text for a character item.
  auto elevation = [&](size_t k, int item) -> std::string {
    if (records[k] < 0) return "";
    size_t r = static_cast<size_t>(records[k]);
    if (aat->Items()[static_cast<size_t>(item)].IsNumeric()) return NumberText(aat->Number(r, static_cast<size_t>(item)).value_or(0));
    return aat->Value(r, static_cast<size_t>(item));
  };
  // Ends meet in one node when they lie on the same point at the same
  // elevation: an overpass keeps two nodes where its arcs cross ends.
  std::map<std::tuple<double, double, std::string>, int> nodes;
  auto number = [&](const workspace::Point& p, const std::string& z) {
    auto [it, added] = nodes.emplace(std::make_tuple(p.x, p.y, z), static_cast<int>(nodes.size()) + 1);
    return it->second;
  };
  std::vector<std::pair<std::string, std::string>> z;
  for (size_t k = 0; k < arcs.size(); ++k) z.emplace_back(elevation(k, from), elevation(k, to));
  for (size_t k = 0; k < arcs.size(); ++k) {
    if (arcs[k].points.size() < 2)
      throw GeometryError("Arc " + std::to_string(arcs[k].id) + " of " + cov.Name() + " has fewer than two vertices");
    arcs[k].fromNode = number(arcs[k].points.front(), z[k].first);
    arcs[k].toNode = number(arcs[k].points.back(), z[k].second);
  }
  int fnode = aat->FindItem("FNODE#"), tnode = aat->FindItem("TNODE#");
  for (size_t k = 0; k < arcs.size(); ++k) {
    if (records[k] < 0) continue;
    size_t r = static_cast<size_t>(records[k]);
    if (fnode >= 0) aat->SetNumber(r, fnode, arcs[k].fromNode);
    if (tnode >= 0) aat->SetNumber(r, tnode, arcs[k].toNode);
  }
  Guard([&] {
    workspace::DatasetUpdate update(door);
    WriteRenumberedArcs(update, cov, before, arcs);
    update.Write(*CoverageTableFile(cov, "aat"), *aat);
    update.Commit();
    return 0;
  });
}

size_t CheckUserIds(const fs::path& cover, std::string_view featureClass) {
  workspace::Coverage cov = OpenCoverage(cover);
  const std::string cls = rt::LCase(featureClass);
  std::string extension;
  std::vector<int> numbers;
  if (cls == "poly" || cls == "polygon" || cls == "polys") {
    if (!cov.HasPolygons()) throw GeometryError("Coverage " + cov.Name() + " has no polygons");
    extension = "pat";
    for (const auto& p : Guard([&] { return cov.ReadPolygons(); }))
      if (!p.rings.empty()) numbers.push_back(p.id);
  } else if (cls == "line" || cls == "arc" || cls == "lines" || cls == "arcs") {
    if (!cov.HasArcs()) throw GeometryError("Coverage " + cov.Name() + " has no arcs");
    extension = "aat";
    for (const auto& a : Guard([&] { return cov.ReadArcs(); })) numbers.push_back(a.id);
  } else if (cls == "point" || cls == "points") {
    if (!cov.HasLabels() || cov.HasPolygons()) throw GeometryError("Coverage " + cov.Name() + " has no points");
    extension = "pat";
    for (const auto& l : Guard([&] { return cov.ReadLabels(); })) numbers.push_back(l.id);
  } else if (cls == "anno" || cls.rfind("anno.", 0) == 0) {
    extension = "tat" + std::string(featureClass.substr(cls == "anno" ? 4 : 5));
    auto table = ReadCoverageTable(cov, extension);
    if (!table) throw GeometryError("Annotation " + std::string(featureClass) + " of " + cov.Name() + " does not exist");
    return table->Rows();
  } else {
    throw GeometryError("Unknown feature class " + std::string(featureClass));
  }
  auto table = ReadCoverageTable(cov, extension);
  if (!table) throw GeometryError("Coverage " + cov.Name() + " has no " + extension + " table");
  std::string idName = ItemPrefix(cov.Name()) + "-ID";
  int idItem = table->FindItem(idName);
  if (idItem < 0) throw GeometryError("Item " + idName + " does not exist in " + cov.Name() + "." + extension);
  auto records = FeatureRecords(*table, cov.Name(), numbers, extension + " table of " + cov.Name());
  for (size_t k = 0; k < numbers.size(); ++k) {
    if (records[k] < 0)
      throw GeometryError("Feature " + std::to_string(numbers[k]) + " of " + cov.Name() + " has no record in its " + extension + " table");
    auto v = table->Number(static_cast<size_t>(records[k]), static_cast<size_t>(idItem));
    if (!v || *v != std::floor(*v))
      throw GeometryError("The user-ID of feature " + std::to_string(numbers[k]) + " of " + cov.Name() + " is not a whole number");
  }
  return numbers.size();
}

size_t CreateLabels(const fs::path& cover, long idBase) {
  // Held from the read to the write-back: no other process updates it in between.
  const workspace::WriteDoor door = InPlace(cover);
  Geos geos;
  LabelledPolygons lp = ReadLabelled(geos, cover);
  std::set<int> labelled;
  for (const auto& l : lp.labels) labelled.insert(l.id);
  Table pat = lp.layer.table;
  int idItem = pat.FindItem(ItemPrefix(lp.layer.name) + "-ID");
  if (idItem < 0) throw GeometryError("Item " + ItemPrefix(lp.layer.name) + "-ID does not exist in " + lp.layer.name + ".pat");
  size_t made = 0;
  for (size_t k = 0; k < lp.layer.numbers.size(); ++k) {
    if (labelled.count(lp.layer.numbers[k])) continue;
    Geom inside = Own(geos, GEOSPointOnSurface_r(geos, lp.layer.geoms[k].get()), "Cannot place a label");
    lp.labels.push_back({lp.layer.numbers[k], PointOf(geos, inside.get())});
    ++made;
    pat.SetNumber(lp.layer.records[k], static_cast<size_t>(idItem), static_cast<double>(idBase + static_cast<long>(made)));
  }
  if (made == 0) return 0;
  std::stable_sort(lp.labels.begin(), lp.labels.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
  WriteLabelsAndTable(door, lp.cov, lp.labels, &pat);
  return made;
}

size_t CentroidLabels(const fs::path& cover, bool inside) {
  // Held from the read to the write-back: no other process updates it in between.
  const workspace::WriteDoor door = InPlace(cover);
  Geos geos;
  LabelledPolygons lp = ReadLabelled(geos, cover);
  std::map<int, size_t> polygonOf;
  for (size_t k = 0; k < lp.layer.numbers.size(); ++k) polygonOf.emplace(lp.layer.numbers[k], k);
  size_t moved = 0;
  for (auto& l : lp.labels) {
    auto it = polygonOf.find(l.id);
    if (it == polygonOf.end()) continue;
    const GEOSGeometry* g = lp.layer.geoms[it->second].get();
    if (inside) {
      // Forced inside: a label inside its polygon already stays where it is.
      Geom here = Own(geos, GEOSGeom_createPointFromXY_r(geos, l.point.x, l.point.y), "Cannot place a label");
      if (GEOSCovers_r(geos, g, here.get()) == 1) continue;
    }
    Geom at = inside ? Own(geos, GEOSPointOnSurface_r(geos, g), "Cannot place a label")
                     : Own(geos, GEOSGetCentroid_r(geos, g), "Cannot find a centroid");
    l.point = PointOf(geos, at.get());
    ++moved;
  }
  WriteLabelsAndTable(door, lp.cov, lp.labels, nullptr);
  return moved;
}

}  // namespace platform::geometry
