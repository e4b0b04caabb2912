// The main of a benchmark program without a reporter of its own: its
// command line (BenchmarkOptions.h), then every benchmark it holds.

#include "BenchmarkOptions.h"

int main(int argc, char** argv) {
  if (int status = varnell::benchmarks::ReadBenchmarkOptions(argc, argv, VARNELL_BENCHMARK_NAME, VARNELL_BENCHMARK_ABOUT);
      status >= 0)
    return status;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
