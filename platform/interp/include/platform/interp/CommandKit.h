#pragma once
// The command kit: what every command library of the Vmac engine shares, so
// that no library keeps a copy of its own. Text helpers (each split and number
// reading named for what it does), argument and usage handling,
// dataset lookup and the one error type commands throw (docs/vmac.md,
// "Command kit"). The text helpers that need no engine live in the runtime
// library (platform/rt/TextScan.h), so that the libraries beneath the
// interpreter read text the same way.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/interp/ExpressionLimits.h"
#include "platform/interp/VmacEngine.h"
#include "platform/rt/Numbers.h"
#include "platform/rt/Text.h"
#include "platform/rt/TextScan.h"
#include "platform/workspace/Table.h"
#include "vmacnames/VmacNames.h"

namespace platform::interp::kit {

// ---- The error type ----
// A command's error: severity 2 with its message (VmacError).
using CommandError = VmacError;

// Runs f; an exception of one of the types Errors becomes a CommandError
// with its message. For library calls whose own errors a command reports as
// its own: AsCommandError<GeometryError, workspace::WorkspaceError>([&] {...}).
template <class... Errors, class F>
auto AsCommandError(F&& f) -> decltype(f());

// ---- Text (platform/rt/TextScan.h and Text.h) ----
// Trimming is the runtime's own, not given here: rt::Trimmed and
// rt::TrimmedView name what they remove (platform/rt/TextScan.h).
using rt::FirstWord;
using rt::FirstWordView;
using rt::ListValue;
using rt::Quote;
using rt::SplitList;
using rt::SplitAtWhitespace;
using rt::SplitWordsKeepingQuotes;
using rt::Unquote;

using rt::CharacterCount;
using rt::CharacterOffset;

// ASCII letters only.
using rt::LCase;
using rt::UCase;
// Equal but for the case of ASCII letters.
using rt::SameText;

// ---- Numbers (platform/rt/Numbers.h) ----
// Commands, scripts and the engine's variables hold numbers as file text:
// "." whatever the locale. Read with ReadFileNumber (a blank is none, or 0
// with Blank::kZero, as a table field holds it) or ReadWhole; write with
// PlainDecimal(value, 15): whole numbers without a point, otherwise up to 15
// significant digits, never an exponent.
using rt::Blank;
using rt::PlainDecimal;
using rt::ReadFileNumber;
using rt::ReadWhole;

// ---- Expressions ----
// kMaxExpressionNesting: platform/interp/ExpressionLimits.h.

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
// Its text, as a refusal test (RefusalTest) answers it.
std::string NotPerformedText(std::string_view what);
// Registers a command the engine does not perform at all: it refuses
// whatever it is given, and its refusal test says so ("<WORD> is not
// performed by this interpreter").
void RegisterNotPerformed(VmacEngine& engine, std::string_view word);
// The refusal of the engine's list for the command with these options
// (VmacEngine::Refusal) as its CommandError; a command that has a refusal
// test calls it with the options it was given before it does anything, so
// that it refuses exactly what the list says.
void CheckPerformed(const VmacEngine& engine, std::string_view word, const std::vector<std::string>& options);

// ---- What a command writes (WritesTest) ----
// A command that writes nothing in a workspace declares so.
WritesTest WritesNothing();
// The same operand whatever it is given: WritesOperand(2, Act::Makes,
// What::Coverage) for an output coverage third among the arguments.
WritesTest WritesOperand(size_t argument, WrittenOperand::Act act, WrittenOperand::What what);
// A command whose output may be its input: the argument `in` changed in
// place when `out` is absent, "#" or the same name (without regard to
// case), else `out` made.
WritesTest MakesOrChangesInPlace(size_t in, size_t out, WrittenOperand::What what);

// ---- Datasets ----
// An existing coverage or grid by the name a user gave (relative to the
// workspace, or a path); CommandError "Coverage <name> does not exist" (or
// "Grid ...") naming it as given here.
std::filesystem::path ExistingCoverage(VmacEngine& engine, std::string_view name);
std::filesystem::path ExistingGrid(VmacEngine& engine, std::string_view name);
// The name of a new dataset or item by the one rule of names
// (vmacnames::NewNameProblem); CommandError with its message.
void CheckNewName(vmacnames::NameKind kind, std::string_view name);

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
