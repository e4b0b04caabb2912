#pragma once
// Reading text that people and scripts write: trims named by what they
// remove, words, quotes, characters and numbers. The interpreter's command
// kit (platform/interp/CommandKit.h) gives these to the command libraries;
// the libraries beneath the interpreter use them from here.
//
// Words used below: a "space" is ' ', a "tab" '\t', the "line ends" '\r' and
// '\n'; "whitespace" is what std::isspace takes in the C locale (space, tab,
// '\n', '\v', '\f', '\r'), whatever locale the program has set. Spaces
// alone: Trim and RTrim (Text.h).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::rt {

// ---- Trimming ----
// Each trim removes its characters from both ends unless its name says
// "Leading" (the start only) or "Trailing" (the end only); a "View" is a view
// into the text, no copy.
std::string TrimSpacesAndTabs(std::string_view text);
std::string_view TrimSpacesAndTabsView(std::string_view text);
std::string_view TrimLeadingSpacesAndTabsView(std::string_view text);
std::string_view TrimTrailingSpacesAndTabsView(std::string_view text);
// The engine's blanks: spaces, tabs and line ends.
std::string TrimSpacesTabsAndLineEnds(std::string_view text);
std::string_view TrimSpacesTabsAndLineEndsView(std::string_view text);
std::string_view TrimTrailingSpacesTabsAndLineEndsView(std::string_view text);
std::string TrimWhitespace(std::string_view text);
std::string_view TrimWhitespaceView(std::string_view text);
std::string_view TrimTrailingSpacesView(std::string_view text);

// ---- Words and quotes ----
// Words between spaces, tabs and line ends; a quoted run ('...' or "...")
// stays one word with its quotes (how the engine reads a statement).
std::vector<std::string> SplitWordsKeepingQuotes(std::string_view text);
// Words between runs of whitespace; quotes are ordinary characters.
std::vector<std::string> SplitAtWhitespace(std::string_view text);
// The first word (as SplitWordsKeepingQuotes) and the trimmed rest.
std::pair<std::string, std::string> FirstWord(std::string_view text);
// The same as views into the text: no copies, however long the rest.
std::pair<std::string_view, std::string_view> FirstWordView(std::string_view text);
// Removes one pair of matching outer quotes ('...' or "...").
std::string Unquote(std::string_view text);
// The text in single quotes.
std::string Quote(std::string_view text);

// ---- Characters ----
// Texts count characters, not bytes: a UTF-8 character of several bytes is
// one. A continuation byte belongs to the character before it, malformed or
// not (Utf8.h judges sequences; this counts what a person sees as typed).
std::size_t CharacterCount(std::string_view text);
// The byte offset at which the character numbered chars (from 0) starts; the
// text's size when it has no more characters.
std::size_t CharacterOffset(std::string_view text, std::size_t chars);

// ---- Numbers ----
// A number in the text, spaces, tabs and line ends around it allowed, a
// leading '+' too; nullopt when it is none (a blank text is none).
std::optional<double> ParseNumber(std::string_view text);
// A number written as it is, with nothing around it and no '+': the whole
// text is a finite number or it is none.
std::optional<double> ParsePlainNumber(std::string_view text);

}  // namespace platform::rt
