// The string table of the text resource library: every number that has a
// text, in ascending order, as the build makes it from the text catalog
// (platform/texts/catalog.tsv, service "glossa"). Texts are stored exactly,
// leading and trailing blanks included. The runs from 541 to 1462 are sizes
// and positions of form controls in twips, written as text.

#include "StringTable.h"

namespace glossa {

const StringEntry kStringTable[] = {
#include "platform/texts/GlossaTexts.inc"
};

const std::size_t kStringTableSize = sizeof(kStringTable) / sizeof(kStringTable[0]);

}  // namespace glossa
