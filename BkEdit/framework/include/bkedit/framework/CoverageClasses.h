#pragma once
// A coverage's feature classes as the tool commands name them, and its
// stored tolerances, read through the GIS object library.

#include <cstdint>
#include <string>
#include <string_view>
#include <optional>
#include <variant>
#include <vector>

#include "bkedit/framework/Codes.h"
#include "platform/com/Ptr.h"

namespace platform::ui {
class ComboBox;
}

namespace bkedit {

// A coverage by its full path, or a dataset name object of the library.
using CoverageRef = std::variant<std::string, platform::com::Ptr<platform::com::IDispatch>>;

// The class words of the coverage's classes that the ";"-separated filter
// asks for ("Poly;Line;Net;Region"), chosen in filter order. With firstOnly
// the first goes to `firstEntry` and the combo box may be null; otherwise the
// box is filled and set to its first entry. Returns the number chosen; 0 for
// a blank path, and 0 after a message for a reference of another kind.
// Failures of the library (no such coverage) reach the caller.
int32_t IdentifyCovFCs(const CoverageRef& coverage, platform::ui::ComboBox* combo, std::string_view filter,
                       bool firstOnly, std::string& firstEntry);
// The subclass names holding the prefix ("region" gives "region.soils");
// nothing (nullopt) for a blank path.
std::optional<std::vector<std::string>> GetCoverageFeatureClasses(std::string_view path, std::string_view prefix);
// A stored tolerance; 0 for a blank path.
double GetCoverageTolerance(const CoverageRef& coverage, StoredTolerance tolerance);
// The smaller fuzzy tolerance of two coverages; an empty path is left out.
double GetSmallerFuzzyTolerance(std::string_view first, std::string_view second);
// Appends the ";"-separated fields of the text.
void SplitToCollection(std::string_view text, std::vector<std::string>& collection);

}  // namespace bkedit
