#pragma once
// The command line every benchmark program reads: --help says what the
// program measures and how to run it (status 0); the benchmark library's
// flags are taken; any other word is named before the usage (status 2).
// Nothing runs in either case.

#include <benchmark/benchmark.h>

#include <cstring>
#include <iostream>
#include <string>

namespace varnell::benchmarks {

inline void PrintBenchmarkUsage(std::ostream& out, const char* name) {
  out << "usage: " << name << " [--benchmark_filter=REGEX] [--benchmark_repetitions=N]\n"
      << "       " << std::string(std::strlen(name), ' ')
      << " [--benchmark_format=console|json|csv] [--benchmark_counters_tabular=true] [--benchmark_list_tests]\n"
      << "       " << name << " --help\n"
      << "Build it optimised (docs/build.md: cmake --build build --target " << name << "); the figures\n"
      << "depend on the machine's load. Exit status: 0 done, 2 usage.\n";
}

// -1: go on and run the benchmarks; otherwise the status to end with.
inline int ReadBenchmarkOptions(int& argc, char** argv, const char* name, const char* about) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::cout << name << ": " << about << "\n";
      PrintBenchmarkUsage(std::cout, name);
      return 0;
    }
  }
  benchmark::Initialize(&argc, argv);  // takes the flags it knows out of argv
  if (argc > 1) {
    std::cerr << name << ": unknown option '" << argv[1] << "'\n";
    PrintBenchmarkUsage(std::cerr, name);
    return 2;
  }
  return -1;
}

}  // namespace varnell::benchmarks
