/*
 * Builds a run-time error from a code reported by a server. A code of 0 becomes the generic
 * automation error number, while code_ keeps the raw code.
 */
#include "platform/com/DispatchError.h"

namespace platform::com {

DispatchError::DispatchError(uint16_t code, std::string description, std::string source,
                             std::string helpFile, int helpContext)
    : RuntimeError(code != 0 ? platform::rt::ErrorNumber{code} : platform::rt::kAutomationError, std::move(description),
                   std::move(source), std::move(helpFile), helpContext),
      code_(code) {}

}  // namespace platform::com
