#pragma once
// Internal: the table operations shared by the table manager's statements and
// the interpreter's commands.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Store.h"

namespace platform::tables {

std::vector<uint32_t> AllRows(const Table& table);

// One requested statistic: its kind ("sum", "mean", "min", "max") and item.
struct Statistic {
  std::string kind;
  std::string item;
};
// Reads the statistics requests ("sum x", "mean y", ...) up to "end" or an
// empty statement. TableCommandError for anything else.
std::vector<Statistic> ReadStatistics(StatementSource& input);
// One record per value of the case item (or one record without one), in
// ascending order of the value: the case item, frequency, then one item per
// request named "<kind>-<item>".
Table MakeStatistics(const Table& in, const std::vector<uint32_t>& rows, const std::string& caseItem,
                     const std::vector<Statistic>& statistics);

// The item indexes of names (all items when none); TableCommandError naming a missing one.
std::vector<size_t> ItemIndexes(const Table& table, const std::vector<std::string>& names);

// A heading line, then one line per record: the record number and the values.
void ListRecords(Host& host, TablesState& state, const Table& table, const std::vector<uint32_t>& rows,
                 const std::vector<size_t>& items);
// One line per item: column, name, width, output width, type, decimals.
void ListItems(Host& host, TablesState& state, const Table& table);

// Writes the records to a text file: comma-delimited or in columns of the
// output widths; "init" starts the file anew, else lines are appended.
// `shown` is the file as the command named it: messages name it so.
void Unload(const Table& table, const std::vector<uint32_t>& rows, const std::vector<size_t>& items,
            const fs::path& file, bool delimited, bool init, std::string_view shown);

// Why a file or dataset could not be made at `native`, for a message that
// names it as the command did (`shown`): the folder that is missing or is
// no folder, named the same way, else the system's reason.
std::string WhyNotWritten(const fs::path& native, std::string_view shown, std::string_view reason);
// The values a statement cut before a character that did not fit whole in a
// character item (a UTF-8 character is never split), for one warning.
struct SplitCuts {
  size_t count = 0;
  std::string item;
  int width = 0;
  size_t record = 0;  // of the first, from 1
  void Note(const ws::Item& cutItem, size_t row);
  // "Item NAME holds 8 bytes: the value of record 3 was cut before a
  // character that did not fit whole (2 values in all)".
  std::string Warning() const;
};

// Appends the records of a comma-delimited text file; nothing is added when a
// line does not fit the items. Returns the number of records added; values
// cut inside a character are noted in *cuts.
size_t AddFrom(Table& table, const fs::path& file, SplitCuts* cuts = nullptr);

// The fields of a comma-delimited line; a field in double quotes may hold
// commas, and "" inside it is one quote.
std::vector<std::string> SplitDelimited(std::string_view line);
// A value as unload writes it in a delimited line.
std::string DelimitedField(std::string_view value);

// The table with the items of join added after the start item (the last item
// when empty): for each record the values of the first join record whose
// relate item equals its own (or, for "link", the join record whose number the
// relate value gives); empty values without one.
Table JoinItems(const Table& in, const Table& join, const std::string& relateItem, const std::string& startItem,
                const std::string& method);

// The table with only the named items, in that order.
Table PullItems(const Table& in, const std::vector<std::string>& items);

// Stores a value of one table's item into another's item of another type;
// RangeError when the target item cannot hold it.
void CopyValue(const Table& from, size_t fromRow, size_t fromItem, Table& to, size_t toRow, size_t toItem,
               SplitCuts* cuts = nullptr);
// Throws the RangeError CopyValue would, without storing anything.
void CheckCopy(const Table& from, size_t fromRow, size_t fromItem, const Table& to, size_t toItem);

}  // namespace platform::tables
