#pragma once
// The menu of the erosion suite: starts the hillslope wizard, the road
// wizard and (through the data-directory dialog) the sediment-delivery menu,
// and opens the suite's help document. It holds no state of its own.

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Picture.h"

namespace tributa {

class frmSplash_SP : public platform::ui::Form {
 public:
  frmSplash_SP();

  platform::ui::Frame Frame1{this, "Frame1"};
  platform::ui::PictureBox Picture1{this, "Picture1"};
  platform::ui::Label Label1{this, "Label1"};  // the suite's name
  platform::ui::CommandButton HSP_Cmd{this, "HSP_Cmd"};
  platform::ui::Label Label2{this, "Label2"};
  platform::ui::CommandButton SPRE_Cmd{this, "SPRE_Cmd"};
  platform::ui::Label Label3{this, "Label3"};
  platform::ui::CommandButton SD_cmd{this, "SD_cmd"};
  platform::ui::Label Label4{this, "Label4"};
  platform::ui::CommandButton ST_Cmd{this, "ST_Cmd"};
  platform::ui::Label Label5{this, "Label5"};
  platform::ui::CommandButton Help_cmd{this, "Help_cmd"};
  platform::ui::CommandButton Cancel_cmd{this, "Cancel_cmd"};

  // A key that reaches the form itself (the buttons take the keys while
  // they have the focus) closes the menu.
  void Form_KeyPress(int& KeyAscii) override;

 private:
  void HSP_Cmd_Click();
  void SPRE_Cmd_Click();
  void SD_cmd_Click();
  void Help_cmd_Click();
  void Cancel_cmd_Click();
};

}  // namespace tributa
