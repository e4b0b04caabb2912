#include "flow/flow_frm.h"

#include "platform/rt/Error.h"
#include "platform/rt/Text.h"
#include "platform/ui/Dialogs.h"
#include "flow/Choose_Activity_Field_frm.h"
#include "flow/FlowHelp_Frm.h"
#include "flow/Flow_frm2.h"
#include "shell/Choose_WS_frm.h"
#include "shell/Globals.h"
#include "shell/Nav_workspace_frm.h"
#include "shell/PageInput.h"
#include "shell/Tributa_frm.h"
#include "shell/VaskCalls.h"
#include "vmacnames/VmacNames.h"

namespace tributa {

using platform::ui::Forms;
using platform::ui::MsgBox;
using platform::ui::vbOKOnly;

flow_frm::flow_frm() : Form("flow_frm") {
  SetWidth(9360);
  SetHeight(6600);
  // Steps 1 to 3 on the left, 4 to 6 on the right.
  Nav_cmd.Move(120, 120, 4440, 375);
  Label2.Move(120, 615, 4440, 450);
  Cover_List.Move(120, 1125, 4440, 1815);
  Label3.Move(120, 3060, 4440, 645);
  Item_List.Move(120, 3765, 4440, 1815);
  WS_cmd.Move(4680, 120, 4440, 375);
  Act_type_lbl.Move(4680, 615, 4440, 255);
  Frame1.Move(4680, 930, 4440, 1455);
  low_opt.Move(240, 180, 3960, 255);
  Med_opt.Move(240, 480, 3960, 255);
  Hi_Opt.Move(240, 780, 3960, 255);
  Other_Opt.Move(240, 1080, 3960, 255);
  Label1.Move(4680, 2505, 4440, 840);
  Frame2.Move(4680, 3465, 4440, 855);
  By_Activity.Move(240, 180, 3960, 255);
  By_Abs_Activity.Move(240, 480, 3960, 255);
  Continue_cmd.Move(5235, 5700, 1215, 375);
  Cancel_cmd.Move(6570, 5700, 1215, 375);
  Help_Cmd.Move(7905, 5700, 1215, 375);
  for (platform::ui::Label* label : {&Label1, &Label2, &Label3}) label->SetWordWrap(true);
  SetCaption("Follow the numbered instructions to calculate change in flow (1 of 2).");
  Nav_cmd.SetCaption("1. Select the data directory");
  Label2.SetCaption("2. Click below to choose an activity or management coverage.");
  Label3.SetCaption(
      "3. Click below to choose a field containing the year of the activity. The year field must be in the form "
      "yyyy.");
  WS_cmd.SetCaption("4. Choose a watershed.");
  WS_cmd.SetEnabled(false);
  Act_type_lbl.SetCaption("5. Choose the level of flow to calculate:");
  for (platform::ui::OptionButton* o : {&low_opt, &Med_opt, &Hi_Opt, &Other_Opt}) o->SetContainer(Frame1);
  low_opt.SetCaption("Low flows (1st percentile)");
  Med_opt.SetCaption("Median flows (50th percentile)");
  Hi_Opt.SetCaption("High flows (99th percentile)");
  Other_Opt.SetCaption("Other ");
  Other_Opt.SetValue(true);
  Frame1.SetEnabled(false);
  Label1.SetCaption(
      "6. Choose the type of calculation.  This will bring up a form to select an activity field, and then a form "
      "to assign changes in flow and years to hydrologic recovery.");
  By_Activity.SetContainer(Frame2);
  By_Abs_Activity.SetContainer(Frame2);
  By_Activity.SetCaption("As percent values");
  By_Abs_Activity.SetCaption("As absolute values");
  Frame2.SetEnabled(false);
  Continue_cmd.SetCaption("Continue ");
  Continue_cmd.SetEnabled(false);
  Cancel_cmd.SetCaption("Cancel");
  Help_Cmd.SetCaption("Help");

  Nav_cmd.Click = [this] { Nav_cmd_Click(); };
  Cover_List.Click = [this] { Cover_List_Click(); };
  Cover_List.MouseUp = [this](int, int, double, double) { Cover_List_MouseUp(); };
  Item_List.GotFocus = [this] { Item_List_GotFocus(); };
  Item_List.Click = [this] { Item_List_Click(); };
  WS_cmd.Click = [this] { WS_cmd_Click(); };
  low_opt.Click = [] { FlowPercentile = 1; };
  Med_opt.Click = [] { FlowPercentile = 50; };
  Hi_Opt.Click = [] { FlowPercentile = 99; };
  Other_Opt.Click = [] { FlowPercentile = -1; };
  for (auto [option, percent] : {std::pair{&By_Activity, true}, std::pair{&By_Abs_Activity, false}}) {
    // Copied into the lambdas: clang before 16 cannot capture a structured binding.
    option->Click = [this, option = option, percent = percent] { CalcType_Chosen(*option, percent, true); };
    option->DblClick = [this, option = option, percent = percent] { CalcType_Chosen(*option, percent, false); };
    option->MouseUp = [this, option = option, percent = percent](int, int, double, double) {
      CalcType_Chosen(*option, percent, false);
    };
  }
  Continue_cmd.Click = [this] { Continue_cmd_Click(); };
  Cancel_cmd.Click = [this] { Cancel_cmd_Click(); };
  Help_Cmd.Click = [this] { Help_Cmd_Click(); };
}

void flow_frm::Form_Load() {
  FlowPercentile = -1;
  By_Activity.SetValue(false);
  By_Abs_Activity.SetValue(false);
}

void FillItemList(platform::ui::ListBox& list) {
  list.Clear();
  if (vmacnames::CheckCoverName("Coverage", CurCover)) return;  // nothing chosen that may be sent
  DispatchPtr items = NewStringList();
  ListClear(items);
  if (auto why = GetItem(DataDir + "\\" + CurCover + " -poly", items)) {
    MsgBox(*why, vbOKOnly, kProgramTitle);
    return;
  }
  // Both lists' choices are item names (vmacnames::CheckItemName).
  for (const std::string& item : ItemsTaken(ListItems(items), ItemNameRule)) list.AddItem(item);
}

void flow_frm::Nav_cmd_Click() {
  // Shown owned by the page: it stays in front of it and closes with it.
  Nav_workspace_frm& dialog = Forms::Get<Nav_workspace_frm>();
  dialog.Show(platform::ui::vbModeless, this);
  dialog.SetTag("flow");
}

void flow_frm::Cover_List_Click() {
  Item_List.Clear();
  const std::string cover = Cover_List.Text();
  if (auto why = vmacnames::CheckCoverName("Activity coverage", cover)) {
    MsgBox(*why, vbOKOnly, kProgramTitle);
    return;
  }
  CurCover = cover;
  chosenCover_ = cover;
}

void flow_frm::Cover_List_MouseUp() {
  Item_List.Clear();
  FocusIfPossible(Item_List);
}

void flow_frm::Item_List_GotFocus() { FillItemList(Item_List); }

// The type letter of the year item, read through the interpreter without
// the gateway, so that no severity box is shown.
void flow_frm::Item_List_Click() {
  // A name is checked before it is kept; a refused one leaves no year item.
  const std::string item = Item_List.Text();
  if (auto why = vmacnames::CheckItemName("Activity year field", item)) {
    ActYearItem.clear();
    MsgBox(*why, vbOKOnly, kProgramTitle);
    return;
  }
  ActYearItem = item;
  DispatchPtr messages = NewStringList();
  Command("&sv junk = [Iteminfo " + DataDir + "\\" + CurCover + " -poly " + ActYearItem + " -DEFINITION]", messages);
  std::string junk = GetVariable("junk");
  for (int i = 0; i < 2; ++i) {
    Command("&sv junk = [AFTER " + junk + " ,]", messages);
    junk = GetVariable("junk");
  }
  Command("&sv junk = [BEFORE " + junk + " ,]", messages);
  const std::string type = GetVariable("junk");
  if (type != "I" && type != "B") {
    MsgBox("Year field must be integer (B or I), you chose: " + type, vbOKOnly, kProgramTitle);
    return;
  }
  WS_cmd.SetEnabled(true);
  Frame1.SetEnabled(true);
  Frame2.SetEnabled(true);
}

void flow_frm::WS_cmd_Click() {
  SetEnabled(false);
  Choose_WS_frm& chooser = Forms::Get<Choose_WS_frm>();
  chooser.SetTag("flow");
  chooser.Show();
  chooser.ZOrder(platform::ui::vbBringToFront);
  FocusIfPossible(chooser.Cover_list);
}

bool flow_frm::ClipIsCurrent() const {
  return !chosenCover_.empty() && IsClipOutput(CurCover) &&
         SameName(UnclippedCover, chosenCover_);
}

// A click on an option runs this from its MouseUp and again from its Click,
// so that a click on the option already chosen opens the chooser too.
void flow_frm::CalcType_Chosen(platform::ui::OptionButton& option, bool byPercent, bool fromClick) {
  if (fromClick && skipNextClick_) {
    skipNextClick_ = false;
    option.SetValue(false);
    return;
  }
  // The editors read the activity types of the clipped coverage: without a
  // clip of the coverage chosen now they would show another coverage's.
  if (!ClipIsCurrent()) {
    skipNextClick_ = !fromClick;
    option.SetValue(false);
    MsgBox("Step 4: choose a watershed first. The activity coverage is clipped to it, and the activity types "
           "are read from the clipped coverage.",
           vbOKOnly, kProgramTitle);
    return;
  }
  ByPercent = byPercent;
  SetEnabled(false);
  Choose_Activity_Field_frm& chooser = Forms::Get<Choose_Activity_Field_frm>();
  chooser.Show();
  FocusIfPossible(chooser.Act_Item_List);
}

void flow_frm::Continue_cmd_Click() {
  if (ClassItem.empty()) {
    MsgBox("Step 6: click on a type of calculation and choose an activity type.", vbOKOnly, kProgramTitle);
    return;
  }
  Hide();
  Forms::Get<Flow_frm2>().Show();
}

void flow_frm::Cancel_cmd_Click() {
  Hide();
  Forms::Get<Tributa_frm>().TakeBackControl();
}

// The close box hides the page, as Cancel does, so that the menu is usable
// again and the page keeps its choices.
void flow_frm::Form_QueryUnload(int& Cancel, int UnloadMode) {
  if (UnloadMode != platform::ui::vbFormControlMenu) return;
  Cancel = 1;
  Cancel_cmd_Click();
}

void flow_frm::Help_Cmd_Click() { Forms::Get<FlowHelp_Frm>().Show(); }

VARNELL_REGISTER_FORM(flow_frm)

}  // namespace tributa
