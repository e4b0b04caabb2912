#pragma once
// The rows of the string table, sorted by number (StringTable.cpp).

#include <cstddef>
#include <cstdint>

namespace glossa {

struct StringEntry {
  std::int32_t id;
  const char* text;
};

extern const StringEntry kStringTable[];
extern const std::size_t kStringTableSize;

}  // namespace glossa
