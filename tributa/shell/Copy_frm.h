#pragma once
// Copies a coverage from one workspace to another through the interpreter,
// since a coverage cannot be copied file by file.

#include <string>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

namespace tributa {

class Copy_frm : public platform::ui::Form {
 public:
  Copy_frm();

  platform::ui::Label Label2{this, "Label2"};
  platform::ui::TextBox Copy_path_from_txt{this, "Copy_path_from_txt"};
  platform::ui::Label Label3{this, "Label3"};
  platform::ui::TextBox Copy_Path_To_txt{this, "Copy_Path_To_txt"};
  platform::ui::CommandButton OK_Cmd{this, "OK_Cmd"};
  platform::ui::CommandButton Cancel_Cmd{this, "Cancel_Cmd"};

 private:
  void OK_Cmd_Click();
  void Cancel_Cmd_Click();
  void ReturnToMenu();

  // Taken from the boxes when they lose the focus.
  std::string source_;
  std::string target_;
};

}  // namespace tributa
