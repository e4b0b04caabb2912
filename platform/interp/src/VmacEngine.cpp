// The Vmac engine's core: statements, variables, directives, the command
// registry, dialogues and the input queue. Bracket functions are in
// VmacFunctions.cpp, &describe, [exists] and the lists in VmacDatasets.cpp.

#include "platform/interp/VmacEngine.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <new>
#include <set>

#include "VmacInternal.h"
#include "VmacText.h"
#include "platform/files/Paths.h"
#include "platform/files/WholeFile.h"
#include "platform/rt/Error.h"
#include "platform/rt/ScopedValue.h"
#include "platform/rt/Settings.h"
#include "platform/rt/Shown.h"
#include "platform/rt/Utf8.h"
#include "platform/workspace/DatasetUpdate.h"
#include "platform/workspace/TextFile.h"
#include "platform/workspace/Workspace.h"
#include "vmacnames/VmacNames.h"

namespace platform::interp {

using rt::FirstWord, rt::FirstWordView, rt::LCase, rt::PlainDecimal, rt::Quote, rt::ReadFileNumber, rt::SameText,
    rt::SplitList, rt::SplitWordsKeepingQuotes, rt::Unquote;
using rt::Trimmed, rt::TrimmedView, rt::TrimChars, rt::TrimEnds;
using vmac::AssignedValue, vmac::Evaluate, vmac::EvaluateCondition, vmac::FindWrittenKeyword, vmac::SplitStatements,
    vmac::StartsWithWrittenKeyword, vmac::kMaxStatementLength;
namespace fs = std::filesystem;

namespace {

constexpr long kMaxSteps = 200000;     // statements per command line
constexpr int kMaxScriptDepth = 32;    // nested &r
// Statements inside statements: &if branches, &do bodies and scripts together.
constexpr int kMaxNesting = 128;
constexpr int kMaxFunctionCalls = 10000;  // [functions] in one statement
constexpr size_t kMaxTextLength = kMaxStatementLength;  // a statement after substitution
constexpr size_t kMaxVariables = 20000;    // in one scope, or global

// Thrown to stop the running line after an error has been reported. An error
// inside a script stops that script; its caller goes on under "&severity
// &error &ignore". A final one (a line without end) stops the whole line.
struct Abort {
  bool final = false;
};
// Thrown to pass over the rest of a dialogue's input line (SkipInputLine).
struct SkipLine {};

bool IsDirective(std::string_view statement, const char* word) {
  return SameText(FirstWordView(statement).first, word);
}

// Position of a keyword word in text (outside quotes and brackets), or npos.
size_t FindKeyword(std::string_view text, const char* keyword) {
  size_t n = std::char_traits<char>::length(keyword);
  char quote = 0;
  int depth = 0;
  for (size_t i = 0; i + n <= text.size(); ++i) {
    char c = text[i];
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == '[') {
      ++depth;
    } else if (c == ']' && depth > 0) {
      --depth;
    } else if (depth == 0 && SameText(text.substr(i, n), keyword) &&
               (i == 0 || text[i - 1] == ' ' || text[i - 1] == '\t') &&
               (i + n == text.size() || text[i + n] == ' ' || text[i + n] == '\t')) {
      return i;
    }
  }
  return std::string::npos;
}

// Whether a statement opens an &do block that runs to a later &end: an &do
// itself, and an &if or &else whose branch is one ("&if c &then &do",
// "&else &do", "&else &if c &then &do").
bool OpensBlock(std::string_view statement) {
  while (true) {
    auto [word, rest] = FirstWordView(statement);
    if (SameText(word, "&do")) return true;
    if (SameText(word, "&else")) {
      statement = rest;
      continue;
    }
    if (!SameText(word, "&if")) return false;
    size_t then = FindKeyword(rest, "&then");
    if (then == std::string_view::npos) return false;
    statement = rest.substr(then + 5);
  }
}

// A byte below the blank (a tab aside) or DEL. No name or command holds one;
// a NUL would cut a name short where the system reads it.
bool IsControl(char c) {
  auto u = static_cast<unsigned char>(c);
  return (u < 0x20 && c != '\t') || u == 0x7f;
}

// Refuses a statement holding a control character, naming where it is; a
// function's result holding one is named with its place in that result, as
// the statement as written holds none.
void RefuseControlCharacters(std::string_view text, std::string_view function = {}) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (!IsControl(text[i])) continue;
    const std::string what =
        " a control character (code " + std::to_string(static_cast<unsigned char>(text[i])) + " at ";
    const std::string place = std::to_string(i + 1) + ")";
    if (function.empty()) throw VmacError("A statement cannot hold" + what + "position " + place);
    throw VmacError("[" + std::string(function) + "] gave a text holding" + what + "its position " + place +
                    ", which a statement cannot hold");
  }
}

// A message names files and datasets as the user does: a Linux path that a
// mapped drive or share holds ("/srv/c/ws/bad/arc.geo", from the workspace
// layer) is given in its Windows form ("C:\ws\bad\arc.geo"). A path starts
// a word and runs to a blank, ":", ",", ";", ")" or a quote; one in single
// quotes is the user's own text and stays as it is.
std::string UserPaths(std::string_view text) {
  auto isStop = [](char c) { return c == ' ' || c == '\t' || c == ':' || c == ',' || c == ';' || c == ')' || c == '"' || c == '\''; };
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    bool starts = text[i] == '/' && (i == 0 || text[i - 1] == ' ' || text[i - 1] == '(' || text[i - 1] == '"' ||
                                     text[i - 1] == '\t');
    if (!starts) {
      out += text[i++];
      continue;
    }
    size_t j = i;
    while (j < text.size() && !isStop(text[j])) ++j;
    std::string token(text.substr(i, j - i));
    std::optional<std::string> shown;
    // A path names something below the root: "/" alone, or before a sign or
    // a parenthesis, is a division in an echoed statement ("FLOW / (CNT - 2)").
    bool names = token.size() >= 2 && (std::isalnum(static_cast<unsigned char>(token[1])) || token[1] == '_' ||
                                       token[1] == '.' || token[1] == '-' || token[1] == '~' ||
                                       static_cast<unsigned char>(token[1]) >= 0x80);
    try {
      if (names) shown = files::DriveMapNow()->Reverse(fs::path(token).lexically_normal());
    } catch (const rt::SettingError&) {  // default: unmapped
      // A drive map that cannot be read maps no path: it is echoed as it is.
    }
    out += shown ? *shown : token;
    i = j;
  }
  return out;
}

bool IsNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '$' || c == '#' || c == '-' ||
         c == ':';
}

}  // namespace

// ---------------------------------------------------------------- state

struct VmacEngine::Impl {
  VmacEngine& engine;
  explicit Impl(VmacEngine& e) : engine(e) {}

  struct Command { CommandHandler handler; RefusalTest refusals; };
  std::map<std::string, Command> commands;
  std::map<std::string, FunctionHandler> functions;
  std::map<std::string, FunctionHandler> shows;
  std::vector<std::string> libraryFailures;

  std::map<std::string, std::string> globals;
  std::vector<Scope> scopes;  // [0] is the command level
  std::deque<std::string> queue;
  std::vector<Sequence*> sequences;
  std::vector<Dialogue*> dialogues;
  CommandResult result;
  long steps = 0;
  int nesting = 0;   // statements running inside one another
  long warnings = 0;  // warnings reported during the line
  int bracketDepth = 0;
  bool skipInputLine = false;
  OpenFiles files;

  Scope& CurrentScope() { return scopes.back(); }
  std::string UnknownCommand(std::string_view word) const {
    std::string text = "Unknown command or not available in this interpreter: " + std::string(word);
    for (const std::string& failure : libraryFailures) text += " (a command library could not be loaded: " + failure + ")";
    return text;
  }

  void Report(int severity, std::string text) {
    if (severity == 1) ++warnings;
    result.severity = std::max(result.severity, severity);
    result.messages.push_back(rt::EscapeControls(text));
  }

  // ---- running statements ----

  bool RunSequence(Sequence& seq) {
    SequenceFrame frame(sequences, &seq);
    while (seq.HasMore())
      if (!RunStatement(seq.Take())) return false;
    return true;
  }

  // Runs one statement; false when it ended the running dialogue.
  bool RunStatement(std::string_view statement) {
    if (++steps > kMaxSteps) {
      Report(2, "Too many statements in one command line (a loop without end?)");
      throw Abort{true};
    }
    rt::ScopedValue nested(nesting, nesting + 1);
    try {
      if (nesting > kMaxNesting) throw VmacError(kNestedTooDeeply);
      return Dispatch(statement);
    } catch (const VmacError& e) {
      Report(2, UserPaths(e.what()));
      if (!CurrentScope().ignoreErrors) throw Abort{};
      return true;
    } catch (const workspace::WorkspaceError& e) {
      Report(2, UserPaths(e.what()));
      if (!CurrentScope().ignoreErrors) throw Abort{};
      return true;
    } catch (const rt::RuntimeError& e) {
      Report(2, UserPaths(e.description()));
      if (!CurrentScope().ignoreErrors) throw Abort{};
      return true;
    } catch (const std::bad_alloc&) {
      Report(2, kOutOfMemory);
      if (!CurrentScope().ignoreErrors) throw Abort{};
      return true;
    } catch (const std::exception& e) {  // boundary: interpreter command
      // Whatever else a command lets out is its error, never the caller's crash.
      Report(2, *e.what() ? UserPaths(e.what()) : "The command failed");
      if (!CurrentScope().ignoreErrors) throw Abort{};
      return true;
    }
  }

  static constexpr const char* kOutOfMemory = "Out of memory: the statement was stopped";
  static constexpr const char* kNestedTooDeeply = "Statements nested too deeply";
  static constexpr const char* kStoppedAfterWarning = "Stopped after a warning (&severity &warning &fail)";

  bool Dispatch(std::string_view raw) {
    bracketDepth = 0;
    std::string_view statement = TrimmedView(raw, TrimChars::kSpacesTabsAndLineEnds);
    if (statement.starts_with("/*")) return true;
    RefuseControlCharacters(statement);
    if (!statement.empty() && statement[0] == '&') {
      if (!dialogues.empty()) dialogues.back()->BeforeDirective(engine, statement);
      return Directive(statement);
    }
    if (!dialogues.empty()) {
      skipInputLine = false;
      SubstitutedText marked = SubstituteMarked(statement);
      RefuseResultAsName(marked, "a statement");
      bool goesOn = dialogues.back()->Statement(engine, marked.Trimmed());
      if (skipInputLine) {
        skipInputLine = false;
        if (goesOn) throw SkipLine{};
      }
      return goesOn;
    }
    if (statement.empty()) return true;
    SubstitutedText marked = SubstituteMarked(statement);
    RefuseResultAsName(marked, "a command");
    const std::string& text = marked.text;
    auto words = marked.Words();
    if (words.empty()) return true;
    CommandCall call;
    call.word = words[0];
    call.args.assign(words.begin() + 1, words.end());
    call.rest = FirstWord(text).second;
    const std::string_view commandWord = FirstWordView(text).first;
    const size_t restAt = static_cast<size_t>(commandWord.data() + commandWord.size() - text.data());
    call.markedRest = marked.Part(restAt, text.size()).Trimmed();
    auto it = commands.find(LCase(call.word));
    if (it == commands.end()) throw VmacError(UnknownCommand(call.word));
    CommandHandler handler = it->second.handler;  // a handler may register commands
    handler(engine, call);
    return true;
  }

  // ---- directives ----

  bool Directive(std::string_view statement) {
    auto [wordView, rest] = FirstWordView(statement);
    std::string word(wordView);
    std::string w = LCase(word);
    // The list is the engine's: a directive not on it is none.
    const auto& known = VmacEngine::DirectiveWords();
    if (std::find(known.begin(), known.end(), w) == known.end()) throw VmacError("Unknown directive " + word);
    if (w == "&if") return If(rest);
    if (w == "&do") return Do(rest);
    if (w == "&else") throw VmacError("&else without &if");
    if (w == "&end") throw VmacError("&end without &do");

    SubstitutedText marked = SubstituteMarked(rest);
    const std::string& text = marked.text;
    if (w == "&sv" || w == "&s" || w == "&set" || w == "&setvar") {
      SetVar(marked);
    } else if (w == "&dv" || w == "&delvar") {
      for (const auto& name : marked.Words()) DeleteVars(name);
    } else if (w == "&type" || w == "&ty") {
      Report(0, text);
    } else if (w == "&r" || w == "&run") {
      RunScript(marked.Words());
    } else if (w == "&args") {
      Args(text);
    } else if (w == "&return") {
      Return(marked);
    } else if (w == "&describe" || w == "&desc") {
      Describe(engine, Trimmed(text, TrimChars::kSpacesTabsAndLineEnds));
    } else if (w == "&sys" || w == "&system") {
      System(engine, marked.Words(), text);
    } else if (w == "&workspace" || w == "&wo") {
      engine.SetWorkspace(Trimmed(text, TrimChars::kSpacesTabsAndLineEnds));
    } else if (w == "&severity") {
      Severity(marked);
    } else if (w == "&fullscreen" || w == "&nopaging" || w == "&echo" || w == "&messages") {
      // Screen and paging settings: output comes back as messages, so there is nothing to set.
    } else {
      throw VmacError("Unknown directive " + word);
    }
    return true;
  }

  // The value is what follows the name and "=", without the blanks written
  // around it; a result keeps its own blanks.
  void SetVar(const SubstitutedText& text) {
    auto [nameView, value] = FirstWordView(text.text);
    std::string name(nameView);
    if (name.empty()) throw VmacError("&sv needs a variable name");
    size_t from = static_cast<size_t>(nameView.data() + nameView.size() - text.text.data());
    const std::string& t = text.text;
    while (from < t.size() && (t[from] == ' ' || t[from] == '\t') && !text.FromResult(from)) ++from;
    if (from < t.size() && t[from] == '=' && !text.FromResult(from)) ++from;
    CheckVariableName(name);
    engine.SetVariable(name, AssignedValue(text.Part(from, text.text.size())));
  }

  static void CheckVariableName(const std::string& name) {
    bool ok = !name.empty() && name.size() <= 128;
    for (char c : name) ok = ok && IsNameChar(c) && c != ':';
    if (!ok || name == ".") throw VmacError("Invalid variable name " + name);
  }

  void DeleteVars(const std::string& pattern) {
    bool global = !pattern.empty() && pattern[0] == '.';
    auto& map = global ? globals : CurrentScope().locals;
    std::string p = LCase(pattern);
    for (auto it = map.begin(); it != map.end();) {
      if (files::MatchesWildcard(p, it->first))
        it = map.erase(it);
      else
        ++it;
    }
  }

  // The settings are keywords: written, never a function's result.
  void Severity(const SubstitutedText& marked) {
    auto words = SplitWordsKeepingQuotes(LCase(marked.text));
    if (marked.AnyFromResult(0, marked.text.size()) || words.size() != 2 || (words[0] != "&error" && words[0] != "&warning") ||
        (words[1] != "&ignore" && words[1] != "&fail"))
      throw VmacError("Usage: &severity &error|&warning &ignore|&fail");
    bool ignore = words[1] == "&ignore";
    if (words[0] == "&error")
      CurrentScope().ignoreErrors = ignore;
    else
      CurrentScope().failOnWarning = !ignore;
  }

  // &if <condition> &then [<statement>] — see docs/vmac.md for how far a branch reaches.
  // The rest of the line is looked at through views, so a long chain of
  // inline &ifs costs time in proportion to its length.
  bool If(std::string_view rest) {
    size_t then = FindKeyword(rest, "&then");
    if (then == std::string::npos) throw VmacError("&if without &then");
    bool condition = EvaluateCondition(SubstituteMarked(rest.substr(0, then)));
    std::string_view inlineThen = TrimmedView(rest.substr(then + 5), TrimChars::kSpacesTabsAndLineEnds);
    Sequence& seq = *sequences.back();
    bool lineForm = !seq.LastEndedLine();
    if (!inlineThen.empty() && !IsDirective(inlineThen, "&if") && !OpensBlock(inlineThen)) {
      // "&then s &else t" in one statement: t is the else-branch. (After an
      // inner "&if" an &else is that &if's own.)
      size_t at = FindKeyword(inlineThen, "&else");
      if (at != std::string_view::npos) {
        std::string_view inlineElse = TrimmedView(inlineThen.substr(at + 5), TrimChars::kSpacesTabsAndLineEnds);
        inlineThen = TrimmedView(inlineThen.substr(0, at), TrimChars::kSpacesTabsAndLineEnds);
        if (inlineThen.empty()) throw VmacError("&then without a statement before &else");
        if (condition) {
          if (!RunStatement(inlineThen)) return false;
          if (OpensBlock(inlineElse)) TakeBlock(seq);  // the block of "&else &do" is not run
        } else if (!inlineElse.empty()) {
          if (!RunStatement(inlineElse)) return false;
        }
        return true;
      }
    }
    if (!inlineThen.empty()) {
      if (condition) {
        if (!RunStatement(inlineThen)) return false;
      } else if (OpensBlock(inlineThen)) {
        TakeBlock(seq);  // the block of "&then &do" is not run
      }
      return Else(condition, lineForm);
    }
    if (lineForm) {
      // The then-branch runs to an &else or to the end of the line.
      if (condition) {
        while (seq.HasMore() && !IsDirective(seq.Peek(), "&else")) {
          if (!RunStatement(seq.Take())) return false;
          if (seq.LastEndedLine()) return true;
        }
      } else {
        while (seq.HasMore() && !IsDirective(seq.Peek(), "&else")) {
          bool nestedIf = IsDirective(seq.Peek(), "&if") && EndsWithThen(seq.Peek());
          SkipOne(seq);
          if (nestedIf) {  // a one-line &if inside owns the rest of the line
            SkipRestOfLine(seq);
            return true;
          }
          if (seq.LastEndedLine()) return true;
        }
      }
      return Else(condition, true);
    }
    // The branch is the next statement (an &do block in scripts).
    if (!seq.HasMore()) return true;
    if (condition) {
      if (!RunOne(seq)) return false;
    } else {
      SkipOne(seq);
    }
    return Else(condition, false);
  }

  // An &else right after an &if's then-branch.
  bool Else(bool condition, bool lineForm) {
    Sequence& seq = *sequences.back();
    if (!seq.HasMore() || !IsDirective(seq.Peek(), "&else")) return true;
    std::string statement = Trimmed(seq.Take(), TrimChars::kSpacesTabsAndLineEnds);
    std::string inlineElse = FirstWord(statement).second;
    bool elseEndedLine = seq.LastEndedLine();
    if (!inlineElse.empty()) {
      if (!condition) {
        if (!RunStatement(inlineElse)) return false;
      } else if (IsDirective(inlineElse, "&if")) {
        // "&else &if": the whole chain is passed over.
        if (SkipThenBranch(seq, inlineElse, elseEndedLine, 0) && !lineForm) SkipElse(seq, 0);
      } else if (OpensBlock(inlineElse)) {
        TakeBlock(seq);
      }
      // "&else &do": the block is the branch; what follows its &end runs either way.
      if (IsDirective(inlineElse, "&do")) return true;
      if (lineForm && !elseEndedLine) return condition ? (SkipRestOfLine(seq), true) : RunRestOfLine(seq);
      return true;
    }
    if (lineForm || !elseEndedLine) {
      if (condition) {
        SkipRestOfLine(seq);
        return true;
      }
      return RunRestOfLine(seq);
    }
    if (!seq.HasMore()) return true;
    if (condition) {
      SkipOne(seq);
      return true;
    }
    return RunOne(seq);
  }

  static bool EndsWithThen(std::string_view statement) {
    auto words = SplitWordsKeepingQuotes(statement);
    return !words.empty() && SameText(words.back(), "&then");
  }

  bool RunRestOfLine(Sequence& seq) {
    while (seq.HasMore()) {
      if (!RunStatement(seq.Take())) return false;
      if (seq.LastEndedLine()) break;
    }
    return true;
  }

  void SkipRestOfLine(Sequence& seq) {
    while (seq.HasMore()) {
      SkipOne(seq);
      if (seq.LastEndedLine()) break;
    }
  }

  // Runs the next statement; an &do takes its whole block with it.
  bool RunOne(Sequence& seq) { return RunStatement(seq.Take()); }

  // Skips the next statement: an &do with its block, an &if with its branches.
  void SkipOne(Sequence& seq, int depth = 0) {
    if (nesting + depth > kMaxNesting) throw VmacError(kNestedTooDeeply);
    std::string statement = seq.Take();
    if (IsDirective(statement, "&do")) {
      TakeBlock(seq);
    } else if (IsDirective(statement, "&if")) {
      if (SkipThenBranch(seq, statement, seq.LastEndedLine(), depth)) SkipElse(seq, depth);
    }
  }

  // Passes over what the then-branch of an &if statement just taken holds
  // beyond the statement itself: the next statement (an &if whose &then ends
  // its line) or the block of "&then &do". True when an &else that follows
  // belongs to this &if.
  bool SkipThenBranch(Sequence& seq, std::string_view ifStatement, bool endedLine, int depth) {
    if (EndsWithThen(ifStatement)) {
      if (!endedLine) return false;  // the one-line form: its caller reads the line
      if (seq.HasMore()) SkipOne(seq, depth + 1);
      return true;
    }
    size_t then = FindKeyword(ifStatement, "&then");
    if (then == std::string_view::npos) return false;
    if (OpensBlock(ifStatement.substr(then + 5))) {
      TakeBlock(seq);
      return true;
    }
    return endedLine;
  }

  // Skips the &else (and its branch) of an &if being skipped; an "&else &if"
  // takes the rest of its chain with it.
  void SkipElse(Sequence& seq, int depth) {
    while (seq.HasMore() && IsDirective(seq.Peek(), "&else")) {
      std::string e = Trimmed(seq.Take(), TrimChars::kSpacesTabsAndLineEnds);
      bool ended = seq.LastEndedLine();
      std::string_view inlineElse = FirstWordView(e).second;
      if (IsDirective(inlineElse, "&if")) {
        if (!SkipThenBranch(seq, inlineElse, ended, depth)) return;
        continue;
      }
      if (OpensBlock(inlineElse))
        TakeBlock(seq);
      else if (inlineElse.empty() && ended && seq.HasMore())
        SkipOne(seq, depth + 1);
      return;
    }
  }

  // The statements of the &do block just taken up to its matching &end (taken).
  Sequence TakeBlock(Sequence& seq) {
    auto block = seq.TakeBlock([](const std::string& s) { return OpensBlock(s); },
                               [](const std::string& s) { return IsDirective(s, "&end"); });
    if (!block) throw VmacError("&do without &end");
    return std::move(*block);
  }

  bool Do(std::string_view rest) {
    Sequence& seq = *sequences.back();
    Sequence block = TakeBlock(seq);
    auto words = SplitWordsKeepingQuotes(rest);
    auto runBody = [&]() {
      if (++steps > kMaxSteps) {
        Report(2, "Too many statements in one command line (a loop without end?)");
        throw Abort{true};
      }
      Sequence body = block;
      body.Rewind();
      return RunSequence(body);
    };
    if (words.empty()) return runBody();
    std::string first = LCase(words[0]);
    if (first == "&while" || first == "&until") {
      std::string condition = FirstWord(rest).second;
      while (true) {
        bool c = EvaluateCondition(SubstituteMarked(condition));
        if (first == "&while" ? !c : c) break;
        if (!runBody()) return false;
      }
      return true;
    }
    // The header's keywords and operators are those written in the statement
    // (or put there by a variable); a function's result is text: one bound,
    // or list items split at blanks as a function's arguments are.
    SubstitutedText header = SubstituteMarked(FirstWord(rest).second);
    std::string var = words[0];
    CheckVariableName(var);
    const std::string& h = header.text;
    size_t start = 0;
    while (start < h.size() && (h[start] == ' ' || h[start] == '\t') && !header.FromResult(start)) ++start;
    if (StartsWithWrittenKeyword(header, "&list")) {
      const size_t list = FindWrittenKeyword(header, "&list");
      auto items = header.Part(list + 5, h.size()).Words();
      for (const std::string& item : items) {
        engine.SetVariable(var, item);
        if (!runBody()) return false;
      }
      return true;
    }
    // &do v = a &to b [&by s]
    if (start < h.size() && h[start] == '=' && !header.FromResult(start)) ++start;
    const size_t to = FindWrittenKeyword(header, "&to");
    if (to == std::string::npos || to < start)
      throw VmacError("Usage: &do [v = a &to b [&by s] | v &list ... | &while c | &until c]");
    SubstitutedText fromText = header.Part(start, to);
    SubstitutedText toText = header.Part(to + 3, h.size());
    SubstitutedText byText{"1", {}};
    const size_t by = FindWrittenKeyword(toText, "&by");
    if (by != std::string::npos) {
      byText = toText.Part(by + 3, toText.text.size());
      toText = toText.Part(0, by);
    }
    auto from = ReadFileNumber(Evaluate(fromText)), end = ReadFileNumber(Evaluate(toText)), step = ReadFileNumber(Evaluate(byText));
    if (!from || !end || !step || *step == 0) throw VmacError("&do needs numbers and a step other than 0");
    // The values are counted from the start rather than summed step by step,
    // so that a decimal step reaches the end (0.3 / 0.1 is 2.9999999999999996).
    const double steps = std::floor((*end - *from) / *step + 1e-9);
    if (steps >= 1 && *from + *step == *from)
      throw VmacError("&do cannot count from " + PlainDecimal(*from, 15) + " by " + PlainDecimal(*step, 15));
    for (double k = 0; k <= steps; ++k) {
      engine.SetVariable(var, PlainDecimal(*from + k * *step, 15));
      if (!runBody()) return false;
    }
    return true;
  }

  // ---- scripts ----

  void RunScript(const std::vector<std::string>& words) {
    if (words.empty()) throw VmacError("&r needs a script name");
    if (static_cast<int>(scopes.size()) > kMaxScriptDepth) throw VmacError("Scripts nested too deeply");
    std::string name = Unquote(words[0]);
    fs::path file = engine.NativePath(name);
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
      fs::path withExt = engine.NativePath(name + ".vmac");
      if (!fs::is_regular_file(withExt, ec)) {
        // Something that is there but no file (a FIFO, a device) is named as what it is.
        for (const fs::path& there : {file, withExt})
          if (std::string why = files::NotAFileReason(there); !why.empty() && !fs::is_directory(there, ec))
            throw VmacError("Script " + name + " cannot be read: " + why);
        throw VmacError("Script " + name + " does not exist");
      }
      file = withExt;
    }
    std::istringstream in;
    try {
      in.str(std::string(workspace::ReadTextFile(file)));
    } catch (const workspace::WorkspaceError&) {
      throw VmacError("Cannot read script " + name);
    }
    // A script is UTF-8 text: one saved in another encoding (Latin-1) would
    // run with its letters turned to other characters.
    if (const std::size_t bad = rt::FirstLineNotUtf8(in.str()))
      throw VmacError(rt::NotUtf8Reason("Script " + name, bad));
    Sequence seq;
    std::string line;
    size_t lineNumber = 0;
    for (LineRead read; (read = ReadBoundedLine(in, line)) != LineRead::End;) {
      ++lineNumber;
      if (read == LineRead::TooLong)
        throw VmacError("Script " + name + ": line " + std::to_string(lineNumber) + " is too long (more than " +
                        std::to_string(kMaxLineLength) + " characters)");
      std::string code = StripComment(line);
      if (Trimmed(code, TrimChars::kSpacesTabsAndLineEnds).empty()) continue;
      std::vector<std::string> statements;
      try {
        statements = SplitStatements(code);
      } catch (const VmacError& e) {
        throw VmacError("Script " + name + ": line " + std::to_string(lineNumber) + ": " + e.what());
      }
      for (size_t i = 0; i < statements.size(); ++i) seq.Add(statements[i], i + 1 == statements.size());
    }
    long warningsBefore = warnings;
    bool failed = false;
    Scope scope;
    scope.args.assign(words.begin() + 1, words.end());
    scopes.push_back(std::move(scope));
    struct PopScope {
      std::vector<Scope>& s;
      bool popped = false;
      ~PopScope() {
        if (!popped) s.pop_back();
      }
    } pop{scopes};
    try {
      // A script's own statements are no input for a dialogue running outside it.
      rt::ScopedValue<std::vector<Dialogue*>> outside(dialogues, {});
      RunSequence(seq);
    } catch (const ScriptReturn&) {
      // &return ends the script here.
    } catch (const Abort& abort) {
      // The script failed (an error, "&return &error"): it ends here, and
      // the &r fails in its caller.
      if (abort.final) throw;
      failed = true;
    }
    pop.s.pop_back();
    pop.popped = true;
    if (failed && !CurrentScope().ignoreErrors) throw Abort{};
    // A script that warned is a warning of the &r in its caller.
    if (warnings > warningsBefore && CurrentScope().failOnWarning) throw VmacError(kStoppedAfterWarning);
  }

  static std::string StripComment(const std::string& line) {
    char quote = 0;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
      char c = line[i];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '\'' || c == '"') {
        quote = c;
      } else if (c == '/' && line[i + 1] == '*') {
        return line.substr(0, i);
      }
    }
    return line;
  }

  void Args(const std::string& text) {
    if (scopes.size() < 2) throw VmacError("&args is only allowed in a script");
    auto names = SplitWordsKeepingQuotes(text);
    auto& args = CurrentScope().args;
    for (size_t i = 0; i < names.size(); ++i) {
      std::string name = names[i];
      bool rest = false;
      size_t colon = name.find(':');
      if (colon != std::string::npos) {
        rest = SameText(name.substr(colon), ":rest");
        if (!rest) throw VmacError("Invalid &args entry " + name);
        name = name.substr(0, colon);
      }
      CheckVariableName(name);
      std::string value;
      if (rest) {
        for (size_t j = i; j < args.size(); ++j) value += (j > i ? " " : "") + args[j];
      } else if (i < args.size()) {
        value = args[i];
      }
      engine.SetVariable(name, value);
    }
  }

  struct ScriptReturn {};

  // &error and &warning are keywords written in the statement; a function's
  // result is the text to show.
  void Return(const SubstitutedText& marked) {
    const std::string& text = marked.text;
    auto [first, rest] = FirstWord(text);
    if (StartsWithWrittenKeyword(marked, "&error")) {
      if (scopes.size() < 2) throw VmacError(rest.empty() ? "&return &error" : rest);
      Report(2, rest.empty() ? "Script ended with an error" : rest);
      throw Abort{};
    }
    if (StartsWithWrittenKeyword(marked, "&warning")) {
      Report(1, rest.empty() ? "Script ended with a warning" : rest);
      if (CurrentScope().failOnWarning) {
        // The return ends the script all the same, whatever &severity &error says.
        Report(2, kStoppedAfterWarning);
        throw Abort{};
      }
    } else if (!Trimmed(text, TrimChars::kSpacesTabsAndLineEnds).empty()) {
      Report(0, Trimmed(text, TrimChars::kSpacesTabsAndLineEnds));
    }
    if (scopes.size() < 2) return;
    throw ScriptReturn{};
  }

  // ---- substitution ----

  // Every statement, directive and answer is substituted here: first each
  // %variable% by its value, then each [function] by its result (see
  // docs/vmac.md). None holds a control character after substitution either.
  SubstitutedText SubstituteMarked(std::string_view text) {
    SubstitutedText out = EvaluateBrackets(SubstituteVariables(text));
    RefuseControlCharacters(out.text);
    return out;
  }

  std::string SubstituteVariables(std::string_view text) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
      char c = text[i];
      if (c == '%') {
        size_t j = i + 1;
        while (j < text.size() && IsNameChar(text[j]) && text[j] != ':') ++j;
        if (j < text.size() && text[j] == '%' && j > i + 1) {
          std::string name(text.substr(i + 1, j - i - 1));
          auto value = engine.Variable(name);
          if (!value) throw VmacError("Variable " + name + " is not defined");
          out += *value;
          i = j + 1;
          if (out.size() > kMaxTextLength) throw VmacError("Statement too long after substitution");
          continue;
        }
      }
      out += c;
      ++i;
    }
    return out;
  }

  // Evaluates every [function] of the text, left to right, each inner one
  // before the one that holds it. A result is put in as text, marked, and
  // never read again for functions; its quotes and brackets are characters.
  SubstitutedText EvaluateBrackets(const std::string& text) {
    std::vector<SubstitutedText> open(1);  // [0] the text; then the calls not yet closed
    auto add = [](SubstitutedText& to, std::string_view part, bool fromResult) {
      if (to.text.size() + part.size() > kMaxTextLength) throw VmacError("Statement too long after substitution");
      if (fromResult) to.fromResult.resize(to.text.size(), false);
      to.text += part;
      if (fromResult) to.fromResult.resize(to.text.size(), true);
    };
    char quote = 0;
    for (size_t i = 0; i < text.size(); ++i) {
      char c = text[i];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '\'' || c == '"') {
        // A quote inside a bracket belongs to the function's arguments.
        quote = c;
      } else if (c == '[') {
        open.emplace_back();
        continue;
      } else if (c == ']' && open.size() > 1) {
        if (++bracketDepth > kMaxFunctionCalls) throw VmacError("Too many functions in one statement");
        SubstitutedText call = std::move(open.back());
        open.pop_back();
        const std::string result = CallFunction(call);
        RefuseControlCharacters(result, FirstWordView(call.text).first);
        add(open.back(), result, true);
        continue;
      }
      add(open.back(), std::string_view(&text[i], 1), false);
    }
    if (open.size() > 1) throw VmacError("Missing ] in " + text);
    return std::move(open[0]);
  }

  // A command or function is named in the statement as written: a name that
  // a function's result gave is text, and runs nothing.
  static void RefuseResultAsName(const SubstitutedText& text, const char* what) {
    auto [word, rest] = FirstWordView(text.text);
    size_t at = static_cast<size_t>(word.data() - text.text.data());
    if (text.AnyFromResult(at, at + word.size()))
      throw VmacError(std::string("A function's result is text, not ") + what + ": " + std::string(word));
  }

  std::string CallFunction(const SubstitutedText& call) {
    RefuseResultAsName(call, "a function");
    auto words = call.Words();
    if (words.empty()) throw VmacError("Empty function []");
    std::string name = LCase(words[0]);
    std::vector<std::string> args;
    for (size_t i = 1; i < words.size(); ++i) args.push_back(Unquote(words[i]));
    if (name == "show") return Show(args);
    auto it = functions.find(name);
    if (it == functions.end()) throw VmacError("Unknown function [" + words[0] + "]");
    FunctionHandler handler = it->second;
    // [write] and the functions that take the rest of the text get the raw words too.
    std::vector<std::string> raw(words.begin() + 1, words.end());
    if (name == "write" || name == "quote" || name == "unquote") return RawFunction(name, raw, call);
    // The list functions split the rest of their text by the list rule
    // (SplitList): at blanks and commas, a quoted value whole.
    if (name == "extract" || name == "token") return handler(engine, SplitList(AfterFirstWord(call).text));
    return handler(engine, args);
  }

  // [quote], [unquote] and [write] read the rest of the function as it
  // stands: the text after the name (and after the unit of [write]) without
  // the blanks written around it. A result in it is its text, blanks and
  // quotes kept.
  // The text after the first word, without the blanks written around it.
  static SubstitutedText AfterFirstWord(const SubstitutedText& t) {
    const std::string_view word = FirstWordView(t.text).first;
    return t.Part(static_cast<size_t>(word.data() + word.size() - t.text.data()), t.text.size()).Trimmed();
  }

  std::string RawFunction(const std::string& name, const std::vector<std::string>& raw, const SubstitutedText& call) {
    auto after = AfterFirstWord;
    const SubstitutedText rest = after(call);
    // [quote] adds one pair by the list rule (rt::Quote): a text given as one
    // written quoted argument is that argument ([quote 'a b'] is 'a b').
    if (name == "quote") return Quote(raw.size() == 1 && !rest.AnyFromResult(0, rest.text.size()) ? Unquote(rest.text) : rest.text);
    if (name == "unquote") return Unquote(rest.text);
    // [write unit text]: the text is the rest after the unit, written as it
    // stands; quotes written around the whole of it are taken off.
    if (raw.empty()) throw VmacError("Usage: [write unit text]");
    const SubstitutedText text = after(rest);
    const std::string& t = text.text;
    const bool writtenQuotes = t.size() >= 2 && !text.FromResult(0) && !text.FromResult(t.size() - 1) &&
                               (t[0] == '\'' || t[0] == '"') && t.back() == t[0];
    return files.Write(Unquote(raw[0]), writtenQuotes ? Unquote(t) : t);
  }

  std::string Show(const std::vector<std::string>& args) {
    if (args.empty()) throw VmacError("Usage: [show keyword ...]");
    for (auto it = dialogues.rbegin(); it != dialogues.rend(); ++it)
      if (auto answer = (*it)->Show(engine, args)) return *answer;
    auto it = shows.find(LCase(args[0]));
    if (it == shows.end()) throw VmacError("Cannot show " + args[0]);
    std::vector<std::string> rest(args.begin() + 1, args.end());
    return it->second(engine, rest);
  }
};

// ---------------------------------------------------------------- engine

VmacEngine::VmacEngine() : impl_(std::make_unique<Impl>(*this)) {
  impl_->scopes.emplace_back();
  std::error_code ec;
  fs::path cwd = fs::current_path(ec);
  std::string windows = ec ? "" : files::ToWindows(cwd);
  workspace_ = windows.size() >= 3 && windows[1] == ':' ? windows : "C:\\";
  RegisterCoreCommands(*this);
  RegisterCoreFunctions(*this, impl_->files);
  RegisterDatasetFunctions(*this);
  RegisterRelateCommands(*this);
}

VmacEngine::~VmacEngine() = default;

CommandResult VmacEngine::Execute(std::string_view line) {
  Impl& m = *impl_;
  if (!m.sequences.empty() || !m.dialogues.empty()) {
    // A command line from inside a running command (a re-entrant call) is refused.
    return CommandResult{2, {"The interpreter is busy with another command."}};
  }
  m.result = {};
  // A command that waits for another process's hold on a dataset says so
  // as the wait starts.
  workspace::DatasetWaitNotice waits([this](const std::string& message) {
    Message(message);
    if (tellWaits_) tellWaits_(message);
  });
  // A journal that a lookup leaves alone is a warning, once a line; it never
  // stops the line, as the lookup goes on without it.
  std::set<std::string> toldJournals;
  workspace::JournalNotice journals([this, &toldJournals](const std::string& message) {
    if (toldJournals.insert(message).second) impl_->Report(1, UserPaths(message));
  });
  m.steps = 0;
  m.nesting = 0;
  m.warnings = 0;
  m.bracketDepth = 0;
  m.skipInputLine = false;
  m.scopes.resize(1);
  m.scopes[0].ignoreErrors = false;
  m.scopes[0].failOnWarning = false;
  bool stopped = false;  // by an error
  try {
    Sequence seq;
    auto statements = SplitStatements(line);
    for (size_t i = 0; i < statements.size(); ++i) seq.Add(statements[i], i + 1 == statements.size());
    m.RunSequence(seq);
  } catch (const Abort&) {
    // The failure was reported where it happened.
    stopped = true;
  } catch (const Impl::ScriptReturn&) {
    // &return ends the line here.
  } catch (const std::bad_alloc&) {
    m.Report(2, Impl::kOutOfMemory);
    stopped = true;
  } catch (const std::exception& e) {  // boundary: interpreter command
    m.Report(2, *e.what() ? UserPaths(e.what()) : "The command failed");
    stopped = true;
  }
  // A line that an error stopped takes the unread queued input with it,
  // whichever command or directive failed and whether or not it had read
  // any: no later line reads input meant for the failed one.
  if (stopped) m.queue.clear();
  m.sequences.clear();
  m.dialogues.clear();
  m.scopes.resize(1);
  return std::move(m.result);
}

void VmacEngine::PushString(std::string_view line) { impl_->queue.emplace_back(line); }

std::optional<std::string> VmacEngine::GetVariable(std::string_view name) {
  std::string n = Trimmed(name, TrimChars::kSpacesTabsAndLineEnds);
  if (n.empty()) return std::nullopt;
  return Variable(n);
}

std::optional<std::string> VmacEngine::GetProperty(std::string_view name) {
  std::string n = LCase(Trimmed(name, TrimChars::kSpacesTabsAndLineEnds));
  if (n == "workspace") return workspace_;
  return std::nullopt;
}

void VmacEngine::RegisterCommand(std::string_view word, CommandHandler handler, RefusalTest refusals, WritesTest writes) {
  impl_->commands[LCase(word)] = {std::move(handler), std::move(refusals)};
  writes_[LCase(word)] = std::move(writes);  // answered by Writes (CommandKit.cpp)
}

std::optional<std::string> VmacEngine::Refusal(std::string_view word, const std::vector<std::string>& options) const {
  auto it = impl_->commands.find(LCase(Trimmed(word, TrimChars::kSpacesTabsAndLineEnds)));
  if (it == impl_->commands.end()) return impl_->UnknownCommand(word);
  return it->second.refusals ? it->second.refusals(options) : std::nullopt;
}

void VmacEngine::NoteLibraryFailure(std::string text) { impl_->libraryFailures.push_back(std::move(text)); }

const std::vector<std::string>& VmacEngine::LibraryFailures() const { return impl_->libraryFailures; }

const std::vector<std::string>& VmacEngine::DirectiveWords() {
  static const std::vector<std::string> words{
      "&if",   "&do",     "&else", "&end",     "&sv",        "&s",    "&set",     "&setvar", "&dv",     "&delvar",
      "&type", "&ty",     "&r",    "&run",     "&args",      "&return", "&describe", "&desc", "&sys",   "&system",
      "&workspace", "&wo", "&severity", "&fullscreen", "&nopaging", "&echo", "&messages"};
  return words;
}

std::vector<std::string> VmacEngine::CommandWords() const {
  std::vector<std::string> words;
  for (const auto& entry : impl_->commands) words.push_back(entry.first);
  return words;
}

void VmacEngine::RegisterFunction(std::string_view name, FunctionHandler handler) {
  impl_->functions[LCase(name)] = std::move(handler);
}

void VmacEngine::RegisterShow(std::string_view keyword, FunctionHandler handler) {
  impl_->shows[LCase(keyword)] = std::move(handler);
}

void VmacEngine::Message(std::string text) { impl_->Report(0, std::move(text)); }

void VmacEngine::TellWaitsAsTheyStart(std::function<void(const std::string& notice)> tell) {
  tellWaits_ = std::move(tell);
}

void VmacEngine::Warning(std::string text) {
  impl_->Report(1, UserPaths(text));
  if (impl_->CurrentScope().failOnWarning) throw VmacError(Impl::kStoppedAfterWarning);
}

void VmacEngine::Error(std::string text) { impl_->Report(2, UserPaths(text)); }

void VmacEngine::SkipInputLine() { impl_->skipInputLine = true; }

void VmacEngine::RunDialogue(Dialogue& dialogue) {
  Impl& m = *impl_;
  DialogueFrame frame(m.dialogues, &dialogue);
  bool skipOrigin = m.skipInputLine;
  m.skipInputLine = false;
  // An error that stops the dialogue stops its line: Execute discards the
  // unread queued lines then.
  // First the statements that follow the command on its line.
  if (!m.sequences.empty()) {
    Sequence& origin = *m.sequences.back();
    try {
      if (skipOrigin) throw SkipLine{};
      while (origin.HasMore())
        if (!m.RunStatement(origin.Take())) return;
    } catch (const SkipLine&) {
      if (!origin.LastEndedLine()) m.SkipRestOfLine(origin);
    }
  }
  while (!m.queue.empty()) {
    std::string line = std::move(m.queue.front());
    m.queue.pop_front();
    Sequence seq;
    auto statements = SplitStatements(line);
    for (size_t i = 0; i < statements.size(); ++i) seq.Add(statements[i], i + 1 == statements.size());
    bool ended = false;
    try {
      ended = !m.RunSequence(seq);
    } catch (const SkipLine&) {
      continue;  // the failed statement's line is done; the next queued line follows
    }
    if (ended) {
      // What follows the end of the dialogue on the same input line stays queued.
      std::string left;
      while (seq.HasMore()) left += (left.empty() ? "" : ";") + seq.Take();
      if (!Trimmed(left, TrimChars::kSpacesTabsAndLineEnds).empty()) m.queue.push_front(left);
      return;
    }
  }
}

std::optional<std::string> VmacEngine::NextInput() {
  Impl& m = *impl_;
  std::string answer;
  if (!m.sequences.empty() && m.sequences.back()->HasMore()) {
    answer = Trimmed(Substitute(m.sequences.back()->Take()), TrimChars::kSpacesTabsAndLineEnds);
  } else {
    if (m.queue.empty()) return std::nullopt;
    std::string line = std::move(m.queue.front());
    m.queue.pop_front();
    auto statements = SplitStatements(line);
    std::string left;
    for (size_t i = 1; i < statements.size(); ++i) left += (i > 1 ? ";" : "") + statements[i];
    if (statements.size() > 1) m.queue.push_front(left);
    answer = Trimmed(Substitute(statements[0]), TrimChars::kSpacesTabsAndLineEnds);
  }
  return answer;
}

std::string VmacEngine::Substitute(std::string_view text) { return impl_->SubstituteMarked(text).text; }

std::optional<std::string> VmacEngine::Variable(std::string_view name) const {
  std::string key = LCase(name);
  const auto& map = !key.empty() && key[0] == '.' ? impl_->globals : impl_->scopes.back().locals;
  auto it = map.find(key);
  if (it == map.end()) return std::nullopt;
  return it->second;
}

void VmacEngine::SetVariable(std::string_view name, std::string value) {
  std::string key = LCase(name);
  auto& map = !key.empty() && key[0] == '.' ? impl_->globals : impl_->scopes.back().locals;
  if (map.size() >= kMaxVariables && !map.count(key)) throw VmacError("Too many variables");
  map[key] = std::move(value);
}

bool VmacEngine::DeleteVariable(std::string_view name) {
  std::string key = LCase(name);
  auto& map = !key.empty() && key[0] == '.' ? impl_->globals : impl_->scopes.back().locals;
  return map.erase(key) > 0;
}

// ---- paths ----

std::string VmacEngine::WindowsPath(std::string_view name) const {
  std::string n = Unquote(Trimmed(name, TrimChars::kSpacesTabsAndLineEnds));
  if (n.empty()) throw VmacError("A path is missing");
  // A NUL would end the name early where the system reads it (a name cut to
  // its folder names the folder itself); no path holds a control character.
  if (std::any_of(n.begin(), n.end(), [](char c) { return IsControl(c) || c == '\t'; }))
    throw VmacError("A path cannot hold a control character");
  if (n[0] == '/') {
    // The language names files by drive only (a program's own options, as
    // vmac -w, may take a Linux path); the drive path is named when one is.
    std::string refusal = "Not a path of a mapped drive: '" + n + "'";
    if (auto drivePath = files::WindowsForm(n))
      refusal += "; on a drive it is " + *drivePath;
    throw VmacError(refusal);
  }
  bool drive = n.size() >= 2 && std::isalpha(static_cast<unsigned char>(n[0])) && n[1] == ':';
  if (drive || n.rfind("\\\\", 0) == 0) return n;
  if (n[0] == '\\') return workspace_.substr(0, 2) + n;
  return files::BuildPath(workspace_, n);
}

fs::path VmacEngine::NativePath(std::string_view name) const {
  std::string windows = WindowsPath(name);
  try {
    return files::ToNative(windows);
  } catch (const rt::RuntimeError&) {
    throw VmacError("No drive is mapped for " + windows);
  }
}

fs::path VmacEngine::WorkspaceNative() const { return NativePath(workspace_); }

VmacEngine::Location VmacEngine::Locate(std::string_view name) const {
  std::string windows = WindowsPath(name);
  while (windows.size() > 3 && (windows.back() == '\\' || windows.back() == '/')) windows.pop_back();
  std::string leaf = files::GetFileName(windows);
  std::string parent = files::GetParentFolderName(windows);
  if (leaf.empty() || parent.empty()) throw VmacError("Not a dataset path: " + std::string(name));
  if (leaf[0] == '.') throw VmacError(workspace::UserNameError(leaf));
  return Location{NativePath(parent), leaf};
}

void VmacEngine::SetWorkspace(std::string_view path) {
  std::string windows = WindowsPath(path);
  while (windows.size() > 3 && (windows.back() == '\\' || windows.back() == '/')) windows.pop_back();
  fs::path native = NativePath(windows);
  if (!workspace::Workspace::IsWorkspace(native)) throw VmacError(windows + " is not a workspace");
  std::string shown = files::ToWindows(native);
  workspace_ = shown.size() >= 2 && shown[1] == ':' ? shown : windows;
}

void VmacEngine::SelectTable(std::string_view name) {
  Location where = Locate(name);
  workspace::Workspace ws(where.folder);
  auto file = ws.FindInfoTable(where.name);
  if (!file)
    throw VmacError("INFO table " + std::string(Trimmed(name, TrimChars::kSpacesTabsAndLineEnds)) + " does not exist");
  auto selection = std::make_unique<TableSelection>();
  selection->name = where.name;
  selection->file = *file;
  selection->table = workspace::Table::Read(*file);
  for (size_t i = 0; i < selection->table.Rows(); ++i) selection->selected.push_back(i);
  selection_ = std::move(selection);
}

}  // namespace platform::interp
