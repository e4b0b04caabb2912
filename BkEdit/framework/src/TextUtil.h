#pragma once
// Small text primitives used inside the framework (not part of its interface).

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

namespace bkedit::detail {

// Trim removes blanks only, as the system's text functions do.
inline std::string_view LTrimView(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return s;
}
inline std::string_view RTrimView(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}
inline std::string Trim(std::string_view s) { return std::string(RTrimView(LTrimView(s))); }
inline std::string LTrim(std::string_view s) { return std::string(LTrimView(s)); }
inline bool IsBlank(std::string_view s) { return LTrimView(s).empty(); }

inline std::string UCase(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return r;
}
inline std::string LCase(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return r;
}
inline bool IEquals(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}
// Position of needle in hay from `from` without regard to case; npos when absent.
inline size_t IFind(std::string_view hay, std::string_view needle, size_t from = 0) {
  if (needle.empty()) return from <= hay.size() ? from : std::string_view::npos;
  for (size_t i = from; i + needle.size() <= hay.size(); ++i)
    if (IEquals(hay.substr(i, needle.size()), needle)) return i;
  return std::string_view::npos;
}
inline bool IContains(std::string_view hay, std::string_view needle) {
  return IFind(hay, needle) != std::string_view::npos;
}
inline bool StartsWith(std::string_view s, std::string_view p) {
  return s.size() >= p.size() && s.substr(0, p.size()) == p;
}
inline bool EndsWith(std::string_view s, std::string_view p) {
  return s.size() >= p.size() && s.substr(s.size() - p.size()) == p;
}
inline std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to) {
  std::string r;
  if (from.empty()) return std::string(s);
  size_t i = 0;
  for (size_t at; (at = s.find(from, i)) != std::string_view::npos; i = at + from.size()) {
    r.append(s.substr(i, at - i));
    r.append(to);
  }
  r.append(s.substr(i));
  return r;
}

}  // namespace bkedit::detail
