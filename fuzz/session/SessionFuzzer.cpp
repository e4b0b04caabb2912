// Fuzzes the session player: any session file plays or stops at a line with
// its number (exit status 1 and a report), never a crash. It plays on a small
// form with every kind of control the player acts on and a modal dialog.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "platform/ui/Clipboard.h"
#include "platform/ui/SessionPlayer.h"
#include "platform/ui/Ui.h"

namespace platform::ui {
namespace {

class Fuzz_frm : public Form {
 public:
  Fuzz_frm() : Form("Fuzz_frm") {
    SetCaption("Fuzz");
    Kind_Combo.SetStyle(vbComboDropdownList);
    Kind_Combo.AddItem("fire");
    Kind_Combo.AddItem("harvest");
    Free_Combo.AddItem("one");
    Names_Lst.AddItem("a");
    Names_Lst.AddItem("b");
    Grid.SetCols(3);
    Grid.SetRows(3);
    Grid.KeyPress = [this](int& ascii) { Grid.SetText(Grid.Text() + static_cast<char>(ascii)); };
    Locked_Cmd.SetEnabled(false);
    Hidden_Txt.SetVisible(false);
    Go_Cmd.Click = [this] {
      if (Name_Txt.Text().empty()) {
        MsgBox("Enter a name.", vbExclamation, "Fuzz");
        return;
      }
      Forms::GetByName("Fuzz_dlg").Show(vbModal, this);
    };
    Quit_Cmd.Click = [] {
      if (MsgBox("Quit?", vbYesNo + vbQuestion, "Fuzz") == vbYes) End();
    };
  }
  TextBox Name_Txt{this, "Name_Txt"};
  TextBox Hidden_Txt{this, "Hidden_Txt"};
  CommandButton Go_Cmd{this, "Go_Cmd"};
  CommandButton Locked_Cmd{this, "Locked_Cmd"};
  ComboBox Kind_Combo{this, "Kind_Combo"};
  ComboBox Free_Combo{this, "Free_Combo"};
  ListBox Names_Lst{this, "Names_Lst"};
  MSFlexGrid Grid{this, "Grid"};
  CheckBox Done_Chk{this, "Done_Chk"};
  OptionButton One_Opt{this, "One_Opt"};
  Label Result_Lbl{this, "Result_Lbl"};
  CommandButton Quit_Cmd{this, "Quit_Cmd"};
};
VARNELL_REGISTER_FORM(Fuzz_frm)

class Fuzz_dlg : public Form {
 public:
  Fuzz_dlg() : Form("Fuzz_dlg") {
    OK_Cmd.SetDefault(true);
    OK_Cmd.Click = [this] {
      Forms::Get<Fuzz_frm>().Result_Lbl.SetCaption(Answer_Txt.Text());
      Unload(*this);
    };
    Cancel_Cmd.SetCancel(true);
    Cancel_Cmd.Click = [this] { Hide(); };
  }
  TextBox Answer_Txt{this, "Answer_Txt"};
  CommandButton OK_Cmd{this, "OK_Cmd"};
  CommandButton Cancel_Cmd{this, "Cancel_Cmd"};
};
VARNELL_REGISTER_FORM(Fuzz_dlg)

}  // namespace
}  // namespace platform::ui

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace platform::ui;
  if (size > 4096) return 0;
  std::ostringstream out, err;
  int status;
  {
    SessionPlayer player(out, err);
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    status = player.Play(in, "fuzz", [] { Forms::Get<Fuzz_frm>().Show(); });
  }
  Forms::DiscardAll();
  // The clipboard outlives the forms: what one input copied must not reach the next.
  Clipboard::Clear();
  if (status != 0 && status != 1) __builtin_trap();
  if (status == 1 && err.str().empty()) __builtin_trap();
  return 0;
}
