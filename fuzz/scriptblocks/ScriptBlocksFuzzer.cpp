// Fuzzes the reader of saved script blocks: the first byte of an input
// chooses the mode (plain rows, tables, tables with workspaces), the rest is
// the file. A file is read, or its damage reported in a box, never a crash;
// in the tables modes every row has its script, or there are no scripts.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string_view>

#include "bkedit/framework/ScriptBlocks.h"
#include "common/FuzzFolder.h"
#include "platform/registry/Registry.h"
#include "platform/ui/ScriptedUser.h"
#include "platform/ui/Ui.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 16384) return 0;
  static const fuzz::fs::path& root = []() -> const fuzz::fs::path& {
    const fuzz::fs::path& r = fuzz::PrivateFolder("scriptblocks");
    fuzz::MapDriveC(r);
    platform::registry::Registry::SetDefaultFile(r / "registry.txt");
    return r;
  }();
  {
    std::ofstream out(root / "saved.vmac", std::ios::binary | std::ios::trunc);
    out << std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1);
  }
  int mode = data[0] % 3;
  bkedit::TextList rows;
  std::optional<bkedit::TextList> scripts;
  {
    platform::ui::ScriptedUser user;
    user.AnswerNextBox(platform::ui::vbOK);  // a damaged block is reported once
    bkedit::LoadSavedScript("C:\\saved.vmac", "Tool", rows, scripts, mode != 0, mode == 2);
  }
  platform::ui::Forms::DiscardAll();
  if (scripts && scripts->size() != rows.size()) __builtin_trap();
  return 0;
}
