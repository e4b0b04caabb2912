#include "shell/frmSplash.h"

#include "platform/files/Paths.h"
#include "platform/rt/Error.h"
#include "shell/Tributa_frm.h"

namespace tributa {

frmSplash::frmSplash() : Form("frmSplash") {
  SetWidth(7380);
  SetHeight(4800);
  Frame1.Move(120, 60, 7020, 4215);
  imgLogo.Move(240, 240, 2535, 3255);
  Label4.Move(3000, 360, 3780, 450);
  Label6.Move(3000, 840, 3780, 255);
  lblCompanyProduct.Move(3000, 1440, 3780, 600);
  lblVersion.Move(3000, 2160, 3780, 330);
  Label7.Move(240, 3720, 6540, 255);
  Label4.Font().Size = 18;
  Label4.Font().Bold = true;
  lblCompanyProduct.Font().Size = 24;
  lblCompanyProduct.Font().Bold = true;
  lblVersion.Font().Size = 12;
  // The splash has nothing that takes the focus: its keys come to the form.
  SetKeyPreview(true);
  for (platform::ui::Control* c : std::initializer_list<platform::ui::Control*>{
           &Label4, &Label6, &lblCompanyProduct, &lblVersion, &Label7, &imgLogo}) {
    c->SetContainer(Frame1);
  }
  Label4.SetCaption("SILTRA");
  Label6.SetCaption("(SILTRA)");
  lblCompanyProduct.SetCaption("Tributa");
  lblVersion.SetCaption("Flowshift Version 1.0");
  Label7.SetCaption("Click anywhere on this splash screen to continue.");

  // The photograph of the program folder ("images\splash.jpg", as large
  // as its area); without it the splash serves all the same.
  try {
    imgLogo.SetPicture(platform::ui::LoadPicture(platform::files::AppPath() + "\\images\\splash.jpg"));
  } catch (const platform::rt::RuntimeError&) {  // default: optional part
    // The area stays empty.
  }

  Frame1.Click = [this] { ShowMenu(true); };
  imgLogo.Click = [this] { ShowMenu(true); };
  for (platform::ui::Label* label : {&Label4, &Label6, &lblCompanyProduct, &lblVersion, &Label7}) {
    label->Click = [this] { ShowMenu(true); };
  }
}

void frmSplash::Form_KeyPress(int& /*KeyAscii*/) { ShowMenu(false); }

// A key hides the splash, a click unloads it; either way the menu follows.
void frmSplash::ShowMenu(bool unload) {
  if (unload) {
    platform::ui::Unload(*this);
  } else {
    Hide();
  }
  platform::ui::Forms::Get<Tributa_frm>().Show();
}

VARNELL_REGISTER_FORM(frmSplash)

}  // namespace tributa
