/*
 * Sizes and places the progress window's label and two locked text lines, and sets its fixed
 * captions; callers write their progress into the lines.
 */
#include "shell/Wait_frm.h"

namespace tributa {

Wait_frm::Wait_frm() : Form("Wait_frm") {
  SetWidth(6000);
  SetHeight(1770);
  Label1.Move(120, 120, 5760, 255);
  Msg_txt.Move(120, 495, 5760, 315);
  Msg_Txt2.Move(120, 930, 5760, 315);
  SetCaption("Processing...");
  Label1.SetCaption("Please wait...       I'm processing....");
  Msg_txt.SetLocked(true);
  Msg_Txt2.SetLocked(true);
}

VARNELL_REGISTER_FORM(Wait_frm)

}  // namespace tributa
