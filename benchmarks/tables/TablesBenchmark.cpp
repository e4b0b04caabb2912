// One year of the flow model's table work on a table of n activity records:
// select, reselect by a year window, three additems, six calcs, and statistics
// by watershed with two sums.
//
// - TablesCommand: the real "tables" command, reading the table file and
//   writing it (and the statistics table) back, as each year of a run does;
//   the file as the previous year's command left it (compact form).
//   TablesCommandTextFile: the same from a file in the older text form.
// - SQLiteDisk*: SQLite on a database file doing the same year: open, one
//   transaction, the updates, the grouped sums into a new table, commit.
//   "Folded" writes the year's updates as one UPDATE, as a SQL user would;
//   "Steps" one prepared statement per calc.
// - SideBySide: a tables year and a SQLite year (folded) in turn, so that both
//   meet the same moments of a shared machine; the medians of each side.
// - TableManager and SQLiteMemory*: the same work on tables kept in memory:
//   one interpreter that keeps the table it read between its commands (it
//   still writes the changed table back at the end of each command), against
//   SQLite in memory.
// - LoadAndSave: reading and writing the table file alone.
//
//   build/bin/bench_tables   prints the times, the ratios against their goals,
//                            and the peak memory of one year in a process of its own
//   bench_tables --make-workspace <n> <folder>, then
//   bench_tables --year-in-child <folder> <report file>   one year alone (for perf)
//
// The machine may be shared: compare the figures of one run only.

#include <benchmark/benchmark.h>

#include "BenchmarkOptions.h"
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <climits>
#include <filesystem>
#include <iterator>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/files/Paths.h"
#include "platform/files/WholeFile.h"
#include "platform/interp/VmacEngine.h"
#include "platform/rt/Numbers.h"
#include "platform/rt/Text.h"
#include "platform/rt/TextScan.h"
#include "platform/tables/Table.h"
#include "platform/tables/VmacCommands.h"
#include "platform/workspace/AtomicFile.h"
#include "platform/workspace/Workspace.h"
#include "platform/workspace/WriteDoor.h"

namespace {

namespace fs = std::filesystem;
namespace ws = platform::workspace;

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

// An interpreter with the table commands, in a workspace folder (drive W:
// maps the folder's parent). The table commands run as the user runs them.
class Interpreter {
 public:
  explicit Interpreter(const fs::path& workspace) {
    platform::files::DriveMap map;
    map.SetDrive('W', workspace.parent_path());
    platform::files::SetDriveMap(map);
    platform::tables::RegisterTableCommands(engine_);
    if (engine_.Execute("workspace W:\\" + workspace.filename().string()).severity != 0)
      throw std::runtime_error("no workspace " + workspace.string());
  }
  // Runs "tables" over the lines; false when it failed.
  bool Tables(const char* const* lines, size_t count) {
    for (size_t i = 0; i < count; ++i) engine_.PushString(lines[i]);
    return engine_.Execute("tables").severity == 0;
  }

 private:
  platform::interp::VmacEngine engine_;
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

// Makes a workspace holding the table "calc.tmp" of n records in the form the
// table manager writes, and copies of it in both forms to restore it from.
void MakeWorkspace(size_t n, const fs::path& folder) {
  fs::remove_all(folder);
  ws::Workspace space = ws::Workspace::Create(folder);
  ws::Table table({{"ws", 8, 8, 'C', 0, 0},      {"year", 4, 5, 'I', 0, 0},   {"hyd_rec", 4, 4, 'F', 1, 0},
                       {"d_flow", 4, 8, 'F', 2, 0},  {"area", 8, 18, 'F', 3, 0},  {"area_WS", 8, 18, 'F', 3, 0}});
  char buffer[64];
  for (const auto& r : MakeRecords(n)) {
    std::vector<std::string> values{r.ws, std::to_string(r.year)};
    for (double v : {r.hydRec, r.dFlow, r.area, r.areaWs}) {
      std::snprintf(buffer, sizeof buffer, "%.3f", v);
      values.emplace_back(buffer);
    }
    table.AddRecord(std::move(values));
  }
  // The text form, as an older program or a person leaves the table ...
  space.WriteInfoTable(ws::WriteDoor::NewTable(folder / "calc.tmp", "calc.tmp"), "calc.tmp", table);
  fs::path file = folder / "info" / "calc.tmp.tdf";
  fs::copy_file(file, folder / "calc.tmp.text");
  // ... and the table as the previous year's command leaves it.
  ws::FileSource in(file);
  auto working = platform::tables::Table::Read(in, file.string(), platform::tables::Table::NoNumber::kRefuse);
  const fs::path pristine = folder / "calc.tmp.pristine";
  ws::WriteFileAtomically(ws::WriteDoor::DatasetFile(pristine, "calc.tmp.pristine"), pristine,
                          [&](const ws::ByteSink& write) { working.Write(write); });
  fs::copy_file(folder / "calc.tmp.pristine", file, fs::copy_options::overwrite_existing);
}

// The workspace of n records, made once per size.
fs::path Workspace(size_t n) {
  static std::map<size_t, fs::path> made;
  auto it = made.find(n);
  if (it != made.end()) return it->second;
  fs::path folder = fs::temp_directory_path() / ("varnell-bench-tables-" + std::to_string(::getpid()) + "-" + std::to_string(n));
  MakeWorkspace(n, folder);
  made[n] = folder;
  return folder;
}

void Run(Interpreter& interpreter, const char* const* lines, size_t count) {
  if (!interpreter.Tables(lines, count)) throw std::runtime_error("table manager failed");
}

void TableManager(benchmark::State& state) {
  size_t n = static_cast<size_t>(state.range(0));
  Interpreter interpreter(Workspace(n));
  const char* const select[] = {"select calc.tmp", "q"};
  Run(interpreter, select, 2);  // reads the table once
  for (auto _ : state) {
    Run(interpreter, kYearWork, std::size(kYearWork));
    state.PauseTiming();
    Run(interpreter, kReset, std::size(kReset));
    state.ResumeTiming();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * n));
}

// Runs one SQL statement through a prepared statement, stepping it to the end.
void Exec(sqlite3* db, const char* sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
    throw std::runtime_error(std::string(sqlite3_errmsg(db)) + ": " + sql);
  int rc;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
  }
  sqlite3_finalize(statement);
  if (rc != SQLITE_DONE) throw std::runtime_error(std::string(sqlite3_errmsg(db)) + ": " + sql);
}

// A database holding the table "calc" of n records, in memory or in a file
// of the size's workspace (made once per size).
sqlite3* OpenDatabase(size_t n, bool onDisk) {
  sqlite3* db = nullptr;
  fs::path file = Workspace(n) / "calc.db";
  bool fresh = !onDisk || !fs::exists(file);
  if (sqlite3_open(onDisk ? file.c_str() : ":memory:", &db) != SQLITE_OK) throw std::runtime_error("cannot open the database");
  if (!fresh) return db;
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
  return db;
}

#define WINDOW " WHERE year >= 1995 AND year <= 2005"
const char* const kAddColumns[] = {
    "ALTER TABLE calc ADD COLUMN flow REAL DEFAULT 0",
    "ALTER TABLE calc ADD COLUMN years INTEGER DEFAULT 0",
    "ALTER TABLE calc ADD COLUMN area_m2 REAL DEFAULT 0",
};
const char* const kSteps[] = {
    "UPDATE calc SET area_m2 = area" WINDOW,
    "UPDATE calc SET area = area_m2 * 0.0000003861021989" WINDOW,
    "UPDATE calc SET years = 2005 - year" WINDOW,
    "UPDATE calc SET flow = 1.0 - (CAST(years AS REAL) / hyd_rec)" WINDOW,
    "UPDATE calc SET flow = flow * area_m2 / area_WS" WINDOW,
    "UPDATE calc SET flow = flow * d_flow" WINDOW,
};
// The same calcs as one statement (the right-hand sides see the old values).
const char* const kFolded[] = {
    "UPDATE calc SET area_m2 = area, area = area * 0.0000003861021989, years = 2005 - year, "
    "flow = (1.0 - (CAST(2005 - year AS REAL) / hyd_rec)) * area / area_WS * d_flow" WINDOW,
};
const char* const kSums =
    "CREATE TABLE dflow2005 AS SELECT ws, COUNT(*) AS frequency, SUM(area) AS sum_area, SUM(flow) AS sum_flow "
    "FROM calc" WINDOW " GROUP BY ws ORDER BY ws";
const char* const kUndo[] = {("UPDATE calc SET area = area_m2" WINDOW), "ALTER TABLE calc DROP COLUMN flow",
                             "ALTER TABLE calc DROP COLUMN years", "ALTER TABLE calc DROP COLUMN area_m2",
                             "DROP TABLE dflow2005"};

template <size_t N>
void SQLiteYear(sqlite3* db, const char* const (&updates)[N]) {
  Exec(db, "BEGIN");
  for (const char* sql : kAddColumns) Exec(db, sql);
  for (const char* sql : updates) Exec(db, sql);
  Exec(db, kSums);
  Exec(db, "COMMIT");
}

template <size_t N>
void SQLiteMemory(benchmark::State& state, const char* const (&updates)[N]) {
  size_t n = static_cast<size_t>(state.range(0));
  sqlite3* db = OpenDatabase(n, false);
  for (auto _ : state) {
    SQLiteYear(db, updates);
    state.PauseTiming();
    for (const char* sql : kUndo) Exec(db, sql);
    state.ResumeTiming();
  }
  sqlite3_close(db);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * n));
}

// The database file is opened and closed inside the measured time, as a
// program run once per year would.
template <size_t N>
void SQLiteDisk(benchmark::State& state, const char* const (&updates)[N]) {
  size_t n = static_cast<size_t>(state.range(0));
  sqlite3_close(OpenDatabase(n, true));
  for (auto _ : state) {
    sqlite3* db = OpenDatabase(n, true);
    SQLiteYear(db, updates);
    sqlite3_close(db);
    state.PauseTiming();
    db = OpenDatabase(n, true);
    for (const char* sql : kUndo) Exec(db, sql);
    Exec(db, "VACUUM");
    sqlite3_close(db);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * n));
}

void SQLiteMemorySteps(benchmark::State& state) { SQLiteMemory(state, kSteps); }
void SQLiteMemoryFolded(benchmark::State& state) { SQLiteMemory(state, kFolded); }
void SQLiteDiskSteps(benchmark::State& state) { SQLiteDisk(state, kSteps); }
void SQLiteDiskFolded(benchmark::State& state) { SQLiteDisk(state, kFolded); }

fs::path TableFile(size_t n) { return Workspace(n) / "info" / "calc.tmp.tdf"; }

// Puts the table file back as it was before the year: in the form the
// table manager writes (compact) or in the text form of older files.
void RestoreTable(size_t n, bool text = false) {
  fs::copy_file(Workspace(n) / (text ? "calc.tmp.text" : "calc.tmp.pristine"), TableFile(n),
                fs::copy_options::overwrite_existing);
  std::error_code ec;
  fs::remove(Workspace(n) / "info" / "dflow2005.tmp.tdf", ec);
  // On the disk, as the previous year's command leaves it: otherwise the
  // year's first flush would write this copy and the removal too.
  ws::SyncToDisk(TableFile(n));
  ws::SyncToDisk(TableFile(n).parent_path());
}

// One year through the "tables" command of a fresh interpreter: the table is
// read from its file, and the changed table and the statistics are written.
void TablesYear(size_t n) {
  Interpreter interpreter(Workspace(n));
  if (!interpreter.Tables(kYearWork, std::size(kYearWork))) throw std::runtime_error("tables failed");
}

void TablesYears(benchmark::State& state, bool text) {
  size_t n = static_cast<size_t>(state.range(0));
  RestoreTable(n, text);
  for (auto _ : state) {
    TablesYear(n);
    state.PauseTiming();
    RestoreTable(n, text);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * n));
}

void TablesCommand(benchmark::State& state) { TablesYears(state, false); }
// The same from a table file in the text form (read), written compact.
void TablesCommandTextFile(benchmark::State& state) { TablesYears(state, true); }

// Wall and CPU time of one call, in milliseconds.
template <typename F>
std::pair<double, double> Timed(F&& work) {
  auto cpuNow = [] {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
  };
  double cpu = cpuNow();
  auto start = std::chrono::steady_clock::now();
  work();
  double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return {wall, cpuNow() - cpu};
}

double Median(std::vector<double> values) {
  if (values.empty()) return -1;
  auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  if (values.size() % 2) return *middle;
  return (*middle + *std::max_element(values.begin(), middle)) / 2;
}

// The tables year and the SQLite year (on disk, folded) in turn, the one
// first and then the other, so that both meet the same moments of a shared
// machine (the disk's flushes most of all); the medians of each side's times
// go to the counters. Each side starts from its data on the disk as its
// previous year left it.
void SideBySide(benchmark::State& state) {
  size_t n = static_cast<size_t>(state.range(0));
  RestoreTable(n);
  sqlite3_close(OpenDatabase(n, true));
  std::vector<double> tablesWall, tablesCpu, sqliteWall, sqliteCpu;
  bool tablesFirst = true;
  for (auto _ : state) {
    auto tables = [&] {
      auto [wall, cpu] = Timed([&] { TablesYear(n); });
      tablesWall.push_back(wall);
      tablesCpu.push_back(cpu);
    };
    auto sqlite = [&] {
      auto [wall, cpu] = Timed([&] {
        sqlite3* db = OpenDatabase(n, true);
        SQLiteYear(db, kFolded);
        sqlite3_close(db);
      });
      sqliteWall.push_back(wall);
      sqliteCpu.push_back(cpu);
    };
    if (tablesFirst) {
      tables();
      sqlite();
    } else {
      sqlite();
      tables();
    }
    tablesFirst = !tablesFirst;
    state.SetIterationTime((tablesWall.back() + sqliteWall.back()) / 1e3);
    RestoreTable(n);
    sqlite3* db = OpenDatabase(n, true);
    for (const char* sql : kUndo) Exec(db, sql);
    Exec(db, "VACUUM");
    sqlite3_close(db);
  }
  state.counters["tables_ms"] = Median(tablesWall);
  state.counters["tables_cpu_ms"] = Median(tablesCpu);
  state.counters["sqlite_ms"] = Median(sqliteWall);
  state.counters["sqlite_cpu_ms"] = Median(sqliteCpu);
}

// Reading the table file into the table manager's form and writing it back.
void LoadAndSave(benchmark::State& state) {
  size_t n = static_cast<size_t>(state.range(0));
  RestoreTable(n);
  fs::path copy = Workspace(n) / "info" / "copy.tmp.tdf";
  const auto door = ws::WriteDoor::DatasetFile(copy, "copy.tmp");
  for (auto _ : state) {
    ws::FileSource in(TableFile(n));
    auto table = platform::tables::Table::Read(in, "calc.tmp", platform::tables::Table::NoNumber::kRefuse);
    ws::WriteFileAtomically(door, copy, [&](const ws::ByteSink& write) { table.Write(write); });
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * n));
}

// Selecting a wide table: n items (the widest the format allows is
// 1,000,000), three records, in the text form as other programs leave it; a
// fresh command reads the table, lists its last item by name and ends. Goal:
// linear in the items (at most 12.5 x per ten times the items).
void SelectWideTable(benchmark::State& state) {
  size_t n = static_cast<size_t>(state.range(0));
  fs::path folder = fs::temp_directory_path() / ("varnell-bench-wide-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  ws::Workspace space = ws::Workspace::Create(folder);
  std::vector<ws::Item> items;
  items.reserve(n);
  for (size_t i = 0; i < n; ++i) items.push_back({"Item_" + std::to_string(i), 4, 5, 'B', 0, 0});
  ws::Table table(std::move(items));
  table.SetRecords(std::vector<std::vector<std::string>>(3, std::vector<std::string>(n, "7")));
  space.WriteInfoTable(ws::WriteDoor::NewTable(folder / "wide.tmp", "wide.tmp"), "wide.tmp", table);
  std::string list = "list ITEM_" + std::to_string(n - 1);
  for (auto _ : state) {
    Interpreter interpreter(folder);
    const char* const lines[] = {"select wide.tmp", list.c_str(), "q"};
    if (!interpreter.Tables(lines, std::size(lines))) throw std::runtime_error("select failed");
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * n));
  fs::remove_all(folder);
}

#define SIZES RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond)
// The years on disk run at least two seconds each, so that one slow moment
// of the shared machine weighs less.
BENCHMARK(TablesCommand)->SIZES->UseRealTime()->MinTime(2);
BENCHMARK(TablesCommandTextFile)->SIZES->UseRealTime()->MinTime(2);
BENCHMARK(SQLiteDiskFolded)->SIZES->UseRealTime()->MinTime(2);
BENCHMARK(SQLiteDiskSteps)->SIZES->UseRealTime()->MinTime(2);
BENCHMARK(SideBySide)->SIZES->UseManualTime()->MinTime(3);
BENCHMARK(TableManager)->SIZES;
BENCHMARK(SQLiteMemoryFolded)->SIZES;
BENCHMARK(SQLiteMemorySteps)->SIZES;
BENCHMARK(LoadAndSave)->SIZES->Iterations(2);
BENCHMARK(SelectWideTable)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

// A figure of /proc/self/status in bytes ("VmRSS: %ld kB"), or -1.
// The line "<key> <n> kB" of /proc/self/status, in bytes; -1 without one.
long Memory(std::string_view key) {
  const auto status = platform::files::ReadTextFile("/proc/self/status");
  for (const std::string& line : platform::rt::SplitAtEach(status.Text(), '\n')) {
    if (!line.starts_with(key)) continue;
    std::string_view rest = std::string_view(line).substr(key.size());
    if (rest.ends_with(" kB")) rest.remove_suffix(3);
    const auto kib = platform::rt::ReadWhole(rest, 0, LONG_MAX / 1024);
    return kib ? static_cast<long>(*kib) * 1024L : -1;
  }
  return -1;
}

// The peak resident memory of this process in bytes (its high-water mark,
// which starts anew when a program is started).
long PeakMemory() { return Memory("VmHWM:"); }

// Runs one year of the "tables" command on n records in a child process
// (this program started again) and gives its peak resident memory in bytes,
// and in *before the resident memory of the process before the year.
long PeakMemoryOfYear(size_t n, long* before) {
  RestoreTable(n);
  fs::path report = Workspace(n) / "peak.txt";
  pid_t child = ::fork();
  if (child == 0) {
    std::string folder = Workspace(n).string();
    ::execl("/proc/self/exe", "bench_tables", "--year-in-child", folder.c_str(), report.c_str(), nullptr);
    ::_exit(127);
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  long peak = -1;
  const auto text = platform::files::ReadTextFile(report);
  const auto words = platform::rt::SplitAtWhitespace(text.Text());
  if (words.size() == 2) {
    const auto first = platform::rt::ReadWhole(words[0], 0, LONG_MAX), second = platform::rt::ReadWhole(words[1], 0, LONG_MAX);
    if (first && second) {
      peak = static_cast<long>(*first);
      *before = static_cast<long>(*second);
    }
  }
  return peak;
}

// Keeps the real time of each run to print the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs) {
      times_[run.benchmark_name()] = run.GetAdjustedRealTime();
      cpu_[run.benchmark_name()] = run.GetAdjustedCPUTime();
      for (const auto& [name, counter] : run.counters) counters_[run.benchmark_name() + "/" + name] = counter.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    // A run is named "<name>/<n>" with what its options add ("/min_time:2.000/real_time").
    auto find = [](const std::map<std::string, double>& in, const std::string& name, const char* n) {
      std::string key = name + "/" + n;
      for (auto it = in.lower_bound(key); it != in.end() && it->first.compare(0, key.size(), key) == 0; ++it)
        if (it->first.size() == key.size() || it->first[key.size()] == '/') return it->second;
      return -1.0;
    };
    auto time = [&](const std::string& name, const char* n) { return find(times_, name, n); };
    auto cpu = [&](const std::string& name, const char* n) { return find(cpu_, name, n); };
    const char* sizes[] = {"10000", "100000", "1000000"};
    auto verdict = [](bool met) { return met ? "met" : "MISSED"; };
    std::printf("\nOne year through the tables command, file read and written, against SQLite on a database file\n");
    std::printf("(goal: at most 0.40 x SQLite on disk, folded, in wall time; CPU time beside it, as the machine may be busy)\n");
    std::printf("%-9s %-13s %21s %21s %12s %11s %7s %21s %10s\n", "records", "table file", "tables wall/CPU ms",
                "SQLite folded ms", "ratio wall", "ratio CPU", "goal", "SQLite steps ms", "ratio wall");
    for (const char* form : {"TablesCommand", "TablesCommandTextFile"}) {
      for (const char* n : sizes) {
        double a = time(form, n), b = time("SQLiteDiskFolded", n), c = time("SQLiteDiskSteps", n);
        double ac = cpu(form, n), bc = cpu("SQLiteDiskFolded", n), cc = cpu("SQLiteDiskSteps", n);
        if (a < 0 || b < 0) continue;
        std::printf("%-9s %-13s %10.1f / %8.1f %10.1f / %8.1f %7.2f/0.40 %11.2f %7s %10.1f / %8.1f %10.2f\n", n,
                    std::string(form) == "TablesCommand" ? "compact" : "text (older)", a, ac, b, bc, a / b, ac / bc,
                    verdict(a / b <= 0.4), c, cc, c > 0 ? a / c : 0.0);
      }
    }
    std::printf("\nThe same, the two years in turn (SideBySide): medians of each side's years, which met the same\n"
                "moments of the machine (goal: at most 0.40 x SQLite on disk, folded, in wall time)\n");
    std::printf("%-9s %21s %21s %12s %11s %7s\n", "records", "tables wall/CPU ms", "SQLite folded ms", "ratio wall",
                "ratio CPU", "goal");
    for (const char* n : sizes) {
      // "SideBySide/<n>/<what its options add>/<counter>"
      auto counter = [&](std::string_view name) {
        std::string key = "SideBySide/";
        key += n;
        key += '/';
        for (auto it = counters_.lower_bound(key); it != counters_.end() && it->first.starts_with(key); ++it) {
          std::string_view full = it->first;
          if (full.ends_with(name) && full[full.size() - name.size() - 1] == '/') return it->second;
        }
        return -1.0;
      };
      double a = counter("tables_ms"), ac = counter("tables_cpu_ms"), b = counter("sqlite_ms"), bc = counter("sqlite_cpu_ms");
      if (a < 0 || b <= 0) continue;
      std::printf("%-9s %10.1f / %8.1f %10.1f / %8.1f %7.2f/0.40 %11.2f %7s\n", n, a, ac, b, bc, a / b,
                  bc > 0 ? ac / bc : 0.0, verdict(a / b <= 0.4));
    }
    std::printf("\nTables kept in memory: table manager against SQLite in memory (no goal; for comparison)\n");
    std::printf("%-9s %18s %18s %7s %18s %7s\n", "records", "table manager ms", "SQLite folded ms", "ratio",
                "SQLite steps ms", "ratio");
    for (const char* n : sizes) {
      double a = time("TableManager", n), b = time("SQLiteMemoryFolded", n), c = time("SQLiteMemorySteps", n);
      if (a < 0 || b < 0) continue;
      std::printf("%-9s %18.2f %18.2f %7.2f %18.2f %7.2f\n", n, a, b, a / b, c, c > 0 ? a / c : 0.0);
    }
    std::printf("\nGrowth of the tables year per ten times the records (goal: linear, at most 12.5 x, a quarter over 10 x)\n");
    for (const char* form : {"TablesCommand", "TablesCommandTextFile"}) {
      for (int i = 0; i + 1 < 3; ++i) {
        double a = time(form, sizes[i]), b = time(form, sizes[i + 1]);
        double ac = cpu(form, sizes[i]), bc = cpu(form, sizes[i + 1]);
        if (a <= 0 || b <= 0) continue;
        std::printf("%-22s %7s -> %-7s  wall %6.1f x  CPU %6.1f x  %s\n", form, sizes[i], sizes[i + 1], b / a,
                    ac > 0 ? bc / ac : 0.0, verdict(b / a <= 12.5));
      }
    }
    std::printf("\nSelecting a wide table, growth per ten times the items (goal: linear, at most 12.5 x)\n");
    const char* widths[] = {"1000", "10000", "100000", "1000000"};
    for (int i = 0; i + 1 < 4; ++i) {
      double a = time("SelectWideTable", widths[i]), b = time("SelectWideTable", widths[i + 1]);
      if (a <= 0 || b <= 0) continue;
      std::printf("%7s -> %-7s items  %9.1f ms -> %9.1f ms  %6.1f x  %s\n", widths[i], widths[i + 1], a, b, b / a,
                  verdict(b / a <= 12.5));
    }
    std::printf("\nPeak memory of one tables year in a process of its own (goal: at most 3 x the table file written;\n"
                "judged on the year's own memory, the peak less what the process held before the year)\n");
    std::printf("%-9s %20s %12s %12s %10s %14s %7s\n", "records", "table file MiB", "peak MiB", "year's MiB",
                "peak/file", "year's/file", "goal");
    for (size_t n : {10000u, 100000u, 1000000u}) {
      if (time("TablesCommand", std::to_string(n).c_str()) < 0) continue;
      RestoreTable(n);
      double file = static_cast<double>(fs::file_size(TableFile(n)));
      long before = 0;
      long peak = PeakMemoryOfYear(n, &before);
      double written = static_cast<double>(fs::file_size(TableFile(n)));
      if (peak < 0) {
        std::printf("%-9zu the year failed in the child\n", n);
        continue;
      }
      double own = static_cast<double>(peak - before);
      std::printf("%-9zu %9.1f -> %7.1f %12.1f %12.1f %10.2f %9.2f/3.00 %7s\n", n, file / 1048576.0, written / 1048576.0,
                  static_cast<double>(peak) / 1048576.0, own / 1048576.0, static_cast<double>(peak) / written,
                  own / written, verdict(own <= 3 * written));
    }
  }

 private:
  std::map<std::string, double> times_, cpu_, counters_;
};

}  // namespace

int main(int argc, char** argv) try {
  // The benchmark's folders are its own, in the temporary folder, reached
  // through a drive map of its own (the Interpreter's W:): the temporary
  // folder may lie on no drive VARNELL_DRIVES maps.
  platform::files::SetDriveMap(platform::files::DriveMap());
  if (argc == 4 && std::string(argv[1]) == "--make-workspace") {
    const auto records = platform::rt::ReadWhole(argv[2], 0, LLONG_MAX);
    if (!records) {
      std::fprintf(stderr, "bench_tables: \"%s\" is no count of records\n", argv[2]);
      return 2;
    }
    MakeWorkspace(static_cast<size_t>(*records), argv[3]);
    return 0;
  }
  if (argc == 4 && std::string(argv[1]) == "--year-in-child") {
    long before = Memory("VmRSS:");
    Interpreter interpreter{fs::path(argv[2])};
    if (!interpreter.Tables(kYearWork, std::size(kYearWork))) return 1;
    std::FILE* out = std::fopen(argv[3], "w");
    if (!out) return 1;
    std::fprintf(out, "%ld %ld\n", PeakMemory(), before);
    return std::fclose(out) == 0 ? 0 : 1;
  }
  if (int status = varnell::benchmarks::ReadBenchmarkOptions(argc, argv, VARNELL_BENCHMARK_NAME, VARNELL_BENCHMARK_ABOUT);
      status >= 0)
    return status;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  for (size_t n : {10000u, 100000u, 1000000u}) {
    std::error_code ec;
    fs::remove_all(fs::temp_directory_path() / ("varnell-bench-tables-" + std::to_string(::getpid()) + "-" + std::to_string(n)), ec);
  }
  return 0;
} catch (const std::exception& e) {  // boundary: program top
  std::fprintf(stderr, "bench_tables: %s\n", e.what());
  return 1;
}
