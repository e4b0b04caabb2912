#pragma once
// The combined hillslope sediment production of a run in which both
// activity kinds ran: the table AggSpName, per watershed and year, with the
// road sediment when a road layer took part. The table is unloaded to
// "<AggSpName>_tbl.txt" and read into the grid with its values rounded; its
// item listing goes to "<AggSpName>_cols.txt" for the user. Built once,
// when the display loads.

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"

namespace tributa {

class Display_AggSP_frm : public platform::ui::Form {
 public:
  Display_AggSP_frm();

  platform::ui::MSFlexGrid MSFlexGrid1{this, "MSFlexGrid1"};
  platform::ui::Label Table_info_lbl{this, "Table_info_lbl"};
  platform::ui::Label Table_info2_lbl{this, "Table_info2_lbl"};
  platform::ui::Label Grid_info_lbl{this, "Grid_info_lbl"};
  platform::ui::CommandButton Cancel_Cmd{this, "Cancel_Cmd"};

 protected:
  void Form_Load() override;

 private:
  void Cancel_Cmd_Click();
};

}  // namespace tributa
