/*
 * Trims, splits and quotes text, and counts UTF-8 characters. Splitting comes in three forms:
 * SplitAtWhitespace ignores quotes; SplitWordsKeepingQuotes and FirstWordView share QuotedWordEnd,
 * so a quoted run with blanks stays in one word, quotes included; SplitList also splits at commas
 * and unquotes its values through Unquote. ListValue quotes with Quote so that SplitList reads a
 * value back whole. Each function returning std::string copies the view of its companion, and
 * those views point into the caller's text.
 */
#include "platform/rt/TextScan.h"

#include <cmath>

#include "AsciiChars.h"

namespace platform::rt {

namespace {

bool IsTrimmed(char c, TrimChars chars) {
  switch (chars) {
    case TrimChars::kSpaces:
      return c == ' ';
    case TrimChars::kSpacesAndTabs:
      return detail::IsSpaceOrTab(c);
    case TrimChars::kSpacesTabsAndLineEnds:
      return IsSpaceTabOrLineEnd(c);
    case TrimChars::kWhitespace:
      return IsWhitespace(c);
  }
  // Reached only for a value outside the four enumerators, which trims nothing.
  return false;
}

// Where the word that starts at text[i] ends: at a blank outside quotes, or
// at the text's end.
size_t QuotedWordEnd(std::string_view text, size_t i) {
  char quote = 0;
  // A blank ends the word only while no quote is open, and an unclosed quote runs to the end. In
  // `a"b c"d e` from 0, the quote opens at 1 and closes at 5, and the blank at 7 ends the word
  // `a"b c"d`.
  for (; i < text.size() && (quote || !IsSpaceTabOrLineEnd(text[i])); ++i) {
    char c = text[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '\'' || c == '"') {
      quote = c;
    }
  }
  return i;
}

// A UTF-8 continuation byte has the bit pattern 10xxxxxx.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string_view TrimmedView(std::string_view text, TrimChars chars, TrimEnds ends) {
  // kTrailing leaves the front alone and kLeading leaves the back alone; any other value trims
  // both ends. A text made only of trimmed characters becomes empty.
  if (ends != TrimEnds::kTrailing)
    while (!text.empty() && IsTrimmed(text.front(), chars)) text.remove_prefix(1);
  if (ends != TrimEnds::kLeading)
    while (!text.empty() && IsTrimmed(text.back(), chars)) text.remove_suffix(1);
  return text;
}

std::string Trimmed(std::string_view text, TrimChars chars, TrimEnds ends) {
  return std::string(TrimmedView(text, chars, ends));
}

std::vector<std::string> SplitWordsKeepingQuotes(std::string_view text) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsSpaceTabOrLineEnd(text[i])) ++i;
    if (i >= text.size()) break;
    size_t end = QuotedWordEnd(text, i);
    // Quotes stay in the word: `say "a b" c` gives `say`, `"a b"` and `c`.
    words.emplace_back(text.substr(i, end - i));
    i = end;
  }
  return words;
}

std::vector<std::string> SplitAtWhitespace(std::string_view text) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsWhitespace(text[i])) ++i;
    if (i >= text.size()) break;
    size_t b = i;
    while (i < text.size() && !IsWhitespace(text[i])) ++i;
    words.emplace_back(text.substr(b, i - b));
  }
  return words;
}

std::pair<std::string_view, std::string_view> FirstWordView(std::string_view text) {
  std::string_view t = TrimmedView(text, TrimChars::kSpacesTabsAndLineEnds);
  size_t end = QuotedWordEnd(t, 0);
  // Both views point into `text`. Empty or all-blank text gives two empty views.
  return {t.substr(0, end), TrimmedView(t.substr(end), TrimChars::kSpacesTabsAndLineEnds)};
}

std::pair<std::string, std::string> FirstWord(std::string_view text) {
  auto [word, rest] = FirstWordView(text);
  return {std::string(word), std::string(rest)};
}

std::string Unquote(std::string_view text) {
  // Only a text of two or more bytes that starts and ends with the same quote is unquoted; `'`,
  // `'x"` and `x` come back unchanged.
  if (text.size() < 2 || (text.front() != '\'' && text.front() != '"') || text.back() != text.front())
    return std::string(text);
  const char quote = text.front();
  std::string_view inner = text.substr(1, text.size() - 2);
  std::string out;
  out.reserve(inner.size());
  for (size_t i = 0; i < inner.size(); ++i) {
    out += inner[i];
    // A doubled quote inside becomes one: `'it''s'` gives `it's`. A lone quote inside is kept as
    // it stands.
    if (inner[i] == quote && i + 1 < inner.size() && inner[i + 1] == quote) ++i;
  }
  return out;
}

std::string Quote(std::string_view text) {
  const bool single = text.find('\'') != std::string_view::npos;
  // Single quotes are used when the text has none; double quotes when it has single but no double
  // quotes; otherwise single quotes with each single doubled, so `it's "x"` becomes `'it''s "x"'`,
  // which Unquote reverses.
  if (!single) return "'" + std::string(text) + "'";
  if (text.find('"') == std::string_view::npos) return "\"" + std::string(text) + "\"";
  std::string out = "'";
  for (char c : text) {
    out += c;
    if (c == '\'') out += c;
  }
  return out + "'";
}

std::string ListValue(std::string_view value) {
  // An empty value, or one with a blank, comma or quote, is quoted so that SplitList gives it back
  // as one value; empty becomes `''`.
  if (!value.empty() && value.find_first_of(" \t\r\n,'\"") == std::string_view::npos) return std::string(value);
  return Quote(value);
}

std::vector<std::string> SplitList(std::string_view list) {
  std::vector<std::string> values;
  auto separates = [](char c) { return IsSpaceTabOrLineEnd(c) || c == ','; };
  const size_t n = list.size();
  size_t i = 0;
  while (i < n) {
    while (i < n && separates(list[i])) ++i;
    if (i >= n) break;
    const size_t b = i;
    if (list[i] == '\'' || list[i] == '"') {
      // A quoted value: up to the same quote where the value ends, a doubled
      // one inside being a character of it.
      const char quote = list[i];
      size_t j = i + 1;
      while (j < n) {
        if (list[j] == quote) {
          if (j + 1 < n && list[j + 1] == quote) {
            j += 2;
            continue;
          }
          // A quote closes the value only before the end or a separator. In `'a'b,c` no quote
          // closes, so `'a'b` is read below as a plain value, quotes included, then `c`.
          if (j + 1 == n || separates(list[j + 1])) break;
        }
        ++j;
      }
      // A closing quote was found; an unclosed quoted value falls through to the plain reading.
      if (j < n) {
        values.push_back(Unquote(list.substr(b, j + 1 - b)));
        i = j + 1;
        continue;
      }
    }
    // A plain value: any quote in it is a character.
    while (i < n && !separates(list[i])) ++i;
    values.emplace_back(list.substr(b, i - b));
  }
  return values;
}

size_t CharacterCount(std::string_view text) {
  size_t n = 0;
  for (size_t i = 0; i < text.size(); ++i)
    if (!IsContinuation(text[i]) || i == 0) ++n;
  return n;
}

size_t CharacterOffset(std::string_view text, size_t chars) {
  size_t i = 0;
  // Each step passes one lead byte and its continuation bytes; the result is clamped to the text's
  // size. For "aéb" and 2 characters the offset is 3.
  for (size_t n = 0; n < chars && i < text.size(); ++n) {
    ++i;
    while (i < text.size() && IsContinuation(text[i])) ++i;
  }
  return i;
}

}  // namespace platform::rt
