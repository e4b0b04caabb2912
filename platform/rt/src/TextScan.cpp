#include "platform/rt/TextScan.h"

#include <charconv>
#include <cmath>

#include "AsciiChars.h"

namespace platform::rt {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
// std::isspace in the C locale, whatever locale the program has set.
bool IsWhitespace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

template <class IsTrimmed>
std::string_view LeadingTrimmedView(std::string_view text, IsTrimmed trimmed) {
  while (!text.empty() && trimmed(text.front())) text.remove_prefix(1);
  return text;
}

template <class IsTrimmed>
std::string_view TrailingTrimmedView(std::string_view text, IsTrimmed trimmed) {
  while (!text.empty() && trimmed(text.back())) text.remove_suffix(1);
  return text;
}

template <class IsTrimmed>
std::string_view TrimmedView(std::string_view text, IsTrimmed trimmed) {
  return TrailingTrimmedView(LeadingTrimmedView(text, trimmed), trimmed);
}

// Where the word that starts at text[i] ends: at a blank outside quotes, or
// at the text's end.
size_t QuotedWordEnd(std::string_view text, size_t i) {
  char quote = 0;
  for (; i < text.size() && (quote || !IsBlank(text[i])); ++i) {
    char c = text[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '\'' || c == '"') {
      quote = c;
    }
  }
  return i;
}

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string_view TrimTrailingSpacesView(std::string_view text) {
  return TrailingTrimmedView(text, [](char c) { return c == ' '; });
}
std::string TrimSpacesAndTabs(std::string_view text) { return std::string(TrimmedView(text, detail::IsSpaceOrTab)); }
std::string_view TrimSpacesAndTabsView(std::string_view text) { return TrimmedView(text, detail::IsSpaceOrTab); }
std::string_view TrimLeadingSpacesAndTabsView(std::string_view text) {
  return LeadingTrimmedView(text, detail::IsSpaceOrTab);
}
std::string_view TrimTrailingSpacesAndTabsView(std::string_view text) {
  return TrailingTrimmedView(text, detail::IsSpaceOrTab);
}
std::string TrimSpacesTabsAndLineEnds(std::string_view text) { return std::string(TrimmedView(text, IsBlank)); }
std::string_view TrimSpacesTabsAndLineEndsView(std::string_view text) { return TrimmedView(text, IsBlank); }
std::string_view TrimTrailingSpacesTabsAndLineEndsView(std::string_view text) { return TrailingTrimmedView(text, IsBlank); }
std::string TrimWhitespace(std::string_view text) { return std::string(TrimmedView(text, IsWhitespace)); }
std::string_view TrimWhitespaceView(std::string_view text) { return TrimmedView(text, IsWhitespace); }

std::vector<std::string> SplitWordsKeepingQuotes(std::string_view text) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    if (i >= text.size()) break;
    size_t end = QuotedWordEnd(text, i);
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
  std::string_view t = TrimSpacesTabsAndLineEndsView(text);
  size_t end = QuotedWordEnd(t, 0);
  return {t.substr(0, end), TrimSpacesTabsAndLineEndsView(t.substr(end))};
}

std::pair<std::string, std::string> FirstWord(std::string_view text) {
  auto [word, rest] = FirstWordView(text);
  return {std::string(word), std::string(rest)};
}

std::string Unquote(std::string_view text) {
  if (text.size() >= 2 && (text.front() == '\'' || text.front() == '"') && text.back() == text.front())
    return std::string(text.substr(1, text.size() - 2));
  return std::string(text);
}

std::string Quote(std::string_view text) { return "'" + std::string(text) + "'"; }

size_t CharacterCount(std::string_view text) {
  size_t n = 0;
  for (size_t i = 0; i < text.size(); ++i)
    if (!IsContinuation(text[i]) || i == 0) ++n;
  return n;
}

size_t CharacterOffset(std::string_view text, size_t chars) {
  size_t i = 0;
  for (size_t n = 0; n < chars && i < text.size(); ++n) {
    ++i;
    while (i < text.size() && IsContinuation(text[i])) ++i;
  }
  return i;
}

std::optional<double> ParseNumber(std::string_view text) {
  std::string_view t = TrimSpacesTabsAndLineEndsView(text);
  if (!t.empty() && t[0] == '+') t.remove_prefix(1);
  if (t.empty() || t[0] == '+') return std::nullopt;
  double v = 0;
  auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (ec != std::errc() || ptr != t.data() + t.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<double> ParsePlainNumber(std::string_view text) {
  double v = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace platform::rt
