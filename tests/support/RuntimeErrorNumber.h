#pragma once
// The number of the runtime error an action raises, for the tests' expectations.

#include <functional>
#include <optional>

#include "platform/rt/Error.h"

namespace varnell::testing {

// The error number the action raises; none when it raises none.
inline std::optional<platform::rt::ErrorNumber> ErrorNumberOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const platform::rt::RuntimeError& error) {
    return error.number();
  }
  return std::nullopt;
}

}  // namespace varnell::testing
