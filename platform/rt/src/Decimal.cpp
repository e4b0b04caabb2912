/*
 * Works on numbers as strings of decimal digits. ToDecimal takes a double's digits from printf's
 * exponent form, and RoundDecimal rounds them at a decimal place by either half rule.
 * DecimalToDouble and DecimalToFloat read them back through std::from_chars. Every change ends in
 * Normalize, which keeps the Decimal rule that digits have no leading or trailing zeros and are
 * empty for zero.
 */
#include "Decimal.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace platform::rt::detail {
namespace {

// Each leading zero moves the point one place left: digits "0012" with point 4 become "12" with
// point 2 (0.0012e4 = 0.12e2 = 12). All zeros give the zero Decimal, which is never negative.
void Normalize(Decimal& d) {
  size_t lead = d.digits.find_first_not_of('0');
  if (lead == std::string::npos) {
    d.digits.clear();
    d.point = 0;
    d.negative = false;
    return;
  }
  d.digits.erase(0, lead);
  d.point -= static_cast<int>(lead);
  d.digits.erase(d.digits.find_last_not_of('0') + 1);
}

template <typename T>
T Parse(const Decimal& d) {
  if (d.IsZero()) return T(0);
  // Rebuilds the value in the form the Decimal rule states: digits "125" with point 1 give
  // "0.125e1", which is 1.25.
  std::string text = (d.negative ? "-0." : "0.") + d.digits + "e" + std::to_string(d.point);
  T value{};
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

}  // namespace

Decimal ToDecimal(double value, int significant) {
  Decimal d;
  if (value == 0) return d;
  char buffer[64];
  // "d.ddde+XX": the first digit, the rest, and the exponent of the first.
  std::snprintf(buffer, sizeof buffer, "%.*e", significant - 1, value < 0 ? -value : value);
  std::string text(buffer);
  size_t e = text.find('e');
  d.negative = value < 0;
  // Drops the point of "d.ddd": "1.235e+02" gives digits "1235" and point 3 (0.1235e3). With one
  // significant digit the text is "1e+02" and there is no rest.
  d.digits = text.substr(0, 1) + (e > 2 ? text.substr(2, e - 2) : std::string());
  d.point = std::atoi(text.c_str() + e + 1) + 1;
  Normalize(d);
  return d;
}

void RoundDecimal(Decimal& d, int decimals, HalfRule rule) {
  if (d.IsZero()) return;
  // keep is the count of digits left: 12.345 (digits "12345", point 2) rounded to 1 decimal keeps
  // 3 digits, "123". Fewer digits than that need no rounding.
  long keep = static_cast<long>(d.point) + decimals;
  if (keep >= static_cast<long>(d.digits.size())) return;
  if (keep < 0) {  // every digit lies beyond the place kept, below a half
    d = Decimal{};
    return;
  }
  char first = d.digits[keep];
  bool restZero = d.digits.find_first_not_of('0', keep + 1) == std::string::npos;
  bool up;
  if (first != '5' || !restZero) {
    up = first >= '5';
  } else if (rule == HalfRule::kAwayFromZero) {
    up = true;
  } else {
    // An exact half goes to the even neighbour: "125" kept to 2 digits looks at the 2 and stays
    // "12", while "135" becomes "14". With keep 0 the kept digit counts as 0, so 0.5 to 0 decimals
    // gives zero.
    int previous = keep > 0 ? d.digits[keep - 1] - '0' : 0;
    up = previous % 2 == 1;
  }
  d.digits.resize(keep);
  if (up) {
    long i = keep - 1;
    while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
    if (i >= 0) {
      ++d.digits[i];
    } else {
      d.digits.insert(d.digits.begin(), '1');
      ++d.point;
    }
  }
  Normalize(d);
}

double DecimalToDouble(const Decimal& d) { return Parse<double>(d); }

float DecimalToFloat(const Decimal& d) { return Parse<float>(d); }

}  // namespace platform::rt::detail
