/*
 * Looks up a module's resource text by id and raises it as a dispatch error, with the module's
 * name as its source.
 */
#include "platform/strings/DispatchException.h"

#include "platform/com/DispatchError.h"

namespace platform::strings {

std::string StringResources::Load(int id) const {
  for (const ResourceString& entry : strings) {
    // The first entry with the id wins.
    if (entry.id == id) return entry.text;
  }
  return {};
}

void TSThrowOleDispatchException(const StringResources& resources, uint16_t code,
                                 int descriptionId, int helpId) {
  // A null module name gives an empty source.
  throw com::DispatchError(code, resources.Load(descriptionId),
                           resources.moduleName ? resources.moduleName : "", {}, helpId);
}

}  // namespace platform::strings
