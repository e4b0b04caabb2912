#include "shell/Choose_WS_frm.h"

#include "platform/rt/Error.h"
#include "platform/rt/Numbers.h"
#include "platform/rt/Text.h"
#include "platform/ui/Dialogs.h"
#include "shell/Gateway.h"
#include "shell/Globals.h"
#include "shell/Nav_workspace_frm.h"
#include "shell/PageInput.h"
#include "shell/Tell.h"
#include "shell/WorkNames.h"
#include "shell/VaskCalls.h"
#include "shell/Wait_frm.h"
#include "shell/WatershedClip.h"
#include "shell/WorkDatasets.h"
#include "vmacnames/VmacNames.h"

namespace tributa {

using platform::ui::Forms;
using platform::ui::MsgBox;
using platform::ui::vbOKOnly;

Choose_WS_frm::Choose_WS_frm() : Form("Choose_WS_frm") {
  SetWidth(8925);
  SetHeight(4680);
  // The three steps side by side, each above its list.
  Label1.Move(120, 120, 2775, 840);
  Cover_list.Move(120, 1080, 2775, 2340);
  Label2.Move(3015, 120, 2775, 840);
  Item_List.Move(3015, 1080, 2775, 2340);
  Label3.Move(5910, 120, 2775, 840);
  WS_List.Move(5910, 1080, 2775, 2340);
  OK_cmd.Move(6135, 3540, 1215, 375);
  Cancel_cmd.Move(7470, 3540, 1215, 375);
  Image1.Move(120, 3540, 615, 615);
  for (platform::ui::Label* label : {&Label1, &Label2, &Label3}) label->SetWordWrap(true);
  SetCaption("Choose watershed(s)");
  Label1.SetCaption("1. Choose a watershed coverage.");
  Label2.SetCaption("2. Choose a field to identify your watershed.");
  Label3.SetCaption(
      "3. Choose a watershed to analyze or leave this unselected to analyze all of the selected "
      "data layer.");
  OK_cmd.SetCaption("OK");
  OK_cmd.SetDefault(true);
  OK_cmd.SetEnabled(false);
  Cancel_cmd.SetCaption("Cancel");

  Cover_list.Click = [this] { Cover_list_Click(); };
  Cover_list.DblClick = [this] { Cover_list_Click(); };
  Item_List.Click = [this] { Item_List_Click(); };
  WS_List.GotFocus = [this] { WS_List_GotFocus(); };
  WS_List.Click = [this] { WS_List_Click(); };
  WS_List.DblClick = [this] { WS_List_DblClick(); };
  OK_cmd.Click = [this] { OK_cmd_Click(); };
  Cancel_cmd.Click = [this] { Cancel_cmd_Click(); };
}

namespace {

// Enables a caller's page and brings it to the front.
void ReturnToCaller(const std::string& tag, bool show) {
  const char* page = tag == "flow" ? "flow_frm" : tag == "SPRE" ? "SPRE_frm" : nullptr;
  if (page == nullptr) return;
  try {
    platform::ui::Form& form = Forms::GetByName(page);
    if (show) form.Show();
    form.SetEnabled(true);
    form.ZOrder(platform::ui::vbBringToFront);
  } catch (const platform::rt::RuntimeError& e) {
    Tell(e.description());
  }
}

}  // namespace

void Choose_WS_frm::Form_Activate() {
  WS_List.Clear();
  Item_List.Clear();
  Cover_list.Clear();
  WsName.clear();
  for (const std::string& cover : ListItems(CoverList)) {
    if (vmacnames::CheckCoverName("Coverage", cover)) continue;  // never sent: see the data directory
    if (IsWorkCoverage(cover)) continue;                         // the program's own clip, not a watershed layer
    TestFeatureType(cover);
    if (FeatureType == "POLYGONS") Cover_list.AddItem(cover);
  }
}

// Each choice is checked before it is kept: a refused one leaves the field
// empty, so that OK asks for it again and nothing refused is ever sent.
void Choose_WS_frm::Cover_list_Click() {
  Item_List.Clear();
  WS_List.Clear();
  const std::string cover = Cover_list.Text();
  if (auto why = vmacnames::CheckCoverName("Watershed coverage", cover)) {
    WsCover.clear();
    Tell(*why);
    return;
  }
  WsCover = cover;
  DispatchPtr items = NewStringList();
  if (auto why = GetItem(DataDir + "\\" + WsCover + " -poly", items)) {
    Tell(*why);
    return;
  }
  // The list offers the fields its choice takes.
  for (const std::string& item : ItemsTaken(ListItems(items), [](const std::string& i) {
         return WatershedFieldProblem(i, WsCover);
       }))
    Item_List.AddItem(item);
  FocusIfPossible(Item_List);
}

void Choose_WS_frm::Item_List_Click() {
  WS_List.Clear();
  const std::string item = Item_List.Text();
  if (auto why = WatershedFieldProblem(item, WsCover)) {
    WsItem.clear();
    Tell(*why);
    return;
  }
  WsItem = item;
  FocusIfPossible(WS_List);
  OK_cmd.SetEnabled(true);
}

void Choose_WS_frm::WS_List_GotFocus() {
  WS_List.Clear();
  if (vmacnames::CheckCoverName("Watershed coverage", WsCover) ||
      vmacnames::CheckItemName("Watershed field", WsItem)) {
    return;  // nothing chosen yet, or refused when it was chosen
  }
  DispatchPtr values = NewStringList();
  if (auto why = GetUnique(DataDir + "\\" + WsCover + " -poly " + WsItem, values)) {
    Tell(*why);
    return;
  }
  for (const std::string& value : ListItems(values)) WS_List.AddItem(value);
}

void Choose_WS_frm::WS_List_Click() {
  // The value goes into the clip's selection in quotes: blanks, commas and
  // one kind of quote ("O'Brien Cr") are fine.
  const std::string name = WS_List.Text();
  if (auto why = WatershedNameProblem(name)) {
    WsName.clear();
    Tell(*why);
    return;
  }
  WsName = name;
  OK_cmd.SetEnabled(true);
}

void Choose_WS_frm::WS_List_DblClick() {
  WS_List_Click();
  OK_cmd_Click();
}

bool ParseWsItemDefinition(const std::string& definition) {
  std::vector<std::string> fields = platform::rt::Split(definition, ",");
  if (fields.size() < 4) return false;
  // The rest after the third comma is the number of decimals.
  std::string decimals = fields[3];
  for (std::size_t i = 4; i < fields.size(); ++i) decimals += "," + fields[i];
  try {
    int16_t width = platform::rt::CInt(fields[0]);
    int16_t outWidth = platform::rt::CInt(fields[1]);
    int16_t places = platform::rt::CInt(decimals);
    WsItemWidth = width;
    WsItemOutWidth = outWidth;
    WsItemType = fields[2];
    WsItemDecimals = places;
  } catch (const platform::rt::RuntimeError&) {  // default: no value
    return false;
  }
  return true;
}

void Choose_WS_frm::OK_cmd_Click() {
  if (WsName.empty()) WsName = kAllWatersheds;
  if (WsItem.empty()) {
    Tell("Choose an identifying field in your watershed coverage.");
    FocusIfPossible(Item_List);
    return;
  }
  vmacnames::Reason why = vmacnames::CheckCoverName("Watershed coverage", WsCover);
  if (!why) why = WatershedFieldProblem(WsItem, WsCover);
  if (!why && WsName != kAllWatersheds) why = WatershedNameProblem(WsName);
  if (why) {
    Tell(*why);
    return;
  }

  std::string definition =
      AssignAndRead("junk", "[iteminfo " + DataDir + "\\" + WsCover + ".pat -info " + WsItem + " -definition]");
  if (!ParseWsItemDefinition(definition)) {
    Tell("The definition of the field " + WsItem + " could not be read (the interpreter answered \"" + definition +
         "\"). Choose another field or coverage.");
    FocusIfPossible(Item_List);
    return;
  }

  std::string tag = Tag();
  if (tag == "flow") {
    Hide();
    Wait_frm& wait = Forms::Get<Wait_frm>();
    wait.Show();
    wait.Msg_txt.SetText(" ...Clipping activity coverage to watershed boundary");
    const bool clipped = ClipActivitiesToWatershed();
    wait.Msg_Txt2.SetText(" ...Processing information on watershed fields");
    wait.Hide();
    wait.Msg_txt.SetText(" ");
    wait.Msg_Txt2.SetText(" ");
    if (!clipped) {
      // Refused, with the reason: the chooser stays for another choice or Cancel.
      Show();
      return;
    }
    ReturnToCaller(tag, false);
  } else if (tag == "SPRE") {
    Hide();
    ReturnToCaller(tag, false);
  }
  platform::ui::Unload(*this);
}

void Choose_WS_frm::Cancel_cmd_Click() {
  WsCover.clear();
  Hide();
  ReturnToCaller(Tag(), true);
}

bool IsClipOutput(const std::string& cover) {
  return IsRunWorkDataset(DatasetKind::Layer, cover) &&
         SameName(cover, WorkDatasetName(DatasetKind::Layer, work::kClipActivities));
}

bool ClipActivitiesToWatershed() {
  // A clip that runs again starts from the coverage as chosen: the last
  // clip's output is deleted below, before the intersection reads it.
  const std::string source = IsClipOutput(CurCover) ? UnclippedCover : CurCover;
  vmacnames::Reason why = vmacnames::CheckFolderPath("Data directory", DataDir);
  if (!why) why = vmacnames::CheckCoverName("Watershed coverage", WsCover);
  if (!why) why = WatershedFieldProblem(WsItem, WsCover);
  if (!why && WsName != kAllWatersheds) why = WatershedNameProblem(WsName);
  if (!why) why = vmacnames::CheckCoverName("Current coverage", source);
  if (!why && IsClipOutput(source)) why = "Current coverage: choose the coverage to clip again.";
  if (why) {
    Tell(*why);
    return false;
  }
  // The clip's two layers, under the names the run list gives them.
  const auto wsClip = MakeWorkDataset(DatasetKind::Layer, work::kClipWatersheds);
  const auto actClip = wsClip ? MakeWorkDataset(DatasetKind::Layer, work::kClipActivities) : std::nullopt;
  if (!actClip) return false;
  const std::string& ws = *wsClip;
  const std::string& act = *actClip;
  // The watershed's items the runs read must come through the clip as the
  // watershed's: a layer holding an item of one of their names keeps its
  // own values, so it is refused before anything is made.
  TestFeatureType(source);
  const bool lines = FeatureType == "ARCS";
  DispatchPtr items = NewStringList();
  if (auto why = GetItem(DataDir + "\\" + source + (lines ? " -line" : " -poly"), items)) {
    Tell(*why);
    return false;
  }
  if (auto problem = CarriedItemProblem(source, ListItems(items), lines)) {
    Tell(*problem);
    return false;
  }

  using platform::ui::Screen;
  Screen().SetMousePointer(platform::ui::vbHourglass);
  if (!SendWatershedClip(source, ws, act)) {
    Screen().SetMousePointer(platform::ui::vbDefault);
    return false;
  }
  UnclippedCover = source;
  CurCover = act;
  ++ClipCount;
  Screen().SetMousePointer(platform::ui::vbDefault);
  return true;
}

VARNELL_REGISTER_FORM(Choose_WS_frm)

}  // namespace tributa
