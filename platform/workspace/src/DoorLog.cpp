#include "platform/workspace/DoorLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <mutex>

#include "platform/rt/Fd.h"
#include "platform/rt/Settings.h"

namespace platform::workspace {

namespace {

std::mutex& LogMutex() {
  static std::mutex mutex;
  return mutex;
}

std::function<void(const DoorLogEntry&)>& Listener() {
  static std::function<void(const DoorLogEntry&)> listener;
  return listener;
}

}  // namespace

std::string DoorLogLine(const DoorLogEntry& entry) { return entry.act + "\t" + entry.what + "\t" + entry.path.string(); }

void SetDoorLogListener(std::function<void(const DoorLogEntry&)> listener) {
  const std::lock_guard<std::mutex> lock(LogMutex());
  Listener() = std::move(listener);
}

void LogDoor(const DoorLogEntry& entry) {
  const std::lock_guard<std::mutex> lock(LogMutex());
  if (Listener()) {
    Listener()(entry);
    return;
  }
  // A wrong value stops the door before it writes (a program's start
  // refuses it before any door opens).
  const auto file = rt::ReadSetting("VARNELL_DOOR_LOG");
  if (!file) return;
  const std::string line = DoorLogLine(entry) + "\n";
  // One write of the whole line, appended: programs sharing the log never
  // mix their lines.
  const rt::Fd fd(::open(file->c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));  // writes: program state
  if (!fd) return;
  [[maybe_unused]] const ssize_t written = ::write(fd.Get(), line.data(), line.size());
}

}  // namespace platform::workspace
