#pragma once
// The activity-effect editors: one grid row per activity type of the
// clipped activity coverage, in which the user types the change in flow
// (percent in Activity_frm, cfs/mi2 in Abs_Activity_frm) and the years to
// hydrologic recovery. Loading an editor makes the activity-effect table
// "dflow.tmp" anew; each value is written into it when the user leaves the
// cell or presses Enter. The twins differ in their texts, in the height of
// the edit box and in Cancel: the percent twin hides (and shows the table
// afresh when it is shown again, made anew when the activity field or the
// watershed clip changed meanwhile), the absolute twin unloads. A text that
// is not a plain number in the user's locale, or a number the table's
// 4-byte items cannot hold, is refused with a message, and the edit box
// stays on its cell. A cell shows a value only once it is given and the
// table took it.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"

namespace tributa {

class EffectEditor : public platform::ui::Form {
 public:
  platform::ui::MSFlexGrid MSFlexGrid1{this, "MSFlexGrid1"};
  platform::ui::TextBox In_TextBox{this, "In_TextBox"};
  platform::ui::CommandButton OK_cmd{this, "OK_cmd"};
  platform::ui::CommandButton Cancel_cmd{this, "Cancel_cmd"};
  platform::ui::CommandButton View_Cmd{this, "View_Cmd"};
  platform::ui::Label Label1{this, "Label1"};
  platform::ui::Label Label2{this, "Label2"};
  platform::ui::Label Label3{this, "Label3"};

 protected:
  EffectEditor(std::string name, bool percent);
  void Form_Load() override;
  void Form_Activate() override;
  void Form_QueryUnload(int& Cancel, int UnloadMode) override;

 private:
  void MSFlexGrid1_MouseUp();
  void In_TextBox_GotFocus();
  void In_TextBox_KeyUp(int& KeyCode, int Shift);
  void In_TextBox_Validate(bool& Cancel);
  void In_TextBox_LostFocus();
  void OK_cmd_Click();
  void Cancel_cmd_Click();
  void View_Cmd_Click();

  // Fills the grid from the table's listing: one row per record, with the
  // values given since the table was made (GivenEffectValue).
  void FillFromTable();
  void MakeEffectTable();
  std::string EffectTable() const;
  // Why a text typed into the edited cell cannot be written (not a plain
  // number in the user's locale, a recovery period not above 0), or nothing.
  // An empty box is nothing to write, not refused.
  std::optional<std::string> RefusedEntry(const std::string& text) const;
  // Whether the text of the box may be written; shows why not.
  bool EntryIsWritable();
  void PlaceEditBox();
  void ReadyFirstCell();
  void ReturnToPage1();

  const bool percent_;
  int32_t editedRow_ = 0;
  int16_t editedCol_ = 0;
  std::string classValue_;
  std::string tableItem_;       // the ClassItem the table was made for
  int32_t tableClip_ = 0;       // the watershed clip (ClipCount) it was made from
  bool rebuildOnShow_ = false;  // hidden by Cancel: show the table afresh
};

// The percent twin.
class Activity_frm : public EffectEditor {
 public:
  Activity_frm();
};

// The absolute twin (cfs/mi2).
class Abs_Activity_frm : public EffectEditor {
 public:
  Abs_Activity_frm();
};

}  // namespace tributa
