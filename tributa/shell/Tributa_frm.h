#pragma once
// The main menu: opens the erosion suite, the Flowshift module and the two
// utilities (copy a coverage, export an INFO table), and at Quit (or its
// close box) deletes what the run lists say the program made
// (shell/WorkNames.h) and ends the program.

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Picture.h"

namespace tributa {

class Tributa_frm : public platform::ui::Form {
 public:
  Tributa_frm();

  platform::ui::CommandButton SP_Cmd{this, "SP_Cmd"};
  platform::ui::CommandButton Flow_Cmd{this, "Flow_Cmd"};
  platform::ui::CommandButton Copy_Cmd{this, "Copy_Cmd"};
  platform::ui::CommandButton Export_Cmd{this, "Export_Cmd"};
  platform::ui::CommandButton Quit_Cmd{this, "Quit_Cmd"};
  platform::ui::Label Label1{this, "Label1"};
  platform::ui::Label Label3{this, "Label3"};
  platform::ui::Label Label2{this, "Label2"};
  platform::ui::Label Label5{this, "Label5"};
  platform::ui::Label Label6{this, "Label6"};
  platform::ui::Image Image1{this, "Image1"};
  platform::ui::Line Line1{this, "Line1"};

  // A model page gives control back: the menu is usable again and in front.
  void TakeBackControl();

 protected:
  void Form_Load() override;
  void Form_QueryUnload(int& Cancel, int UnloadMode) override;

 private:
  void SP_Cmd_Click();
  void Flow_Cmd_Click();
  void Copy_Cmd_Click();
  void Export_Cmd_Click();
  void Quit_Cmd_Click();
};

// Called before DataDir becomes `folder`: the directory left is kept in
// EarlierDataDirs, so that Quit cleans it too.
void NoteDataDirChange(const std::string& folder);

// Shows a form of a model by its name, modeless. A form that this build
// lacks is reported in a message box, and the result is false.
bool ShowModelForm(std::string_view name);

}  // namespace tributa
