// Lookups in a workspace whose folders hold many entries: a name given in
// another letter case than the file's (the folder is listed to find it), a
// name that is not there (the whole folder is listed), and an INFO table
// named in upper case, as the commands name them. The time and the memory of
// a lookup grow with the entries, and nothing is made per entry.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "platform/workspace/Workspace.h"

namespace {

namespace fs = std::filesystem;
using platform::workspace::FindChild;
using platform::workspace::Workspace;

// A workspace of `count` coverage folders "cov<i>" and as many INFO tables
// "cov<i>.pat.tdf", in a folder removed at the end.
class ManyEntries {
 public:
  explicit ManyEntries(long count) {
    std::string pattern = (fs::temp_directory_path() / "varnell-bench-workspace-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    folder_ = pattern;
    fs::create_directory(folder_ / "info");
    for (long i = 0; i < count; ++i) {
      fs::create_directory(folder_ / ("cov" + std::to_string(i)));
      std::ofstream(folder_ / "info" / ("cov" + std::to_string(i) + ".pat.tdf")) << "x";
    }
  }
  ~ManyEntries() {
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  const fs::path& Folder() const { return folder_; }

 private:
  fs::path folder_;
};

void BM_FindChildOtherCase(benchmark::State& state) {
  ManyEntries workspace(state.range(0));
  const std::string last = "COV" + std::to_string(state.range(0) - 1);
  for (auto _ : state) benchmark::DoNotOptimize(FindChild(workspace.Folder(), last));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FindChildOtherCase)->Arg(100)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

void BM_FindChildAbsent(benchmark::State& state) {
  ManyEntries workspace(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(FindChild(workspace.Folder(), "nothere"));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FindChildAbsent)->Arg(100)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

void BM_FindInfoTableUpperCase(benchmark::State& state) {
  ManyEntries folder(state.range(0));
  const Workspace workspace(folder.Folder());
  const std::string last = "COV" + std::to_string(state.range(0) - 1) + ".PAT";
  for (auto _ : state) {
    auto path = workspace.FindInfoTable(last);
    if (!path) state.SkipWithError("the table was not found");
    benchmark::DoNotOptimize(path);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FindInfoTableUpperCase)->Arg(100)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

}  // namespace
