#include "tributa/shell/PageInput.h"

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

std::optional<double> FourDigitYear(const std::string& text) {
  if (!platform::rt::IsPlainNumber(text)) return std::nullopt;
  double value = platform::rt::CDbl(text);
  if (value > 999 && value < 10000) return value;
  return std::nullopt;
}

}  // namespace tributa
