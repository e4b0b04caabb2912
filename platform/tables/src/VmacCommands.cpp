#include "platform/tables/VmacCommands.h"

#include <deque>
#include <memory>

#include "CommandsInternal.h"
#include "Session.h"
#include "platform/interp/CommandKit.h"
#include "platform/interp/VmacEngine.h"
#include "platform/tables/Commands.h"

namespace platform::tables {

namespace {

using platform::interp::VmacEngine;
using platform::interp::VmacError;

// The host services through the engine. The engine reads the statements and
// runs the directives among them (TablesDialogue below).
class EngineHost : public Host {
 public:
  explicit EngineHost(VmacEngine& engine) : engine_(engine) {}
  void SetVariable(std::string_view name, std::string_view value) override { engine_.SetVariable(name, std::string(value)); }
  void Emit(int severity, std::string_view text) override {
    if (severity >= 2) engine_.Error(std::string(text));
    else if (severity == 1) engine_.Warning(std::string(text));
    else engine_.Message(std::string(text));
  }
  fs::path CurrentWorkspace() override { return engine_.WorkspaceNative(); }
  // A path that no drive maps fails the statement that named it: the one
  // place an engine error becomes the table manager's.
  fs::path NativePath(std::string_view path) override {
    try {
      return engine_.NativePath(path);
    } catch (const VmacError& e) {
      throw TableCommandError(e.what());
    }
  }

 private:
  VmacEngine& engine_;
};

// Prompted input: statements put back first, then the engine's input.
class EngineSource : public StatementSource {
 public:
  explicit EngineSource(VmacEngine& engine) : engine_(engine) {}
  std::optional<std::string> Next() override {
    if (!pending_.empty()) {
      std::string s = std::move(pending_.front());
      pending_.pop_front();
      return s;
    }
    return engine_.NextInput();
  }
  void Unread(std::string statement) override { pending_.push_front(std::move(statement)); }
  // Drops the statements put back.
  void DropRestOfLine() { pending_.clear(); }
  bool HasPending() const { return !pending_.empty(); }

 private:
  VmacEngine& engine_;
  std::deque<std::string> pending_;
};

// After a failure the rest of the line is dropped, and with it any
// "listoutput screen" it held: the listings go back to the messages, so that
// no later command lists into a file the failed line meant to close.
void EndListingFile(TablesState& state) { state.listFile.reset(); }

// What stays with one engine.
struct EngineTables {
  TablesState state;
  Store store;
  int depth = 0;  // commands running, one inside another's dialogue
};

// The expression evaluator's failures become the command's error; the table
// manager's own (TableCommandError) already is one.
template <typename F>
auto Guard(F&& f) -> decltype(f()) {
  return interp::kit::AsCommandError<ExpressionError, EvaluationError>(f);
}

class TablesDialogue : public platform::interp::Dialogue {
 public:
  TablesDialogue(Session& session, EngineSource& source, Store& store, TablesState& state)
      : session_(session), source_(source), store_(store), state_(state) {}

  // A statement that fails is reported with its severity and changes nothing;
  // after an error the rest of its line is dropped and the manager goes on
  // with the next queued line.
  bool Statement(VmacEngine& engine, std::string_view statement) override {
    return Statement(engine, interp::SubstitutedText{std::string(statement), {}});
  }

  // A function's result in the statement is one value (Session).
  bool Statement(VmacEngine& engine, const interp::SubstitutedText& statement) override {
    std::string current(statement.text);
    try {
      session_.TableStatement(statement);
      // A statement read ahead as a possible answer and put back runs now.
      while (!session_.Ended() && source_.HasPending()) {
        current = *source_.Next();
        session_.TableStatement(current);
      }
    } catch (const TableCommandError& e) {
      Failed(engine, e.what());
    } catch (const ExpressionError& e) {
      Failed(engine, e.what());
    } catch (const EvaluationError& e) {
      Failed(engine, "Statement \"" + Trimmed(current, TrimChars::kWhitespace) + "\": " + e.what());
    } catch (const ws::WorkspaceError& e) {
      Failed(engine, e.what());
    }
    return !session_.Ended();
  }

  std::optional<std::string> Show(VmacEngine&, const std::vector<std::string>& args) override {
    return Guard([&] { return session_.ShowValue(args); });
  }

  // Tables changed in this session are written before a directive that may
  // read the workspace: a bracket function other than [show] and [unquote]
  // (which the session answers itself), a script, &describe or &sys.
  // A program started by &sys may update the tables: their holds end there.
  void BeforeDirective(VmacEngine&, std::string_view directive) override {
    if (!ReadsWorkspace(directive)) return;
    Guard([&] { store_.Flush(); });
    if (StartsProgram(directive)) store_.ReleaseHolds();
  }

 private:
  void Failed(VmacEngine& engine, const std::string& message) {
    engine.Error(message);
    source_.DropRestOfLine();
    engine.SkipInputLine();
    EndListingFile(state_);
  }

  static std::string FirstWord(std::string_view text) {
    auto words = SplitAtWhitespace(text);
    std::string word = words.empty() ? std::string() : LCase(words[0]);
    if (!word.empty() && word.back() == ']') word.pop_back();
    return word;
  }
  static bool StartsProgram(std::string_view directive) {
    std::string word = FirstWord(directive);
    return word == "&sys" || word == "&system";
  }
  static bool ReadsWorkspace(std::string_view directive) {
    auto firstWord = [](std::string_view text) { return FirstWord(text); };
    std::string word = firstWord(directive);
    if (word == "&r" || word == "&run" || word == "&describe" || word == "&desc" || word == "&sys" || word == "&system")
      return true;
    for (size_t at = directive.find('['); at != std::string_view::npos; at = directive.find('[', at + 1)) {
      std::string function = firstWord(directive.substr(at + 1));
      if (function != "show" && function != "unquote") return true;
    }
    return false;
  }

  Session& session_;
  EngineSource& source_;
  Store& store_;
  TablesState& state_;
};

void RunCommand(VmacEngine& engine, EngineTables& tables, const std::string& word, const interp::CommandCall& call) {
  EngineHost host(engine);
  // A command may run inside another's dialogue (a script run from the table
  // manager's input): the store goes back to the outer command's host after.
  auto hosted = tables.store.HostFor(host);
  rt::ScopedValue depth(tables.depth, tables.depth + 1);
  const bool outermost = tables.depth == 1;
  EngineSource source(engine);
  auto runManager = [&](ManagerMode mode) {
    Session session(host, tables.state, tables.store, source, mode);
    TablesDialogue dialogue(session, source, tables.store, tables.state);
    if (!Trimmed(call.rest, TrimChars::kWhitespace).empty() && word != "listoutput") {
      if (!dialogue.Statement(engine, call.markedRest)) return;
    }
    engine.RunDialogue(dialogue);
  };
  try {
    Guard([&] { RunCommandWords(host, tables.state, tables.store, source, word, call.args, runManager); });
  } catch (...) {
    EndListingFile(tables.state);
    // What was changed before the failure is kept.
    try {
      tables.store.EndSession(outermost);
    } catch (const TableCommandError&) {  // default: second failure
      // The failure on its way out is the one to report; one of ending the session after it adds nothing.
    }
    throw;
  }
  Guard([&] { tables.store.EndSession(outermost); });
  while (source.HasPending()) {
    std::string left = *source.Next();
    if (!Trimmed(left, TrimChars::kWhitespace).empty()) engine.Warning("Input not used: " + left);
  }
}

}  // namespace

// What each table command writes, given its words.
interp::WritesTest WritesOf(const std::string& word) {
  using interp::kit::MakesOrChangesInPlace, interp::kit::WritesNothing, interp::kit::WritesOperand;
  using Act = interp::WrittenOperand::Act;
  using What = interp::WrittenOperand::What;
  if (word == "listoutput")  // "screen" and "note" write to the file already opened, if any
    return [](const std::vector<std::string>& args) {
      const std::string file = args.empty() ? "" : rt::LCase(args[0]);
      if (file.empty() || file == "screen" || file == "note") return std::vector<interp::WrittenOperand>();
      return std::vector<interp::WrittenOperand>{{0, Act::Writes, What::TextFile}};
    };
  if (word == "kill") return WritesOperand(0, Act::Deletes, What::Dataset);
  if (word == "killinfo") return WritesOperand(0, Act::Deletes, What::Table);
  if (word == "copy" || word == "reselect") return WritesOperand(1, Act::Makes, What::Coverage);
  if (word == "copyinfo" || word == "pullitems" || word == "statistics") return WritesOperand(1, Act::Makes, What::Table);
  if (word == "dropitem") return MakesOrChangesInPlace(0, 1, What::Table);
  if (word == "joinitem") return MakesOrChangesInPlace(0, 2, What::Table);
  if (word == "additem")
    return [](const std::vector<std::string>& args) {
      const auto form = AddItemForm(args);
      if (!form) return std::vector<interp::WrittenOperand>();
      if (form->in == form->out) return std::vector<interp::WrittenOperand>{{form->in, Act::Changes, What::Table}};
      return MakesOrChangesInPlace(form->in, form->out, What::Table)(args);
    };
  // The table manager's and INFO's statements write, each by itself; a
  // listing goes to the screen or the file listoutput opened; a setting or
  // a number.
  if (word == "tables" || word == "info" || word == "list" || word == "precision" || word == "getzfactor")
    return WritesNothing();
  return {};  // declared by no one: the tests name it
}

void RegisterTableCommands(VmacEngine& engine) {
  auto tables = std::make_shared<EngineTables>();
  for (const auto& word : TableCommandWords()) {
    engine.RegisterCommand(
        word,
        [tables, word](VmacEngine& e, const interp::CommandCall& call) { RunCommand(e, *tables, word, call); }, {},
        WritesOf(word));
  }
}

}  // namespace platform::tables

// Entry point the engine looks for when it loads its extension libraries.
extern "C" __attribute__((visibility("default"))) void VarnellVmacExtension(platform::interp::VmacEngine* engine) {
  platform::tables::RegisterTableCommands(*engine);
}
