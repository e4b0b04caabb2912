#pragma once
// The command kit: what every command library of the Vmac engine shares, so
// that no library keeps a copy of its own. Text helpers (each trim, split and
// number reading named for what it does), argument and usage handling,
// dataset lookup and the one error type commands throw (docs/vmac.md,
// "Command kit").
//
// Words used below: a "space" is ' ', a "tab" '\t', the "line ends" '\r' and
// '\n'; "whitespace" is what std::isspace takes in the C locale (space, tab,
// '\n', '\v', '\f', '\r'). Case folding touches ASCII letters only.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/interp/VmacEngine.h"
#include "platform/workspace/InfoTable.h"

namespace platform::interp::kit {

// ---- The error type ----
// A command's error: severity 2 with its message (VmacError).
using CommandError = VmacError;

// Runs f; an exception of one of the types Errors becomes a CommandError
// with its message. For library calls whose own errors a command reports as
// its own: AsCommandError<GeometryError, workspace::WorkspaceError>([&] {...}).
template <class... Errors, class F>
auto AsCommandError(F&& f) -> decltype(f());

// ---- Trimming ----
std::string TrimSpaces(std::string_view text);
// The text without the spaces at its end, as a view into it.
std::string_view TrimTrailingSpacesView(std::string_view text);
std::string TrimSpacesAndTabs(std::string_view text);
// The engine's blanks: spaces, tabs and line ends.
std::string TrimSpacesTabsAndLineEnds(std::string_view text);
// The same as a view into the text.
std::string_view TrimSpacesTabsAndLineEndsView(std::string_view text);
std::string TrimWhitespace(std::string_view text);

// ---- Case ----
std::string Lower(std::string_view text);
std::string Upper(std::string_view text);
// Equal but for the case of ASCII letters.
bool SameText(std::string_view a, std::string_view b);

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
// one (a continuation byte belongs to the character before it).
size_t CharacterCount(std::string_view text);
// The byte offset at which the character numbered chars (from 0) starts; the
// text's size when it has no more characters.
size_t CharacterOffset(std::string_view text, size_t chars);

// ---- Numbers ----
// A number in the text, spaces, tabs and line ends around it allowed, a
// leading '+' too; nullopt when it is none (a blank text is none).
std::optional<double> ParseNumber(std::string_view text);
// A number written as it is, with nothing around it and no '+': the whole
// text is a finite number or it is none.
std::optional<double> ParsePlainNumber(std::string_view text);
// A number as a table field holds it: whitespace around it allowed, a
// leading '+' too, and a blank text is 0; nullopt when it is none.
using workspace::ParseNumberBlankAsZero;
// The number in general form: whole numbers without a point, otherwise up to
// 15 significant digits, never an exponent.
std::string FormatNumber(double value);

// ---- Arguments and usage ----
// A CommandError "Usage: <usage>".
[[noreturn]] void UsageError(std::string_view usage);
// UsageError unless the command has from min to max arguments.
void CheckUsage(const CommandCall& call, size_t min, size_t max, std::string_view usage);
// The argument at index i without its quotes; "" when it is absent or "#".
std::string Argument(const CommandCall& call, size_t i);
// The same in lower case: a keyword.
std::string Option(const CommandCall& call, size_t i);
// A CommandError "<what> is not performed by this interpreter".
[[noreturn]] void NotPerformed(std::string_view what);

// ---- Datasets ----
// An existing coverage or grid by the name a user gave (relative to the
// workspace, or a path); CommandError "Coverage <name> does not exist" (or
// "Grid ...") naming it as given here.
std::filesystem::path ExistingCoverage(VmacEngine& engine, std::string_view name);
std::filesystem::path ExistingGrid(VmacEngine& engine, std::string_view name);

// ---- Implementation ----
namespace detail {
template <class F>
auto Translated(F& f) -> decltype(f()) {
  return f();
}
template <class Error, class... Rest, class F>
auto Translated(F& f) -> decltype(f()) {
  try {
    return Translated<Rest...>(f);
  } catch (const Error& e) {
    throw CommandError(e.what());
  }
}
}  // namespace detail

template <class... Errors, class F>
auto AsCommandError(F&& f) -> decltype(f()) {
  return detail::Translated<Errors...>(f);
}

}  // namespace platform::interp::kit
