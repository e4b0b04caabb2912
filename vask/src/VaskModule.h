#pragma once
// The server module of vask: its classes, type library and string resources.

#include "platform/com/Guid.h"
#include "platform/com/Server.h"
#include "platform/com/TypeInfo.h"
#include "platform/com/VaskIds.h"
#include "platform/strings/DispatchException.h"

namespace vask {

inline constexpr platform::com::Guid kLibraryId = platform::com::kVaskLibraryId;
using platform::com::kIVaskId;
using platform::com::kVaskClassId;
inline constexpr platform::com::Guid kBNKi18nInitClassId{"{E60F85D4-3ABC-4940-A8F5-478DFCC6EC74}"};
inline constexpr platform::com::Guid kIBNKi18nInitId{"{9422FB7B-744E-4DDF-AF3F-424B06E4B19D}"};

// The server's own string resources.
inline constexpr int kReentrancyText = 5010;
const platform::strings::StringResources& Resources();

const platform::com::TypeLibrary& TypeLibrary();
platform::com::ServerModule& Module();

}  // namespace vask
