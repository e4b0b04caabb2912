#include "platform/host/HelpCalls.h"

#include <mutex>

namespace platform::host {

namespace {
std::mutex mutex;
std::vector<HelpCall>& Calls() {
  static std::vector<HelpCall> calls;
  return calls;
}
}  // namespace

int WinHelp(intptr_t ownerWindow, const std::string& file, uint32_t command, uint32_t data) {
  std::lock_guard lock(mutex);
  Calls().push_back({ownerWindow, file, command, data});
  return 1;
}

std::vector<HelpCall> RecordedHelpCalls() {
  std::lock_guard lock(mutex);
  return Calls();
}

void ClearHelpCalls() {
  std::lock_guard lock(mutex);
  Calls().clear();
}

}  // namespace platform::host
