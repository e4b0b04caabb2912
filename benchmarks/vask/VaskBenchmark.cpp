// The cost of a late-bound Command by dispatch id through vask, beside the
// same command sent straight to the interpreter API. The engine does no work,
// so the difference is what the server and the call machinery add.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "platform/com/Call.h"
#include "platform/com/Creation.h"
#include "platform/com/Library.h"
#include "platform/interp/Engine.h"
#include "platform/interp/tsvaskapi.h"
#include "platform/registry/Registry.h"

namespace {

namespace com = platform::com;
namespace interp = platform::interp;

// Times one command string sent two ways: straight through the TS_ interpreter API, and through a
// COM object made from a registered server library and called by dispatch id. Both benchmarks
// install IdleEngine, whose methods do no work, so the gap between them is what the server and
// call layer add. The vask benchmark points the registry at a per-process temporary folder before
// registering the server and removes that folder afterwards.
class IdleEngine : public interp::Engine {
 public:
  // Every command gets the same fixed result, so timing never depends on the command text.
  interp::CommandResult Execute(std::string_view) override { return {0, {"done"}}; }
  void PushString(std::string_view) override {}
  std::optional<std::string> GetVariable(std::string_view) override { return std::nullopt; }
  std::optional<std::string> GetProperty(std::string_view) override { return std::nullopt; }
  std::optional<std::vector<std::string>> GetList(interp::ListKind, std::string_view) override {
    return std::nullopt;
  }
};

const std::string kCommand = "&sv junk = [exists C:\\data\\ws\\roads -cover]";

void BM_ApiExecute(benchmark::State& state) {
  interp::ScopedEngine hook(std::make_shared<IdleEngine>());
  TS_Initialize();
  // A mutable copy, since TS_Execute is given a non-const char pointer.
  std::string line = kCommand;
  for (auto _ : state) {
    TS_Result* result = nullptr;
    benchmark::DoNotOptimize(TS_Execute(line.data(), &result));
  }
  TS_Exit(0);
}
BENCHMARK(BM_ApiExecute);

void BM_VaskCommandByDispId(benchmark::State& state) {
  // The process id in the name keeps concurrent runs from sharing one registry file.
  const auto dir = std::filesystem::temp_directory_path() /
                   ("vask-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // Set before RegisterServer, so the registration is written to the temporary file.
  platform::registry::Registry::SetDefaultFile(dir / "registry.txt");
  com::ServerLibrary(std::filesystem::path(VARNELL_LIB_DIR) / "libvask.so").RegisterServer();
  {
    interp::ScopedEngine hook(std::make_shared<IdleEngine>());
    auto vask = com::CreateObject("{16F99912-974E-11D0-89E5-080009A874FA}");
    for (auto _ : state) {
      benchmark::DoNotOptimize(
          com::Call(vask, 13, {com::Variant(kCommand), com::Variant::Nothing()}));
    }
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_VaskCommandByDispId);

}  // namespace
