#pragma once
// The Flowshift entry screen: what the module does. Continue leads to the
// first wizard page; Close returns to the main menu.

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Picture.h"

namespace tributa {

class frmSplash_flow : public platform::ui::Form {
 public:
  frmSplash_flow();

  platform::ui::Frame Frame1{this, "Frame1"};
  platform::ui::Label lblCompanyProduct{this, "lblCompanyProduct"};
  platform::ui::Label Label1{this, "Label1"};
  platform::ui::Label Label2{this, "Label2"};
  platform::ui::Image Image1{this, "Image1"};
  platform::ui::CommandButton Continue_Cmd{this, "Continue_Cmd"};
  platform::ui::CommandButton Cancel_Cmd{this, "Cancel_Cmd"};

 protected:
  void Form_QueryUnload(int& Cancel, int UnloadMode) override;

 private:
  void Continue_Cmd_Click();
  void Cancel_Cmd_Click();
};

}  // namespace tributa
