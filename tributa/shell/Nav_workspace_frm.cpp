#include "shell/Nav_workspace_frm.h"

#include <algorithm>
#include <vector>

#include "platform/rt/Error.h"
#include "platform/rt/ScopedValue.h"
#include "platform/ui/Dialogs.h"
#include "shell/Gateway.h"
#include "shell/Globals.h"
#include "shell/RunHold.h"
#include "shell/WorkNames.h"
#include "shell/PageInput.h"
#include "shell/Tributa_frm.h"
#include "shell/VaskCalls.h"
#include "shell/VmacScripts.h"
#include "shell/WorkDatasets.h"
#include "vmacnames/VmacNames.h"

namespace tributa {

using platform::ui::Forms;
using platform::ui::ListControl;
using platform::ui::MsgBox;
using platform::ui::vbOKOnly;

Nav_workspace_frm::Nav_workspace_frm() : Form("Nav_workspace_frm") {
  SetWidth(4320);
  SetHeight(4365);
  Drive1.Move(780, 120, 3300, 315);
  Label1.Move(120, 150, 600, 255);
  Dir1.Move(120, 555, 3960, 2790);
  OK_cmd.Move(1530, 3465, 1215, 375);
  Cancel_cmd.Move(2865, 3465, 1215, 375);
  SetCaption("Select the data directory");
  Label1.SetCaption("Drive");
  OK_cmd.SetCaption("OK");
  OK_cmd.SetDefault(true);
  Cancel_cmd.SetCaption("Cancel");
  // The drive list starts at the drive of the folder list's current folder.
  try {
    Drive1.SetDrive(Dir1.Path());
  } catch (const platform::rt::RuntimeError&) {  // default: unmapped
    // A folder on no drive: the drive list keeps its first drive.
  }
  Drive1.Change = [this] { Drive1_Change(); };
  OK_cmd.Click = [this] { OK_cmd_Click(); };
  Cancel_cmd.Click = [this] { Cancel_cmd_Click(); };
}

// A drive that cannot be read leaves the dialog on the drive it showed.
void Nav_workspace_frm::Drive1_Change() {
  if (restoringDrive_) return;
  try {
    Dir1.SetPath(Drive1.Drive());
  } catch (const platform::rt::RuntimeError&) {
    MsgBox("Drive " + Drive1.Drive() + " cannot be read.", vbOKOnly, kProgramTitle);
    // The folder list still shows the folder it showed: put its drive back.
    platform::rt::ScopedValue restoring(restoringDrive_, true);
    try {
      Drive1.SetDrive(Dir1.Path());
    } catch (const platform::rt::RuntimeError&) {  // default: unmapped
      // The folder's drive cannot be read either: the drive list stays where it is.
    }
  }
}

// The lists show the disk as it is when the dialog is shown: folders made or
// removed while it was hidden (it is hidden, not unloaded, by Cancel) show
// or go. The highlighted folder stays highlighted while it is there; an open
// folder that is gone gives way to its drive's root.
void Nav_workspace_frm::Form_Activate() {
  const int highlighted = Dir1.ListIndex();
  const std::string kept = highlighted >= 0 ? Dir1.List(highlighted) : std::string();
  try {
    Dir1.SetPath(Dir1.Path());
  } catch (const platform::rt::RuntimeError&) {  // default: unmapped
    try {
      Dir1.SetPath(Drive1.Drive());
    } catch (const platform::rt::RuntimeError&) {  // default: unmapped
      Dir1.Refresh();
    }
    return;
  }
  if (highlighted < 0) {
    if (highlighted >= -Dir1.AncestorCount()) Dir1.SetListIndex(highlighted);
    return;
  }
  for (int i = 0; i < Dir1.ListCount(); ++i)
    if (Dir1.List(i) == kept) Dir1.SetListIndex(i);
}

void Nav_workspace_frm::Cancel_cmd_Click() { Hide(); }

void TestFeatureType(const std::string& coverage) {
  RunVmacCommand("&dv .junk");
  RunVmacCommand(GetFeatureTypeCall(DataDir, coverage));
  FeatureType = GetVariable(".junk");
}

namespace {

ListControl& CallerList(std::string_view form, std::string_view control) {
  platform::ui::Form& caller = Forms::GetByName(form);
  auto* list = dynamic_cast<ListControl*>(caller.FindControl(control));
  if (list == nullptr) {
    throw platform::rt::RuntimeError(platform::rt::kInvalidCall,
                                     std::string(form) + " has no list " + std::string(control));
  }
  return *list;
}

// The coverages of CoverList whose names may go into a command, item 0
// first; the others are named to the user once and left out.
std::vector<std::string> CommandSafeCoverages() {
  std::vector<std::string> safe;
  std::string refused;
  for (const std::string& cover : ListItems(CoverList)) {
    if (auto why = vmacnames::CheckCoverName("Coverage", cover)) {
      refused += "\r\n" + *why;
    } else {
      safe.push_back(cover);
    }
  }
  if (!refused.empty()) {
    MsgBox("These coverages are left out, since the interpreter does not accept their names:" + refused,
           vbOKOnly, kProgramTitle);
  }
  return safe;
}

// The coverages a chooser offers (Flowshift's activities, the road layers):
// the program's own work coverages left out, by the one list of them
// (IsWorkCoverage) the watershed chooser hides too.
std::vector<std::string> OfferedCoverages() {
  std::vector<std::string> covers = CommandSafeCoverages();
  std::erase_if(covers, [](const std::string& cover) { return IsWorkCoverage(cover); });
  return covers;
}

// Tests each coverage and adds those of the type to every list, in order.
void AddCoveragesOfType(const std::vector<std::string>& covers, const char* type,
                        std::initializer_list<ListControl*> lists) {
  for (const std::string& cover : covers) {
    TestFeatureType(cover);
    if (FeatureType == type) {
      for (ListControl* list : lists) list->AddItem(cover);
    }
  }
}

}  // namespace

// The coverages without features (a line coverage with no arcs) cannot be a
// road layer: the user is told once which are left out, and why.
void AddRoadLayers(ListControl& roads) {
  std::vector<std::string> empty;
  for (const std::string& cover : OfferedCoverages()) {
    TestFeatureType(cover);
    if (FeatureType == "ARCS") roads.AddItem(cover);
    if (FeatureType == "NONE") empty.push_back(cover);
  }
  if (empty.empty()) return;
  std::string names;
  for (const std::string& cover : empty) names += (names.empty() ? "" : ", ") + cover;
  MsgBox("These coverages hold no arcs (no features at all), so they are not offered as road layers: " + names + ".",
         vbOKOnly, kProgramTitle);
}

namespace {

// Puts a list into name order: letters compared by the engine's one case
// fold ("élan" beside "Élan", "rds" before "Roads_B"), names equal under
// it by their bytes. The lists the pages offer keep this order whatever
// order the interpreter lists a folder in, and so keep it from run to run.
void SortByName(const DispatchPtr& list) {
  std::vector<std::string> names = ListItems(list);
  std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const std::string ka = vmacnames::ItemNameKey(a), kb = vmacnames::ItemNameKey(b);
    return ka != kb ? ka < kb : a < b;
  });
  ListClear(list);
  for (const std::string& name : names) ListAdd(list, name);
}

// Reads the coverages, grids and INFO tables of `folder` into CoverList,
// GridList and InfoFileList, each in name order.
void ReadDataDirectoryLists(const std::string& folder) {
  ListClear(CoverList);
  ListClear(GridList);
  ListClear(InfoFileList);
  GetCover(folder, CoverList);
  GetGrid(folder, GridList);
  GetFile(folder + "\\* -INFO", InfoFileList);
  for (AutoObject* list : {&CoverList, &GridList, &InfoFileList}) SortByName(list->Get());
}

}  // namespace

void RereadDataDirectory() {
  if (DataDir.empty()) return;
  try {
    ReadDataDirectoryLists(DataDir);
  } catch (const platform::rt::RuntimeError& e) {
    MsgBox(e.description(), vbOKOnly, kProgramTitle);
  }
}

void Nav_workspace_frm::OK_cmd_Click() {
  using platform::ui::Screen;
  // The full path of the highlighted folder, or of the open one.
  std::string folder = Dir1.List(Dir1.ListIndex());
  if (auto why = vmacnames::CheckFolderPath("Data directory", folder)) {
    MsgBox(*why, vbOKOnly, kProgramTitle);
    return;
  }
  // Another program running models in the folder would share its work
  // datasets: the dialog stays open until the folder is this program's.
  if (!HoldDataDirectory(folder)) return;
  // A run list this program does not keep was left by a run that ended
  // without Quit: what it names goes now.
  if (!KeepsRunList(folder)) CleanUpRunList(folder);

  Screen().SetMousePointer(platform::ui::vbHourglass);
  try {
    NoteDataDirChange(folder);
    DataDir = folder;
    ReadDataDirectoryLists(folder);
    FillCaller();
  } catch (const platform::rt::RuntimeError& e) {
    MsgBox(e.description(), vbOKOnly, kProgramTitle);
  }
  Screen().SetMousePointer(platform::ui::vbDefault);
  Hide();
}

namespace {

// A list left empty says why: the folder holds no coverage of the kind the
// page offers (a person may have opened the folder above their data).
void TellEmptyList(const ListControl& list, const char* kind) {
  if (list.ListCount() > 0) return;
  MsgBox("The folder " + DataDir + " holds no " + kind + " coverages, so the list shows none. Choose the folder "
         "that holds your coverages.", vbOKOnly, kProgramTitle);
}

}  // namespace

void Nav_workspace_frm::FillCaller() {
  const std::string& tag = Tag();
  if (tag == "flow") {
    ListControl& covers = CallerList("flow_frm", "Cover_List");
    covers.Clear();
    AddCoveragesOfType(OfferedCoverages(), "POLYGONS", {&covers});
    TellEmptyList(covers, "polygon");
    FocusIfPossible(covers);
  } else if (tag == "SP") {
    Forms::GetByName("SP_frm").SetEnabled(true);
    ListControl& fire = CallerList("SP_frm2", "Fire_combo");
    ListControl& fireCF = CallerList("SP_frm2", "FireCFCover_List");
    ListControl& th = CallerList("SP_frm2", "TH_Combo");
    ListControl& thCF = CallerList("SP_frm2", "THCFCover_List");
    ListControl& wsCovers = CallerList("SP_frm", "Cover_List3");
    ListControl& wsItems = CallerList("SP_frm", "WS_Item_List");
    ListControl& wsNames = CallerList("SP_frm", "WS_Name_List");
    ListControl& elev = CallerList("SP_frm2", "Elev_Combo");
    ListControl& stream = CallerList("SP_frm2", "Stream_Combo");
    ListControl& soil = CallerList("SP_frm2", "Soil_Combo");
    for (ListControl* list : {&fire, &fireCF, &th, &thCF, &wsCovers, &wsItems, &wsNames, &elev, &stream, &soil}) {
      list->Clear();
    }
    for (ListControl* list : {&fireCF, &thCF, &fire, &th}) list->AddItem("None");
    // The hillslope wizard offers the clipped copies of an earlier run too,
    // on purpose: a clipped stream layer may be chosen again.
    std::vector<std::string> covers = CommandSafeCoverages();
    AddCoveragesOfType(covers, "POLYGONS", {&fire, &fireCF, &th, &thCF, &wsCovers});
    AddCoveragesOfType(covers, "ARCS", {&stream});
    TellEmptyList(wsCovers, "polygon");
    for (const std::string& grid : ListItems(GridList)) {
      elev.AddItem(grid);
      soil.AddItem(grid);
    }
  } else if (tag == "SDR") {
    ListControl& roads = CallerList("SDRoads_frm", "Cover_list");
    roads.Clear();
    AddRoadLayers(roads);
    TellEmptyList(roads, "line");
  } else if (tag == "SPRE") {
    ListControl& roads = CallerList("SPRE_frm", "Cover_List");
    roads.Clear();
    AddRoadLayers(roads);
    TellEmptyList(roads, "line");
    Forms::GetByName("SPRE_frm").SetEnabled(true);
  }
}

VARNELL_REGISTER_FORM(Nav_workspace_frm)

}  // namespace tributa
