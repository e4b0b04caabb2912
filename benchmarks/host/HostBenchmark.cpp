// The GIS object library finds an item or a field of an INFO table by its
// name from the table file's head alone: a lookup costs the same for a
// thousand records as for a million (Complexity o1).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "platform/files/Paths.h"
#include "platform/host/GisData.h"
#include "platform/workspace/Table.h"
#include "platform/workspace/Workspace.h"
#include "platform/workspace/WriteDoor.h"

namespace {

namespace fs = std::filesystem;
namespace ws = platform::workspace;
namespace gis = platform::host::gis;

// A workspace of one table "heights" of `records` records (an ID and a
// height "HÖHE"), mapped as drive C while it lives.
class HeightsWorkspace {
 public:
  explicit HeightsWorkspace(long records) {
    fs::create_directories(folder_ / "ws" / "info");
    ws::Table table({{"ID", 4, 5, 'B', 0, 0}, {"HÖHE", 8, 12, 'F', 3, 0}});
    for (long r = 0; r < records; ++r) table.AddRecord();
    std::vector<uint32_t> rows(static_cast<size_t>(records));
    std::vector<double> ids(rows.size()), heights(rows.size());
    for (size_t r = 0; r < rows.size(); ++r) {
      rows[r] = static_cast<uint32_t>(r);
      ids[r] = static_cast<double>(r + 1);
      heights[r] = 100.0 + static_cast<double>(r % 977) / 8;
    }
    table.SetNumbers(0, rows, ids.data());
    table.SetNumbers(1, rows, heights.data());
    const ws::Workspace space(folder_ / "ws");
    space.WriteInfoTable(ws::WriteDoor::NewTable(folder_ / "ws" / "heights", "heights"), "heights", table);
    platform::files::DriveMap map = platform::files::DriveMap::Empty();
    map.SetDrive('C', folder_.Path());
    platform::files::SetDriveMap(map);
  }
  ~HeightsWorkspace() { platform::files::SetDriveMap(platform::files::DriveMap()); }

 private:
  varnell::testing::TempFolder folder_{"bench-host"};
};

// A lookup by name in the table of range(0) records, `expected` its answer.
template <typename Lookup>
void LookUp(benchmark::State& state, Lookup lookup, int32_t expected) {
  HeightsWorkspace workspace(state.range(0));
  const gis::Table table = gis::CoverageWorkspace::Open("C:\\ws").OpenTable("heights");
  for (auto _ : state) benchmark::DoNotOptimize(lookup(table));
  if (lookup(table) != expected) state.SkipWithError("the name was not found");
  state.SetComplexityN(state.range(0));
}

void BM_FindItemOfATable(benchmark::State& state) {
  LookUp(state, [](const gis::Table& table) { return table.FindItem("höhe"); }, 1);
}
BENCHMARK(BM_FindItemOfATable)->RangeMultiplier(10)->Range(1000, 1000000)->Complexity(benchmark::o1)->Unit(benchmark::kMicrosecond);

void BM_FindFieldOfATable(benchmark::State& state) {
  LookUp(state, [](const gis::Table& table) { return table.FindField("Höhe"); }, 2);
}
BENCHMARK(BM_FindFieldOfATable)->RangeMultiplier(10)->Range(1000, 1000000)->Complexity(benchmark::o1)->Unit(benchmark::kMicrosecond);

}  // namespace
