#pragma once
// Per-process settings of the tool library.
//
// Settings live in the registry under the tool host's key, in one key per
// running host process (named by the process number), with the sections
// "Settings", "VaskServer" and "VaskServer-" + connection name:
//
//   \HKEY_CURRENT_USER\Software\Varnell\Benchkit\Default\{Settings, My Tools}
//   \HKEY_CURRENT_USER\Software\Varnell\Benchkit\<process>\Settings ...
//
// Every value is a string value. Reads fall back to their defaults when the
// process key or the value is missing; writes under a missing process key are
// lost without a message. The host creates the process key (CopyDefaultSettings).
// A registry that cannot be read or written (its lock held by another
// process, a damaged file, a refused write) is no missing key: the read or
// write raises its error (BkEdit/framework/Registry.h).

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::ui {
class Form;
}

namespace bkedit {

inline constexpr std::string_view kSettingsRoot = "\\HKEY_CURRENT_USER\\Software\\Varnell\\Benchkit\\";
inline constexpr std::string_view kWorkstationKey =
    "\\HKEY_LOCAL_MACHINE\\SOFTWARE\\Varnell\\Tessaly\\Workstation\\8.0";

// Sections and values, with their defaults.
inline constexpr std::string_view kSectionSettings = "Settings";
inline constexpr std::string_view kSectionServer = "VaskServer";
inline constexpr std::string_view kToolCurrentlyRunning = "ToolCurrentlyRunning";  // "0"
inline constexpr std::string_view kAlwaysOnTop = "AlwaysOnTop";                    // "0"
inline constexpr std::string_view kInputPath = "Input Path";                       // "C:\"
inline constexpr std::string_view kOutputPath = "Output Path";                     // "C:\"
inline constexpr std::string_view kToolLeft = "ToolLeft";                          // "0"
inline constexpr std::string_view kToolTop = "ToolTop";                            // "0"
inline constexpr std::string_view kPrecisionNew = "PrecisionNew";                  // "Single"
inline constexpr std::string_view kPrecisionDerived = "PrecisionDerived";          // "Highest"
inline constexpr std::string_view kProcessRemotely = "ProcessRemotely";            // "-1"
inline constexpr std::string_view kSelectedServer = "SelectedServer";              // "-99"
inline constexpr std::string_view kScheduleJobs = "Schedule Jobs";                 // "1"
inline constexpr std::string_view kServerList = "ServerList";                      // ""
inline constexpr std::string_view kDefaultFolder = "C:\\";

// The process key: this process's number in decimal.
std::string GetProcessKey();

// The value of root + processKey + "\" + section, or the default when the key,
// the value or the registry is missing. Value names compare without regard to case.
std::string GetToolSetting(std::string_view processKey, std::string_view section,
                           std::string_view name, std::string_view defaultValue);

// Writes a string value, creating the section under an existing process key
// when it is missing. Errors are ignored.
void SaveToolSetting(std::string_view processKey, std::string_view section,
                     std::string_view name, std::string_view value);

// ToolCurrentlyRunning of a process key (false on any error), and its writer.
bool GetToolRunningFlag(std::string_view processKey);
void SetToolRunningFlag(std::string_view processKey, bool running);

// The remembered input and output folders of this process; "C:\" when absent
// or blank.
std::string GetInputPath();
std::string GetOutputPath();
// The same folders as kept, "" when none is: the dataset browser opens at
// the current folder then, not at the default "C:\".
std::string GetKeptInputPath();
std::string GetKeptOutputPath();
// Store a folder with its first character upper-cased (also in `path`).
void SaveInputPath(std::string& path);
void SaveOutputPath(std::string& path);
// As above, except that nothing happens for a folder of the catalogue
// application ("Varnell\Folioscope").
void SaveInputPathUnlessCatalog(std::string& path);
void SaveOutputPathUnlessCatalog(std::string& path);

// Reads a setting as a Boolean ("0" false, any other number true; text that is
// no number gives false) and as a number (0 when it is none).
bool SettingAsBool(std::string_view text);
double SettingAsNumber(std::string_view text);

// The remembered position of the tool forms ("ToolLeft", "ToolTop", twips).
// SaveFormPosition keeps the stored position when the form sits at or beyond
// the screen's top-left corner (as a minimised form does).
void RestoreFormPosition(platform::ui::Form& form);
void SaveFormPosition(const platform::ui::Form& form);
// What a tool's form leaves when it closes: its position, as SaveFormPosition
// keeps it, and the running flag cleared in `section`, in one write of the
// registry's file.
void SaveFormClosing(const platform::ui::Form& form, std::string_view section);

// flag -1 (true) puts the window in the topmost band and returns the call's
// result; any other flag puts it in the normal band and returns 0.
int32_t SetWindowTopmost(long hwnd, int flag);

// The processing mode: "ProcessRemotely" of "VaskServer" when it is not -1
// (0 local, 1 remote); else 0 when the workstation's installation folder
// ("SourceDir") exists; else a warning (text 20225) and -1.
int32_t GetProcessRemotely();

// Template and process-key maintenance, for hosts.
// Creates Software\Varnell\Benchkit\Default with "Settings" and "My Tools".
void EnsureSettingsKeys();
// Copies the template to a process key.
void CopyDefaultSettings(std::string_view processKey);
// Deletes a process key; 0 for success, 1 for failure.
int DeleteProcessSettings(std::string_view processKey);
// Deletes every key under the root whose name does not contain "Default".
void PurgeProcessSettings();

}  // namespace bkedit
