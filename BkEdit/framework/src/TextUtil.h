#pragma once
// Small text primitives used inside the framework (not part of its interface):
// the runtime's text kit (platform/rt/Text.h) under the names the framework's
// sources use, and the finds without regard to case that the kit lacks.

#include <cctype>
#include <string>
#include <string_view>

#include "platform/rt/Text.h"

namespace bkedit::detail {

// Trims remove spaces only, as the system's text functions do; case is that
// of ASCII letters.
using platform::rt::IsEmptyOrSpaces;
using platform::rt::LCase;
using platform::rt::LTrim;
using platform::rt::SameText;
using platform::rt::Trim;
using platform::rt::UCase;

// Position of needle in hay from `from` without regard to case; npos when absent.
inline size_t IFind(std::string_view hay, std::string_view needle, size_t from = 0) {
  if (needle.empty()) return from <= hay.size() ? from : std::string_view::npos;
  for (size_t i = from; i + needle.size() <= hay.size(); ++i)
    if (SameText(hay.substr(i, needle.size()), needle)) return i;
  return std::string_view::npos;
}
inline bool IContains(std::string_view hay, std::string_view needle) {
  return IFind(hay, needle) != std::string_view::npos;
}
inline bool StartsWith(std::string_view s, std::string_view p) { return s.starts_with(p); }
inline bool EndsWith(std::string_view s, std::string_view p) { return s.ends_with(p); }
inline bool BeginsWithDigit(std::string_view text) {
  return !text.empty() && std::isdigit(static_cast<unsigned char>(text.front()));
}

}  // namespace bkedit::detail
