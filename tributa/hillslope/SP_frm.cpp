#include "hillslope/SP_frm.h"

#include "platform/rt/Error.h"
#include "platform/ui/Dialogs.h"
#include "hillslope/SP_frm2.h"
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

SP_frm::SP_frm() : Form("SP_frm") {
  SetCaption("Follow the numbered steps to calculate sediment production (1 of 3). ");
  SetWidth(11400);
  SetHeight(5670);
  for (platform::ui::Label* label : {&Label6, &Label7, &Label8}) label->SetWordWrap(true);
  // The steps run left to right: each label over the list it describes.
  Nav_cmd.Move(120, 120, 3375, 375);
  Image1.Move(9945, 120, 1215, 375);
  Label6.Move(120, 615, 3600, 1095);
  Cover_List3.Move(120, 1800, 3600, 2790);
  Label7.Move(3840, 615, 3600, 1095);
  WS_Item_List.Move(3840, 1800, 3600, 2790);
  Label8.Move(7560, 615, 3600, 1095);
  WS_Name_List.Move(7560, 1800, 3600, 2790);
  Continue_Cmd.Move(8370, 4710, 1335, 375);
  Cancel_cmd.Move(9825, 4710, 1335, 375);
  Nav_cmd.SetCaption("1. Select the data directory");
  Label6.SetCaption("2. Click below to choose a watershed coverage that defines your area of interest.");
  Label7.SetCaption("3. Click below to choose a field containing watershed identifiers.");
  Label8.SetCaption(
      "4. Click below to choose a particular watershed.  If you select nothing, SILTRA will run for all the "
      "watersheds in your coverage.");
  Continue_Cmd.SetCaption("Continue >>");
  Cancel_cmd.SetCaption("Cancel");

  Nav_cmd.Click = [this] { Nav_cmd_Click(); };
  Cover_List3.Click = [this] { Cover_List3_Click(); };
  WS_Item_List.Click = [this] { WS_Item_List_Click(); };
  WS_Name_List.Click = [this] { WS_Name_List_Click(); };
  Continue_Cmd.Click = [this] { Continue_Cmd_Click(); };
  Cancel_cmd.Click = [this] { Cancel_cmd_Click(); };
}

void SP_frm::Form_Load() {
  Cover_List3.Clear();
  WS_Item_List.Clear();
  WS_Name_List.Clear();
}

void SP_frm::Nav_cmd_Click() {
  // Shown owned by the page: it stays in front of it and closes with it.
  Nav_workspace_frm& dialog = Forms::Get<Nav_workspace_frm>();
  dialog.Show(platform::ui::vbModeless, this);
  dialog.SetTag("SP");
}

// Each choice is checked before it is kept: a refused one leaves its field
// empty, so that Continue asks for it and it never reaches a command.
void SP_frm::Cover_List3_Click() {
  WS_Item_List.Clear();
  WS_Name_List.Clear();
  WsItem.clear();
  WsName.clear();
  const std::string cover = Cover_List3.Text();
  if (auto why = vmacnames::CheckCoverName("Watershed coverage", cover)) {
    WsCover.clear();
    MsgBox(*why, vbOKOnly, kProgramTitle);
    return;
  }
  WsCover = cover;
  DispatchPtr items = NewStringList();
  ListClear(items);
  if (auto why = GetItem(DataDir + "\\" + WsCover + " -poly", items)) {
    MsgBox(*why, vbOKOnly, kProgramTitle);
    return;
  }
  for (const std::string& item : ItemsTaken(ListItems(items), [](const std::string& i) {
         return WatershedFieldProblem(i, WsCover);
       }))
    WS_Item_List.AddItem(item);
  FocusIfPossible(WS_Item_List);
}

void SP_frm::WS_Item_List_Click() {
  DispatchPtr values = NewStringList();
  ListClear(values);
  WS_Name_List.Clear();
  const std::string item = WS_Item_List.Text();
  if (auto why = WatershedFieldProblem(item, WsCover)) {
    WsItem.clear();
    MsgBox(*why, vbOKOnly, kProgramTitle);
    return;
  }
  WsItem = item;
  if (auto why = GetUnique(DataDir + "\\" + WsCover + " -poly " + WsItem, values)) {
    MsgBox(*why, vbOKOnly, kProgramTitle);
    return;
  }
  for (const std::string& value : ListItems(values)) WS_Name_List.AddItem(value);
  WsName = kAllWatersheds;
}

// The watershed goes into the clip command in single quotes: blanks are
// fine, a quote is not. A refused watershed is unselected, so that the page
// shows what Continue will do: run for all watersheds.
void SP_frm::WS_Name_List_Click() {
  if (WS_Name_List.ListIndex() < 0) return;
  const std::string name = WS_Name_List.Text();
  if (auto why = WatershedNameProblem(name)) {
    WsName = kAllWatersheds;
    WS_Name_List.SetListIndex(-1);
    MsgBox(*why, vbOKOnly, kProgramTitle);
    return;
  }
  WsName = name;
  FocusIfPossible(Continue_Cmd);
}

void SP_frm::Continue_Cmd_Click() {
  const char* missing = WsCover.empty() ? "Watershed coverage" : WsItem.empty() ? "Watershed field" : nullptr;
  if (missing != nullptr) {
    MsgBox(std::string("The following choice is missing: ") + missing, vbOKOnly, kProgramTitle);
    return;
  }
  if (WsName.empty()) WsName = kAllWatersheds;
  Forms::Get<SP_frm2>().Show();
  Hide();
}

void SP_frm::Cancel_cmd_Click() {
  Hide();
  Forms::Get<Tributa_frm>().TakeBackControl();
}

// The close box hides the page, as Cancel does: it keeps its choices.
void SP_frm::Form_QueryUnload(int& Cancel, int UnloadMode) {
  if (UnloadMode != platform::ui::vbFormControlMenu) return;
  Cancel = 1;
  Cancel_cmd_Click();
}

VARNELL_REGISTER_FORM(SP_frm)

}  // namespace tributa
