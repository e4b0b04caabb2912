#pragma once
// The identities of the interpreter automation server "Varnell.Vask": the
// server (libvask.so) registers its class, interface and type library under
// them; the tool host, the tool forms and the programs create it by its class.
// The one place these values are written.

#include "platform/com/Guid.h"

namespace platform::com {

inline constexpr const char kVaskLibraryIdText[] = "{16F99910-974E-11D0-89E5-080009A874FA}";
inline constexpr const char kIVaskIdText[] = "{16F99911-974E-11D0-89E5-080009A874FA}";
inline constexpr const char kVaskClassIdText[] = "{16F99912-974E-11D0-89E5-080009A874FA}";
inline constexpr const char kVaskProgId[] = "Varnell.Vask";

inline constexpr Guid kVaskLibraryId{kVaskLibraryIdText};
inline constexpr Guid kIVaskId{kIVaskIdText};
inline constexpr Guid kVaskClassId{kVaskClassIdText};

}  // namespace platform::com
