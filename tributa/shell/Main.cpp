// The program tributa. It starts at the splash. Until a display backend
// exists it runs headless, and a session file plays the user:
//
//   tributa --play session.txt
//
// Every message box shown and whatever the session asks to print go to the
// standard output; a line that cannot be played stops the run with its line
// number on the standard error and exit status 1.

#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include "platform/office/Word.h"
#include "platform/rt/Locale.h"
#include "platform/strings/VaskStrings.h"
#include "platform/ui/Form.h"
#include "platform/ui/SessionPlayer.h"
#include "tributa/shell/Globals.h"
#include "tributa/shell/frmSplash.h"

namespace {

constexpr int kUsageError = 2;

int Usage() {
  std::cerr << "usage: tributa --play FILE\n"
               "  FILE holds the user's actions, one a line (docs/tributa.md).\n"
               "  There is no display yet: the program runs only with a session.\n";
  return kUsageError;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || std::string_view(argv[1]) != "--play") return Usage();
  const std::filesystem::path session = argv[2];
  if (!std::filesystem::is_regular_file(session)) {
    std::cerr << "tributa: no session file " << session.string() << "\n";
    return kUsageError;
  }

  // The user's number format, from the environment (docs/settings.md).
  platform::rt::UseEnvironmentLocale();
  platform::ui::App().Title = tributa::kProgramTitle;
  platform::strings::RegisterVaskStrings();
  platform::office::RegisterWord();

  int status = 0;
  {
    platform::ui::SessionPlayer player(std::cout, std::cerr);
    platform::ui::Forms::Get<tributa::frmSplash>().Show();
    status = player.PlayFile(session);
    // The end of the program: every form goes without its unload events,
    // then the interpreter object, which stops the interpreter.
    platform::ui::Forms::DiscardAll();
    tributa::ResetGlobals();
  }
  return status;
}
