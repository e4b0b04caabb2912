#pragma once
// Internal: ASCII letters and blanks, the same whatever locale the program
// has set.

namespace platform::rt::detail {

inline char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
inline char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
inline bool IsSpaceOrTab(char c) { return c == ' ' || c == '\t'; }

}  // namespace platform::rt::detail
