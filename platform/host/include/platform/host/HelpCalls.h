#pragma once
// The help system of the host: calls that open a help file at a context are
// recorded, so that tests and the session player can see which help was
// asked for, and handed to the help viewer in place (none unless a program
// puts one there: a host on the screen puts ShowHelpOnScreen).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace platform::host {

inline constexpr uint32_t kHelpContext = 1;  // open at a context number

struct HelpCall {
  intptr_t ownerWindow = 0;  // 0: no owner
  std::string file;          // as given, no folder put before it
  uint32_t command = 0;
  uint32_t data = 0;         // the context for kHelpContext
};

// Records the call and answers as the help system does: nonzero for success.
int WinHelp(intptr_t ownerWindow, const std::string& file, uint32_t command, uint32_t data);

// What shows a help call (after it is recorded); an empty one shows nothing.
using HelpViewer = std::function<void(const HelpCall&)>;
HelpViewer SetHelpViewer(HelpViewer viewer);

// The folders the help system looks a help file up in, first first: the
// program's own folder and its "help" folder, then the current folder.
std::vector<std::filesystem::path> HelpFolders();

// The viewer of a host on the screen: a help file found in HelpFolders() is
// handed to the desktop's document viewer; where it is not installed, a box
// says so, where it was looked for and which topic was asked for.
void ShowHelpOnScreen(const HelpCall& call);

// The calls recorded in this process, oldest first.
std::vector<HelpCall> RecordedHelpCalls();
void ClearHelpCalls();

}  // namespace platform::host
