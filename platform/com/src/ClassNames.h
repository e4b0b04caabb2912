#pragma once
// Internal: where the registry keeps the classes. Class and member names
// compare without regard to letter case (rt::SameText).

#include <string>

#include "platform/rt/Text.h"

namespace platform::com::detail {

inline const std::string kClassesRoot = "HKEY_CLASSES_ROOT\\";

}  // namespace platform::com::detail
