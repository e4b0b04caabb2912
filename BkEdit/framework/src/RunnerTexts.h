#pragma once
// Texts of the run windows and script blocks by number, with the design
// wording for the numbers the string service may not hold.

#include <cstdint>
#include <optional>
#include <string>

#include "bkedit/framework/Texts.h"
#include "platform/host/StringService.h"

namespace bkedit {

inline std::string TextOr(int32_t number, const char* designText) {
  if (auto text = platform::host::StringService().Find(number)) return *text;
  return designText;
}

// A text of the server string service. Its numbers mean other things than
// those of the main service, so a number it lacks never falls back there.
inline std::optional<std::string> ServerText(int32_t number) {
  return platform::host::ServerStringService().Find(number);
}

}  // namespace bkedit
