#include "tributa/shell/PageInput.h"

#include <cmath>

#include "platform/rt/Error.h"
#include "platform/rt/Numbers.h"
#include "platform/ui/Ui.h"

namespace tributa {

void FocusIfPossible(platform::ui::Control& control) {
  try {
    control.SetFocus();
  } catch (const platform::rt::RuntimeError&) {
  }
}

void SetPointer(int pointer) { platform::ui::Screen().SetMousePointer(pointer); }

std::optional<double> TypedNumber(std::string_view text) {
  if (!platform::rt::IsPlainNumber(text)) return std::nullopt;
  try {
    const double value = platform::rt::CDbl(text);
    if (std::isfinite(value)) return value;
  } catch (const platform::rt::RuntimeError&) {
    // beyond the range of a double
  }
  return std::nullopt;
}

std::optional<double> FourDigitYear(const std::string& text) {
  auto value = TypedNumber(text);
  if (value && *value > 999 && *value < 10000) return value;
  return std::nullopt;
}

}  // namespace tributa
