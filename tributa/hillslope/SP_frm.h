#pragma once
// Page 1 of the hillslope wizard: the data directory, then the area of
// interest — the watershed coverage, its identifying item and optionally one
// watershed (none means all). The choices go into WsCover, WsItem and
// WsName; Continue leads to page 2.

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Lists.h"
#include "platform/ui/Picture.h"

namespace tributa {

class SP_frm : public platform::ui::Form {
 public:
  SP_frm();

  platform::ui::CommandButton Nav_cmd{this, "Nav_cmd"};
  platform::ui::Label Label6{this, "Label6"};
  platform::ui::ListBox Cover_List3{this, "Cover_List3"};
  platform::ui::Label Label7{this, "Label7"};
  platform::ui::ListBox WS_Item_List{this, "WS_Item_List"};
  platform::ui::Label Label8{this, "Label8"};
  platform::ui::ListBox WS_Name_List{this, "WS_Name_List"};
  platform::ui::CommandButton Continue_Cmd{this, "Continue_Cmd"};
  platform::ui::CommandButton Cancel_cmd{this, "Cancel_cmd"};
  platform::ui::Image Image1{this, "Image1"};

 protected:
  void Form_Load() override;
  void Form_QueryUnload(int& Cancel, int UnloadMode) override;

 private:
  void Nav_cmd_Click();
  void Cover_List3_Click();
  void WS_Item_List_Click();
  void WS_Name_List_Click();
  void Continue_Cmd_Click();
  void Cancel_cmd_Click();
};

}  // namespace tributa
