#pragma once
// An exception an automation object raises: code, source, description, help
// file and help context. It is a platform::rt::RuntimeError, so a late-bound
// caller catches it like any run-time error and reads the description.

#include <cstdint>
#include <string>

#include "platform/rt/Error.h"

namespace platform::com {

class DispatchError : public platform::rt::RuntimeError {
 public:
  // The run-time error number is `code` when it is not 0, else
  // kAutomationError (440).
  DispatchError(uint16_t code, std::string description, std::string source = {},
                std::string helpFile = {}, int helpContext = 0);

  uint16_t code() const noexcept { return code_; }

 private:
  uint16_t code_;
};

}  // namespace platform::com
