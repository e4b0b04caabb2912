#pragma once
// A message to the user under the program's title, with an OK button.

#include <string>

#include "platform/ui/Dialogs.h"
#include "shell/Globals.h"

namespace tributa {

inline void Tell(const std::string& message) { platform::ui::MsgBox(message, platform::ui::vbOKOnly, kProgramTitle); }

}  // namespace tributa
