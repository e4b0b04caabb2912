#pragma once
// Page 1 of the Flowshift wizard: the data directory, the activity coverage
// and its year item, the watershed (which clips the activities to it), the
// flow level and the type of calculation, which opens the activity-field
// chooser and then an effect editor. Continue leads to page 2.

#include <string>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Lists.h"

namespace tributa {

class flow_frm : public platform::ui::Form {
 public:
  flow_frm();

  platform::ui::CommandButton Nav_cmd{this, "Nav_cmd"};
  platform::ui::Label Label2{this, "Label2"};
  platform::ui::ListBox Cover_List{this, "Cover_List"};
  platform::ui::Label Label3{this, "Label3"};
  platform::ui::ListBox Item_List{this, "Item_List"};
  platform::ui::CommandButton WS_cmd{this, "WS_cmd"};
  platform::ui::Label Act_type_lbl{this, "Act_type_lbl"};
  platform::ui::Frame Frame1{this, "Frame1"};
  platform::ui::OptionButton low_opt{this, "low_opt"};
  platform::ui::OptionButton Med_opt{this, "Med_opt"};
  platform::ui::OptionButton Hi_Opt{this, "Hi_Opt"};
  platform::ui::OptionButton Other_Opt{this, "Other_Opt"};
  platform::ui::Label Label1{this, "Label1"};
  platform::ui::Frame Frame2{this, "Frame2"};
  platform::ui::OptionButton By_Activity{this, "By_Activity"};
  platform::ui::OptionButton By_Abs_Activity{this, "By_Abs_Activity"};
  platform::ui::CommandButton Continue_cmd{this, "Continue_cmd"};
  platform::ui::CommandButton Cancel_cmd{this, "Cancel_cmd"};
  platform::ui::CommandButton Help_Cmd{this, "Help_Cmd"};

 protected:
  void Form_Load() override;
  void Form_QueryUnload(int& Cancel, int UnloadMode) override;

 private:
  void Nav_cmd_Click();
  void Cover_List_Click();
  void Cover_List_MouseUp();
  void Item_List_GotFocus();
  void Item_List_Click();
  void WS_cmd_Click();
  void CalcType_Chosen(platform::ui::OptionButton& option, bool byPercent, bool fromClick);
  void Continue_cmd_Click();
  void Cancel_cmd_Click();
  void Help_Cmd_Click();

  // Whether the current coverage is the clip of the coverage chosen in
  // Cover_List, made by the watershed step since it was chosen.
  bool ClipIsCurrent() const;

  std::string chosenCover_;
  bool skipNextClick_ = false;  // a refused choice's Click that follows its MouseUp
};

// Fills a list box with the items of "<DataDir>\<CurCover> -poly", emptying
// it first.
void FillItemList(platform::ui::ListBox& list);

}  // namespace tributa
