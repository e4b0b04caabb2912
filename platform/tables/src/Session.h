#pragma once
// Internal: one session of the table manager (see TableManager.h).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Operations.h"
#include "Store.h"
#include "platform/interp/VmacEngine.h"
#include "platform/tables/Expression.h"
#include "platform/tables/TableManager.h"

namespace platform::tables {

// One run of the table manager or INFO: the current table and its selection.
// The engine reads the statements and runs the directives among them
// (VmacCommands.cpp); it hands each table statement to TableStatement.
class Session {
 public:
  Session(Host& host, TablesState& state, Store& store, StatementSource& input, ManagerMode mode)
      : host_(host), state_(state), store_(store), input_(input), loginPending_(mode == ManagerMode::Info) {}

  // One table statement (after the engine's substitution); failures propagate
  // as TableCommandError, ExpressionError, EvaluationError or ws::WorkspaceError.
  void TableStatement(const std::string& text);
  // The same with the results of its functions marked: each is one value
  // in an expression (Expression::Parse).
  void TableStatement(const interp::SubstitutedText& statement);
  // The answer to [show <args>]; none while no table is selected.
  std::optional<std::string> ShowValue(const std::vector<std::string>& args);
  bool Ended() const;

 private:
  // A message that does not stop the statement.
  void Fail(const std::string& message, int severity);
  static bool IsAnswer(const std::string& text);
  std::string Function(const std::string& inner);
  Table& Current();
  void Changed(Table& table);

  // The statement comes substituted by the engine: what its functions gave
  // (a record's value) is text, and is not substituted again.
  void Command(const std::string& text);
  Expression Logical(const Table& table, const std::string& text);
  // The marks of an expression's text, a part of the statement running that
  // ends where the statement does, but for blanks.
  std::vector<bool> MarksOf(const std::string& part) const;
  void Reselect(const std::string& text);
  void Aselect(const std::string& text);
  void Calc(const std::string& text);

  // additem [<table>] <item> <width> <output width> <type> [<decimals>] [<after item> | $recno]
  void AddItem(const std::vector<std::string>& args);
  void DropItem(const std::vector<std::string>& args);
  std::string Answer(const char* what);

  // One item per answer, or one answer per field when an answer is a bare name.
  void Define(const std::string& name);

  // Answers: the starting column, then the item as for define.
  void Redefine();
  void UnloadStatement(const std::vector<std::string>& words);
  void Purge();
  void StatisticsStatement(const std::vector<std::string>& words);
  void Kill(const std::string& name);
  std::string KeyOfName(const std::string& name);
  void CopyStatement(const std::vector<std::string>& words);
  void ListOutput(const std::string& rest);

  // MERGE INTO <table> ON <item>[,<item>...] [U]: the selected records of the
  // current table go into the target, matched on the key items. With U a
  // record whose key the target holds updates that record; without it such a
  // record is left out. Other records are appended. Items are matched by name.
  void Merge(const std::string& text);
  Host& host_;
  TablesState& state_;
  Store& store_;
  StatementSource& input_;
  bool loginPending_;
  bool quit_ = false;
  Table* current_ = nullptr;
  std::string currentName_;
  std::vector<uint32_t> selected_;
  Numbers calcValues_;
  interp::SubstitutedText statement_;  // the statement running
};

}  // namespace platform::tables
