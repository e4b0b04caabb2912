#pragma once
// The cumulative display: writes the cumulative table to "<table>.txt" in
// the data directory and shows it in a grid; Export Table opens the export
// dialog on it.

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"

namespace tributa {

class Acc_frm : public platform::ui::Form {
 public:
  Acc_frm();

  platform::ui::MSFlexGrid MSFlexGrid1{this, "MSFlexGrid1"};
  platform::ui::Label Export_lbl{this, "Export_lbl"};
  platform::ui::CommandButton Export_Cmd{this, "Export_Cmd"};
  platform::ui::CommandButton Cancel_Cmd{this, "Cancel_Cmd"};

 protected:
  void Form_Load() override;

 private:
  void Export_Cmd_Click();
  void Cancel_Cmd_Click();
};

}  // namespace tributa
