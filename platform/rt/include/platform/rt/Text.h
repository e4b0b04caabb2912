#pragma once
// Text operations as the system's code sees them. Texts are byte strings;
// positions are 1-based; case folding touches ASCII letters only.

#include <string>
#include <string_view>
#include <vector>

namespace platform::rt {

// Formats a number with a pattern made of "0" (a digit, always shown), "#" (a
// digit, shown when significant), "." (the locale's decimal separator), ","
// between digit placeholders (the locale's thousands separator), "%" (value
// times 100) and literal text before or after the digits: "00", "00.0###",
// "#%", "#,##0", "0.00". Rounds halves away from zero. An empty pattern gives
// the general form (CStr).
std::string Format(double value, std::string_view pattern);
// A numeric text (IsNumeric) is formatted as its number; any other text is
// returned unchanged.
std::string Format(std::string_view value, std::string_view pattern);

// Position of find in s from start (1-based), 0 when absent; an empty find
// gives start. textCompare ignores ASCII case. start < 1 raises kInvalidCall.
int InStr(std::string_view s, std::string_view find);
int InStr(int start, std::string_view s, std::string_view find, bool textCompare = false);
// Position of the last occurrence, 0 when absent.
int InStrRev(std::string_view s, std::string_view find);

// Negative lengths and a start below 1 raise kInvalidCall.
std::string Left(std::string_view s, int length);
std::string Right(std::string_view s, int length);
std::string Mid(std::string_view s, int start);
std::string Mid(std::string_view s, int start, int length);

// Remove blanks (spaces only) from both ends, the left or the right.
std::string Trim(std::string_view s);
std::string LTrim(std::string_view s);
std::string RTrim(std::string_view s);

std::string UCase(std::string_view s);
std::string LCase(std::string_view s);
// Equal but for the case of ASCII letters.
bool SameText(std::string_view a, std::string_view b);
// Empty or spaces only (a tab is not a space here).
bool IsEmptyOrSpaces(std::string_view s);

// Every occurrence of find replaced, left to right; an empty find changes nothing.
std::string Replace(std::string_view s, std::string_view find, std::string_view replacement);

// Fields between the delimiters; an empty text gives no fields, an empty
// delimiter the whole text as one field.
std::vector<std::string> Split(std::string_view s, std::string_view delimiter);
// The fields at each separator, an empty text being one empty field: n
// separators always give n + 1 fields (a record's columns, a definition's parts).
std::vector<std::string> SplitAtEach(std::string_view s, char separator);
std::string Join(const std::vector<std::string>& parts, std::string_view delimiter);

// Case-sensitive pattern match: "*" any run, "?" one character, "#" one
// digit, "[abc]", "[a-z]", "[!abc]" one character of (not of) the list.
// A "[" without its "]" raises kInvalidPatternString.
bool Like(std::string_view text, std::string_view pattern);

int Len(std::string_view s);
// n blanks; n < 0 raises kInvalidCall.
std::string Space(int n);
// -1, 0 or 1 as a sorts before, equal to or after b (byte order, or ASCII
// case ignored with textCompare).
int StrComp(std::string_view a, std::string_view b, bool textCompare = false);

}  // namespace platform::rt
