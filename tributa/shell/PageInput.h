#pragma once
// What the forms share when they take the user's input: the focus
// moved where it can go, the mouse pointer, and the year boxes' rule.

#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/Controls.h"

namespace tributa {

// Moves the focus when the control can take it; a control that cannot
// (hidden, disabled) leaves the focus where it is.
void FocusIfPossible(platform::ui::Control& control);

// The mouse pointer of the screen.
void SetPointer(int pointer);

// The one reader of numbers typed into the program's fields: a plain number
// in the user's locale, blanks around it allowed. Text with a group
// separator is no number: "1,5" with "." as decimal separator is refused,
// never read as 15, and so is "2.5" with ",". Nothing for text that is no
// finite number. Boxes the program fills itself take the locale's form
// (CStr), so that they read back.
std::optional<double> TypedNumber(std::string_view text);

// The value of a year box when it is a typed number (TypedNumber; "1,995"
// is none) above 999 and below 10000.
std::optional<double> FourDigitYear(const std::string& text);

}  // namespace tributa
