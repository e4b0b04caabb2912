#pragma once
// The folder of a dataset's or table's path, for the readers that answer
// whether one is there (DatasetTests.cpp, GisItems.cpp).

#include <string>
#include <string_view>

namespace bkedit::detail {

// The path's parent folder (GetParentPath). A path without one (nothing typed
// yet, a bare name) names no dataset here: run-time error 3044, an absence
// (platform/rt/Absence.h), where GetParentPath raises error 5 for a bare name.
std::string DatasetFolder(std::string_view path);

}  // namespace bkedit::detail
