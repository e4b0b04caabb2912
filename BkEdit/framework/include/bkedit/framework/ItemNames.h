#pragma once
// INFO item names: turning any text into a name the workstation accepts.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/com/Ptr.h"
#include "vmacnames/VmacNames.h"

namespace bkedit {

// The cleaned item name: "=", ",", "%" and blanks become "_"; a first character
// that is a digit or one of / ' - * + becomes "_"; at most 16 characters; upper
// case. "2nd avg" -> "_ND_AVG". An empty text gives an empty text.
std::string MakeValidItemName(std::string_view text);

// The one character count of item names (UTF-8 characters, not bytes), and a
// name in the upper case MakeValidItemName gives it: every box that takes an
// item name counts and compares with these, so "größe" differs from its
// cleaned name only in case and "größenklasse_abc" has 16 characters. They
// are the name rules' own (vmacnames), which the item checks go by.
using vmacnames::ItemNameLength;
using vmacnames::ItemNameUpper;

// Asks the GIS object library's field checker, with `workspace` as its
// validation workspace (may be none), about a field collection; `fixed`
// receives the corrected copy. True when the checker reported errors.
bool ValidateFieldSet(const platform::com::Ptr<platform::com::IDispatch>& fields,
                      platform::com::Ptr<platform::com::IDispatch>& fixed,
                      const platform::com::Ptr<platform::com::IDispatch>& workspace);

// The name to use when `itemName` of a feature or INFO table (OpenFeatureTable)
// is renamed `newName`: newName when the checker accepts it (errorCode is left
// alone), else the checker's correction, with errorCode set to the code of its
// first error. A missing table or item is a run-time error.
std::string CheckNewItemName(std::string_view path, std::string_view classWord,
                             std::string_view itemName, std::string_view newName,
                             int32_t& errorCode, long windowHandle);

// The same for a column of a table file (a comma-delimited text file), judged
// by the rules of INFO items.
std::string CheckNewFileItemName(std::string_view path, std::string_view itemName,
                                 std::string_view newName, int32_t& errorCode, long windowHandle);

}  // namespace bkedit
