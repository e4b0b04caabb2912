// Nested statements on the Vmac engine: the time per line must grow in
// proportion to the line, however deep the nesting (the report's complexity
// column says O(N)).
//
//   build/bin/bench_interp

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/files/Paths.h"
#include "platform/interp/VmacEngine.h"

namespace {

namespace fs = std::filesystem;

std::string Repeat(const std::string& text, int64_t n) {
  std::string out;
  for (int64_t i = 0; i < n; ++i) out += text;
  return out;
}

class Engine {
 public:
  Engine() : root_(fs::temp_directory_path() / ("varnell-bench-interp-" + std::to_string(::getpid()))) {
    fs::create_directories(root_ / "ws" / "info");
    auto map = platform::files::DriveMap::Empty();
    map.SetDrive('C', root_);
    platform::files::SetDriveMap(map);
    engine_.Execute("workspace C:\\ws");
  }
  ~Engine() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  platform::interp::VmacEngine& operator*() { return engine_; }

 private:
  fs::path root_;
  platform::interp::VmacEngine engine_;
};

// N inline &ifs on one line: the first 128 run, the rest are refused (one
// statement holds at most 16384 characters: 1000 of them).
void BM_InlineIfChain(benchmark::State& state) {
  Engine engine;
  std::string line = Repeat("&if 1 = 1 &then ", state.range(0)) + "&type deep";
  for (auto _ : state) benchmark::DoNotOptimize((*engine).Execute(line));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_InlineIfChain)->RangeMultiplier(2)->Range(64, 1000)->Complexity(benchmark::oN);

// N nested &do blocks on one line.
void BM_NestedDoBlocks(benchmark::State& state) {
  Engine engine;
  std::string line = Repeat("&do; ", state.range(0)) + "&type deep" + Repeat("; &end", state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize((*engine).Execute(line));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_NestedDoBlocks)->RangeMultiplier(4)->Range(64, 65536)->Complexity(benchmark::oN);

// 100 nested &do blocks (within the limit) around N statements.
void BM_StatementsInNestedBlocks(benchmark::State& state) {
  Engine engine;
  std::string line = Repeat("&do; ", 100) + Repeat("&sv x = 1; ", state.range(0)) + Repeat("&end; ", 100);
  for (auto _ : state) benchmark::DoNotOptimize((*engine).Execute(line));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_StatementsInNestedBlocks)->RangeMultiplier(4)->Range(64, 16384)->Complexity(benchmark::oN);

}  // namespace
