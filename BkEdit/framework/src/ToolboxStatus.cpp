/*
 * Keeps tool settings in the registry under a key named by the process id, so each process has its
 * own subtree below kSettingsRoot. GetToolSetting and SaveToolSetting read and write one value at
 * SectionPath. SettingAsBool and SettingAsNumber turn the stored text into a value, falling back
 * to false or 0. EnsureSettingsKeys builds the Default key chain, CopyDefaultSettings seeds a
 * process key from Default, and DeleteProcessSettings and PurgeProcessSettings remove process keys
 * again. The same store also holds form positions, the tool-running flag and the processing mode.
 */
#include "bkedit/framework/ToolboxStatus.h"

#include <unistd.h>

#include <exception>

#include "TextUtil.h"
#include "bkedit/framework/PathText.h"
#include "bkedit/framework/Registry.h"
#include "bkedit/framework/Texts.h"
#include "platform/host/RegistryObjects.h"
#include "platform/rt/Error.h"
#include "platform/rt/Numbers.h"

namespace bkedit {

namespace {

// kSettingsRoot is joined to the process key with no separator added; the section follows after a
// backslash.
std::string SectionPath(std::string_view processKey, std::string_view section) {
  return std::string(kSettingsRoot) + std::string(processKey) + "\\" + std::string(section);
}

// The first letter is capitalized, and the caller's string is changed too, so it holds exactly
// what was stored.
void SaveFolder(std::string_view name, std::string& path) {
  path = CapitalizeFirst(path);
  SaveToolSetting(GetProcessKey(), kSectionSettings, name, path);
}

// An unset or blank value gives kDefaultFolder, so callers always receive a folder.
std::string GetFolder(std::string_view name) {
  std::string folder = GetToolSetting(GetProcessKey(), kSectionSettings, name, kDefaultFolder);
  return detail::IsEmptyOrSpaces(folder) ? std::string(kDefaultFolder) : folder;
}

// Unlike GetFolder, an unset or blank value gives an empty string, so callers can tell a saved
// folder from none.
std::string GetKeptFolder(std::string_view name) {
  std::string folder = GetToolSetting(GetProcessKey(), kSectionSettings, name, "");
  return detail::IsEmptyOrSpaces(folder) ? std::string() : folder;
}

bool IsCatalogFolder(std::string_view path) { return detail::IContains(path, "Varnell\\Folioscope"); }

}  // namespace

// The decimal process id, e.g. process 4312 gives "4312", used as the per-process key name.
std::string GetProcessKey() { return std::to_string(static_cast<long>(getpid())); }

std::string GetToolSetting(std::string_view processKey, std::string_view section,
                           std::string_view name, std::string_view defaultValue) {
  return GetRegistryValue(SectionPath(processKey, section), name, defaultValue);
}

void SaveToolSetting(std::string_view processKey, std::string_view section,
                     std::string_view name, std::string_view value) {
  std::string path = SectionPath(processKey, section);
  // One write of the registry's file for the key, the removal and the value.
  platform::host::RegistryChanges changes;
  // A missing section key is created under the process key before any value is written.
  if (!platform::host::RegistryKey::Open(path))
    CreateRegistryKey(std::string(kSettingsRoot) + std::string(processKey), section);
  // The old value is removed first, so the name ends up holding just the new text.
  DeleteRegistryValue(path, name);
  AddRegistryValue(path, name, value);
  changes.Commit();
}

bool SettingAsBool(std::string_view text) {
  try {
    return platform::rt::CBool(text);
  } catch (const platform::rt::Error&) {  // default: no value
    return false;  // a setting that is no truth value is false
  }
}

double SettingAsNumber(std::string_view text) {
  try {
    return platform::rt::CDbl(text);
  } catch (const platform::rt::Error&) {  // default: no value
    return 0;  // a setting that is no number is 0
  }
}

// A flag that cannot be read or written (the registry's lock, a damaged
// file) is no flag of "no tool runs": its error reaches the person.
bool GetToolRunningFlag(std::string_view processKey) {
  return SettingAsBool(GetToolSetting(processKey, GetString(texts::kSettings),
                                      GetString(texts::kToolCurrentlyRunning), "0"));
}

// Stores "1" or "0", the same texts GetToolRunningFlag reads back through SettingAsBool.
void SetToolRunningFlag(std::string_view processKey, bool running) {
  SaveToolSetting(processKey, GetString(texts::kSettings), GetString(texts::kToolCurrentlyRunning), running ? "1" : "0");
}

std::string GetInputPath() { return GetFolder(kInputPath); }
std::string GetOutputPath() { return GetFolder(kOutputPath); }
std::string GetKeptInputPath() { return GetKeptFolder(kInputPath); }
std::string GetKeptOutputPath() { return GetKeptFolder(kOutputPath); }
void SaveInputPath(std::string& path) { SaveFolder(kInputPath, path); }
void SaveOutputPath(std::string& path) { SaveFolder(kOutputPath, path); }

// A path containing the fixed catalog folder text is never stored as the input folder.
void SaveInputPathUnlessCatalog(std::string& path) {
  if (!IsCatalogFolder(path)) SaveInputPath(path);
}
void SaveOutputPathUnlessCatalog(std::string& path) {
  if (!IsCatalogFolder(path)) SaveOutputPath(path);
}

// Keys are made parent before child, starting under the user's Software key, and existing keys are
// skipped.
void EnsureSettingsKeys() {
  const std::string software = "\\HKEY_CURRENT_USER\\Software";
  const std::string varnell = software + "\\Varnell";
  const std::string benchkit = varnell + "\\Benchkit";
  const std::string defaults = benchkit + "\\Default";
  struct Step {
    std::string parent;
    const char* name;
  } steps[] = {{software, "Varnell"},
               {varnell, "Benchkit"},
               {benchkit, "Default"},
               {defaults, "Settings"},
               {defaults, "My Tools"}};
  for (const auto& step : steps) {
    if (platform::host::RegistryKey::Open(step.parent + "\\" + step.name)) continue;
    // The first failed creation stops the walk, so no child is attempted under a parent that could
    // not be made.
    if (CreateRegistryKey(step.parent, step.name) != 0) return;
  }
}

// The whole Default key is copied to the process key.
void CopyDefaultSettings(std::string_view processKey) {
  CopyRegistryKey(std::string(kSettingsRoot) + "Default",
                  std::string(kSettingsRoot) + std::string(processKey));
}

// Returns DeleteRegistryKey's result unchanged.
int DeleteProcessSettings(std::string_view processKey) {
  return DeleteRegistryKey(std::string(kSettingsRoot) + std::string(processKey));
}

void PurgeProcessSettings() {
  auto root = platform::host::RegistryKey::Open(kSettingsRoot);
  if (!root) return;
  // Every subkey of the root whose name does not contain "Default" is removed, which takes away
  // the per-process keys of all processes.
  for (const auto& name : root->SubKeyNames())
    if (!detail::IContains(name, "Default")) root->RemoveSubKey(name);
}

}  // namespace bkedit

// --- Form positions, window bands and the processing mode.

#include "bkedit/framework/DatasetTests.h"
#include "platform/host/Drawing.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"

namespace bkedit {

void RestoreFormPosition(platform::ui::Form& form) {
  const std::string pk = GetProcessKey();
  // A missing or non-numeric value places the form at 0.
  form.SetLeft(static_cast<float>(SettingAsNumber(GetToolSetting(pk, kSectionSettings, kToolLeft, "0"))));
  form.SetTop(static_cast<float>(SettingAsNumber(GetToolSetting(pk, kSectionSettings, kToolTop, "0"))));
}

void SaveFormPosition(const platform::ui::Form& form) {
  // Nothing is saved while both coordinates are at or below 0; a form at Left -120, Top 300 is
  // still saved.
  if (form.Left() <= 0 && form.Top() <= 0) return;
  const std::string pk = GetProcessKey();
  SaveToolSetting(pk, kSectionSettings, kToolLeft, platform::rt::FormatNumber(form.Left()));
  SaveToolSetting(pk, kSectionSettings, kToolTop, platform::rt::FormatNumber(form.Top()));
}

void SaveFormClosing(const platform::ui::Form& form, std::string_view section) {
  // The position and the cleared running flag go into one batch, committed together.
  platform::host::RegistryChanges changes;
  SaveFormPosition(form);
  SaveToolSetting(GetProcessKey(), section, kToolCurrentlyRunning, "0");
  changes.Commit();
}

int32_t SetWindowTopmost(long hwnd, int flag) {
  // -1 turns the band on and returns that call's result; any other flag turns it off and returns
  // 0.
  if (flag == -1) return platform::host::SetWindowBand(hwnd, true);
  platform::host::SetWindowBand(hwnd, false);
  return 0;
}

int32_t GetProcessRemotely() {
  // A stored mode other than -1 is used as is. With no stored value the default "-1" falls through
  // to the workstation test.
  double mode = SettingAsNumber(GetToolSetting(GetProcessKey(), kSectionServer, kProcessRemotely, "-1"));
  if (mode != -1) return platform::rt::CLng(mode);
  std::string source = GetRegistryValue(kWorkstationKey, "SourceDir", "UNDEFINED");
  // A defined SourceDir that exists as a folder selects mode 0.
  if (source != "UNDEFINED" && FolderExists(source)) return 0;
  // With neither a stored mode nor a usable SourceDir, the person is warned and -1 is returned.
  platform::ui::MsgBox(GetString(texts::kNoProcessingMode),
                       platform::ui::vbExclamation | platform::ui::vbMsgBoxSetForeground,
                       GetString(texts::kBenchkitWarning));
  return -1;
}

}  // namespace bkedit
