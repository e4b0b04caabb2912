#include "shell/HelpDocument.h"

#include "platform/com/Call.h"
#include "platform/com/Creation.h"
#include "platform/files/Paths.h"
#include "platform/rt/Error.h"
#include "platform/ui/Dialogs.h"
#include "shell/Globals.h"

namespace tributa {

using platform::com::Variant;

std::string SiltraHelpPath() { return platform::files::AppPath() + "\\documentation\\SILTRA.doc"; }

bool OpenHelpDocument(const std::string& path) {
  try {
    WordApp = platform::com::CreateObject("Word.Application");
    auto documents = platform::com::Call(WordApp, "Documents").ToObject();
    platform::com::Call(documents, "Open", {path, Variant::Missing(), true});
    platform::com::PutProperty(WordApp, "Visible", true);
    return true;
  } catch (const platform::rt::RuntimeError& e) {
    platform::ui::MsgBox("The help document " + path + " could not be opened.\r\n" + e.description(),
                         platform::ui::vbOKOnly + platform::ui::vbExclamation, kProgramTitle);
    return false;
  }
}

}  // namespace tributa
