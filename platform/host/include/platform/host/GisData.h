#pragma once
// Opened datasets of the GIS object library over the workspace format: the
// coverage workspace of a folder with its INFO tables and feature classes,
// their fields and INFO items, query filters, cursors and the table sort;
// opened coverages with extent, tolerances and spatial reference; the raster
// and TIN workspaces with raster properties and band statistics.
//
// Everything is read from the files the interpreter's engine writes
// (docs/workspace-format.md), at the moment of the call: nothing is cached,
// so a dataset changed by a command reads back changed. Tables are read
// through the one table type (workspace::Table); a table's fields and items
// from its file's head alone, so finding one costs the same whatever the
// number of records. Names of items and fields are found by the engine's one
// fold (vmacnames::SameItemName: "höhe" finds "HÖHE"). Failures raise
// platform::rt::RuntimeError: 76 for a folder that does not exist, 3044 for a
// table, class or dataset that does not exist, 5 for a where clause the
// library cannot read or a property a dataset lacks.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/Ptr.h"
#include "platform/host/GisTables.h"
#include "platform/workspace/Workspace.h"

namespace platform::host::gis {

// INFO item type codes; 3 to 6 are the numeric kinds.
inline constexpr int32_t kItemDate = 1;
inline constexpr int32_t kItemCharacter = 2;
inline constexpr int32_t kItemInteger = 3;
inline constexpr int32_t kItemNumber = 4;
inline constexpr int32_t kItemBinary = 5;
inline constexpr int32_t kItemFloat = 6;

// A field of a table: the object id ("FID" of a feature class, "ObjectID" of
// a table), the shape of a feature class ("Shape"), then one per INFO item.
struct Field {
  std::string name;
  int32_t type = kFieldString;  // field type codes of GisTables.h
  int32_t length = 0;           // the item's width
  int32_t precision = 0;        // the item's output width
  int32_t scale = 0;            // the item's decimals
  bool required = false;        // true for the object id and the shape
};

// An INFO item as the table's INFO view lists it. A redefined item overlaps
// other items; it is the one kept out of item lists (its excluded flag).
struct Item {
  std::string name;
  int32_t type = kItemCharacter;
  int32_t width = 0;
  int32_t outputWidth = 0;
  int32_t decimals = 0;
  bool redefined = false;
  bool Excluded() const { return redefined; }
  bool IsNumeric() const { return type >= kItemInteger && type <= kItemFloat; }
};

// A query filter. The where clause is empty (every row) or one comparison of
// a field with a number: "<field> <op> <number>", op one of = <> < <= > >=
// ("FID > 0").
struct QueryFilter {
  std::string whereClause;
};

// The shape of a polygon or region feature: its polygons, each given by its
// rings (the first the outer one).
using Shape = std::vector<std::vector<std::vector<platform::workspace::Point>>>;

// A spatial filter: the rows whose shape stands in the relation to the
// geometry that a nine-character pattern of the dimensionally extended
// nine-intersection model gives ("****T****": the two boundaries meet), and
// that pass the where clause. Features without a shape never pass.
struct SpatialFilter : QueryFilter {
  Shape geometry;
  std::string spatialRel;            // the pattern
  std::string geometryField = "Shape";
};

// One row: its values as text in field order (the shape's value is empty),
// and the feature's shape for polygon and region classes.
struct Row {
  std::vector<std::string> values;
  Shape shape;
  const std::string& Value(int32_t index) const;  // run-time error 9 outside
};

// Rows of a search, in table order, or in the order of a table sort.
class Cursor {
 public:
  Cursor(std::vector<Field> fields, std::vector<Row> rows) : fields_(std::move(fields)), rows_(std::move(rows)) {}
  // The next row, or nothing after the last.
  std::optional<Row> NextRow();
  // Index of a field by name (the engine's fold of names); -1 when none.
  int32_t FindField(std::string_view name) const;
  const std::vector<Field>& Fields() const { return fields_; }

 private:
  std::vector<Field> fields_;
  std::vector<Row> rows_;
  size_t next_ = 0;
};

// A table or feature class opened from a coverage workspace.
class Table {
 public:
  const std::string& Name() const { return name_; }
  bool IsFeatureClass() const { return featureClass_; }
  std::vector<Field> Fields() const;
  int32_t FindField(std::string_view name) const;  // -1 when none
  std::vector<Item> Items() const;                 // the INFO view
  int32_t FindItem(std::string_view name) const;   // -1 when none
  // Rows (features) that pass the filter; every row without one.
  int32_t RowCount(const QueryFilter* filter = nullptr) const;
  Cursor Search(const QueryFilter* filter = nullptr) const;
  int32_t RowCount(const SpatialFilter& filter) const;
  Cursor Search(const SpatialFilter& filter) const;

 private:
  friend class CoverageWorkspace;
  friend Cursor SortTable(const Table&, const QueryFilter*, std::string_view, bool);
  std::string name_;
  bool featureClass_ = false;
  std::string file_;  // native path of the table file
  std::string coverageFolder_;  // a feature class's coverage (native), for its shapes
  std::string className_;       // "polygon", "region.<sub>", ...
};

// The table sort: the rows of a search ordered by one field, numerically for
// numeric fields, ascending or descending; rows with equal keys keep their
// order.
Cursor SortTable(const Table& table, const QueryFilter* filter, std::string_view field, bool ascending = true);

// A coverage's spatial reference from its "prj.tdf".
struct SpatialReference {
  enum class Kind { Unknown, Projected, Geographic };
  Kind kind = Kind::Unknown;
  std::string name;         // "UTM Zone 10", "GEOGRAPHIC"
  std::string linearUnit;   // projected: the units as the file writes them ("METERS", "FEET", "3.2808")
  std::string angularUnit;  // geographic: "DD" unless the file says otherwise
  std::string zUnit;        // "NO" when not set
};

// An opened coverage.
class CoverageDataset {
 public:
  const std::string& Name() const { return name_; }
  // The extent of "bnd.tdf".
  double XMin() const { return xmin_; }
  double YMin() const { return ymin_; }
  double XMax() const { return xmax_; }
  double YMax() const { return ymax_; }
  // A stored tolerance of kind 1 fuzzy, 2 tic match, 3 edit distance,
  // 4 dangle, 5 node snap, 6 weed, 7 grain, 8 snap ("tolerance_fuzzy" or
  // "tolerance_1" of the coverage's settings); 0 when none is stored.
  double Tolerance(int32_t kind) const;
  // Nothing when the coverage has no projection file.
  std::optional<SpatialReference> GetSpatialReference() const;

 private:
  friend class CoverageWorkspace;
  std::string name_;
  std::string folder_;  // native
  double xmin_ = 0, ymin_ = 0, xmax_ = 0, ymax_ = 0;
};

// The coverage workspace of a folder (the factory
// "varnellDataSourcesFile.TessalyWorkspaceFactory").
class CoverageWorkspace {
 public:
  // Run-time error 76 when the folder does not exist.
  static CoverageWorkspace Open(std::string_view folder, long windowHandle = 0);
  const std::string& PathName() const { return path_; }
  // A table by name: an INFO table ("stats", "roads.pat") or the attribute
  // table of a feature class ("roads:arc", "roads:polygon", "soils:region.lakes").
  Table OpenTable(std::string_view name) const;
  // A feature class by name ("roads:arc"): the table of its features; a class
  // without an attribute table still counts its features (arcs, labels).
  Table OpenFeatureClass(std::string_view name) const;
  CoverageDataset OpenCoverage(std::string_view name) const;
  std::vector<std::string> CoverageNames() const;
  std::vector<std::string> InfoTableNames() const;

 private:
  std::string path_;
  std::string native_;
};

// Opens a coverage name of the name objects (Names.h): its workspace name's
// folder and its own name. Run-time error 13 for an object that is no
// coverage name.
CoverageDataset OpenCoverageName(const com::Ptr<com::IDispatch>& name);

// An opened raster: a grid, or an image file.
struct RasterDataset {
  std::string name;
  bool isInteger = true;
  double cellSizeX = 1, cellSizeY = 1;
  int32_t bandCount = 1;
  // Minimum and maximum of a band (1-based); run-time error 5 when the
  // raster keeps no statistics (an image) or the band does not exist.
  std::pair<double, double> BandStatistics(int32_t band) const;

  std::optional<std::pair<double, double>> statistics;  // of band 1
};

// The raster workspace of a folder ("varnellDataSourcesRaster.RasterWorkspaceFactory").
class RasterWorkspace {
 public:
  static bool IsWorkspace(std::string_view folder);
  static RasterWorkspace Open(std::string_view folder, long windowHandle = 0);  // 76 when missing
  // A grid folder or an image file of that name (an image also by its base
  // name without extension); run-time error 3044 when there is none.
  RasterDataset OpenRasterDataset(std::string_view name) const;

 private:
  std::string native_;
};

// The TIN workspace of a folder ("varnellDataSourcesFile.TinWorkspaceFactory").
class TinWorkspace {
 public:
  static bool IsWorkspace(std::string_view folder);  // any existing folder
  static TinWorkspace Open(std::string_view folder, long windowHandle = 0);
  bool IsTin(std::string_view name) const;

 private:
  std::string native_;
};

}  // namespace platform::host::gis
