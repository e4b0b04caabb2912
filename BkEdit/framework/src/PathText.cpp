/*
 * Text helpers for backslash paths and for delimited lists. Paths split at the later of the first
 * colon and the last backslash. Most list functions split with a delimiter matched regardless of
 * case, compare items exactly and count positions from 1. They also treat a blank list as having
 * no items and raise an invalid call for a position they refuse.
 */
#include "bkedit/framework/PathText.h"

#include "DatasetFolder.h"
#include "TextUtil.h"
#include "platform/rt/Error.h"

namespace bkedit {

using detail::IsEmptyOrSpaces;
using detail::Trim;

namespace {

// Position (0-based) of the separator before the leaf, npos when there is none.
size_t LeafSeparator(std::string_view path) {
  // So C:\a\b splits after its second backslash, and C:b after the colon.
  size_t colon = path.find(':');
  size_t slash = path.rfind('\\');
  if (colon == std::string_view::npos) return slash;
  if (slash == std::string_view::npos) return colon;
  return std::max(colon, slash);
}

// rt::Split with the delimiter found without regard to case.
std::vector<std::string> SplitIgnoringCase(std::string_view text, std::string_view delimiter) {
  std::vector<std::string> fields;
  if (text.empty()) return fields;
  if (delimiter.empty()) {
    fields.emplace_back(text);
    return fields;
  }
  size_t from = 0;
  for (;;) {
    // "aXbxc" split on "x" gives a, b, c; a trailing delimiter leaves a last empty field.
    size_t at = detail::IFind(text, delimiter, from);
    if (at == std::string_view::npos) break;
    fields.emplace_back(text.substr(from, at - from));
    from = at + delimiter.size();
  }
  fields.emplace_back(text.substr(from));
  return fields;
}

// The fields of a list for the operations that find the delimiter without
// regard to case; no fields for a blank list.
std::vector<std::string> Fields(std::string_view list, std::string_view delimiter) {
  if (IsEmptyOrSpaces(list)) return {};
  return SplitIgnoringCase(list, delimiter);
}

[[noreturn]] void InvalidPosition() { platform::rt::Raise(platform::rt::kInvalidCall); }

}  // namespace

// A path ending in a separator gives an empty leaf.
std::string GetLeafName(std::string_view path) {
  if (IsEmptyOrSpaces(path)) return {};
  size_t sep = LeafSeparator(path);
  return Trim(sep == std::string_view::npos ? path : path.substr(sep + 1));
}

// C:\x gives C:\, D:\a\b gives D:\a and C:x gives C:; a blank path gives an empty string rather
// than raising.
std::string GetParentPath(std::string_view path) {
  if (IsEmptyOrSpaces(path)) return {};
  size_t sep = LeafSeparator(path);
  // A leaf at the first position (a bare name) has no parent.
  if (sep == std::string_view::npos) InvalidPosition();
  // The parent is everything before the separator; a drive root keeps its "\".
  if (path[sep] == '\\' && sep == 2 && path[1] == ':') return std::string(path.substr(0, 3));
  return std::string(path.substr(0, sep));
}

namespace detail {

// Testing for a separator here makes a bare name raise kNoSuchDataset with a message, rather than
// GetParentPath's invalid call.
std::string DatasetFolder(std::string_view path) {
  if (IsEmptyOrSpaces(path) || LeafSeparator(path) == std::string_view::npos)
    throw platform::rt::RuntimeError(platform::rt::kNoSuchDataset,
                                     "'" + std::string(path) + "' names no dataset: it names no folder.", "PathText");
  return GetParentPath(path);
}

}  // namespace detail

// Only the first character is uppercased.
std::string CapitalizeFirst(std::string_view text) {
  std::string r(text);
  if (!r.empty()) r[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(r[0])));
  return r;
}

int ListCount(std::string_view list, std::string_view delimiter) {
  return static_cast<int>(Fields(list, delimiter).size());
}

// A position past the last item, or any position in a blank list, gives an empty string.
std::string ListItem(std::string_view list, int position, std::string_view delimiter) {
  if (position < 1) InvalidPosition();
  auto fields = Fields(list, delimiter);
  if (static_cast<size_t>(position) > fields.size()) return {};
  return fields[position - 1];
}

int ListIndexOf(std::string_view list, std::string_view text, std::string_view delimiter) {
  auto fields = Fields(list, delimiter);
  for (size_t i = 0; i < fields.size(); ++i)
    if (fields[i] == text) return static_cast<int>(i + 1);
  return 0;
}

// Only the first match is replaced, and the rejoined list uses delimiter as passed, whatever case
// the original had.
std::string ListReplaceItem(std::string_view list, std::string_view oldText,
                            std::string_view newText, std::string_view delimiter) {
  if (IsEmptyOrSpaces(list)) return std::string(list);
  auto fields = Fields(list, delimiter);
  for (auto& f : fields) {
    if (f == oldText) {
      f = newText;
      break;
    }
  }
  return platform::rt::Join(fields, delimiter);
}

// Every matching item is dropped.
std::string ListRemoveItem(std::string_view list, std::string_view text,
                           std::string_view delimiter) {
  if (IsEmptyOrSpaces(list)) return std::string(list);
  std::vector<std::string> kept;
  for (auto& f : Fields(list, delimiter))
    if (f != text) kept.push_back(std::move(f));
  return platform::rt::Join(kept, delimiter);
}

std::string ListInsertItem(std::string_view list, std::string_view item,
                           std::string_view delimiter, int position) {
  // Uses rt::Split, not the case-ignoring split. Position 0 appends, and 1 to count+1 inserts
  // before that item, so c at 2 into a,b gives a,c,b.
  auto fields = IsEmptyOrSpaces(list) ? std::vector<std::string>{} : platform::rt::Split(list, delimiter);
  if (position < 0 || static_cast<size_t>(position) > fields.size() + 1) InvalidPosition();
  if (position == 0) {
    if (fields.empty()) return std::string(item);
    return std::string(list) + std::string(delimiter) + std::string(item);
  }
  fields.insert(fields.begin() + (position - 1), std::string(item));
  return platform::rt::Join(fields, delimiter);
}

std::string ListRemoveAt(std::string_view list, int position, std::string_view delimiter) {
  if (position < 0) InvalidPosition();
  if (IsEmptyOrSpaces(list)) return std::string(list);
  auto fields = Fields(list, delimiter);
  // A position past the end returns the list untouched, while 0 returns it rejoined.
  if (static_cast<size_t>(position) > fields.size()) return std::string(list);
  if (position == 0) return platform::rt::Join(fields, delimiter);
  fields.erase(fields.begin() + (position - 1));
  return platform::rt::Join(fields, delimiter);
}

// Trims the caller's text in place. Each separator preceded by another character counts a token,
// and non-empty text after the last separator counts one more: "a,,b" gives 2 and "a," gives 1.
int CountTokens(std::string& text, std::string_view separator) {
  text = Trim(text);
  int count = 0;
  size_t at = 0;  // characters already walked
  while (at < text.size()) {
    size_t found = separator.empty() ? at : text.find(separator, at);
    size_t pos = found == std::string::npos ? 0 : found + 1;  // 1-based, 0 when absent
    if (pos != at + 1) ++count;
    if (pos == 0) break;
    at = pos;
  }
  return count;
}

}  // namespace bkedit
