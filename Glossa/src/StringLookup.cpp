/*
 * Looks texts up by number in kStringTable with a binary search, which relies on the table being
 * sorted by ascending id. FindString reports a miss as nullopt. Both LoadString overloads turn a
 * miss into a ResourceNotFound error that names the library.
 */
#include "glossa/StringTable.h"

#include <algorithm>

#include "StringTable.h"
#include "platform/rt/Error.h"

namespace glossa {

std::optional<std::string_view> FindString(std::int32_t id) {
  const StringEntry* end = kStringTable + kStringTableSize;
  const StringEntry* row = std::lower_bound(
      kStringTable, end, id, [](const StringEntry& e, std::int32_t n) { return e.id < n; });
  // lower_bound stops at the first id that is not below the one asked for. A different id there,
  // or the end of the table, means the number has no text.
  if (row == end || row->id != id) return std::nullopt;
  return std::string_view(row->text);
}

std::string LoadString(std::int32_t id) {
  if (auto text = FindString(id)) return std::string(*text);
  throw platform::rt::ResourceNotFound(id, "Glossa");
}

std::string LoadString(platform::texts::glossa::TextId text) { return LoadString(text.Number()); }

std::size_t StringCount() { return kStringTableSize; }

}  // namespace glossa
