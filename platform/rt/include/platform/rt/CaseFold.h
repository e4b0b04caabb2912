#pragma once
// Case of letters beyond ASCII, one UTF-8 character at a time: the fold that
// compares names without regard to case (the registry's names, the
// interpreter's [locase]) and its way back ([upcase]). A letter maps to one
// letter only ("ß" stays one character); a byte that is not UTF-8 is kept.

#include <string>
#include <string_view>

namespace platform::rt {

// Every letter that has a case in its folded (lower) form: "RÍO" -> "río".
std::string FoldCase(std::string_view text);
// Every letter that has a case in upper case: "río" -> "RÍO". The fold of
// the result is the fold of the text.
std::string UpperCase(std::string_view text);

}  // namespace platform::rt
