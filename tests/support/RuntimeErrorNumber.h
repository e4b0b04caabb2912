#pragma once
// The number of the runtime error an action raises, for the tests' expectations.

#include <functional>

#include "platform/rt/Error.h"

namespace varnell::testing {

// The error number the action raises; 0 when it raises none.
inline int ErrorNumberOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const platform::rt::RuntimeError& error) {
    return error.number();
  }
  return 0;
}

}  // namespace varnell::testing
