#pragma once
// Helpers shared by the sources of the form and control layer.

#include <string>
#include <string_view>

#include "platform/rt/Error.h"

namespace platform::ui {
class Control;
// The run-time error numbers, by their names, in the layer's sources.
using enum platform::rt::ErrorNumber;
}

namespace platform::ui::detail {

long NextHandle() noexcept;
long NextZ() noexcept;

// Throws platform::rt::RuntimeError with the platform's description of the
// number (or the one given).
[[noreturn]] void Fail(platform::rt::ErrorNumber number, std::string description = {});

// Sorts before b, the case of ASCII letters ignored (rt::StrComp).
bool ILess(std::string_view a, std::string_view b) noexcept;
bool Contains(std::string_view text, std::string_view part) noexcept;

// A control as messages name it: "Form.Control", with "(index)" for an
// element of a control array.
std::string ControlPath(const Control& c);

}  // namespace platform::ui::detail
