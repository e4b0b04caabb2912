#pragma once
// Texts by number from the host's string service. The numbers have names,
// texts::kName, made by the build from the text catalog
// (platform/texts/catalog.tsv, docs/texts.md): a name the catalog lacks does
// not compile.

#include <cstdint>
#include <string>

#include "platform/texts/TextIds.h"

namespace bkedit {

namespace texts = platform::texts;

// The string service's text of the number (run-time error 326 when it has none).
std::string GetString(int32_t number);
// The same, under the short name of the sources that show many texts.
inline std::string T(int32_t number) { return GetString(number); }

}  // namespace bkedit
