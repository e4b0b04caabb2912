/*
 * Text helpers over whole strings, delimited lists and TextList vectors. TextAfter and TextBefore
 * cut at the first marker, while the list functions count fields from 1 and rewrite TextList items
 * in place, returning the same list. SplitPieces is the one splitter behind SplitTrimmed,
 * SplitQuotedList and ParseItemList, and FindItemInList looks names up in what ParseItemList
 * returns.
 */
#include "bkedit/framework/TextOps.h"

#include "TextUtil.h"
#include "bkedit/framework/PathText.h"
#include "platform/rt/Error.h"

namespace bkedit {

using detail::Trim;

// Cuts at the first occurrence only: "a=b=c" with "=" gives "b=c". An empty marker is found at 0
// and yields the whole text.
std::optional<std::string> TextAfter(std::string_view text, std::string_view marker) {
  size_t at = text.find(marker);
  if (at == std::string_view::npos) return std::nullopt;
  return std::string(text.substr(at + marker.size()));
}

// Also the first occurrence: "a=b=c" with "=" gives "a". An empty marker yields an empty string.
std::optional<std::string> TextBefore(std::string_view text, std::string_view marker) {
  size_t at = text.find(marker);
  if (at == std::string_view::npos) return std::nullopt;
  return std::string(text.substr(0, at));
}

// Drops the last "."-delimited item; a name with no dot has fewer than two items and comes back
// unchanged.
std::string StripExtension(std::string_view name) {
  int n = ListCount(name, ".");
  if (n < 2) return std::string(name);
  return ListRemoveAt(name, n, ".");
}

// n counts from 1; zero, negatives and numbers past the last word give no word.
std::optional<std::string> GetWordAt(int n, std::string_view text) {
  auto words = platform::rt::Split(text, " ");
  if (n < 1 || static_cast<size_t>(n) > words.size()) return std::nullopt;
  return words[n - 1];
}

// n outside 1 to size raises subscript-out-of-range and leaves the list untouched. The kept item
// is copied out first because assign replaces the contents it lives in.
TextList& KeepOnlyItem(TextList& items, int n) {
  if (n < 1 || static_cast<size_t>(n) > items.size())
    platform::rt::Raise(platform::rt::kSubscriptOutOfRange);
  std::string kept = items[n - 1];
  items.assign(1, std::move(kept));
  return items;
}

// The list is replaced only after every item has been rebuilt with ListInsertItem.
TextList& PrefixListItems(TextList& items, std::string_view field, int n,
                          std::string_view delimiter) {
  TextList rewritten;
  rewritten.reserve(items.size());
  for (const auto& entry : items) rewritten.push_back(ListInsertItem(entry, field, delimiter, n));
  items = std::move(rewritten);
  return items;
}

// Only entries whose n-th field equals oldText exactly, case included, are rebuilt; others are
// kept as they are. For "a,b,c" with n 2, oldText "b", newText "x" and ",", the loop builds
// ",a,x,c", and dropping the leading comma gives "a,x,c".
TextList& ReplaceFieldInListItems(TextList& items, std::string_view oldText,
                                  std::string_view newText, int n,
                                  std::string_view delimiter) {
  TextList rewritten;
  rewritten.reserve(items.size());
  for (const auto& entry : items) {
    if (ListItem(entry, n, delimiter) != oldText) {
      rewritten.push_back(entry);
      continue;
    }
    std::string built;
    for (int k = 1; k < n; ++k) built += std::string(delimiter) + ListItem(entry, k, delimiter);
    built += std::string(delimiter) + std::string(newText);
    int count = ListCount(entry, delimiter);
    for (int k = n + 1; k <= count; ++k)
      built += std::string(delimiter) + ListItem(entry, k, delimiter);
    // Every field was put after a delimiter: the first one does not belong
    // before the first field (with the blank delimiter, leading blanks go).
    if (!detail::IsEmptyOrSpaces(delimiter) && detail::StartsWith(built, delimiter))
      built.erase(0, delimiter.size());
    rewritten.push_back(detail::LTrim(built));
  }
  items = std::move(rewritten);
  return items;
}

namespace {

bool IsDelimiter(char c, std::string_view delimiters) {
  return delimiters.find(c) != std::string_view::npos;
}

// Walks the whole text once. A delimiter (outside a quoted stretch when quotes
// are honoured) ends the current piece; the part of the working copy consumed
// by a piece is blanked so the next piece starts after it.
std::vector<std::string> SplitPieces(std::string_view text, std::string_view delimiters,
                                     bool quotes) {
  std::string copy(text);
  // Never empty: its last element is the piece being gathered.
  std::vector<std::string> pieces(1);
  size_t open = std::string::npos;  // position of an opening quote
  for (size_t p = 0; p < copy.size(); ++p) {
    char c = copy[p];
    // Both quotes of a pair are blanked in the working copy, so quotes never reach the output and
    // delimiters between them are ignored. A quote left unclosed turns splitting off for the rest
    // of the text.
    if (quotes && c == '\'') {
      if (open == std::string::npos) {
        open = p;
      } else {
        copy[open] = ' ';
        copy[p] = ' ';
        open = std::string::npos;
      }
      continue;
    }
    if (open != std::string::npos || !IsDelimiter(c, delimiters)) continue;
    // The piece runs from the start of the copy, whose consumed part is blank, up to and including
    // the delimiter, which the final loop removes. Trim leaves nothing only for a space delimiter
    // after blanks; such a piece is not closed, so a run of spaces counts as one delimiter.
    std::string piece = Trim(std::string_view(copy).substr(0, p + 1));
    pieces.back() = piece;
    if (!piece.empty()) {
      std::fill(copy.begin(), copy.begin() + static_cast<long>(p) + 1, ' ');
      pieces.emplace_back();
    }
  }
  pieces.back() = Trim(copy);
  // A delimiter that ends the text closes the last piece; nothing follows it.
  if (pieces.size() > 1 && pieces.back().empty()) pieces.pop_back();
  // With quotes and ",", "'a b',c" first yields "a b," and "c", and this loop strips the comma to
  // give {"a b", "c"}.
  for (auto& piece : pieces) {
    if (!piece.empty() && IsDelimiter(piece.back(), delimiters)) {
      piece.back() = ' ';
      piece = Trim(piece);
    }
  }
  return pieces;
}

}  // namespace

std::vector<std::string> SplitTrimmed(std::string_view text, char delimiter) {
  return SplitPieces(text, std::string_view(&delimiter, 1), false);
}

std::vector<std::string> SplitQuotedList(std::string_view text, char delimiter) {
  return SplitPieces(text, std::string_view(&delimiter, 1), true);
}

// Splits on blanks and commas alike, so "a, b" gives {"a", "b"}. Two commas in a row leave an
// empty piece: "a,,b" gives {"a", "", "b"}, which is rebuilt as "'a','b'," and split again to
// {"a", "b"}.
std::vector<std::string> ParseItemList(std::string_view text, bool quote) {
  auto pieces = SplitPieces(text, " ,", true);
  bool hasEmpty = false;
  for (const auto& piece : pieces) hasEmpty = hasEmpty || piece.empty();
  if (hasEmpty) {
    // A "," standing alone: rebuild the list from its non-empty pieces.
    std::string rebuilt;
    for (const auto& piece : pieces)
      if (!piece.empty()) rebuilt += "'" + piece + "',";
    pieces = SplitQuotedList(rebuilt, ',');
    std::erase_if(pieces, [](const std::string& p) { return p.empty(); });
  }
  if (quote)
    for (auto& piece : pieces) piece = "'" + piece + "'";
  return pieces;
}

// Compares in upper case. Returns the 1-based position of a single match, -1 when the name occurs
// more than once ("Roads, rivers, ROADS" for "roads"), and no value when it is absent.
std::optional<int> FindItemInList(std::string_view text, std::string_view name) {
  auto entries = ParseItemList(text);
  std::string wanted = detail::UCase(name);
  int found = 0;
  int position = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (detail::UCase(entries[i]) == wanted) {
      ++found;
      position = static_cast<int>(i + 1);
    }
  }
  if (found == 0) return std::nullopt;
  return found > 1 ? -1 : position;
}

}  // namespace bkedit
