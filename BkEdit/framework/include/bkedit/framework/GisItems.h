#pragma once
// Items and tables through the GIS object library.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/Ptr.h"

namespace bkedit {

// The field collection of a feature class's attribute table or of an INFO
// table. The table name is the path's last part after its folder, followed
// by ":" and the class ("LINE" is arc, "POLY" polygon, another word is the
// class name) or, for the class word "INFO", alone. Empty on any failure.
platform::com::Ptr<platform::com::IDispatch> OpenFeatureTable(std::string_view path, std::string_view classWord,
                                                              long windowHandle);

// Item lists of the table named by the same rule; nothing on any failure.
// Items whose excluded flag is set are never listed.
std::optional<std::vector<std::string>> GetFeatureItemNames(std::string_view path, std::string_view classWord,
                                                            long windowHandle = 0);
// Only numeric items (type codes 3 to 6).
std::optional<std::vector<std::string>> GetNumericFeatureItemNames(std::string_view path, std::string_view classWord,
                                                                   long windowHandle = 0);
// The INFO table of the path: its field names from the second on.
std::optional<std::vector<std::string>> GetTableItemNames(std::string_view path, long windowHandle = 0);
// Features of the class, or rows of the INFO table ("INFO"); failures reach the caller.
int32_t GetFeatureCount(std::string_view path, std::string_view classWord, long windowHandle = 0);
// The item's value in every row ("FID > 0" for a feature class); nothing on failure.
std::optional<std::vector<std::string>> GetItemValues(std::string_view path, std::string_view classWord,
                                                      std::string_view item, long windowHandle = 0);
// Some row's value (its absolute value for "POLY" and region classes) is
// below the threshold, read in the user's locale ("0,5" where "," is the
// decimal separator). True at once for an item holding "//".
bool HasValueBelow(std::string_view path, std::string_view classWord, std::string_view item,
                   std::string_view threshold, std::string_view featureClassWord, long windowHandle = 0);

}  // namespace bkedit
