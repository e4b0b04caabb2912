// Feeds table-manager input to the Vmac engine with the table commands: the
// first line of the input is the command line, the others are queued lines.
// A small workspace with one table is laid anew for every input.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "common/FuzzFolder.h"
#include "platform/interp/VmacEngine.h"
#include "platform/tables/VmacCommands.h"
#include "platform/workspace/Workspace.h"
#include "platform/workspace/WriteDoor.h"

namespace {

namespace fs = std::filesystem;
namespace ws = platform::workspace;

fs::path Root() {
  static fs::path root = [] {
    fs::path r = fuzz::PrivateFolder("tables");
    fuzz::MapDriveC(r);
    return r;
  }();
  return root;
}

void LayWorkspace() {
  fs::path folder = Root() / "ws";
  std::error_code ec;
  fs::remove_all(folder, ec);
  ws::Workspace space = ws::Workspace::Create(folder);
  ws::Table table({{"ID", 4, 5, 'B', 0, 0}, {"TYPE", 8, 8, 'C', 0, 0}, {"AREA", 8, 12, 'F', 3, 0}, {"YEAR", 4, 5, 'I', 0, 0}});
  table.SetRecords({{"1", "high", "100.500", "2001"}, {"2", "low", "20.250", "2003"}, {"3", "high", "5.000", "2005"}});
  space.WriteInfoTable(ws::WriteDoor::NewTable(folder / "parcels", "parcels"), "parcels", table);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  LayWorkspace();
  platform::interp::VmacEngine engine;
  platform::tables::RegisterTableCommands(engine);
  engine.Execute("workspace C:\\ws");
  std::string text(reinterpret_cast<const char*>(data), size);
  size_t end = text.find('\n');
  std::string command = text.substr(0, end);
  while (end != std::string::npos) {
    size_t next = text.find('\n', end + 1);
    engine.PushString(text.substr(end + 1, next == std::string::npos ? std::string::npos : next - end - 1));
    end = next;
  }
  engine.Execute(command);
  return 0;
}
