// The cost of the form model: creating, loading and unloading a form of 50
// controls with bound handlers (a typical tool form), and of a click through
// the scripted user. The goal is well under a millisecond per form.
// And typing into a tool's field: 64 KB to 1 MB typed key by key, each key
// mirrored into the field's grid cell as a tool's field mirrors it
// (ctlBatch::EditCurrentCell): a key costs what it changes, so the time per
// KB stays the same whatever the length (the complexity is reported; the
// goal is linear, under 2 s for 1 MB in an optimised build).

#include <benchmark/benchmark.h>

#include <string>

#include "platform/batchgrid/ctlBatch.h"
#include "platform/ui/Ui.h"

namespace platform::ui {
namespace {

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

class ToolField : public Form {
 public:
  ToolField() : Form("ToolField") {
    Grid.Setcolcount(2);
    Grid.Setcolcaptions("Input\r\nOutput");
    Grid.Setdefvalues("\r\n");
    Grid.InitGrid();
    Field.Change = [this] {
      if (const auto& edit = Field.LastEdit())
        Grid.EditCurrentCell(kOutput, *edit, Field.Text());
      else
        Grid.SetCurrentCell(kOutput, Field.Text());
    };
  }
  static constexpr platform::batchgrid::GridColumn kOutput = platform::batchgrid::ColumnAt(2);
  platform::batchgrid::ctlBatch Grid{this, "Grid"};
  TextBox Field{this, "Field"};
};

void TypeIntoAToolField(benchmark::State& state) {
  const std::string text(static_cast<std::size_t>(state.range(0)) * 1024, 'x');
  ScriptedUser user;
  ToolField& f = Forms::Get<ToolField>();
  f.Show();
  for (auto _ : state) {
    user.TypeOver(f.Field, text);
    if (f.Grid.GetCell(1, ToolField::kOutput).size() != text.size()) state.SkipWithError("the cell lost keys");
  }
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
  Forms::DiscardAll();
}
BENCHMARK(TypeIntoAToolField)->RangeMultiplier(4)->Range(64, 1024)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

}  // namespace platform::ui
