// benchkit: a small tool host. It loads the registered tool library BkEdit
// (registering the one beside it first when none is registered, and so the
// interpreter server vask), creates its per-process settings key, and lists
// or starts the library's tools on the headless backend.
//
//   benchkit --list
//   benchkit --run CLASS [--input DATASET]... [--play SESSION] [--show]
//   benchkit                 the tools in a tree by category, on the screen
//
// --list writes one line per tool: class, name, tree location and command
// name, separated by tabs, and for a tool none of whose commands the
// interpreter performs, why not as a fifth field. --run starts the tool with the input datasets
// (Windows-form paths). With --play the tool's form is shown modally and the
// session file plays it; without, the form is shown modeless and described.
// --show puts the forms on the screen: a session is played there at a pace a
// person can follow (VARNELL_PACE milliseconds a line, 400 unless set), and
// a tool started without a session waits for the person.
//
// The per-process settings key goes at the end, and when SIGINT or SIGTERM
// stops the host; a start removes the keys of processes that no longer run.
//
// Exit status: 0 done, 1 a session line (or the tool's start) failed, 2 usage
// (a class that names no tool too) or an input that names nothing, 3 a setting is wrong (docs/settings.md) or
// the library failed to load.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/com/Creation.h"
#include "platform/com/Guid.h"
#include "platform/com/VaskIds.h"
#include "platform/files/Paths.h"
#include "platform/host/HelpCalls.h"
#include "platform/host/Names.h"
#include "platform/host/ToolHost.h"
#include "platform/rt/Error.h"
#include "platform/rt/Locale.h"
#include "platform/rt/Numbers.h"
#include "platform/rt/Options.h"
#include "platform/rt/Settings.h"
#include "platform/rt/Shown.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Form.h"
#include "platform/ui/SessionPlayer.h"
#include "platform/workspace/AtomicFile.h"

#ifdef VARNELL_HAVE_QT
#include <QApplication>
#include <QHeaderView>
#include <QMessageBox>
#include <QTreeWidget>
#include <cstdlib>
#include <optional>

#include "platform/ui/qt/QtDisplay.h"
#endif

namespace host = platform::host;
namespace ui = platform::ui;

namespace {

constexpr const char* kToolLibraryId = "{A9FAAB1A-2A63-11D3-9F50-00C04F6BC61D}";

constexpr const char* kAbout =
    "benchkit: a small tool host: it lists the tools of the BkEdit tool library and starts one.\n";

void PrintUsage(std::ostream& out) {
  out << "usage: benchkit --list\n"
         "       benchkit --run CLASS [--input DATASET]... [--play SESSION]"
#ifdef VARNELL_HAVE_QT
         " [--show]\n"
         "       benchkit            (the tools on the screen)\n"
#else
         "\n"
#endif
         "       benchkit --help\n"
         "  --list           one line per tool: class, name, tree location, command name, and why the\n"
         "                   interpreter does not run it, for a tool none of whose commands it runs\n"
         "  --run CLASS      starts the tool (BkClean ...) on the input datasets (Windows-form paths)\n"
         "  --play SESSION   a session file plays the user on the tool's form (docs/ui.md)\n"
#ifdef VARNELL_HAVE_QT
         "  --show           the form on the screen; a session plays there at a pace a person can follow\n"
#endif
         "Exit status: 0 done, 1 a session line (or the start) failed, 2 usage (a class that names no tool too) or an "
         "input that names nothing, 3 "
         "a setting is wrong (docs/settings.md) or the library failed to load.\n";
}

int Usage() {
  PrintUsage(std::cerr);
  return 2;
}

int Help() {
  std::cout << kAbout;
  PrintUsage(std::cout);
  return 0;
}

#ifdef VARNELL_HAVE_QT
bool HasDisplay() {
  return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("QT_QPA_PLATFORM");
}

int Pace() {
  const auto pace = platform::rt::ReadSetting("VARNELL_PACE");
  return pace ? platform::rt::ReadWhole<int>(*pace).value_or(400) : 400;  // checked at the start
}

// The tools in a tree by their tree location ("Category\\Group"); a double
// click (or Enter) on one starts it with its form on the screen.
int ShowToolTree(const platform::com::Guid& libid, host::ToolHost& toolHost, platform::ui::qt::QtDisplay& display) {
  QTreeWidget tree;
  tree.setWindowTitle("benchkit");
  tree.setHeaderHidden(true);
  tree.resize(420, 560);
  const std::vector<host::ToolEntry> tools = host::ListTools(libid);
  for (const auto& tool : tools) {
    QTreeWidgetItem* parent = nullptr;
    for (const QString& part :
         QString::fromStdString(host::TreeFolder(tool, tools)).split('\\', Qt::SkipEmptyParts)) {
      QTreeWidgetItem* found = nullptr;
      int count = parent ? parent->childCount() : tree.topLevelItemCount();
      for (int i = 0; i < count && !found; ++i) {
        QTreeWidgetItem* item = parent ? parent->child(i) : tree.topLevelItem(i);
        if (item->text(0) == part && item->data(0, Qt::UserRole).toString().isEmpty()) found = item;
      }
      if (!found) {
        found = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(&tree);
        found->setText(0, part);
      }
      parent = found;
    }
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(&tree);
    item->setText(0, QString::fromStdString(tool.name));
    item->setData(0, Qt::UserRole, QString::fromStdString(tool.className));
  }
  tree.sortItems(0, Qt::AscendingOrder);
  QObject::connect(&tree, &QTreeWidget::itemActivated, [&](QTreeWidgetItem* item, int) {
    std::string cls = item->data(0, Qt::UserRole).toString().toStdString();
    if (cls.empty()) return;
    std::string progId = cls.find('.') == std::string::npos ? "BkEdit." + cls : cls;
    try {
      toolHost.StartTool(progId, {}, ui::vbModeless);
    } catch (const platform::rt::RuntimeError& error) {
      QMessageBox::warning(&tree, "benchkit", QString::fromStdString(error.description()));
    } catch (const std::exception&) {  // boundary: event loop
      // Nothing may go through Qt: the person sees the error and picks another tool.
      QMessageBox::warning(&tree, "benchkit", QString::fromStdString(platform::rt::DescribeCurrentException()));
    } catch (const ui::EndProgram&) {
      // The tool ended the program (End): the tree stays for the next tool.
    }
    display.Refresh();
  });
  tree.show();
  // Ends with the last window: the tree's, or a tool's opened from it.
  return display.Run();
}
#endif

// A library of the build benchkit belongs to: <build>/lib/<name>.
std::filesystem::path LibraryFile(const char* name) {
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return self.parent_path().parent_path() / "lib" / name;
}

// SIGINT and SIGTERM: the handler only passes the signal on to a thread
// (what it may do), which removes the process key and then lets the signal
// end the process as it would have.
int g_stopSignals[2] = {-1, -1};

extern "C" void OnStopSignal(int signal) {
  const unsigned char number = static_cast<unsigned char>(signal);
  [[maybe_unused]] ssize_t written = ::write(g_stopSignals[1], &number, 1);
}

void RemoveSettingsOnStopSignals() {
  if (::pipe2(g_stopSignals, O_CLOEXEC) != 0) return;  // then a later start removes the key
  std::thread([] {
    unsigned char number = 0;
    while (::read(g_stopSignals[0], &number, 1) < 0 && errno == EINTR) {  // bytes: signal
    }
    try {
      host::DeleteProcessSettings();
    } catch (...) {  // boundary: noexcept
      // The process ends all the same: a later start removes the key.
    }
    std::signal(number, SIG_DFL);
    std::raise(number);
  }).detach();
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGINT, &action, nullptr);
  ::sigaction(SIGTERM, &action, nullptr);
}

// Removes the process key however the run ends: at the end, on SIGINT and
// SIGTERM, and (a kill or a crash) at a later start (CreateProcessSettings).
struct ProcessSettings {
  ProcessSettings() {
    host::CreateProcessSettings();
    RemoveSettingsOnStopSignals();
  }
  ~ProcessSettings() {
    try {
      host::DeleteProcessSettings();
    } catch (...) {  // boundary: noexcept
      // A destructor must not throw: a key that cannot be removed is left behind.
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
  bool list = false, show = false;
  std::string runClass, session;
  std::vector<std::string> inputs;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    bool hasValue = i + 1 < argc;
    if (arg == "--help" || arg == "-h") return Help();
    if (arg == "--list") list = true;
    else if (arg == "--run" && hasValue) runClass = argv[++i];
    else if (arg == "--input" && hasValue) inputs.push_back(argv[++i]);
    else if (arg == "--play" && hasValue) session = argv[++i];
    else if (arg == "--show") show = true;
    else if (arg == "--run" || arg == "--input" || arg == "--play") return Usage();  // the value is missing
    else {
      if (platform::rt::IsOptionWord(arg)) platform::rt::SayUnknownOption(std::cerr, "benchkit", arg);
      return Usage();
    }
  }
  bool tree = argc == 1;
  // A setting that is wrong stops the host before it touches anything.
  if (!platform::rt::SettingsUsable("benchkit", std::cerr)) return 3;
#ifdef VARNELL_HAVE_QT
  if ((tree || show) && !HasDisplay()) {
    std::cerr << "benchkit: no display to show the forms on (DISPLAY is not set)\n";
    return 2;
  }
  std::optional<QApplication> app;
  if (tree || show) app.emplace(argc, argv);
#else
  if (tree || show) return Usage();
#endif
  if (!tree && (list == !runClass.empty() || (list && (!inputs.empty() || !session.empty() || show))))
    return Usage();

  // The user's number format, from the environment (docs/settings.md).
  platform::rt::UseEnvironmentLocale();
  const platform::com::Guid libid(kToolLibraryId);
  try {
    // The tools need the interpreter server (which registers the interpreter
    // as the local workstation) as much as their own library.
    host::EnsureRegistered(platform::com::kVaskLibraryId, LibraryFile("libvask.so"));
    host::EnsureRegistered(libid, LibraryFile("libBkEdit.so"));
    ProcessSettings settings;
    if (list || tree) {
#ifdef VARNELL_HAVE_QT
      if (tree) {
        OpenForms forms;
        host::ToolHost toolHost;
        platform::ui::qt::QtDisplay display;
        // A person at the screen: Help opens the help file, or says where it was looked for.
        host::SetHelpViewer(host::ShowHelpOnScreen);
        return ShowToolTree(libid, toolHost, display);
      }
#endif
      const std::vector<host::ToolEntry> tools = host::ListTools(libid);
      // The interpreter the tools would run on says which of them it does
      // not run: such a line has the reason as its fifth field.
      platform::com::Ptr<platform::com::IDispatch> vask;
      try {
        vask = platform::com::CreateObject(platform::com::kVaskClassIdText);
      } catch (const platform::rt::RuntimeError&) {  // default: optional part
        // Without an interpreter server no tool is marked.
      }
      for (const auto& tool : tools) {
        std::cout << tool.className << '\t' << tool.name << '\t' << tool.treeLocation << '\t' << tool.commandName;
        if (auto why = host::ToolRefusal(tool, vask)) std::cout << '\t' << platform::rt::EscapeControls(*why);
        std::cout << '\n';
      }
      return 0;
    }
    std::string progId = runClass.find('.') == std::string::npos ? "BkEdit." + runClass : runClass;
    // A class that names no registered class is a usage error, said before
    // anything starts.
    if (!platform::com::ClassIdFromProgId(progId)) {
      std::cerr << "benchkit: --run " << platform::rt::EscapeControls(runClass)
                << ": no tool of that name is registered (benchkit --list names the tools)\n";
      return 2;
    }
    // An input that names nothing is said as such before any tool starts.
    for (const std::string& input : inputs) {
      if (host::NameForPath(input)) continue;
      std::cerr << "benchkit: --input " << platform::rt::EscapeControls(input)
                << (platform::files::WindowsForm(input) ? ": there is no dataset, file or folder of that name\n"
                                                        : ": it lies on no drive of the drive map (VARNELL_DRIVES)\n");
      return 2;
    }
    OpenForms forms;
    host::ToolHost toolHost;
#ifdef VARNELL_HAVE_QT
    if (show && session.empty()) {
      platform::ui::qt::QtDisplay display;
      host::SetHelpViewer(host::ShowHelpOnScreen);
      try {
        toolHost.StartTool(progId, inputs, ui::vbModeless);
        return display.Run();
      } catch (const ui::EndProgram&) {
        return 0;
      }
    }
    std::optional<platform::ui::qt::QtDisplay> display;
    if (show) {
      display.emplace(platform::ui::qt::QtDisplay::Role::DisplayOnly);
      display->SetPace(Pace());
    }
#endif
    if (!session.empty()) {
      ui::SessionPlayer player(std::cout, std::cerr);
      player.SetPictureWriter(platform::workspace::WriteFileOfNoDataset);
      return player.PlayFile(session, [&] { toolHost.StartTool(progId, inputs, ui::vbModal); });
    }
    ui::SessionPlayer player(std::cout, std::cerr);
    player.SetPictureWriter(platform::workspace::WriteFileOfNoDataset);
    std::istringstream none;
    int status = player.Play(none, "benchkit", [&] { toolHost.StartTool(progId, inputs, ui::vbModeless); });
    host::DescribeOpenForms(std::cout);
    return status;
  } catch (const platform::rt::RuntimeError& error) {
    std::cerr << "benchkit: " << platform::rt::EscapeControls(error.description()) << "\n";
    return 3;
  } catch (const std::exception&) {  // boundary: program top
    std::cerr << "benchkit: " << platform::rt::EscapeControls(platform::rt::DescribeCurrentException()) << "\n";
    return 3;
  }
}
