#pragma once
// Unloads an INFO table into a comma-delimited text file through the table
// manager, then returns to the form that opened it (named by the Tag:
// "Tributa_frm", "Acc_frm" or "Display_SPResults_frm").

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

namespace tributa {

class Export_frm : public platform::ui::Form {
 public:
  Export_frm();

  platform::ui::Label Label1{this, "Label1"};
  platform::ui::Label Label2{this, "Label2"};
  platform::ui::TextBox Export_From_Txt{this, "Export_From_Txt"};
  platform::ui::Label Label3{this, "Label3"};
  platform::ui::TextBox Export_To_Txt{this, "Export_To_Txt"};
  platform::ui::Label Label4{this, "Label4"};
  platform::ui::TextBox Path_txt{this, "Path_txt"};
  platform::ui::CommandButton OK_Cmd{this, "OK_Cmd"};
  platform::ui::CommandButton Cancel_Cmd{this, "Cancel_Cmd"};

 protected:
  void Form_Load() override;

 private:
  void OK_Cmd_Click();
  void Cancel_Cmd_Click();
  void ReturnByTag();
};

}  // namespace tributa
