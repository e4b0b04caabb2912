/*
 * Formats identifiers and result codes as text.
 */
#include "platform/com/Guid.h"

#include <cstdio>

#include "platform/com/HResult.h"

namespace platform::com {

std::string Guid::ToString() const {
  // 38 characters in braced 8-4-4-4-12 uppercase hex form, plus the terminator; each data4 byte
  // prints as two hex digits.
  char text[39];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned>(data1), static_cast<unsigned>(data2),
                static_cast<unsigned>(data3), data4[0], data4[1], data4[2], data4[3], data4[4],
                data4[5], data4[6], data4[7]);
  return text;
}

std::string FormatHResult(HResult result) {
  // Holds "0x", eight hex digits and the terminator; a result of -1 prints as 0xFFFFFFFF.
  char text[11];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<uint32_t>(result));
  return text;
}

}  // namespace platform::com
