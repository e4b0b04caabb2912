#pragma once
// Geoprocessing of coverages on GEOS: overlay (intersect, clip), buffer, the
// generate text format, topology (build, renode), selection of features, and
// the grid operations the models need (clip a grid, arc gradients).
//
// Every path here is a Linux path of a dataset folder. An operation that makes
// a dataset writes it under a temporary name beside the target and renames it
// at the end, so a failure leaves nothing half-written; the target must not
// exist. Operations that change a coverage in place write each file atomically
// and check everything before they write the first one.
//
// Numbering (see docs/geometry.md): an arc's, polygon's or label's `id` in the
// geometry files is its internal number, which its record in the AAT or PAT
// holds in "<cov>#" (records pair with features by position when the table
// has no such item); the user id is the item "<cov>-ID". Coverages made here
// number their features 1, 2, ... in file order and have no outside polygon:
// an arc side outside every polygon is 0.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rt/Error.h"
#include "platform/workspace/Table.h"
#include "platform/workspace/Workspace.h"
#include "platform/workspace/WriteDoor.h"

namespace platform::geometry {

namespace fs = std::filesystem;

// An operation that cannot be done: a missing or unsuitable dataset, invalid
// geometry, a bad argument. Nothing was written when it is thrown.
class GeometryError : public platform::rt::Error {
 public:
  using platform::rt::Error::Error;
};

enum class FeatureClass { Line, Poly };

// Polygons, each given by its rings (the first the outer one).
using PolygonSet = std::vector<std::vector<std::vector<workspace::Point>>>;
// Whether a stands to b in the relation that a nine-character pattern of the
// dimensionally extended nine-intersection model gives ("****T****": the
// boundaries meet). An empty set relates to nothing. GeometryError for a
// pattern that is not nine characters of T, F, *, 0, 1 and 2, or a ring that
// is no ring.
bool ShapesRelate(const PolygonSet& a, const PolygonSet& b, std::string_view pattern);

// Empty attribute tables with the standard items of a coverage named cover:
// PAT: AREA, PERIMETER, <COVER>#, <COVER>-ID; AAT: FNODE#, TNODE#, LPOLY#,
// RPOLY#, LENGTH, <COVER>#, <COVER>-ID.
workspace::Table NewPolygonTable(std::string_view cover);
workspace::Table NewArcTable(std::string_view cover);
// The number of standard items at the head of a PAT and of an AAT.
constexpr int kPolygonTableBaseItems = 4;
constexpr int kArcTableBaseItems = 7;

// The features of in that lie inside the polygons of with, cut at their
// boundaries. Line: the arcs of in; poly: the polygons of in. The output's
// attribute table holds the standard items, then "<IN>#", "<IN>-ID" and the
// other items of in, then "<WITH>#", "<WITH>-ID" and the other items of with
// (an item whose name in already holds is left out).
void Intersect(const fs::path& in, const fs::path& with, const fs::path& out, FeatureClass cls);
// As Intersect, but the output keeps only the items of in, and each output
// feature the user id of the feature of in it comes from.
void Clip(const fs::path& in, const fs::path& with, const fs::path& out, FeatureClass cls);
// The polygons within distance of the arcs of in (round ends, both sides),
// dissolved; PAT item INSIDE is 100. GeometryError for a distance not above 0.
void BufferLines(const fs::path& in, const fs::path& out, double distance);

// The arcs of a coverage as generate text: for each arc a line with its user
// id, one line per vertex with x and y (fixed-point, three blanks between),
// "END"; and a last "END". Lines end with CR LF. Written atomically, to the
// file of the door (WriteDoor::TextFile).
void UngenerateLines(const fs::path& cover, const workspace::WriteDoor& file);

struct GeneratedArc {
  int id = 0;
  std::vector<workspace::Point> points;
};
// Reads generate text of lines (the form above, also accepting "x,y", "x y"
// and "id x y" headers, CR LF or LF). GeometryError naming the line for
// anything malformed, or an arc of fewer than two vertices.
std::vector<GeneratedArc> ParseGenerateLines(std::string_view text, const std::string& where = "input");
// Makes a new line coverage of the arcs, in their order, without topology
// (no AAT until it is built; the arcs keep the generated ids, which build
// turns into user ids while it numbers the arcs 1, 2, ...).
void CreateLineCoverage(const fs::path& cover, const std::vector<GeneratedArc>& arcs);

// Builds line topology: internal numbers 1, 2, ... in file order, node
// numbers from shared end points, lengths, and the AAT (the other items and
// user ids of an existing AAT kept).
void BuildLines(const fs::path& cover);
// Recomputes the areas and perimeters of the polygons and the PAT (other items
// kept); a coverage of arcs without polygons gets them formed
// (BuildPolygonsFromArcs). Returns the number of polygons the coverage has
// after it (the outside polygon not counted): 0 when its arcs close no area.
size_t BuildPolygons(const fs::path& cover);
// Builds node topology: the NAT, one record per node number of the arcs
// (ascending), items ARC# (the first arc in file order that ends there),
// <COVER># (the node number) and <COVER>-ID (the node number, or the user id
// an existing NAT gave it; its other items kept). The arcs' nodes must be
// numbered (build lines first) and a number must name one point.
void BuildNodes(const fs::path& cover);
// Renumbers the nodes (1, 2, ... in arc order) in the arcs and the AAT.
void Renode(const fs::path& cover);

// Cleans the arcs of in into out (in itself when both name one folder): the
// points within the fuzzy tolerance made one point (a loose arc end moves
// onto the vertex or node it stops short of), the arcs cut where
// they cross or touch, arcs shorter than the dangle length that end where no
// other arc does removed, and for Poly the polygons formed from the arcs
// (GEOS's polygonizer). A tolerance not given is the coverage's stored one
// (0 when none). Each output arc keeps the record of the input arc it comes
// from; each polygon the record of the old polygon under its inside point,
// else of the first old label point inside it (whose point it keeps), else
// user-ID 0 and no label. The tolerances used are stored with the output; a
// new output takes the tics and projection of in, one in place gets the
// extent of its new arcs. Each piece of an arc runs the way the arc runs.
// Line of a coverage with polygons is refused.
struct CleanSummary {
  size_t arcs = 0;
  size_t polygons = 0;
  size_t danglesRemoved = 0;
};
CleanSummary Clean(const fs::path& in, const fs::path& out, std::optional<double> dangle, std::optional<double> fuzzy,
                   FeatureClass cls);
// Forms the polygons of a coverage of arcs in place (GEOSPolygonize): the
// arcs must meet only at their ends (else GeometryError: clean first). The
// arcs keep their numbers and get their left and right polygons; polygons
// take attributes and labels as Clean's do. The number of polygons.
size_t BuildPolygonsFromArcs(const fs::path& cover);
// Renumbers the nodes, where arc ends on one point meet in one node only
// when their elevations (fromItem at from-ends, toItem at to-ends of the AAT)
// are equal.
void RenodeByItems(const fs::path& cover, const std::string& fromItem, const std::string& toItem);
// The user-IDs of a feature class ("poly", "line", "point", "anno" or
// "anno.<sub>") live in its attribute table: checks that every feature has
// its record with a whole-number "<COVER>-ID" (for annotation, that the
// table exists). The number of features.
size_t CheckUserIds(const fs::path& cover, std::string_view featureClass);
// Gives each polygon without a label point one inside it, with the user-IDs
// idBase + 1, idBase + 2, ... in polygon order. The number of labels made.
size_t CreateLabels(const fs::path& cover, long idBase);
// Moves each polygon's label point to the polygon's centroid (which may lie
// outside it) or, inside, each label that lies outside its polygon to a point
// inside it (a label inside, or on its boundary, stays). The number of labels
// moved.
size_t CentroidLabels(const fs::path& cover, bool inside);

// The cells of grid whose centres lie inside the polygons of cover, in a new
// grid trimmed to the polygons' extent; other cells NODATA.
void ClipGrid(const fs::path& grid, const fs::path& cover, const fs::path& out);

// Gradient of each arc from the grid under its two ends (cell containing the
// point, no interpolation): |z(to) - z(from)| / LENGTH, without sign.
// -999 when an end lies off the grid or on NODATA, or the arc has no length.
// Written to item (added as 8,12,F,4 when missing) of the AAT.
struct GradientSummary {
  size_t arcs = 0;
  size_t missing = 0;  // arcs given -999
};
GradientSummary ArcGradients(const fs::path& cover, const fs::path& grid, std::string_view item = "GRADIENT");

}  // namespace platform::geometry
