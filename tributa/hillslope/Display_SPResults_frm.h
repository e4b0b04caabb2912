#pragma once
// The results of a hillslope run, per watershed and year, for each activity
// kind that ran: each kind's results table is unloaded to "<table>.txt" in
// the data directory and read into the grid, one block per table under a
// title row. Built once, when the display loads.

#include <string>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"

namespace tributa {

class Display_SPResults_frm : public platform::ui::Form {
 public:
  Display_SPResults_frm();

  platform::ui::MSFlexGrid MSFlexGrid1{this, "MSFlexGrid1"};
  platform::ui::CommandButton Export_Cmd{this, "Export_Cmd"};
  platform::ui::CommandButton Cancel_Cmd{this, "Cancel_Cmd"};
  platform::ui::Label Label1{this, "Label1"};

 protected:
  void Form_Load() override;

 private:
  void ShowTable(const std::string& table);
  void Export_Cmd_Click();
  void Cancel_Cmd_Click();
};

// What a results block shows when its table could not be unloaded.
inline constexpr const char* kNoResults = "No results";

}  // namespace tributa
