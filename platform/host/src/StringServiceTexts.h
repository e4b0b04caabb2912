#pragma once
#include <map>
#include <string_view>

namespace platform::host::detail {
const std::map<int, std::string_view>& ToolTexts();
const std::map<int, std::string_view>& ServerTexts();
}  // namespace platform::host::detail
