#pragma once
// The log of the write doors: what a program made, changed or deleted in the
// workspaces, one line a door. Off unless the setting VARNELL_DOOR_LOG names
// a file (docs/settings.md), which each line is appended to, or a test sets a
// listener (SetDoorLogListener). A door is told once its rules have let it
// open; a new dataset's when it is published, since a dataset made in its
// staging folder and never published leaves nothing.
//
// A line: "<act>\t<what>\t<path>", the path the native one of the door's
// target (a new INFO table's: its workspace folder followed by the table's
// name as given; an INFO table's file otherwise: "<ws>/info/t4.tdf",
// "<ws>/roads/stat.tdf").
//   act   made, replaced, changed, deleted, written
//   what  coverage, grid, tin, stack, dataset (a folder of no kind), table,
//         file (a text file, a file of a dataset, a file deleted by name),
//         workspace

#include <filesystem>
#include <functional>
#include <string>

namespace platform::workspace {

struct DoorLogEntry {
  std::string act;
  std::string what;
  std::filesystem::path path;
};

// The line of an entry, without its line end.
std::string DoorLogLine(const DoorLogEntry& entry);

// Tests: every entry goes to `listener` (and no longer to the setting's
// file) until it is set empty again.
void SetDoorLogListener(std::function<void(const DoorLogEntry&)> listener);

// Tells the entry to the listener, else appends its line to the setting's
// file; nothing when neither is set. A file that cannot be written is passed
// over: the log never stops a write. A wrong value of the setting raises
// SettingError before anything is written (a program refuses it at its
// start).
void LogDoor(const DoorLogEntry& entry);

}  // namespace platform::workspace
