// Peak memory of the commands that rewrite a whole line coverage in place —
// generalize, clean (line) and build (line) — per vertex of the coverage,
// and of build and clean as polygons on a lattice of two-vertex arcs.
//
//   bench_geometry_memory [--benchmark_filter=Generalize]
//
// Each run works on a fresh copy of a line coverage of the given number of
// vertices: arcs of 1,000 vertices each, every one a random walk along its
// own strip, so that no two arcs cross (clean finds nothing to cut) and
// generalize has vertices to weed; for BM_CleanCrossingPeak ten arcs run
// across the strips (clean cuts every arc ten times). The command runs in a child process of
// its own, so that its peak resident memory is its own and not the
// high-water mark of whatever ran before it in this process:
//   peak_rss_per_vertex   the child's peak resident memory / vertices
//   coverage_per_vertex   the coverage's files (arcs and tables) / vertices
//   peak_per_coverage     the two divided: how many times its own size the
//                         command needs
//   empty_child_per_vertex  a child that runs nothing, for the part of the
//                         peak that is the program itself

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/geometry/CoverageGeometry.h"
#include "platform/geometry/Generalization.h"
#include "platform/workspace/Workspace.h"
#include "platform/workspace/WriteDoor.h"

namespace {

namespace fs = std::filesystem;
namespace ws = platform::workspace;
namespace geo = platform::geometry;

constexpr long kVerticesPerArc = 1000;

struct Folder {
  fs::path path = fs::temp_directory_path() / ("geometry-memory-bench-" + std::to_string(::getpid()));
  Folder() {
    fs::remove_all(path);
    ws::Workspace::Create(path);
  }
  ~Folder() { fs::remove_all(path); }
};

Folder& Shared() {
  static Folder folder;
  return folder;
}

// Runs `work` in a child process; its peak resident memory in bytes, or -1
// when it failed.
long long ChildPeak(const std::function<void()>& work) {
  std::fflush(nullptr);
  pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    int code = 0;
    try {
      work();
    } catch (const std::exception& e) {  // boundary: program top
      std::fprintf(stderr, "%s\n", e.what());
      code = 1;
    }
    std::_Exit(code);
  }
  int status = 0;
  rusage usage{};
  if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return static_cast<long long>(usage.ru_maxrss) * 1024;
}

// The coverage `cover` of the arcs that arcsOf gives, built (nodes, lengths,
// AAT); made once, in a child, so that this process stays small.
fs::path BuiltCoverage(const fs::path& cover, const std::function<std::vector<ws::Arc>()>& arcsOf) {
  if (fs::exists(cover)) return cover;
  const long long made = ChildPeak([&] {
    const std::vector<ws::Arc> arcs = arcsOf();
    auto door = ws::WriteDoor::NewDataset(cover, ws::DatasetKind::Coverage, cover.filename().string());
    ws::Coverage::Create(door).WriteArcs(door, arcs);
    door.Publish();
    geo::BuildLines(cover);
  });
  if (made < 0) throw std::runtime_error("Cannot make the coverage " + cover.string());
  return cover;
}

// The line coverage of `vertices` vertices (BuiltCoverage). With crossings, ten
// straight arcs of two vertices run across all the strips, so that clean
// has every arc to cut ten times.
fs::path LineCoverage(long vertices, bool crossings = false) {
  return BuiltCoverage(Shared().path / ("lines" + std::to_string(vertices) + (crossings ? "x" : "")), [&] {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> step(-0.3, 0.3);
    std::vector<ws::Arc> arcs;
    const long count = vertices / kVerticesPerArc;
    for (long k = 0; k < count; ++k) {
      ws::Arc arc;
      arc.id = static_cast<int>(k + 1);
      double y = 0;
      for (long v = 0; v < kVerticesPerArc; ++v) {
        y = std::clamp(y + step(random), -1.0, 1.0);
        arc.points.push_back({static_cast<double>(v) + 0.25 * std::sin(static_cast<double>(v + k)), 10.0 * static_cast<double>(k) + y});
      }
      arcs.push_back(std::move(arc));
    }
    for (int k = 0; crossings && k < 10; ++k) {
      const double x = 50.5 + 100.0 * k;
      arcs.push_back(ws::Arc{static_cast<int>(arcs.size() + 1), 0, 0, 0, 0, 0, {{x, -5.0}, {x, 10.0 * static_cast<double>(count)}}});
    }
    return arcs;
  });
}

uintmax_t FolderBytes(const fs::path& folder) {
  uintmax_t bytes = 0;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) bytes += entry.file_size();
  return bytes;
}

// Runs command on a fresh copy of source each iteration, in a child; the
// child's peak memory (negative when the command failed, the benchmark then
// marked so).
long long PeakOnCopies(benchmark::State& state, const fs::path& source, const std::function<void(const fs::path&)>& command) {
  const fs::path work = Shared().path / "work";
  long long peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(work);
    fs::copy(source, work, fs::copy_options::recursive);
    state.ResumeTiming();
    peak = ChildPeak([&] { command(work); });
    if (peak < 0) {
      state.SkipWithError("the command failed");
      break;
    }
  }
  return peak;
}

void PeakPerVertex(benchmark::State& state, const std::function<void(const fs::path&)>& command, bool crossings = false) {
  const long vertices = static_cast<long>(state.range(0));
  const fs::path source = LineCoverage(vertices, crossings);
  const double coverage = static_cast<double>(FolderBytes(source));
  const long long peak = PeakOnCopies(state, source, command);
  const long long empty = ChildPeak([] {});
  const double n = static_cast<double>(vertices);
  state.counters["peak_rss_per_vertex"] = static_cast<double>(peak) / n;
  state.counters["coverage_per_vertex"] = coverage / n;
  state.counters["peak_per_coverage"] = static_cast<double>(peak) / coverage;
  state.counters["empty_child_per_vertex"] = static_cast<double>(empty) / n;
}

void BM_GeneralizePeak(benchmark::State& state) {
  PeakPerVertex(state, [](const fs::path& cover) { geo::GeneralizeLines(cover, cover, 0.5); });
}
void BM_CleanPeak(benchmark::State& state) {
  PeakPerVertex(state, [](const fs::path& cover) { geo::Clean(cover, cover, std::nullopt, std::nullopt, geo::FeatureClass::Line); });
}
// Clean of arcs that cross: the arcs are cut through GEOS's union.
void BM_CleanCrossingPeak(benchmark::State& state) {
  PeakPerVertex(
      state, [](const fs::path& cover) { geo::Clean(cover, cover, std::nullopt, std::nullopt, geo::FeatureClass::Line); }, true);
}
void BM_BuildPeak(benchmark::State& state) {
  PeakPerVertex(state, [](const fs::path& cover) { geo::BuildLines(cover); });
}

// A lattice of n x n unit squares whose every side is an arc of two
// vertices (2n(n+1) arcs): the polygon commands' case, many short arcs.
fs::path Lattice(long n) {
  return BuiltCoverage(Shared().path / ("lattice" + std::to_string(n)), [&] {
    std::vector<ws::Arc> arcs;
    auto add = [&](double x0, double y0, double x1, double y1) {
      arcs.push_back(ws::Arc{static_cast<int>(arcs.size() + 1), 0, 0, 0, 0, 0, {{x0, y0}, {x1, y1}}});
    };
    for (long i = 0; i <= n; ++i)
      for (long j = 0; j < n; ++j) {
        const double a = static_cast<double>(i), b = static_cast<double>(j);
        add(b, a, b + 1, a);  // along a row
        add(a, b, a, b + 1);  // along a column
      }
    return arcs;
  });
}

// Peak memory of a polygon command on the lattice of state.range(0) squares a
// side, per vertex (two an arc) as for the line commands.
void PolygonPeakPerVertex(benchmark::State& state, const std::function<void(const fs::path&)>& command) {
  const long n = static_cast<long>(state.range(0));
  const fs::path source = Lattice(n);
  const double vertices = 4.0 * static_cast<double>(n) * static_cast<double>(n + 1);
  const long long peak = PeakOnCopies(state, source, command);
  const long long empty = ChildPeak([] {});
  state.counters["arcs"] = vertices / 2;
  state.counters["peak_rss_per_vertex"] = static_cast<double>(peak) / vertices;
  state.counters["peak_per_coverage"] = static_cast<double>(peak) / static_cast<double>(FolderBytes(source));
  state.counters["empty_child_per_vertex"] = static_cast<double>(empty) / vertices;
}

// build poly and clean poly of the same lattice: build forms the polygons of
// arcs that meet only at their ends, clean nodes them first.
void BM_BuildPolyPeak(benchmark::State& state) {
  PolygonPeakPerVertex(state, [](const fs::path& cover) { geo::BuildPolygons(cover); });
}
void BM_BuildLineLatticePeak(benchmark::State& state) {
  PolygonPeakPerVertex(state, [](const fs::path& cover) { geo::BuildLines(cover); });
}
void BM_CleanPolyPeak(benchmark::State& state) {
  PolygonPeakPerVertex(state, [](const fs::path& cover) {
    geo::Clean(cover, cover, std::nullopt, std::nullopt, geo::FeatureClass::Poly);
  });
}

BENCHMARK(BM_GeneralizePeak)->Arg(1'000'000)->Arg(4'000'000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CleanPeak)->Arg(1'000'000)->Arg(4'000'000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CleanCrossingPeak)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BuildPeak)->Arg(1'000'000)->Arg(4'000'000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BuildPolyPeak)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BuildLineLatticePeak)->Arg(400)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CleanPolyPeak)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
