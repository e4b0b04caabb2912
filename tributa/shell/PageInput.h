#pragma once
// What the forms share when they take the user's input: the focus
// moved where it can go, the mouse pointer, and the year boxes' rule.

#include <optional>
#include <string>

#include "platform/ui/Controls.h"

namespace tributa {

// Moves the focus when the control can take it; a control that cannot
// (hidden, disabled) leaves the focus where it is.
void FocusIfPossible(platform::ui::Control& control);

// The mouse pointer of the screen.
void SetPointer(int pointer);

// The value of a year box when it is a plain number in the user's locale
// ("1,995" is none) above 999 and below 10000.
std::optional<double> FourDigitYear(const std::string& text);

}  // namespace tributa
