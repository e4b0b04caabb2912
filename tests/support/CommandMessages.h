#pragma once
// A Vmac line's messages as one text, for the tests' expectations.

#include <string>

#include "platform/interp/VmacEngine.h"

namespace varnell::testing {

// A line's messages, each ended by a newline.
inline std::string Joined(const platform::interp::CommandResult& r) {
  std::string all;
  for (const auto& m : r.messages) all += m + "\n";
  return all;
}

}  // namespace varnell::testing
