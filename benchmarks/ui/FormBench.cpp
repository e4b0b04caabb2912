// The cost of the form model: creating, loading and unloading a form of 50
// controls with bound handlers (a typical tool form), and of a click through
// the scripted user. The goal is well under a millisecond per form.

#include <benchmark/benchmark.h>

#include "platform/ui/Ui.h"

namespace {

using namespace platform::ui;

class FiftyControls : public Form {
 public:
  FiftyControls() : Form("FiftyControls") {
    SetCaption("Fifty controls");
    for (auto& t : Txt) {
      t.SetText("text");
      t.Change = [this] { ++changes; };
    }
    for (auto& l : Lbl) l.SetCaption("Label");
    for (auto& b : Cmd) {
      b.SetCaption("OK");
      b.Click = [this] { ++clicks; };
    }
    for (auto& c : Cbo) {
      c.AddItem("COVERAGE");
      c.AddItem("GRID");
      c.Click = [this] { ++clicks; };
    }
    for (auto& k : Chk) k.SetCaption("Check");
  }
  int changes = 0;
  int clicks = 0;
  ControlArray<TextBox> Txt{this, "Txt", 20};
  ControlArray<Label> Lbl{this, "Lbl", 10};
  ControlArray<CommandButton> Cmd{this, "Cmd", 10};
  ControlArray<ComboBox> Cbo{this, "Cbo", 5};
  ControlArray<CheckBox> Chk{this, "Chk", 5};

 protected:
  void Form_Load() override { Txt[0].SetText("loaded"); }
};

void CreateLoadUnload(benchmark::State& state) {
  for (auto _ : state) {
    FiftyControls& f = Forms::Get<FiftyControls>();
    benchmark::DoNotOptimize(f.Controls().size());
    Unload(f);
  }
}
BENCHMARK(CreateLoadUnload)->Unit(benchmark::kMicrosecond);

void ShowTypeAndClick(benchmark::State& state) {
  ScriptedUser user;
  FiftyControls& f = Forms::Get<FiftyControls>();
  f.Show();
  for (auto _ : state) {
    user.Type(f.Txt[3], "ab");
    user.Click(f.Cmd[2]);
  }
  Forms::DiscardAll();
}
BENCHMARK(ShowTypeAndClick)->Unit(benchmark::kMicrosecond);

}  // namespace
