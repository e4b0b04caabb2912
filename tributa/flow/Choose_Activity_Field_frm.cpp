/*
 * Implements the activity-field dialog. Clicking a list item checks the name and stores it in the
 * global ClassItem; OK, the default button, or a double-click, then opens the percent or absolute
 * effect editor that ByPercent picks. The list is emptied on load and refilled by FillItemList
 * each time it gains focus. Cancel and the close box both return to flow_frm and enable it again.
 */
#include "flow/Choose_Activity_Field_frm.h"

#include "platform/ui/Dialogs.h"
#include "flow/EffectEditor.h"
#include "flow/flow_frm.h"
#include "shell/Globals.h"
#include "vmacnames/VmacNames.h"

namespace tributa {

using platform::ui::Forms;
using platform::ui::MsgBox;
using platform::ui::Screen;

Choose_Activity_Field_frm::Choose_Activity_Field_frm() : Form("Choose_Activity_Field_frm") {
  SetWidth(4800);
  SetHeight(3720);
  Act_Field_lbl.Move(120, 120, 4440, 450);
  Act_Field_lbl.SetWordWrap(true);
  Act_Item_List.Move(120, 690, 4440, 2010);
  OK_cmd.Move(2010, 2820, 1215, 375);
  Cancel_cmd.Move(3345, 2820, 1215, 375);
  SetCaption("Choose activity field.");
  Act_Field_lbl.SetCaption("Choose a field from the activity coverage that contains the activity type.");
  OK_cmd.SetCaption("OK");
  OK_cmd.SetDefault(true);
  Cancel_cmd.SetCaption("Cancel");
  // Refilling on each focus shows the items of whatever activity coverage is current at that
  // moment.
  Act_Item_List.GotFocus = [this] { FillItemList(Act_Item_List); };
  Act_Item_List.Click = [this] { Act_Item_List_Click(); };
  Act_Item_List.DblClick = [this] { OK_cmd_Click(); };
  OK_cmd.Click = [this] { OK_cmd_Click(); };
  Cancel_cmd.Click = [this] { Cancel_cmd_Click(); };
}

void Choose_Activity_Field_frm::Form_Load() { Act_Item_List.Clear(); }

// A name is checked before it becomes the activity field: a refused one
// leaves none, so OK asks for a field again.
void Choose_Activity_Field_frm::Act_Item_List_Click() {
  const std::string item = Act_Item_List.Text();
  if (auto why = vmacnames::CheckItemName("Activity field", item)) {
    ClassItem.clear();
    MsgBox(*why, platform::ui::vbOKOnly, kProgramTitle);
    return;
  }
  ClassItem = item;
}

void Choose_Activity_Field_frm::OK_cmd_Click() {
  Screen().SetMousePointer(platform::ui::vbHourglass);
  // An empty ClassItem, from no click or a refused name, keeps the dialog open and puts the
  // pointer back.
  if (ClassItem.empty()) {
    MsgBox("Click on a Field Name. If no field names appear, click Cancel and return to step 2.",
           platform::ui::vbOKOnly, kProgramTitle);
    Screen().SetMousePointer(platform::ui::vbDefault);
    return;
  }
  // The dialog hides before the editor shows and is unloaded last, after the pointer is reset.
  Hide();
  if (ByPercent) {
    Forms::Get<Activity_frm>().Show();
  } else {
    Forms::Get<Abs_Activity_frm>().Show();
  }
  Screen().SetMousePointer(platform::ui::vbDefault);
  platform::ui::Unload(*this);
}

void Choose_Activity_Field_frm::Cancel_cmd_Click() {
  flow_frm& page = Forms::Get<flow_frm>();
  page.Show();
  page.SetEnabled(true);
  // Cancel only hides, so the dialog stays loaded and its list is not cleared until the next load.
  Hide();
}

// The close box does what Cancel does, so page 1 is never left disabled.
void Choose_Activity_Field_frm::Form_QueryUnload(int& Cancel, int UnloadMode) {
  if (UnloadMode != platform::ui::vbFormControlMenu) return;
  Cancel = 1;
  Cancel_cmd_Click();
}

VARNELL_REGISTER_FORM(Choose_Activity_Field_frm)

}  // namespace tributa
