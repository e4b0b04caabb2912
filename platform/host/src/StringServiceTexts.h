#pragma once
#include <map>
#include <string_view>

namespace platform::host::detail {
// The tool texts (StringService) and the server texts (ServerStringService).
const std::map<int, std::string_view>& ToolTexts();
const std::map<int, std::string_view>& ServerTexts();
}  // namespace platform::host::detail
