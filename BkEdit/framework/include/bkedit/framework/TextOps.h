#pragma once
// Small text operations: markers, extensions, words, the rewriting of lists of
// argument rows, and the splitters that turn a text into trimmed pieces.
//
// A list of rows is a vector of texts whose fields are separated by one
// delimiter (the argument rows of a batch grid, separated by blanks). The
// rewriting operations change it in place, keep the order of its entries and
// return it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bkedit {

using TextList = std::vector<std::string>;

// The text after / before the first occurrence of the marker (exact case);
// nullopt when the marker does not occur.
std::optional<std::string> TextAfter(std::string_view text, std::string_view marker);
std::optional<std::string> TextBefore(std::string_view text, std::string_view marker);

// The name without its last "."-separated field ("a.b.c" -> "a.b").
std::string StripExtension(std::string_view name);

// Word n (from 1) of the text split at single blanks; nullopt outside the words.
std::optional<std::string> GetWordAt(int n, std::string_view text);

// Keeps only entry n (from 1). An n outside the list is run-time error 9 and
// leaves the list unchanged.
TextList& KeepOnlyItem(TextList& items, int n);

// Inserts the field text at position n of every entry (0 appends).
TextList& PrefixListItems(TextList& items, std::string_view field, int n,
                          std::string_view delimiter);

// In every entry whose field n equals oldText (exact case), field n becomes
// newText; other entries stay as they are.
TextList& ReplaceFieldInListItems(TextList& items, std::string_view oldText,
                                  std::string_view newText, int n,
                                  std::string_view delimiter);

// Splits at the delimiter into trimmed pieces. With a blank delimiter runs of
// blanks make no empty pieces; with another delimiter two delimiters in a row
// make an empty piece. A delimiter that ends the text closes the last piece.
// An empty text gives one empty piece.
std::vector<std::string> SplitTrimmed(std::string_view text, char delimiter);

// As SplitTrimmed, honouring single quotes: a delimiter inside a quoted
// stretch does not split, and the quotes of a closed stretch are removed.
std::vector<std::string> SplitQuotedList(std::string_view text, char delimiter);

// The entries of an item list separated by blanks or "," (outside single
// quotes), without empty entries; with `quote` every entry is enclosed in "'".
std::vector<std::string> ParseItemList(std::string_view text, bool quote = false);

// The position (from 1) of the name among the entries of the item list,
// compared without regard to case; -1 when it occurs more than once; nullopt
// when it does not occur.
std::optional<int> FindItemInList(std::string_view text, std::string_view name);

}  // namespace bkedit
