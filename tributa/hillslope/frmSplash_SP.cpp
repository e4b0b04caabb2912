#include "hillslope/frmSplash_SP.h"

#include "platform/files/Paths.h"
#include "platform/rt/Error.h"
#include "platform/ui/Dialogs.h"
#include "hillslope/SP_frm.h"
#include "shell/Globals.h"
#include "shell/HelpDocument.h"
#include "shell/Nav_workspace_frm.h"
#include "shell/Tributa_frm.h"

namespace tributa {

using platform::ui::Forms;

frmSplash_SP::frmSplash_SP() : Form("frmSplash_SP") {
  SetCaption("SILTRA");
  SetWidth(12000);
  SetHeight(8250);
  for (platform::ui::Label* label : {&Label2, &Label3, &Label4}) label->SetWordWrap(true);
  Frame1.Move(120, 120, 11640, 7050);
  Help_cmd.Move(8970, 7290, 1335, 375);
  Cancel_cmd.Move(10425, 7290, 1335, 375);
  for (platform::ui::Control* c : std::initializer_list<platform::ui::Control*>{
           &Picture1, &Label1, &HSP_Cmd, &Label2, &SPRE_Cmd, &Label3, &SD_cmd, &Label4, &ST_Cmd, &Label5}) {
    c->SetContainer(Frame1);
  }
  // Inside the frame: the picture and the suite's name, then one row per
  // model family, its button on the left and its description beside it.
  Picture1.Move(240, 240, 1455, 1215);
  // The suite's picture of the program folder ("images\\siltra.jpg": a
  // harvested hillslope shedding sediment into its stream, as large as the
  // box within its border); without it the box stays empty.
  try {
    Picture1.SetPicture(platform::ui::LoadPicture(platform::files::AppPath() + "\\images\\siltra.jpg"));
  } catch (const platform::rt::RuntimeError&) {  // default: optional part
    // The box stays empty.
  }
  Label1.Move(1920, 600, 3000, 480);
  Label1.Font().Size = 18;
  Label1.Font().Bold = true;
  HSP_Cmd.Move(240, 1680, 4935, 495);
  Label2.Move(5400, 1680, 6000, 1725);
  SPRE_Cmd.Move(240, 3540, 4935, 495);
  Label3.Move(5400, 3540, 6000, 1515);
  SD_cmd.Move(240, 5190, 4935, 495);
  Label4.Move(5400, 5190, 6000, 1095);
  ST_Cmd.Move(240, 6420, 4935, 495);
  Label5.Move(5400, 6420, 6000, 255);
  Label1.SetCaption("SILTRA");
  HSP_Cmd.SetCaption(" Calculate sediment production from hillslope");
  Label2.SetCaption(
      "This raster-based model calculates surface erosion from forest harvest, roads and fires.  Key inputs "
      "include vector layers (watersheds, one or more activity layers, a layer depicting controlling factors), "
      "the years to simulate, and the number of years to return to background erosion rates.  Model outputs "
      "include mapped sediment production rates and tabulated sediment production by year.");
  SPRE_Cmd.SetCaption("Calculate sediment production from roads");
  Label3.SetCaption(
      "This set of models calculates sediment production from roads as a function of user-defined variables "
      "such as road slope and road surface area. Default road erosion values and equations are available along "
      "with a help screen listing published road erosion rates. Model outputs include mapped sediment "
      "production rates and tabulated sediment production by year.");
  SD_cmd.SetCaption("Calculate sediment delivery");
  Label4.SetCaption(
      "These models combine previously calculated sediment production layers with DEMs, soils, climate, and "
      "stream layers to calculate annual hillslope and roads sediment delivery. The delivery rates come from a "
      "look-up table derived from an outside erosion model.");
  ST_Cmd.SetCaption("Calculate sediment transport (not yet!!)");
  Label5.SetCaption("Blah, blah, sediment transport...");
  Help_cmd.SetCaption("Help");
  Cancel_cmd.SetCaption("Close");

  HSP_Cmd.Click = [this] { HSP_Cmd_Click(); };
  SPRE_Cmd.Click = [this] { SPRE_Cmd_Click(); };
  SD_cmd.Click = [this] { SD_cmd_Click(); };
  ST_Cmd.Click = [] {};  // not yet
  Help_cmd.Click = [this] { Help_cmd_Click(); };
  Cancel_cmd.Click = [this] { Cancel_cmd_Click(); };
}

void frmSplash_SP::HSP_Cmd_Click() {
  platform::ui::Unload(*this);
  SP_frm& page = Forms::Get<SP_frm>();
  page.Show();
  page.ZOrder(platform::ui::vbBringToFront);
}

void frmSplash_SP::SPRE_Cmd_Click() {
  platform::ui::Unload(*this);
  if (!ShowModelForm("SPRE_frm")) return;
  platform::ui::Form& wizard = Forms::GetByName("SPRE_frm");
  wizard.ZOrder(platform::ui::vbBringToFront);
  wizard.SetEnabled(true);
}

// The delivery menu's load reads the parameter file of the last hillslope
// run; when that fails it disables itself, and it is unloaded again so that
// this menu (brought to the front by the failed load) is what remains.
void frmSplash_SP::SD_cmd_Click() {
  Nav_workspace_frm& dialog = Forms::Get<Nav_workspace_frm>();
  dialog.SetTag("SDR");
  dialog.Show(platform::ui::vbModal);
  platform::ui::Form* delivery = nullptr;
  try {
    delivery = &Forms::GetByName("frmSplash_sed");
  } catch (const platform::rt::RuntimeError& e) {
    platform::ui::MsgBox(e.description(), platform::ui::vbOKOnly + platform::ui::vbExclamation, kProgramTitle);
    return;
  }
  if (delivery->Enabled()) {
    delivery->Show();
    delivery->ZOrder(platform::ui::vbBringToFront);
  } else {
    platform::ui::Unload(*delivery);
  }
}

void frmSplash_SP::Help_cmd_Click() { OpenHelpDocument(SiltraHelpPath()); }

void frmSplash_SP::Cancel_cmd_Click() {
  platform::ui::Unload(*this);
  Forms::Get<Tributa_frm>().Show();
}

// A key on the menu closes it; the main menu stays as it is.
void frmSplash_SP::Form_KeyPress(int& /*KeyAscii*/) { platform::ui::Unload(*this); }

VARNELL_REGISTER_FORM(frmSplash_SP)

}  // namespace tributa
