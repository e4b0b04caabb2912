#pragma once
// The command-line programs' one way to refuse an option they do not know:
// every program names the option and then prints its usage.

#include <ostream>
#include <string_view>

namespace platform::rt {

// True for an argument written as an option: "-x" or "--name" (a lone "-" is
// no option).
inline bool IsOptionWord(std::string_view arg) { return arg.size() > 1 && arg[0] == '-'; }

// Writes "<program>: unknown option '<option>'" on a line of its own; the
// program then prints its usage and ends with its usage status.
inline void SayUnknownOption(std::ostream& err, std::string_view program, std::string_view option) {
  err << program << ": unknown option '" << option << "'\n";
}

}  // namespace platform::rt
