#include "bkedit/framework/ItemNames.h"

#include "TextUtil.h"

namespace bkedit {

std::string MakeValidItemName(std::string_view text) {
  std::string name(text);
  for (char& c : name)
    if (c == '=' || c == ',' || c == '%' || c == ' ') c = '_';
  // Only the first character is looked at.
  static constexpr std::string_view kBadFirst = "1234567890/'-*+";
  if (!name.empty() && kBadFirst.find(name[0]) != std::string_view::npos) name[0] = '_';
  static constexpr std::string_view kRuler = "A234567890123456";
  if (name.size() > kRuler.size()) name.resize(kRuler.size());
  return detail::UCase(name);
}

}  // namespace bkedit
