// Fuzzes the generate file reader: text is read or refused with a
// GeometryError, never a crash. Arcs that read become a line coverage with
// topology, and its ungenerate text reads back as the same arcs.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/FuzzFolder.h"
#include "platform/files/WholeFile.h"
#include "platform/geometry/CoverageGeometry.h"
#include "platform/workspace/Workspace.h"
#include "platform/workspace/WriteDoor.h"

namespace {

namespace geo = platform::geometry;
namespace ws = platform::workspace;

bool SamePoints(const std::vector<ws::Point>& a, const std::vector<ws::Point>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 8192) return 0;
  // A workspace (a folder with its info folder): new coverages go only there.
  static const fuzz::fs::path root = [] {
    const fuzz::fs::path& folder = fuzz::PrivateFolder("generate");
    fuzz::fs::create_directories(folder / "info");
    return folder;
  }();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<geo::GeneratedArc> arcs;
  try {
    arcs = geo::ParseGenerateLines(text, "fuzz.gen");
  } catch (const geo::GeometryError&) {  // default: refused input
    return 0;
  }
  if (arcs.empty() || arcs.size() > 64) return 0;
  fuzz::fs::path cover = root / "lines";
  std::error_code ec;
  fuzz::fs::remove_all(cover, ec);
  geo::CreateLineCoverage(cover, arcs);
  geo::UngenerateLines(cover, platform::workspace::WriteDoor::TextFile(root / "lines.gen", "lines.gen", true));
  const auto written = platform::files::ReadTextFile(root / "lines.gen");
  auto again = geo::ParseGenerateLines(written.Text(), "lines.gen");
  if (again.size() != arcs.size()) __builtin_trap();
  for (size_t i = 0; i < arcs.size(); ++i)
    if (again[i].id != arcs[i].id || !SamePoints(again[i].points, arcs[i].points)) __builtin_trap();
  try {
    geo::BuildLines(cover);
  } catch (const geo::GeometryError&) {  // default: refused input
    // Lines refused is the expected outcome; only a crash is a finding.
  }
  return 0;
}
