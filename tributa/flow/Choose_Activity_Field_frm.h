#pragma once
// Asks for the item of the activity coverage that holds the activity type
// (ClassItem), then opens the effect editor of the chosen type of
// calculation: percent (Activity_frm) or absolute (Abs_Activity_frm).

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Lists.h"

namespace tributa {

class Choose_Activity_Field_frm : public platform::ui::Form {
 public:
  Choose_Activity_Field_frm();

  platform::ui::Label Act_Field_lbl{this, "Act_Field_lbl"};
  platform::ui::ListBox Act_Item_List{this, "Act_Item_List"};
  platform::ui::CommandButton OK_cmd{this, "OK_cmd"};
  platform::ui::CommandButton Cancel_cmd{this, "Cancel_cmd"};

 protected:
  void Form_Load() override;
  void Form_QueryUnload(int& Cancel, int UnloadMode) override;

 private:
  void Act_Item_List_Click();
  void OK_cmd_Click();
  void Cancel_cmd_Click();
};

}  // namespace tributa
