// Reading a registry file whose one key holds many values: the time grows
// with the number of values, not with its square.

#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "platform/registry/Registry.h"

namespace {

namespace fs = std::filesystem;
using platform::registry::Registry;

constexpr const char* kKey = R"(HKEY_CURRENT_USER\Software\Varnell\Many)";

// A file of `count` values under one key, in a folder removed at the end.
class ManyValues {
 public:
  explicit ManyValues(long count) {
    std::string pattern = (fs::temp_directory_path() / "varnell-bench-registry-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    folder_ = pattern;
    file_ = folder_ / "registry.txt";
    std::ofstream out(file_, std::ios::binary);
    out << "VARNELL REGISTRY 1\n[" << kKey << "]\n";
    for (long i = 0; i < count; ++i) out << "\"value" << i << "\"=\"text " << i << "\"\n";
  }
  ~ManyValues() {
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  const fs::path& File() const { return file_; }

 private:
  fs::path folder_, file_;
};

void BM_ReadOneKeyOfManyValues(benchmark::State& state) {
  ManyValues file(state.range(0));
  const std::string last = "value" + std::to_string(state.range(0) - 1);
  for (auto _ : state) {
    Registry reg(file.File());  // a fresh object reads the whole file
    benchmark::DoNotOptimize(reg.GetString(kKey, last));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadOneKeyOfManyValues)->Arg(5000)->Arg(10000)->Arg(20000)->Arg(60000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

}  // namespace
