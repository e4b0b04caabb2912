#pragma once
// Workspaces and the datasets in them: INFO tables, coverages, grids, TINs,
// stacks and images, in the on-disk format of docs/workspace-format.md. Names
// of datasets, tables and items are found without regard to case; new names
// are stored as given. All paths here are Linux paths; the callers map
// Windows-form paths (platform/files) before they come here.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/workspace/Table.h"

namespace platform::workspace {

class DatasetUpdate;
class WriteDoor;

namespace fs = std::filesystem;

struct Point {
  double x = 0;
  double y = 0;
};

struct Extent {
  double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
};

// An arc: its points from the from-node to the to-node, the polygons on its
// left and right (0 outside), and its length.
struct Arc {
  int id = 0;
  int fromNode = 0, toNode = 0;
  int leftPolygon = 0, rightPolygon = 0;
  double length = 0;
  std::vector<Point> points;
};

struct Label {
  int id = 0;
  Point point;
};

// A polygon: its area and perimeter and its rings (the first is the outer one).
struct Polygon {
  int id = 0;
  double area = 0;
  double perimeter = 0;
  std::vector<std::vector<Point>> rings;
};

// A region of a region subclass: its polygons, each given by its rings (the
// first the outer one). A region's polygons may lie apart and may overlap
// those of other regions of the subclass.
struct Region {
  int id = 0;
  std::vector<std::vector<std::vector<Point>>> polygons;
};

// The form a geometry file (arc.geo, pal.geo, lab.geo) is written in: words
// a person can read and edit, or the compact form, a text header line and
// then the numbers in binary, which is written and read many times faster
// (docs/workspace-format.md). Readers take either.
enum class GeometryForm { Text, Compact };

// Geometry held flat, for writers of many features: fixed records, then the
// points of every ring or arc one after another, laid out as the compact
// files keep them, so that they are written without being copied.
struct PolygonRecord {
  int32_t id = 0;
  int32_t rings = 0;
  double area = 0;
  double perimeter = 0;
};
struct FlatPolygons {
  std::vector<PolygonRecord> polygons;
  std::vector<int32_t> ringSizes;  // the points of each ring, polygon after polygon
  std::vector<Point> points;       // the points of each ring, ring after ring
};
struct ArcRecord {
  int32_t id = 0;
  int32_t fromNode = 0, toNode = 0;
  int32_t leftPolygon = 0, rightPolygon = 0;
  int32_t points = 0;
  double length = 0;
};
// Hands over points in pieces of any size.
using PointSink = std::function<void(const Point* points, size_t count)>;

// Length of a point list.
double PathLength(const std::vector<Point>& points);

// The refusal of a user's dataset or table name that starts with "." (such
// names are the workspace's own: staging folders and temporaries, which are
// removed as leftovers): "Invalid name '<name>': names starting with "." are
// the workspace's own".
std::string UserNameError(std::string_view name);

// A child of folder whose name equals name without regard to case (an exact
// match first); nullopt when there is none or the folder cannot be read.
std::optional<fs::path> FindChild(const fs::path& folder, std::string_view name);

// Key-value settings of a coverage (file "cov.txt"): tolerances, topology state.
struct CoverageSettings {
  std::vector<std::pair<std::string, std::string>> values;  // in file order
  std::optional<std::string> Get(std::string_view key) const;
  void Set(std::string_view key, std::string value);
};

// A coverage: a folder holding "tic.tdf" and "bnd.tdf".
class Coverage {
 public:
  // Finishes an update of the coverage's files that a crashed writer left
  // switched but not complete (see DatasetUpdate.h).
  explicit Coverage(fs::path folder);
  const fs::path& Folder() const { return folder_; }
  std::string Name() const { return folder_.filename().string(); }

  static bool IsCoverage(const fs::path& folder);
  // Makes the new coverage of a door (WriteDoor::NewDataset of a coverage) in
  // its staging folder, door.Folder(), with an empty tic table and the given
  // extent; door.Publish() puts it in place. Throws WorkspaceError for any
  // other door (WriteDoor::Makes) or when the folder exists.
  static Coverage Create(const WriteDoor& door, const Extent& extent = {});

  // The writers below take the door of the coverage (a new one's, or
  // WriteDoor::Change of this one) and write only the files it reaches
  // (WriteDoor::Reaches); through any other door they write nothing and throw
  // WorkspaceError. Those taking a DatasetUpdate have its door already.

  // Attribute tables by their extension ("pat", "aat", "nat", "tic", "bnd",
  // "patsoils", "ratmain", "secmain", "tatanno", ...), without regard to case,
  // found by the one rule of FindCoverageTable: a stand-alone "<cover>.<ext>"
  // of the info folder beside the coverage first, else the coverage's own
  // (TablePath gives only the coverage's own). DeleteTable removes both,
  // through the door of the coverage changed (WriteDoor::Change, which
  // reaches its stand-alone tables) that its caller holds; WorkspaceError
  // says why one cannot be removed.
  bool HasTable(std::string_view extension) const;
  std::optional<fs::path> TablePath(std::string_view extension) const;
  Table ReadTable(std::string_view extension) const;
  void WriteTable(const WriteDoor& door, std::string_view extension, const Table& table) const;
  bool DeleteTable(const WriteDoor& door, std::string_view extension) const;
  // Extensions of the tables present, lower case, sorted.
  std::vector<std::string> TableExtensions() const;
  // Subclass names of the tables whose extension starts with prefix ("pat" for
  // regions, "rat" routes, "sec" sections, "tat" annotation), as stored; a
  // table with the bare prefix is no subclass.
  std::vector<std::string> Subclasses(std::string_view prefix) const;
  // Subclasses of each prefix in turn, from one listing of the coverage's files.
  std::vector<std::vector<std::string>> SubclassesByPrefix(std::initializer_list<std::string_view> prefixes) const;

  Extent ReadExtent() const;  // from bnd.tdf
  // The box of the features the coverage's files hold (arc vertices, label
  // points, polygon rings): the extent of a coverage made of some of
  // another's features; nullopt when it holds none.
  std::optional<Extent> FeatureExtent() const;
  void WriteExtent(const WriteDoor& door, const Extent& extent) const;
  // bnd.tdf staged in an update, replaced together with the other files.
  void WriteExtent(const Extent& extent, DatasetUpdate& update) const;

  std::vector<Arc> ReadArcs() const;  // arc.geo; empty when absent
  void WriteArcs(const WriteDoor& door, const std::vector<Arc>& arcs, GeometryForm form = GeometryForm::Text) const;
  // The compact form straight from flat geometry: the arcs' records, and
  // their points, which `points` hands to the sink it is given, arc after arc.
  void WriteArcs(const WriteDoor& door, const std::vector<ArcRecord>& arcs,
                 const std::function<void(const PointSink&)>& points) const;
  void WritePolygons(const WriteDoor& door, const FlatPolygons& polygons) const;
  // As WriteArcs, WritePolygons and WriteLabels, staged in an update of this coverage so
  // that they are replaced together with its other files. The arcs' text is
  // made as the update is committed, piece by piece, from the arcs given,
  // which must live until then (a temporary does not compile).
  void WriteArcs(const std::vector<Arc>& arcs, DatasetUpdate& update) const;
  void WriteArcs(std::vector<Arc>&& arcs, DatasetUpdate& update) const = delete;
  void WritePolygons(const std::vector<Polygon>& polygons, DatasetUpdate& update) const;
  std::vector<Label> ReadLabels() const;  // lab.geo
  void WriteLabels(const WriteDoor& door, const std::vector<Label>& labels, GeometryForm form = GeometryForm::Text) const;
  void WriteLabels(const std::vector<Label>& labels, DatasetUpdate& update) const;
  std::vector<Polygon> ReadPolygons() const;  // pal.geo
  void WritePolygons(const WriteDoor& door, const std::vector<Polygon>& polygons,
                     GeometryForm form = GeometryForm::Text) const;
  // The regions of a region subclass (reg<sub>.geo); empty when absent.
  std::vector<Region> ReadRegions(std::string_view subclass) const;
  void WriteRegions(const WriteDoor& door, std::string_view subclass, const std::vector<Region>& regions) const;
  void WriteRegions(std::string_view subclass, const std::vector<Region>& regions, DatasetUpdate& update) const;
  bool HasArcs() const;
  bool HasLabels() const;
  bool HasPolygons() const;

  CoverageSettings ReadSettings() const;  // cov.txt; empty when absent
  void WriteSettings(const WriteDoor& door, const CoverageSettings& settings) const;
  // Staged in an update, so that the settings switch with the files they describe.
  void WriteSettings(const CoverageSettings& settings, DatasetUpdate& update) const;

  // Projection lines of prj.tdf; nullopt when the coverage has none.
  std::optional<std::vector<std::string>> ReadProjection() const;

 private:
  fs::path folder_;
};

// Deleting a table's file: DeleteTableFile (WriteDoor.h), through a door that
// holds its dataset and refuses a read-only file or folder.

// The file of a coverage's table "<cover>.<extension>" as a workspace finds
// that name: a stand-alone table of the info folder beside the coverage
// first, else the coverage's own; nullopt when there is neither.
std::optional<fs::path> FindCoverageTable(const Coverage& cover, std::string_view extension);

// A grid: a folder holding "w001001.tdf". Cells are rows from the top.
struct Grid {
  double cellSize = 1;
  double xmin = 0, ymin = 0;
  int ncols = 0, nrows = 0;
  bool isInteger = true;
  // ncols * nrows cells, row by row from the top; nullopt is NODATA.
  std::vector<std::optional<double>> cells;

  Extent GetExtent() const { return {xmin, ymin, xmin + ncols * cellSize, ymin + nrows * cellSize}; }
  // Smallest and largest value; nullopt when every cell is NODATA.
  std::optional<std::pair<double, double>> ValueRange() const;

  // The one range rule of a grid's cells: an INTEGER grid holds the whole
  // numbers from -2147483648 to 2147483647, a FLOAT grid any finite number.
  // Why the value cannot be a cell of a grid of that type; nothing when it
  // can.
  static std::optional<std::string> CellProblem(bool isInteger, double value);

  static bool IsGrid(const fs::path& folder);
  // Reads a grid: a cell its type cannot hold (CellProblem), or fewer or
  // more cells than SIZE says, is refused naming the file, the row and the
  // column (WorkspaceError).
  static Grid Read(const fs::path& folder);
  // Writes the grid into the staging folder of its door, a new grid's
  // (WriteDoor::Makes), made when needed; any other door is refused
  // (WorkspaceError) and nothing is written, as is a cell CellProblem refuses.
  void Write(const WriteDoor& door) const;
};

// A TIN: a folder holding "tin.tdf" with its nodes.
struct Tin {
  struct Node {
    double x = 0, y = 0, z = 0;
  };
  std::vector<Node> nodes;
  static bool IsTin(const fs::path& folder);
  static Tin Read(const fs::path& folder);
  // Writes the TIN into the staging folder of its door, as Grid::Write: a new
  // dataset's named as a coverage (a TIN's name rule).
  void Write(const WriteDoor& door) const;
};

// An image: a file with a raster extension; our own text image files start
// with a line "IMAGE <columns> <rows> <bands>".
struct ImageInfo {
  int ncols = 0, nrows = 0, nbands = 1;
  static bool IsImage(const fs::path& file);
  static ImageInfo Read(const fs::path& file);
};

// The dataset whose folder holds a file, at any depth ("coverage roads",
// "grid elev", "TIN surf", "stack s1", or "the info folder of <workspace>");
// nullopt for a file of no dataset.
std::optional<std::string> DatasetOfFile(const fs::path& file);
// The one check of every command that writes a text file (project file,
// ungenerate, unload, a listing file, [listunique], [open -write/-append]):
// WorkspaceError when the file is a dataset itself (an image: "Cannot write
// <file>: it is image photo.img"; a coverage, grid, TIN or stack folder: "it
// is a folder") or lies in one or in an info folder, at any depth ("Cannot
// write <file>: it would lie in coverage roads"), exists and `mayReplace` is
// false ("<file> already exists"), or is read-only (CheckWritable). `shown`
// names the file as the user gave it. The file is judged by what the path
// reaches as well: through a link, the file it leads to must be one that may
// be written too ("Cannot write notes.txt: it is a link to rv/arc.geo, and
// that would lie in coverage rv"). A file with other names (hard links) is
// never written in place: every writer replaces the name whole
// (WriteFileAtomically; TextAppend first), and its other names keep their bytes.
void CheckOutputFile(const fs::path& file, std::string_view shown, bool mayReplace);
// The file a path reaches: its real path, absolute, with every link
// followed; of a path whose end is not there, its folder's real path and the
// rest as written.
fs::path ReachedPath(const fs::path& path);
// A path as std::filesystem::weakly_canonical gives it (every link followed;
// of a path whose end is not there, its folder's real path and the rest as
// written; `ec` says why when it cannot be told). The real path of a path
// that is there is asked of the system at once, where the library's own
// walk makes a path of every part it looks at.
fs::path WeaklyCanonical(const fs::path& path, std::error_code& ec);

// The longest name of a new dataset, in bytes: the name of its staging folder
// (".<name>.tmp-<pid>-<n>") must fit in a folder entry too.
constexpr size_t kMaxDatasetName = 220;

// The one rule for where a command may make a new dataset (coverage, grid,
// TIN) or a new INFO table: `target` is the workspace folder followed by the
// new name (".../ws/roads2" for a coverage, ".../ws/t4" for a table, which
// then goes into ".../ws/info/t4.tdf"). WorkspaceError "Cannot make <shown>:
// <why>" when
// - the folder that is to hold it is a dataset of any kind, an info folder, or
//   lies inside one ("it would lie in TIN surf");
// - that folder is not a workspace ("<folder> is not a workspace": a folder
//   without an info folder, such as "..");
// - the name is empty, ".", "..", starts with "." (the workspace's own), or is
//   longer than kMaxDatasetName bytes.
// `shown` is the output as the user gave it. It checks no existing output:
// whether one may be replaced is the command's own rule.
void CheckOutputPlace(const fs::path& target, std::string_view shown);

// The files that make up a dataset, by the one description of each kind's
// files (docs/workspace-format.md): the files of its folder that its kind
// names (a coverage: tic.tdf, bnd.tdf, prj.tdf, cov.txt, arc.geo, lab.geo,
// pal.geo, reg<sub>.geo and every other <ext>.tdf, a table; a grid:
// w001001.tdf, vat.tdf, prj.tdf; a TIN: tin.tdf, prj.tdf; a stack: stk.tdf)
// and, for a coverage or a grid, its stand-alone tables "<name>.<ext>" of the
// info folder beside it (which are found before its own,
// FindCoverageTable); and what its files hold: a coverage's geometry files
// and every table of either by its extension, where a reader finds it.
// Anything else in its folder (an update's journal or new files, another
// process's temporaries, a file a person put there) is none of its files.
// Every command that copies, projects, transforms, stages, reselects,
// replaces, kills or lists a dataset goes through these: a command that maps
// coordinates maps every geometry file listed here, one that copies a
// dataset copies the files listed here and nothing else, and one that makes
// a dataset anew (a projected grid) carries every table listed here.
struct StandAloneTable {
  std::string extension;  // as stored ("aat", "patbldg")
  fs::path file;          // ".../ws/info/roads.aat.tdf"
};
// A table of a dataset: its extension and the file a reader finds for it.
using DatasetTable = StandAloneTable;
enum class GeometryKind { Arcs, Labels, Polygons, Regions };
struct GeometryFile {
  GeometryKind kind;
  std::string subclass;  // a region subclass as stored ("lakes"); empty for the others
  fs::path file;         // ".../ws/roads/reglakes.geo", whatever the case of its name
};
struct DatasetFiles {
  fs::path folder;
  // Every file of the folder that is the dataset's (above), in name order,
  // without regard to case.
  std::vector<fs::path> own;
  // The entries of the folder that are none of its files: journals,
  // temporaries, new files of updates, stray files and folders.
  std::vector<fs::path> strays;
  std::vector<StandAloneTable> standAlone;
  // A coverage's geometry files, arcs, labels, polygons, then the regions by
  // subclass; none for a grid.
  std::vector<GeometryFile> geometry;
  // Every table by its extension, each once, in the order of their
  // extensions: the stand-alone one where there is one, else the folder's
  // own (a coverage's every table but its projection; a grid's its "vat").
  std::vector<DatasetTable> tables;
  // The table of that extension (without regard to case), or nullptr.
  const DatasetTable* Table(std::string_view extension) const;
};
// The files of a dataset's folder are listed for a staging folder too (a new
// dataset's, whose name starts with "."); its stand-alone tables only for a
// dataset of a workspace.
DatasetFiles FilesOfDataset(const fs::path& folder);
// The extensions (lower case) of every table of a coverage or a grid
// (FilesOfDataset's tables). [exists] and the listings of tables go through
// it.
std::vector<std::string> TablesOfDataset(const fs::path& folder);
// Copies a dataset into the staging folder of a new dataset's door
// (WriteDoor::NewDataset): its folder, then each stand-alone table as the new
// folder's own "<ext>.tdf" (in its place when the folder held one of that
// extension too: the stand-alone one is the table every reader sees). Each
// file is copied by CopyFileAtomically (AtomicFile.h) through the door. Any
// other door is refused. WorkspaceError naming `shown` (the dataset as the
// user gave it) when a file cannot be copied.
void CopyDatasetFiles(const fs::path& from, const WriteDoor& to, std::string_view shown);
// A message about the files of a staging folder that CopyDatasetFiles filled
// from the dataset `from`, naming each at `from`, the one the user knows.
std::string NamedAtCopied(std::string message, const fs::path& staging, const fs::path& from);
// The read-only rule (CheckWritable) over every file of a dataset: its
// folder, the folder that holds it, each file in it, and each stand-alone
// table. Every command that changes, replaces or deletes a dataset goes
// through it (DatasetUpdate, ReplaceDataset, DeleteDataset, and every file
// written or deleted, FileReadOnlyReason). WorkspaceError "Cannot <verb> <shown>: <file> is read-only" (or "its
// folder <f> is read-only"), whoever the user is.
void CheckDatasetWritable(const fs::path& folder, std::string_view verb, std::string_view shown);
// The reason CheckDatasetWritable gives after "Cannot <verb> <shown>: ";
// empty when the dataset may be changed.
std::string DatasetReadOnlyReason(const fs::path& folder);
// The read-only rule for one file that a command changes, replaces or
// deletes, as a reason without the file's path (empty: it may): a file of a
// dataset (in its folder, or a stand-alone table of it: DatasetFolderOf) has
// its dataset's reason, as every file of it counts; any other file its own
// (ReadOnlyReason). Every writer and deleter of files asks it.
std::string FileReadOnlyReason(const fs::path& file);
// Deleting a dataset: DeleteDataset (WriteDoor.h).

// Projection lines of a dataset folder's "prj.tdf"; nullopt without one.
std::optional<std::vector<std::string>> ReadProjectionFile(const fs::path& datasetFolder);

// A workspace: a folder with an "info" subfolder, where stand-alone INFO
// tables live; coverages, grids, TINs and stacks are its subfolders.
class Workspace {
 public:
  explicit Workspace(fs::path folder) : folder_(std::move(folder)) {}
  const fs::path& Folder() const { return folder_; }

  static bool IsWorkspace(const fs::path& folder);
  // Makes the folder (and its parents) and its info folder through the door
  // of a new workspace (WriteDoor::NewWorkspace), which applies its rules.
  // Throws WorkspaceError when a workspace or a file of that name exists, or
  // the place may not take one.
  static Workspace Create(const fs::path& folder);

  // Datasets of each kind, in name order without regard to case.
  std::vector<std::string> Coverages() const;
  std::vector<std::string> Grids() const;
  std::vector<std::string> Tins() const;
  std::vector<std::string> Stacks() const;
  std::vector<std::string> Images() const;
  // Stand-alone INFO tables of the info folder.
  std::vector<std::string> InfoTables() const;
  // Every INFO table by its name: the stand-alone ones and "<dataset>.<ext>"
  // of the tables of each coverage and grid (TablesOfDataset), each name
  // once (without regard to case).
  std::vector<std::string> AllInfoTables() const;

  std::optional<fs::path> FindCoverage(std::string_view name) const;
  std::optional<fs::path> FindGrid(std::string_view name) const;
  std::optional<fs::path> FindTin(std::string_view name) const;
  std::optional<fs::path> FindStack(std::string_view name) const;

  // The file of an INFO table by name: a stand-alone table of the info folder,
  // else "<coverage>.<extension>" (a coverage's attribute table) or
  // "<grid>.vat" (a grid's value attribute table). nullopt when there is none.
  std::optional<fs::path> FindInfoTable(std::string_view name) const;
  bool HasInfoTable(std::string_view name) const { return FindInfoTable(name).has_value(); }
  Table ReadInfoTable(std::string_view name) const;  // WorkspaceError when missing
  // Writes over the existing table of that name, or makes a new one: a
  // "<coverage>.<extension>" name goes into the coverage, any other name into
  // the info folder. The door must reach that file (Table::Write): the
  // new table's (WriteDoor::NewTable), the table's own (DatasetFile), or a
  // file of the dataset it changes.
  void WriteInfoTable(const WriteDoor& door, std::string_view name, const Table& table) const;
  // Where WriteInfoTable puts the table of that name.
  fs::path InfoTablePathForWriting(std::string_view name) const;
  // False when there is no such table; WorkspaceError saying why when it
  // cannot be deleted (a read-only file or folder, the system's reason, a
  // dataset's own structure: StructuralTableReason).
  // The caller opens the door of the table's file (WriteDoor::DatasetFile
  // of the file FindInfoTable finds, verb "delete") and holds it.
  bool DeleteInfoTable(const WriteDoor& door, std::string_view name) const;
  // The one rule of the table commands for a name "<dataset>.<ext>" that
  // reaches a dataset's own structure (the files its kind's description
  // names, FilesOfDataset, other than its tables): a coverage's tics (tic),
  // extent (bnd) or projection (prj), a grid's cells (w001001) or
  // projection, a TIN's nodes (tin) or projection, a stack's grids (stk).
  // None is an INFO table to delete, change or make: the reason after
  // "Cannot <verb> <name>: ", naming the dataset ("it is the tics of coverage
  // cv, part of the coverage itself"); empty for any other name, whether or
  // not its file is there.
  std::string StructuralTableReason(std::string_view name) const;

 private:
  std::vector<std::string> Folders(bool (*test)(const fs::path&)) const;
  fs::path folder_;
};

}  // namespace platform::workspace
