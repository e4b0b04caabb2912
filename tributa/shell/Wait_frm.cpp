#include "tributa/shell/Wait_frm.h"

namespace tributa {

Wait_frm::Wait_frm() : Form("Wait_frm") {
  SetCaption("Processing...");
  Label1.SetCaption("Please wait...       I'm processing....");
  Msg_txt.SetLocked(true);
  Msg_Txt2.SetLocked(true);
}

VARNELL_REGISTER_FORM(Wait_frm)

}  // namespace tributa
