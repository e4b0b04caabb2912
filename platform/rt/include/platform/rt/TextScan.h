#pragma once
// Reading text that people and scripts write: a trim that says what it
// removes, words, quotes and characters. The interpreter's command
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
// The one trim of text read from people, scripts and files (Trim, LTrim and
// RTrim in Text.h are the runtime's own, spaces only). What it removes, each
// set holding the one before:
enum class TrimChars {
  kSpaces,                 // ' '
  kSpacesAndTabs,          // and '\t'
  kSpacesTabsAndLineEnds,  // and '\r', '\n': the engine's blanks
  kWhitespace,             // and '\v', '\f': what std::isspace takes in the C locale
};
// Where it removes them.
enum class TrimEnds { kBoth, kLeading, kTrailing };
// A view into the text, no copy.
std::string_view TrimmedView(std::string_view text, TrimChars chars, TrimEnds ends = TrimEnds::kBoth);
// The same text, copied.
std::string Trimmed(std::string_view text, TrimChars chars, TrimEnds ends = TrimEnds::kBoth);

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
// One rule quotes a value into a list or a command line and reads it back,
// so that every value, whatever it holds, comes back whole and unchanged:
// - Quote puts the value in single quotes, or in double quotes when it holds
//   a single one ("it's"); one holding both kinds goes in single quotes with
//   each single quote doubled ('it''s "x"').
// - Unquote removes one pair of matching outer quotes ('...' or "..."), a
//   doubled quote of that kind inside becoming one; any other text stays.
// - ListValue is the value as it stands when it is one plain word (not
//   empty, no blank, comma or quote), else Quote's.
// - SplitList splits a list at blanks and commas. A value that starts with a
//   quote runs to the same quote followed by a blank, a comma or the end (a
//   doubled quote inside is a character) and is unquoted; any other quote is
//   a character of its value ("o'brien").
std::string Unquote(std::string_view text);
std::string Quote(std::string_view text);
std::string ListValue(std::string_view value);
std::vector<std::string> SplitList(std::string_view list);

// ---- Characters ----
// The engine's blank: a space, a tab or a line end.
inline bool IsSpaceTabOrLineEnd(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
// Whitespace: std::isspace in the C locale, whatever locale the program has set.
inline bool IsWhitespace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
// Texts count characters, not bytes: a UTF-8 character of several bytes is
// one. A continuation byte belongs to the character before it, malformed or
// not (Utf8.h judges sequences; this counts what a person sees as typed).
std::size_t CharacterCount(std::string_view text);
// The byte offset at which the character numbered chars (from 0) starts; the
// text's size when it has no more characters.
std::size_t CharacterOffset(std::string_view text, std::size_t chars);

// Numbers in text are read by platform/rt/Numbers.h (ReadFileNumber,
// ReadTypedNumber, ReadWhole).

}  // namespace platform::rt
