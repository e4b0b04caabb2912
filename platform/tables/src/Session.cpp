/*
 * Interprets table statements against a store of tables that it loads by name. Each statement
 * passes through Command, which checks the first word against the session's list of known words
 * and dispatches it. Several statements share the current table pointer, its name and the selected
 * row indexes (kept ascending); Current refreshes them when the store has given the table up.
 * Define, Redefine, statistics and Purge read further lines from input_ as answers or requests,
 * and any statement that changes a table reports it through Changed.
 */
#include "Session.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <cctype>
#include <fstream>
#include <unordered_map>

#include "platform/tables/Commands.h"
#include "vmacnames/VmacNames.h"

namespace platform::tables {

namespace {


// Skips the given number of whitespace-separated words and returns the rest trimmed. Example:
// Rest("add from  f.txt", 2) gives "f.txt".
std::string Rest(std::string_view text, size_t words) {
  size_t i = 0;
  for (size_t w = 0; w < words; ++w) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  }
  return Trimmed(text.substr(std::min(i, text.size())), TrimChars::kWhitespace);
}


}  // namespace

// Plain text has no substitution marks.
void Session::TableStatement(const std::string& text) { TableStatement(interp::SubstitutedText{text, {}}); }

// The statement is kept so that MarksOf can find the parts of it that an expression is parsed
// from.
void Session::TableStatement(const interp::SubstitutedText& statement) {
  statement_ = statement;
  Command(statement_.text);
}

// Uses the last occurrence of part and returns, for each of its characters, whether the character
// came from a substituted result. It returns an empty vector when part is not found or the
// statement has no marks.
std::vector<bool> Session::MarksOf(const std::string& part) const {
  const size_t at = statement_.text.rfind(part);
  if (at == std::string::npos || statement_.fromResult.empty()) return {};
  return statement_.Part(at, at + part.size()).fromResult;
}

// Without a current table nothing is shown; the arguments are joined back into a "show ..."
// request for Function.
std::optional<std::string> Session::ShowValue(const std::vector<std::string>& args) {
  if (!current_) return std::nullopt;
  std::string inner = "show";
  for (const auto& a : args) inner += " " + a;
  return Function(inner);
}

bool Session::Ended() const { return quit_; }

// Only emits the message at the given severity; it does not throw.
void Session::Fail(const std::string& message, int severity) { host_.Emit(severity, message); }

bool Session::IsAnswer(const std::string& text) {
  std::string a = LCase(Trimmed(text, TrimChars::kWhitespace));
  return a == "y" || a == "yes" || a == "n" || a == "no";
}

// "unquote" returns the rest unquoted, and anything other than "show" comes back in brackets.
// "show record N item X" takes a 1-based N and drops its fraction, so 2.7 reads record 2.
std::string Session::Function(const std::string& inner) {
  auto words = SplitAtWhitespace(inner);
  if (!words.empty() && LCase(words[0]) == "unquote") {
    return Unquote(Rest(inner, 1));
  }
  if (words.empty() || LCase(words[0]) != "show") return "[" + inner + "]";
  Table& table = Current();
  std::string what = words.size() > 1 ? LCase(words[1]) : "";
  if (what == "number" && words.size() == 3) {
    std::string which = LCase(words[2]);
    if (which == "total") return std::to_string(table.Rows());
    if (which == "select" || which == "selected") return std::to_string(selected_.size());
  }
  if (what == "record" && words.size() == 5 && LCase(words[3]) == "item") {
    auto n = rt::ReadFileNumber(words[2], rt::Blank::kZero);
    if (!n || *n < 1 || *n > static_cast<double>(table.Rows()))
      throw TableCommandError("No record " + words[2] + " in " + currentName_);
    int item = table.FindItem(words[4]);
    if (item < 0) throw TableCommandError("Item " + words[4] + " not found");
    return Trimmed(table.Shown(static_cast<size_t>(*n) - 1, static_cast<size_t>(item)), TrimChars::kWhitespace);
  }
  throw TableCommandError("Unknown show request [" + inner + "]");
}

// If the store no longer holds the table, it is loaded again by name and every record is selected.
// Selected indexes beyond the current row count are always dropped.
Table& Session::Current() {
  if (!current_) throw TableCommandError("No table is selected");
  // A table the store gave up (its write failed, or another program
  // changed it) is read anew: what is shown is what the file holds.
  if (!store_.Holds(*current_)) {
    current_ = &store_.Load(currentName_);
    selected_ = AllRows(*current_);
  }
  // A table read anew in place (its hold was let go for another table's,
  // and another process changed it meanwhile) keeps the records selected by
  // their numbers, those that are still there.
  const uint32_t rows = static_cast<uint32_t>(current_->Rows());
  selected_.erase(std::remove_if(selected_.begin(), selected_.end(), [rows](uint32_t r) { return r >= rows; }),
                  selected_.end());
  return *current_;
}

void Session::Changed(Table& table) {
  store_.MarkChanged(table);
}

void Session::Command(const std::string& text) {
  auto words = SplitAtWhitespace(text);
  if (words.empty()) return;
  // The first statement after a login prompt is swallowed whatever it says.
  if (loginPending_) {
    loginPending_ = false;
    return;  // the INFO login answer
  }
  std::string word = LCase(words[0]);
  std::string rest = Rest(text, 1);
  // The list is the session's: a statement not on it is none.
  const auto& known = TableStatementWords();
  // Only words on the list get through; a word on the list with no branch below reaches the final
  // else.
  if (std::find(known.begin(), known.end(), word) == known.end()) throw TableCommandError("Unknown statement: " + text);

  if (word == "q" || word == "quit" || word == "stop" || word == "exit") {
    quit_ = true;
  } else if (word == "sel" || word == "select") {
    if (rest.empty()) throw TableCommandError("select needs a table");
    Table& table = store_.Load(rest);
    current_ = &table;
    currentName_ = rest;
    selected_ = AllRows(table);
  } else if (word == "resel" || word == "reselect") {
    Reselect(rest);
  } else if (word == "asel" || word == "aselect") {
    Aselect(rest);
  } else if (word == "nsel" || word == "nselect") {
    // Walks the rows alongside the ascending selection to take its complement. Example: 5 rows
    // with {1, 3} selected give {0, 2, 4}.
    if (!rest.empty()) throw TableCommandError("nselect takes no expression: " + text);
    Table& table = Current();
    std::vector<uint32_t> inverse;
    size_t k = 0;
    for (uint32_t r = 0; r < table.Rows(); ++r) {
      if (k < selected_.size() && selected_[k] == r) ++k;
      else inverse.push_back(r);
    }
    selected_ = std::move(inverse);
  } else if (word == "calc") {
    Calc(rest);
  } else if (word == "additem") {
    AddItem(std::vector<std::string>(words.begin() + 1, words.end()));
  } else if (word == "dropitem") {
    DropItem(std::vector<std::string>(words.begin() + 1, words.end()));
  } else if (word == "define") {
    Define(rest);
  } else if (word == "redefine") {
    Redefine();
  } else if (word == "list") {
    Table& table = Current();
    ListRecords(host_, state_, table, selected_, ItemIndexes(table, std::vector<std::string>(words.begin() + 1, words.end())));
  } else if (word == "items") {
    // A named table is listed without becoming the current one.
    ListItems(host_, state_, rest.empty() ? Current() : store_.Load(rest));
  } else if (word == "unload") {
    // A path in quotes may hold blanks ("C:\my data\f.txt", as ungenerate takes it).
    UnloadStatement(rt::SplitWordsKeepingQuotes(text));
  } else if (word == "add") {
    if (words.size() < 3 || LCase(words[1]) != "from") throw TableCommandError("Use: add from <file>");
    Table& table = Current();
    SplitCuts cuts;
    // The file is everything after "add from", unquoted. All records are selected afterwards even
    // when none were added, and cuts give a warning of severity 1.
    size_t added = AddFrom(table, host_.NativePath(Unquote(Rest(text, 2))), &cuts);
    if (added) Changed(table);
    selected_ = AllRows(table);
    if (cuts.count) Fail(cuts.Warning(), 1);
  } else if (word == "purge") {
    Purge();
  } else if (word == "statistics" || word == "stat") {
    StatisticsStatement(words);
  } else if (word == "kill" || word == "killinfo") {
    if (words.size() < 2) throw TableCommandError(words[0] + " needs a table");
    Kill(words[1]);
  } else if (word == "copy") {
    CopyStatement(words);
  } else if (word == "listoutput") {
    ListOutput(rest);
  } else if (word == "show") {
    host_.Emit(0, Function(text));
  } else if (word == "merge") {
    Merge(text);
  } else {
    throw TableCommandError("Unknown statement: " + text);
  }
}

// The text must not be blank and must parse, with its substitution marks, as a comparison.
Expression Session::Logical(const Table& table, const std::string& text) {
  if (Trimmed(text, TrimChars::kWhitespace).empty()) throw TableCommandError("An expression is missing");
  Expression e = Expression::Parse(text, table, MarksOf(text));
  if (e.GetKind() != Expression::Kind::Logical) throw ExpressionError("Bad expression \"" + text + "\": not a comparison");
  return e;
}

// Keeps only the selected records that pass, in their ascending order.
void Session::Reselect(const std::string& text) {
  Table& table = Current();
  Expression e = Logical(table, text);
  std::vector<uint32_t> kept;
  kept.reserve(selected_.size());
  for (uint32_t r : selected_)
    if (e.Test(r)) kept.push_back(r);
  selected_ = std::move(kept);
}

// A blank expression selects every record. Otherwise records already selected are kept without
// being tested, and others are added when they pass, in ascending order.
void Session::Aselect(const std::string& text) {
  Table& table = Current();
  if (Trimmed(text, TrimChars::kWhitespace).empty()) {
    selected_ = AllRows(table);
    return;
  }
  Expression e = Logical(table, text);
  std::vector<uint32_t> merged;
  size_t k = 0;
  for (uint32_t r = 0; r < table.Rows(); ++r) {
    bool was = k < selected_.size() && selected_[k] == r;
    if (was) ++k;
    if (was || e.Test(r)) merged.push_back(r);
  }
  selected_ = std::move(merged);
}

// Splits at the first '=', so the expression may contain '=' itself. A comparison is refused, and
// on a failure no value is stored.
void Session::Calc(const std::string& text) {
  Table& table = Current();
  size_t eq = text.find('=');
  if (eq == std::string::npos) throw TableCommandError("Use: calc <item> = <expression>");
  std::string name = Trimmed(text.substr(0, eq), TrimChars::kWhitespace);
  int target = table.FindItem(name);
  if (target < 0) throw TableCommandError("Item " + name + " not found");
  const std::string expression = text.substr(eq + 1);
  Expression e = Expression::Parse(expression, table, MarksOf(expression));
  const Column& column = table.At(static_cast<size_t>(target));
  if (e.GetKind() == Expression::Kind::Logical) throw ExpressionError("Bad expression \"" + text + "\": a comparison is no value");
  // Every value is computed before any is stored, so a failure changes nothing.
  SplitCuts cuts;
  if (column.IsNumeric()) {
    // One buffer for every calc of the session: its pages are touched once.
    Numbers& values = calcValues_;
    // calcValues_ is reused between calls and resized to the selection, one value per selected
    // record.
    values.resize(selected_.size());
    if (e.GetKind() == Expression::Kind::Text) {
      for (size_t i = 0; i < selected_.size(); ++i) {
        std::string_view t = e.Text(selected_[i]);
        auto v = rt::ReadFileNumber(t, rt::Blank::kZero);
        // A text result that is not a number fails before anything is stored.
        if (!v) throw TableCommandError("Item " + column.item.name + " takes numbers, not '" + std::string(t) + "'");
        values[i] = *v;
      }
    } else {
      for (size_t i = 0; i < selected_.size(); ++i) values[i] = e.Number(selected_[i]);
    }
    try {
      table.SetNumbers(static_cast<size_t>(target), selected_, values.data());
    } catch (const RangeError& e) {
      // A range error becomes an evaluation error that names the 1-based record.
      const size_t row = e.Row().value_or(0);
      throw EvaluationError(std::string(e.what()) + " in record " + std::to_string(row + 1), row);
    }
  } else {
    std::vector<std::string> values(selected_.size());
    for (size_t i = 0; i < selected_.size(); ++i) {
      if (e.GetKind() == Expression::Kind::Text) values[i] = std::string(e.Text(selected_[i]));
      else values[i] = NumberText(ws::Item{"", 8, 8, 'F', 0, 0}, e.Number(selected_[i]));
    }
    std::vector<size_t> split;
    try {
      table.SetTexts(static_cast<size_t>(target), selected_, values, &split);
    } catch (const RangeError& e) {
      const size_t row = e.Row().value_or(0);
      throw EvaluationError(std::string(e.what()) + " in record " + std::to_string(row + 1), row);
    }
    for (size_t row : split) cuts.Note(column.item, row);
  }
  // With an empty selection nothing is stored and the table is not marked changed.
  if (!selected_.empty()) Changed(table);
  if (cuts.count) Fail(cuts.Warning(), 1);
}

void Session::AddItem(const std::vector<std::string>& args) {
  // ItemDefinitionStart reports whether args[0] is a table name (1) or the item definition starts
  // at once (0).
  const std::optional<size_t> start = ItemDefinitionStart(args, 0, 1);
  if (!start) throw TableCommandError("Use: additem [<table>] <item> <width> <output width> <type> [<decimals>] [<after item>]");
  const size_t first = *start;
  Table* table = first == 1 ? &store_.Load(args[0]) : &Current();
  size_t used = 0;
  ws::Item item = ParseItemDefinition(args, first, &used);
  int position = -1;
  // A word after the definition places the item: "$recno" puts it first (position 0), an item name
  // puts it right after that item, and with no word position stays -1.
  if (args.size() > first + used) {
    const std::string& after = args[first + used];
    if (LCase(after) == "$recno") {
      position = 0;
    } else {
      int index = table->FindItem(after);
      if (index < 0) throw TableCommandError("Item " + after + " not found");
      position = index + 1;
    }
    if (args.size() > first + used + 1) throw TableCommandError("Too many words for additem: " + args.back());
  }
  table->AddItem(item, position);
  Changed(*table);
}

// Names are unquoted, and every one is checked by DropItemProblem before the table is loaded, so a
// refused name drops nothing.
void Session::DropItem(const std::vector<std::string>& args) {
  if (args.size() < 2) throw TableCommandError("Use: dropitem <table> <item> ...");
  std::vector<std::string> names;
  for (size_t i = 1; i < args.size(); ++i) names.push_back(Unquote(args[i]));  // 'AREA' is AREA
  for (const std::string& name : names)
    if (auto why = vmacnames::DropItemProblem(args[0], name)) throw TableCommandError(*why);
  Table& table = store_.Load(args[0]);
  const std::vector<std::string> missing = table.DropItems(names);
  // The table is marked changed when at least one name was dropped; each missing name gets a
  // warning of severity 1.
  if (missing.size() < args.size() - 1) Changed(table);
  for (const std::string& name : missing) Fail("Item " + name + " not found in " + args[0], 1);
}

// The next input statement, trimmed; the input ending first is an error that names what was
// expected.
std::string Session::Answer(const char* what) {
  auto next = input_.Next();
  if (!next) throw TableCommandError(std::string("The input ended before the ") + what);
  return Trimmed(*next, TrimChars::kWhitespace);
}

// Reads definitions until a blank statement or the end of input. A one-word line is a name whose
// width, output width, type and, for F or N, decimals follow on lines of their own. A longer line
// may hold several definitions, each taking the words ParseItemDefinition reports as used.
void Session::Define(const std::string& name) {
  if (name.empty()) throw TableCommandError("define needs a table");
  Table table;
  while (auto next = input_.Next()) {
    auto words = SplitAtWhitespace(*next);
    if (words.empty()) break;
    if (words.size() == 1) {
      std::vector<std::string> fields{words[0], Answer("item width"), Answer("output width"), Answer("item type")};
      char type = static_cast<char>(std::toupper(static_cast<unsigned char>(fields[3].empty() ? ' ' : fields[3][0])));
      if (type == 'F' || type == 'N') fields.push_back(Answer("number of decimals"));
      table.AddItem(ParseItemDefinition(fields, 0));
      continue;
    }
    size_t at = 0;
    while (at < words.size()) {
      size_t used = 0;
      table.AddItem(ParseItemDefinition(words, at, &used));
      at += used;
    }
  }
  // A table with no items is refused, and the store is never asked to create it.
  if (table.ItemCount() == 0) throw TableCommandError("Table " + name + " is not defined: no items");
  store_.Create(name, [&] { return std::move(table); });
}

// Each line gives a starting column and then the definition. With fewer than five words, only the
// first is used, and the definition is asked for line by line.
void Session::Redefine() {
  Table& table = Current();
  bool any = false;
  while (auto next = input_.Next()) {
    auto words = SplitAtWhitespace(*next);
    if (words.empty()) break;
    std::vector<std::string> fields;
    std::string start = words[0];
    if (words.size() >= 5) {
      fields.assign(words.begin() + 1, words.end());
    } else {
      fields = {Answer("item name"), Answer("item width"), Answer("output width"), Answer("item type")};
      char type = static_cast<char>(std::toupper(static_cast<unsigned char>(fields[3].empty() ? ' ' : fields[3][0])));
      if (type == 'F' || type == 'N') fields.push_back(Answer("number of decimals"));
    }
    // The start must be a whole number from 1 up; the item is appended with that start.
    const auto column = IsWholeNumber(start) ? rt::ReadWhole(start, 1, std::numeric_limits<int>::max()) : std::nullopt;
    if (!column) throw TableCommandError("Bad starting column '" + start + "'");
    const int start_column = static_cast<int>(*column);
    ws::Item item = ParseItemDefinition(fields, 0);
    item.start = start_column;
    table.AddItem(item);
    any = true;
  }
  if (any) Changed(table);
}

// The words keep their quotes, so words[1] is the whole file path. Later words are options or item
// names; for delimited and columnar, the last one given wins.
void Session::UnloadStatement(const std::vector<std::string>& words) {
  if (words.size() < 2) throw TableCommandError("Use: unload <file> [<items>] [delimited] [init]");
  Table& table = Current();
  bool delimited = false, init = false;
  std::vector<std::string> names;
  for (size_t i = 2; i < words.size(); ++i) {
    std::string w = LCase(words[i]);
    if (w == "delimited") delimited = true;
    else if (w == "init") init = true;
    else if (w == "columnar") delimited = false;
    else names.push_back(Unquote(words[i]));
  }
  auto items = ItemIndexes(table, names);
  // Without names, the items add from reads back: the ordinary ones (a
  // redefined item's values are bytes of theirs).
  if (names.empty())
    items.erase(std::remove_if(items.begin(), items.end(), [&](size_t i) { return table.At(i).item.IsRedefined(); }),
                items.end());
  // The file is given as the native path for writing and as the unquoted text for messages.
  Unload(table, selected_, items, host_.NativePath(Unquote(words[1])), delimited, init, Unquote(words[1]));
}

// The next statement is the answer: y or yes purges, n or no declines and is consumed, anything
// else is put back for the statements to come, and the end of input declines.
void Session::Purge() {
  Table& table = Current();
  // The confirmation is the next statement; anything else is left to run.
  auto next = input_.Next();
  bool confirmed = false;
  if (next && IsAnswer(*next)) {
    std::string a = LCase(Trimmed(*next, TrimChars::kWhitespace));
    confirmed = a == "y" || a == "yes";
  } else if (next) {
    input_.Unread(*next);
  }
  if (!confirmed) {
    host_.Emit(0, "No records purged");
    return;
  }
  // The count is reported before the rows are erased, and a count of 0 changes nothing.
  host_.Emit(0, std::to_string(selected_.size()) + " records purged");
  if (selected_.empty()) return;
  table.EraseRows(selected_);
  selected_.clear();
  Changed(table);
}

void Session::StatisticsStatement(const std::vector<std::string>& words) {
  // The requests are read first, so that a failure does not leave them behind.
  auto statistics = ReadStatistics(input_);
  // Checked after the requests are read, so the requests are already consumed when the usage is
  // wrong.
  if (words.size() < 2 || words.size() > 3) throw TableCommandError("Use: statistics [<case item>] <output table>");
  Table& table = Current();
  std::string caseItem = words.size() == 3 ? words[1] : "";
  std::string out = words.back();
  if (store_.Exists(out)) throw TableCommandError("Table " + out + " already exists");
  // The statistics are computed from the current table's selected records inside the Create call.
  store_.Create(out, [&] { return MakeStatistics(table, selected_, caseItem, statistics); });
}

void Session::Kill(const std::string& name) {
  // Worked out before Delete, since both Exists and the key lookup need the table to still be
  // there. A deleted current table clears the pointer and the selection.
  bool isCurrent = current_ && store_.Exists(name) && store_.KeyOf(*current_) == KeyOfName(name);
  if (!store_.Delete(name)) throw TableCommandError("Table " + name + " does not exist");
  if (isCurrent) {
    current_ = nullptr;
    selected_.clear();
  }
}

// The lexically normalised path of the table's file in its workspace, or an empty string when no
// file is found.
std::string Session::KeyOfName(const std::string& name) {
  Location location = Locate(host_, name);
  auto file = location.Space().FindInfoTable(location.name);
  return file ? file->lexically_normal().string() : std::string();
}

void Session::CopyStatement(const std::vector<std::string>& words) {
  if (words.size() < 3 || words.size() > 4) throw TableCommandError("Use: copy <table> <new table> [nodata]");
  bool noData = words.size() == 4;
  if (noData && LCase(words[3]) != "nodata") throw TableCommandError("Unknown copy option " + words[3]);
  // The new table is the loaded source; with nodata it keeps the items and no records.
  store_.Create(words[2], [&] {
    Table copy = store_.Load(words[1]);
    if (noData) copy.KeepRows({});
    return copy;
  });
}

// "note" writes its text to the current output, "screen" stops the list file, and any other word
// names a list file, started anew when "init" follows.
void Session::ListOutput(const std::string& rest) {
  auto words = SplitAtWhitespace(rest);
  if (words.empty()) throw TableCommandError("Use: listoutput note <text> | screen | <file> [init]");
  std::string first = LCase(words[0]);
  if (first == "note") {
    Output(host_, state_, Rest(rest, 1));
  } else if (first == "screen") {
    state_.listFile.reset();
  } else {
    SetListFile(host_, state_, words[0], words.size() > 1 && LCase(words[1]) == "init");
  }
}

void Session::Merge(const std::string& text) {
  auto words = SplitAtWhitespace(text);
  if (words.size() < 5 || LCase(words[1]) != "into" || LCase(words[3]) != "on")
    throw TableCommandError("Use: MERGE INTO <table> ON <item>,... [U]");
  // The key items follow ON, separated by commas; a last word "U" is the option.
  size_t end = words.size();
  bool update = false;
  if (end > 5 && LCase(words[end - 1]) == "u") {
    update = true;
    --end;
  }
  std::string keysText;
  // The key words are joined without blanks and split at commas, so "ON a, b" and "ON a,b" both
  // give keys a and b.
  for (size_t i = 4; i < end; ++i) keysText += words[i];
  std::vector<std::string> keys;
  for (auto& k : SplitDelimited(keysText))
    if (!Trimmed(k, TrimChars::kWhitespace).empty()) keys.push_back(Trimmed(k, TrimChars::kWhitespace));
  if (keys.empty()) throw TableCommandError("MERGE needs key items");
  Table& target = store_.Load(words[2]);
  // After the target: taking its hold may read the current table anew.
  Table& source = Current();
  if (&target == &source) throw TableCommandError("A table cannot be merged into itself");
  std::vector<std::pair<size_t, size_t>> keyItems, shared;
  for (const auto& k : keys) {
    int s = source.FindItem(k), t = target.FindItem(k);
    if (s < 0) throw TableCommandError("Item " + k + " not found in " + currentName_);
    if (t < 0) throw TableCommandError("Item " + k + " not found in " + words[2]);
    keyItems.push_back({static_cast<size_t>(s), static_cast<size_t>(t)});
  }
  // Every ordinary target item that the source also has is copied, key items included.
  for (size_t t = 0; t < target.ItemCount(); ++t) {
    if (target.At(t).item.IsRedefined()) continue;
    int s = source.FindItem(target.At(t).item.name);
    if (s >= 0) shared.push_back({static_cast<size_t>(s), t});
  }
  // Key values are joined with a 0x1F separator, so ("ab","c") and ("a","bc") give different keys.
  auto keyOf = [](const Table& table, size_t row, const std::vector<size_t>& items) {
    std::string key;
    for (size_t i : items) {
      std::string v = table.At(i).IsNumeric() ? NumberText(ws::Item{"", 8, 8, 'F', 0, 0}, table.At(i).numbers[row])
                                              : Trimmed(table.At(i).texts[row], TrimChars::kWhitespace);
      key += v;
      key += '\x1f';
    }
    return key;
  };
  std::vector<size_t> sourceKeys, targetKeys;
  for (auto& [s, t] : keyItems) {
    sourceKeys.push_back(s);
    targetKeys.push_back(t);
  }
  // A value the target cannot hold fails the merge before anything changes.
  for (uint32_t r : selected_)
    for (auto& [s, t] : shared) CheckCopy(source, r, s, target, t);
  std::unordered_map<std::string, size_t> index;
  // Only the first target record for each key is indexed, and only that one gets updated.
  for (size_t r = 0; r < target.Rows(); ++r) index.try_emplace(keyOf(target, r, targetKeys), r);
  size_t updated = 0, added = 0;
  SplitCuts cuts;
  // A value refused for the bytes of a redefined item (a date it would
  // break) fails the merge after others were stored: the target goes back.
  std::optional<Table> before;
  // A copy is taken only when the target has redefined items, since CheckCopy does not catch the
  // failures caused by those bytes.
  if (std::any_of(target.Items().begin(), target.Items().end(), [](const ws::Item& i) { return i.IsRedefined(); }))
    before = target;
  try {
    for (uint32_t r : selected_) {
      auto it = index.find(keyOf(source, r, sourceKeys));
      size_t row;
      if (it != index.end()) {
        // Without U, source records whose key is already in the target are skipped.
        if (!update) continue;
        row = it->second;
        ++updated;
      } else {
        row = target.AddRecord();
        // New records join the index, so a later source record with the same key updates that
        // record (with U) or is skipped.
        index.emplace(keyOf(source, r, sourceKeys), row);
        ++added;
      }
      for (auto& [s, t] : shared) CopyValue(source, r, s, target, row, t, &cuts);
    }
  } catch (...) {
    // Any exception puts the target back when a copy was taken, then is rethrown.
    if (before) target = std::move(*before);
    throw;
  }
  if (updated || added) Changed(target);
  host_.Emit(0, std::to_string(added) + " records added, " + std::to_string(updated) + " records updated");
  if (cuts.count) Fail(cuts.Warning(), 1);
}

}  // namespace platform::tables
