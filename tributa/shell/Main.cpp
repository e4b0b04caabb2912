// The program tributa. It starts at the splash:
//
//   tributa                          on the screen (a desktop or X server)
//   tributa --play session.txt       headless, a session file plays the user
//   tributa --play session.txt --show   the session played on the screen
//
// Every message box shown and whatever the session asks to print go to the
// standard output; a line that cannot be played stops the run with its line
// number on the standard error and exit status 1.

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "platform/com/Creation.h"
#include "platform/com/Library.h"
#include "platform/com/Server.h"
#include "platform/com/VaskIds.h"
#include "platform/office/Excel.h"
#include "platform/office/Word.h"
#include "platform/registry/Registry.h"
#include "platform/rt/Error.h"
#include "platform/rt/Locale.h"
#include "platform/rt/Numbers.h"
#include "platform/rt/Options.h"
#include "platform/rt/Settings.h"
#include "platform/strings/VaskStrings.h"
#include "platform/ui/Form.h"
#include "platform/ui/SessionPlayer.h"
#include "platform/workspace/AtomicFile.h"
#include "shell/Globals.h"
#include "shell/frmSplash.h"

#ifdef VARNELL_HAVE_QT
#include <QApplication>

#include "platform/ui/qt/QtDisplay.h"
#endif

namespace {

constexpr int kUsageError = 2;
// The program cannot start: its registry cannot be read.
constexpr int kStartError = 3;

void PrintUsage(std::ostream& out) {
#ifdef VARNELL_HAVE_QT
  out << "usage: tributa [--play FILE [--show]]\n"
         "       tributa --help\n"
         "  Without arguments the program opens on the screen.\n"
         "  FILE holds the user's actions, one a line (docs/ui.md); it plays\n"
         "  headless, or on the screen at a pace a person can follow with --show.\n";
#else
  out << "usage: tributa --play FILE\n"
         "       tributa --help\n"
         "  FILE holds the user's actions, one a line (docs/ui.md).\n"
         "  This build has no display: the program runs only with a session.\n";
#endif
  out << "Exit status: 0 done, 1 a session line could not be played, 2 usage, 3 a setting is wrong\n"
         "(docs/settings.md), the registry (VARNELL_REGISTRY) cannot be read, or its interpreter server\n"
         "is not whole and there is no server library beside the program to register.\n";
}

int Usage() {
  PrintUsage(std::cerr);
  return kUsageError;
}

int Help() {
  std::cout << "tributa: the forest watershed modelling program: hillslope and road sediment, "
               "sediment delivery and Flowshift peak-flow change.\n";
  PrintUsage(std::cout);
  return 0;
}

#ifdef VARNELL_HAVE_QT
// True when there is a screen to show the forms on.
bool HasDisplay() {
  return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("QT_QPA_PLATFORM");
}
#endif

// The interpreter server's library beside the program: <bin>/../lib.
std::filesystem::path ServerLibraryFile() {
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return self.parent_path().parent_path() / "lib" / "libvask.so";
}

// What the registration of the interpreter server lacks of what this
// program creates by it: the values its registration writes for the class
// (ClassRegistration: the class key, its server file, ProgID and type
// library, the ProgID's keys), and the type library's key; the first
// missing, as "<key>" or "<key> value <name>", or nothing.
std::optional<std::string> MissingRegistration(const platform::registry::Registry& registry) {
  const platform::com::ClassEntry vask{platform::com::kVaskClassId, platform::com::kVaskProgId, "", nullptr};
  for (const auto& text : platform::com::ClassRegistration(vask, ServerLibraryFile(), platform::com::kVaskLibraryId)) {
    if (!registry.GetString(text.key, text.name))
      return text.name.empty() ? text.key : text.key + " value " + text.name;
  }
  const std::string library = "HKEY_CLASSES_ROOT\\TypeLib\\" + platform::com::kVaskLibraryId.ToString();
  if (!registry.KeyExists(library)) return library;
  return std::nullopt;
}

// On a fresh registry the interpreter server is not registered yet: register
// the library built beside the program (which also registers the embedded
// interpreter as the local workstation), as benchkit does, so that the
// program runs without a set-up step. A registration that lacks any of what
// the program creates by it (MissingRegistration: a registration stopped
// half way, a key removed), or whose library is gone (a build moved or
// removed), is made again from the library beside the program; without one
// (and so on a fresh registry without one) the program ends saying what is
// missing and what to run (false), before a session finds it out half way.
// A registration that fails says why, and leaves the splash to say that the
// interpreter cannot be started.
bool EnsureServerRegistered() {
  auto& registry = platform::registry::Registry::Default();
  const std::string key = std::string("HKEY_CLASSES_ROOT\\CLSID\\") + tributa::kVaskClassId + "\\InprocServer32";
  const std::filesystem::path file = ServerLibraryFile();
  const std::optional<std::string> registered = registry.GetString(key, "");
  std::error_code ec;
  const bool gone = registered && !registered->empty() && !std::filesystem::exists(*registered, ec);
  const std::optional<std::string> missing = MissingRegistration(registry);
  if (!gone && !missing) return true;
  if (!std::filesystem::exists(file)) {
    std::cerr << "tributa: the registry " << platform::registry::Registry::DefaultFilePath().string();
    if (gone)
      std::cerr << " names the interpreter server " << *registered << ", which is not there.";
    else if (!registry.KeyExists(std::string("HKEY_CLASSES_ROOT\\CLSID\\") + tributa::kVaskClassId))
      std::cerr << " has no interpreter server registered, and there is none beside the program (" << file.string()
                << ").";
    else
      std::cerr << " lacks " << *missing << " of the interpreter server's registration.";
    std::cerr << " Register the server of your build: regsvr <build>/lib/libvask.so\n";
    return false;
  }
  try {
    // Loaded as the interpreter's objects load it, and kept: the session's
    // first object finds it loaded rather than loading it a second time.
    if (platform::com::Failed(platform::com::RegisterServerLibrary(file))) {
      const std::string reason = platform::com::RegistrationFailure();
      std::cerr << "tributa: registering " << file.string() << " failed" << (reason.empty() ? "" : ": " + reason) << "\n";
    }
  } catch (const platform::rt::RuntimeError& e) {
    std::cerr << "tributa: " << e.description() << "\n";
  }
  return true;
}

// Readies the program; false, after saying which file and what is wrong
// with it on the standard error, when the registry cannot be read (a
// malformed file, a folder).
bool Prepare() {
  // The user's number format, from the environment (docs/settings.md).
  platform::rt::UseEnvironmentLocale();
  try {
    if (!EnsureServerRegistered()) return false;
  } catch (const platform::registry::RegistryError& e) {
    std::cerr << "tributa: the registry " << platform::registry::Registry::DefaultFilePath().string()
              << " cannot be read: " << e.what() << "\n";
    return false;
  }
  platform::ui::App().Title = tributa::kProgramTitle;
  platform::strings::RegisterVaskStrings();
  platform::office::RegisterWord();
  platform::office::RegisterExcel();
  return true;
}

// The end of the program: every form goes without its unload events, then
// the interpreter object, which stops the interpreter.
void Finish() {
  platform::ui::Forms::DiscardAll();
  tributa::ResetGlobals();
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::string_view(argv[i]) == "--help" || std::string_view(argv[i]) == "-h") return Help();
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--play") {
      if (i + 1 >= argc || platform::rt::IsOptionWord(argv[i + 1])) {
        std::cerr << "tributa: --play needs the session file to play\n";
        return Usage();
      }
      ++i;  // its FILE
    } else if (arg != "--show" && platform::rt::IsOptionWord(arg)) {
      platform::rt::SayUnknownOption(std::cerr, "tributa", arg);
      return Usage();
    }
  }
  bool show = argc == 4 && std::string_view(argv[3]) == "--show";
  // A setting that is wrong stops the program before its splash.
  if (!platform::rt::SettingsUsable("tributa", std::cerr)) return kStartError;
#ifdef VARNELL_HAVE_QT
  if (argc == 1 || show) {
    if (!HasDisplay()) {
      std::cerr << "tributa: no display to show the forms on (DISPLAY is not set); "
                   "play a session headless with --play FILE\n";
      return kUsageError;
    }
  }
  if (argc == 1) {
    QApplication app(argc, argv);
    if (!Prepare()) return kStartError;
    int status = 0;
    {
      platform::ui::qt::QtDisplay display;
      try {
        platform::ui::Forms::Get<tributa::frmSplash>().Show();
        status = display.Run();
      } catch (const platform::ui::EndProgram&) {
        // The program ended itself (End): the forms go below.
      }
      Finish();
    }
    return status;
  }
#endif
  if ((argc != 3 && !show) || std::string_view(argv[1]) != "--play") return Usage();
  const std::filesystem::path session = argv[2];
  if (!std::filesystem::is_regular_file(session)) {
    std::cerr << "tributa: no session file " << session.string() << "\n";
    return kUsageError;
  }
#ifdef VARNELL_HAVE_QT
  std::optional<QApplication> app;
  std::optional<platform::ui::qt::QtDisplay> display;
  if (show) {
    app.emplace(argc, argv);
    display.emplace(platform::ui::qt::QtDisplay::Role::DisplayOnly);
    // VARNELL_PACE: milliseconds between two lines (400 unless set).
    const auto pace = platform::rt::ReadSetting("VARNELL_PACE");
    display->SetPace(pace ? platform::rt::ReadWhole<int>(*pace).value_or(400) : 400);  // checked at the start
  }
#else
  if (show) return Usage();
#endif
  if (!Prepare()) return kStartError;

  int status = 0;
  {
    platform::ui::SessionPlayer player(std::cout, std::cerr);
    player.SetPictureWriter(platform::workspace::WriteFileOfNoDataset);
    platform::ui::Forms::Get<tributa::frmSplash>().Show();
    status = player.PlayFile(session);
    Finish();
  }
  return status;
}
