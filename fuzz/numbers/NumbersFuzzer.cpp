// Fuzzes number text: Val, IsNumeric, CDbl and the conversions built on them,
// and the readers of file and typed text, in four locales (the first byte
// chooses one). Text is a number or raises a RuntimeError, never a crash;
// IsNumeric says exactly whether CDbl accepts it; a number the file reader
// takes is finite and never -0, and the plain-decimal writer's text of it
// reads back as the same number.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/rt/Error.h"
#include "platform/rt/Locale.h"
#include "platform/rt/Numbers.h"

namespace {

template <class F>
void Converts(F convert) {
  try {
    convert();
  } catch (const platform::rt::RuntimeError&) {  // default: refused input
    // Text refused (error 13 or 6) is the expected outcome; only a crash is a finding.
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 1024) return 0;
  using namespace platform::rt;
  static const Locale kLocales[] = {{'.', ',', 1033}, {',', '.', 1031}, {',', ' ', 1036}, {'.', '\'', 2055}};
  ScopedLocale locale(kLocales[data[0] % 4]);
  std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

  bool numeric = IsNumeric(text);
  bool accepted = false;
  try {
    double value = CDbl(text);
    accepted = true;
    if (!std::isfinite(value)) __builtin_trap();
  } catch (const RuntimeError&) {  // default: refused input
    // Text refused: accepted stays false.
  }
  if (numeric != accepted) __builtin_trap();

  for (const auto number : {ReadFileNumber(text), ReadTypedNumber(text, Blank::kZero)}) {
    if (!number) continue;
    if (!std::isfinite(*number) || (*number == 0 && std::signbit(*number))) __builtin_trap();
    if (ReadFileNumber(PlainDecimal(*number)) != number) __builtin_trap();
  }
  (void)ReadWhole(text, -1000, 1000);

  Converts([&] { (void)Val(text); });
  Converts([&] { (void)CInt(text); });
  Converts([&] { (void)CLng(text); });
  Converts([&] { (void)CSng(text); });
  Converts([&] { (void)CBool(text); });
  return 0;
}
