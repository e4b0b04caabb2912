#include "flow/frmSplash_flow.h"

#include "flow/flow_frm.h"
#include "platform/files/Paths.h"
#include "platform/rt/Error.h"
#include "shell/Tributa_frm.h"

namespace tributa {

using platform::ui::Forms;

frmSplash_flow::frmSplash_flow() : Form("frmSplash_flow") {
  SetWidth(7380);
  SetHeight(4560);
  Frame1.Move(120, 60, 7020, 3975);
  Image1.Move(240, 240, 1815, 1815);
  // The module's picture of the program folder ("images\\flowshift.jpg": a
  // watershed with a harvest unit and a burn under its hydrograph, the
  // changed peak above the first, as large as its area); without it the
  // area stays empty.
  try {
    Image1.SetPicture(platform::ui::LoadPicture(platform::files::AppPath() + "\\images\\flowshift.jpg"));
  } catch (const platform::rt::RuntimeError&) {  // default: optional part
    // The area stays empty.
  }
  lblCompanyProduct.Move(2280, 180, 4500, 330);
  lblCompanyProduct.Font().Size = 12;
  lblCompanyProduct.Font().Bold = true;
  Label1.Move(2280, 600, 4500, 1620);
  Label2.Move(2280, 2340, 4500, 840);
  Continue_Cmd.Move(4230, 3360, 1215, 375);
  Cancel_Cmd.Move(5565, 3360, 1215, 375);
  Label1.SetWordWrap(true);
  Label2.SetWordWrap(true);
  SetCaption("Flowshift");
  for (platform::ui::Control* c : std::initializer_list<platform::ui::Control*>{
           &lblCompanyProduct, &Label1, &Label2, &Image1, &Continue_Cmd, &Cancel_Cmd}) {
    c->SetContainer(Frame1);
  }
  lblCompanyProduct.SetCaption("Flowshift Module");
  Label1.SetCaption(
      "The Flowshift module calculates the changes in flow from reductions in forest cover due to forest "
      "harvest and fires. The effects of roads on runoff are implicitly included in the values for forest "
      "harvest, as paired watershed studies generally have not been able to separate the hydrologic effects "
      "of roads from the effects of forest harvest.");
  Label2.SetCaption(
      " The changes in flow can be calculated as a percentage or in absolute values.  The output table can be "
      "exported to a text file for further analysis.  ");
  Continue_Cmd.SetCaption("Continue");
  Cancel_Cmd.SetCaption("Close");
  Continue_Cmd.Click = [this] { Continue_Cmd_Click(); };
  Cancel_Cmd.Click = [this] { Cancel_Cmd_Click(); };
}

void frmSplash_flow::Continue_Cmd_Click() {
  platform::ui::Unload(*this);
  flow_frm& page = Forms::Get<flow_frm>();
  page.Show();
  page.ZOrder(platform::ui::vbBringToFront);
}

void frmSplash_flow::Cancel_Cmd_Click() {
  platform::ui::Unload(*this);
  Tributa_frm& menu = Forms::Get<Tributa_frm>();
  menu.Show();
  menu.SetEnabled(true);
}

// The close box returns to the menu, as Close does.
void frmSplash_flow::Form_QueryUnload(int& /*Cancel*/, int UnloadMode) {
  if (UnloadMode != platform::ui::vbFormControlMenu) return;
  Tributa_frm& menu = Forms::Get<Tributa_frm>();
  menu.Show();
  menu.SetEnabled(true);
}

VARNELL_REGISTER_FORM(frmSplash_flow)

}  // namespace tributa
