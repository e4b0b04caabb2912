#pragma once
// What a test program does with its command line once GoogleTest has taken
// its own options (--gtest_filter=..., --help): a word left over is an
// option it does not know, named with the usage (status 2), and no test
// runs, as every program of ours does (README).

#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include "platform/rt/Options.h"

namespace varnell::testing {

// 0 when nothing is left over (GoogleTest leaves its help words, which it
// answers itself); else says what is wrong with each word left over and
// answers 2.
inline int RefuseLeftOverArguments(int argc, char** argv) {
  const std::string program = std::filesystem::path(argv[0]).filename().string();
  bool refused = false;
  for (int at = 1; at < argc; ++at) {
    const std::string word = argv[at];
    if (word == "--help" || word == "-h" || word == "-?" || word == "/?") continue;
    if (platform::rt::IsOptionWord(word))
      platform::rt::SayUnknownOption(std::cerr, program, word);
    else
      std::cerr << program << ": takes no arguments, only GoogleTest's options ('" << word << "')\n";
    refused = true;
  }
  if (!refused) return 0;
  std::cerr << "usage: " << program << " [GoogleTest options]   (" << program << " --help lists them)\n";
  return 2;
}

}  // namespace varnell::testing
