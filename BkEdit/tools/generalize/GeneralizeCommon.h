#pragma once
// Small pieces the generalization forms share.

#include <string>
#include <vector>

namespace bkedit::generalize {

// The blank-separated words of an argument string.
std::vector<std::string> Words(const std::string& text);
std::string Joined(const std::vector<std::string>& words);

}  // namespace bkedit::generalize
