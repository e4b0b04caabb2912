#pragma once
// Localisation: the decimal-separator conversions of number texts and lists.
//
// The locale's decimal separator is the second character of 1.1 written in
// the user's locale. In a locale whose separator is ".", the list conversions
// do nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/Picture.h"

namespace platform::ui {
class Control;
class Form;
struct Font;
}  // namespace platform::ui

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

// Gives the form and its controls their display texts from the text numbers
// they keep: the form's Tag (its caption); the Tag of labels and frames; the
// caption of menus; the Tag of list view column headers; and for other
// controls the leading number of the Tag (caption) and of the ToolTipText.
// A number property that holds no number, or a caption number on a control
// without a caption, is a run-time error.
void LocalizeFormTexts(platform::ui::Form& form);

// Outside the English locales (the registry value "Locale" of
// HKEY_CURRENT_USER\Control Panel\International, hexadecimal), gives the form
// and every control the platform's default interface font with the locale's
// character set (SetLocaleFont). Failures of single controls are ignored.
void LocalizeFormFonts(platform::ui::Form& form);

// By the user's default locale identifier: character set and face for 1028,
// 1041, 1042 and 2052 (size 9); otherwise character set 1 and `faceName`.
void SetLocaleFont(platform::ui::Font& font, const std::string& faceName);

// Draws a bitmap (by handle) into a picture box at x, y pixels, leaving the
// box's own pixels wherever the bitmap has the transparent colour; the bitmap
// is left unchanged. Any other target, or an unknown handle, draws nothing.
void DrawTransparentBitmap(platform::ui::Control& target, int32_t bitmapHandle, int32_t x, int32_t y,
                           uint32_t transparentColour);

// The pixels of a bitmap (by handle) as a picture a display can show (a
// graphical button's); the empty picture for an unknown handle.
platform::ui::Picture PictureOfBitmap(int32_t bitmapHandle);

}  // namespace bkedit
