#pragma once
// The progress window that long steps show while they run. Callers show it
// modeless, write their progress lines into Msg_txt and Msg_Txt2, hide it
// when the work is done and empty both lines. It has no code of its own.

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

namespace tributa {

class Wait_frm : public platform::ui::Form {
 public:
  Wait_frm();

  platform::ui::Label Label1{this, "Label1"};
  platform::ui::TextBox Msg_txt{this, "Msg_txt"};
  platform::ui::TextBox Msg_Txt2{this, "Msg_Txt2"};
};

}  // namespace tributa
