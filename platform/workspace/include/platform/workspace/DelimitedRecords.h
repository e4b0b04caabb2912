#pragma once
// Records of a comma-delimited text file for the items of a table, read as
// the table manager's `add from` reads them (docs/tables.md, Add from). The
// one reader of such files: the manager adds what it gives, and a tool that
// checks a file before the manager adds it asks the same reader, so both
// give one answer.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/workspace/Table.h"

namespace platform::workspace {

// One value of a line: at ",", except that a value in double quotes holds
// commas and "" stands for one quote; blanks around the quotes are not part
// of it. A single quote is an ordinary character, kept in the value.
struct DelimitedValue {
  std::string text;
  bool quoted = false;
};
// The values of one line; *unclosed (when given) tells whether a double
// quote that opened a value was never closed.
std::vector<DelimitedValue> SplitDelimitedLine(std::string_view line, bool* unclosed = nullptr);
// A character value as a delimited file holds it, so that the reader below
// gives it back unchanged: as it is, or in double quotes (a quote inside
// doubled) when it holds a comma, a double quote or a line end, or starts or
// ends with a blank the reader would drop. The one writer of such values
// (the table manager's unload).
std::string DelimitedText(std::string_view value);

// Why a line of the file cannot be added.
enum class DelimitedFault {
  NotUtf8,      // the line holds bytes that are no UTF-8 text
  Unclosed,     // a value opened with a double quote has no closing one
  ValueCount,   // another number of values than the table has items
  NotANumber,   // a numeric item given a text that is no number
  BeyondItem,   // a number its item cannot hold (Fits)
  NotADate,     // a D item given a text that is no date (IsDate)
};

struct DelimitedRefusal {
  DelimitedFault fault = DelimitedFault::NotUtf8;
  size_t line = 0;    // from 1, every line of the file counted
  size_t values = 0;  // ValueCount: the values the line holds
  size_t item = 0;    // NotANumber, BeyondItem, NotADate: the item's index in the items given
  std::string value;  // NotANumber, BeyondItem, NotADate: the value as the line gives it, blanks around dropped
  double number = 0;  // BeyondItem
};

// The records a file adds, or why it adds none.
struct DelimitedRecords {
  // One record per line that is not blank (a record goes on over the line
  // ends that a value in double quotes holds): a value per item, as it is
  // stored (a numeric item's and an unquoted value's blanks around dropped,
  // a quoted character value as it stands).
  std::vector<std::vector<std::string>> records;
  std::vector<size_t> lines;  // the line each record starts on, from 1
  std::optional<DelimitedRefusal> refusal;  // set: records is empty
};

// Reads the file through ReadTextFile (a byte-order mark at its start is
// passed over; WorkspaceError when it cannot be read) and takes its lines
// (CR LF or LF) against the items, which are the table's ordinary items in
// order. The first line that does not fit refuses the whole file.
DelimitedRecords ReadDelimitedRecords(const std::filesystem::path& file, const std::vector<Item>& items);

}  // namespace platform::workspace
