#pragma once
// The programs' settings: the VARNELL_ variables of the environment
// (docs/settings.md). Every setting is read here, through ReadSetting, and
// every one has its check: a value the programs cannot use is refused,
// naming the setting, the value and what to do, never passed over nor
// found out half way through a run. Each program checks them all at its
// start (CheckSettings) and ends with its documented status when one is
// wrong.

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rt/Error.h"

namespace platform::rt {

// A setting whose value cannot be used: what() is
// "VARNELL_X='value': what is wrong; what to do".
class SettingError : public Error {
 public:
  SettingError(std::string name, std::string value, const std::string& problem, const std::string& remedy);
  ~SettingError() override;
  const std::string& name() const { return name_; }
  const std::string& value() const { return value_; }

 private:
  std::string name_;
  std::string value_;
};

// The names of every setting, in the order of docs/settings.md.
std::vector<std::string> SettingNames();

// The value of the setting `name`; nothing when it is unset or empty. A
// value its check refuses raises SettingError; a name that is no setting of
// ours is an error of the code (Error).
std::optional<std::string> ReadSetting(std::string_view name);

// Checks every setting that is set; the first wrong one raises SettingError.
void CheckSettings();

// A program's start: checks every setting; for a wrong one writes
// "<program>: <what()>" to `err` and answers false.
bool SettingsUsable(std::string_view program, std::ostream& err);

// One entry of a drive map setting ("C=/srv/c", "\\server\share=/srv/share"):
// a drive letter (share empty) or a share, and its root folder.
struct DriveEntry {
  char letter = 0;     // upper or lower case as written; 0 for a share
  std::string server;  // a share's server and share name, as written
  std::string share;
  std::string root;    // absolute
};

// The entries of a drive map text, entries separated by ";" (blanks around
// an entry, its name and its root are passed over; an empty entry is none).
// A bad entry raises Error naming it.
std::vector<DriveEntry> ReadDriveEntries(std::string_view text);

}  // namespace platform::rt
