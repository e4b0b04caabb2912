#include "roads/SPRE_frm.h"

#include "platform/rt/Error.h"
#include "platform/rt/Numbers.h"
#include "platform/rt/Text.h"
#include "platform/ui/Dialogs.h"
#include "roads/ReadBack.h"
#include "roads/RoadModels.h"
#include "roads/SPRE_frm2.h"
#include "shell/Choose_WS_frm.h"
#include "shell/Gateway.h"
#include "shell/Globals.h"
#include "shell/HelpDocument.h"
#include "shell/Nav_workspace_frm.h"
#include "shell/PageInput.h"
#include "shell/Tributa_frm.h"
#include "shell/VaskCalls.h"
#include "shell/Wait_frm.h"
#include "shell/WorkNames.h"
#include "vmacnames/VmacNames.h"

namespace tributa {

using platform::ui::Forms;
using platform::ui::MsgBox;
using platform::ui::vbOKOnly;

namespace {

constexpr const char* kNameNewLayer =
    "Please name a new data layer in step 4 to be created by this model.(Max 13 characters, starting with a "
    "letter, no spaces.).";

}  // namespace

SPRE_frm::SPRE_frm() : Form("SPRE_frm") {
  SetCaption("Sediment Production - Roads");
  SetWidth(9870);
  SetHeight(8265);
  for (platform::ui::Label* label : {&Label6, &Label5, &Label1}) label->SetWordWrap(true);
  // Steps 1 to 4 at the top; the models of step 5 below, each option with
  // its equation under it.
  Nav_cmd.Move(120, 120, 3255, 375);
  WS_cmd.Move(3495, 120, 6135, 375);
  Label2.Move(120, 615, 4500, 255);
  Cover_List.Move(120, 990, 4500, 1995);
  Label6.Move(4860, 615, 4770, 885);
  NewCov_txt.Move(4860, 1620, 2400, 315);
  Image1.Move(8415, 1620, 1215, 1335);
  Label8.Move(120, 3105, 9510, 255);
  Fixed_Option.Move(240, 3480, 9270, 285);
  PNW_Option.Move(240, 3840, 9270, 285);
  Label3.Move(600, 4155, 8910, 255);
  Label7.Move(600, 4410, 8910, 255);
  SPRE_ENF_Option.Move(240, 4785, 9270, 285);
  Label4.Move(600, 5100, 8910, 255);
  Label5.Move(600, 5355, 8910, 465);
  Label1.Move(240, 5940, 9270, 465);
  Var_Option.Move(240, 6480, 9270, 285);
  Var_LUT_Option.Move(240, 6840, 9270, 285);
  Calc_Cmd.Move(5385, 7305, 1335, 375);
  Help_Cmd.Move(6840, 7305, 1335, 375);
  Cancel_cmd.Move(8295, 7305, 1335, 375);
  WS_lbl.Move(120, 7305, 5145, 390);
  WS_lbl.SetWordWrap(true);
  Nav_cmd.SetCaption("1. Select the data directory.");
  WS_cmd.SetCaption("2. Choose a watershed to define your area of interest.");
  Label2.SetCaption("3. Click below to choose a roads layer.");
  Label6.SetCaption(
      "4. Name the new line layer that will be created and clipped to your watershed(s). If the layer already "
      "exists, it will be overwritten.");
  NewCov_txt.SetMaxLength(13);
  Label8.SetCaption("5. Choose a sediment production model or import results from other models. ");
  Fixed_Option.SetCaption("Set a fixed sediment production rate.");
  PNW_Option.SetCaption("PNW: the West Oregon road erosion model (published field study of forest roads).");
  SPRE_ENF_Option.SetCaption("SPRE_ENF: the Eldorado road erosion model (published field study of forest roads).");
  Var_Option.SetCaption("Input variable rate by a user-selected field in the roads layer.");
  Var_LUT_Option.SetCaption("Import variable rate lookup table and join to the roads layer.");
  Label3.SetCaption("Road Sediment Production (kg/yr) = a * Length * Slope * Slope ");
  Label7.SetCaption("where a is an empirical coefficient");
  Label4.SetCaption("Road Sediment Production (kg/yr) SP = -356 + 106 * G + 3.3 * A*S + 0.6 * SE");
  Label5.SetCaption(
      "where S = road slope in m/m, A = area in m2, G = graded (1) or ungraded (0), and SE = annual storm energy "
      "in MJ mm ha-1 hr-1.");
  Label1.SetCaption(
      "Results of other road erosion models can be brought in through the two variable rate options below.");
  Calc_Cmd.SetCaption("Continue >>");
  Help_Cmd.SetCaption("Help");
  Cancel_cmd.SetCaption("Cancel");

  Nav_cmd.Click = [this] { Nav_cmd_Click(); };
  WS_cmd.Click = [this] { WS_cmd_Click(); };
  Cover_List.Click = [this] { Cover_List_Click(); };
  Fixed_Option.Click = [] { RoadModel = "Fixed"; };
  PNW_Option.Click = [] { RoadModel = "PNW"; };
  SPRE_ENF_Option.Click = [] { RoadModel = "SPRE_ENF"; };
  Var_Option.Click = [] { RoadModel = "Variable"; };
  Var_LUT_Option.Click = [] { RoadModel = "Var_LUT"; };
  Calc_Cmd.Click = [this] { Calc_Cmd_Click(); };
  Help_Cmd.Click = [this] { Help_Cmd_Click(); };
  Cancel_cmd.Click = [this] { Cancel_cmd_Click(); };
}

// WsName goes with the watershed it names: a run without a watershed must
// not report the one chosen on an earlier visit.
void SPRE_frm::Form_Load() {
  WsCover.clear();
  WsItem.clear();
  WsName.clear();
  ElevGrid.clear();
  CurCover.clear();
  Cover_List.Clear();
  // Opened again after a run: the road layers of the data directory chosen
  // before, the run's new layer among them.
  if (RoadRunEnded && !DataDir.empty()) {
    RoadRunEnded = false;
    RereadDataDirectory();
    AddRoadLayers(Cover_List);
  }
  ShowWatershed();
}

// Back from the watershed chooser (or a model page): the page says which
// watershed the next Continue clips the road layer to.
void SPRE_frm::Form_Activate() { ShowWatershed(); }

void SPRE_frm::ShowWatershed() {
  WS_lbl.SetCaption("Watershed: " + RoadRunWatershed() + (WsCover.empty() ? "" : " (" + WsCover + ")"));
}

void SPRE_frm::Nav_cmd_Click() {
  // Shown owned by the page: it stays in front of it and closes with it.
  Nav_workspace_frm& dialog = Forms::Get<Nav_workspace_frm>();
  dialog.Show(platform::ui::vbModeless, this);
  dialog.SetTag("SPRE");
  Cover_List.Clear();
}

void SPRE_frm::WS_cmd_Click() {
  CurCover = Cover_List.ListIndex() >= 0 ? Cover_List.Text() : std::string();
  SetEnabled(false);
  Choose_WS_frm& chooser = Forms::Get<Choose_WS_frm>();
  chooser.SetTag("SPRE");
  chooser.Show();
  chooser.ZOrder();
  FocusIfPossible(chooser.Cover_list);
}

void SPRE_frm::Cover_List_Click() { CurCover = Cover_List.Text(); }

std::optional<std::string> NewLayerProblem(const std::string& newCover, const std::string& roadCover, bool) {
  if (newCover.empty()) return std::string(kNameNewLayer);
  if (auto why = vmacnames::CheckCoverName("New layer", newCover)) return why;
  // The layer of the new name is deleted before the copy: no dataset the
  // run reads or writes may carry it, nor a grid of the data directory (the
  // copy would fail on it).
  if (auto why = RoadNameProblem("New layer", newCover, DatasetKind::Layer, roadCover, ""))
    return *why + " " + kNameNewLayer;
  if (const auto table = StrayTableOfLayer(newCover))
    return "New layer: \"" + newCover + "\" would take the INFO table " + *table +
           " of the data directory for a table of its own. " + kNameNewLayer;
  return std::nullopt;
}

float RoadLengthKm(const std::string& junk2) {
  auto metres = platform::rt::ReadFileNumber(junk2);
  if (!metres) return 0;
  float length = 0;
  try {
    length = platform::rt::CSng(*metres);
  } catch (const platform::rt::RuntimeError&) {  // default: no value
    return 0;
  }
  return platform::rt::Round(length / 1000.0f, 1);
}

void SPRE_frm::Calc_Cmd_Click() {
  // The road layer is the one the list shows highlighted: after Back,
  // CurCover names the earlier run's output, and a click on the entry
  // already highlighted raises no Click.
  if (Cover_List.ListIndex() >= 0) CurCover = Cover_List.Text();
  if (CurCover.empty()) {
    MsgBox("Please chose a data layer to calculate sediment production.", vbOKOnly, kProgramTitle);
    FocusIfPossible(Cover_List);
    return;
  }
  const std::string newCover = NewCov_txt.Text();
  const bool clipped = !WsCover.empty();
  vmacnames::Reason why = NewLayerProblem(newCover, CurCover, clipped);
  if (why) {
    MsgBox(*why, vbOKOnly, kProgramTitle);
    FocusIfPossible(NewCov_txt);
    return;
  }
  why = vmacnames::CheckCoverName("Roads layer", CurCover);
  if (!why) why = vmacnames::CheckFolderPath("Data directory", DataDir);
  if (why) {
    MsgBox(*why, vbOKOnly, kProgramTitle);
    return;
  }

  // The run replaces only what it made itself or what the user confirms:
  // the new layer, and the work table of the road length named after the
  // road layer.
  const std::string source = clipped ? (IsClipOutput(CurCover) ? UnclippedCover : CurCover) : CurCover;
  if (!UseRoadDataWorkspace()) return;
  if (!MayReplaceDatasets(DatasetKind::Layer, {newCover}, "This run copies the road layer into it")) return;
  const auto statTable = MakeWorkDataset(DatasetKind::Table, work::RoadStatistics(source));
  if (!statTable) return;
  const std::string& stat = *statTable;

  if (clipped) {
    Wait_frm& wait = Forms::Get<Wait_frm>();
    wait.Show();
    wait.Msg_txt.SetText(" ...Clipping activity coverage to watershed boundary");
    wait.Msg_Txt2.SetText("Calculating road length...");
    const bool done = ClipActivitiesToWatershed();
    SetPointer(platform::ui::vbHourglass);
    wait.Hide();
    wait.Msg_txt.SetText(" ");
    wait.Msg_Txt2.SetText(" ");
    if (!done) {
      SetPointer(platform::ui::vbDefault);
      return;
    }
    RunVmacCommand("&if [exists " + newCover + " -cover] &then kill " + newCover + " all;copy " + CurCover + " " + newCover);
  } else {
    UnclippedCover = CurCover;
    // The copy and the statistics name coverages by bare names in the data
    // directory, made the workspace above.
    RunVmacCommand("&if [exists " + newCover + " -cover] &then kill " + newCover + " all;copy " + CurCover + " " +
                   newCover);
  }
  CurCover = newCover;
  ++RoadLayerCount;
  SetPointer(platform::ui::vbHourglass);

  RunVmacCommand("&if [exists " + stat + " -INFO] &then; killinfo " + stat);
  RunVmacCommand("statistics " + CurCover + ".aat " + stat + "; sum length; end; n; n;");
  RunVmacCommand("&if ^ [exists " + stat + " -INFO] &then; &SV junk2 = 0 ");
  RunWithInput({"sel " + stat + ";", "&sv junk2 = [SHOW record 1 item sum-length]", "q"}, "Tables");
  const std::string lengthText = GetVariable("junk2");
  const float km = RoadLengthKm(lengthText);
  KillWorkTable(stat);

  // Without a watershed the whole layer is taken: the box says so rather
  // than naming no watershed (or one chosen for an earlier run).
  MsgBox("Finished Reselecting Watershed: " + RoadRunWatershed() + "\nLength of roads (km): " +
             ShownNumber(platform::rt::FormatSingle(km)),
         vbOKOnly, kProgramTitle);
  SetPointer(platform::ui::vbDefault);
  if (km == 0) {
    const double metres = platform::rt::ReadFileNumber(lengthText).value_or(0);
    const std::string held = metres > 0 ? "only " + ShownNumber(platform::rt::Round(metres, 1)) +
                                              " m of road (less than 0.05 km)"
                                        : "no road";
    MsgBox("The layer " + newCover + " holds " + held +
               (clipped ? " inside the watershed " + std::string(WsName == kAllWatersheds ? "s of " + WsCover
                                                                                           : "\"" + WsName + "\"")
                        : std::string()) +
               ", so no model can run on it. Choose another " + (clipped ? "watershed or " : "") + "road layer.",
           vbOKOnly, kProgramTitle);
    return;
  }

  if (RoadModel == "SPRE_ENF" || RoadModel == "PNW") {
    SetEnabled(false);
    SPRE_frm2& next = Forms::Get<SPRE_frm2>();
    next.Show();
    next.SetEnabled(true);
  } else if (RoadModel == "Fixed" || RoadModel == "Variable" || RoadModel == "Var_LUT") {
    const char* page = RoadModel == "Fixed" ? "SPRE_Fixed_frm" : RoadModel == "Variable" ? "SPRE_Var_frm"
                                                                                          : "SPRE_Var_LUT_frm";
    if (ShowModelForm(page)) SetEnabled(false);
  } else {
    MsgBox("Click on a model option.", vbOKOnly, kProgramTitle);
  }

  SPRE_frm2& prep = Forms::Get<SPRE_frm2>();
  prep.Grid_List.Clear();
  for (const std::string& grid : ListItems(GridList)) prep.Grid_List.AddItem(grid);
}

void SPRE_frm::Help_Cmd_Click() { OpenHelpDocument(SiltraHelpPath()); }

void SPRE_frm::Cancel_cmd_Click() {
  platform::ui::Unload(*this);
  Forms::Get<Tributa_frm>().TakeBackControl();
}

VARNELL_REGISTER_FORM(SPRE_frm)

}  // namespace tributa
