#pragma once
// Numbers the interpreter answers with are written with "." whatever the
// user's locale; they are read with platform::rt::ReadFileNumber, which
// takes the whole text or nothing, so that a message such as "undefined
// variable" is never taken for a number.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rt/Numbers.h"

namespace tributa {

// The fields of a line the table manager unloaded, delimited or in columns:
// cut at the commas outside double quotes. A quoted value (one that holds a
// comma or a quote, or begins with a blank) comes back as the table holds
// it: the quotes and the blanks outside them taken off, "" made one quote.
// Unquoted fields are given as written, blanks included.
std::vector<std::string> UnloadedValues(std::string_view line);

}  // namespace tributa
