#pragma once
// Path and delimited-list text helpers shared by every part of the tool library.
//
// Paths are Windows-form texts ("C:\work\roads", "\\server\share\roads",
// "C:roads"). A delimited list is one text whose fields are separated by a
// delimiter text; fields are numbered from 1 and empty fields count
// ("a;;b" has three fields). A list that is empty or blanks only has no fields.
// A text is split into its fields and joined back by platform/rt/Text.h's
// Split and Join.

#include <string>
#include <string_view>
#include <vector>

#include "platform/rt/Text.h"

namespace bkedit {

// The path's last element: the text after the later of the first ":" and the
// last "\", trimmed of blanks. "" for a blank path.
std::string GetLeafName(std::string_view path);

// The path without its leaf and the separator before it; a drive root keeps
// its "\" ("C:\roads" -> "C:\", "C:\work\" -> "C:\work"). "" for a blank path
// and for "\roads". A bare name has no parent: run-time error 5.
std::string GetParentPath(std::string_view path);

// The first character upper-cased, the rest unchanged.
std::string CapitalizeFirst(std::string_view text);

// The number of fields; 0 for a blank list. The delimiter is found without
// regard to letter case, as in the other list operations below (except
// ListInsertItem).
int ListCount(std::string_view list, std::string_view delimiter);

// The field at a position (from 1); "" past the last field or for a blank list.
// A position below 1 is run-time error 5.
std::string ListItem(std::string_view list, int position, std::string_view delimiter);

// The position of the first field equal to the text (exact case); 0 when none.
int ListIndexOf(std::string_view list, std::string_view text, std::string_view delimiter);

// The list with its first field equal to oldText replaced by newText.
std::string ListReplaceItem(std::string_view list, std::string_view oldText,
                            std::string_view newText, std::string_view delimiter);

// The list without every field equal to the text; "" when no field is left.
std::string ListRemoveItem(std::string_view list, std::string_view text,
                           std::string_view delimiter);

// The list with the item as its field at the position; position 0 appends.
// A position outside 0 .. count + 1 is run-time error 5.
std::string ListInsertItem(std::string_view list, std::string_view item,
                           std::string_view delimiter, int position);

// The list without the field at the position; a position past the last field
// (or 0) leaves the list as it is. A negative position is run-time error 5.
std::string ListRemoveAt(std::string_view list, int position, std::string_view delimiter);

// The number of non-empty stretches between separators. The text is trimmed,
// also in the caller's variable.
int CountTokens(std::string& text, std::string_view separator);

}  // namespace bkedit
