// Point removal on arcs held as read (PointRemoval.h).
//
// What memory holds beside the arcs' own points: three bits per point (the
// segment starting there is gone from the input, a kept vertex, a new
// segment starts there) and a packed tree over runs of up to 16 consecutive
// segments of one arc (a run's record and box, and the boxes above them).
// A new segment from vertex i to vertex j of an arc is found through the run
// holding segment i, whose box (and the boxes above it) grow to take it in;
// it ends at the next kept vertex after i. Every query then sees every
// segment whose box meets its own, which is all the tests need: their answer
// does not depend on the order segments come in.

#include "PointRemoval.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>

namespace platform::geometry::detail {

using workspace::Arc;
using workspace::Point;

// The helpers have a namespace of their own, so that their short names meet
// no others when the library's files are compiled together.
namespace removal {
namespace {

// ---------------------------------------------------------------- exact side

int SignOf(double v) { return (v > 0) - (v < 0); }

// The sign of the sum of the terms, exactly: the terms are summed into a
// list of non-overlapping parts, smallest first (each addition exact, its
// rounding error kept as a part), and the largest part gives the sign.
template <size_t N>
int ExactSign(const std::array<double, N>& terms) {
  std::array<double, N> parts{};
  size_t count = 0;
  for (double term : terms) {
    double sum = term;
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i) {
      const double total = sum + parts[i];
      const double virtualPart = total - sum;
      const double error = (sum - (total - virtualPart)) + (parts[i] - virtualPart);
      sum = total;
      if (error != 0) parts[kept++] = error;
    }
    if (sum != 0) parts[kept++] = sum;
    count = kept;
  }
  return count == 0 ? 0 : SignOf(parts[count - 1]);
}

// a - b as two doubles whose sum is exact.
std::array<double, 2> ExactDifference(double a, double b) {
  const double d = a - b;
  const double virtualB = a - d;
  const double virtualA = d + virtualB;
  return {d, (a - virtualA) + (virtualB - b)};
}

// Which side of the line a -> b the point c lies on: 1 left, -1 right, 0 on
// it. Decided in doubles when the rounding cannot change the sign, else
// exactly.
int Side(Point a, Point b, Point c) {
  const double left = (a.x - c.x) * (b.y - c.y);
  const double right = (a.y - c.y) * (b.x - c.x);
  const double det = left - right;
  double magnitude = 0;
  if (left > 0) {
    if (right <= 0) return SignOf(det);
    magnitude = left + right;
  } else if (left < 0) {
    if (right >= 0) return SignOf(det);
    magnitude = -left - right;
  } else {
    return SignOf(det);
  }
  // Three roundings of at most half a unit each, with room to spare.
  const double bound = 1e-15 * magnitude;
  if (det >= bound || -det >= bound) return SignOf(det);
  // (ax - cx)(by - cy) - (ay - cy)(bx - cx) with each difference split into
  // two exact parts and each product of parts into two exact parts.
  const auto ax = ExactDifference(a.x, c.x), by = ExactDifference(b.y, c.y);
  const auto ay = ExactDifference(a.y, c.y), bx = ExactDifference(b.x, c.x);
  std::array<double, 16> terms{};
  size_t n = 0;
  auto product = [&](double u, double v, double sign) {
    const double p = u * v;
    terms[n++] = sign * p;
    terms[n++] = sign * std::fma(u, v, -p);
  };
  for (double u : ax)
    for (double v : by) product(u, v, 1);
  for (double u : ay)
    for (double v : bx) product(u, v, -1);
  return ExactSign(terms);
}

bool Same(Point a, Point b) { return a.x == b.x && a.y == b.y; }

// Whether p lies in the box with corners a and b (its edge included).
bool InBox(Point a, Point b, Point p) {
  return p.x >= std::min(a.x, b.x) && p.x <= std::max(a.x, b.x) && p.y >= std::min(a.y, b.y) &&
         p.y <= std::max(a.y, b.y);
}

// ------------------------------------------------------------------- boxes

struct Box {
  double xmin = std::numeric_limits<double>::infinity(), ymin = xmin;
  double xmax = -std::numeric_limits<double>::infinity(), ymax = xmax;
  void Take(Point p) {
    xmin = std::min(xmin, p.x), ymin = std::min(ymin, p.y);
    xmax = std::max(xmax, p.x), ymax = std::max(ymax, p.y);
  }
  void Take(const Box& b) {
    xmin = std::min(xmin, b.xmin), ymin = std::min(ymin, b.ymin);
    xmax = std::max(xmax, b.xmax), ymax = std::max(ymax, b.ymax);
  }
  bool Meets(const Box& b) const { return xmin <= b.xmax && b.xmin <= xmax && ymin <= b.ymax && b.ymin <= ymax; }
};

Box BoxOf(Point a, Point b) {
  Box box;
  box.Take(a);
  box.Take(b);
  return box;
}

class Bits {
 public:
  explicit Bits(size_t n) : words_((n + 63) / 64) {}
  bool Get(size_t i) const { return (words_[i / 64] >> (i % 64)) & 1; }
  void Set(size_t i) { words_[i / 64] |= uint64_t{1} << (i % 64); }
  // The first set bit after i (one is known to be there).
  size_t NextAfter(size_t i) const {
    size_t w = (i + 1) / 64;
    uint64_t word = words_[w] & (~uint64_t{0} << ((i + 1) % 64));
    while (word == 0) word = words_[++w];
    return w * 64 + static_cast<size_t>(std::countr_zero(word));
  }

 private:
  std::vector<uint64_t> words_;
};

// The distance from p to the segment a-b, computed as GEOS computes it (the
// same operations in the same order, so that ties and the tolerance come
// out the same).
double DistanceToSegment(Point p, Point a, Point b) {
  if (Same(a, b)) return std::sqrt((p.x - a.x) * (p.x - a.x) + (p.y - a.y) * (p.y - a.y));
  const double along = ((p.x - a.x) * (b.x - a.x) + (p.y - a.y) * (b.y - a.y)) /
                       ((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
  if (along <= 0.0) return std::sqrt((p.x - a.x) * (p.x - a.x) + (p.y - a.y) * (p.y - a.y));
  if (along >= 1.0) return std::sqrt((p.x - b.x) * (p.x - b.x) + (p.y - b.y) * (p.y - b.y));
  const double across = ((a.y - p.y) * (b.x - a.x) - (a.x - p.x) * (b.y - a.y)) /
                        ((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
  return std::fabs(across) * std::sqrt(((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y)));
}

// ------------------------------------------------------- runs of segments

constexpr uint32_t kRun = 16;  // segments in a run
constexpr size_t kFan = 16;    // children of a node of the tree

// The segments of arcs by runs of up to kRun consecutive segments of one
// arc: the runs in the order of a sort-tile packing (by x in slices, by y
// within a slice), then boxes over every kFan nodes up to one root.
class RunTree {
 public:
  struct Run {
    uint32_t arc, first, count;
  };

  explicit RunTree(std::vector<std::span<const Point>> arcs) : arcs_(std::move(arcs)) {
    std::vector<Run> runs;
    firstRun_.resize(arcs_.size());
    for (uint32_t a = 0; a < arcs_.size(); ++a) {
      firstRun_[a] = static_cast<uint32_t>(runs.size());
      if (arcs_[a].size() < 2) continue;
      const uint32_t segments = static_cast<uint32_t>(arcs_[a].size()) - 1;
      for (uint32_t s = 0; s < segments; s += kRun) runs.push_back(Run{a, s, std::min(kRun, segments - s)});
    }
    const size_t n = runs.size();
    std::vector<Box> boxes(n);
    for (size_t r = 0; r < n; ++r)
      for (uint32_t k = runs[r].first; k <= runs[r].first + runs[r].count; ++k) boxes[r].Take(At(runs[r].arc, k));
    std::vector<std::pair<double, uint32_t>> order(n);
    for (size_t r = 0; r < n; ++r) order[r] = {boxes[r].xmin + boxes[r].xmax, static_cast<uint32_t>(r)};
    std::sort(order.begin(), order.end());
    const size_t nodes = (n + kFan - 1) / kFan;
    const size_t slices = std::max<size_t>(1, static_cast<size_t>(std::ceil(std::sqrt(static_cast<double>(nodes)))));
    const size_t perSlice = ((nodes + slices - 1) / slices) * kFan;
    for (size_t from = 0; from < n; from += perSlice) {
      const size_t to = std::min(n, from + perSlice);
      for (size_t k = from; k < to; ++k) order[k].first = boxes[order[k].second].ymin + boxes[order[k].second].ymax;
      std::sort(order.begin() + static_cast<long>(from), order.begin() + static_cast<long>(to));
    }
    runs_.resize(n);
    leafOf_.resize(n);
    levels_.emplace_back(n);
    for (size_t k = 0; k < n; ++k) {
      runs_[k] = runs[order[k].second];
      levels_[0][k] = boxes[order[k].second];
      leafOf_[order[k].second] = static_cast<uint32_t>(k);
    }
    while (levels_.back().size() > 1) {
      const auto& below = levels_.back();
      std::vector<Box> above((below.size() + kFan - 1) / kFan);
      for (size_t k = 0; k < below.size(); ++k) above[k / kFan].Take(below[k]);
      levels_.push_back(std::move(above));
    }
  }

  size_t Arcs() const { return arcs_.size(); }
  std::span<const Point> Points(uint32_t arc) const { return arcs_[arc]; }
  const Point& At(uint32_t arc, uint32_t k) const { return arcs_[arc][k]; }

  // The box of the run holding segment k of arc, and every box above it,
  // take in box.
  void Grow(uint32_t arc, uint32_t k, const Box& box) {
    size_t node = leafOf_[firstRun_[arc] + k / kRun];
    for (auto& level : levels_) {
      level[node].Take(box);
      node /= kFan;
    }
  }

  // Calls visit with each run whose box meets box, until it returns true;
  // whether one did.
  template <class Visit>
  bool Any(const Box& box, Visit visit) {
    if (levels_[0].empty()) return false;
    stack_.clear();
    stack_.push_back({levels_.size() - 1, 0});
    while (!stack_.empty()) {
      auto [level, node] = stack_.back();
      stack_.pop_back();
      if (!levels_[level][node].Meets(box)) continue;
      if (level == 0) {
        if (visit(runs_[node])) return true;
        continue;
      }
      const size_t end = std::min(levels_[level - 1].size(), (node + 1) * kFan);
      for (size_t child = node * kFan; child < end; ++child) stack_.push_back({level - 1, child});
    }
    return false;
  }

 private:
  std::vector<std::span<const Point>> arcs_;
  std::vector<uint32_t> firstRun_;        // each arc's first run
  std::vector<uint32_t> leafOf_;          // each run's place among the leaves
  std::vector<Run> runs_;                 // runs in the order of the tree
  std::vector<std::vector<Box>> levels_;  // boxes of the runs, of the nodes above, ..., of the root
  std::vector<std::pair<size_t, size_t>> stack_;
};

template <class Arcs, class PointsOf>
std::vector<std::span<const Point>> Spans(const Arcs& arcs, PointsOf pointsOf) {
  std::vector<std::span<const Point>> spans;
  spans.reserve(arcs.size());
  for (const auto& a : arcs) spans.emplace_back(pointsOf(a));
  return spans;
}

// ------------------------------------------------------------- the removal

class Remover {
 public:
  Remover(std::vector<Arc>& arcs, double tolerance)
      : arcs_(arcs), tree_(Spans(arcs, [](const Arc& a) -> const std::vector<Point>& { return a.points; })),
        tolerance_(tolerance), start_(Starts(arcs)), gone_(start_.back()), kept_(start_.back() + 1), made_(start_.back()) {
    kept_.Set(start_.back());  // a stop for the search of the next kept vertex
  }

  void Run() {
    for (uint32_t a = 0; a < arcs_.size(); ++a) Simplify(a);
    for (uint32_t a = 0; a < arcs_.size(); ++a) {
      auto& points = arcs_[a].points;
      if (points.size() < 2) continue;
      size_t to = 0;
      for (size_t k = 0; k < points.size(); ++k)
        if (kept_.Get(start_[a] + k)) points[to++] = points[k];
      points.resize(to);
    }
  }

 private:
  struct Section {
    uint32_t i, j;
    size_t depth;
  };

  // Each arc's first point in the numbering of all points, and their count.
  static std::vector<size_t> Starts(const std::vector<Arc>& arcs) {
    std::vector<size_t> starts(arcs.size() + 1);
    for (size_t a = 0; a < arcs.size(); ++a) starts[a + 1] = starts[a] + arcs[a].points.size();
    return starts;
  }

  // Whether the segment from vertex i to vertex j of arc would meet a segment
  // of the output made so far, or a segment of the input still standing
  // other than those it replaces, other than in shared end points.
  bool Blocked(uint32_t arc, uint32_t i, uint32_t j) {
    const Point p = tree_.At(arc, i), q = tree_.At(arc, j);
    const Box box = BoxOf(p, q);
    return tree_.Any(box, [&](const RunTree::Run& run) {
      const size_t base = start_[run.arc];
      for (uint32_t k = run.first; k < run.first + run.count; ++k) {
        const size_t g = base + k;
        if (!gone_.Get(g) && !(run.arc == arc && k >= i && k < j)) {
          const Point a = tree_.At(run.arc, k), b = tree_.At(run.arc, k + 1);
          if (BoxOf(a, b).Meets(box) && SegmentsMeetInside(a, b, p, q)) return true;
        }
        if (made_.Get(g)) {
          const Point a = tree_.At(run.arc, k), b = tree_.At(run.arc, static_cast<uint32_t>(kept_.NextAfter(g) - base));
          if (BoxOf(a, b).Meets(box) && SegmentsMeetInside(a, b, p, q)) return true;
        }
      }
      return false;
    });
  }

  void Simplify(uint32_t arc) {
    const auto& points = arcs_[arc].points;
    if (points.size() < 2) return;
    const uint32_t last = static_cast<uint32_t>(points.size()) - 1;
    const size_t base = start_[arc];
    const size_t smallest = Same(points.front(), points.back()) ? 4 : 2;
    size_t segments = 0;  // of the output so far
    sections_.clear();
    sections_.push_back({0, last, 0});
    while (!sections_.empty()) {
      const Section s = sections_.back();
      sections_.pop_back();
      const size_t depth = s.depth + 1;
      kept_.Set(base + s.i);
      kept_.Set(base + s.j);
      if (s.i + 1 == s.j) {
        ++segments;
        continue;
      }
      // Too few vertices would be left in the worst case.
      const size_t size = segments == 0 ? 0 : segments + 1;
      bool flatten = !(size < smallest && depth + 1 < smallest);
      double farthest = -1.0;
      uint32_t at = s.i;
      for (uint32_t k = s.i + 1; k < s.j; ++k) {
        const double d = DistanceToSegment(points[k], points[s.i], points[s.j]);
        if (d > farthest) farthest = d, at = k;
      }
      if (farthest > tolerance_) flatten = false;
      if (flatten && Blocked(arc, s.i, s.j)) flatten = false;
      if (flatten) {
        for (uint32_t k = s.i; k < s.j; ++k) gone_.Set(base + k);
        made_.Set(base + s.i);
        tree_.Grow(arc, s.i, BoxOf(points[s.i], points[s.j]));
        ++segments;
        continue;
      }
      sections_.push_back({at, s.j, depth});
      sections_.push_back({s.i, at, depth});
    }
  }

  std::vector<Arc>& arcs_;
  RunTree tree_;
  double tolerance_;
  std::vector<size_t> start_;  // each arc's first point in the numbering of all points; the count last
  Bits gone_;                  // the input segment starting at the point is replaced
  Bits kept_;                  // the point stays
  Bits made_;                  // an output segment starts at the point
  std::vector<Section> sections_;
};

// ------------------------------------------------------ meeting at the ends

// Where two segments meet: nowhere, in one end point of each that they share
// (which ones), or otherwise (crossing, an end on the other's inside, along
// a stretch). Neither segment has length 0.
struct Meeting {
  enum { None, SharedEnd, Other } kind = None;
  int endOfP = 0, endOfQ = 0;  // for SharedEnd: 0 the first point, 1 the second
};

bool Before(Point a, Point b) { return a.x < b.x || (a.x == b.x && a.y < b.y); }

Meeting MeetingOf(Point p1, Point p2, Point q1, Point q2) {
  if (!BoxOf(p1, p2).Meets(BoxOf(q1, q2))) return {};
  const int pq1 = Side(p1, p2, q1), pq2 = Side(p1, p2, q2);
  if (pq1 * pq2 > 0) return {};
  const int qp1 = Side(q1, q2, p1), qp2 = Side(q1, q2, p2);
  if (qp1 * qp2 > 0) return {};
  auto shared = [&]() -> Meeting {
    for (int u = 0; u < 2; ++u)
      for (int v = 0; v < 2; ++v)
        if (Same(u ? p2 : p1, v ? q2 : q1)) return {Meeting::SharedEnd, u, v};
    return {Meeting::Other};
  };
  if (pq1 == 0 && pq2 == 0 && qp1 == 0 && qp2 == 0) {
    // On one line: points in (x, y) order run along it.
    const Point pLow = Before(p2, p1) ? p2 : p1, pHigh = Before(p2, p1) ? p1 : p2;
    const Point qLow = Before(q2, q1) ? q2 : q1, qHigh = Before(q2, q1) ? q1 : q2;
    const Point from = Before(pLow, qLow) ? qLow : pLow, to = Before(pHigh, qHigh) ? pHigh : qHigh;
    if (Before(to, from)) return {};
    if (Before(from, to)) return {Meeting::Other};
    return shared();  // end to end
  }
  if (pq1 == 0 || pq2 == 0 || qp1 == 0 || qp2 == 0) return shared();
  return {Meeting::Other};
}

}  // namespace
}  // namespace removal

bool SegmentsMeetInside(Point p1, Point p2, Point q1, Point q2) {
  using namespace removal;
  if (std::max(p1.x, p2.x) < std::min(q1.x, q2.x) || std::max(q1.x, q2.x) < std::min(p1.x, p2.x) ||
      std::max(p1.y, p2.y) < std::min(q1.y, q2.y) || std::max(q1.y, q2.y) < std::min(p1.y, p2.y))
    return false;
  const int pq1 = Side(p1, p2, q1), pq2 = Side(p1, p2, q2);
  if (pq1 * pq2 > 0) return false;
  const int qp1 = Side(q1, q2, p1), qp2 = Side(q1, q2, p2);
  if (qp1 * qp2 > 0) return false;
  auto endOfBoth = [&](Point x) { return (Same(x, p1) || Same(x, p2)) && (Same(x, q1) || Same(x, q2)); };
  if (pq1 == 0 && pq2 == 0 && qp1 == 0 && qp2 == 0) {
    // On one line: the stretch they share runs between two of the four end
    // points, found in this order.
    const bool q1InP = InBox(p1, p2, q1), q2InP = InBox(p1, p2, q2);
    const bool p1InQ = InBox(q1, q2, p1), p2InQ = InBox(q1, q2, p2);
    Point a, b;
    if (q1InP && q2InP)
      a = q1, b = q2;
    else if (p1InQ && p2InQ)
      a = p1, b = p2;
    else if (q1InP && p1InQ)
      a = q1, b = p1;
    else if (q1InP && p2InQ)
      a = q1, b = p2;
    else if (q2InP && p1InQ)
      a = q2, b = p1;
    else if (q2InP && p2InQ)
      a = q2, b = p2;
    else
      return false;
    // One point both end at; or a stretch, which is a meeting even when it
    // is the whole of both: two arcs falling onto one line (two arcs between
    // the same two nodes) is what the removal must never make.
    if (Same(a, b)) return !endOfBoth(a);
    return true;
  }
  // They meet in one point: an end point of one on the other, or a crossing.
  if (pq1 == 0 || pq2 == 0 || qp1 == 0 || qp2 == 0)
    return !(Same(p1, q1) || Same(p1, q2) || Same(p2, q1) || Same(p2, q2));
  return true;
}

std::vector<std::vector<bool>> SegmentsMeetingOtherThanAtEnds(const std::vector<std::span<const Point>>& arcs) {
  using namespace removal;
  RunTree tree(arcs);
  std::vector<std::vector<bool>> meets(tree.Arcs());
  for (uint32_t a = 0; a < tree.Arcs(); ++a) meets[a].assign(std::max<size_t>(tree.Points(a).size(), 1) - 1, false);
  // Whether vertices u and v of an arc are one point repeated (one vertex
  // once repeats are dropped).
  auto oneVertex = [](std::span<const Point> points, size_t u, size_t v) {
    for (size_t t = std::min(u, v); t < std::max(u, v); ++t)
      if (!Same(points[t], points[t + 1])) return false;
    return true;
  };
  auto isEnd = [&](std::span<const Point> points, size_t u) {
    return oneVertex(points, 0, u) || oneVertex(points, u, points.size() - 1);
  };
  for (uint32_t a = 0; a < tree.Arcs(); ++a) {
    const auto points = tree.Points(a);
    if (points.size() < 2) continue;
    for (uint32_t i = 0; i + 1 < points.size(); ++i) {
      const Point p1 = points[i], p2 = points[i + 1];
      if (Same(p1, p2)) continue;  // a vertex repeated: no segment
      // Each pair once: with the segments of arcs after this one, and of
      // this arc after this segment.
      tree.Any(BoxOf(p1, p2), [&](const RunTree::Run& run) {
        if (run.arc < a) return false;
        const auto other = tree.Points(run.arc);
        for (uint32_t k = run.first; k < run.first + run.count; ++k) {
          if ((run.arc == a && k <= i) || Same(other[k], other[k + 1])) continue;
          const Meeting m = MeetingOf(p1, p2, other[k], other[k + 1]);
          if (m.kind == Meeting::None) continue;
          if (m.kind == Meeting::SharedEnd) {
            const size_t u = i + static_cast<size_t>(m.endOfP), v = k + static_cast<size_t>(m.endOfQ);
            if (run.arc == a && oneVertex(points, u, v)) continue;  // the vertex between two segments of the arc
            if (isEnd(points, u) && isEnd(other, v)) continue;        // ends of both arcs
          }
          meets[a][i] = true;
          meets[run.arc][k] = true;
        }
        return false;  // every meeting is wanted
      });
    }
  }
  return meets;
}

void RemovePoints(std::vector<Arc>& arcs, double tolerance) {
  if (arcs.empty()) return;
  removal::Remover(arcs, tolerance).Run();
}

}  // namespace platform::geometry::detail
