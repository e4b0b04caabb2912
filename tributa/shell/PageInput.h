#pragma once
// What the forms share when they take the user's input: the focus
// moved where it can go, the mouse pointer, and the year boxes' rule.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// Why a text typed into the field is no number (TypedNumber), naming the
// field and the locale's decimal separator; nothing for a number, and for
// blanks, which the caller treats as nothing typed.
std::optional<std::string> NotANumberProblem(const std::string& field, const std::string& text);

// A number as the program writes it for the interpreter and its files ("."
// as separator: "2.09", "-0.5") as a person reads it: with the locale's
// decimal separator ("2,09" in a "," locale). Any other text (a class
// "Rd.12Axy", "1.5e3", a name) comes back as it is. Files and commands
// keep ".".
std::string ShownNumber(std::string_view text);

// The value of a year box when it is a typed number (TypedNumber; "1,995"
// is none) above 999 and below 10000.
std::optional<double> FourDigitYear(const std::string& text);

// A dataset a run reads or writes, and what it is to the run ("the
// watershed coverage of this run").
struct RunDataset {
  std::string name;
  std::string role;
};

// Why a name typed for a new layer or grid is refused because it names, in
// any letter case (the interpreter finds names so), one of the datasets of
// the run: "<field>: "<name>" is <role>." Nothing when it names none; the
// datasets without a name are passed over.
std::optional<std::string> NameOfRunDataset(const std::string& field, const std::string& name,
                                            const std::vector<RunDataset>& datasets);

}  // namespace tributa
