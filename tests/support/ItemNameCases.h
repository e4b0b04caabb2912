#pragma once
// The one table of item names that every form and validator taking an item
// name is run through: whether each is taken as it is typed. Letters beyond
// A to Z are letters; names are counted in characters; "#" and "-" are the
// standard items' own ("FNODE#", "ROADS-ID").

namespace varnell::testing {

struct ItemNameCase {
  const char* name;
  bool taken;
};

inline constexpr ItemNameCase kItemNameCases[] = {
    {"AREA", true},
    {"ÑANDÚ", true},
    {"größe", true},
    {"Jour", true},
    {"ROADS-ID", true},
    {"FNODE#", true},
    {"_ND_AVG", true},
    {"ΠΟΛΗ", true},
    {"ÑANDÚÑANDÚÑANDÚÑ", true},  // 16 characters in 23 bytes
    {"NAME X", false},
    {"A;quit", false},
    {"2ND", false},
    {"A$B", false},
    {"«ÑU»", false},
    {"A×B", false},
    {"A2345678901234567890123456789012345", false},
};

}  // namespace varnell::testing
