// A Flowshift run over 10,000 activity polygons in 100 watersheds and 30
// years, on the Vmac engine, through the program's own path: the
// interpreter object created by class identifier, every command through the
// gateway. The engine is wrapped so that the time spent inside it is
// counted; outside_share is the rest of the run's time (the program, the
// automation layer and the string lists) as a share of the whole.
//
//   bench_flow --benchmark_counters_tabular=true
//
// At the end it prints the share of each run against its goal (under 1 %
// with 10,000 polygons).
//
// peak_rss_MB is the process's peak resident memory so far.

#include <benchmark/benchmark.h>

#include "BenchmarkOptions.h"
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>

#include "platform/com/Library.h"
#include "platform/files/Paths.h"
#include "platform/interp/Engine.h"
#include "platform/registry/Registry.h"
#include "platform/strings/VaskStrings.h"
#include "platform/workspace/Table.h"
#include "platform/workspace/Workspace.h"
#include "platform/workspace/WriteDoor.h"
#include "flow/FlowModel.h"
#include "shell/Gateway.h"
#include "shell/Globals.h"

namespace {

namespace fs = std::filesystem;
namespace ws = platform::workspace;
using Clock = std::chrono::steady_clock;

// ru_maxrss counts kilobytes on Linux, so dividing by 1024 gives megabytes (524288 gives 512.0);
// it is the peak so far, never the current size.
double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

// The Vmac engine, timed.
class TimedEngine : public platform::interp::Engine {
 public:
  // The wrapper owns the engine made for "vmac" and forwards each call to it, so the code under
  // test sees an ordinary engine.
  TimedEngine() : inner_(platform::interp::MakeEngine("vmac")) {}
  double Seconds() const { return seconds_; }
  // BM_FlowRun calls this just before resuming timing, so the seconds read afterwards cover only
  // RunFlowModel's calls into the engine.
  void Reset() { seconds_ = 0; }

  // Each override runs the inner call inside a Timer, so seconds_ grows by that call's time even
  // when the call throws, because the Timer's destructor still runs while the stack unwinds.
  platform::interp::CommandResult Execute(std::string_view line) override {
    Timer t(seconds_);
    return inner_->Execute(line);
  }
  void PushString(std::string_view line) override {
    Timer t(seconds_);
    inner_->PushString(line);
  }
  std::optional<std::string> GetVariable(std::string_view name) override {
    Timer t(seconds_);
    return inner_->GetVariable(name);
  }
  std::optional<std::string> GetProperty(std::string_view name) override {
    Timer t(seconds_);
    return inner_->GetProperty(name);
  }
  std::optional<std::vector<std::string>> GetList(platform::interp::ListKind kind,
                                                  std::string_view arguments) override {
    Timer t(seconds_);
    return inner_->GetList(kind, arguments);
  }

 private:
  // Adds the steady-clock time between its construction and its destruction to the total it refers
  // to; that total must outlive it.
  struct Timer {
    explicit Timer(double& total) : total_(total), start_(Clock::now()) {}
    ~Timer() { total_ += std::chrono::duration<double>(Clock::now() - start_).count(); }
    double& total_;
    Clock::time_point start_;
  };
  std::unique_ptr<platform::interp::Engine> inner_;
  // Keeps growing across calls until Reset, so one iteration's figure needs a Reset first.
  double seconds_ = 0;
};

// decimals defaults to 0, which is what the 'B' and 'C' items below rely on.
ws::Item ItemOf(const char* name, int width, int outputWidth, char type, int decimals = 0) {
  ws::Item item;
  item.name = name;
  item.width = width;
  item.outputWidth = outputWidth;
  item.type = type;
  item.decimals = decimals;
  return item;
}

// The clipped activity coverage as the watershed step leaves it, and the
// activity-effect table as the editors leave it.
void MakeWorkspace(const fs::path& folder, int activities) {
  // Clears what the previous iteration left, because every run must start from the same untouched
  // coverage.
  fs::remove_all(folder);
  ws::Workspace workspace = ws::Workspace::Create(folder);
  auto door = ws::WriteDoor::NewDataset(folder / "tmp_ACT", ws::DatasetKind::Coverage, "tmp_ACT");
  ws::Coverage cover = ws::Coverage::Create(door, ws::Extent{0, 0, 100000, 100000});
  ws::Table pat;
  for (const ws::Item& item :
       {ItemOf("AREA", 8, 18, 'F', 5), ItemOf("PERIMETER", 8, 18, 'F', 5), ItemOf("TMP_ACT#", 4, 5, 'B'),
        ItemOf("TMP_ACT-ID", 4, 5, 'B'), ItemOf("YEAR", 4, 5, 'B'), ItemOf("TYPE", 10, 10, 'C'),
        ItemOf("WS_ID", 4, 5, 'B'), ItemOf("AREA_WS", 4, 12, 'F', 3)}) {
    pat.AddItem(item);
  }
  // The fixed seed gives every iteration and every run the same polygons, so the runs can be
  // compared.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> year(1971, 2000), watershed(1, 100), type(0, 2);
  std::uniform_real_distribution<double> area(5000, 200000);
  const char* types[] = {"fire", "harvest", "thinning"};
  for (int i = 0; i < activities; ++i) {
    // Values are set by column position, in the order the items were added: 0 AREA, 2 and 3 the
    // two numbers, 4 YEAR, 5 TYPE, 6 WS_ID.
    size_t r = pat.AddRecord();
    pat.SetNumber(r, 0, area(random));
    pat.SetNumber(r, 1, 2000);
    pat.SetNumber(r, 2, i + 1);
    pat.SetNumber(r, 3, i + 1);
    pat.SetNumber(r, 4, year(random));
    pat.SetValue(r, 5, types[type(random)]);
    int ws = watershed(random);
    pat.SetNumber(r, 6, ws);
    pat.SetNumber(r, 7, 1.0e8);
  }
  cover.WriteTable(door, "pat", pat);
  door.Publish();

  ws::Table effects;
  for (const ws::Item& item : {ItemOf("TYPE", 10, 10, 'C'), ItemOf("FREQUENCY", 4, 5, 'B'),
                               ItemOf("SUM-AREA", 8, 18, 'F', 5), ItemOf("D_FLOW", 4, 8, 'F', 2),
                               ItemOf("HYD_REC", 4, 4, 'F', 1), ItemOf("YR_REC", 4, 6, 'F', 1)}) {
    effects.AddItem(item);
  }
  const double change[] = {35, 20, 8}, recovery[] = {5, 10, 15};
  // Only TYPE, D_FLOW and HYD_REC are filled in; FREQUENCY, SUM-AREA and YR_REC keep whatever a
  // new record holds.
  for (int t = 0; t < 3; ++t) {
    size_t r = effects.AddRecord();
    effects.SetValue(r, 0, types[t]);
    effects.SetNumber(r, 3, change[t]);
    effects.SetNumber(r, 4, recovery[t]);
  }
  workspace.WriteInfoTable(ws::WriteDoor::NewTable(folder / "dflow.tmp", "dflow.tmp"), "dflow.tmp", effects);
}

void BM_FlowRun(benchmark::State& state) {
  const int activities = static_cast<int>(state.range(0));
  // The process id in the name keeps two benchmark processes from sharing a folder.
  const fs::path dir = fs::temp_directory_path() / ("bench-flow-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  platform::files::DriveMap map;
  // Drive D points at this folder, so the program's "D:\ws" below resolves to dir/ws, where
  // MakeWorkspace builds the data.
  map.SetDrive('D', dir);
  platform::files::SetDriveMap(map);
  platform::registry::Registry::SetDefaultFile(dir / "registry.txt");
  platform::com::ServerLibrary(fs::path(VARNELL_LIB_DIR) / "libvask.so").RegisterServer();
  platform::strings::RegisterVaskStrings();
  auto engine = std::make_shared<TimedEngine>();
  platform::interp::ScopedEngine hook(engine);

  using namespace tributa;
  double engineSeconds = 0, totalSeconds = 0;
  int64_t rows = 0;
  for (auto _ : state) {
    // The workspace is rebuilt and the globals are set with timing paused, so the reported time
    // covers RunFlowModel alone.
    state.PauseTiming();
    MakeWorkspace(dir / "ws", activities);
    ResetGlobals();
    DataDir = "D:\\ws";
    CurCover = "tmp_ACT";
    ActYearItem = "YEAR";
    ClassItem = "TYPE";
    WsItem = "WS_ID";
    WsItemWidth = 4;
    WsItemOutWidth = 5;
    WsItemType.assign(1, 'B');  // not = "B": a false -Wrestrict warning from GCC 12 in optimised builds
    WsItemDecimals = 0;
    FlowResultsTbl = "results.tbl";
    YearBegin = 1971;
    YearEnd = 2000;
    ByPercent = true;
    // The watershed step has left the interpreter in the data directory.
    RunVmacCommand("workspace " + DataDir + "\\");
    engine->Reset();
    state.ResumeTiming();

    // A clock of its own makes totalSeconds span exactly the calls that engineSeconds measures,
    // which the share needs.
    const auto start = Clock::now();
    RunFlowModel();
    totalSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    engineSeconds += engine->Seconds();

    state.PauseTiming();
    // Only the last iteration's row count survives to the counter.
    rows = static_cast<int64_t>(ws::Workspace(dir / "ws").ReadInfoTable("results.tbl").Rows());
    state.ResumeTiming();
  }
  ResetGlobals();
  state.counters["result_rows"] = static_cast<double>(rows);
  // For example, 9.95 s in the engine out of 10 s in all gives 0.005, shown as 0.50 %; the guard
  // keeps a zero total from dividing.
  state.counters["outside_share"] = totalSeconds > 0 ? 1.0 - engineSeconds / totalSeconds : 0;
  state.counters["peak_rss_MB"] = PeakMegabytes();
  // This removes the registry file and the workspace with the folder.
  fs::remove_all(dir);
}

// There are three iterations of each size; the 10000 run is the one the reporter judges.
BENCHMARK(BM_FlowRun)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Prints the program's own share of each run against its goal at the end.
class ShareReporter : public benchmark::ConsoleReporter {
 public:
  // Keeps the share, wall time and CPU time of each run that has the counter before the console
  // prints it, so that Finalize can list them all at the end.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs) {
      auto share = run.counters.find("outside_share");
      if (share != run.counters.end())
        shares_.push_back({run.benchmark_name(), share->second.value, run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()});
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nFlowshift run over 30 years: the program's own share of the run's time, outside the engine\n"
                "(goal: under 1 %% with 10,000 polygons)\n");
    std::printf("%-34s %12s %12s %16s %8s\n", "run", "wall ms", "CPU ms", "own share", "goal");
    for (const auto& s : shares_) {
      // Only names containing "/10000/", such as "BM_FlowRun/10000/iterations:3", are judged; the
      // 1000 run shows "-".
      bool goal = s.name.find("/10000/") != std::string::npos;
      // The share is printed as a percentage beside the 1 % goal: 0.004 prints as 0.40 %/1 %.
      std::printf("%-34s %12.1f %12.1f %9.2f %%/1 %% %8s\n", s.name.c_str(), s.wall, s.cpu, 100 * s.share,
                  goal ? (s.share < 0.01 ? "met" : "MISSED") : "-");
    }
  }

 private:
  struct Share {
    std::string name;
    double share, wall, cpu;
  };
  std::vector<Share> shares_;
};

}  // namespace

// This works like the plain benchmark main, but it hands the runs to ShareReporter so that the
// table of shares follows the console output.
int main(int argc, char** argv) {
  if (int status = varnell::benchmarks::ReadBenchmarkOptions(argc, argv, VARNELL_BENCHMARK_NAME, VARNELL_BENCHMARK_ABOUT);
      status >= 0)
    return status;
  ShareReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
