#pragma once
// The Vmac engine: the subset of the workstation's macro language that the
// programs send (docs/vmac.md), over the workspace format.
//
// Commands are looked up in a registry (command word -> handler, without
// regard to case) into which later libraries register their own commands; an
// interactive command (the table manager, INFO) runs a Dialogue that reads the
// rest of its line and then the queued input lines.

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/interp/Engine.h"
#include "platform/rt/Error.h"
#include "platform/workspace/Table.h"

namespace platform::interp {

// An error of a statement: severity 2 with this message. Commands, functions
// and dialogues throw it; the engine reports it and stops the line (unless
// "&severity &error &ignore" is in force). Other exceptions of a command are
// reported the same way; none escapes Execute.
class VmacError : public platform::rt::Error {
 public:
  using platform::rt::Error::Error;
};

class VmacEngine;

// A text after substitution, with the bytes that a function's result put
// there marked. A result is text, never code: no function in it runs, its
// words are operands of an expression (never operators or parentheses), and
// its quotes group nothing there. Commands, directives and dialogues read it
// so (docs/vmac.md).
struct SubstitutedText {
  std::string text;
  std::vector<bool> fromResult;  // by byte; shorter (or empty): the rest is written text
  bool FromResult(size_t i) const { return i < fromResult.size() && fromResult[i]; }
  bool AnyFromResult(size_t from, size_t to) const {
    for (size_t i = from; i < to && i < fromResult.size(); ++i)
      if (fromResult[i]) return true;
    return false;
  }
  // The part from..to, marks kept.
  SubstitutedText Part(size_t from, size_t to) const;
  // The part without the written blanks at either end (a result's own
  // blanks are its text and stay).
  SubstitutedText Trimmed() const;
  // The words of a command line: split at blanks outside quotes. A quoted run
  // written in the statement is one word, whatever results it holds. In a
  // result a quote groups only a whole value ListValue wrote ('a b.txt',
  // "it's.txt"); any other quote there is a character ("o'brien" is one
  // word, and opens nothing). Quotes are kept, as SplitWordsKeepingQuotes
  // keeps them.
  std::vector<std::string> Words() const;
};

// One command statement, after variable and function substitution.
struct CommandCall {
  std::string word;               // the command word as written
  std::vector<std::string> args;  // the words after it; quoted words keep their quotes
  std::string rest;               // the text after the command word, trimmed
  SubstitutedText markedRest = {};  // the same with its results marked
};

using CommandHandler = std::function<void(VmacEngine&, const CommandCall&)>;
// What a command does not perform with the options a tool gives it (the words
// after the command word, in any case: "point" for BUILD, "net" for DISSOLVE,
// "projection alaska_e" for PROJECT): the refusal, in the words the command
// itself refuses with when it is run so ("BUILD POINT is not performed by
// this interpreter"), or nullopt when it performs them.
using RefusalTest = std::function<std::optional<std::string>(const std::vector<std::string>& options)>;
// What a command writes in a workspace, as it declares where it is
// registered: for the words it is given (CommandCall::args), each operand it
// makes, writes, changes or deletes. The tests run every registered command that
// declares an operand against each kind of dataset and file at it and take
// what it should do from here; a command that declares nothing is named
// there (docs/architecture.md, "Where new code goes").
struct WrittenOperand {
  // Makes: a new one, refused where anything of that name is; Writes: a
  // text file made or written over; Changes: an existing one changed in
  // place; Deletes: an existing one deleted with all of its files.
  enum class Act { Makes, Writes, Changes, Deletes };
  // Dataset: one of any kind the command finds by the name (a coverage, a
  // grid, a TIN, a stack or an image).
  enum class What { Coverage, Grid, Dataset, Table, TextFile, Workspace };
  size_t argument;  // its place among CommandCall::args
  Act act;
  What what;
};
// The operands a command writes given these words; none when it writes
// nothing with them.
using WritesTest = std::function<std::vector<WrittenOperand>(const std::vector<std::string>& args)>;
// A bracket function or a [show] keyword: arguments with their quotes removed.
using FunctionHandler = std::function<std::string(VmacEngine&, const std::vector<std::string>& args)>;

// The dialogue of an interactive command. The engine feeds it the statements
// that follow the command on its line, then the queued input lines, until
// Statement returns false or the input runs out. Directives (&sv, &if, ...) in
// the input are run by the engine; everything else comes to Statement, blank
// statements included (they answer prompts).
class Dialogue {
 public:
  virtual ~Dialogue() = default;
  // Runs one input statement (after substitution); false ends the dialogue.
  virtual bool Statement(VmacEngine& engine, std::string_view statement) = 0;
  // The same with the results of its functions marked: a dialogue that reads
  // expressions takes each result as one value. By default the text alone.
  virtual bool Statement(VmacEngine& engine, const SubstitutedText& statement) {
    return Statement(engine, std::string_view(statement.text));
  }
  // Answers [show <args>] inside the dialogue; nullopt leaves it to the engine.
  virtual std::optional<std::string> Show(VmacEngine& /*engine*/, const std::vector<std::string>& /*args*/) {
    return std::nullopt;
  }
  // Called before the engine runs a directive of the dialogue's input (the
  // statement as written, before substitution): a dialogue that keeps changes
  // in memory writes them now, so that functions reading the workspace
  // ([iteminfo], [exists], scripts) see them.
  virtual void BeforeDirective(VmacEngine& /*engine*/, std::string_view /*directive*/) {}
};

// The selected INFO table that [show number ...] and [show record ...] read:
// the table, where it is stored, and the selected record numbers (from 0).
struct TableSelection {
  std::string name;
  std::filesystem::path file;
  workspace::Table table;
  std::vector<size_t> selected;
};

// A relate the engine holds: a named link from an item of any table to an
// item of an INFO table, so that the linked table's items can be reached as
// "<relate>//<item>" (docs/vmac.md, Relates).
struct Relate {
  std::string name;
  std::string table;     // the INFO table's full path in Windows form
  std::string fromItem;  // item of the table the relate starts from
  std::string toItem;    // item of the relate table
  std::string kind;      // linear, ordered or link
  std::string access;    // rw or ro
  // "<table> info <from item> <to item> <kind> <access>"
  std::string Definition() const;
};

class VmacEngine : public Engine {
 public:
  VmacEngine();
  ~VmacEngine() override;

  // ---- Engine ----
  CommandResult Execute(std::string_view line) override;
  void PushString(std::string_view line) override;
  std::optional<std::string> GetVariable(std::string_view name) override;
  std::optional<std::string> GetProperty(std::string_view name) override;
  std::optional<std::vector<std::string>> GetList(ListKind kind, std::string_view arguments) override;

  // ---- Registry ----
  // Adds or replaces a command (word without regard to case) with the test
  // of what it does not perform: the engine's one list of what it runs,
  // which the command goes by when it runs (kit::CheckPerformed) and which
  // Refusal and [show refused] answer. One added without a test performs
  // whatever it is given.
  // `writes` declares what it writes (WritesTest); one added without it has
  // declared nothing, which Writes answers with nullopt.
  void RegisterCommand(std::string_view word, CommandHandler handler, RefusalTest refusals = {},
                       WritesTest writes = {});
  // Why the engine does not perform a command with these options, nullopt
  // when it does: the command's own test; a word no command has is refused
  // as running it is ("Unknown command or not available in this
  // interpreter: ..."). [show refused <word> {<option> ...}] answers it, ""
  // for a command it performs.
  std::optional<std::string> Refusal(std::string_view word, const std::vector<std::string>& options = {}) const;
  // What the command writes given these words, as it declared
  // (RegisterCommand); nullopt for a word no command has or a command that
  // declared nothing.
  std::optional<std::vector<WrittenOperand>> Writes(std::string_view word, const std::vector<std::string>& args) const;
  // Adds or replaces a bracket function ([name args...]).
  void RegisterFunction(std::string_view name, FunctionHandler handler);
  // Adds or replaces a [show <keyword> ...] answer outside dialogues.
  void RegisterShow(std::string_view keyword, FunctionHandler handler);
  // The command words registered, in lower case and in order.
  std::vector<std::string> CommandWords() const;
  // The directives the engine performs ("&sv", "&sys" ...), each alias by
  // itself, in lower case: a statement that starts with another & word is
  // refused as an unknown directive.
  static const std::vector<std::string>& DirectiveWords();
  // A command library that could not be loaded, with the loader's reason
  // ("libx_vmac.so: <reason>"): kept, and named by every answer to a word
  // no command has, so that a missing library is never read as a refusal.
  void NoteLibraryFailure(std::string text);
  const std::vector<std::string>& LibraryFailures() const;

  // ---- Services for commands ----
  // Adds a message to the running line's answer (severity 0), or a warning (1).
  void Message(std::string text);
  void Warning(std::string text);
  // Where a line that waits for another process's hold on a dataset also says
  // so at once, as the wait starts ("Waiting for roads: another process is
  // updating it"), for a program that shows a line's messages only when the
  // line is done. The notice is among the line's messages as well.
  void TellWaitsAsTheyStart(std::function<void(const std::string& notice)> tell);
  // Records an error (severity 2 and its message) without stopping the line:
  // for a command that reports a failure and goes on.
  void Error(std::string text);
  // For a dialogue whose statement failed: the statements left on the input
  // line being read are passed over and the dialogue goes on with the next
  // queued line. Called before RunDialogue, it passes over the rest of the
  // command's own line.
  void SkipInputLine();
  // Runs a dialogue over the rest of the current line and the queued lines.
  // Unread queued lines stay queued when it ends normally; an error that
  // stops it stops its line, and Execute discards them then.
  void RunDialogue(Dialogue& dialogue);
  // The next input statement for a command that prompts (after substitution):
  // the rest of its line first, then the queued lines; nullopt when none is left.
  std::optional<std::string> NextInput();
  // Replaces %variables% and evaluates [functions] in text.
  std::string Substitute(std::string_view text);

  // ---- Variables (names without regard to case; ".name" is global) ----
  std::optional<std::string> Variable(std::string_view name) const;
  void SetVariable(std::string_view name, std::string value);
  bool DeleteVariable(std::string_view name);

  // ---- Workspace and paths ----
  // The current workspace in Windows form ("C:\data\ws").
  const std::string& Workspace() const { return workspace_; }
  std::filesystem::path WorkspaceNative() const;
  // Makes a folder the current workspace; VmacError when it is none.
  void SetWorkspace(std::string_view path);
  // The Windows-form path of a name as a user gives it: a drive path or UNC path
  // as it is, anything else relative to the current workspace. VmacError for a
  // Linux path or an empty name.
  std::string WindowsPath(std::string_view name) const;
  // Its Linux path through the drive map; VmacError when no drive maps it.
  std::filesystem::path NativePath(std::string_view name) const;
  // The folder (Linux) and leaf name of a dataset path.
  struct Location {
    std::filesystem::path folder;
    std::string name;
  };
  Location Locate(std::string_view name) const;

  // ---- The selected table of the table manager ----
  // Selects an INFO table of the current workspace (or a path), all records.
  void SelectTable(std::string_view name);
  TableSelection* Selection() { return selection_.get(); }
  void ClearSelection() { selection_.reset(); }

  // ---- Relates ----
  // The relates held, in the order they were added.
  const std::vector<Relate>& Relates() const { return relates_; }
  // The relate of that name (without regard to case), or nullptr.
  const Relate* FindRelate(std::string_view name) const;
  // Holds a relate; one of the same name is replaced in its place.
  void HoldRelate(Relate relate);
  // The INFO table a relate reaches (`table` as the relate or its command
  // names it), read as the table manager reads it
  // (workspace::ReadCheckedTable): a relate to a table the manager cannot
  // read is refused where it is defined and wherever it is followed.
  // VmacError naming the relate, the table and the reason.
  workspace::Table ReadRelateTable(std::string_view relate, std::string_view table) const;
  // Forgets one relate (false when it is not held) or all.
  bool DropRelate(std::string_view name);
  void DropAllRelates();
  // From now on the relates are kept in the user's settings (the registry key
  // HKEY_CURRENT_USER\Software\Varnell\Vmac\Relates), so that the next
  // engine of the user holds them; the relates kept there are held now, each
  // whose table no longer holds its to item (or cannot be reached) left out.
  // The programs' engines keep them; an engine made on its own does not.
  void KeepRelatesInSettings();

 private:
  struct Impl;
  friend struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string workspace_;
  std::unique_ptr<TableSelection> selection_;
  std::vector<Relate> relates_;
  std::map<std::string, WritesTest> writes_;  // by the command's word in lower case
  bool keepRelates_ = false;
  std::function<void(const std::string&)> tellWaits_;
};

// The longest line read from a script file or, by tools/vmac, from its input.
constexpr size_t kMaxLineLength = 1 << 20;

// Reads the next line (without its LF or CR LF) into line, keeping no more than
// max characters of it: a longer line is read to its end, line keeps its first
// max characters and TooLong is returned. End when nothing is left to read.
enum class LineRead { Line, TooLong, End };
LineRead ReadBoundedLine(std::istream& in, std::string& line, size_t max = kMaxLineLength);

// Removes the UTF-8 byte-order mark that starts a file saved with one (given
// its first line); true when there was one.
bool SkipByteOrderMark(std::string& firstLine);

// Command libraries plug into the engine that TS_Initialize makes: every
// library named "lib*_vmac.so" in the folder of libtsvaskapi.so that exports
//   extern "C" void VarnellVmacExtension(platform::interp::VmacEngine* engine);
// is loaded, and that function registers its commands on the new engine.
// Returns the names of the libraries that registered. A folder can be given
// in place of the library's own. A library that fails to load, or that does
// not export the function, is reported with the loader's reason on the
// standard error and kept by the engine (NoteLibraryFailure).
std::vector<std::string> LoadVmacExtensions(VmacEngine& engine, const std::filesystem::path& folder = {});

}  // namespace platform::interp
