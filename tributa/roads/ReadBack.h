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

// The fields of a line the table manager unloaded, delimited or in columns,
// read by the manager's own reader of such lines
// (platform::workspace::SplitDelimitedLine): cut at the commas outside double
// quotes; a quoted value (one that holds a comma or a quote, or begins with
// a blank) comes back as the table holds it, "" made one quote, the blanks
// around its quotes left out; an unquoted value is given as written, blanks
// included.
std::vector<std::string> UnloadedValues(std::string_view line);

}  // namespace tributa
