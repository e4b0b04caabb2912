// Fuzzes the Vmac line parser: any line must give a result (malformed lines
// severity 2 with a message), never a crash or a hang. The engine runs over an
// empty workspace in a private temporary folder mapped as drive C:.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/files/Paths.h"
#include "platform/interp/VmacEngine.h"

namespace {

platform::interp::VmacEngine& Engine() {
  static platform::interp::VmacEngine* engine = [] {
    auto root = std::filesystem::temp_directory_path() / ("varnell-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "ws" / "info");
    auto map = platform::files::DriveMap::Empty();
    map.SetDrive('C', root);
    platform::files::SetDriveMap(map);
    auto* e = new platform::interp::VmacEngine();
    e->Execute("workspace C:\\ws");
    return e;
  }();
  return *engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  std::string text(reinterpret_cast<const char*>(data), size);
  auto& engine = Engine();
  // Lines after the first newline are queued input for the first line.
  size_t newline = text.find('\n');
  std::string line = text.substr(0, newline);
  if (newline != std::string::npos) engine.PushString(text.substr(newline + 1));
  auto result = engine.Execute(line);
  if (result.severity < 0 || result.severity > 2) __builtin_trap();
  if (result.severity == 2 && result.messages.empty()) __builtin_trap();
  // &sys may not remove the workspace under the fuzzer; keep it in place.
  engine.Execute("workspace C:\\ws");
  return 0;
}
