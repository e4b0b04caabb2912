#pragma once
// The one table of item names that every form and validator taking an item
// name is run through: whether each is taken as it is typed. Letters beyond
// A to Z are letters; names are counted in characters; "#" and "-" are the
// standard items' own ("FNODE#", "ROADS-ID"), and at most 16 of them. An
// item reached through a relate ("OWN//GRP") is taken only by a column whose
// form keeps relates and offers their items.

namespace varnell::testing {

struct ItemNameCase {
  const char* name;
  bool taken;                  // by a column of the items of one table
  bool takenThroughRelates;    // by a column that also offers related items
};

inline constexpr ItemNameCase kItemNameCases[] = {
    {"AREA", true, true},
    {"ÑANDÚ", true, true},
    {"größe", true, true},
    {"Jour", true, true},
    {"ROADS-ID", true, true},
    {"FNODE#", true, true},
    {"_ND_AVG", true, true},
    {"ΠΟΛΗ", true, true},
    {"ÑANDÚÑANDÚÑANDÚÑ", true, true},  // 16 characters in 23 bytes
    {"NAME X", false, false},
    {"A;quit", false, false},
    {"2ND", false, false},
    {"A$B", false, false},
    {"«ÑU»", false, false},
    {"A×B", false, false},
    {"A2345678901234567890123456789012345", false, false},
    {"ñandúgrößeΩαβγδεж", false, false},  // 17 characters
    {"9lives", false, false},
    {"two words", false, false},
    {"co$t", false, false},
    {"OWN//GRP", false, true},
    {"OWN//two words", false, false},
    {"a.b", false, false},
    {"at@x", false, false},
};

}  // namespace varnell::testing
