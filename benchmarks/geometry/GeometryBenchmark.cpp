// Intersect of activity polygons and of 10,000 road lines with 100 watershed
// polygons, and a buffer of 10,000 road lines (5,000 km) and of 200 (100 km):
// the coverage commands (files in, files out) against the same GEOS calls
// made directly on geometry in memory. The direct side does the same geometry
// work as the command: the same lines or polygons (the command reads back
// the very same doubles), the same overlay or buffer, and each output feature
// measured, labelled (polygons) and turned into coordinates; only the files
// are missing.
//
//   bench_geometry --benchmark_counters_tabular=true
//                  --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
//
// At the end it prints each command's time against the direct GEOS calls,
// with the goal (at most 1.5 x, set for 10,000 features; the smaller runs
// show what the fixed costs of a command weigh). The ratio is taken on CPU
// time: the command flushes its output to the disk before it renames it into
// place, and the wait for the disk (wall time, printed beside) depends on the
// disk and on whoever else is using it, not on the work done. With
// repetitions the medians are compared; interleaving the repetitions puts
// both sides through the same states of the machine and of the process's
// heap (GEOS's speed depends on how much of its memory the heap has handed
// back to the system since the last run). The machine may be shared: compare
// the figures of one run only.
//
// peak_rss_MB is the process's peak resident memory so far.
//
// Clean (poly and line) and build poly of a grid of n x n crossing lines,
// n = 50, 100, 200, 400: the growth printed at the end is the time of a grid
// against the time of the grid of half the lines, which has a quarter of
// the arcs (4 x is linear). BM_UnionGrid is GEOS's union of the same lines
// alone, the noding clean line spends most of its time in.

#include <benchmark/benchmark.h>

#include "BenchmarkOptions.h"
#include <geos_c.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <random>

#include "platform/geometry/CoverageGeometry.h"
#include "platform/workspace/Workspace.h"
#include "platform/workspace/WriteDoor.h"

namespace {

namespace fs = std::filesystem;
namespace ws = platform::workspace;
namespace geo = platform::geometry;
using Ring = std::vector<ws::Point>;

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

// Activity polygons: irregular octagons on a 100 km square, n of them.
std::vector<Ring> Activities(int n) {
  std::mt19937 random(42);
  std::uniform_real_distribution<double> jitter(0.6, 1.0);
  int side = static_cast<int>(std::ceil(std::sqrt(n)));
  double cell = 100000.0 / side;
  std::vector<Ring> out;
  for (int i = 0; i < n; ++i) {
    double cx = (i % side + 0.5) * cell, cy = (i / side + 0.5) * cell;
    Ring ring;
    for (int k = 0; k < 8; ++k) {
      double a = k * M_PI / 4, r = cell * 0.7 * jitter(random);
      ring.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    ring.push_back(ring.front());
    out.push_back(std::move(ring));
  }
  return out;
}

// 100 watersheds: a 10 x 10 tiling whose shared boundaries zigzag, so that
// most activities are cut rather than contained.
std::vector<Ring> Watersheds() {
  const int side = 10, steps = 20;
  const double cell = 10000;
  auto wiggle = [&](double along, int line) { return 300 * std::sin(along / 700 + line); };
  std::vector<Ring> out;
  for (int j = 0; j < side; ++j)
    for (int i = 0; i < side; ++i) {
      Ring ring;
      auto x = [&](int col, double y) { return col * cell + (col == 0 || col == side ? 0 : wiggle(y, col)); };
      auto y = [&](int row, double xv) { return row * cell + (row == 0 || row == side ? 0 : wiggle(xv, row + 50)); };
      for (int s = 0; s < steps; ++s) {  // bottom, left to right
        double xv = i * cell + s * cell / steps;
        ring.push_back({xv, y(j, xv)});
      }
      for (int s = 0; s < steps; ++s) {  // right, bottom to top
        double yv = j * cell + s * cell / steps;
        ring.push_back({x(i + 1, yv), yv});
      }
      for (int s = 0; s < steps; ++s) {  // top, right to left
        double xv = (i + 1) * cell - s * cell / steps;
        ring.push_back({xv, y(j + 1, xv)});
      }
      for (int s = 0; s < steps; ++s) {  // left, top to bottom
        double yv = (j + 1) * cell - s * cell / steps;
        ring.push_back({x(i, yv), yv});
      }
      ring.push_back(ring.front());
      out.push_back(std::move(ring));
    }
  return out;
}

// Roads: n lines of 500 m, 11 vertices each (200 of them: 100 km in all).
std::vector<Ring> Roads(int n = 200) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> place(0, 95000), turn(-0.4, 0.4);
  std::vector<Ring> out;
  for (int i = 0; i < n; ++i) {
    Ring line{{place(random), place(random)}};
    double heading = i * 0.7;
    for (int k = 0; k < 10; ++k) {
      heading += turn(random);
      line.push_back({line.back().x + 50 * std::cos(heading), line.back().y + 50 * std::sin(heading)});
    }
    out.push_back(std::move(line));
  }
  return out;
}

struct Folder {
  fs::path path = fs::temp_directory_path() / ("geometry-bench-" + std::to_string(::getpid()));
  Folder() {
    fs::remove_all(path);
    ws::Workspace::Create(path);
  }
  ~Folder() { fs::remove_all(path); }
};

void WritePolygons(const fs::path& folder, const std::vector<Ring>& rings) {
  if (fs::exists(folder)) return;
  auto door = ws::WriteDoor::NewDataset(folder, ws::DatasetKind::Coverage, folder.filename().string());
  auto cov = ws::Coverage::Create(door);
  std::vector<ws::Polygon> polygons;
  auto pat = geo::NewPolygonTable(folder.filename().string());
  pat.AddItem(ws::Item{"CODE", 4, 5, 'B', 0});
  for (size_t k = 0; k < rings.size(); ++k) {
    polygons.push_back(ws::Polygon{static_cast<int>(k + 1), 0, 0, {rings[k]}});
    size_t r = pat.AddRecord();
    pat.SetNumber(r, 2, static_cast<double>(k + 1));
    pat.SetNumber(r, 3, static_cast<double>(k + 1));
    pat.SetNumber(r, 4, static_cast<double>(k % 7));
  }
  cov.WritePolygons(door, polygons);
  cov.WriteTable(door, "pat", pat);
  door.Publish();
}

void WriteLines(const fs::path& folder, const std::vector<Ring>& lines) {
  if (fs::exists(folder)) return;
  auto door = ws::WriteDoor::NewDataset(folder, ws::DatasetKind::Coverage, folder.filename().string());
  std::vector<ws::Arc> arcs;
  for (size_t k = 0; k < lines.size(); ++k) arcs.push_back(ws::Arc{static_cast<int>(k + 1), 0, 0, 0, 0, 0, lines[k]});
  ws::Coverage::Create(door).WriteArcs(door, arcs);
  door.Publish();
  geo::BuildLines(folder);
}

Folder& Shared() {
  static Folder folder;
  return folder;
}

// An output feature as the direct side keeps it: its measures, label point and coordinates.
struct Feature {
  double measure = 0, perimeter = 0, labelX = 0, labelY = 0;
  std::vector<std::vector<ws::Point>> rings;
};

std::vector<ws::Point> Points(GEOSContextHandle_t h, const GEOSGeometry* lineOrRing) {
  const GEOSCoordSequence* seq = GEOSGeom_getCoordSeq_r(h, lineOrRing);
  unsigned n = 0;
  GEOSCoordSeq_getSize_r(h, seq, &n);
  std::vector<ws::Point> points(n);
  if (n) GEOSCoordSeq_copyToBuffer_r(h, seq, &points[0].x, 0, 0);
  return points;
}

// Area (already in f.measure), perimeter, a label point inside and the rings of a polygon.
void PolygonFeature(GEOSContextHandle_t h, const GEOSGeometry* polygon, Feature& f) {
  GEOSLength_r(h, polygon, &f.perimeter);
  GEOSGeometry* inside = GEOSPointOnSurface_r(h, polygon);
  GEOSGeomGetX_r(h, inside, &f.labelX);
  GEOSGeomGetY_r(h, inside, &f.labelY);
  GEOSGeom_destroy_r(h, inside);
  f.rings.push_back(Points(h, GEOSGetExteriorRing_r(h, polygon)));
  for (int i = 0; i < GEOSGetNumInteriorRings_r(h, polygon); ++i) f.rings.push_back(Points(h, GEOSGetInteriorRingN_r(h, polygon, i)));
}

GEOSGeometry* Polygon(GEOSContextHandle_t h, const Ring& ring) {
  GEOSCoordSequence* seq = GEOSCoordSeq_create_r(h, static_cast<unsigned>(ring.size()), 2);
  for (size_t i = 0; i < ring.size(); ++i) GEOSCoordSeq_setXY_r(h, seq, static_cast<unsigned>(i), ring[i].x, ring[i].y);
  return GEOSGeom_createPolygon_r(h, GEOSGeom_createLinearRing_r(h, seq), nullptr, 0);
}

GEOSGeometry* Line(GEOSContextHandle_t h, const Ring& line) {
  GEOSCoordSequence* seq = GEOSCoordSeq_create_r(h, static_cast<unsigned>(line.size()), 2);
  for (size_t i = 0; i < line.size(); ++i) GEOSCoordSeq_setXY_r(h, seq, static_cast<unsigned>(i), line[i].x, line[i].y);
  return GEOSGeom_createLineString_r(h, seq);
}

void BM_IntersectCommand(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  Folder& f = Shared();
  fs::path act = f.path / ("act" + std::to_string(n)), sheds = f.path / "sheds", out = f.path / "out";
  WritePolygons(act, Activities(n));
  WritePolygons(sheds, Watersheds());
  for (auto _ : state) {
    geo::Intersect(act, sheds, out, geo::FeatureClass::Poly);
    state.PauseTiming();
    fs::remove_all(out);
    state.ResumeTiming();
  }
  state.SetComplexityN(n);
  state.counters["peak_rss_MB"] = PeakMegabytes();
}

// The same work with GEOS alone: make and check the polygons, index the
// watersheds, intersect each activity with the watersheds it meets, and
// measure the pieces.
void BM_IntersectDirect(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  auto act = Activities(n), sheds = Watersheds();
  size_t pieces = 0;
  for (auto _ : state) {
    GEOSContextHandle_t h = GEOS_init_r();
    std::vector<GEOSGeometry*> a, w;
    for (const auto& r : act) a.push_back(Polygon(h, r));
    for (const auto& r : sheds) w.push_back(Polygon(h, r));
    for (auto* g : a) benchmark::DoNotOptimize(GEOSisValid_r(h, g));
    for (auto* g : w) benchmark::DoNotOptimize(GEOSisValid_r(h, g));
    GEOSSTRtree* tree = GEOSSTRtree_create_r(h, 10);
    std::vector<const GEOSPreparedGeometry*> prepared;
    for (size_t i = 0; i < w.size(); ++i) {
      prepared.push_back(GEOSPrepare_r(h, w[i]));
      GEOSSTRtree_insert_r(h, tree, w[i], reinterpret_cast<void*>(i + 1));
    }
    std::vector<size_t> hits;
    double area = 0;
    for (auto* g : a) {
      hits.clear();
      GEOSSTRtree_query_r(h, tree, g, [](void* item, void* v) { static_cast<std::vector<size_t>*>(v)->push_back(reinterpret_cast<size_t>(item) - 1); }, &hits);
      std::sort(hits.begin(), hits.end());
      for (size_t j : hits) {
        if (!GEOSPreparedIntersects_r(h, prepared[j], g)) continue;
        GEOSGeometry* cut = GEOSPreparedContains_r(h, prepared[j], g) ? GEOSGeom_clone_r(h, g) : GEOSIntersection_r(h, g, w[j]);
        for (int k = 0; k < GEOSGetNumGeometries_r(h, cut); ++k) {
          const GEOSGeometry* part = GEOSGetGeometryN_r(h, cut, k);
          if (GEOSGeomTypeId_r(h, part) != GEOS_POLYGON) continue;
          Feature f;
          GEOSArea_r(h, part, &f.measure);
          if (!(f.measure > 0)) continue;
          PolygonFeature(h, part, f);
          area += f.measure;
          ++pieces;
          benchmark::DoNotOptimize(f);
        }
        GEOSGeom_destroy_r(h, cut);
      }
    }
    benchmark::DoNotOptimize(area);
    GEOSSTRtree_destroy_r(h, tree);
    for (auto* p : prepared) GEOSPreparedGeom_destroy_r(h, p);
    for (auto* g : a) GEOSGeom_destroy_r(h, g);
    for (auto* g : w) GEOSGeom_destroy_r(h, g);
    GEOS_finish_r(h);
  }
  state.SetComplexityN(n);
  state.counters["peak_rss_MB"] = PeakMegabytes();
}

void BM_IntersectLinesCommand(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  Folder& f = Shared();
  fs::path lines = f.path / ("roads" + std::to_string(n)), sheds = f.path / "sheds", out = f.path / "out";
  WriteLines(lines, Roads(n));
  WritePolygons(sheds, Watersheds());
  for (auto _ : state) {
    geo::Intersect(lines, sheds, out, geo::FeatureClass::Line);
    state.PauseTiming();
    fs::remove_all(out);
    state.ResumeTiming();
  }
  state.counters["peak_rss_MB"] = PeakMegabytes();
}

// A line piece turned the way its line runs.
GEOSGeometry* AlongLine(GEOSContextHandle_t h, GEOSGeometry* piece, const GEOSGeometry* line) {
  auto points = Points(h, piece);
  GEOSGeometry* first = GEOSGeom_createPointFromXY_r(h, points.front().x, points.front().y);
  GEOSGeometry* last = GEOSGeom_createPointFromXY_r(h, points.back().x, points.back().y);
  bool backwards = GEOSProject_r(h, line, first) > GEOSProject_r(h, line, last);
  GEOSGeom_destroy_r(h, first);
  GEOSGeom_destroy_r(h, last);
  if (!backwards) return piece;
  GEOSGeometry* turned = GEOSReverse_r(h, piece);
  GEOSGeom_destroy_r(h, piece);
  return turned;
}

// The same work with GEOS alone: each line cut by the watersheds it meets,
// a stretch on a shared boundary going to the first watershed only (what is
// left of the line after each watershed is cut from it), each piece turned
// the way its line runs, pieces of one watershed joined end to end, and
// each piece measured and turned into coordinates.
void BM_IntersectLinesDirect(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  auto roads = Roads(n), sheds = Watersheds();
  for (auto _ : state) {
    GEOSContextHandle_t h = GEOS_init_r();
    std::vector<GEOSGeometry*> lines, w;
    for (const auto& r : roads) lines.push_back(Line(h, r));
    for (const auto& r : sheds) w.push_back(Polygon(h, r));
    for (auto* g : w) benchmark::DoNotOptimize(GEOSisValid_r(h, g));
    GEOSSTRtree* tree = GEOSSTRtree_create_r(h, 10);
    std::vector<const GEOSPreparedGeometry*> prepared;
    for (size_t i = 0; i < w.size(); ++i) {
      prepared.push_back(GEOSPrepare_r(h, w[i]));
      GEOSSTRtree_insert_r(h, tree, w[i], reinterpret_cast<void*>(i + 1));
    }
    std::vector<size_t> hits;
    double length = 0;
    for (auto* g : lines) {
      hits.clear();
      GEOSSTRtree_query_r(h, tree, g, [](void* item, void* v) { static_cast<std::vector<size_t>*>(v)->push_back(reinterpret_cast<size_t>(item) - 1); }, &hits);
      std::sort(hits.begin(), hits.end());
      GEOSGeometry* rest = nullptr;  // what no watershed has taken yet (null: all of the line)
      for (size_t j : hits) {
        const GEOSGeometry* left = rest ? rest : g;
        if (GEOSisEmpty_r(h, left) || !GEOSPreparedIntersects_r(h, prepared[j], left)) continue;
        std::vector<GEOSGeometry*> parts;
        GEOSGeometry* cut = nullptr;
        if (GEOSPreparedContains_r(h, prepared[j], left)) {
          cut = GEOSGeom_clone_r(h, left);
          if (rest) GEOSGeom_destroy_r(h, rest);
          rest = GEOSGeom_createEmptyLineString_r(h);
        } else {
          cut = GEOSIntersection_r(h, left, w[j]);
          GEOSGeometry* remains = GEOSDifference_r(h, left, w[j]);
          if (rest) GEOSGeom_destroy_r(h, rest);
          rest = remains;
        }
        for (int k = 0; k < GEOSGetNumGeometries_r(h, cut); ++k) {
          const GEOSGeometry* part = GEOSGetGeometryN_r(h, cut, k);
          double l = 0;
          if (GEOSGeomTypeId_r(h, part) == GEOS_LINESTRING && GEOSLength_r(h, part, &l) && l > 0)
            parts.push_back(AlongLine(h, GEOSGeom_clone_r(h, part), g));
        }
        GEOSGeom_destroy_r(h, cut);
        if (parts.size() > 1) {
          GEOSGeometry* all = GEOSGeom_createCollection_r(h, GEOS_MULTILINESTRING, parts.data(), static_cast<unsigned>(parts.size()));
          GEOSGeometry* merged = GEOSLineMergeDirected_r(h, all);
          GEOSGeom_destroy_r(h, all);
          parts.clear();
          for (int k = 0; k < GEOSGetNumGeometries_r(h, merged); ++k) parts.push_back(GEOSGeom_clone_r(h, GEOSGetGeometryN_r(h, merged, k)));
          GEOSGeom_destroy_r(h, merged);
        }
        for (auto* p : parts) {
          Feature f;
          GEOSLength_r(h, p, &f.measure);
          f.rings.push_back(Points(h, p));
          length += f.measure;
          benchmark::DoNotOptimize(f);
          GEOSGeom_destroy_r(h, p);
        }
      }
      if (rest) GEOSGeom_destroy_r(h, rest);
    }
    benchmark::DoNotOptimize(length);
    GEOSSTRtree_destroy_r(h, tree);
    for (auto* p : prepared) GEOSPreparedGeom_destroy_r(h, p);
    for (auto* g : lines) GEOSGeom_destroy_r(h, g);
    for (auto* g : w) GEOSGeom_destroy_r(h, g);
    GEOS_finish_r(h);
  }
  state.counters["peak_rss_MB"] = PeakMegabytes();
}

void BM_BufferCommand(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  Folder& f = Shared();
  fs::path roads = f.path / ("roads" + std::to_string(n)), out = f.path / "zone";
  WriteLines(roads, Roads(n));
  for (auto _ : state) {
    geo::BufferLines(roads, out, 20);
    state.PauseTiming();
    fs::remove_all(out);
    state.ResumeTiming();
  }
  state.counters["peak_rss_MB"] = PeakMegabytes();
}

void BM_BufferDirect(benchmark::State& state) {
  auto roads = Roads(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    GEOSContextHandle_t h = GEOS_init_r();
    std::vector<GEOSGeometry*> lines;
    for (const auto& r : roads) lines.push_back(Line(h, r));
    GEOSGeometry* all = GEOSGeom_createCollection_r(h, GEOS_MULTILINESTRING, lines.data(), static_cast<unsigned>(lines.size()));
    GEOSGeometry* zone = GEOSBuffer_r(h, all, 20, 32);
    double area = 0;
    for (int k = 0; k < GEOSGetNumGeometries_r(h, zone); ++k) {
      Feature f;
      const GEOSGeometry* part = GEOSGetGeometryN_r(h, zone, k);
      GEOSArea_r(h, part, &f.measure);
      PolygonFeature(h, part, f);
      area += f.measure;
      benchmark::DoNotOptimize(f);
    }
    benchmark::DoNotOptimize(area);
    GEOSGeom_destroy_r(h, zone);
    GEOSGeom_destroy_r(h, all);
    GEOS_finish_r(h);
  }
  state.counters["peak_rss_MB"] = PeakMegabytes();
}

// A grid of n lines across and n lines up, 10 m apart, each reaching 10 m
// past the last line it crosses: clean cuts them into 2n(n + 1) arcs
// (80,400 for n = 200) and forms (n - 1)^2 polygons.
std::vector<Ring> GridLines(int n) {
  std::vector<Ring> out;
  const double far = 10.0 * (n + 1);
  for (int k = 1; k <= n; ++k) out.push_back({{0, 10.0 * k}, {far, 10.0 * k}});
  for (int k = 1; k <= n; ++k) out.push_back({{10.0 * k, 0}, {10.0 * k, far}});
  return out;
}

// The same grid already cut where the lines cross: its 2n(n + 1) arcs.
std::vector<Ring> GridArcs(int n) {
  std::vector<Ring> out;
  for (int k = 1; k <= n; ++k)
    for (int i = 0; i <= n; ++i) {
      out.push_back({{10.0 * i, 10.0 * k}, {10.0 * (i + 1), 10.0 * k}});
      out.push_back({{10.0 * k, 10.0 * i}, {10.0 * k, 10.0 * (i + 1)}});
    }
  return out;
}

// clean <grid> <out> # # poly|line: noding, tracing the pieces back to their
// lines, and (poly) forming the polygons and finding each arc's sides.
void Clean(benchmark::State& state, geo::FeatureClass cls) {
  int n = static_cast<int>(state.range(0));
  Folder& f = Shared();
  fs::path grid = f.path / ("grid" + std::to_string(n)), out = f.path / "cleaned";
  WriteLines(grid, GridLines(n));
  size_t arcs = 0, polygons = 0;
  for (auto _ : state) {
    auto summary = geo::Clean(grid, out, std::nullopt, std::nullopt, cls);
    arcs = summary.arcs;
    polygons = summary.polygons;
    state.PauseTiming();
    fs::remove_all(out);
    state.ResumeTiming();
  }
  state.counters["arcs"] = static_cast<double>(arcs);
  state.counters["polygons"] = static_cast<double>(polygons);
  state.counters["peak_rss_MB"] = PeakMegabytes();
}

void BM_CleanPoly(benchmark::State& state) { Clean(state, geo::FeatureClass::Poly); }
void BM_CleanLine(benchmark::State& state) { Clean(state, geo::FeatureClass::Line); }

// GEOS's union of the grid's lines alone, in memory: the noding that clean
// starts with, to set clean's growth beside that of the library.
void BM_UnionGrid(benchmark::State& state) {
  auto grid = GridLines(static_cast<int>(state.range(0)));
  size_t parts = 0;
  for (auto _ : state) {
    GEOSContextHandle_t h = GEOS_init_r();
    std::vector<GEOSGeometry*> lines;
    for (const auto& r : grid) lines.push_back(Line(h, r));
    GEOSGeometry* all = GEOSGeom_createCollection_r(h, GEOS_MULTILINESTRING, lines.data(), static_cast<unsigned>(lines.size()));
    GEOSGeometry* noded = GEOSUnaryUnion_r(h, all);
    parts = static_cast<size_t>(GEOSGetNumGeometries_r(h, noded));
    GEOSGeom_destroy_r(h, noded);
    GEOSGeom_destroy_r(h, all);
    GEOS_finish_r(h);
  }
  state.counters["arcs"] = static_cast<double>(parts);
  state.counters["peak_rss_MB"] = PeakMegabytes();
}

// build <cover> poly of the grid's arcs (a coverage of arcs only): the
// polygons formed, each arc's sides found, the files replaced. Each run
// starts from a fresh copy of the arcs.
void BM_BuildPoly(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  Folder& f = Shared();
  fs::path arcs = f.path / ("gridarcs" + std::to_string(n)), work = f.path / "building";
  WriteLines(arcs, GridArcs(n));
  size_t polygons = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(work);
    fs::copy(arcs, work, fs::copy_options::recursive);
    state.ResumeTiming();
    polygons = geo::BuildPolygonsFromArcs(work);
  }
  fs::remove_all(work);
  state.counters["arcs"] = 2.0 * n * (n + 1);
  state.counters["polygons"] = static_cast<double>(polygons);
  state.counters["peak_rss_MB"] = PeakMegabytes();
}

}  // namespace

BENCHMARK(BM_CleanPoly)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BuildPoly)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CleanLine)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_UnionGrid)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_IntersectCommand)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);
BENCHMARK(BM_IntersectDirect)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);
BENCHMARK(BM_IntersectLinesCommand)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntersectLinesDirect)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BufferCommand)->Arg(200)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BufferDirect)->Arg(200)->Arg(10000)->Unit(benchmark::kMillisecond);

namespace {

// Keeps the CPU and real time of each run (the median when repeated) to
// print the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs) {
      bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type == Run::RT_Aggregate && !median) continue;
      std::string name = run.run_name.str();
      if (median || !times_.count(name)) times_[name] = {run.GetAdjustedCPUTime(), run.GetAdjustedRealTime()};
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\ncommand against direct GEOS calls, CPU time (goal: at most 1.50 x, output files included on the command's side;\n"
                "wall time beside: the command also waits for its files to reach the disk)\n");
    std::printf("%-22s  %12s  %12s  %6s  %-4s  %12s  %12s  %6s\n", "work", "command CPU", "GEOS CPU", "ratio", "goal",
                "command wall", "GEOS wall", "ratio");
    auto row = [this](const std::string& label, const std::string& command, const std::string& direct) {
      auto a = times_.find(command), b = times_.find(direct);
      if (a == times_.end() || b == times_.end()) return;
      double ratio = a->second.cpu / b->second.cpu;
      std::printf("%-22s  %9.1f ms  %9.1f ms  %6.2f  %-4s  %9.1f ms  %9.1f ms  %6.2f\n", label.c_str(), a->second.cpu,
                  b->second.cpu, ratio, ratio <= 1.5 ? "met" : "MISS", a->second.wall, b->second.wall,
                  a->second.wall / b->second.wall);
    };
    for (const char* n : {"1000", "3000", "10000"})
      row(std::string("intersect poly ") + n, std::string("BM_IntersectCommand/") + n, std::string("BM_IntersectDirect/") + n);
    row("intersect line 10000", "BM_IntersectLinesCommand/10000", "BM_IntersectLinesDirect/10000");
    for (const char* n : {"200", "10000"})
      row(std::string("buffer lines ") + n, std::string("BM_BufferCommand/") + n, std::string("BM_BufferDirect/") + n);
    // Growth: the grid of twice the lines has four times the arcs.
    std::printf("\ngrowth with four times the arcs (grid of n x n lines against n/2 x n/2), CPU time\n"
                "(goal for polygons: at most 6 x; linear is 4 x)\n");
    std::printf("%-14s  %5s  %12s  %12s  %6s  %-4s\n", "work", "n", "n/2 CPU", "n CPU", "growth", "goal");
    for (const char* work : {"BM_CleanPoly", "BM_BuildPoly", "BM_CleanLine", "BM_UnionGrid"})
      for (int n : {100, 200, 400}) {
        auto a = times_.find(std::string(work) + "/" + std::to_string(n / 2) + "/iterations:1");
        auto b = times_.find(std::string(work) + "/" + std::to_string(n) + "/iterations:1");
        if (a == times_.end() || b == times_.end()) continue;
        double growth = b->second.cpu / a->second.cpu;
        bool polygons = std::string(work) == "BM_CleanPoly" || std::string(work) == "BM_BuildPoly";
        std::printf("%-14s  %5d  %9.1f ms  %9.1f ms  %6.2f  %-4s\n", work + 3, n, a->second.cpu, b->second.cpu, growth,
                    polygons ? (growth <= 6 ? "met" : "MISS") : "-");
      }
  }

 private:
  struct Times {
    double cpu = 0, wall = 0;
  };
  std::map<std::string, Times> times_;
};

}  // namespace

int main(int argc, char** argv) {
  if (int status = varnell::benchmarks::ReadBenchmarkOptions(argc, argv, VARNELL_BENCHMARK_NAME, VARNELL_BENCHMARK_ABOUT);
      status >= 0)
    return status;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
