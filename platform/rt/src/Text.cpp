/*
 * Basic-style string and number-formatting functions: positions are 1-based, bad arguments go to
 * Raise with an error code, and text comparison folds ASCII letters only. Format parses its
 * pattern into a NumberPattern and converts the double to decimal digits. It rounds those digits,
 * then joins sign, prefix, grouped whole digits, the locale's decimal separator, fraction and
 * suffix. Like compiles its pattern into LikeTokens and matches them left to right, backtracking
 * to the latest "*". The other functions are thin wrappers over string_view searches.
 */
#include "platform/rt/Text.h"

#include <cmath>

#include "AsciiChars.h"
#include "Decimal.h"
#include "platform/rt/Error.h"
#include "platform/rt/Locale.h"
#include "platform/rt/Numbers.h"
#include "platform/rt/TextScan.h"

namespace platform::rt {
namespace {

bool SameText(char a, char b, bool textCompare) {
  return textCompare ? detail::AsciiLower(a) == detail::AsciiLower(b) : a == b;
}

// A number pattern taken apart: literal text around one run of digit placeholders.
struct NumberPattern {
  std::string prefix, suffix;
  int wholePlaces = 0;   // "0" and "#" before the point
  int wholeMinimum = 0;  // digits always shown before the point
  // Placeholders after the point up to the last "0"; fractionMaximum counts all of them, so "0.0#"
  // gives 1 and 2.
  int fractionMinimum = 0;
  int fractionMaximum = 0;
  bool point = false;
  bool grouping = false;
  bool percent = false;
};

// Tracing "#,##0.00 kg" gives an empty prefix, four whole places, firstZero 3 and so a
// wholeMinimum of 1, grouping, a point, a fraction of 2 to 2, and the suffix " kg".
NumberPattern ParsePattern(std::string_view pattern) {
  NumberPattern p;
  bool digitsSeen = false;
  int firstZero = -1;
  auto literal = [&](std::string_view text) { (digitsSeen ? p.suffix : p.prefix) += text; };
  for (size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    // True from the first placeholder or point until the first literal after them, which starts
    // the suffix.
    bool inDigits = digitsSeen && p.suffix.empty();
    if (c == '0' || c == '#') {
      // A placeholder after suffix text raises kInvalidCall.
      if (digitsSeen && !inDigits) Raise(kInvalidCall, "Format");  // digits after a literal
      digitsSeen = true;
      if (p.point) {
        ++p.fractionMaximum;
        if (c == '0') p.fractionMinimum = p.fractionMaximum;
      } else {
        if (c == '0' && firstZero < 0) firstZero = p.wholePlaces;
        ++p.wholePlaces;
      }
    } else if (c == '.' && !p.point && (!digitsSeen || inDigits)) {
      p.point = true;
      digitsSeen = true;
    } else if (c == ',' && inDigits && !p.point) {
      p.grouping = true;
    } else if (c == '%') {
      p.percent = true;
      literal("%");
    } else if (c == '\\' && i + 1 < pattern.size()) {
      literal(pattern.substr(++i, 1));
    } else if (c == '"') {
      // An unclosed quote takes the rest of the pattern as literal text.
      size_t end = pattern.find('"', i + 1);
      if (end == std::string_view::npos) end = pattern.size();
      literal(pattern.substr(i + 1, end - i - 1));
      i = end;
    } else {
      literal(pattern.substr(i, 1));
    }
  }
  // Counts from the first "0" to the point, so "#0#" shows at least 2 whole digits.
  if (firstZero >= 0) p.wholeMinimum = p.wholePlaces - firstZero;
  return p;
}

// Puts the separator before each digit whose distance from the end is a multiple of three:
// "1234567" becomes "1,234,567".
std::string Group(const std::string& whole, char separator) {
  std::string out;
  for (size_t i = 0; i < whole.size(); ++i) {
    if (i > 0 && (whole.size() - i) % 3 == 0) out += separator;
    out += whole[i];
  }
  return out;
}

// One element of a Like pattern; each matches exactly one character, except "*".
struct LikeToken {
  enum Kind { kRun, kAnyOne, kDigit, kList, kChar };
  explicit LikeToken(Kind k, char ch = 0) : kind(k), c(ch) {}
  Kind kind;
  char c;
  // Each single character is stored as a pair with itself.
  std::string list;  // kList: pairs of first and last character
  bool negate = false;

  bool Matches(char x) const {
    switch (kind) {
      case kAnyOne: return true;
      case kDigit: return x >= '0' && x <= '9';
      case kChar: return x == c;
      case kList: {
        bool in = false;
        for (size_t i = 0; i < list.size(); i += 2) {
          in = in || (x >= list[i] && x <= list[i + 1]);
        }
        return in != negate;
      }
      // "*" is never matched here; Like handles it before calling Matches.
      case kRun: break;
    }
    return false;
  }
};

std::vector<LikeToken> ParseLike(std::string_view pattern) {
  std::vector<LikeToken> tokens;
  for (size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    if (c == '*') {
      // Consecutive "*" collapse into one token.
      if (tokens.empty() || tokens.back().kind != LikeToken::kRun) tokens.emplace_back(LikeToken::kRun);
    } else if (c == '?') {
      tokens.emplace_back(LikeToken::kAnyOne);
    } else if (c == '#') {
      tokens.emplace_back(LikeToken::kDigit);
    } else if (c == '[') {
      // A "[" without "]" raises kInvalidPatternString; inside brackets "*", "?" and "#" are plain
      // characters.
      size_t end = pattern.find(']', i + 1);
      if (end == std::string_view::npos) Raise(kInvalidPatternString);
      std::string_view body = pattern.substr(i + 1, end - i - 1);
      i = end;
      if (body.empty()) continue;  // "[]" matches the empty text
      LikeToken t(LikeToken::kList);
      if (body[0] == '!') {
        t.negate = true;
        body.remove_prefix(1);
      }
      for (size_t k = 0; k < body.size(); ++k) {
        char first = body[k], last = body[k];
        // A "-" at either end of the list is literal; a reversed range such as z-a raises.
        if (k + 2 < body.size() && body[k + 1] == '-') {
          last = body[k + 2];
          if (last < first) Raise(kInvalidPatternString);
          k += 2;
        }
        t.list += first;
        t.list += last;
      }
      tokens.push_back(t);
    } else {
      tokens.emplace_back(LikeToken::kChar, c);
    }
  }
  return tokens;
}

}  // namespace

// An empty pattern falls back to CStr; NaN and infinities raise kOverflow.
std::string Format(double value, std::string_view pattern) {
  if (pattern.empty()) return CStr(value);
  if (!std::isfinite(value)) Raise(kOverflow);
  NumberPattern p = ParsePattern(pattern);
  detail::Decimal d = detail::ToDecimal(value, 15);
  // Moving the point two places multiplies by 100 on the decimal digits, with no floating-point
  // error.
  if (p.percent && !d.IsZero()) d.point += 2;
  // Rounds half away from zero to the pattern's largest fraction length.
  detail::RoundDecimal(d, p.fractionMaximum, detail::HalfRule::kAwayFromZero);

  // Indices outside the stored digits read as '0', which fills whole places a short digit string
  // leaves, such as the zeros of 1200.
  auto digitAt = [&d](long k) { return k >= 0 && k < static_cast<long>(d.digits.size()) ? d.digits[k] : '0'; };
  std::string whole;
  // With the point at or before the first digit the whole part is empty, so "#.##" formats 0.5 as
  // ".5", while wholeMinimum pads zeros.
  for (long k = 0; k < d.point; ++k) whole += digitAt(k);
  if (static_cast<int>(whole.size()) < p.wholeMinimum) {
    whole.insert(0, p.wholeMinimum - whole.size(), '0');
  }
  std::string fraction;
  for (int i = 0; i < p.fractionMaximum; ++i) fraction += digitAt(d.point + i);
  // Trailing zeros go only down to fractionMinimum.
  while (static_cast<int>(fraction.size()) > p.fractionMinimum && fraction.back() == '0') {
    fraction.pop_back();
  }

  const Locale& locale = CurrentLocale();
  std::string out = d.negative ? "-" : "";
  out += p.prefix;
  out += p.grouping ? Group(whole, locale.thousandsSeparator) : whole;
  // The separator is written whenever the pattern has a point, even with no fraction digits: "0."
  // formats 3 as "3.".
  if (p.point) out += locale.decimalSeparator;
  out += fraction;
  out += p.suffix;
  return out;
}

std::string Format(std::string_view value, std::string_view pattern) {
  // Non-numeric text is returned unchanged.
  if (IsNumeric(value)) return Format(CDbl(value), pattern);
  return std::string(value);
}

int InStr(std::string_view s, std::string_view find) { return InStr(1, s, find); }

// A start past the end returns 0 even for an empty find, and an empty find otherwise returns
// start; InStr(2, "abcabc", "c") gives 3.
int InStr(int start, std::string_view s, std::string_view find, bool textCompare) {
  if (start < 1) Raise(kInvalidCall);
  if (static_cast<size_t>(start) > s.size()) return 0;
  if (find.empty()) return start;
  for (size_t i = start - 1; i + find.size() <= s.size(); ++i) {
    size_t k = 0;
    while (k < find.size() && SameText(s[i + k], find[k], textCompare)) ++k;
    if (k == find.size()) return static_cast<int>(i + 1);
  }
  return 0;
}

int InStrRev(std::string_view s, std::string_view find) {
  if (s.empty()) return 0;
  // An empty find answers the length, but an empty s answers 0 first.
  if (find.empty()) return static_cast<int>(s.size());
  size_t at = s.rfind(find);
  return at == std::string_view::npos ? 0 : static_cast<int>(at + 1);
}

std::string Left(std::string_view s, int length) {
  if (length < 0) Raise(kInvalidCall);
  // substr clamps a length beyond the end.
  return std::string(s.substr(0, length));
}

std::string Right(std::string_view s, int length) {
  if (length < 0) Raise(kInvalidCall);
  size_t n = std::min(s.size(), static_cast<size_t>(length));
  return std::string(s.substr(s.size() - n));
}

std::string Mid(std::string_view s, int start) {
  if (start < 1) Raise(kInvalidCall);
  // A start past the end gives empty text rather than raising.
  if (static_cast<size_t>(start) > s.size()) return {};
  return std::string(s.substr(start - 1));
}

std::string Mid(std::string_view s, int start, int length) {
  if (length < 0) Raise(kInvalidCall);
  // A negative length raises before Mid runs, so the error does not depend on start.
  return Left(Mid(s, start), length);
}

std::string LTrim(std::string_view s) { return Trimmed(s, TrimChars::kSpaces, TrimEnds::kLeading); }
std::string RTrim(std::string_view s) { return Trimmed(s, TrimChars::kSpaces, TrimEnds::kTrailing); }
std::string Trim(std::string_view s) { return Trimmed(s, TrimChars::kSpaces); }

std::string UCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = detail::AsciiUpper(c);
  return out;
}

std::string LCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = detail::AsciiLower(c);
  return out;
}

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (detail::AsciiLower(a[i]) != detail::AsciiLower(b[i])) return false;
  return true;
}

// Only ' ' counts as space, and empty text is true.
bool IsEmptyOrSpaces(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

std::string Replace(std::string_view s, std::string_view find, std::string_view replacement) {
  if (find.empty()) return std::string(s);
  std::string out;
  size_t from = 0;
  // Matches are replaced left to right without overlap: "aaa" with "aa" replaced by "b" gives
  // "ba".
  for (size_t at; (at = s.find(find, from)) != std::string_view::npos; from = at + find.size()) {
    out += s.substr(from, at - from);
    out += replacement;
  }
  out += s.substr(from);
  return out;
}

std::vector<std::string> Split(std::string_view s, std::string_view delimiter) {
  std::vector<std::string> parts;
  // Empty text gives no parts and an empty delimiter one part; adjacent delimiters give empty
  // parts.
  if (s.empty()) return parts;
  if (delimiter.empty()) return {std::string(s)};
  size_t from = 0;
  for (size_t at; (at = s.find(delimiter, from)) != std::string_view::npos; from = at + delimiter.size()) {
    parts.emplace_back(s.substr(from, at - from));
  }
  parts.emplace_back(s.substr(from));
  return parts;
}

std::vector<std::string> SplitAtEach(std::string_view s, char separator) {
  std::vector<std::string> parts;
  size_t from = 0;
  for (size_t at; (at = s.find(separator, from)) != std::string_view::npos; from = at + 1) parts.emplace_back(s.substr(from, at - from));
  // Unlike Split, empty text yields one empty part.
  parts.emplace_back(s.substr(from));
  return parts;
}

std::string Join(const std::vector<std::string>& parts, std::string_view delimiter) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += delimiter;
    out += parts[i];
  }
  return out;
}

bool Like(std::string_view text, std::string_view pattern) {
  std::vector<LikeToken> tokens = ParseLike(pattern);
  // Wildcard matching with backtracking to the last "*".
  size_t t = 0, p = 0;
  // On a mismatch after a "*", the star absorbs one more text character and matching restarts
  // after it, so "abcbc" Like "a*c" first fails at the second b, then succeeds.
  size_t starToken = std::string_view::npos, starText = 0;
  while (t < text.size()) {
    if (p < tokens.size() && tokens[p].kind == LikeToken::kRun) {
      starToken = p++;
      starText = t;
    } else if (p < tokens.size() && tokens[p].Matches(text[t])) {
      ++p;
      ++t;
    } else if (starToken != std::string_view::npos) {
      p = starToken + 1;
      t = ++starText;
    } else {
      return false;
    }
  }
  while (p < tokens.size() && tokens[p].kind == LikeToken::kRun) ++p;
  return p == tokens.size();
}

int Len(std::string_view s) { return static_cast<int>(s.size()); }

std::string Space(int n) {
  if (n < 0) Raise(kInvalidCall);
  return std::string(n, ' ');
}

int StrComp(std::string_view a, std::string_view b, bool textCompare) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // Bytes compare as unsigned, and when one text is a prefix of the other the shorter sorts
    // first.
    unsigned char x = textCompare ? detail::AsciiLower(a[i]) : a[i];
    unsigned char y = textCompare ? detail::AsciiLower(b[i]) : b[i];
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

}  // namespace platform::rt
