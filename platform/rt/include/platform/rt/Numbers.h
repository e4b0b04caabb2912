#pragma once
// Numbers as the system's code sees them, and the one module through which
// text becomes a number: the readers of file and typed text (below, and
// docs/numbers.md), the one plain-decimal writer, the general number form,
// the Basic conversions between text and numbers, and rounding.
//
// General number form: at most 15 significant digits for doubles and 7 for
// singles, no thousands separator, no trailing zeros, exponent form ("1E-05",
// "1E+15") below 0.0001 and from 10^15 (10^7 for singles) on.
//
// The Basic conversions from text (CDbl, CSng, CInt, CLng, CBool, IsNumeric)
// use the current locale (Locale.h): its decimal separator, and its
// thousands separator inside the whole part. Text that is not a number
// raises kTypeMismatch; a value out of range raises kOverflow.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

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

// ---- Reading numbers: the one reader ----
// Every text that becomes a number goes through one of the readers below;
// what differs between callers is spelled out by which reader and which
// arguments they take:
//
// - Where the text comes from decides the decimal separator.
//   ReadFileNumber: text that programs write and read back (files, command
//   lines, interpreter variables, answers of other programs): "." always,
//   whatever the locale, so that a file reads the same everywhere.
//   ReadTypedNumber: what a person typed into a form: the locale's decimal
//   separator (CurrentLocale, Locale.h: VARNELL_DECIMAL_SEPARATOR or the
//   environment's locale); "." is no separator in a "," locale.
// - Both take one form: whitespace around (space, tab, line ends, '\v',
//   '\f'), one sign ('+' or '-'), digits with at most one decimal separator
//   (".5" and "5." are numbers), and an exponent of 'E' or 'e' with its own
//   sign and digits. Nothing else: no thousands separator ("1,000" is none in
//   a "." locale), no second sign ("+-5"), no hexadecimal ("0x10"), no "nan"
//   or "inf". Any count of digits reads as the nearest double.
// - The value is finite: beyond the range of a double ("1e400") is none;
//   below its smallest ("1e-400") is 0; "-0" is 0.
// - A blank text (empty or whitespace only) is none with Blank::kNone, 0 with
//   Blank::kZero (the INFO tables' empty numeric value).
// - Whole numbers (ReadWhole): the same blanks and sign, digits only (no
//   separator, no exponent), within [low, high] or none. The separator plays
//   no part, so typed and file text read alike.
// The process locale of the C library (a comma once a toolkit has set it)
// never counts: no reader here reads it, and no code outside this module
// reads numbers (tests/docs/NumbersCheck.sh holds the sources to that).
enum class Blank { kNone, kZero };
std::optional<double> ReadFileNumber(std::string_view text, Blank blank = Blank::kNone);
std::optional<double> ReadTypedNumber(std::string_view text, Blank blank = Blank::kNone);
std::optional<long long> ReadWhole(std::string_view text, long long low, long long high);
// Hexadecimal digits (0-9, a-f, A-F) without sign or "0x", the same blanks
// around, within [0, high] ("409" is 1033).
std::optional<unsigned long long> ReadHex(std::string_view text, unsigned long long high);
// Whether a text that ReadFileNumber refuses names a number all the same,
// one that no finite double holds: "nan", "inf" or "infinity" (any case,
// one sign, as the C library writes them), or a number of the file form
// beyond a double's range ("1e999"). Table readers tell such a value from
// text that is no number at all.
bool IsNonFiniteNumberText(std::string_view text);
// Within the range of T: ReadWhole<int32_t>(text).
template <std::integral T>
  requires(!std::same_as<T, bool> && sizeof(T) <= sizeof(long long) &&
           (std::is_signed_v<T> || sizeof(T) < sizeof(long long)))
std::optional<T> ReadWhole(std::string_view text) {
  const auto value = ReadWhole(text, static_cast<long long>(std::numeric_limits<T>::min()),
                               static_cast<long long>(std::numeric_limits<T>::max()));
  if (!value) return std::nullopt;
  return static_cast<T>(*value);
}

// ---- Writing numbers ----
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

// The shortest plain decimals that read back as the single-precision
// `value` (0.1f is "0.1", not the double's "0.10000000149011612"), by the
// rules of PlainDecimal; into a buffer of at least kPlainDecimalBuffer
// characters; returns its end.
char* PlainSingleTo(float value, char* buffer);

// A whole number in its digits, "-" before a negative one ("-12"), into a
// buffer of at least kWholeBuffer characters; returns its end.
constexpr size_t kWholeBuffer = 24;
char* WholeTo(long long value, char* buffer);

// A number with a fixed count of decimals (0 to 300), rounded as "%.*f"
// rounds, on the exact binary value ("2.50" for 2.5 at 2; "-0.00" keeps its
// sign, as the INFO tables have always written it); "." always. Written into
// a buffer of at least kPlainDecimalBuffer characters; returns its end.
std::string FixedDecimal(double value, int decimals);
char* FixedDecimalTo(double value, int decimals, char* buffer);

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
