#pragma once
// Point removal on the arcs of a coverage, held as they are read: the points
// of each arc once, in its own array, and a few bits and a small index per
// point beside them (about 4 bytes a vertex), in place of a geometry object
// per arc and an object per segment.

#include <span>
#include <vector>

#include "platform/workspace/Workspace.h"

namespace platform::geometry::detail {

// Removes from every arc the vertices that the Douglas–Peucker rule drops
// at the tolerance, without letting arcs cross one another or themselves
// where they did not: a stretch of an arc becomes the straight segment
// between its ends when no vertex of it lies farther than the tolerance from
// that segment and the segment would meet no other segment of any arc (as
// it is at that moment) other than at shared end points, nor lie on one
// (two arcs between the same two nodes never fall onto one line). Otherwise the
// stretch is split at its farthest vertex and each half is tried the same
// way, the first half first. Arcs are worked one after another in their
// order; end points stay, and an arc whose ends meet keeps at least four
// vertices (a ring stays a ring). Each arc needs two vertices at least.
//
// This is the topology-preserving simplification GEOS documents, with the
// same distance, the same tests of segments against segments and the same
// rules for short and closed arcs, so that it keeps the vertices GEOS keeps
// of one arc; GEOS itself took the arcs in an order of their addresses in
// memory, here it is their order in the coverage. Unlike GEOS, a new
// segment lying on a segment with the same two end points is a meeting:
// GEOS lets the two arcs of a lens fall onto one line.
void RemovePoints(std::vector<workspace::Arc>& arcs, double tolerance);

// Whether two segments meet other than in end points they share: they cross,
// one ends inside the other, or they overlap along a stretch (the whole of
// both too: one segment twice). The tests of the side a point lies on are
// exact.
bool SegmentsMeetInside(workspace::Point p1, workspace::Point p2, workspace::Point q1, workspace::Point q2);

// The segments of the arcs (segment i of an arc runs from its vertex i to
// vertex i + 1) that meet a segment of any arc, the arc itself included,
// other than in arc end points: two segments of one arc following each
// other meet in the vertex between them, and two segments whose shared end
// point is an end point of both their arcs meet there, and neither is
// marked for it; any other shared point marks both. A vertex repeated at
// once is taken as one, and its segment of length 0 is never marked (nor
// is anything of an arc whose points are all one point).
// Arcs none of whose segments is marked are cut nowhere when arcs are cut
// where they cross or touch (only a vertex repeated at once goes).
std::vector<std::vector<bool>> SegmentsMeetingOtherThanAtEnds(const std::vector<std::span<const workspace::Point>>& arcs);

}  // namespace platform::geometry::detail
