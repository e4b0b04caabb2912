#pragma once
// Internal: numbers written for people and other programs to read.

#include <charconv>
#include <string>
#include <system_error>

namespace platform::geometry::detail {

// The shortest text that reads back as v, in plain decimal notation (never
// an exponent: point files and projection files are read by people and other
// programs, and 500000 is not "5e+05").
inline std::string PlainDecimal(double v) {
  if (v == 0) return "0";
  char buffer[400];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed);
  if (ec != std::errc()) end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
  return std::string(buffer, end);
}

}  // namespace platform::geometry::detail
