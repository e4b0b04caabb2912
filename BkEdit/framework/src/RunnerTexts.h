#pragma once
// Texts of the run windows and script blocks by number, with the design
// wording for the numbers the string service may not hold.

#include <cstdint>
#include <string>

#include "bkedit/framework/Texts.h"
#include "platform/host/StringService.h"

namespace bkedit {

inline std::string TextOr(int32_t number, const char* designText) {
  if (auto text = platform::host::StringService().Find(number)) return *text;
  return designText;
}

inline std::string ServerText(int32_t number) {
  if (auto text = platform::host::ServerStringService().Find(number)) return *text;
  return GetString(number);
}

}  // namespace bkedit
