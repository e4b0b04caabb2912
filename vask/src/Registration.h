#pragma once
// Registry removal of the server's classes.

#include <string_view>

#include "platform/registry/Registry.h"

namespace vask {

// Deletes the subkey `name` of `parentKey` with everything below it, one
// subkey at a time, always the first that remains. Returns true when the
// subkey itself was deleted; false when it did not exist or a part of its
// tree could not be deleted.
bool DeleteRegistryTree(platform::registry::Registry& registry, std::string_view parentKey,
                        std::string_view name);

}  // namespace vask
