#pragma once
// Numbers the interpreter answers with are written with "." whatever the
// user's locale; they are read here strictly, so that a message such as
// "undefined variable" is never taken for a number.

#include <optional>
#include <string_view>

namespace tributa {

// The number the text holds (blanks around it allowed), or nothing.
std::optional<double> ReadBackNumber(std::string_view text);

}  // namespace tributa
