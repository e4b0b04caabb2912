// One year of the flow model's table work on a table of n activity records,
// through the table manager and, for comparison, as SQL in an in-memory SQLite
// database: select, reselect by a year window, three additems, six calcs, and
// statistics by watershed with two sums. Both work in memory; reading and
// writing the table file is measured on its own (LoadAndSave).
//
//   build/bin/bench_tables            prints the times, the ratio per size and the peak memory

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <random>
#include <stdexcept>
#include <string>

#include "platform/tables/Host.h"
#include "platform/tables/Table.h"
#include "platform/tables/TableManager.h"
#include "platform/workspace/Workspace.h"

namespace {

namespace fs = std::filesystem;
namespace ws = platform::workspace;
using platform::tables::TablesState;

const char* const kYearWork[] = {
    "select calc.tmp",
    "reselect year ge 1995 and year le 2005",
    "additem calc.tmp flow 8 9 f 4",
    "additem calc.tmp years 4 5 i",
    "additem calc.tmp area_m2 8 20 f 4",
    "calc area_m2 = area",
    "calc area = area_m2 * 0.0000003861021989",
    "calc years = 2005 - year",
    "calc flow = 1.0 - ( years / hyd_rec ) ",
    "calc flow = flow * area_m2 / area_WS",
    "calc flow = flow * d_flow",
    "statistics ws dflow2005.tmp ; sum area; sum flow; end",
    "q",
};

// Puts the table back as it was before the year's work.
const char* const kReset[] = {"select calc.tmp", "calc area = area_m2", "dropitem calc.tmp flow years area_m2",
                              "kill dflow2005.tmp", "q"};

class BenchHost : public platform::tables::Host {
 public:
  explicit BenchHost(fs::path workspace) : workspace_(std::move(workspace)) {}
  std::deque<std::string> queue;
  std::optional<std::string> NextQueuedLine() override {
    if (queue.empty()) return std::nullopt;
    std::string l = queue.front();
    queue.pop_front();
    return l;
  }
  int RunDirective(std::string_view) override { return 0; }
  std::optional<bool> Condition(std::string_view) override { return true; }
  std::string Expand(std::string_view text) override { return std::string(text); }
  void SetVariable(std::string_view, std::string_view) override {}
  void Emit(int severity, std::string_view text) override {
    if (severity >= 2) throw std::runtime_error(std::string(text));
  }
  fs::path CurrentWorkspace() override { return workspace_; }

 private:
  fs::path workspace_;
};

struct Record {
  std::string ws;
  int year;
  double hydRec, dFlow, area, areaWs;
};

std::vector<Record> MakeRecords(size_t n) {
  std::mt19937 random(42);
  std::vector<Record> out(n);
  for (size_t i = 0; i < n; ++i) {
    out[i].ws = "ws" + std::to_string(random() % 100);
    out[i].year = 1985 + static_cast<int>(random() % 25);
    out[i].hydRec = 5 + static_cast<double>(random() % 20);
    out[i].dFlow = static_cast<double>(random() % 2000) / 100.0;
    out[i].area = static_cast<double>(random() % 10000000) / 1000.0;
    out[i].areaWs = 5e7 + static_cast<double>(random() % 1000);
  }
  return out;
}

// A workspace holding the table "calc.tmp" of n records, made once per size.
fs::path Workspace(size_t n) {
  static std::map<size_t, fs::path> made;
  auto it = made.find(n);
  if (it != made.end()) return it->second;
  fs::path folder = fs::temp_directory_path() / ("varnell-bench-tables-" + std::to_string(::getpid()) + "-" + std::to_string(n));
  fs::remove_all(folder);
  ws::Workspace space = ws::Workspace::Create(folder);
  ws::InfoTable table;
  table.items = {{"ws", 8, 8, 'C', 0, 0},      {"year", 4, 5, 'I', 0, 0},   {"hyd_rec", 4, 4, 'F', 1, 0},
                 {"d_flow", 4, 8, 'F', 2, 0},  {"area", 8, 18, 'F', 3, 0},  {"area_WS", 8, 18, 'F', 3, 0}};
  char buffer[64];
  for (const auto& r : MakeRecords(n)) {
    std::vector<std::string> values{r.ws, std::to_string(r.year)};
    for (double v : {r.hydRec, r.dFlow, r.area, r.areaWs}) {
      std::snprintf(buffer, sizeof buffer, "%.3f", v);
      values.emplace_back(buffer);
    }
    table.records.push_back(std::move(values));
  }
  space.WriteInfoTable("calc.tmp", table);
  made[n] = folder;
  return folder;
}

void Run(platform::tables::TableManager& manager, BenchHost& host, TablesState& state, const char* const* lines, size_t count) {
  for (size_t i = 0; i < count; ++i) host.queue.emplace_back(lines[i]);
  if (manager.Run(host, state, {}) != 0) throw std::runtime_error("table manager failed");
}

void TableManager(benchmark::State& state) {
  size_t n = static_cast<size_t>(state.range(0));
  BenchHost host(Workspace(n));
  TablesState tablesState;
  platform::tables::TableManager manager;
  manager.SetWriteBack(false);
  const char* const select[] = {"select calc.tmp", "q"};
  Run(manager, host, tablesState, select, 2);  // reads the table once
  for (auto _ : state) {
    Run(manager, host, tablesState, kYearWork, std::size(kYearWork));
    state.PauseTiming();
    Run(manager, host, tablesState, kReset, std::size(kReset));
    state.ResumeTiming();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * n));
}

void Exec(sqlite3* db, const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    std::string what = error ? error : "sqlite error";
    sqlite3_free(error);
    throw std::runtime_error(what + ": " + sql);
  }
}

void SQLite(benchmark::State& state) {
  size_t n = static_cast<size_t>(state.range(0));
  sqlite3* db = nullptr;
  sqlite3_open(":memory:", &db);
  Exec(db, "CREATE TABLE calc (ws TEXT, year INTEGER, hyd_rec REAL, d_flow REAL, area REAL, area_WS REAL)");
  Exec(db, "BEGIN");
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO calc VALUES (?, ?, ?, ?, ?, ?)", -1, &insert, nullptr);
  for (const auto& r : MakeRecords(n)) {
    sqlite3_bind_text(insert, 1, r.ws.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(insert, 2, r.year);
    sqlite3_bind_double(insert, 3, r.hydRec);
    sqlite3_bind_double(insert, 4, r.dFlow);
    sqlite3_bind_double(insert, 5, r.area);
    sqlite3_bind_double(insert, 6, r.areaWs);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  Exec(db, "COMMIT");
  const char* const work[] = {
      "BEGIN",
      "ALTER TABLE calc ADD COLUMN flow REAL DEFAULT 0",
      "ALTER TABLE calc ADD COLUMN years INTEGER DEFAULT 0",
      "ALTER TABLE calc ADD COLUMN area_m2 REAL DEFAULT 0",
      "UPDATE calc SET area_m2 = area WHERE year >= 1995 AND year <= 2005",
      "UPDATE calc SET area = area_m2 * 0.0000003861021989 WHERE year >= 1995 AND year <= 2005",
      "UPDATE calc SET years = 2005 - year WHERE year >= 1995 AND year <= 2005",
      "UPDATE calc SET flow = 1.0 - (CAST(years AS REAL) / hyd_rec) WHERE year >= 1995 AND year <= 2005",
      "UPDATE calc SET flow = flow * area_m2 / area_WS WHERE year >= 1995 AND year <= 2005",
      "UPDATE calc SET flow = flow * d_flow WHERE year >= 1995 AND year <= 2005",
      "CREATE TABLE dflow2005 AS SELECT ws, COUNT(*) AS frequency, SUM(area) AS sum_area, SUM(flow) AS sum_flow "
      "FROM calc WHERE year >= 1995 AND year <= 2005 GROUP BY ws ORDER BY ws",
      "COMMIT",
  };
  const char* const reset[] = {"UPDATE calc SET area = area_m2 WHERE year >= 1995 AND year <= 2005",
                               "ALTER TABLE calc DROP COLUMN flow", "ALTER TABLE calc DROP COLUMN years",
                               "ALTER TABLE calc DROP COLUMN area_m2", "DROP TABLE dflow2005"};
  for (auto _ : state) {
    for (const char* sql : work) Exec(db, sql);
    state.PauseTiming();
    for (const char* sql : reset) Exec(db, sql);
    state.ResumeTiming();
  }
  sqlite3_close(db);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * n));
}

// Reading the table file into the table manager's form and writing it back.
void LoadAndSave(benchmark::State& state) {
  size_t n = static_cast<size_t>(state.range(0));
  fs::path folder = Workspace(n);
  auto file = ws::Workspace(folder).FindInfoTable("calc.tmp");
  fs::path copy = folder / "info" / "copy.tmp";
  for (auto _ : state) {
    auto table = platform::tables::Table::FromInfo(ws::InfoTable::Read(*file));
    table.ToInfo().Write(copy);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * n));
}

BENCHMARK(TableManager)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(SQLite)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadAndSave)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond)->Iterations(2);

// Keeps the real time of each run to print the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nrecords     table manager (ms)   SQLite (ms)   ratio (table manager / SQLite)\n");
    for (const char* n : {"10000", "100000", "1000000"}) {
      auto a = times_.find(std::string("TableManager/") + n), b = times_.find(std::string("SQLite/") + n);
      if (a == times_.end() || b == times_.end()) continue;
      std::printf("%-10s  %18.2f  %12.2f  %8.2f\n", n, a->second, b->second, a->second / b->second);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory: %.1f MiB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  for (size_t n : {10000u, 100000u, 1000000u}) {
    std::error_code ec;
    fs::remove_all(fs::temp_directory_path() / ("varnell-bench-tables-" + std::to_string(::getpid()) + "-" + std::to_string(n)), ec);
  }
  return 0;
}
