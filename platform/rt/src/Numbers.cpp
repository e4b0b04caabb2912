/*
 * Converts between numbers and text for the runtime's conversion functions. Text in the current
 * Locale goes through ParseLocaleNumber, which checks its form and rebuilds it as std::from_chars
 * text. ToValue then turns out-of-range into overflow or zero according to the decimal magnitude.
 * ReadNumber and ScanPlain do the same for file and typed text without building a copy. Output
 * goes through std::to_chars into general, plain or fixed forms. Failures are raised through Raise
 * or, from the Read functions, returned as an empty optional.
 */
#include "platform/rt/Numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "AsciiChars.h"
#include "Decimal.h"
#include "platform/rt/Error.h"
#include "platform/rt/Locale.h"
#include "platform/rt/TextScan.h"

namespace platform::rt {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// D counts as an exponent letter beside E, so "1D3" reads as 1000; ScanPlain alone takes E only.
bool IsExponentLetter(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }

// A number read from text, in the form std::from_chars takes ("-12.5e3"),
// with its decimal magnitude to tell overflow from underflow.
struct NumberText {
  std::string text;
  long magnitude = 0;  // the power of ten just above the leading digit
  bool zero = true;
};

// Appends the exponent digits at p, saturating so that huge exponents stay huge.
long ReadExponent(std::string_view s, size_t& p) {
  long exponent = 0;
  while (p < s.size() && IsDigit(s[p])) {
    // Once the exponent reaches a million, further digits are skipped; the value cannot overflow a
    // long, and its size still marks the number as huge or tiny.
    if (exponent < 1'000'000) exponent = exponent * 10 + (s[p] - '0');
    ++p;
  }
  return exponent;
}

NumberText Assemble(bool negative, const std::string& whole, const std::string& fraction,
                    long exponent) {
  NumberText n;
  if (negative) n.text.push_back('-');
  // An empty whole part (".5") becomes "0", so from_chars sees a digit before the point.
  n.text += whole.empty() ? "0" : whole;
  if (!fraction.empty()) {
    n.text += '.';
    n.text += fraction;
  }
  n.text += 'e';
  n.text += std::to_string(exponent);
  size_t lead = whole.find_first_not_of('0');
  if (lead != std::string::npos) {
    n.zero = false;
    // Example: whole "00123" with exponent -1 gives magnitude 3 - 1 = 2, and 12.3 lies below 10^2.
    n.magnitude = static_cast<long>(whole.size() - lead) + exponent;
  } else if ((lead = fraction.find_first_not_of('0')) != std::string::npos) {
    n.zero = false;
    // Example: fraction "0045" gives magnitude -2, and 0.0045 lies below 10^-2. With no nonzero
    // digit anywhere, zero stays true.
    n.magnitude = -static_cast<long>(lead) + exponent;
  }
  return n;
}

// The whole text as a number in the locale, or nothing when it is not one.
std::optional<NumberText> ParseLocaleNumber(std::string_view s) {
  const Locale& locale = CurrentLocale();
  size_t p = 0;
  while (p < s.size() && detail::IsSpaceOrTab(s[p])) ++p;
  bool negative = false;
  if (p < s.size() && (s[p] == '+' || s[p] == '-')) negative = s[p++] == '-';
  std::string whole, fraction;
  for (; p < s.size(); ++p) {
    if (IsDigit(s[p])) {
      whole += s[p];
    } else if (s[p] == locale.thousandsSeparator && !whole.empty() &&
               s[p] != locale.decimalSeparator) {
      continue;
    } else {
      break;
    }
  }
  if (p < s.size() && s[p] == locale.decimalSeparator) {
    for (++p; p < s.size() && IsDigit(s[p]); ++p) fraction += s[p];
  }
  // A sign or a point with no digits ("-", ".") is no number.
  if (whole.empty() && fraction.empty()) return std::nullopt;
  long exponent = 0;
  if (p < s.size() && IsExponentLetter(s[p])) {
    ++p;
    bool negativeExponent = false;
    if (p < s.size() && (s[p] == '+' || s[p] == '-')) negativeExponent = s[p++] == '-';
    // An exponent letter must be followed by digits: "1E" and "1E+" are refused here, whereas Val
    // passes them over.
    if (p >= s.size() || !IsDigit(s[p])) return std::nullopt;
    exponent = ReadExponent(s, p);
    if (negativeExponent) exponent = -exponent;
  }
  while (p < s.size() && detail::IsSpaceOrTab(s[p])) ++p;
  // Any character left over, such as a second point or a currency sign, makes the whole text no
  // number.
  if (p != s.size()) return std::nullopt;
  return Assemble(negative, whole, fraction, exponent);
}

template <typename T>
std::optional<T> ToValue(const NumberText& n) {
  // Zero returns at once, so "0e99999999" never reaches from_chars.
  if (n.zero) return T(0);
  T value{};
  auto [end, ec] = std::from_chars(n.text.data(), n.text.data() + n.text.size(), value);
  // from_chars reports out of range in both directions, and the magnitude decides which: "1e400"
  // has magnitude 401 and overflows, while "1e-400" has magnitude -399 and gives 0.
  if (ec == std::errc::result_out_of_range) {
    if (n.magnitude > 0) return std::nullopt;  // too large
    return T(0);                               // too small: underflows to zero
  }
  return value;
}

template <typename T>
T ConvertText(std::string_view text) {
  std::optional<NumberText> n = ParseLocaleNumber(text);
  // Text that is no number is a type mismatch; a number too large for T is an overflow.
  if (!n) Raise(kTypeMismatch);
  std::optional<T> value = ToValue<T>(*n);
  if (!value) Raise(kOverflow);
  return *value;
}

// Nearest whole number, halves to the even neighbour, on the binary value.
double RoundHalfEven(double value) {
  double floor = std::floor(value);
  double fraction = value - floor;
  if (fraction > 0.5) return floor + 1;
  if (fraction < 0.5) return floor;
  // Exact halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2 (floor -3 is
  // odd).
  return std::fmod(floor, 2) == 0 ? floor : floor + 1;
}

template <typename Int>
Int ToWhole(double value) {
  // NaN compares false with both limits, so it is refused before the range check.
  if (std::isnan(value)) Raise(kOverflow);
  double rounded = RoundHalfEven(value);
  // The check is on the rounded value: CInt(32767.5) rounds to 32768 and overflows, while -32768.5
  // rounds to -32768 and passes. Infinities fail here as well.
  if (rounded < static_cast<double>(std::numeric_limits<Int>::min()) ||
      rounded > static_cast<double>(std::numeric_limits<Int>::max())) {
    Raise(kOverflow);
  }
  return static_cast<Int>(rounded);
}

std::string GeneralForm(double value, int significant, char separator) {
  if (!std::isfinite(value)) Raise(kOverflow);
  if (value == 0) return "0";  // also for -0
  // The general form of printf's "%G", written whatever number format the C
  // library has been given (a toolkit sets it from the environment).
  char buffer[64];
  // std::to_chars ignores the C locale and gives the shortest general form within the given
  // digits. Its 'e' and '.' are replaced afterwards, so 1e15 comes out as "1E+15".
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, significant).ptr;
  std::string text(buffer, end);
  for (char& c : text) {
    if (c == 'e') c = 'E';
    if (c == '.') c = separator;
  }
  return text;
}

std::string WithLeadingBlank(std::string text) {
  // A non-negative number gets a blank where the sign would be: Str(5) is " 5" and Str(-5) is
  // "-5". The text is never empty, because GeneralForm gives at least "0".
  return text[0] == '-' ? text : " " + text;
}

}  // namespace

// FormatNumber and FormatSingle always write '.', while CStr writes the locale's separator. 15 and
// 7 are the significant digits kept for a double and a float.
std::string FormatNumber(double value) { return GeneralForm(value, 15, '.'); }

std::string FormatSingle(float value) { return GeneralForm(value, 7, '.'); }

std::string CStr(double value) {
  return GeneralForm(value, 15, CurrentLocale().decimalSeparator);
}

std::string CStr(float value) { return GeneralForm(value, 7, CurrentLocale().decimalSeparator); }

std::string Str(double value) { return WithLeadingBlank(FormatNumber(value)); }

std::string Str(float value) { return WithLeadingBlank(FormatSingle(value)); }

int16_t CInt(double value) { return ToWhole<int16_t>(value); }

// Text goes through CDbl first, so CInt("2.5") reads 2.5 in the locale and then rounds it to 2.
int16_t CInt(std::string_view text) { return CInt(CDbl(text)); }

int32_t CLng(double value) { return ToWhole<int32_t>(value); }

int32_t CLng(std::string_view text) { return CLng(CDbl(text)); }

float CSng(double value) {
  if (std::isnan(value)) Raise(kOverflow);
  // Beyond the largest single plus half its last step, rounding gives infinity.
  constexpr double kLimit = 0x1.ffffffp+127;
  // The test is >= because at the limit itself the tie rounds to infinity (FLT_MAX has an odd last
  // bit). Anything below the limit converts to a finite float.
  if (std::fabs(value) >= kLimit) Raise(kOverflow);
  return static_cast<float>(value);
}

// The text is read straight as a float, so "1e39" overflows here although it would fit a double.
float CSng(std::string_view text) { return ConvertText<float>(text); }

double CDbl(std::string_view text) { return ConvertText<double>(text); }

bool CBool(std::string_view text) {
  // Only spaces are trimmed for the word test. "True" and " FALSE " match in any case, but a tab
  // does not. Any other text must be a number, nonzero meaning true, or CDbl raises a type
  // mismatch.
  size_t first = text.find_first_not_of(' ');
  size_t last = text.find_last_not_of(' ');
  std::string word;
  if (first != std::string_view::npos) {
    for (char c : text.substr(first, last - first + 1)) word += detail::AsciiLower(c);
  }
  if (word == "true") return true;
  if (word == "false") return false;
  return CDbl(text) != 0;
}

double Val(std::string_view text) {
  std::string s;
  // Every space, tab and newline is dropped wherever it stands, so "1 2 3" reads as 123. Only '.'
  // counts as the point, whatever the locale.
  for (char c : text) {
    if (c != ' ' && c != '\t' && c != '\n') s += c;
  }
  size_t p = 0;
  bool negative = false;
  if (p < s.size() && (s[p] == '+' || s[p] == '-')) negative = s[p++] == '-';
  std::string whole, fraction;
  for (; p < s.size() && IsDigit(s[p]); ++p) whole += s[p];
  if (p < s.size() && s[p] == '.') {
    for (++p; p < s.size() && IsDigit(s[p]); ++p) fraction += s[p];
  }
  // Text with no digits gives 0, not an error: Val("abc") is 0.
  if (whole.empty() && fraction.empty()) return 0;
  long exponent = 0;
  if (p < s.size() && IsExponentLetter(s[p])) {
    size_t q = p + 1;
    bool negativeExponent = false;
    if (q < s.size() && (s[q] == '+' || s[q] == '-')) negativeExponent = s[q++] == '-';
    // An exponent letter without digits is passed over: "12E" reads as 12, while "3D2" reads as
    // 300.
    if (q < s.size() && IsDigit(s[q])) {
      exponent = ReadExponent(s, q);
      if (negativeExponent) exponent = -exponent;
    }
  }
  // Text after the number is ignored; only a value beyond a double raises overflow.
  std::optional<double> value = ToValue<double>(Assemble(negative, whole, fraction, exponent));
  if (!value) Raise(kOverflow);
  return *value;
}

namespace {

// The readers' form, checked without a copy: the text (blanks taken off) is
// a sign, digits with at most one separator, and an exponent. Gives the
// power of ten just above the leading digit (to tell overflow from
// underflow), or nothing when the text is not of the form.
struct PlainForm {
  bool zero = true;
  long magnitude = 0;
};

std::optional<PlainForm> ScanPlain(std::string_view t, char decimal) {
  size_t p = 0;
  if (p < t.size() && (t[p] == '+' || t[p] == '-')) ++p;
  PlainForm form;
  long whole = 0, leadingFractionZeros = 0;
  bool digits = false, seenFractionDigit = false;
  for (; p < t.size() && IsDigit(t[p]); ++p) {
    digits = true;
    // whole counts the whole-part digits from the first nonzero one: "0012" counts 2.
    if (t[p] != '0' || !form.zero) {
      form.zero = false;
      ++whole;
    }
  }
  if (p < t.size() && t[p] == decimal) {
    for (++p; p < t.size() && IsDigit(t[p]); ++p) {
      digits = true;
      // While the number is still zero, the zeros after the point are counted: "0.005" counts 2,
      // which gives magnitude -2.
      if (form.zero && t[p] == '0' && !seenFractionDigit) {
        ++leadingFractionZeros;
      } else if (t[p] != '0' || !form.zero) {
        if (form.zero) seenFractionDigit = true;
        form.zero = false;
      }
    }
  }
  // A sign or point with no digits on either side is no number.
  if (!digits) return std::nullopt;
  long exponent = 0;
  // Only E or e marks an exponent here, not D.
  if (p < t.size() && (t[p] == 'E' || t[p] == 'e')) {
    ++p;
    bool negative = false;
    if (p < t.size() && (t[p] == '+' || t[p] == '-')) negative = t[p++] == '-';
    if (p >= t.size() || !IsDigit(t[p])) return std::nullopt;
    exponent = ReadExponent(t, p);
    if (negative) exponent = -exponent;
  }
  // Any trailing character refuses the text; ReadNumber has already trimmed the blanks.
  if (p != t.size()) return std::nullopt;
  // Example: "120.5e3" has whole 3, so its magnitude is 6 (120500 lies below 10^6).
  form.magnitude = (whole > 0 ? whole : -leadingFractionZeros) + exponent;
  return form;
}

std::optional<double> ReadNumber(std::string_view text, char decimal, Blank blank) {
  size_t b = 0, e = text.size();
  while (b < e && IsWhitespace(text[b])) ++b;
  while (e > b && IsWhitespace(text[e - 1])) --e;
  // Text that is blank or empty gives 0 or nothing, as the caller's Blank asks.
  if (b == e) return blank == Blank::kZero ? std::optional<double>(0.0) : std::nullopt;
  std::string_view t = text.substr(b, e - b);
  const std::optional<PlainForm> form = ScanPlain(t, decimal);
  if (!form) return std::nullopt;
  if (form->zero) return 0.0;  // "-0" too
  // from_chars takes no leading '+', so it is dropped; a '-' stays.
  if (t[0] == '+') t.remove_prefix(1);
  std::string copy;
  if (decimal != '.') {  // std::from_chars takes "." only
    copy.assign(t);
    // ScanPlain lets at most one decimal character through, so the replacement touches only the
    // point.
    std::replace(copy.begin(), copy.end(), decimal, '.');
    t = copy;
  }
  double value = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  if (ec == std::errc::result_out_of_range) {
    if (form->magnitude > 0) return std::nullopt;  // beyond a double
    return 0.0;                                    // below its smallest
  }
  // A text that from_chars refuses or stops short of is no number, even though ScanPlain accepted
  // its form.
  if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
  // Any zero result comes back as +0.0.
  return value == 0 ? 0.0 : value;
}

}  // namespace

// File text always uses '.', and typed text uses the locale's separator; neither allows a
// thousands separator.
std::optional<double> ReadFileNumber(std::string_view text, Blank blank) { return ReadNumber(text, '.', blank); }

std::optional<double> ReadTypedNumber(std::string_view text, Blank blank) {
  return ReadNumber(text, CurrentLocale().decimalSeparator, blank);
}

bool IsNonFiniteNumberText(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && IsWhitespace(text[b])) ++b;
  while (e > b && IsWhitespace(text[e - 1])) --e;
  std::string_view t = text.substr(b, e - b);
  // A text in the plain form counts only when it is too large for a double: "1e400" counts,
  // "1e-400" does not. Any other text counts only when it is nan, inf or infinity, in any case,
  // with or without a sign.
  if (const auto form = ScanPlain(t, '.')) return !form->zero && form->magnitude > 0 && !ReadFileNumber(t);
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) t.remove_prefix(1);
  std::string word;
  for (char c : t) word += detail::AsciiLower(c);
  return word == "nan" || word == "inf" || word == "infinity";
}

// Reads decimal digits only, with no point or exponent, into the range low to high. A sign with no
// digits is refused.
std::optional<long long> ReadWhole(std::string_view text, long long low, long long high) {
  size_t b = 0, e = text.size();
  while (b < e && IsWhitespace(text[b])) ++b;
  while (e > b && IsWhitespace(text[e - 1])) --e;
  bool negative = false;
  if (b < e && (text[b] == '+' || text[b] == '-')) negative = text[b++] == '-';
  if (b == e) return std::nullopt;
  unsigned long long magnitude = 0;
  constexpr unsigned long long kLimit = 1ULL << 63;  // |LLONG_MIN|
  for (size_t p = b; p < e; ++p) {
    if (!IsDigit(text[p])) return std::nullopt;
    const unsigned digit = static_cast<unsigned>(text[p] - '0');
    // Keeps magnitude * 10 + digit at or below 2^63 without overflowing the unsigned arithmetic.
    // "-9223372036854775808" therefore reads, while its positive twin is refused just below.
    if (magnitude > (kLimit - digit) / 10) return std::nullopt;  // beyond any long long
    magnitude = magnitude * 10 + digit;
  }
  if (!negative && magnitude == kLimit) return std::nullopt;
  // 0ULL - magnitude wraps to the two's-complement form, so 2^63 becomes LLONG_MIN without
  // negating a long long.
  const long long value = negative ? static_cast<long long>(0ULL - magnitude) : static_cast<long long>(magnitude);
  if (value < low || value > high) return std::nullopt;
  return value;
}

// Hex digits only, with no sign or 0x. The same digit-by-digit test keeps the value at or below
// high: with high 0xFF, "100" is refused at its last digit.
std::optional<unsigned long long> ReadHex(std::string_view text, unsigned long long high) {
  size_t b = 0, e = text.size();
  while (b < e && IsWhitespace(text[b])) ++b;
  while (e > b && IsWhitespace(text[e - 1])) --e;
  if (b == e) return std::nullopt;
  unsigned long long value = 0;
  for (size_t p = b; p < e; ++p) {
    const char c = text[p];
    unsigned digit = 0;
    if (IsDigit(c)) digit = static_cast<unsigned>(c - '0');
    else if (c >= 'a' && c <= 'f') digit = static_cast<unsigned>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F') digit = static_cast<unsigned>(c - 'A' + 10);
    else return std::nullopt;
    if (digit > high || value > (high - digit) / 16) return std::nullopt;
    value = value * 16 + digit;
  }
  return value;
}

bool IsNumeric(std::string_view text) {
  std::optional<NumberText> n = ParseLocaleNumber(text);
  // A text is numeric exactly when CDbl would accept it, so "1e400" is not.
  return n && ToValue<double>(*n).has_value();
}

// Rounds on the decimal digits rather than the binary value. 2.675 shows as 15 digits "2.675", so
// Round(2.675, 2) is an exact half, and the odd 7 takes it to 2.68.
double Round(double value, int digits) {
  if (digits < 0) Raise(kInvalidCall);
  if (!std::isfinite(value)) return value;
  detail::Decimal d = detail::ToDecimal(value, 15);
  // A value with no more decimals than asked is returned as it is: 1.25 has 2, so Round(1.25, 2)
  // is 1.25 unchanged.
  if (static_cast<long>(d.digits.size()) - d.point <= digits) return value;
  detail::RoundDecimal(d, digits, detail::HalfRule::kToEven);
  return detail::DecimalToDouble(d);
}

float Round(float value, int digits) {
  if (digits < 0) Raise(kInvalidCall);
  if (!std::isfinite(value)) return value;
  detail::Decimal d = detail::ToDecimal(value, 7);
  if (static_cast<long>(d.digits.size()) - d.point <= digits) return value;
  detail::RoundDecimal(d, digits, detail::HalfRule::kToEven);
  return detail::DecimalToFloat(d);
}

// Fix cuts toward zero and Int toward minus infinity: Fix(-2.5) is -2, Int(-2.5) is -3.
double Fix(double value) { return std::trunc(value); }

double Int(double value) { return std::floor(value); }

namespace {
// Moves the exponent of a number's text ("1.5e+05", "-2e-07") into its
// digits ("150000", "-0.0000002"), in place; returns its new end. Text
// without an exponent stays as it is. The buffer holds kPlainDecimalBuffer
// characters from begin.
char* WithoutExponent(char* begin, char* end) {
  // Only a lowercase 'e' is sought, which is what std::to_chars writes.
  char* e = std::find(begin, end, 'e');
  if (e == end) return end;
  int exponent = 0;
  // from_chars takes no '+', so one after the 'e' is stepped over; "-07" reads with its sign.
  std::from_chars(e + 1 + (e[1] == '+'), end, exponent);
  bool negative = *begin == '-';
  char digits[64];
  int n = 0, whole = -1;  // whole: the digits before the point
  // Digits are gathered without the sign and point, and whole records how many came before the
  // point: "1.5" gives digits "15" and whole 1.
  for (char* p = begin + negative; p < e && n < 64; ++p) {
    if (*p == '.') whole = n;
    else digits[n++] = *p;
  }
  if (whole < 0) whole = n;
  // Example: for "1.5e+05", point is 6 past digits "15", which are padded to "150000". For
  // "-2e-07", point is -6, giving "-0.", six zeros, then "2".
  int point = whole + exponent;  // where the point goes among the digits
  // Beyond 400 places either way, the text is returned unchanged with its exponent.
  if (point < -400 || point > 400) return end;
  char* out = begin + negative;
  if (point <= 0) {
    *out++ = '0';
    *out++ = '.';
    out = std::fill_n(out, -point, '0');
    out = std::copy(digits, digits + n, out);
  } else if (point >= n) {
    out = std::copy(digits, digits + n, out);
    out = std::fill_n(out, point - n, '0');
  } else {
    out = std::copy(digits, digits + point, out);
    *out++ = '.';
    out = std::copy(digits + point, digits + n, out);
  }
  return out;
}
}  // namespace

char* PlainDecimalTo(double value, char* buffer, int significant) {
  // Zero and -0 are both written as "0".
  if (value == 0) {
    *buffer = '0';
    return buffer + 1;
  }
  char* end = buffer;
  // Without a significant count, the double is written in full fixed notation. If that fails, the
  // shortest form, possibly with an exponent, is written instead.
  if (significant <= 0) {
    // Wide enough for every double in full: the smallest has 324 decimals.
    auto result = std::to_chars(buffer, buffer + kPlainDecimalBuffer, value, std::chars_format::fixed);
    end = result.ec == std::errc() ? result.ptr : std::to_chars(buffer, buffer + kPlainDecimalBuffer, value).ptr;
  } else {
    auto result = std::to_chars(buffer, buffer + kPlainDecimalBuffer, value, std::chars_format::general, significant);
    // A failed conversion gives an empty text, because the returned end is the start of the
    // buffer.
    if (result.ec != std::errc()) return buffer;
    end = WithoutExponent(buffer, result.ptr);
  }
  // A value that rounds to zero is "0" too, never "-0".
  if (end - buffer == 2 && buffer[0] == '-' && buffer[1] == '0') {
    buffer[0] = '0';
    return buffer + 1;
  }
  return end;
}

char* PlainSingleTo(float value, char* buffer) {
  if (value == 0) {
    *buffer = '0';
    return buffer + 1;
  }
  // Fixed notation with the shortest digits that read back as the same float, falling back to the
  // shortest form if that fails.
  auto result = std::to_chars(buffer, buffer + kPlainDecimalBuffer, value, std::chars_format::fixed);
  return result.ec == std::errc() ? result.ptr : std::to_chars(buffer, buffer + kPlainDecimalBuffer, value).ptr;
}

// The buffer must hold kWholeBuffer characters. No terminating zero is written; callers use the
// returned end.
char* WholeTo(long long value, char* buffer) { return std::to_chars(buffer, buffer + kWholeBuffer, value).ptr; }

std::string PlainDecimal(double value, int significant) {
  char buffer[kPlainDecimalBuffer];
  return std::string(buffer, PlainDecimalTo(value, buffer, significant));
}

char* FixedDecimalTo(double value, int decimals, char* buffer) {
  // Decimals are held between 0 and 300: -1 gives a whole number, and 500 gives 300 places.
  const int d = std::clamp(decimals, 0, 300);
  auto [end, ec] = std::to_chars(buffer, buffer + kPlainDecimalBuffer, value, std::chars_format::fixed, d);
  // A text that does not fit comes back empty, never partial.
  return ec == std::errc() ? end : buffer;
}

std::string FixedDecimal(double value, int decimals) {
  char buffer[kPlainDecimalBuffer];
  return std::string(buffer, FixedDecimalTo(value, decimals, buffer));
}

}  // namespace platform::rt
