// Grid operations over coverages: clip a grid to polygons, arc gradients.

#include <cmath>
#include <map>

#include "DetailNames.h"
#include "Layers.h"
#include "platform/geometry/Projection.h"
#include "platform/rt/Error.h"
#include "platform/rt/Text.h"
#include "platform/workspace/AtomicFile.h"
#include "platform/workspace/DatasetUpdate.h"
#include "vmacnames/VmacNames.h"

namespace platform::geometry {

using workspace::Grid;

namespace {

// Checking first gives a missing grid a message with its name. Read errors are rethrown as
// GeometryError.
Grid ReadGrid(const fs::path& folder) {
  if (!Grid::IsGrid(folder)) throw GeometryError("Grid " + folder.filename().string() + " does not exist");
  try {
    return Grid::Read(folder);
  } catch (const workspace::WorkspaceError& e) {
    throw GeometryError(e.what());
  }
}

// The value of the cell holding a point; nullopt off the grid or on NODATA.
// A point on the grid's right or bottom edge belongs to the last cell.
std::optional<double> ValueAt(const Grid& g, double x, double y) {
  // Rows count down from the top edge. With ymin 0, nrows 10 and cellSize 2, top is 20: y 19 falls
  // in row 0, and y 0 gives row 10, which the edge rule below turns into row 9.
  double top = g.ymin + g.nrows * g.cellSize;
  double fc = std::floor((x - g.xmin) / g.cellSize);
  double fr = std::floor((top - y) / g.cellSize);
  // Only a point exactly on the right edge is pulled into the last column. Anything beyond it
  // falls outside.
  if (fc == g.ncols && x == g.xmin + g.ncols * g.cellSize) fc = g.ncols - 1;
  if (fr == g.nrows && y == g.ymin) fr = g.nrows - 1;
  if (!(fc >= 0 && fc < g.ncols && fr >= 0 && fr < g.nrows)) return std::nullopt;
  // Cells are stored row by row from the top-left.
  return g.cells[static_cast<size_t>(fr) * g.ncols + static_cast<size_t>(fc)];
}

// The coordinate system of a dataset by its prj.tdf; nullopt when it has
// none. GeometryError naming the dataset when the file cannot be read.
std::optional<ProjectionDescription> SystemOf(const fs::path& folder, const std::string& what) {
  try {
    const auto lines = workspace::ReadProjectionFile(folder);
    // No projection file means no known system, not an error.
    if (!lines) return std::nullopt;
    return ParseProjection(*lines);
  } catch (const platform::rt::Error& e) {  // the file's reader's, or the description's (GeometryError)
    throw GeometryError("The projection file of " + what + " cannot be read: " + e.what());
  }
}

// A gradient compares the grid's values at the arcs' ends and the arcs'
// lengths: the coverage and the grid must be in one system (where both say
// which), and that system's lengths must not be degrees.
void CheckGradientSystems(const workspace::Coverage& cov, const fs::path& gridFolder) {
  const std::string coverage = "coverage " + cov.Name(), grid = "grid " + gridFolder.filename().string();
  const auto ofCoverage = SystemOf(cov.Folder(), coverage), ofGrid = SystemOf(gridFolder, grid);
  // Systems are compared only when both datasets have one. If either lacks a projection file, this
  // check is skipped.
  if (ofCoverage && ofGrid && !SameSystem(*ofCoverage, *ofGrid))
    throw GeometryError("Coverage " + cov.Name() + " (" + SystemName(*ofCoverage) + ") and " + grid + " (" +
                        SystemName(*ofGrid) + ") are in different coordinate systems: project one into the " +
                        "other's system first");
  // Checks each side's system by pointer, without copying. Either side being GEOGRAPHIC is
  // refused.
  for (const auto& [system, what] : {std::pair{&ofCoverage, &coverage}, std::pair{&ofGrid, &grid}})
    if (*system && (*system)->projection == "GEOGRAPHIC")
      throw GeometryError("The " + *what + " is in " + SystemName(**system) + ": the lengths of the arcs of " +
                          cov.Name() + " would be angles, not the units of the grid's elevations; project the " +
                          "coverage and the grid into a system in metres first");
}

}  // namespace

namespace detail {

// Writes every table of the source dataset into the output folder. A "vat" table that has both
// VALUE and COUNT items is rebuilt from the new grid's cells first. Rows whose value no longer
// occurs are dropped, the remaining rows get new counts, and values found only in the new grid are
// appended as new rows.
void CarryGridTables(const fs::path& from, const workspace::WriteDoor& door, const Grid& made, const std::string& shown) {
  for (const workspace::DatasetTable& table : workspace::FilesOfDataset(from).tables) {
    const std::string extension = rt::LCase(table.extension);
    try {
      workspace::Table t = workspace::Table::Read(table.file);
      const int value = t.FindItem("VALUE"), count = t.FindItem("COUNT");
      if (extension == "vat" && value >= 0 && count >= 0) {
        std::map<long long, double> counts;
        // Counts are keyed by each cell value rounded to an integer, and NODATA cells are skipped.
        // Cells 1, 1, 2.4 and NODATA give {1: 2, 2: 1}.
        for (const auto& cell : made.cells)
          if (cell) counts[std::llround(*cell)] += 1;
        std::vector<std::vector<std::string>> kept;
        std::vector<long long> values;
        for (size_t r = 0; r < t.Rows(); ++r) {
          // An empty VALUE is read as 0.
          const long long v = std::llround(t.Number(r, static_cast<size_t>(value)).value_or(0));
          if (!counts.count(v)) continue;
          kept.push_back(t.Record(r));
          values.push_back(v);
        }
        t.SetRecords(std::move(kept));
        for (size_t r = 0; r < values.size(); ++r) {
          t.SetNumber(r, static_cast<size_t>(count), counts[values[r]]);
          // Each matched value is removed, so what remains in counts are values that had no row;
          // they are appended below.
          counts.erase(values[r]);
        }
        for (const auto& [v, n] : counts) {
          const size_t r = t.AddRecord();
          t.SetNumber(r, static_cast<size_t>(value), static_cast<double>(v));
          t.SetNumber(r, static_cast<size_t>(count), n);
        }
      }
      // The folder's own table of that extension, whatever its case, gives way.
      const fs::path file = door.Folder() / (extension + ".tdf");
      if (auto own = workspace::FindChild(door.Folder(), extension + ".tdf"); own && *own != file)
        workspace::DeleteDatasetFile(door, *own);
      t.Write(door, file);
    } catch (const platform::rt::Error& e) {
      // The error names the source table as well as the output.
      throw GeometryError("Cannot create " + shown + ": table " + from.filename().string() + "." + table.extension + ": " +
                          e.what());
    }
  }
}

}  // namespace detail

// Clips a grid to the union of a coverage's polygons. Only cells whose centres fall inside the
// union keep their values; all other cells of the result are NODATA. The result's rows and columns
// span only the cells whose centres lie within the union's bounding box.
void ClipGrid(const fs::path& gridFolder, const fs::path& cover, const fs::path& out) {
  workspace::WriteDoor door = NewOutput(out, workspace::DatasetKind::Grid);
  const std::string name = door.Shown();
  Geos geos;
  Grid grid = ReadGrid(gridFolder);
  Layer polygons = ReadPolygons(geos, cover);
  if (polygons.geoms.empty()) throw GeometryError("Coverage " + polygons.name + " has no polygons");

  std::vector<Geom> parts;
  // The polygons are moved into the collection. Afterwards polygons.geoms holds only empty
  // pointers, and only polygons.name is used.
  for (auto& g : polygons.geoms) parts.push_back(std::move(g));
  Geom all = MakeCollection(geos, GEOS_MULTIPOLYGON, std::move(parts));
  // The union merges overlapping polygons, so each row's intersection below comes back as separate
  // runs.
  Geom area = Own(geos, GEOSUnaryUnion_r(geos, all.get()), "Cannot join the clip polygons");
  double exmin, eymin, exmax, eymax;
  GEOSGeom_getXMin_r(geos, area.get(), &exmin);
  GEOSGeom_getYMin_r(geos, area.get(), &eymin);
  GEOSGeom_getXMax_r(geos, area.get(), &exmax);
  GEOSGeom_getYMax_r(geos, area.get(), &eymax);

  // Cells whose centres fall within the polygons' extent.
  const double cs = grid.cellSize, top = grid.ymin + grid.nrows * cs;
  // Column c has its centre at xmin + (c + 0.5)·cs, so this yields the first column whose centre
  // is at or right of exmin. With xmin 0, cs 10 and exmin 12: 1.2 − 0.5 = 0.7, ceil gives 1, whose
  // centre is 15. With exmax 38: 3.3, floor gives 3, whose centre is 35.
  long c0 = std::max(0L, static_cast<long>(std::ceil((exmin - grid.xmin) / cs - 0.5)));
  long c1 = std::min(static_cast<long>(grid.ncols) - 1, static_cast<long>(std::floor((exmax - grid.xmin) / cs - 0.5)));
  // Rows are measured down from top, so the top of the extent (eymax) gives the first row.
  long r0 = std::max(0L, static_cast<long>(std::ceil((top - eymax) / cs - 0.5)));
  long r1 = std::min(static_cast<long>(grid.nrows) - 1, static_cast<long>(std::floor((top - eymin) / cs - 0.5)));
  if (c0 > c1 || r0 > r1) throw GeometryError("Coverage " + polygons.name + " covers no cell of grid " + gridFolder.filename().string());

  Grid result;
  result.cellSize = cs;
  result.isInteger = grid.isInteger;
  result.ncols = static_cast<int>(c1 - c0 + 1);
  result.nrows = static_cast<int>(r1 - r0 + 1);
  result.xmin = grid.xmin + c0 * cs;
  // The result's bottom edge is the bottom of row r1.
  result.ymin = top - (r1 + 1) * cs;
  // Every result cell starts as NODATA. Only cells covered by a run are filled.
  result.cells.assign(static_cast<size_t>(result.ncols) * result.nrows, std::nullopt);
  bool any = false;
  for (long r = r0; r <= r1; ++r) {
    // The row's centre line cut by the polygons gives the runs of cells inside.
    double y = top - (r + 0.5) * cs;
    double x0 = grid.xmin + (c0 + 0.5) * cs, x1 = grid.xmin + (c1 + 0.5) * cs;
    // The line reaches one cell beyond the first and last centres, so runs that span the whole
    // width are not cut short at the line's ends.
    Geom row = MakeLine(geos, {{x0 - cs, y}, {x1 + cs, y}});
    Geom inside = Own(geos, GEOSIntersection_r(geos, row.get(), area.get()), "Cannot intersect a grid row");
    std::vector<Geom> runs = PartsOfType(geos, inside.get(), GEOS_LINESTRING);
    // A row that only touches the union at a single point gives a point. It can select the one
    // cell whose centre lies exactly there.
    for (auto& p : PartsOfType(geos, inside.get(), GEOS_POINT)) runs.push_back(std::move(p));
    for (const auto& run : runs) {
      double a, b;
      GEOSGeom_getXMin_r(geos, run.get(), &a);
      GEOSGeom_getXMax_r(geos, run.get(), &b);
      // A run from a to b covers the cells whose centres lie in [a, b], kept within c0..c1.
      long from = std::max(c0, static_cast<long>(std::ceil((a - grid.xmin) / cs - 0.5)));
      long to = std::min(c1, static_cast<long>(std::floor((b - grid.xmin) / cs - 0.5)));
      for (long c = from; c <= to; ++c) {
        const auto& v = grid.cells[static_cast<size_t>(r) * grid.ncols + static_cast<size_t>(c)];
        result.cells[static_cast<size_t>(r - r0) * result.ncols + static_cast<size_t>(c - c0)] = v;
        // Cells copied as NODATA do not count, so a clip that keeps only NODATA fails below.
        any = any || v.has_value();
      }
    }
  }
  if (!any) throw GeometryError("Coverage " + polygons.name + " covers no cell of grid " + gridFolder.filename().string());

  try {
    // The grid is written, a prj.tdf is copied if the source has one, the tables are carried, and
    // then the result is published. Any failure before Publish becomes GeometryError.
    result.Write(door);
    if (auto prj = workspace::FindChild(gridFolder, "prj.tdf")) workspace::CopyFileAtomically(door, *prj, door.Folder() / "prj.tdf");
    CarryGridTables(gridFolder, door, result, name);
    door.Publish();
  } catch (const platform::rt::Error& e) {
    throw GeometryError("Cannot create " + name + ": " + e.what());
  } catch (const fs::filesystem_error& e) {
    throw GeometryError("Cannot create " + name + ": " + e.what());
  }
}

// For each arc that has an attribute record, stores |z(end) − z(start)| / arc length in item,
// taking z from the grid cells under the arc's two ends. Ends at 100 and 110 on an arc of length
// 200 give 0.05. When the arc has no length, or an end is off the grid or on NODATA, -999 is
// stored and the arc is counted as missing.
GradientSummary ArcGradients(const fs::path& cover, const fs::path& gridFolder, std::string_view item) {
  // Held from the read to the write-back: no other process updates it in between.
  const workspace::WriteDoor door = InPlace(cover);
  workspace::Coverage cov = OpenCoverage(cover);
  Grid grid = ReadGrid(gridFolder);
  if (!cov.HasArcs()) throw GeometryError("Coverage " + cov.Name() + " has no arcs");
  CheckGradientSystems(cov, gridFolder);
  // The table's file is needed, because the updated table is written back to that same file.
  auto aatFile = CoverageTableFile(cov, "aat");
  if (!aatFile) throw GeometryError("Coverage " + cov.Name() + " has no arc attribute table");
  std::vector<workspace::Arc> arcs;
  workspace::Table aat;
  try {
    arcs = cov.ReadArcs();
    aat = workspace::Table::Read(*aatFile);
  } catch (const workspace::WorkspaceError& e) {
    throw GeometryError(e.what());
  }
  std::vector<int> numbers;
  for (const auto& a : arcs) numbers.push_back(a.id);
  auto records = FeatureRecords(aat, cov.Name(), numbers, "arc attribute table of " + cov.Name());
  int column = aat.FindItem(item);
  if (column < 0) {
    // The new item's name is checked before it is added.
    if (auto why = vmacnames::NewNameProblem(vmacnames::NameKind::Item, item)) throw GeometryError(*why);
    try {
      aat.AddItem(workspace::Item{std::string(item), 8, 12, 'F', 4});
    } catch (const workspace::WorkspaceError& e) {
      throw GeometryError(e.what());
    }
    // The new item is taken as the last one.
    column = static_cast<int>(aat.Items().size()) - 1;
  } else if (!aat.Items()[column].IsNumeric()) {
    throw GeometryError("Item " + std::string(item) + " of " + cov.Name() + " is not numeric");
  }
  GradientSummary summary;
  for (size_t k = 0; k < arcs.size(); ++k) {
    // Arcs with no attribute record are neither counted nor written.
    if (records[k] < 0) continue;
    ++summary.arcs;
    const auto& pts = arcs[k].points;
    double gradient = -999;
    double length = workspace::PathLength(pts);
    if (pts.size() >= 2 && length > 0) {
      auto zf = ValueAt(grid, pts.front().x, pts.front().y);
      auto zt = ValueAt(grid, pts.back().x, pts.back().y);
      if (zf && zt) gradient = std::fabs(*zt - *zf) / length;
    }
    if (gradient == -999) ++summary.missing;
    aat.SetNumber(static_cast<size_t>(records[k]), static_cast<size_t>(column), gradient);
  }
  try {
    // The table is written through a DatasetUpdate on the door held since the start, and takes
    // effect only at Commit.
    workspace::DatasetUpdate update(door);
    update.Write(*aatFile, aat);
    update.Commit();
  } catch (const workspace::WorkspaceError& e) {
    throw GeometryError(e.what());
  }
  return summary;
}

}  // namespace platform::geometry
