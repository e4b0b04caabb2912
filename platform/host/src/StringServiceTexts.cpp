// The texts of the host's string services, by number: the rows the build
// makes from the text catalog (platform/texts/catalog.tsv).

#include "StringServiceTexts.h"

namespace platform::host::detail {

const std::map<int, std::string_view>& ToolTexts() {
  static const std::map<int, std::string_view> texts = {
#include "platform/texts/ToolTexts.inc"
  };
  return texts;
}

const std::map<int, std::string_view>& ServerTexts() {
  static const std::map<int, std::string_view> texts = {
#include "platform/texts/ServerTexts.inc"
  };
  return texts;
}

}  // namespace platform::host::detail
