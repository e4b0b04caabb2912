#include "tributa/shell/PageInput.h"

#include <cmath>

#include "platform/rt/Error.h"
#include "platform/rt/Locale.h"
#include "platform/rt/Numbers.h"
#include "platform/rt/Text.h"
#include "platform/ui/Ui.h"

namespace tributa {

void FocusIfPossible(platform::ui::Control& control) {
  try {
    control.SetFocus();
  } catch (const platform::rt::RuntimeError&) {
    // A control that cannot take the focus now (hidden or disabled) is left without it.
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

std::optional<std::string> NotANumberProblem(const std::string& field, const std::string& text) {
  if (platform::rt::Trim(text).empty() || TypedNumber(text)) return std::nullopt;
  return field + ": \"" + text + "\" is not a number. Type digits, with \"" +
         std::string(1, platform::rt::CurrentLocale().decimalSeparator) +
         "\" before the decimals and no group separators.";
}

std::string ShownNumber(std::string_view text) {
  std::string shown(text);
  const char separator = platform::rt::CurrentLocale().decimalSeparator;
  const std::size_t point = shown.find('.');
  if (separator == '.' || point == std::string::npos) return shown;
  // Blanks around, a sign, digits and one point: nothing else.
  std::size_t i = shown.find_first_not_of(' ');
  const std::size_t end = shown.find_last_not_of(' ') + 1;
  if (i < end && (shown[i] == '-' || shown[i] == '+')) ++i;
  bool digits = false;
  for (; i < end; ++i) {
    if (shown[i] >= '0' && shown[i] <= '9') {
      digits = true;
    } else if (i != point) {
      return shown;
    }
  }
  if (digits) shown[point] = separator;
  return shown;
}

std::optional<double> FourDigitYear(const std::string& text) {
  auto value = TypedNumber(text);
  if (value && *value > 999 && *value < 10000) return value;
  return std::nullopt;
}

std::optional<std::string> NameOfRunDataset(const std::string& field, const std::string& name,
                                            const std::vector<RunDataset>& datasets) {
  const std::string typed = platform::rt::Trim(name);
  for (const RunDataset& dataset : datasets) {
    if (dataset.name.empty() || typed.empty()) continue;
    if (platform::rt::StrComp(typed, platform::rt::Trim(dataset.name), true) == 0) {
      return field + ": \"" + name + "\" is " + dataset.role + ".";
    }
  }
  return std::nullopt;
}

}  // namespace tributa
