// Fuzzes the Vmac line parser: any line must give a result (malformed lines
// severity 2 with a message), never a crash or a hang. Each input runs on a
// fresh engine over a fresh copy of the fixture workspace (coverages, a grid,
// a TIN, INFO tables), mapped as C:\ws.

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/FuzzFolder.h"
#include "platform/interp/VmacEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  static const fuzz::fs::path& root = fuzz::PrivateFolder("interp");
  fuzz::MapDriveC(root);
  fuzz::LayFixture(fuzz::fs::path(VARNELL_FIXTURES) / "workspace" / "ws1", root / "ws");
  std::string text(reinterpret_cast<const char*>(data), size);
  platform::interp::VmacEngine engine;
  if (engine.Execute("workspace C:\\ws").severity != 0) __builtin_trap();
  // Lines after the first newline are queued input for the first line.
  size_t newline = text.find('\n');
  std::string line = text.substr(0, newline);
  if (newline != std::string::npos) engine.PushString(text.substr(newline + 1));
  auto result = engine.Execute(line);
  if (result.severity < 0 || result.severity > 2) __builtin_trap();
  if (result.severity == 2 && result.messages.empty()) __builtin_trap();
  return 0;
}
