// The cost of showing a form on the screen: a form larger than any of the
// programs' (160 controls and a grid of 30 x 8 cells) loaded, shown and given
// its widgets; and bringing a shown form up to date after a change. The goal
// is well under one frame (16 ms) for the first, far less for the second.
// Without a display it runs on Qt's offscreen platform.

#include <benchmark/benchmark.h>

#include "BenchmarkOptions.h"

#include <QApplication>
#include <chrono>
#include <cstdlib>

#include "platform/ui/Ui.h"
#include "platform/ui/qt/QtDisplay.h"

namespace platform::ui {
namespace {

class LargestForm : public Form {
 public:
  LargestForm() : Form("LargestForm") {
    SetCaption("Largest form");
    Move(0, 0, 12000, 9000);
    int i = 0;
    for (auto& t : Txt) t.Move(120, 120 + 300 * i++, 1500, 285), t.SetText("text");
    i = 0;
    for (auto& l : Lbl) l.Move(1800, 120 + 300 * i++, 1500, 255), l.SetCaption("&Label");
    i = 0;
    for (auto& b : Cmd) b.Move(3480, 120 + 420 * i++, 1215, 375), b.SetCaption("OK");
    i = 0;
    for (auto& c : Cbo) {
      c.Move(4900, 120 + 360 * i++, 1800, 315);
      c.AddItem("COVERAGE");
      c.AddItem("GRID");
    }
    i = 0;
    for (auto& k : Chk) k.Move(6900, 120 + 300 * i++, 1500, 255), k.SetCaption("Check");
    i = 0;
    for (auto& o : Opt) o.Move(8500, 120 + 300 * i++, 1500, 255), o.SetCaption("Option");
    Lst.Move(120, 6200, 3000, 1500);
    for (int n = 0; n < 100; ++n) Lst.AddItem("entry " + std::to_string(n));
    Grd.Move(3300, 6200, 8000, 2200);
    Grd.SetRows(30);
    Grd.SetCols(8);
    for (int r = 0; r < 30; ++r)
      for (int c = 0; c < 8; ++c) Grd.SetTextMatrix(r, c, std::to_string(r * c));
  }
  ControlArray<TextBox> Txt{this, "Txt", 20};
  ControlArray<Label> Lbl{this, "Lbl", 20};
  ControlArray<CommandButton> Cmd{this, "Cmd", 14};
  ControlArray<ComboBox> Cbo{this, "Cbo", 16};
  ControlArray<CheckBox> Chk{this, "Chk", 20};
  ControlArray<OptionButton> Opt{this, "Opt", 20};
  ListBox Lst{this, "Lst"};
  MSFlexGrid Grd{this, "Grd"};
};

constexpr double kFrameMs = 16;

void ShowWithWidgets(benchmark::State& state) {
  qt::QtDisplay display(qt::QtDisplay::Role::DisplayOnly);
  double total = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    auto& f = Forms::Get<LargestForm>();
    f.Show();
    display.Refresh();
    benchmark::DoNotOptimize(display.WindowOf(f));
    total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.PauseTiming();
    Forms::DiscardAll();
    display.Refresh();
    state.ResumeTiming();
  }
  // The time to show the form against the goal: one frame of 16 ms.
  double ms = state.iterations() ? total / state.iterations() : 0;
  state.counters["ms_per_show"] = ms;
  state.counters["share_of_16ms_frame"] = ms / kFrameMs;
}
BENCHMARK(ShowWithWidgets)->Unit(benchmark::kMillisecond);

void RefreshAfterAChange(benchmark::State& state) {
  qt::QtDisplay display(qt::QtDisplay::Role::DisplayOnly);
  auto& f = Forms::Get<LargestForm>();
  f.Show();
  display.Refresh();
  int n = 0;
  for (auto _ : state) {
    f.Txt[0].SetText(std::to_string(++n));
    display.Refresh();
  }
  Forms::DiscardAll();
  display.Refresh();
}
BENCHMARK(RefreshAfterAChange)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace platform::ui

int main(int argc, char** argv) {
  if (!std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  if (int status = varnell::benchmarks::ReadBenchmarkOptions(argc, argv, VARNELL_BENCHMARK_NAME, VARNELL_BENCHMARK_ABOUT);
      status >= 0)
    return status;
  QApplication app(argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
