#pragma once
// Texts of the run windows and script blocks by number: the main string
// service's through GetString (Texts.h), the server service's here.

#include <cstdint>
#include <string>

#include "bkedit/framework/Texts.h"
#include "platform/host/StringService.h"

namespace bkedit {

// A text of the server string service. Its numbers mean other things than
// those of the main service, so a number it lacks never falls back there
// (run-time error 326).
inline std::string ServerText(TextId text) {
  return platform::host::ServerStringService().GetString(text.Number());
}

}  // namespace bkedit
