#pragma once
// The workspace library's error.

#include "platform/rt/Error.h"

namespace platform::workspace {

// A failure to read, write or find workspace data; the text says what and where.
class WorkspaceError : public platform::rt::Error {
 public:
  using platform::rt::Error::Error;
};

}  // namespace platform::workspace
