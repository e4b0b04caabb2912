#pragma once
// INFO item names: turning any text into a name the workstation accepts.

#include <string>
#include <string_view>

namespace bkedit {

// The cleaned item name: "=", ",", "%" and blanks become "_"; a first character
// that is a digit or one of / ' - * + becomes "_"; at most 16 characters; upper
// case. "2nd avg" -> "_ND_AVG". An empty text gives an empty text.
std::string MakeValidItemName(std::string_view text);

}  // namespace bkedit
