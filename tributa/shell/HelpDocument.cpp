#include "shell/HelpDocument.h"

#include "platform/com/Call.h"
#include "platform/com/Creation.h"
#include "platform/files/FileSystemObject.h"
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
    // A document that is not there is not installed: the person is told where
    // it goes, by the program's drive path; one that is there is named once,
    // with what the word processor said.
    const std::string prompt =
        platform::files::FileSystemObject().FileExists(path)
            ? "The help document " + path + " could not be opened.\r\n" + e.description()
            : "The help document " + platform::files::GetFileName(path) +
                  " is not installed.\r\nPut it in the folder " + platform::files::GetParentFolderName(path) +
                  " to open it from here.";
    platform::ui::MsgBox(prompt, platform::ui::vbOKOnly + platform::ui::vbExclamation, kProgramTitle);
    return false;
  }
}

}  // namespace tributa
