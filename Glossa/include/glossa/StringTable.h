#pragma once
// The text resource library's string table: texts addressed by number. Code
// names a text of the table as platform::texts::glossa::kName or
// glossa::Numbered(n) (platform/texts/TextIds.h); a peer asks by number.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/rt/Error.h"
#include "platform/texts/TextIds.h"

namespace glossa {

using platform::rt::kResourceNotFound;

// The text of a number a peer asks for, or nothing when the table holds no
// text under it.
std::optional<std::string_view> FindString(std::int32_t id);

// The text of a number a peer asks for; a number without a text raises the
// run-time error kResourceNotFound ("Resource with identifier '<id>' not found").
std::string LoadString(std::int32_t id);

// The text of one of the table's texts; only this library's text ids are
// taken (another service's text of the same number is another text).
// TextId{}, no text, raises kResourceNotFound.
std::string LoadString(platform::texts::glossa::TextId text);

// How many texts the table holds.
std::size_t StringCount();

}  // namespace glossa
