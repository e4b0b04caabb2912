#pragma once
// Moving a coverage into the coordinates of another coverage's tics: the
// affine, projective or similarity map that carries the input's tics onto
// the tics of the same IDTIC in the output, fitted by least squares.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/geometry/CoverageGeometry.h"
#include "platform/workspace/Workspace.h"

namespace platform::geometry {

enum class TransformKind { Affine, Projective, Similarity };

// The least number of tic pairs each kind needs: 3, 4 and 2.
std::size_t MinimumTics(TransformKind kind);

struct TicPair {
  workspace::Point from, to;
};

// A fitted map. The coordinates are centred and scaled before the fit, so
// that large map coordinates keep their precision.
class CoordinateTransform {
 public:
  // The least-squares fit over the pairs. GeometryError when there are
  // fewer pairs than the kind needs or they determine no map (all on one
  // line, or one point twice).
  CoordinateTransform(TransformKind kind, const std::vector<TicPair>& pairs);

  workspace::Point Apply(workspace::Point p) const;
  // The root mean square of the distances between each mapped "from" point
  // and its "to" point.
  double RmsError(const std::vector<TicPair>& pairs) const;

 private:
  TransformKind kind_;
  workspace::Point fromCentre_{}, toCentre_{};
  double fromScale_ = 1, toScale_ = 1;
  double c_[8] = {};  // coefficients on the centred, scaled coordinates
};

struct TransformResult {
  double rms = 0;                  // in the output's units
  std::size_t tics = 0;            // the pairs used
  std::vector<std::string> stale;  // a warning for each thing kept that the move left stale
};

// Replaces the features of the existing coverage out by those of in, mapped
// by the transformation that the tics of both (paired by IDTIC) determine;
// out keeps its tics and its projection. Lengths, areas, perimeters and the
// extent are recomputed, and the coordinate items X-COORD and Y-COORD as
// ADDXY makes them; the attribute tables are in's, their id items renamed;
// a route system's measures are kept, a warning in `stale` naming each
// system whose arcs changed length. GeometryError when a coverage is missing or the tics do not
// determine a map; out is unchanged then.
TransformResult TransformCoverage(const fs::path& in, const fs::path& out, TransformKind kind);

}  // namespace platform::geometry
