#include "Registration.h"

#include <string>

#include "platform/files/Paths.h"
#include "platform/rt/Error.h"

namespace vask {

bool DeleteRegistryTree(platform::registry::Registry& registry, std::string_view parentKey,
                        std::string_view name) {
  std::string key(parentKey);
  key += '\\';
  key += name;
  if (!registry.KeyExists(key)) return false;
  for (;;) {
    const auto subKeys = registry.SubKeys(key);
    if (subKeys.empty()) break;
    if (!DeleteRegistryTree(registry, key, subKeys.front())) break;
  }
  // Like the platform's key deletion, a key that still has subkeys stays.
  if (!registry.SubKeys(key).empty()) return false;
  return registry.DeleteKey(key);
}

void RegisterLocalWorkstation(platform::registry::Registry& registry, const std::filesystem::path& installFolder) {
  if (auto folder = registry.GetString(kWorkstationKey, kWorkstationFolder); folder && !folder->empty()) {
    try {
      std::error_code error;
      if (std::filesystem::is_directory(platform::files::ToNative(*folder), error)) return;
    } catch (const platform::rt::RuntimeError&) {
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
