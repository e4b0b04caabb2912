#include "tributa/hillslope/SP_frm3.h"

#include <string>

#include "tributa/hillslope/SP_frm.h"
#include "tributa/hillslope/SP_frm2.h"
#include "tributa/hillslope/frmSplash_SP.h"
#include "tributa/shell/Gateway.h"
#include "tributa/shell/Globals.h"

namespace tributa {

using platform::ui::Forms;

SP_frm3::SP_frm3() : Form("SP_frm3") {
  SetCaption("Follow the numbered steps to calculate sediment production (3 of 3). ");
  Label1.SetCaption("17. Enter a background or undisturbed sediment production rate (Mg/ha/yr).");
  Enter_Fire_SPAmounts_Cmd.SetCaption("18a. Enter background sediment production rates by controlling factor.");
  Enter_TH_SPAmounts_Cmd.SetCaption("18b. Enter background sediment production rates by controlling factor.");
  Enter_Fire_Rec.SetCaption("19a. Enter number of years to recovery and sediment production rates.");
  Enter_TH_Rec.SetCaption("19b. Enter number of years to recovery and sediment production rates.");
  Label2.SetCaption("20a. Enter a name for this simulation*.");
  Fire_Result_Txt.SetText("FireSP");
  Fire_Result_Txt.SetMaxLength(8);
  Label3.SetCaption("20b. Enter a name for this simulation*.");
  TH_Result_txt.SetText("THSP");
  TH_Result_txt.SetMaxLength(8);
  Label11.SetCaption(
      "* The name will be used to name a table to store the results and to name the sediment production grids. "
      "If the table already exists, it will be overwritten. The first character must be a letter, and blanks "
      "are not allowed.");
  Back_Cmd.SetCaption("<< Back");
  Cancel_cmd.SetCaption("Close");

  Back_Cmd.Click = [this] { Back_Cmd_Click(); };
  Cancel_cmd.Click = [this] { Cancel_cmd_Click(); };
}

// Only the page's creation clears what the steps made: a page hidden by
// Back keeps its tables.
void SP_frm3::Form_Load() {
  for (const char* table : kHillslopeWorkTables) {
    RunVmacCommand(std::string("&if [exists ") + table + " -info] &then; killinfo " + table);
  }
  RecoveryEntered = false;
}

void SP_frm3::Back_Cmd_Click() {
  Hide();
  Forms::Get<SP_frm2>().Show();
}

void SP_frm3::Cancel_cmd_Click() {
  platform::ui::Unload(*this);
  if (Forms::IsLoaded<SP_frm2>()) platform::ui::Unload(Forms::Get<SP_frm2>());
  if (Forms::IsLoaded<SP_frm>()) platform::ui::Unload(Forms::Get<SP_frm>());
  frmSplash_SP& menu = Forms::Get<frmSplash_SP>();
  menu.Show();
  menu.SetEnabled(true);
  menu.ZOrder(platform::ui::vbBringToFront);
}

// The close box closes the wizard, as Close does.
void SP_frm3::Form_QueryUnload(int& Cancel, int UnloadMode) {
  if (UnloadMode != platform::ui::vbFormControlMenu) return;
  Cancel = 1;
  Cancel_cmd_Click();
}

VARNELL_REGISTER_FORM(SP_frm3)

}  // namespace tributa
