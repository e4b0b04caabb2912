/*
 * Prepares the working road layer for the PNW and Eldorado models, after the first wizard page has
 * made it. The user picks an elevation grid, then may shorten arcs, then computes gradients;
 * Continue opens the model's page and Cancel returns to the main menu. Shortening builds a
 * separate work layer and then replaces CurCover with it under the same name, so every later step
 * keeps using CurCover. While that runs, RoadCover names the work layer, and it goes back to
 * CurCover on every exit.
 */
#include "roads/SPRE_frm2.h"

#include "platform/rt/Error.h"
#include "platform/rt/Numbers.h"
#include "platform/ui/Dialogs.h"
#include "roads/ArcDensifier.h"
#include "roads/RoadModels.h"
#include "roads/SPRE_PNW_frm.h"
#include "shell/Gateway.h"
#include "shell/Globals.h"
#include "shell/PageInput.h"
#include "shell/Tributa_frm.h"
#include "shell/VaskCalls.h"
#include "shell/VmacScripts.h"
#include "shell/Wait_frm.h"
#include "shell/WorkNames.h"
#include "vmacnames/VmacNames.h"

namespace tributa {

using platform::ui::Forms;
using platform::ui::MsgBox;
using platform::ui::vbOKOnly;

SPRE_frm2::SPRE_frm2() : Form("SPRE_frm2") {
  SetCaption("Sediment Production - Roads ");
  SetWidth(9600);
  SetHeight(5160);
  for (platform::ui::Label* label : {&Label2, &Label3, &Label1}) label->SetWordWrap(true);
  // Step 5, the grid, on the left; steps 6 and 7 on the right.
  Label2.Move(3960, 120, 5400, 1305);
  Label3.Move(3960, 1545, 5400, 465);
  Length_txt.Move(3960, 2130, 1215, 315);
  Densifyarc_Cmd.Move(5295, 2100, 2775, 375);
  Label1.Move(120, 120, 3600, 675);
  Grid_List.Move(120, 915, 3600, 2595);
  Calc_Grad_Cmd.Move(3960, 3135, 3015, 375);
  Calc_Cmd.Move(6570, 3630, 1335, 375);
  Cancel_cmd.Move(8025, 3630, 1335, 375);
  Run_lbl.Move(120, 4125, 9240, 450);
  Run_lbl.SetWordWrap(true);
  Label2.SetCaption(
      "6. Shorten arc lengths to a maximum length for gradient calculation (optional). The arc length must be "
      "longer than the diagonal of your grid cells to enable calcuation of a valid gradient. Road density and size "
      "of the study area will affect processing speed.");
  Label3.SetCaption("Enter the new maximum arc length in metres, then click the button below to shorten the arcs.");
  Length_txt.SetText("100");
  Densifyarc_Cmd.SetCaption("6. Shorten arc lengths.");
  Label1.SetCaption("5. Click below to choose an elevation grid to calculate road gradients.");
  Calc_Grad_Cmd.SetCaption("7. Calculate arc gradients");
  Grad_Done_Lbl.Move(120, 3690, 6330, 255);
  Grad_Done_Lbl.SetVisible(false);
  Calc_Cmd.SetCaption("Continue >>");
  Cancel_cmd.SetCaption("Cancel");

  Grid_List.Click = [this] { Grid_List_Click(); };
  Densifyarc_Cmd.Click = [this] { Densifyarc_Cmd_Click(); };
  Calc_Grad_Cmd.Click = [this] { Calc_Grad_Cmd_Click(); };
  Calc_Cmd.Click = [this] { Calc_Cmd_Click(); };
  Cancel_cmd.Click = [this] { Cancel_cmd_Click(); };
}

// Refreshed on load and again on each activation, so the line stays current if the road layer or
// watershed changed while another page was in front.
void SPRE_frm2::Form_Load() { ShowRoadRunLine(Run_lbl); }

void SPRE_frm2::Form_Activate() { ShowRoadRunLine(Run_lbl); }

// Kept unchecked here; the gradient step checks the name before it sends it.
void SPRE_frm2::Grid_List_Click() { ElevGrid = Grid_List.Text(); }

// ReadTypedNumber gives nothing for text that is not a number. CInt rounds and throws outside the
// 16-bit range. So "24.6" becomes 25 and is taken, "24.4" becomes 24 and is refused, and "40000"
// throws and gives nothing.
std::optional<int16_t> SegmentLength(const std::string& text) {
  auto typed = platform::rt::ReadTypedNumber(text);
  if (!typed) return std::nullopt;
  try {
    int16_t length = platform::rt::CInt(*typed);
    // The lower bound: 25 is the smallest length accepted.
    if (length <= 24) return std::nullopt;
    return length;
  } catch (const platform::rt::RuntimeError&) {  // default: no value
    return std::nullopt;  // outside the 16-bit range
  }
}

void SPRE_frm2::Restore() {
  Wait_frm& wait = Forms::Get<Wait_frm>();
  wait.Msg_txt.SetText("");
  wait.Msg_Txt2.SetText("");
  wait.Hide();
  SetEnabled(true);
  SetPointer(platform::ui::vbDefault);
}

// The wait window and hourglass are shown before any check, so each early exit has to undo them,
// mostly through Restore.
void SPRE_frm2::Densifyarc_Cmd_Click() {
  RoadCover = CurCover;
  SetPointer(platform::ui::vbHourglass);
  SetEnabled(false);
  Wait_frm& wait = Forms::Get<Wait_frm>();
  wait.SetEnabled(true);
  wait.Show();
  wait.ZOrder();

  auto length = SegmentLength(Length_txt.Text());
  if (!length) {
    MsgBox("Please enter a valid road segment length.", vbOKOnly, kProgramTitle);
    Restore();
    return;
  }
  MaxSegLen = *length;
  // This exit leaves through Cancel, which unloads the page, so only the wait window and pointer
  // are reset here.
  if (CurCover.empty()) {
    MsgBox("Please cancel out of this form (Adjust arc lengths) and choose a valid coverage", vbOKOnly,
           kProgramTitle);
    wait.Hide();
    SetPointer(platform::ui::vbDefault);
    Cancel_cmd_Click();
    return;
  }

  // The shortened roads are the data directory's: it is made the workspace
  // before the kill.
  if (!UseRoadDataWorkspace()) {
    RoadCover = CurCover;
    Restore();
    return;
  }
  // The input's name is kept before RoadCover is pointed at the work layer.
  const std::string in = CurCover;
  // Every question before anything goes: the work files and join table,
  // then the name of the shortening's work layer.
  const auto shortened = MayReplaceDensifyWork() ? MakeWorkDataset(DatasetKind::Layer, work::kShortenedRoads)
                                                 : std::nullopt;
  if (!shortened) {
    RoadCover = CurCover;
    Restore();
    return;
  }
  const std::string& tmp = *shortened;
  RoadCover = tmp;
  // Any cover or grid already holding the work name is deleted, so the shortening starts from
  // nothing.
  RunVmacCommand("&if [exists " + tmp + " -cover] or [exists " + tmp + " -grid] &then; kill " + tmp + " all");
  DensifyKind = "Roads";
  wait.Msg_txt.SetText("Checking data... Processing road arcs...");
  const bool made = DensifyArcs();
  if (made) {
    wait.Msg_Txt2.SetText("Rejoining road attributes...");
    RejoinArcAttributes();
  }

  // The layer is replaced only by a shortened layer that exists.
  bool exists = false;
  // Existence is asked only after a shortening that reported success; otherwise exists stays
  // false.
  if (made) {
    RunVmacCommand("&if [exists " + tmp + " -cover] &then; &sv junk = true; &else; &sv junk = false");
    exists = GetVariable("junk") == "true";
  }
  if (exists) {
    // The input is deleted, the join items named after it are dropped from the work layer's arc
    // table, and the work layer is copied under the input's name. For input "roads", the items
    // dropped are roads# and roads-id.
    RunVmacCommand("&if [exists " + in + " -cover] &then; kill " + in + " all");
    RunVmacCommand("dropitem " + tmp + ".aat " + tmp + ".aat " + in + "# " + in + "-id");
    RunVmacCommand("copy " + tmp + " " + in);
  } else if (made) {
    MsgBox("The shortened layer was not made; " + in + " is left as it was.", vbOKOnly, kProgramTitle);
  }
  // On every path past the work name, both names point back at the input layer.
  RoadCover = in;
  CurCover = in;

  Restore();
  FocusIfPossible(Calc_Grad_Cmd);
}

void SPRE_frm2::Calc_Grad_Cmd_Click() {
  if (ElevGrid.empty()) {
    MsgBox("Select an elevation grid", vbOKOnly, kProgramTitle);
    FocusIfPossible(Grid_List);
    return;
  }
  // The checks are chained, so the first refusal is the one shown.
  vmacnames::Reason why = vmacnames::CheckGridName("Elevation grid", ElevGrid);
  if (!why) why = vmacnames::CheckCoverName("Roads layer", CurCover);
  if (!why) why = vmacnames::CheckFolderPath("Data directory", DataDir);
  if (why) {
    MsgBox(*why, vbOKOnly, kProgramTitle);
    return;
  }
  // The script writes the item GRADIENT: one the layer copied from the
  // road layer is replaced only when the user says so.
  if (!UseRoadDataWorkspace() ||
      !ArcItemsToReplace({work::kGradientItem}, "The gradient step writes the road gradients into it"))
    return;
  SetPointer(platform::ui::vbHourglass);
  SetEnabled(false);
  Wait_frm& wait = Forms::Get<Wait_frm>();
  wait.Show();
  wait.ZOrder();
  wait.Msg_txt.SetText("Calculating road gradients...");
  wait.Msg_Txt2.SetText(
      "Road gradients are calculated by taking the difference between the DEM values at the beginning and end of "
      "each road segment (rise) and dividing by the road segment length (run)");
  // The label below reads a severity of 0 as success and anything else as failure.
  const int32_t severity = RunVmacCommand(GradientCall(DataDir, CurCover, ElevGrid));
  // A word back: the step's outcome stays in view beside the way on.
  Grad_Done_Lbl.SetCaption(severity == 0 ? "7. Done: the arcs of " + CurCover + " have their gradients (GRADIENT)."
                                         : "7. The gradients could not be calculated (see the message shown).");
  Grad_Done_Lbl.SetVisible(true);
  wait.Msg_txt.SetText(" ");
  wait.Msg_Txt2.SetText(" ");
  wait.Hide();
  SetEnabled(true);
  ZOrder();
  SetPointer(platform::ui::vbDefault);
  FocusIfPossible(Calc_Cmd);
}

void SPRE_frm2::Calc_Cmd_Click() {
  // Any other RoadModel does nothing here, and the page stays.
  if (RoadModel == "SPRE_ENF") {
    // A build without the model's page keeps this page rather than leave
    // the wizard with no page to go on from.
    if (!ShowModelForm("SPRE_ENF_frm")) return;
    // The ENF page is brought to the front before this page unloads; the PNW page is shown only
    // after the unload.
    Forms::GetByName("SPRE_ENF_frm").ZOrder();
    platform::ui::Unload(*this);
  } else if (RoadModel == "PNW") {
    platform::ui::Unload(*this);
    Forms::Get<SPRE_PNW_frm>().Show();
  }
}

// Returns control to the main menu without changing the road layer.
void SPRE_frm2::Cancel_cmd_Click() {
  platform::ui::Unload(*this);
  Forms::Get<Tributa_frm>().TakeBackControl();
}

VARNELL_REGISTER_FORM(SPRE_frm2)

}  // namespace tributa
