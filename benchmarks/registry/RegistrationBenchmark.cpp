// A tool host's first run on a registry that already holds much: it
// registers the interpreter server and the tool library (each in one write of
// the file) and makes and removes its process key. The time follows the
// file's size times the number of writes, so it shows a registration that
// writes the file once per value (hundreds of writes) at once.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "platform/com/Guid.h"
#include "platform/com/VaskIds.h"
#include "platform/host/ToolHost.h"
#include "platform/registry/Registry.h"

namespace {

namespace fs = std::filesystem;
using platform::registry::Registry;

constexpr const char* kToolLibraryId = "{A9FAAB1A-2A63-11D3-9F50-00C04F6BC61D}";

// A registry file the user's programs have filled, in a folder removed at the end.
class FilledRegistry {
 public:
  // kind 0: 60,000 values under one key; kind 1: one value of 20 MB.
  explicit FilledRegistry(long kind) {
    std::string pattern = (fs::temp_directory_path() / "varnell-bench-registration-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    folder_ = pattern;
    filled_ = folder_ / "filled.txt";
    std::ofstream out(filled_, std::ios::binary);
    out << "VARNELL REGISTRY 1\n[HKEY_CURRENT_USER\\Software\\Varnell\\Filled]\n";
    if (kind == 0) {
      for (long i = 0; i < 60000; ++i) out << "\"value" << i << "\"=\"text " << i << "\"\n";
    } else {
      out << "\"big\"=\"" << std::string(20 << 20, 'x') << "\"\n";
    }
  }
  ~FilledRegistry() {
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  // A fresh copy of the filled file, with nothing registered.
  fs::path Fresh() const {
    const fs::path file = folder_ / "registry.txt";
    fs::copy_file(filled_, file, fs::copy_options::overwrite_existing);
    return file;
  }

 private:
  fs::path folder_, filled_;
};

void BM_FirstRunRegistration(benchmark::State& state) {
  FilledRegistry registry(state.range(0));
  const fs::path lib = VARNELL_LIB_DIR;
  const platform::com::Guid tools(kToolLibraryId);
  for (auto _ : state) {
    state.PauseTiming();
    Registry::SetDefaultFile(registry.Fresh());
    state.ResumeTiming();
    platform::host::EnsureRegistered(platform::com::kVaskLibraryId, lib / "libvask.so");
    platform::host::EnsureRegistered(tools, lib / "libBkEdit.so");
    platform::host::CreateProcessSettings();
    platform::host::DeleteProcessSettings();
  }
  state.SetLabel(state.range(0) == 0 ? "60,000 values" : "one value of 20 MB");
}
BENCHMARK(BM_FirstRunRegistration)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A registry as the tools find it: the interpreter server and the tool
// library registered (about 650 lines). A tool's setting saved (the whole
// file formatted and written) and the file read by a fresh object (the whole
// file parsed), as a tool host and the tools do on every change another
// process made.
class RegisteredRegistry {
 public:
  RegisteredRegistry() {
    std::string pattern = (fs::temp_directory_path() / "varnell-bench-registered-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    folder_ = pattern;
    Registry::SetDefaultFile(folder_ / "registry.txt");
    const fs::path lib = VARNELL_LIB_DIR;
    platform::host::EnsureRegistered(platform::com::kVaskLibraryId, lib / "libvask.so");
    platform::host::EnsureRegistered(platform::com::Guid(kToolLibraryId), lib / "libBkEdit.so");
  }
  ~RegisteredRegistry() {
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  fs::path File() const { return folder_ / "registry.txt"; }

 private:
  fs::path folder_;
};

void BM_SaveSettingInRegisteredRegistry(benchmark::State& state) {
  RegisteredRegistry registered;
  Registry reg(registered.File());
  long turn = 0;
  for (auto _ : state)
    reg.SetString(R"(HKEY_CURRENT_USER\Software\Varnell\Benchkit\1\Settings)", "ToolCurrentlyRunning",
                  ++turn % 2 ? "1" : "0");
}
BENCHMARK(BM_SaveSettingInRegisteredRegistry)->Unit(benchmark::kMillisecond);

// A tool host's start on a registry that holds its registration: the
// registration is made again and changes nothing, so nothing is written.
void BM_RegistrationAlreadyThere(benchmark::State& state) {
  RegisteredRegistry registered;
  const fs::path lib = VARNELL_LIB_DIR;
  for (auto _ : state) {
    platform::host::EnsureRegistered(platform::com::kVaskLibraryId, lib / "libvask.so");
    platform::host::EnsureRegistered(platform::com::Guid(kToolLibraryId), lib / "libBkEdit.so");
  }
}
BENCHMARK(BM_RegistrationAlreadyThere)->Unit(benchmark::kMillisecond);

void BM_ReadRegisteredRegistry(benchmark::State& state) {
  RegisteredRegistry registered;
  for (auto _ : state) {
    Registry reg(registered.File());  // a fresh object reads the whole file
    benchmark::DoNotOptimize(reg.KeyExists(R"(HKEY_CLASSES_ROOT\CLSID)"));
  }
}
BENCHMARK(BM_ReadRegisteredRegistry)->Unit(benchmark::kMillisecond);

}  // namespace
