// Fuzzes the readers of the workspace's files: the first byte of an input
// chooses the file (an INFO table, a coverage's arcs, labels, polygons,
// extent, settings or projection, a grid, a TIN, an image header), the rest
// is its content. A file is read or refused with a WorkspaceError, never a
// crash; a table that reads writes back to a text that reads the same.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "common/FuzzFolder.h"
#include "platform/workspace/Workspace.h"

namespace {

namespace ws = platform::workspace;
using fuzz::fs::path;

void Write(const path& file, std::string_view content) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
}

void ReadTable(std::string_view text) {
  ws::Table table = ws::Table::Parse(text, "fuzz.tdf");
  std::string written = table.Format();
  ws::Table again;
  try {
    again = ws::Table::Parse(written, "written.tdf");
  } catch (const ws::WorkspaceError&) {
    __builtin_trap();  // a table was written that cannot be read
  }
  if (again.Format() != written) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 16384) return 0;
  static const path& root = fuzz::PrivateFolder("workspace");
  static const ws::Coverage cover = [] {
    fuzz::LayFixture(path(VARNELL_FIXTURES) / "workspace" / "ws1" / "soils", root / "cover");
    fuzz::fs::create_directories(root / "grid");
    fuzz::fs::create_directories(root / "tin");
    return ws::Coverage(root / "cover");
  }();
  std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  try {
    switch (data[0] % 10) {
      case 0:
        ReadTable(text);
        break;
      case 1:
        Write(root / "cover" / "arc.geo", text);
        (void)cover.ReadArcs();
        break;
      case 2:
        Write(root / "cover" / "lab.geo", text);
        (void)cover.ReadLabels();
        break;
      case 3:
        Write(root / "cover" / "pal.geo", text);
        (void)cover.ReadPolygons();
        break;
      case 4:
        Write(root / "cover" / "bnd.tdf", text);
        (void)cover.ReadExtent();
        break;
      case 5:
        Write(root / "cover" / "cov.txt", text);
        (void)cover.ReadSettings();
        break;
      case 6:
        Write(root / "cover" / "prj.tdf", text);
        (void)cover.ReadProjection();
        break;
      case 7: {
        Write(root / "grid" / "w001001.tdf", text);
        ws::Grid grid = ws::Grid::Read(root / "grid");
        (void)grid.ValueRange();
        break;
      }
      case 8:
        Write(root / "tin" / "tin.tdf", text);
        (void)ws::Tin::Read(root / "tin");
        break;
      default:
        Write(root / "image.img", text);
        (void)ws::ImageInfo::Read(root / "image.img");
        break;
    }
  } catch (const ws::WorkspaceError&) {  // default: refused input
    // Bad input refused is the expected outcome; only a crash is a finding.
  }
  return 0;
}
