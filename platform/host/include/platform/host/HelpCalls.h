#pragma once
// The help system of the host: calls that open a help file at a context are
// recorded (there is no help viewer), so that tests and the session player
// can see which help was asked for.

#include <cstdint>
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

// The calls recorded in this process, oldest first.
std::vector<HelpCall> RecordedHelpCalls();
void ClearHelpCalls();

}  // namespace platform::host
