// Projecting point files, coverages and grids from one coordinate system to
// another.

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <set>

#include "Layers.h"
#include "platform/geometry/Projection.h"
#include "platform/rt/Error.h"
#include "platform/rt/Numbers.h"
#include "platform/workspace/DatasetUpdate.h"
#include "platform/workspace/FileNumber.h"
#include "platform/workspace/TextFile.h"

namespace platform::geometry {

using workspace::Point;

namespace {

std::string ProjectionText(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\n";
  return text;
}

struct Bounds {
  double xmin = std::numeric_limits<double>::infinity(), ymin = xmin, xmax = -xmin, ymax = -xmin;
  void Add(Point p) {
    xmin = std::min(xmin, p.x), ymin = std::min(ymin, p.y);
    xmax = std::max(xmax, p.x), ymax = std::max(ymax, p.y);
  }
  bool Empty() const { return xmin > xmax; }
};

// Work on one feature: a GeometryError in it names the feature ("Arc 5 of
// world: the point ... cannot be projected"), so that the user can find
// the one point that stops a whole coverage.
template <class F>
void OfFeature(const std::string& feature, F f) {
  try {
    f();
  } catch (const GeometryError& e) {
    std::string why = e.what();
    if (why.rfind("The ", 0) == 0) why[0] = 't';
    throw GeometryError(feature + ": " + why);
  }
}

// Renames "<IN>#" and "<IN>-ID" of an attribute table to the output's name.
void RenameIdItems(workspace::Table& table, const std::string& in, const std::string& out) {
  for (const char* suffix : {"#", "-ID"}) {
    int i = table.FindItem(detail::ItemPrefix(in) + suffix);
    if (i >= 0 && table.FindItem(detail::ItemPrefix(out) + suffix) < 0)
      table.RenameItem(static_cast<size_t>(i), detail::ItemPrefix(out) + suffix);
  }
}

// Sets item of the records of the features (by internal number) to values.
void SetMeasures(workspace::Table& table, const std::string& cover, const std::vector<int>& numbers,
                 const std::vector<double>& values, const char* item, const std::string& what) {
  int column = table.FindItem(item);
  if (column < 0) return;
  auto records = detail::FeatureRecords(table, cover, numbers, what);
  for (size_t k = 0; k < numbers.size(); ++k)
    if (records[k] >= 0) table.SetNumber(static_cast<size_t>(records[k]), static_cast<size_t>(column), values[k]);
}

}  // namespace

void ProjectPointFile(const fs::path& in, const fs::path& out, const Projector& projector, std::string_view shownOut) {
  // An existing output is never replaced, its own input least of all; nor
  // is a dataset, or a file inside one, ever written.
  // The door's rules first, as every writer of a text file has them (a
  // dataset named as what it is); then anything of that name, a link too.
  const workspace::WriteDoor door = detail::Guard([&] {
    return workspace::WriteDoor::TextFile(out, shownOut.empty() ? out.filename().string() : std::string(shownOut), false);
  });
  std::error_code ec;
  if (fs::exists(out, ec) || fs::is_symlink(out, ec)) throw GeometryError(out.filename().string() + " already exists");
  std::string content;
  try {
    content = workspace::ReadTextFile(in);
  } catch (const platform::rt::Error&) {
    const std::string why = workspace::OpeningRuleReason(in);
    throw GeometryError("Cannot open " + in.filename().string() + (why.empty() ? std::string() : ": " + why));
  }
  std::string result;
  const std::string holder = workspace::FileHolder(door.Shown());
  size_t start = 0, lineNumber = 0;
  while (start < content.size()) {
    size_t end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    std::string line = content.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    for (char& c : line)
      if (c == '\t' || c == ',' || c == '\r') c = ' ';
    std::vector<double> values;
    size_t i = 0;
    bool bad = false;
    while (i < line.size()) {
      while (i < line.size() && line[i] == ' ') ++i;
      if (i >= line.size()) break;
      size_t j = line.find(' ', i);
      if (j == std::string::npos) j = line.size();
      const auto v = rt::ReadFileNumber(std::string_view(line).substr(i, j - i));
      if (!v) bad = true;
      values.push_back(v.value_or(0));
      i = j;
    }
    if (values.empty() && !bad) continue;
    if (bad || values.size() != 2)
      throw GeometryError("Line " + std::to_string(lineNumber) + " of " + in.filename().string() + " is not x y");
    auto p = projector.TryForward({values[0], values[1]});
    if (!p)
      throw GeometryError("The point on line " + std::to_string(lineNumber) + " of " + in.filename().string() +
                          " cannot be projected");
    result += workspace::FileNumberText(p->x, holder) + " " + workspace::FileNumberText(p->y, holder) + "\r\n";
  }
  detail::Guard([&] {
    door.WriteText(result);
    return 0;
  });
}

namespace detail {

// As Guard, for work on a staging folder's copy of the dataset `from`: a
// file that cannot be read is named at `from`, the one the user knows.
template <class F>
auto GuardStagingCopy(const fs::path& staging, const fs::path& from, F f) -> decltype(f()) {
  try {
    return f();
  } catch (const workspace::WorkspaceError& e) {
    throw GeometryError(workspace::NamedAtCopied(e.what(), staging, from));
  }
}

std::vector<std::string> MapCoverageFeatures(const workspace::WriteDoor& door, const fs::path& from,
                                             const std::string& inName, const std::string& outName,
                                             const std::function<Point(Point)>& map, bool mapTics) {
  workspace::Coverage cov(door.Folder());
  Bounds bounds;
  std::set<int> changedArcs;  // the arcs whose length changed
  auto project = [&](Point& p) {
    p = map(p);
    bounds.Add(p);
  };
  // The measures of the features of one attribute table, by internal number.
  struct Measures {
    std::string table;   // its extension: "aat", "pat", "pat<sub>"
    std::string prefix;  // whose "<PREFIX>#" numbers its records: the coverage's, or the subclass's
    std::string what;    // the table in messages
    std::vector<int> numbers;
    std::vector<double> first, second;  // LENGTH; or AREA and PERIMETER
  };
  std::vector<Measures> measures;
  // The area and perimeter of polygons given by their rings (the first the
  // outer one), each ring's points moved first; measured by GEOS, as every
  // command measures polygons.
  Geos geos;
  auto ringMeasures = [&](std::vector<std::vector<Point>>& rings, double& area, double& perimeter) {
    for (auto& ring : rings)
      for (auto& v : ring) project(v);
    const PolygonSize measured = MeasurePolygon(geos, rings);
    area += measured.area;
    perimeter += measured.perimeter;
  };
  return GuardStagingCopy(door.Folder(), from, [&] {
    // Every geometry file of the coverage (FilesOfDataset names them all, a
    // region subclass's too), each vertex moved; then lengths, areas and
    // perimeters from the new ones.
    for (const workspace::GeometryFile& file : workspace::FilesOfDataset(door.Folder()).geometry) {
      switch (file.kind) {
        case workspace::GeometryKind::Arcs: {
          auto arcs = cov.ReadArcs();
          Measures m{"aat", inName, "arc attribute table of " + inName, {}, {}, {}};
          for (auto& a : arcs) {
            const double before = workspace::PathLength(a.points);
            OfFeature("Arc " + std::to_string(a.id) + " of " + inName, [&] {
              for (auto& p : a.points) project(p);
            });
            a.length = workspace::PathLength(a.points);
            if (LengthChanged(before, a.length)) changedArcs.insert(a.id);
            m.numbers.push_back(a.id);
            m.first.push_back(a.length);
          }
          cov.WriteArcs(door, arcs);
          measures.push_back(std::move(m));
          break;
        }
        case workspace::GeometryKind::Labels: {
          auto labels = cov.ReadLabels();
          for (auto& l : labels) OfFeature("Label " + std::to_string(l.id) + " of " + inName, [&] { project(l.point); });
          cov.WriteLabels(door, labels);
          break;
        }
        case workspace::GeometryKind::Polygons: {
          auto polygons = cov.ReadPolygons();
          Measures m{"pat", inName, "polygon attribute table of " + inName, {}, {}, {}};
          for (auto& p : polygons) {
            if (p.rings.empty()) continue;
            double area = 0, perimeter = 0;
            OfFeature("Polygon " + std::to_string(p.id) + " of " + inName, [&] { ringMeasures(p.rings, area, perimeter); });
            // An outside polygon keeps its negative area.
            p.area = p.area < 0 ? -area : area;
            p.perimeter = perimeter;
            if (p.area >= 0) {
              m.numbers.push_back(p.id);
              m.first.push_back(p.area);
              m.second.push_back(p.perimeter);
            }
          }
          cov.WritePolygons(door, polygons);
          measures.push_back(std::move(m));
          break;
        }
        case workspace::GeometryKind::Regions: {
          // A region measures what its polygons do together: their areas
          // (each without its holes) and the length of all their rings.
          auto regions = cov.ReadRegions(file.subclass);
          Measures m{"pat" + file.subclass, file.subclass,
                     "attribute table of region subclass " + file.subclass + " of " + inName, {}, {}, {}};
          for (auto& region : regions) {
            double area = 0, perimeter = 0;
            OfFeature("Region " + std::to_string(region.id) + " of subclass " + file.subclass + " of " + inName, [&] {
              for (auto& polygon : region.polygons) ringMeasures(polygon, area, perimeter);
            });
            m.numbers.push_back(region.id);
            m.first.push_back(area);
            m.second.push_back(perimeter);
          }
          cov.WriteRegions(door, file.subclass, regions);
          measures.push_back(std::move(m));
          break;
        }
      }
    }

    if (mapTics && cov.HasTable("tic")) {
      auto tic = cov.ReadTable("tic");
      int x = tic.FindItem("XTIC"), y = tic.FindItem("YTIC"), id = tic.FindItem("IDTIC");
      if (x >= 0 && y >= 0)
        for (size_t r = 0; r < tic.Rows(); ++r) {
          Point p{tic.Number(r, static_cast<size_t>(x)).value_or(0), tic.Number(r, static_cast<size_t>(y)).value_or(0)};
          const std::string tick = id >= 0 ? rt::PlainDecimal(tic.Number(r, static_cast<size_t>(id)).value_or(0))
                                           : std::to_string(r + 1);
          OfFeature("Tic " + tick + " of " + inName, [&] { p = map(p); });
          tic.SetNumber(r, static_cast<size_t>(x), p.x);
          tic.SetNumber(r, static_cast<size_t>(y), p.y);
        }
      cov.WriteTable(door, "tic", tic);
    }
    if (bounds.Empty()) {
      auto e = cov.ReadExtent();
      for (Point corner : {Point{e.xmin, e.ymin}, Point{e.xmin, e.ymax}, Point{e.xmax, e.ymin}, Point{e.xmax, e.ymax}})
        bounds.Add(map(corner));
    }
    cov.WriteExtent(door, {bounds.xmin, bounds.ymin, bounds.xmax, bounds.ymax});

    for (const Measures& m : measures) {
      if (!cov.HasTable(m.table)) continue;
      auto table = cov.ReadTable(m.table);
      if (m.table == "aat") {
        SetMeasures(table, m.prefix, m.numbers, m.first, "LENGTH", m.what);
      } else {
        SetMeasures(table, m.prefix, m.numbers, m.first, "AREA", m.what);
        SetMeasures(table, m.prefix, m.numbers, m.second, "PERIMETER", m.what);
      }
      // The coverage's own tables take its new name; a subclass keeps its own.
      if (m.table == "aat" || m.table == "pat") RenameIdItems(table, inName, outName);
      cov.WriteTable(door, m.table, table);
    }
    // A table of features no geometry file holds (points' attributes without
    // labels, a PAT of a coverage whose polygons were dropped, the nodes'
    // table) still takes the new name of its id items: a later build of the
    // nodes finds them so and keeps the user's ids.
    for (const char* extension : {"aat", "pat", "nat"}) {
      bool done = false;
      for (const Measures& m : measures) done = done || m.table == extension;
      if (done || !cov.HasTable(extension)) continue;
      auto table = cov.ReadTable(extension);
      RenameIdItems(table, inName, outName);
      cov.WriteTable(door, extension, table);
    }
    // The coordinate items follow the points and nodes they hold, as ADDXY
    // would make them now; a table that no longer pairs with its features
    // keeps them as they were, said so.
    std::vector<std::string> stale;
    for (const auto& [extension, features] : {std::pair{"nat", PointFeatures::Node}, std::pair{"pat", PointFeatures::Point}}) {
      if (!cov.HasTable(extension) || (features == PointFeatures::Point && cov.HasPolygons())) continue;
      auto table = cov.ReadTable(extension);
      if (!HasCoordinateItems(table)) continue;
      try {
        SetCoordinateItems(cov, outName, features, table);
      } catch (const GeometryError& e) {
        stale.push_back("X-COORD and Y-COORD of " + outName + "." + extension + " are as they were: " + e.what());
        continue;
      }
      cov.WriteTable(door, extension, table);
    }
    for (std::string& s : StaleRouteMeasures(cov, outName, changedArcs)) stale.push_back(std::move(s));
    return stale;
  });
}

}  // namespace detail

std::vector<std::string> ProjectCoverage(const fs::path& in, const fs::path& out, const Projector& projector,
                                         const std::vector<std::string>& outputLines) {
  workspace::Coverage source = detail::OpenCoverage(in);
  workspace::WriteDoor staging = detail::NewOutput(out);
  std::string inName = source.Name(), outName = out.filename().string();
  detail::Guard([&] {
    workspace::CopyDatasetFiles(in, staging, inName);
    return 0;
  });
  std::vector<std::string> stale =
      detail::MapCoverageFeatures(staging, in, inName, outName, [&](Point p) { return projector.Forward(p); }, true);
  detail::Guard([&] {
    workspace::WriteFileAtomically(staging, staging.Folder() / "prj.tdf", ProjectionText(outputLines));
    return 0;
  });
  detail::Guard([&] {
    staging.Publish();
    return 0;
  });
  return stale;
}

namespace {

// The value of the input grid near a point, by the resampling method.
class Sampler {
 public:
  Sampler(const workspace::Grid& grid, Resampling method) : g_(grid), method_(method) {}

  std::optional<double> At(Point p) const {
    // Column and row in cell units from the centre of the upper-left cell.
    double top = g_.ymin + g_.nrows * g_.cellSize;
    double fc = (p.x - g_.xmin) / g_.cellSize - 0.5, fr = (top - p.y) / g_.cellSize - 0.5;
    if (fc < -0.5 || fr < -0.5 || fc > g_.ncols - 0.5 || fr > g_.nrows - 0.5) return std::nullopt;
    if (method_ == Resampling::Nearest) return Cell(Nearest(fc, g_.ncols), Nearest(fr, g_.nrows));
    if (method_ == Resampling::Cubic)
      if (auto v = Cubic(fc, fr)) return v;
    if (auto v = Bilinear(fc, fr)) return v;
    return Cell(Nearest(fc, g_.ncols), Nearest(fr, g_.nrows));
  }

 private:
  static int Nearest(double f, int n) { return std::clamp(static_cast<int>(std::floor(f + 0.5)), 0, n - 1); }
  std::optional<double> Cell(int c, int r) const {
    c = std::clamp(c, 0, g_.ncols - 1);
    r = std::clamp(r, 0, g_.nrows - 1);
    return g_.cells[static_cast<size_t>(r) * static_cast<size_t>(g_.ncols) + static_cast<size_t>(c)];
  }
  std::optional<double> Bilinear(double fc, double fr) const {
    int c0 = static_cast<int>(std::floor(fc)), r0 = static_cast<int>(std::floor(fr));
    double tx = fc - c0, ty = fr - r0;
    auto a = Cell(c0, r0), b = Cell(c0 + 1, r0), c = Cell(c0, r0 + 1), d = Cell(c0 + 1, r0 + 1);
    if (!a || !b || !c || !d) return std::nullopt;
    return (*a * (1 - tx) + *b * tx) * (1 - ty) + (*c * (1 - tx) + *d * tx) * ty;
  }
  // Cubic convolution (a = -0.5) over the 4 by 4 cells around the point.
  static double Kernel(double t) {
    t = std::fabs(t);
    const double a = -0.5;
    if (t <= 1) return (a + 2) * t * t * t - (a + 3) * t * t + 1;
    if (t < 2) return a * t * t * t - 5 * a * t * t + 8 * a * t - 4 * a;
    return 0;
  }
  std::optional<double> Cubic(double fc, double fr) const {
    int c0 = static_cast<int>(std::floor(fc)), r0 = static_cast<int>(std::floor(fr));
    double sum = 0;
    for (int j = -1; j <= 2; ++j)
      for (int i = -1; i <= 2; ++i) {
        auto v = Cell(c0 + i, r0 + j);
        if (!v) return std::nullopt;
        sum += *v * Kernel(fc - (c0 + i)) * Kernel(fr - (r0 + j));
      }
    return sum;
  }

  const workspace::Grid& g_;
  Resampling method_;
};

}  // namespace

void ProjectGrid(const fs::path& in, const fs::path& out, const Projector& projector,
                 const std::vector<std::string>& outputLines, Resampling method, double cellSize,
                 std::optional<Point> origin) {
  if (!workspace::Grid::IsGrid(in)) throw GeometryError("Grid " + in.filename().string() + " does not exist");
  if (cellSize < 0 || !std::isfinite(cellSize)) throw GeometryError("The cell size must be above 0");
  workspace::Grid grid = detail::Guard([&] { return workspace::Grid::Read(in); });
  if (grid.ncols <= 0 || grid.nrows <= 0) throw GeometryError("Grid " + in.filename().string() + " has no cells");
  // A value attribute table describes the grid's values: resampling that
  // makes new values (a floating-point grid, which has none) would lose it.
  if (method != Resampling::Nearest && workspace::FilesOfDataset(in).Table("vat"))
    throw GeometryError("Grid " + in.filename().string() +
                        " has a value attribute table: it is projected by NEAREST only, as " +
                        (method == Resampling::Bilinear ? "BILINEAR" : "CUBIC") +
                        " makes new values, which the table cannot describe");
  workspace::WriteDoor staging = detail::NewOutput(out, workspace::DatasetKind::Grid);

  // The projected extent: points along the edges, as an edge seldom stays straight.
  Bounds bounds;
  auto e = grid.GetExtent();
  const int steps = 32;
  for (int i = 0; i <= steps; ++i) {
    double t = static_cast<double>(i) / steps;
    for (Point p : {Point{e.xmin + t * (e.xmax - e.xmin), e.ymin}, Point{e.xmin + t * (e.xmax - e.xmin), e.ymax},
                    Point{e.xmin, e.ymin + t * (e.ymax - e.ymin)}, Point{e.xmax, e.ymin + t * (e.ymax - e.ymin)}})
      if (auto q = projector.TryForward(p)) bounds.Add(*q);
  }
  if (bounds.Empty()) throw GeometryError("The extent of grid " + in.filename().string() + " cannot be projected");
  double cell = cellSize > 0 ? cellSize
                             : std::max(bounds.xmax - bounds.xmin, bounds.ymax - bounds.ymin) / std::max(grid.ncols, grid.nrows);
  if (!(cell > 0)) throw GeometryError("The projected grid has no extent");
  double xmin = bounds.xmin, ymin = bounds.ymin;
  if (origin) {
    xmin = origin->x + std::floor((bounds.xmin - origin->x) / cell) * cell;
    ymin = origin->y + std::floor((bounds.ymin - origin->y) / cell) * cell;
  }
  double columns = std::ceil((bounds.xmax - xmin) / cell - 1e-9), rows = std::ceil((bounds.ymax - ymin) / cell - 1e-9);
  columns = std::max(columns, 1.0), rows = std::max(rows, 1.0);
  if (columns * rows > 1e8) throw GeometryError("The projected grid would have more than 100000000 cells");

  workspace::Grid result;
  result.cellSize = cell;
  result.xmin = xmin;
  result.ymin = ymin;
  result.ncols = static_cast<int>(columns);
  result.nrows = static_cast<int>(rows);
  result.isInteger = grid.isInteger && method == Resampling::Nearest;
  result.cells.reserve(static_cast<size_t>(columns * rows));
  Sampler sampler(grid, method);
  for (int r = 0; r < result.nrows; ++r)
    for (int c = 0; c < result.ncols; ++c) {
      Point centre{xmin + (c + 0.5) * cell, ymin + (result.nrows - r - 0.5) * cell};
      auto back = projector.TryInverse(centre);
      result.cells.push_back(back ? sampler.At(*back) : std::nullopt);
    }
  detail::Guard([&] {
    result.Write(staging);
    workspace::WriteFileAtomically(staging, staging.Folder() / "prj.tdf", ProjectionText(outputLines));
    return 0;
  });
  // Every table of the grid goes with it, its VAT counted anew.
  detail::CarryGridTables(in, staging, result, staging.Shown());
  detail::Guard([&] {
    staging.Publish();
    return 0;
  });
}

}  // namespace platform::geometry
