#include "platform/host/HelpCalls.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <system_error>
#include <utility>

#include "platform/files/Paths.h"
#include "platform/office/Word.h"
#include "platform/rt/Text.h"
#include "platform/ui/Dialogs.h"

namespace platform::host {

namespace {
std::mutex helpCallsMutex;
std::vector<HelpCall>& Calls() {
  static std::vector<HelpCall> calls;
  return calls;
}
HelpViewer& Viewer() {
  static HelpViewer viewer;
  return viewer;
}
}  // namespace

int WinHelp(intptr_t ownerWindow, const std::string& file, uint32_t command, uint32_t data) {
  HelpCall call{ownerWindow, file, command, data};
  HelpViewer viewer;
  {
    std::lock_guard lock(helpCallsMutex);
    Calls().push_back(call);
    viewer = Viewer();
  }
  // The viewer may show a box: no lock is held while it is open.
  if (viewer) viewer(call);
  return 1;
}

HelpViewer SetHelpViewer(HelpViewer viewer) {
  std::lock_guard lock(helpCallsMutex);
  return std::exchange(Viewer(), std::move(viewer));
}

std::vector<std::filesystem::path> HelpFolders() {
  std::vector<std::filesystem::path> folders;
  std::error_code ec;
  const auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    folders.push_back(program.parent_path());
    folders.push_back(program.parent_path() / "help");
  }
  const auto current = std::filesystem::current_path(ec);
  if (!ec && std::find(folders.begin(), folders.end(), current) == folders.end()) folders.push_back(current);
  return folders;
}

void ShowHelpOnScreen(const HelpCall& call) {
  // The name is looked up without regard to case, as the help system does.
  const std::vector<std::filesystem::path> folders = HelpFolders();
  for (const auto& folder : folders) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))  // lists: the program's own
      if (rt::SameText(entry.path().filename().string(), call.file) && entry.is_regular_file(ec)) {
        // A file no viewer could open is named, so that the person can
        // open it another way.
        if (!platform::office::DesktopViewer(entry.path()))
          platform::ui::MsgBox("No viewer could open the help file " + platform::files::ToWindows(entry.path()) + ".",
                               platform::ui::vbOKOnly + platform::ui::vbExclamation, "Help");
        return;
      }
  }
  std::string places;
  // The folders as the person knows them, by their drive paths; a folder of
  // the machine that no drive holds is none of theirs.
  for (const auto& folder : folders)
    if (const auto shown = platform::files::WindowsForm(folder.string())) places += "\r\n" + *shown;
  std::string prompt = "The help file " + call.file + " is not installed. It was looked for in:" + places;
  if (call.command == kHelpContext) prompt += "\r\n\r\nThe help asked for is topic " + std::to_string(call.data) + " of that file.";
  platform::ui::MsgBox(prompt, platform::ui::vbOKOnly + platform::ui::vbInformation, "Help");
}

std::vector<HelpCall> RecordedHelpCalls() {
  std::lock_guard lock(helpCallsMutex);
  return Calls();
}

void ClearHelpCalls() {
  std::lock_guard lock(helpCallsMutex);
  Calls().clear();
}

}  // namespace platform::host
