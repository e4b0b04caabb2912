/*
 * Splits argument strings at blanks, dropping the empty pieces, and joins words with single
 * blanks.
 */
#include "GeneralizeCommon.h"

#include "platform/rt/Text.h"

namespace bkedit::generalize {

// For example, "a  b" gives {"a", "b"}.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  for (std::string& w : platform::rt::Split(text, " "))
    if (!w.empty()) words.push_back(std::move(w));
  return words;
}

std::string Joined(const std::vector<std::string>& words) { return platform::rt::Join(words, " "); }

}  // namespace bkedit::generalize
