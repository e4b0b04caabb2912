#pragma once
// Edits of whole feature classes of coverages: coordinate items for points
// and nodes, deleting a feature class, and appending coverages into a new
// one. Paths are Linux paths of coverage folders. Every operation checks
// what it needs before it writes; GeometryError (CoverageGeometry.h) says
// why it cannot be done.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform::interp {
class VmacEngine;
}

namespace platform::geometry {

namespace fs = std::filesystem;

// The point features (label points of a coverage without polygons, paired
// with the PAT) or the nodes (arc ends, paired with the NAT) get the items
// X-COORD and Y-COORD (8 18 F 5), added when missing, holding each feature's
// coordinates. The pairing is by "<COVER>#" (label id, node number) when the
// table has that item, else by position.
enum class PointFeatures { Point, Node };
void AddXY(const fs::path& cover, PointFeatures features);

// Deletes a feature class of a coverage: its attribute table only, or (with
// geometry) its features too. classWord: "Poly", "Line", "Point", "Node",
// "Link", "Annotation", or a subclass "Region.<name>", "Route.<name>",
// "Annotation.<name>" (whose table holds both). Polygons take their label
// points with them, arcs their node table.
void DropFeatures(const fs::path& cover, std::string_view classWord, bool geometry);

// The coverages' features of one class, in input order, as a new coverage
// (topology built as for a new coverage). withAttributes: the items of the
// first input beyond the standard ones, each filled from the input's item of
// the same name (blank where an input lacks it); otherwise standard items
// only. offsetIds: each input's user ids are raised past the largest id of
// the inputs before it; otherwise they stay. The output takes the tics of
// every input (offsetTicIds: each input's IDTICs raised past the largest
// IDTIC before it; otherwise a tic whose IDTIC an earlier input gave is left
// out) and the projection file of the first input that has one.
enum class AppendClass { Line, Poly };
void Append(const std::vector<fs::path>& inputs, const fs::path& out, AppendClass cls, bool withAttributes,
            bool offsetIds, bool offsetTicIds = false);

// The Vmac commands:
//   addxy <cover> [point|node]
//   dropfeatures <cover> <class> attributes|geometry
//   append <out> <class words ...>|notest none|tics|features|all
//     (then the input coverages, one a line, and "end")
// and MAPJOIN, answered as not performed.
void RegisterFeatureCommands(platform::interp::VmacEngine& engine);

}  // namespace platform::geometry
