#pragma once
// Page 3 of the hillslope wizard. So far it holds what page 2 prepares —
// the background rate, the four step buttons of the rate and recovery
// tables, the two result names — and its navigation (Back, Close). The step
// buttons, the years, the cell size, Calc and Help come with the model run.
//
// The page is loaded by its first reference, which page 2 makes when it
// enables or disables a step button; its load deletes the four work tables
// and clears RecoveryEntered, once per loading.

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

namespace tributa {

class SP_frm3 : public platform::ui::Form {
 public:
  SP_frm3();

  platform::ui::Label Label1{this, "Label1"};
  platform::ui::TextBox Backgrd_rate_txt{this, "Backgrd_rate_txt"};
  platform::ui::CommandButton Enter_Fire_SPAmounts_Cmd{this, "Enter_Fire_SPAmounts_Cmd"};
  platform::ui::CommandButton Enter_TH_SPAmounts_Cmd{this, "Enter_TH_SPAmounts_Cmd"};
  platform::ui::CommandButton Enter_Fire_Rec{this, "Enter_Fire_Rec"};
  platform::ui::CommandButton Enter_TH_Rec{this, "Enter_TH_Rec"};
  platform::ui::Label Label2{this, "Label2"};
  platform::ui::TextBox Fire_Result_Txt{this, "Fire_Result_Txt"};
  platform::ui::Label Label3{this, "Label3"};
  platform::ui::TextBox TH_Result_txt{this, "TH_Result_txt"};
  platform::ui::Label Label11{this, "Label11"};
  platform::ui::CommandButton Back_Cmd{this, "Back_Cmd"};
  platform::ui::CommandButton Cancel_cmd{this, "Cancel_cmd"};

 protected:
  void Form_Load() override;
  void Form_QueryUnload(int& Cancel, int UnloadMode) override;

 private:
  void Back_Cmd_Click();
  void Cancel_cmd_Click();
};

// The work tables of the page, deleted when it loads, in this order.
inline constexpr const char* kHillslopeWorkTables[] = {"sp_Firetmp_hyd", "sp_Firetmp_rates", "sp_THtmp_hyd",
                                                       "sp_THtmp_rates"};

}  // namespace tributa
