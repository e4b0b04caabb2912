#pragma once
// The text resource library's string table: texts addressed by number.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/rt/Error.h"

namespace glossa {

using platform::rt::kResourceNotFound;

// The text of a number, or nothing when the table holds no text under it.
std::optional<std::string_view> FindString(std::int32_t id);

// The text of a number; a number without a text raises the run-time error
// kResourceNotFound ("Resource with identifier '<id>' not found").
std::string LoadString(std::int32_t id);

// How many texts the table holds.
std::size_t StringCount();

}  // namespace glossa
