#pragma once
// Numbers as the system's code sees them: the general number form, the
// conversions between text and numbers, and rounding.
//
// General number form: at most 15 significant digits for doubles and 7 for
// singles, no thousands separator, no trailing zeros, exponent form ("1E-05",
// "1E+15") below 0.0001 and from 10^15 (10^7 for singles) on.
//
// Conversions from text use the current locale (Locale.h): its decimal
// separator, and its thousands separator inside the whole part. Text that is
// not a number raises kTypeMismatch; a value out of range raises kOverflow.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform::rt {

// The general form with "." as separator, whatever the locale: the form for
// numbers written into commands, labels and message boxes.
std::string FormatNumber(double value);
// The 7-digit general form of a single, with ".".
std::string FormatSingle(float value);

// The general form with the locale's decimal separator.
std::string CStr(double value);
std::string CStr(float value);
template <std::integral T>
  requires(!std::same_as<T, bool>)
std::string CStr(T value) {
  return std::to_string(value);
}

// The general form with "." and a leading blank for numbers that are not
// negative (" 1.5", "-1.5").
std::string Str(double value);
std::string Str(float value);
template <std::integral T>
  requires(!std::same_as<T, bool>)
std::string Str(T value) {
  return value < 0 ? std::to_string(value) : " " + std::to_string(value);
}

// To 16- and 32-bit whole numbers: rounded to the nearest, halves to the even
// neighbour (2.5 -> 2, 3.5 -> 4); kOverflow outside the range.
int16_t CInt(double value);
int16_t CInt(std::string_view text);
int32_t CLng(double value);
int32_t CLng(std::string_view text);

// To single precision; kOverflow beyond the single range.
float CSng(double value);
float CSng(std::string_view text);

// Text to double in the locale: blanks around, a sign, digits with thousands
// separators in the whole part, the decimal separator, an exponent (E or D).
double CDbl(std::string_view text);

// Text to Boolean: "True"/"False" in any case, or a number (0 is false).
bool CBool(std::string_view text);

// The leading number of the text, with "." as separator whatever the locale:
// blanks, tabs and line feeds are skipped, reading stops at the first other
// character ("10abc" -> 10, "0,5" -> 0, "abc" -> 0).
double Val(std::string_view text);

// Whether CDbl would accept the text (locale-aware; empty text is not).
bool IsNumeric(std::string_view text);

// Whether the text is a plain number in the locale: what IsNumeric accepts,
// without the thousands separator. Typed into a number field, "5,0" with "."
// as decimal separator is no plain number (CDbl reads it as 50).
bool IsPlainNumber(std::string_view text);

// The one writer of numbers in plain decimal notation, for every file and
// message that people and other programs read: "." whatever the locale,
// never an exponent ("500000", not "5e+05"; "0.00001"), and zero (or a value
// that rounds to it) is "0", never "-0". With `significant` 0 the shortest
// text that reads back as the value; else the value rounded to that many
// significant digits ("0.3" for 0.1 + 0.2 at 15).
std::string PlainDecimal(double value, int significant = 0);
// The same written into a buffer of at least kPlainDecimalBuffer
// characters; returns its end.
constexpr size_t kPlainDecimalBuffer = 512;
char* PlainDecimalTo(double value, char* buffer, int significant = 0);

// Rounds to the given number of decimals, halves to the even neighbour. The
// half is judged on the decimal value (15 digits for a double, 7 for a
// single), so a single 2.675 rounds to 2.68. Negative digits: kInvalidCall.
double Round(double value, int digits = 0);
float Round(float value, int digits = 0);
template <std::integral T>
double Round(T value, int digits = 0) {
  return Round(static_cast<double>(value), digits);
}

// Whole part: Fix truncates toward zero, Int rounds down (Int(-2.5) = -3).
double Fix(double value);
double Int(double value);

}  // namespace platform::rt
