#pragma once
// The rates-table editor of page 3 (steps 18a, 18b): one grid row per class
// of the control factor, with its background sediment production rate
// (backgrd_sp, Mg/ha/yr) and its erosion weight (begin_sp). An edit box
// placed over the clicked cell takes a number; leaving the box or pressing
// Enter writes it into the class's record of RatesTable at once, and the
// cell shows it when the interpreter took it. A text that is no number is
// refused with a message and the box stays on its cell.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"

namespace tributa {

class Enter_SP_frm : public platform::ui::Form {
 public:
  Enter_SP_frm();

  platform::ui::MSFlexGrid MSFlexGrid1{this, "MSFlexGrid1"};
  platform::ui::TextBox In_TextBox{this, "In_TextBox"};
  platform::ui::CommandButton OK_Cmd{this, "OK_Cmd"};
  platform::ui::CommandButton Cancel_cmd{this, "Cancel_cmd"};
  platform::ui::Label Label1{this, "Label1"};
  platform::ui::Label Label2{this, "Label2"};

 protected:
  void Form_Load() override;
  void Form_QueryUnload(int& Cancel, int UnloadMode) override;

 private:
  void MSFlexGrid1_MouseUp();
  void In_TextBox_GotFocus();
  void In_TextBox_Validate(bool& Cancel);
  void In_TextBox_LostFocus();
  void In_TextBox_KeyUp(int& KeyCode, int Shift);
  void OK_Cmd_Click();
  void Cancel_cmd_Click();

  void PlaceEditBox();
  void RecordEditedCell();
  // Whether the box's text may be written (a number, or nothing at all);
  // shows why not.
  bool EntryIsWritable();
  // Writes a number in the box to the edited cell's record; true when there
  // was nothing to write or the interpreter took it.
  bool WriteEntry();
  void ReturnToPage3();

  std::vector<std::string> keys_;  // the class value of each record row, row 1 first
  int32_t editedRow_ = 1;
  int16_t editedCol_ = 1;
};

}  // namespace tributa
