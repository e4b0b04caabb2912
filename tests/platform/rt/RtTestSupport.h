#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "platform/rt/Error.h"
#include "platform/rt/Locale.h"

namespace platform::rt::testing {

// Expects the call to raise the run-time error with this number.
inline void ExpectError(ErrorNumber number, const std::function<void()>& call) {
  try {
    call();
    ADD_FAILURE() << "no error raised, expected " << number;
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), number) << e.description();
  }
}

// A locale with "," as decimal separator and "." for thousands.
inline Locale CommaLocale() { return Locale{',', '.', 1031}; }

}  // namespace platform::rt::testing
