#pragma once
// The start-up splash. A key press or a click on it leads to the main menu.

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Picture.h"

namespace tributa {

class frmSplash : public platform::ui::Form {
 public:
  frmSplash();

  platform::ui::Frame Frame1{this, "Frame1"};
  platform::ui::Label Label4{this, "Label4"};
  platform::ui::Label Label6{this, "Label6"};
  platform::ui::Label lblCompanyProduct{this, "lblCompanyProduct"};
  platform::ui::Label lblVersion{this, "lblVersion"};
  platform::ui::Label Label7{this, "Label7"};
  platform::ui::Image imgLogo{this, "imgLogo"};

  // A key press on the splash (it has no control that takes the focus, so
  // its keys come to the form).
  void Form_KeyPress(int& KeyAscii) override;

 private:
  void ShowMenu(bool unload);
};

}  // namespace tributa
