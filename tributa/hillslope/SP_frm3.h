#pragma once
// Page 3 of the hillslope wizard: the background rate, the steps that make
// and edit the rates tables (18a fire, 18b harvest) and the recovery tables
// (19a, 19b), the result names, the years, the cell size, and Calc, which
// checks the page, writes the delivery parameter file, runs the model once
// per activity kind, shows the results and combines the kinds.
//
// The page is loaded by its first reference, which page 2 makes when it
// enables or disables a step button; its load deletes the four work tables
// and clears RecoveryEntered, once per loading.

#include <string>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "shell/WorkNames.h"

namespace tributa {

class SP_frm3 : public platform::ui::Form {
 public:
  SP_frm3();

  platform::ui::Label Label4{this, "Label4"};  // "Fire "
  platform::ui::Label Label5{this, "Label5"};  // "Timber management "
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
  platform::ui::Label Label6{this, "Label6"};
  platform::ui::Label Label7{this, "Label7"};  // "Begin year"
  platform::ui::TextBox Yr_SimBegin_txt{this, "Yr_SimBegin_txt"};
  platform::ui::Label Label8{this, "Label8"};  // "End year"
  platform::ui::TextBox Yr_SimEnd_Txt{this, "Yr_SimEnd_Txt"};
  platform::ui::Frame Frame1{this, "Frame1"};
  platform::ui::OptionButton Metre_10{this, "Metre_10"};
  platform::ui::OptionButton Metre_30{this, "Metre_30"};
  platform::ui::CommandButton Calc_Cmd{this, "Calc_Cmd"};
  platform::ui::CommandButton Back_Cmd{this, "Back_Cmd"};
  platform::ui::CommandButton Cancel_cmd{this, "Cancel_cmd"};
  platform::ui::CommandButton Help_Cmd{this, "Help_Cmd"};

  // Deletes the rates and recovery tables the steps made and asks for the
  // years to recovery again: the page's load, and page 2's Continue when the
  // layers, fields or watershed they were made for changed.
  void ForgetTables();

 protected:
  void Form_Load() override;
  void Form_QueryUnload(int& Cancel, int UnloadMode) override;

 private:
  void Backgrd_rate_txt_Change();
  void Yr_SimEnd_Txt_LostFocus();
  void Enter_SPAmounts_Click(bool fire);
  void Enter_Rec_Click(bool fire);
  void Calc_Cmd_Click();
  bool MayReplaceResultFiles();
  void Back_Cmd_Click();
  void Cancel_cmd_Click();
  void Help_Cmd_Click();

  // The checks of Calc, in order; false after the first failure (its
  // message shown, the focus moved).
  bool CalcChecksPass();
  // Steps 2 to 4 of the end year's rule: false after its message.
  bool TakeEndYear();
  // Shows a message and takes the focus to the box when its text is no
  // undisturbed erosion rate (a number of 0 or more).
  bool BackgroundRateIsValid();
  // Whether the INFO table exists in the interpreter's workspace.
  bool TableExists(const std::string& table);
  // The run after the checks.
  void RunModel();
  void CombineKinds();
};

// The work tables of the page, deleted when it loads, in this order.
inline constexpr const char* kHillslopeWorkTables[] = {work::kFireRecovery, work::kFireRates, work::kHarvestRecovery,
                                                       work::kHarvestRates};

// The name of the combined results table and of its yearly grids.
inline constexpr const char* kAggSpName = "Hillsp";

}  // namespace tributa
