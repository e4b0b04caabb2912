/*
 * Shared helpers for command handlers. They check how many arguments a call has, read an argument
 * or option with its quotes removed and a lone "#" taken as empty, and turn usage problems,
 * commands this interpreter does not perform and refusals into CommandError. They also find an
 * existing coverage or grid and check a proposed new name. The WritesTest builders return
 * functions that, given a call's raw arguments, say which operand a command makes or changes.
 * VmacEngine::Writes looks up the test registered for a command word and runs it.
 */
#include "platform/interp/CommandKit.h"

#include "platform/rt/CaseFold.h"
#include "platform/rt/Numbers.h"
#include "platform/rt/Text.h"
#include "platform/workspace/Workspace.h"

namespace platform::interp::kit {

void UsageError(std::string_view usage) { throw CommandError("Usage: " + std::string(usage)); }

// Both bounds are inclusive. For example, min 1 and max 2 accept one or two arguments, and zero or
// three arguments throw the usage text.
void CheckUsage(const CommandCall& call, size_t min, size_t max, std::string_view usage) {
  if (call.args.size() < min || call.args.size() > max) UsageError(usage);
}

// An index past the end gives an empty string instead of throwing. A missing optional argument
// therefore reads the same as an explicit "#".
std::string Argument(const CommandCall& call, size_t i) {
  if (i >= call.args.size()) return "";
  std::string v = Unquote(call.args[i]);
  return v == "#" ? "" : v;
}

std::string Option(const CommandCall& call, size_t i) { return LCase(Argument(call, i)); }

void NotPerformed(std::string_view what) { throw CommandError(NotPerformedText(what)); }

std::string NotPerformedText(std::string_view what) { return std::string(what) + " is not performed by this interpreter"; }

// The command is registered with two functions that give the same text. The handler throws it when
// the command runs, and the refusal function returns it so the command can be refused up front.
// The command is declared to write nothing.
void RegisterNotPerformed(VmacEngine& engine, std::string_view word) {
  const std::string upper = UCase(word);
  engine.RegisterCommand(
      word, [upper](VmacEngine&, const CommandCall&) { NotPerformed(upper); },
      [upper](const std::vector<std::string>&) -> std::optional<std::string> { return NotPerformedText(upper); },
      WritesNothing());
}

WritesTest WritesNothing() {
  return [](const std::vector<std::string>&) { return std::vector<WrittenOperand>(); };
}

WritesTest WritesOperand(size_t argument, WrittenOperand::Act act, WrittenOperand::What what) {
  return [operand = WrittenOperand{argument, act, what}](const std::vector<std::string>&) {
    return std::vector<WrittenOperand>{operand};
  };
}

// An output that is absent, "#" or the same name as the input (ignoring case) means the input is
// changed in place. For example, {"roads", "ROADS"} gives Changes on operand 0, while {"roads",
// "roads2"} gives Makes on operand 1.
WritesTest MakesOrChangesInPlace(size_t in, size_t out, WrittenOperand::What what) {
  return [in, out, what](const std::vector<std::string>& args) {
    const std::string output = out < args.size() ? Unquote(args[out]) : "";
    if (output.empty() || output == "#" || (in < args.size() && rt::FoldCase(output) == rt::FoldCase(Unquote(args[in]))))
      return std::vector<WrittenOperand>{{in, WrittenOperand::Act::Changes, what}};
    return std::vector<WrittenOperand>{{out, WrittenOperand::Act::Makes, what}};
  };
}

void CheckPerformed(const VmacEngine& engine, std::string_view word, const std::vector<std::string>& options) {
  if (auto why = engine.Refusal(word, options)) throw CommandError(*why);
}

namespace {
// The name is resolved through the engine to a folder and a name within it, then looked up in that
// folder's workspace. The error message uses the name as the caller gave it.
std::filesystem::path Existing(VmacEngine& engine, std::string_view name, bool grid) {
  auto where = engine.Locate(name);
  workspace::Workspace ws(where.folder);
  auto path = grid ? ws.FindGrid(where.name) : ws.FindCoverage(where.name);
  if (!path) throw CommandError((grid ? "Grid " : "Coverage ") + std::string(name) + " does not exist");
  return *path;
}
}  // namespace

std::filesystem::path ExistingCoverage(VmacEngine& engine, std::string_view name) { return Existing(engine, name, false); }
std::filesystem::path ExistingGrid(VmacEngine& engine, std::string_view name) { return Existing(engine, name, true); }

void CheckNewName(vmacnames::NameKind kind, std::string_view name) {
  if (auto why = vmacnames::NewNameProblem(kind, name)) throw CommandError(*why);
}

}  // namespace platform::interp::kit

namespace platform::interp {

// What a command declared it writes, beside the kit's forms of a declaration.
std::optional<std::vector<WrittenOperand>> VmacEngine::Writes(std::string_view word,
                                                              const std::vector<std::string>& args) const {
  // The key is trimmed and lower-cased, so " Clip\n" finds "clip". A word that is not registered,
  // or whose test is empty, gives nullopt. This keeps it apart from WritesNothing, which returns
  // an empty vector.
  auto it = writes_.find(rt::LCase(rt::Trimmed(word, rt::TrimChars::kSpacesTabsAndLineEnds)));
  if (it == writes_.end() || !it->second) return std::nullopt;
  return it->second(args);
}

}  // namespace platform::interp
