#pragma once
// The results display: writes the results table to "<table>.txt" in the
// data directory (a header line, then the comma-delimited records) and
// shows that file in a grid. Accumulate builds the cumulative table and
// opens its display (Acc_frm).

#include <string>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"

namespace tributa {

class Display_Results_frm : public platform::ui::Form {
 public:
  Display_Results_frm();

  platform::ui::MSFlexGrid MSFlexGrid1{this, "MSFlexGrid1"};
  platform::ui::Label Label1{this, "Label1"};
  platform::ui::Label Export_lbl{this, "Export_lbl"};
  platform::ui::CommandButton Accumulate_Cmd{this, "Accumulate_Cmd"};
  platform::ui::CommandButton Cancel_Cmd{this, "Cancel_Cmd"};

 protected:
  void Form_Load() override;

 private:
  void Accumulate_Cmd_Click();
  void Cancel_Cmd_Click();
};

// Fills the grid from a text file written by an unload: the first line (the
// header) is passed over; line i of the rest fills grid row i with its first
// `fields` comma-ended fields (split outside quotes, a quoted value shown
// without its quotes); the grid ends with the last line's row. A file
// that cannot be read leaves the rows as they are.
void ReadIntoGrid(platform::ui::MSFlexGrid& grid, const std::string& windowsPath, int fields);

// "&s file_unit = [open <file> ...]" ... : the command that starts the text
// file anew with the header line of both displays.
std::string WriteHeaderCommand(const std::string& file);

}  // namespace tributa
