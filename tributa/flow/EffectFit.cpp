// EffectValueFit, kept apart from the rest of the calculation: the hillslope
// readers (and their fuzz target, built without the program library) use it
// too.

#include "flow/FlowModel.h"

#include <cmath>
#include <limits>
#include <string>

#include "platform/rt/Numbers.h"

namespace tributa {

EffectFit EffectValueFit(double value) {
  // The number as the command line carries it, read back as the table
  // manager reads it.
  const std::string sent = platform::rt::FormatNumber(value);
  const auto carried = platform::rt::ReadFileNumber(sent);
  if (!carried) return EffectFit::TooLarge;
  if (std::fabs(*carried) > std::numeric_limits<float>::max()) return EffectFit::TooLarge;
  if (*carried != 0 && static_cast<float>(*carried) == 0.0f) return EffectFit::TooSmall;
  return EffectFit::Fits;
}

}  // namespace tributa
