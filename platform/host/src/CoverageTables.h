#pragma once
// How coverage data maps onto the GIS library's terms, shared by the table
// objects and the data library: INFO item types to field types, and feature
// class names to attribute-table extensions.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/workspace/Table.h"

namespace platform::host::detail {

// The field type of an INFO item.
int32_t FieldTypeOf(const platform::workspace::Item& item);

// The attribute-table extension of a coverage class ("ARC" -> "aat",
// "REGION.lakes" -> "patlakes"); empty for a name that is no class.
std::string ExtensionOf(std::string_view className);

}  // namespace platform::host::detail
