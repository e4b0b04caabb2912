#pragma once
// Checks of text read from files and fields.

#include <string_view>

namespace tributa {

// Not empty, and every character an ASCII digit.
inline bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace tributa
