#pragma once
// Internal: a number as its decimal digits, for rounding and formatting on
// the decimal value rather than on the binary one.

#include <string>

namespace platform::rt::detail {

// value = sign * 0.d1d2d3... * 10^point; digits has no leading or trailing
// zeros and is empty for zero.
struct Decimal {
  bool negative = false;
  std::string digits;
  int point = 0;

  bool IsZero() const { return digits.empty(); }
};

enum class HalfRule { kToEven, kAwayFromZero };

// The value with at most `significant` significant digits (correctly rounded).
Decimal ToDecimal(double value, int significant);

// Rounds to `decimals` digits after the decimal point.
void RoundDecimal(Decimal& d, int decimals, HalfRule rule);

double DecimalToDouble(const Decimal& d);
float DecimalToFloat(const Decimal& d);

}  // namespace platform::rt::detail
