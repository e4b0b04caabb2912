#include "shell/RunHold.h"

#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <thread>
#include <utility>

#include "platform/files/LockFolder.h"
#include "platform/files/Paths.h"
#include "platform/rt/Error.h"
#include "platform/rt/Fd.h"
#include "platform/rt/Numbers.h"
#include "platform/rt/Settings.h"
#include "platform/rt/Text.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Ui.h"
#include "shell/Globals.h"
#include "shell/PageInput.h"

namespace tributa {

namespace {

// The held folders, by their folder on disk, with the descriptor whose lock
// is the hold.
std::map<std::string, platform::rt::Fd>& Held() {
  static std::map<std::string, platform::rt::Fd> held;
  return held;
}

double WaitSeconds() {
  constexpr double kDefault = 30;
  const auto text = platform::rt::ReadSetting("VARNELL_RUN_WAIT");
  if (!text) return kDefault;
  return platform::rt::ReadFileNumber(*text).value_or(kDefault);  // checked: a number from 0 up
}

using Clock = std::chrono::steady_clock;

Clock::time_point Deadline() {
  return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(WaitSeconds()));
}

// The meeting of two programs (VARNELL_RUN_BARRIER, for tests): a folder
// where each program that chooses a data directory leaves a mark, a file
// named by its process id, before it asks for the hold.
std::filesystem::path BarrierFolder() {
  return platform::rt::ReadSetting("VARNELL_RUN_BARRIER").value_or("");
}

void LeaveMark() {
  const std::filesystem::path folder = BarrierFolder();
  if (folder.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);  // writes: program state
  std::ofstream(folder / std::to_string(::getpid()));  // writes: program state
}

// Once this program holds the folder: waits until another program has left
// its mark too (at most the seconds of VARNELL_RUN_WAIT), so that the other
// asks for the folder while this one holds it.
void AwaitAnotherMark() {
  const std::filesystem::path folder = BarrierFolder();
  if (folder.empty()) return;
  const auto deadline = Deadline();
  for (;;) {
    std::error_code ec;
    int marks = 0;
    std::filesystem::directory_iterator it(folder, ec), end;  // lists: the program's own
    for (; !ec && it != end; it.increment(ec)) ++marks;
    if (marks >= 2 || Clock::now() >= deadline) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace

std::string RunHoldFile(const std::string& folder) {
  std::filesystem::path native;
  try {
    native = platform::files::ToNative(folder);
  } catch (const platform::rt::RuntimeError&) {  // default: unmapped
    return {};
  }
  std::error_code ec;
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(native, ec);
  // The folder's place on disk in the file's name: letters and digits as
  // they are, every other byte as "%XX".
  std::string name = "tributa-run-";
  for (unsigned char c : (ec ? native : canonical).string()) {
    if (std::isalnum(c)) {
      name += static_cast<char>(c);
    } else {
      constexpr const char* kHex = "0123456789ABCDEF";
      name += {'%', kHex[c >> 4], kHex[c & 15]};
    }
  }
  if (name.size() > 240) name = "tributa-run-" + std::to_string(std::hash<std::string>()(name));
  return (platform::files::LockFolder::Chosen().Path() / name).string();
}

namespace {

// The lock of the hold file, waited for as HoldDataDirectory says.
bool TakeHold(const std::string& folder) {
  const std::string file = RunHoldFile(folder);
  if (file.empty()) return true;  // a folder the drive map does not reach: its listing says so
  if (Held().count(file)) return true;
  // The folder is the dataset locks' too, made and judged as they are.
  platform::rt::Fd fd = platform::files::LockFolder::Chosen().OpenFile(std::filesystem::path(file).filename().string());
  if (!fd) return true;  // no lock folder it may use: nothing to hold by
  const auto deadline = Deadline();
  auto pause = std::chrono::milliseconds(1);
  bool waited = false;
  while (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return true;  // a file system without locks: nothing to hold by
    if (Clock::now() >= deadline) {
      fd.Reset();
      if (waited) SetPointer(platform::ui::vbDefault);
      platform::ui::MsgBox("Another run of Tributa is using the folder " + folder +
                               ". The models' work datasets have fixed names, so two runs in one folder would "
                               "spoil each other's. Choose the folder again when that run has ended, or work on "
                               "a copy of your data in another folder.",
                           platform::ui::vbOKOnly + platform::ui::vbExclamation, kProgramTitle);
      return false;
    }
    if (!waited) SetPointer(platform::ui::vbHourglass);
    waited = true;
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::milliseconds(100));
  }
  Held()[file] = std::move(fd);
  return true;
}

}  // namespace

bool HoldDataDirectory(const std::string& folder) {
  LeaveMark();
  if (!TakeHold(folder)) return false;
  AwaitAnotherMark();
  return true;
}

void ReleaseDataDirectories() {
  Held().clear();  // their descriptors closed end the locks
}

}  // namespace tributa
