#include "hillslope/SP_frm2.h"

#include "platform/rt/Error.h"
#include "platform/rt/Numbers.h"
#include "platform/rt/Text.h"
#include "platform/ui/Dialogs.h"
#include "hillslope/Climate_frm.h"
#include "hillslope/ParameterFiles.h"
#include "hillslope/SP_frm.h"
#include "hillslope/SP_frm3.h"
#include "shell/Gateway.h"
#include "shell/Globals.h"
#include "shell/HelpDocument.h"
#include "shell/PageInput.h"
#include "shell/Tell.h"
#include "shell/Tributa_frm.h"
#include "shell/VaskCalls.h"
#include "shell/VmacScripts.h"
#include "shell/Wait_frm.h"
#include "shell/WorkNames.h"
#include "vmacnames/VmacNames.h"

namespace tributa {

using platform::ui::ComboBox;
using platform::ui::Forms;
using platform::ui::MsgBox;
using platform::ui::vbOKOnly;

namespace {


// A layer of the page that is not used holds "None".
bool InUse(const std::string& layer) { return !layer.empty() && layer != "None"; }

// The data directory and watershed that a clip is made for.
std::string WatershedKey() { return DataDir + "\n" + WsCover + "\n" + WsItem + "\n" + WsName; }

// What page 3's tables depend on: the watershed, and each kind's activity
// layer, type field, control layer and control field.
std::string Page3Choices() {
  std::string key = WatershedKey();
  for (const std::string* choice : {&FireActCover, &FireTypeItem, &FireCtrlCover, &FireCtrlItem, &ThActCover,
                                    &ThTypeItem, &ThCtrlCover, &ThCtrlItem})
    key += "\n" + *choice;
  return key;
}

}  // namespace

// One activity kind's globals and controls: fire and timber harvest are
// twins.
struct SP_frm2::KindState {
  std::string& act;
  std::string& year;
  std::string& type;
  std::string& ctrlCover;
  std::string& ctrlItem;
  bool& flag;
  bool& flagCF;
  ComboBox& actList;
  ComboBox& yearList;
  ComboBox& typeList;
  ComboBox& ctrlCoverList;
  ComboBox& ctrlItemList;
  const char* actOutput;   // the clipped activity layer
  const char* ctrlOutput;  // the clipped control-factor layer
  const char* field;       // how field names begin in messages: "Fire", "Harvest"
  const char* warning;     // the kind in the no-year-values warning
};

SP_frm2::KindState SP_frm2::Of(Kind kind) {
  if (kind == Kind::Fire) {
    return {FireActCover, FireYearItem, FireTypeItem, FireCtrlCover, FireCtrlItem, FlagFire, FlagFireCF,
            Fire_combo, Fire_Yr_Item_Combo, Fire_Sev_Item_Combo, FireCFCover_List, FireCF_Item_List,
            work::kFireActivities, work::kFireControls, "Fire", "fires"};
  }
  return {ThActCover, ThYearItem, ThTypeItem, ThCtrlCover, ThCtrlItem, FlagTH, FlagTHCF,
          TH_Combo, TH_Yr_Item_Combo, TH_Act_Item_Combo, THCFCover_List, THCF_Item_List,
          work::kHarvestActivities, work::kHarvestControls, "Harvest", "timber harvest"};
}

SP_frm2::SP_frm2() : Form("SP_frm2") {
  SetCaption("Follow the numbered steps to calculate sediment production (2 of 3). ");
  SetWidth(12240);
  SetHeight(7620);
  for (platform::ui::Label* label : {&Label5, &Label6, &Label7, &Label8, &Label9, &Label10, &Label11, &Label12,
                                     &Label13, &Label14, &Label17})
    label->SetWordWrap(true);
  // Fire on the left, timber management on the right, one step a row: its
  // label, then its list. The layers both kinds share follow, then the
  // parameter-file buttons and the page's own buttons.
  Label1.Move(120, 120, 11880, 255);
  Fire_lbl.Move(120, 495, 3300, 255);
  TH_lbl.Move(6180, 495, 3300, 255);
  Fire_lbl.Font().Bold = true;
  TH_lbl.Font().Bold = true;
  const int rowTop[] = {870, 1455, 2250, 2835, 4050};
  const int rowHeight[] = {465, 675, 465, 1095, 465};
  platform::ui::Label* fireLabels[] = {&Label5, &Label6, &Label7, &Label8, &Label9};
  platform::ui::ComboBox* fireLists[] = {&Fire_combo, &Fire_Yr_Item_Combo, &Fire_Sev_Item_Combo, &FireCFCover_List,
                                         &FireCF_Item_List};
  platform::ui::Label* harvestLabels[] = {&Label10, &Label11, &Label12, &Label13, &Label14};
  platform::ui::ComboBox* harvestLists[] = {&TH_Combo, &TH_Yr_Item_Combo, &TH_Act_Item_Combo, &THCFCover_List,
                                            &THCF_Item_List};
  for (int i = 0; i < 5; ++i) {
    fireLabels[i]->Move(120, rowTop[i], 3300, rowHeight[i]);
    fireLists[i]->Move(3540, rowTop[i], 2400, 315);
    harvestLabels[i]->Move(6180, rowTop[i], 3300, rowHeight[i]);
    harvestLists[i]->Move(9600, rowTop[i], 2400, 315);
  }
  Label15.Move(120, 4755, 3300, 255);
  Elev_Combo.Move(3540, 4755, 2400, 315);
  Label17.Move(6180, 4755, 3300, 675);
  Soil_Combo.Move(9600, 4755, 2400, 315);
  Label16.Move(120, 5550, 3300, 255);
  Stream_Combo.Move(3540, 5550, 2400, 315);
  Climate_cmd.Move(6180, 5550, 2700, 375);
  Save_param_file_cmd.Move(120, 6165, 2175, 375);
  Load_param_file_cmd.Move(2415, 6165, 2175, 375);
  Saved_Lbl.Move(4710, 6225, 7290, 255);
  Saved_Lbl.SetVisible(false);
  Back_Cmd.Move(6300, 6660, 1335, 375);
  Continue_Cmd.Move(7755, 6660, 1335, 375);
  Help_cmd.Move(9210, 6660, 1335, 375);
  Cancel_cmd.Move(10665, 6660, 1335, 375);
  Label1.SetCaption("Complete either the fire or the timber management information or both.");
  Fire_lbl.SetCaption("Fire ");
  TH_lbl.SetCaption("Timber management ");
  Label5.SetCaption("5. Choose the fire coverage.");
  Label6.SetCaption("6. Choose the field holding the year of each fire (yyyy).");
  Label7.SetCaption("7. Choose the field holding the fire severity.");
  Label8.SetCaption(
      "8. Optional: choose a controlling-factor coverage; the factor weights the sediment production rates. "
      "None excludes it.");
  Label9.SetCaption("9. Choose the field holding the controlling factor.");
  Label10.SetCaption("10. Choose the timber harvest coverage.");
  Label11.SetCaption("11. Choose the field holding the year of each harvest (yyyy).");
  Label12.SetCaption("12. Choose the field holding the management type.");
  Label13.SetCaption(
      "13. Optional: choose a controlling-factor coverage; the factor weights the sediment production rates. "
      "None excludes it.");
  Label14.SetCaption("14. Choose the field holding the controlling factor.");
  Label15.SetCaption("15. Choose the elevation grid.");
  Label16.SetCaption("16. Choose the stream coverage.");
  Label17.SetCaption("17. Choose the soil grid (clay loam and silt loam = 1;       sandy loam = 2)");
  Climate_cmd.SetCaption("18. Select a climate file");
  Save_param_file_cmd.SetCaption("Save parameter file");
  Load_param_file_cmd.SetCaption("Load parameter file");
  Continue_Cmd.SetCaption("Continue >>");
  Back_Cmd.SetCaption("<< Back");
  Help_cmd.SetCaption("Help");
  Cancel_cmd.SetCaption("Cancel");

  for (Kind kind : {Kind::Fire, Kind::Harvest}) {
    KindState state = Of(kind);
    state.actList.Click = [this, kind] { ActivityCover_Click(kind); };
    state.yearList.Click = [this, kind] { YearItem_Click(kind); };
    state.typeList.Click = [this, kind] { TypeItem_Click(kind); };
    state.ctrlCoverList.Click = [this, kind] { ControlCover_Click(kind); };
    state.ctrlItemList.Click = [this, kind] { ControlItem_Click(kind); };
  }
  Elev_Combo.Click = [this] { Layer_Click(Elev_Combo, ElevGrid, true, "Elevation grid"); };
  Stream_Combo.Click = [this] { Layer_Click(Stream_Combo, StreamCover, false, "Stream coverage"); };
  Soil_Combo.Click = [this] { Layer_Click(Soil_Combo, SoilGrid, true, "Soil grid"); };
  Climate_cmd.Click = [this] { Climate_cmd_Click(); };
  Save_param_file_cmd.Click = [this] { Save_param_file_cmd_Click(); };
  Load_param_file_cmd.Click = [this] { Load_param_file_cmd_Click(); };
  Continue_Cmd.Click = [this] { Continue_Cmd_Click(); };
  Back_Cmd.Click = [this] { Back_Cmd_Click(); };
  Help_cmd.Click = [this] { Help_cmd_Click(); };
  Cancel_cmd.Click = [this] { Cancel_cmd_Click(); };
}

// The layers start unused; the items keep what they held.
void SP_frm2::Form_Load() {
  for (std::string* layer : {&ThActCover, &ThCtrlCover, &FireActCover, &FireCtrlCover, &ElevGrid, &StreamCover,
                             &SoilGrid}) {
    *layer = "None";
  }
}

void SP_frm2::ForgetClipSources() {
  streamSource_ = {};
  elevSource_ = {};
}

// Each choice is checked before it is kept: a refused one leaves its field
// empty, so that Continue asks for it and it never reaches a command.
void SP_frm2::ActivityCover_Click(Kind kind) {
  KindState k = Of(kind);
  k.yearList.Clear();
  k.typeList.Clear();
  k.year.clear();
  k.type.clear();
  const std::string cover = k.actList.Text();
  if (auto why = vmacnames::CheckCoverName(std::string(k.field) + " activity coverage", cover)) {
    k.act.clear();
    k.flag = false;
    Tell(*why);
    return;
  }
  k.act = cover;
  k.flag = true;
  DispatchPtr items = NewStringList();
  ListClear(items);
  if (auto why = GetItem(DataDir + "\\" + k.act + " -poly", items)) {
    Tell(*why);
    return;
  }
  for (const std::string& item : ItemsTaken(ListItems(items), ItemNameRule)) {
    k.yearList.AddItem(item);
    k.typeList.AddItem(item);
  }
  FocusIfPossible(k.yearList);
}

std::string YearItemType(const std::string& cover, const std::string& item) {
  DispatchPtr messages = NewStringList();
  // An item whose definition cannot be read must not find the answer of an
  // earlier test.
  Command("&dv junk", messages);
  Command("&sv junk = [Iteminfo " + DataDir + "\\" + cover + " -poly " + item + " -DEFINITION]", messages);
  std::string junk = GetVariable("junk");
  // Each answer goes into the next command: one that is no plain word (an
  // item that was not found answers otherwise) ends the test without a type.
  auto next = [&](const char* function) {
    if (vmacnames::CheckValue("Item definition", junk)) return false;
    Command("&sv junk = [" + std::string(function) + " " + junk + " ,]", messages);
    junk = GetVariable("junk");
    return true;
  };
  if (!next("AFTER") || !next("AFTER") || !next("BEFORE")) return "";
  return junk;
}

void SP_frm2::YearItem_Click(Kind kind) {
  KindState k = Of(kind);
  const std::string item = k.yearList.Text();
  if (auto why = vmacnames::CheckItemName(std::string(k.field) + " year field", item)) {
    k.year.clear();
    Tell(*why);
    return;
  }
  k.year = item;
  if (vmacnames::CheckCoverName("Activity coverage", k.act)) return;  // nothing chosen that may be sent
  const std::string type = YearItemType(k.act, k.year);
  if (type != "I" && type != "B") {
    // Continue refuses the item until another is chosen.
    MsgBox("Year field must be integer (B or I), you chose: " + type, vbOKOnly, kProgramTitle);
    return;
  }
  FocusIfPossible(k.typeList);
}

void SP_frm2::TypeItem_Click(Kind kind) {
  KindState k = Of(kind);
  const std::string item = k.typeList.Text();
  if (auto why = vmacnames::CheckItemName(std::string(k.field) + " type field", item)) {
    k.type.clear();
    Tell(*why);
    return;
  }
  k.type = item;
  FocusIfPossible(k.ctrlCoverList);
}

// Choosing a control-factor layer enables page 3's rate step of the kind
// (which loads page 3 when it is not loaded yet).
void SP_frm2::ControlCover_Click(Kind kind) {
  KindState k = Of(kind);
  k.ctrlItemList.Clear();
  k.ctrlItem = kind == Kind::Fire ? "" : "None";
  const std::string cover = k.ctrlCoverList.Text();
  if (auto why = vmacnames::CheckCoverName(std::string(k.field) + " control coverage", cover)) {
    k.ctrlCover.clear();
    Tell(*why);
    return;
  }
  k.ctrlCover = cover;
  SP_frm3& page3 = Forms::Get<SP_frm3>();
  platform::ui::CommandButton& rates =
      kind == Kind::Fire ? page3.Enter_Fire_SPAmounts_Cmd : page3.Enter_TH_SPAmounts_Cmd;
  if (k.ctrlCover == "None") {
    k.ctrlItem = "None";
    rates.SetEnabled(false);
    return;
  }
  rates.SetEnabled(true);
  DispatchPtr items = NewStringList();
  ListClear(items);
  if (auto why = GetItem(DataDir + "\\" + k.ctrlCover + " -poly", items)) {
    Tell(*why);
    return;
  }
  for (const std::string& item : ItemsTaken(ListItems(items), ItemNameRule)) k.ctrlItemList.AddItem(item);
  FocusIfPossible(k.ctrlItemList);
}

void SP_frm2::ControlItem_Click(Kind kind) {
  KindState k = Of(kind);
  const std::string item = k.ctrlItemList.Text();
  if (auto why = vmacnames::CheckItemName(std::string(k.field) + " control field", item)) {
    k.ctrlItem.clear();
    Tell(*why);
    return;
  }
  k.ctrlItem = item;
  if (kind == Kind::Fire) FocusIfPossible(TH_Combo);
}

void SP_frm2::Layer_Click(ComboBox& list, std::string& layer, bool grid, const char* field) {
  const std::string name = list.Text();
  auto why = grid ? vmacnames::CheckGridName(field, name) : vmacnames::CheckCoverName(field, name);
  if (why) {
    layer.clear();
    Tell(*why);
    return;
  }
  layer = name;
}

void SP_frm2::Climate_cmd_Click() { Forms::Get<Climate_frm>().Show(platform::ui::vbModal); }

// A word back once the file is written (a failure says so in a box).
void SP_frm2::Save_param_file_cmd_Click() {
  if (!SaveHillslopeParameterFile()) return;
  Saved_Lbl.SetCaption(std::string("The parameters are saved in ") + kHillslopeParameterFile + " of the data directory.");
  Saved_Lbl.SetVisible(true);
}

void SP_frm2::Load_param_file_cmd_Click() { LoadParameterFile("SP_frm2"); }

void SP_frm2::Back_Cmd_Click() {
  Hide();
  Forms::Get<SP_frm>().Show();
}

void SP_frm2::Help_cmd_Click() { OpenHelpDocument(SiltraHelpPath()); }

// Page 3 goes too when it was loaded: the next start of the wizard makes it
// anew, which deletes the work tables of this one.
void SP_frm2::Cancel_cmd_Click() {
  if (Forms::IsLoaded<SP_frm3>()) platform::ui::Unload(Forms::Get<SP_frm3>());
  platform::ui::Unload(*this);
  if (Forms::IsLoaded<SP_frm>()) platform::ui::Unload(Forms::Get<SP_frm>());
  Forms::Get<Tributa_frm>().SetEnabled(true);
}

// The close box does what Cancel does.
void SP_frm2::Form_QueryUnload(int& Cancel, int UnloadMode) {
  if (UnloadMode != platform::ui::vbFormControlMenu) return;
  Cancel = 1;
  Cancel_cmd_Click();
}

// Continue ------------------------------------------------------------------

// The choices that must be made, each kind in use on its own: a kind whose
// type, year or control item is missing would give the model script an
// empty argument, which shifts every later one. A control item of a kind
// without a control-factor layer is "None".
bool SP_frm2::CheckChoices(std::string& missing) {
  if (FireActCover.empty() && ThActCover.empty()) {
    missing = "Activity coverage";
    return false;
  }
  // Both layers left at "None": no kind is in use, so neither has the type
  // field that every run needs, and the model would have nothing to do.
  if (!InUse(FireActCover) && !InUse(ThActCover)) {
    missing = "Activity type field";
    FocusIfPossible(Fire_combo);
    return false;
  }
  struct Test {
    const char* choice;
    bool (*lacks)(const KindState&);
    ComboBox& (*list)(const KindState&);
  };
  const Test tests[] = {
      {"Activity type field", [](const KindState& k) { return k.type.empty(); },
       [](const KindState& k) -> ComboBox& { return k.typeList; }},
      {"Activity year field", [](const KindState& k) { return k.year.empty(); },
       [](const KindState& k) -> ComboBox& { return k.yearList; }},
      {"Control coverage", [](const KindState& k) { return k.ctrlCover.empty(); },
       [](const KindState& k) -> ComboBox& { return k.ctrlCoverList; }},
      {"Control coverage field",
       [](const KindState& k) { return InUse(k.ctrlCover) && !InUse(k.ctrlItem); },
       [](const KindState& k) -> ComboBox& { return k.ctrlItemList; }},
  };
  for (const Test& test : tests) {
    for (Kind kind : {Kind::Fire, Kind::Harvest}) {
      KindState k = Of(kind);
      if (!InUse(k.act) || !test.lacks(k)) continue;
      missing = test.choice;
      FocusIfPossible(test.list(k));
      return false;
    }
  }
  if (!InUse(StreamCover)) {
    missing = "Stream Cover";
    return false;
  }
  if (!InUse(ElevGrid)) {
    missing = "Elevation grid";
    return false;
  }

  // Everything that goes into a command from here on, whatever set it (a
  // choice, a parameter file).
  vmacnames::Reason why = vmacnames::CheckFolderPath("Data directory", DataDir);
  if (!why) why = vmacnames::CheckCoverName("Watershed coverage", WsCover);
  if (!why) why = vmacnames::CheckItemName("Watershed field", WsItem);
  if (!why) why = vmacnames::CheckLiteralValue("Watershed", WsName);
  for (Kind kind : {Kind::Fire, Kind::Harvest}) {
    KindState k = Of(kind);
    if (why || !InUse(k.act)) continue;
    const std::string field = k.field;
    why = vmacnames::CheckCoverName(field + " activity coverage", k.act);
    if (!why) why = vmacnames::CheckItemName(field + " year field", k.year);
    if (!why) why = vmacnames::CheckItemName(field + " type field", k.type);
    if (!why && InUse(k.ctrlCover)) why = vmacnames::CheckCoverName(field + " control coverage", k.ctrlCover);
    if (!why && InUse(k.ctrlCover)) why = vmacnames::CheckItemName(field + " control field", k.ctrlItem);
  }
  if (!why) why = vmacnames::CheckCoverName("Stream coverage", StreamCover);
  if (!why) why = vmacnames::CheckGridName("Elevation grid", ElevGrid);
  if (why) {
    Tell(*why);
    return false;
  }
  return true;
}

// A year item must hold whole numbers: an item of another type is refused
// here, whenever and however it was chosen.
bool SP_frm2::CheckYearItemTypes() {
  for (Kind kind : {Kind::Fire, Kind::Harvest}) {
    KindState k = Of(kind);
    if (!InUse(k.act)) continue;
    const std::string type = YearItemType(k.act, k.year);
    if (type == "I" || type == "B") continue;
    MsgBox("Year field must be integer (B or I), you chose: " + type + "\r\n(" + k.field + " year field " +
               k.year + ")",
           vbOKOnly, kProgramTitle);
    FocusIfPossible(k.yearList);
    return false;
  }
  return true;
}

namespace {

// The clip script's line for the layer: the work coverages the script makes
// (the chosen watersheds it clips with, and those it keeps as the run's
// watershed layer) go by the names the run list gave them (Continue makes
// them first).
std::string WatershedClip(const std::string& layer, const std::string& output) {
  auto name = [](const char* work) { return WorkDatasetName(DatasetKind::Layer, work); };
  return ClipToWatershedCall(DataDir, layer, output, WsCover, WsItem, WsName,
                             {name(work::kChosenWatersheds), name(work::kClipLineWatersheds), name(work::kClipLinePieces)},
                             name(work::kHillslopeWatersheds));
}

}  // namespace

// Clips the stream or elevation layer into its fixed output and lets the
// global name the output. A layer that already names the output was clipped
// before: it is clipped again from the layer remembered when the watershed
// has changed since, and otherwise only tested for existence.
bool SP_frm2::PrepareClippedLayer(std::string& layer, const std::string& output, const char* kindOption,
                                  ClipSource& source, std::string& missing) {
  const std::string doesNotExist = std::string(kindOption) == "-grid" ? "Elevation grid, " + output + " does not exist"
                                                                      : "Stream_Cover, " + output + " does not exist";
  const std::string watershed = WatershedKey();
  // A stream layer holding an item of the clip's own for its output is
  // refused before the clip.
  auto clashes = [&](const std::string& from) {
    const auto clash = std::string(kindOption) == "-arc" ? OutputItemClash(from, "-line", output, "Nothing was clipped.")
                                                         : std::nullopt;
    if (clash) Tell(*clash);
    return clash.has_value();
  };
  if (platform::rt::StrComp(layer, output, true) != 0) {
    if (clashes(layer)) return false;
    RunVmacCommand(WatershedClip(layer, output));
    source = {layer, watershed};
    layer = output;
    return true;
  }
  if (!source.layer.empty() && source.watershed != watershed) {
    if (clashes(source.layer)) return false;
    RunVmacCommand(WatershedClip(source.layer, output));
    source.watershed = watershed;
    return true;
  }
  // The clipped layer is named by its bare name: it is looked for in the
  // data directory, which nothing may have made the workspace yet (a layer
  // clipped in an earlier run of the program, chosen from the list).
  if (!UseDataDirWorkspace()) {
    missing = doesNotExist;
    return false;
  }
  RunVmacCommand("&if [exists " + output + " " + kindOption +
                 "] &then; &sv junk = true; &else &sv junk = false ");
  if (GetVariable("junk") != "true") {
    missing = doesNotExist;
    return false;
  }
  return true;
}

bool HasYearValues(const std::string& activityLayer, const std::string& yearItem) {
  // Counts of an earlier test must not answer for this one.
  RunVmacCommand("&dv totalrecs yr_recs");
  RunWithInput({"sel " + activityLayer + ".pat", "&sv totalrecs = [show number total]",
                "resel " + yearItem + " le 0", "&sv yr_recs = [show number select]; asel;", "q;"},
               "tables");
  const std::string total = GetVariable("totalrecs");
  return total != GetVariable("yr_recs");
}

// Harvest first, then fire: each kind in use is clipped and its years
// tested; its control-factor layer is clipped when it has one.
bool SP_frm2::ClipActivities() {
  // Each clip's output under the name the run list gives it.
  auto clip = [](const std::string& layer, const char* output) -> std::optional<std::string> {
    const auto made = MakeWorkDataset(DatasetKind::Layer, output);
    if (!made) return made;
    if (auto clash = OutputItemClash(layer, "-poly", *made, "Nothing was clipped.")) {
      Tell(*clash);
      return std::nullopt;
    }
    RunVmacCommand(WatershedClip(layer, *made));
    return made;
  };
  for (Kind kind : {Kind::Harvest, Kind::Fire}) {
    KindState k = Of(kind);
    if (!k.flag) continue;
    const auto activities = clip(k.act, k.actOutput);
    if (!activities) return false;
    if (!HasYearValues(*activities, k.year)) {
      MsgBox(std::string("Warning: Your data for ") + k.warning +
                 " for this watershed does not contain any year values. \nSediment production values can not be "
                 "calculated.",
             vbOKOnly, kProgramTitle);
      return false;
    }
    SP_frm3& page3 = Forms::Get<SP_frm3>();
    (kind == Kind::Fire ? page3.Enter_Fire_Rec : page3.Enter_TH_Rec).SetEnabled(true);
    if (k.flagCF && !clip(k.ctrlCover, k.ctrlOutput)) return false;
  }
  return true;
}

void SP_frm2::PreparePage3() {
  SP_frm3& page3 = Forms::Get<SP_frm3>();
  page3.Backgrd_rate_txt.SetText(platform::rt::CStr(BackgroundRate));
  if (!FlagFireCF) page3.Enter_Fire_SPAmounts_Cmd.SetEnabled(false);
  if (!FlagTHCF) page3.Enter_TH_SPAmounts_Cmd.SetEnabled(false);
  if (FlagTH) {
    page3.TH_Result_txt.SetText("THSP");
  } else {
    page3.Enter_TH_Rec.SetEnabled(false);
    page3.TH_Result_txt.SetText("");
  }
  if (FlagFire) {
    page3.Fire_Result_Txt.SetText("FireSP");
  } else {
    page3.Enter_Fire_Rec.SetEnabled(false);
    page3.Fire_Result_Txt.SetText("");
  }
}

void SP_frm2::Continue_Cmd_Click() {
  using platform::ui::Screen;
  platform::ui::FormRef<Wait_frm> wait;
  wait->Show();
  wait->Msg_txt.SetText("Checking Data Validity.");
  Screen().SetMousePointer(platform::ui::vbHourglass);

  std::string missing;
  try {
    bool ok = CheckChoices(missing) && CheckYearItemTypes();
    // The clipped streams and elevation under the names the run list gives
    // them (the layer chosen may be this run's clip already).
    const auto streams = ok ? MakeWorkDataset(DatasetKind::Layer, work::kClippedStreams) : std::nullopt;
    const auto elevation = streams ? MakeWorkDataset(DatasetKind::Layer, work::kClippedElevation) : std::nullopt;
    const auto clipWork = elevation ? MakeWorkDatasets(DatasetKind::Layer, {work::kChosenWatersheds, work::kClipLineWatersheds,
                                                                           work::kClipLinePieces, work::kHillslopeWatersheds})
                                    : std::nullopt;
    // The clip copies the watershed layer into both: one holding an item of
    // theirs ("sp_tmp_ws#") is refused before anything is clipped.
    std::optional<std::string> wsClash;
    for (std::size_t i = 0; clipWork && !wsClash && i < clipWork->size(); ++i)
      wsClash = OutputItemClash(WsCover, "-poly", (*clipWork)[i], "Nothing was clipped.");
    if (wsClash) Tell(*wsClash);
    ok = clipWork && !wsClash && PrepareClippedLayer(StreamCover, *streams, "-arc", streamSource_, missing) &&
         PrepareClippedLayer(ElevGrid, *elevation, "-grid", elevSource_, missing);
    if (ok) {
      for (Kind kind : {Kind::Fire, Kind::Harvest}) {
        KindState k = Of(kind);
        k.flag = InUse(k.act);
        if (!k.flag) k.act = "None";
        k.flagCF = k.flag && InUse(k.ctrlCover);
        if (!InUse(k.ctrlCover)) k.ctrlItem = "None";
      }
      Screen().SetMousePointer(platform::ui::vbHourglass);
      wait->ZOrder(platform::ui::vbBringToFront);
      wait->SetVisible(true);
      wait->Msg_txt.SetText(
          "Checking Data Validity.\r\n\r\nClipping GIS layers to watershed(s) for analysis: fire, timber "
          "harvest, controls, streams, elevation.");
      if (ClipActivities()) {
        // Page 3's rates and recovery tables hold the classes of the layers
        // and fields they were made for: other choices make them stale, so
        // they are given again.
        const std::string choices = Page3Choices();
        if (!page3For_.empty() && choices != page3For_) Forms::Get<SP_frm3>().ForgetTables();
        page3For_ = choices;
        Hide();
        Forms::Get<SP_frm3>().Show();
        PreparePage3();
      }
    }
  } catch (const platform::rt::RuntimeError& e) {
    Tell(e.description());
  }

  if (!missing.empty()) MsgBox("Please select a/an " + missing, vbOKOnly, kProgramTitle);
  Screen().SetMousePointer(platform::ui::vbDefault);
  if (wait.IsLoaded()) platform::ui::Unload(*wait);
}

VARNELL_REGISTER_FORM(SP_frm2)

}  // namespace tributa
