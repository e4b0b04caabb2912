#pragma once
// LayoutMetrics: localised sizes and positions of form controls, in twips,
// served as whole-number texts by number. The shared numbers 2 to 11 (the
// left and width of the OK, Cancel, Help buttons, the arrow picture and the
// batch button) are built in; each form defines its own numbers with its
// designed sizes when it is first built.

#include <cstdint>
#include <string>

namespace platform::host {

class LayoutMetrics {
 public:
  // The number's size as text ("6375"); run-time error 326 when none is defined.
  std::string GetString(int32_t number) const;
  // Defines (or redefines) a number's size.
  static void Define(int32_t number, int32_t twips);
};

}  // namespace platform::host
