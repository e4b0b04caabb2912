#pragma once
// The watershed chooser: the watershed coverage, its identifying item and
// one watershed value (none means all). It answers through WsCover, WsItem,
// WsName and the four parts of the item's INFO definition; for Flowshift it
// then clips the current coverage to the watershed. The caller names itself
// through the Tag: "flow" or "SPRE".

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Lists.h"
#include "platform/ui/Picture.h"

namespace tributa {

class Choose_WS_frm : public platform::ui::Form {
 public:
  Choose_WS_frm();

  platform::ui::Label Label1{this, "Label1"};
  platform::ui::ListBox Cover_list{this, "Cover_list"};
  platform::ui::Label Label2{this, "Label2"};
  platform::ui::ListBox Item_List{this, "Item_List"};
  platform::ui::Label Label3{this, "Label3"};
  platform::ui::ListBox WS_List{this, "WS_List"};
  platform::ui::CommandButton OK_cmd{this, "OK_cmd"};
  platform::ui::CommandButton Cancel_cmd{this, "Cancel_cmd"};
  platform::ui::Image Image1{this, "Image1"};

 protected:
  void Form_Activate() override;

 private:
  void Cover_list_Click();
  void Item_List_Click();
  void WS_List_GotFocus();
  void WS_List_Click();
  void WS_List_DblClick();
  void OK_cmd_Click();
  void Cancel_cmd_Click();
};

// Reads the INFO definition of WsItem ("width,output width,type,decimals")
// into WsItemWidth, WsItemOutWidth, WsItemType and WsItemDecimals. False,
// with nothing changed, when the answer does not have those four fields.
bool ParseWsItemDefinition(const std::string& definition);

// Clips the current coverage (CurCover) to the chosen watershed or
// watersheds: tmp_WS holds the watershed(s) with their area in area_WS, and
// tmp_ACT the current coverage intersected with it. When CurCover is the
// output of an earlier clip ("tmp_ACT"), the coverage clipped then
// (UnclippedCover) is clipped again. Sets UnclippedCover to the coverage as
// chosen, CurCover to "tmp_ACT", and counts the clip in ClipCount. Names
// that the interpreter would not accept are refused with a message before
// any command is sent; the result is then false and nothing changes.
bool ClipActivitiesToWatershed();

// Whether a coverage is the output of the watershed clip ("tmp_ACT").
bool IsClipOutput(const std::string& cover);

}  // namespace tributa
