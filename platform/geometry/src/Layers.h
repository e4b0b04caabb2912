#pragma once
// Reading the features of a coverage with their attribute records, and
// writing new coverages through a staging folder.

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Geos.h"
#include "platform/geometry/CoverageGeometry.h"
#include "platform/geometry/FeatureEdits.h"
#include "platform/workspace/Table.h"
#include "platform/workspace/Workspace.h"
#include "platform/workspace/WriteDoor.h"

namespace platform::geometry::detail {

// Features of one class with their attribute table. A feature's record is
// the one whose "<cover>#" holds the feature's internal number (its id in the
// geometry file); without that item, records and features pair by position.
struct Layer {
  std::string name;                // the coverage's name
  std::vector<Geom> geoms;         // polygons or line strings, in feature order
  std::vector<int> numbers;        // internal numbers
  std::vector<int> ids;            // user ids ("<cover>-ID", else the internal number)
  std::vector<size_t> records;     // the table record of each feature
  workspace::Table table;      // PAT or AAT
  int baseItems = 0;               // how many standard items the table holds
  FeatureClass cls = FeatureClass::Poly;
};

// The coverage folder, or GeometryError "Coverage <name> does not exist".
workspace::Coverage OpenCoverage(const fs::path& folder);

// The file of a coverage's attribute table (extension "aat", "pat"): a
// stand-alone table "<cover>.<extension>" of the workspace's info folder
// first, as the table commands find it, else the coverage's own.
std::optional<fs::path> CoverageTableFile(const workspace::Coverage& cov, std::string_view extension);
// That table; nullopt when the coverage has none, GeometryError when it
// cannot be read.
std::optional<workspace::Table> ReadCoverageTable(const workspace::Coverage& cov, std::string_view extension);

// The polygons of a coverage, each checked to be valid (GeometryError naming
// the polygon and why). A missing PAT gives a table of standard items. The
// outside polygon that some coverages keep (no rings, a negative AREA, or no
// record while the PAT numbers its records) is no feature and is left out.
Layer ReadPolygons(const Geos& geos, const fs::path& cover);
// The arcs of a coverage. A missing AAT gives a table of standard items.
// With `arcs`, the coverage's arcs in file order as read, each without its
// points (the layer's geometry holds them; memory holds them once).
Layer ReadLines(const Geos& geos, const fs::path& cover, std::vector<workspace::Arc>* arcs = nullptr);
// The arcs of a coverage as read, each checked to have two vertices, and the
// layer of their table without geometry: feature k is arcs[places[k]].
struct ArcsAndTable {
  std::vector<workspace::Arc> arcs;
  Layer layer;
  std::vector<size_t> places;
};
ArcsAndTable ReadArcsAndTable(const workspace::Coverage& cov);

// The items of a layer that an output carries, each with its source: an item
// index of the layer's table, -1 the internal number, -2 the user id.
struct Carried {
  std::vector<workspace::Item> items;
  std::vector<int> source;  // item index in the layer's table
};
// The items of a layer other than its standard ones, headed by "<IN>#" and
// "<IN>-ID" when withIds; names in skipNames are left out. withMeasures puts
// a polygon layer's AREA and PERIMETER first (arcs cut from polygons carry
// the polygons' measures, which the arc table has no items of its own for).
Carried CarriedItems(const Layer& layer, const std::vector<std::string>& skipNames, bool withIds,
                     bool withMeasures = false);

// Moves every vertex, label point (and, with mapTics, tic) of the coverage
// in the door's folder (a new coverage's staging folder) through map, then
// recomputes its extent, arc lengths, polygon areas and perimeters, the
// coordinate items (SetCoordinateItems), and renames the id items of its
// attribute tables from inName to outName. The folder holds a copy of the
// coverage `from`: a file that cannot be read is named at `from`. Returns
// what it leaves stale, as warnings (StaleRouteMeasures).
std::vector<std::string> MapCoverageFeatures(const workspace::WriteDoor& door, const fs::path& from,
                                             const std::string& inName, const std::string& outName,
                                             const std::function<workspace::Point(workspace::Point)>& map, bool mapTics);

// The one rule of the coordinate items that ADDXY makes, for ADDXY and for
// every command that moves features: X-COORD and Y-COORD (8 18 F 5, added
// when missing) of each record of `table` (the PAT of point features, the
// label points of a coverage without polygons; or the NAT of the nodes, the
// arcs' ends) set to its feature's coordinates in cov as it is now, paired
// by "<name>#" (else by position). GeometryError when the table does not
// pair with the features (NodeRecords, FeatureRecords).
void SetCoordinateItems(const workspace::Coverage& cov, const std::string& name, PointFeatures features,
                        workspace::Table& table);
// Whether a table holds the coordinate items (both of them).
bool HasCoordinateItems(const workspace::Table& table);

// A route system's measures (F-MEAS, T-MEAS of its sections) may be a
// person's, so a command that moves arcs keeps them as they were; it names
// each route system of cov (shown as `shown`) one of whose sections lies on
// an arc whose length changed (`changed`: arcs' internal numbers), one
// warning each.
std::vector<std::string> StaleRouteMeasures(const workspace::Coverage& cov, const std::string& shown,
                                            const std::set<int>& changed);
// Whether a path's length changed by more than rounding.
bool LengthChanged(double before, double after);

// Writes every table of the grid `from` (FilesOfDataset: its VAT, its own or
// a stand-alone one, and any other stand-alone table) into the staging folder
// of `door`, a new grid made from it whose cells `made` holds, as the new
// grid's own "<ext>.tdf". A VAT describes the cells: its COUNT is counted anew
// over the new cells, one record a value they hold (the records of values no
// longer there go, a value without a record gets one with the other items
// blank), its records otherwise as they were. GeometryError naming `shown`
// when a table cannot be read or written.
void CarryGridTables(const fs::path& from, const workspace::WriteDoor& door, const workspace::Grid& made,
                     const std::string& shown);

// What a new coverage takes over from the coverages it is made of: their
// tics (IDTIC, XTIC, YTIC) and their projection file (docs/geometry.md,
// "Tics and projection of new coverages").
struct Georeference {
  std::vector<workspace::Point> ticPoints;
  std::vector<double> ticIds;
  std::optional<fs::path> projection;  // the prj.tdf to copy
  // Tables a new coverage takes over as they are, as its own (KindsOfInput).
  std::vector<workspace::DatasetTable> tables;
};
// The tics of the inputs in their order and the projection file of the first
// input that has one. offsetTicIds false: a tic whose IDTIC an earlier input
// gave is left out; true: each input's IDTICs are raised past the largest
// IDTIC of the inputs before it, so every tic stays. GeometryError for a tic
// table without its items or with a value that is no number.
Georeference GeoreferenceOf(const std::vector<fs::path>& inputs, bool offsetTicIds = false);

// What a new coverage made of an input's arcs (its features made anew, clean
// and generalize into a new coverage) takes of the input's other files
// (FilesOfDataset): every table that hangs on no feature (its own and its
// stand-alone ones) goes along as it is, into `carried`; what hangs on the
// old features cannot: the node table, region subclasses, route systems,
// annotation, the extension table and, when `labelPoints`, label points
// and the PAT (with or without points in it: a line coverage's PAT holds a
// person's items all the same). Those are named in `uncarried`, each once
// without regard to case, as the refusal says them. Else the arcs',
// polygons' and labels' own tables (aat, pat), the tics and the extent are
// the command's to make.
struct InputKinds {
  std::vector<workspace::DatasetTable> carried;
  std::vector<std::string> uncarried;  // "its node table", "route system bus", ...
  bool routes = false, regions = false;
};
InputKinds KindsOfInput(const fs::path& in, bool labelPoints);
// The refusal of those kinds, before any work: "Cannot <verb> <in> into
// <out>: it holds <kinds>, which <verb> does not carry into a new coverage;
// <verb> it in place, or drop them first", offering the command in place
// only when `inPlaceTakesThem`; nothing when every kind is carried.
void RefuseUncarriedKinds(const InputKinds& kinds, const std::string& verb, const std::string& in,
                          const std::string& out, bool inPlaceTakesThem);

// The door of a new dataset of the kind at target (a coverage, a grid):
// GeometryError when the workspace is missing, something of that name
// exists, or the workspace's rules refuse it (WriteDoor: the place, the
// name rule of the kind). A command opens it before it reads its inputs, so
// an output that cannot be made is refused before any work; the writers of
// a new coverage below take it.
workspace::WriteDoor NewOutput(const fs::path& target, workspace::DatasetKind kind = workspace::DatasetKind::Coverage);

// The door of a dataset changed in place (WriteDoor::Change), held from the
// read to the write-back: GeometryError when another holds it or a file of
// it is read-only.
workspace::WriteDoor InPlace(const fs::path& folder);

// A new coverage being written in the staging folder of its door.
class StagedCoverage {
 public:
  // GeometryError when the folder cannot be made. The coverage starts with
  // an empty tic table and the given extent.
  explicit StagedCoverage(workspace::WriteDoor door, const workspace::Extent& extent = {});
  ~StagedCoverage();
  StagedCoverage(const StagedCoverage&) = delete;
  StagedCoverage& operator=(const StagedCoverage&) = delete;

  const workspace::Coverage& Cover() const { return cover_; }
  // The door of the new coverage, which its writers take.
  const workspace::WriteDoor& Door() const { return door_; }
  // Writes the tics and the projection file the coverage takes over.
  void Take(const Georeference& from) const;
  // Moves the staging folder to the target name.
  void Commit();

 private:
  workspace::WriteDoor door_;
  workspace::Coverage cover_;
};

// Output features: a geometry and, per carried item, its value text.
struct OutFeature {
  Geom geom;
  std::vector<std::string> values;
};

// The features of a new coverage, made as they are found: each geometry is
// measured, labelled and its coordinates copied out at once (polygons into
// one flat array, as the compact files keep them), so that the GEOS geometry
// can be freed while the work goes on.
class FeatureOutput {
 public:
  // extraItems: how many carried values each feature gets.
  FeatureOutput(FeatureClass cls, size_t extraItems);
  FeatureClass Class() const { return cls_; }
  // Room for that many more points (polygons).
  void Reserve(size_t points);
  // Adds a polygon (Poly) or a line string (Line); returns its record, to
  // which the caller appends the carried values as text.
  std::vector<std::string>& Add(const Geos& geos, const GEOSGeometry* g);
  size_t Size() const { return records_.size(); }

 private:
  friend void WriteCoverage(workspace::WriteDoor, const Georeference&, FeatureOutput, const std::vector<workspace::Item>&,
                            const std::vector<int>&);
  FeatureClass cls_;
  size_t extraItems_;
  workspace::FlatPolygons polygons_;
  std::vector<workspace::Label> labels_;
  std::vector<workspace::Arc> arcs_;
  std::vector<std::vector<std::string>> records_;  // the carried values of each feature
};

// Writes the features as a polygon coverage (polygons, labels, boundary arcs
// with their left and right polygons, 0 outside, and the PAT) or a line
// coverage (arcs with their nodes and the AAT): the standard items, then the
// extra items. Feature k gets internal number k + 1 and user id userIds[k]
// (k + 1 when not given). Geometry files and the table are written in their
// compact forms; the coverage's extent is written once, when its staging
// folder is made. The coverage takes the tics and projection of from.
void WriteCoverage(workspace::WriteDoor out, const Georeference& from, FeatureOutput features,
                   const std::vector<workspace::Item>& extraItems, const std::vector<int>& userIds = {});

// Writes a polygon coverage: polygons, labels, boundary arcs with their left
// and right polygons (0 outside), and the PAT (standard items, then extra
// items). Feature k gets internal number k + 1 and user id userIds[k] (k + 1
// when not given).
void WritePolygonCoverage(const Geos& geos, workspace::WriteDoor out, const Georeference& from, std::vector<OutFeature> features,
                          const std::vector<workspace::Item>& extraItems, const std::vector<int>& userIds = {});
// Writes the arcs that GENERATE read as a new line coverage (no table).
void WriteGeneratedLines(workspace::WriteDoor out, const std::vector<GeneratedArc>& arcs);
// Writes a line coverage: arcs with their nodes and the AAT.
void WriteLineCoverage(const Geos& geos, workspace::WriteDoor out, const Georeference& from, std::vector<OutFeature> features,
                       const std::vector<workspace::Item>& extraItems, const std::vector<int>& userIds = {});

// The record of each feature: by "<cover>#" when the table has that item
// (-1 for a feature without a record), else by position (GeometryError when
// the counts differ).
std::vector<long> FeatureRecords(const workspace::Table& table, std::string_view cover, const std::vector<int>& numbers,
                                 const std::string& what);

// Numbers the end points of arcs: equal coordinates share a node; numbers
// from 1 in the order the arcs first reach them.
void NumberNodes(std::vector<workspace::Arc>& arcs);

// The record of each node number (nodes) in a node attribute table that
// matches the nodes: one record for each node and none for any other number.
// GeometryError naming the node without a record, or the record of no node.
std::vector<long> NodeRecords(const workspace::Table& nat, std::string_view cover, const std::vector<int>& nodes);

// The ends of each arc (from, then to) with their node numbers: what a
// node attribute table needs of the arcs before their nodes are numbered anew.
struct NodeEnd {
  workspace::Point at;
  int number = 0;
};
std::vector<NodeEnd> NodeEnds(const std::vector<workspace::Arc>& arcs);

// The node attribute table of a coverage whose nodes were numbered anew, from
// the arc ends `before` to the arcs `after`; nullopt when the coverage has
// none. Each node keeps its attributes under its new number: it takes the
// record of the node its arc end had before (the same arcs renumbered), or of
// the first node that lay at its point (arcs made anew). A node that had no
// record gets an empty one; a record whose node is gone goes. "<cover>#"
// holds the new number and "ARC#" the first arc (in file order) ending there.
std::optional<workspace::Table> NodeTableFollowing(const workspace::Coverage& cov, const std::vector<NodeEnd>& before,
                                                       const std::vector<workspace::Arc>& after);

// Stages the renumbered arcs of a coverage changed in place, and with them
// its node attribute table following the new numbers: the one way arcs whose
// nodes were numbered anew are written back. Without `before` (arcs made
// anew), the old ends are read from the coverage, only when it has a node
// attribute table.
void WriteRenumberedArcs(workspace::DatasetUpdate& update, const workspace::Coverage& cov,
                         const std::vector<NodeEnd>& before, const std::vector<workspace::Arc>& after);
void WriteRenumberedArcs(workspace::DatasetUpdate& update, const workspace::Coverage& cov,
                         const std::vector<workspace::Arc>& after);

// The upper-case item prefix of a coverage name ("tmp_ws" -> "TMP_WS").
std::string ItemPrefix(std::string_view cover);

// Whether b exists and is the folder a is (false when either is missing).
bool SameFolder(const fs::path& a, const fs::path& b);

// Runs f with workspace errors turned into geometry errors.
template <class F>
auto Guard(F f) -> decltype(f()) {
  try {
    return f();
  } catch (const workspace::WorkspaceError& e) {
    throw GeometryError(e.what());
  }
}

}  // namespace platform::geometry::detail
