// Intersect of activity polygons with 100 watershed polygons, and a buffer of
// 100 km of road lines: the coverage commands (files in, files out) against
// the same GEOS calls made directly on geometry in memory.
//
//   bench_geometry --benchmark_counters_tabular=true
//
// At the end it prints each command's time against the direct GEOS calls,
// with the goal (at most 1.5 x). The machine may be shared: compare the
// figures of one run only.
//
// peak_rss_MB is the process's peak resident memory so far.

#include <benchmark/benchmark.h>
#include <geos_c.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <cmath>
#include <filesystem>
#include <map>
#include <random>

#include "platform/geometry/CoverageGeometry.h"
#include "platform/workspace/Workspace.h"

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

// Roads: 200 lines of 500 m, 11 vertices each, 100 km in all.
std::vector<Ring> Roads() {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> place(0, 95000), turn(-0.4, 0.4);
  std::vector<Ring> out;
  for (int i = 0; i < 200; ++i) {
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
  auto cov = ws::Coverage::Create(folder);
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
  cov.WritePolygons(polygons);
  cov.WriteTable("pat", pat);
}

void WriteLines(const fs::path& folder, const std::vector<Ring>& lines) {
  if (fs::exists(folder)) return;
  auto cov = ws::Coverage::Create(folder);
  std::vector<ws::Arc> arcs;
  for (size_t k = 0; k < lines.size(); ++k) arcs.push_back(ws::Arc{static_cast<int>(k + 1), 0, 0, 0, 0, 0, lines[k]});
  cov.WriteArcs(arcs);
  geo::BuildLines(folder);
}

Folder& Shared() {
  static Folder folder;
  return folder;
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
        double piece = 0;
        GEOSArea_r(h, cut, &piece);
        area += piece;
        ++pieces;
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

void BM_BufferCommand(benchmark::State& state) {
  Folder& f = Shared();
  fs::path roads = f.path / "roads", out = f.path / "zone";
  WriteLines(roads, Roads());
  for (auto _ : state) {
    geo::BufferLines(roads, out, 20);
    state.PauseTiming();
    fs::remove_all(out);
    state.ResumeTiming();
  }
  state.counters["peak_rss_MB"] = PeakMegabytes();
}

void BM_BufferDirect(benchmark::State& state) {
  auto roads = Roads();
  for (auto _ : state) {
    GEOSContextHandle_t h = GEOS_init_r();
    std::vector<GEOSGeometry*> lines;
    for (const auto& r : roads) lines.push_back(Line(h, r));
    GEOSGeometry* all = GEOSGeom_createCollection_r(h, GEOS_MULTILINESTRING, lines.data(), static_cast<unsigned>(lines.size()));
    GEOSGeometry* zone = GEOSBuffer_r(h, all, 20, 32);
    double area = 0;
    GEOSArea_r(h, zone, &area);
    benchmark::DoNotOptimize(area);
    GEOSGeom_destroy_r(h, zone);
    GEOSGeom_destroy_r(h, all);
    GEOS_finish_r(h);
  }
  state.counters["peak_rss_MB"] = PeakMegabytes();
}

}  // namespace

BENCHMARK(BM_IntersectCommand)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);
BENCHMARK(BM_IntersectDirect)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);
BENCHMARK(BM_BufferCommand)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BufferDirect)->Unit(benchmark::kMillisecond);

namespace {

// Keeps the real time of each run to print the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\ncommand against direct GEOS calls (goal: at most 1.50 x, output files included on the command's side)\n");
    std::printf("%-22s  %12s  %12s  %6s  %s\n", "work", "command (ms)", "GEOS (ms)", "ratio", "goal");
    auto row = [this](const std::string& label, const std::string& command, const std::string& direct) {
      auto a = times_.find(command), b = times_.find(direct);
      if (a == times_.end() || b == times_.end()) return;
      double ratio = a->second / b->second;
      std::printf("%-22s  %12.1f  %12.1f  %6.2f  %s\n", label.c_str(), a->second, b->second, ratio,
                  ratio <= 1.5 ? "met" : "MISS");
    };
    for (const char* n : {"1000", "3000", "10000"})
      row(std::string("intersect poly ") + n, std::string("BM_IntersectCommand/") + n, std::string("BM_IntersectDirect/") + n);
    row("buffer lines", "BM_BufferCommand", "BM_BufferDirect");
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
