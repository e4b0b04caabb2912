#pragma once
// Dispatch exceptions raised by a server with a description from its own
// string resources.

#include <cstdint>
#include <span>
#include <string>

namespace platform::strings {

// One text of a module's string resources.
struct ResourceString {
  int id;
  const char* text;
};

// A module's string resources: its name (the source of the exceptions it
// raises) and its texts.
struct StringResources {
  const char* moduleName;
  std::span<const ResourceString> strings;

  // The text of `id`; "" when the module has none.
  std::string Load(int id) const;
};

// Raises platform::com::DispatchError with error code `code`, the module's
// text `descriptionId` as description, the module's name as source and
// `helpId` as help context.
[[noreturn]] void TSThrowOleDispatchException(const StringResources& resources, uint16_t code,
                                              int descriptionId, int helpId);

}  // namespace platform::strings
