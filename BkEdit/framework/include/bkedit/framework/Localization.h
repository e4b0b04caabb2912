#pragma once
// Localisation: the decimal-separator conversions of number texts and lists.
//
// The locale's decimal separator is the second character of 1.1 written in
// the user's locale. In a locale whose separator is ".", the list conversions
// do nothing.

#include <string>
#include <vector>

namespace bkedit {

using TextList = std::vector<std::string>;

// Directions of the list conversions.
inline constexpr int kToPoint = 1;  // "," becomes "."
inline constexpr int kToComma = 2;  // "." becomes "," (any value but 1)

// The locale's decimal separator.
char LocaleDecimalSeparator();

// The number text with the locale's separator: "." becomes "," when the locale
// writes ",". An empty text becomes "0", also in the caller's variable.
std::string ToLocaleDecimal(std::string& text);

// Each entry's blank-separated words get every (ConvertListDecimals) or only
// the first (ConvertListFirstDecimals) occurrence of the source separator
// replaced; the entries keep their order and lose leading blanks. The words
// are always separated by blanks, whatever `separator` says.
void ConvertListDecimals(TextList& list, const std::string& separator, int direction);
void ConvertListFirstDecimals(TextList& list, const std::string& separator, int direction);

// Only word n (from 1) of each entry, or of the first entry alone, gets its
// first source separator replaced. An entry with fewer than n words is
// run-time error 9.
void ConvertListFieldDecimal(TextList& list, int n, const std::string& separator, int direction,
                             bool firstEntryOnly);

}  // namespace bkedit
