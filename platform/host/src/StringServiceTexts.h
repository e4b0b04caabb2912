#pragma once
#include <map>
#include <string_view>

namespace platform::host::detail {
const std::map<int, std::string_view>& ToolTexts();
const std::map<int, std::string_view>& ServerTexts();
// The projection tools' block of tool texts.
const std::map<int, std::string_view>& ProjectionToolTexts();
// The aggregation and generalization tools' block of tool texts.
const std::map<int, std::string_view>& GeneralizeToolTexts();
// The region and route tools' block of tool texts.
const std::map<int, std::string_view>& RegionToolTexts();
// The transformation and COGO tools' block of tool texts.
const std::map<int, std::string_view>& CogoToolTexts();
// The table and feature class tools' block of tool texts.
const std::map<int, std::string_view>& TableToolTexts();
}  // namespace platform::host::detail
