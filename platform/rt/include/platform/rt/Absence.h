#pragma once
// Whether an error says only that what was asked for is not there.

#include "platform/rt/Error.h"

namespace platform::rt {

// True for a run-time error that says only that what was asked for is not
// there: a file (53), a folder or a path no drive maps (76), a dataset or
// table (3044). A handler that gives a default for an absence takes such an
// error and hands any other on — a lock it did not get, a damaged file, a
// refused write reach the person as the errors they are
// (docs/architecture.md, "Handlers that give a default"):
//   } catch (const platform::rt::Error& e) {
//     if (!platform::rt::IsAbsence(e)) throw;
//     return false;  // not there
//   }
bool IsAbsence(const Error& error) noexcept;

}  // namespace platform::rt
