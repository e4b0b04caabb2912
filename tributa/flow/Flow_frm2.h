#pragma once
// Page 2 of the Flowshift wizard: the modelling period, the names of the
// results and cumulative tables, the calculation, and the results display.

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "shell/PageInput.h"

namespace tributa {

// Every dataset and table a Flowshift run reads or writes: the activity
// layer (and the layer it was clipped from), the watershed coverage and the
// run's work tables. The results and cumulative tables may name none.
std::vector<RunDataset> FlowRunDatasets();

class Flow_frm2 : public platform::ui::Form {
 public:
  Flow_frm2();

  platform::ui::Label Yr_sim_lbl{this, "Yr_sim_lbl"};
  platform::ui::Label Label5{this, "Label5"};
  platform::ui::TextBox Yr_SimBegin_txt{this, "Yr_SimBegin_txt"};
  platform::ui::Label Label6{this, "Label6"};
  platform::ui::TextBox Yr_SimEnd_txt{this, "Yr_SimEnd_txt"};
  platform::ui::Label Label7{this, "Label7"};
  platform::ui::TextBox Result_Tbl_Txt{this, "Result_Tbl_Txt"};
  platform::ui::Label Label1{this, "Label1"};
  platform::ui::TextBox Accum_tbl_Text{this, "Accum_tbl_Text"};
  platform::ui::CommandButton Calc_cmd{this, "Calc_cmd"};
  platform::ui::CommandButton Display_Results_Cmd{this, "Display_Results_Cmd"};
  platform::ui::CommandButton Cancel_cmd{this, "Cancel_cmd"};
  platform::ui::CommandButton Help_Cmd{this, "Help_Cmd"};
  // What the last Calculate did, said where the person looks next.
  platform::ui::Label Done_lbl{this, "Done_lbl"};

 protected:
  void Form_Load() override;
  void Form_QueryUnload(int& Cancel, int UnloadMode) override;

 private:
  // Sets YearEnd from the end box (an empty box takes the begin year); false
  // after a message when the text is no year.
  bool EndYearRule();
  void Calc_cmd_Click();
  // When the results table exists, asks whether to empty it before the run
  // merges into it (Yes empties it, No merges); false for Cancel.
  bool ResultsTableMayTakeTheRun();
  // Checks the results and cumulative table names the page shows and, when
  // both pass, keeps them in FlowResultsTbl and FlowAccumTbl; otherwise
  // says why, moves the focus to the name refused and keeps nothing. Every
  // button that sends the names takes them through here.
  bool TakeTableNames();
  void Display_Results_Cmd_Click();
  void Cancel_cmd_Click();
  void Help_Cmd_Click();
};

}  // namespace tributa
