#pragma once
// Internal: where the registry keeps the classes, and how class and member
// names compare.

#include <string>
#include <string_view>

#include "platform/rt/Text.h"

namespace platform::com::detail {

inline const std::string kClassesRoot = "HKEY_CLASSES_ROOT\\";

// Names of classes and members compare without regard to letter case.
inline bool SameName(std::string_view a, std::string_view b) { return platform::rt::SameText(a, b); }

}  // namespace platform::com::detail
