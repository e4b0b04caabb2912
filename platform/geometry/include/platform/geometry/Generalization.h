#pragma once
// Aggregation and generalization of coverages on GEOS: dissolve by an item,
// and point removal from arcs.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/geometry/CoverageGeometry.h"

namespace platform::geometry {

// The features of one class of in merged wherever they share the value of the
// dissolve item, or, with an empty item, the values of all their items (but
// the standard ones). Polygons that share a value are unioned; each separate
// piece of the union is one output polygon. Arcs that share a value are
// unioned and joined where they meet end to end at a node no other arc of
// the value reaches. The output's table holds the standard items and the
// dissolve item (or all the items compared), with the group's values.
// GeometryError for an item the table does not hold.
void Dissolve(const fs::path& in, const fs::path& out, const std::string& item, FeatureClass cls);

// An item reached through a relate: the relate table and its item, and the
// items that link a feature to a record of it. A linear or ordered relate
// takes the first record whose to item equals the feature's from item
// (numbers compared as numbers when both items are numeric, text without its
// trailing blanks); a link relate takes the record whose number the from
// item holds. A feature with no related record gets the item's empty value.
struct RelatedItem {
  std::string relate;  // the relate's name, for messages
  workspace::Table table;
  std::string fromItem, toItem, kind, item;
};

// Dissolve by the related item's value; the output's table holds it under
// its own name, with its definition in the relate table. GeometryError when
// the features' table lacks the from item or the relate table the item.
void Dissolve(const fs::path& in, const fs::path& out, const RelatedItem& related, FeatureClass cls);

// Point removal: the vertices of each arc of in that the Douglas-Peucker rule
// keeps at the tolerance (a vertex goes when it lies within the tolerance of
// the line between the vertices kept on either side), without letting arcs
// cross one another or themselves where they did not. End points stay, so
// nodes keep their places. out may be in itself: the arcs and the arc table's
// lengths are replaced together; a coverage with polygons is then refused,
// since its polygons are made of the arcs. A new out is a line coverage
// carrying the items and user ids of the arcs, the tics, the projection and
// every table that hangs on no feature; GeometryError before any work for an
// input with a node table, a region subclass, a route system, annotation, an
// extension table or (without polygons) label points, naming them. Returns
// the warnings: into a new out, that the polygons with their labels and PAT
// are not carried; in place, one for each route system whose arcs changed
// length: its measures are kept as they were (StaleRouteMeasures).
std::vector<std::string> GeneralizeLines(const fs::path& in, const fs::path& out, double tolerance);
// Why the coverage in cannot be generalized in place, in the engine's words
// (a coverage with polygons: "Coverage <name> has polygons made of its arcs;
// ..."); nothing when it can. The one rule of GeneralizeLines in place, which
// a form asks where the output is typed.
std::optional<std::string> GeneralizeInPlaceProblem(const workspace::Coverage& in);

// Arcs that are not simple, or cross another arc away from both arcs' end
// points: "Arc <user id> crosses itself", "Arcs <a> and <b> cross".
std::vector<std::string> LineErrors(const fs::path& cover);

}  // namespace platform::geometry
