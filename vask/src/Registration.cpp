/*
 * Keeps the workstation "SourceDir" value naming an existing folder. Registration writes the
 * install folder only when the value is missing, empty or names no directory. Unregistration
 * deletes it only when it names exactly this folder.
 */
#include "Registration.h"

#include <string>

#include "platform/files/Paths.h"
#include "platform/rt/Error.h"

namespace vask {

void RegisterLocalWorkstation(platform::registry::Registry& registry, const std::filesystem::path& installFolder) {
  // A path that fails to map or check counts as absent, so the value is overwritten.
  if (auto folder = registry.GetString(kWorkstationKey, kWorkstationFolder); folder && !folder->empty()) {
    try {
      std::error_code error;
      if (std::filesystem::is_directory(platform::files::ToNative(*folder), error)) return;
    } catch (const platform::rt::RuntimeError&) {  // default: unmapped
      // A drive the present map lacks: the folder is not there.
    }
  }
  registry.SetString(kWorkstationKey, kWorkstationFolder, installFolder.string());
}

void UnregisterLocalWorkstation(platform::registry::Registry& registry, const std::filesystem::path& installFolder) {
  if (registry.GetString(kWorkstationKey, kWorkstationFolder) == installFolder.string())
    registry.DeleteValue(kWorkstationKey, kWorkstationFolder);
}

}  // namespace vask
