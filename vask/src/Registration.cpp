#include "Registration.h"

#include <string>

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

}  // namespace vask
