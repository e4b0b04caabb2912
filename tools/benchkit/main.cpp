// benchkit: a small tool host. It loads the registered tool library BkEdit
// (registering the one beside it first when none is registered, and so the
// interpreter server vask), creates its per-process settings key, and lists
// or starts the library's tools on the headless backend.
//
//   benchkit --list
//   benchkit --run CLASS [--input DATASET]... [--play SESSION]
//
// --list writes one line per tool: class, name, tree location and command
// name, separated by tabs. --run starts the tool with the input datasets
// (Windows-form paths). With --play the tool's form is shown modally and the
// session file plays it; without, the form is shown modeless and described.
//
// Exit status: 0 done, 1 a session line failed, 2 usage, 3 the library or
// the tool failed.

#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/com/Guid.h"
#include "platform/host/ToolHost.h"
#include "platform/rt/Error.h"
#include "platform/rt/Locale.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Form.h"
#include "platform/ui/SessionPlayer.h"

namespace host = platform::host;
namespace ui = platform::ui;

namespace {

constexpr const char* kToolLibraryId = "{A9FAAB1A-2A63-11D3-9F50-00C04F6BC61D}";
constexpr const char* kVaskLibraryId = "{16F99910-974E-11D0-89E5-080009A874FA}";

int Usage() {
  std::cerr << "usage: benchkit --list\n"
               "       benchkit --run CLASS [--input DATASET]... [--play SESSION]\n";
  return 2;
}

// A library of the build benchkit belongs to: <build>/lib/<name>.
std::filesystem::path LibraryFile(const char* name) {
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return self.parent_path().parent_path() / "lib" / name;
}

// Removes the process key however the run ends.
struct ProcessSettings {
  ProcessSettings() { host::CreateProcessSettings(); }
  ~ProcessSettings() {
    try {
      host::DeleteProcessSettings();
    } catch (...) {
    }
  }
};

// Closes the forms still open when the host ends, as End does, while the
// libraries their objects (the interpreter server) live in are loaded.
struct OpenForms {
  ~OpenForms() { ui::Forms::DiscardAll(); }
};

}  // namespace

int main(int argc, char** argv) {
  bool list = false;
  std::string runClass, session;
  std::vector<std::string> inputs;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    bool hasValue = i + 1 < argc;
    if (arg == "--list") list = true;
    else if (arg == "--run" && hasValue) runClass = argv[++i];
    else if (arg == "--input" && hasValue) inputs.push_back(argv[++i]);
    else if (arg == "--play" && hasValue) session = argv[++i];
    else return Usage();
  }
  if (list == !runClass.empty() || (list && (!inputs.empty() || !session.empty()))) return Usage();

  // The user's number format, from the environment (docs/settings.md).
  platform::rt::UseEnvironmentLocale();
  const platform::com::Guid libid(kToolLibraryId);
  try {
    // The tools need the interpreter server (which registers the interpreter
    // as the local workstation) as much as their own library.
    host::EnsureRegistered(platform::com::Guid(kVaskLibraryId), LibraryFile("libvask.so"));
    host::EnsureRegistered(libid, LibraryFile("libBkEdit.so"));
    ProcessSettings settings;
    if (list) {
      for (const auto& tool : host::ListTools(libid))
        std::cout << tool.className << '\t' << tool.name << '\t' << tool.treeLocation << '\t'
                  << tool.commandName << '\n';
      return 0;
    }
    std::string progId = runClass.find('.') == std::string::npos ? "BkEdit." + runClass : runClass;
    OpenForms forms;
    host::ToolHost toolHost;
    if (!session.empty()) {
      ui::SessionPlayer player(std::cout, std::cerr);
      return player.PlayFile(session, [&] { toolHost.StartTool(progId, inputs, ui::vbModal); });
    }
    ui::SessionPlayer player(std::cout, std::cerr);
    std::istringstream none;
    int status = player.Play(none, "benchkit", [&] { toolHost.StartTool(progId, inputs, ui::vbModeless); });
    host::DescribeOpenForms(std::cout);
    return status;
  } catch (const platform::rt::RuntimeError& error) {
    std::cerr << "benchkit: " << error.description() << "\n";
    return 3;
  } catch (const std::exception& error) {
    std::cerr << "benchkit: " << error.what() << "\n";
    return 3;
  }
}
