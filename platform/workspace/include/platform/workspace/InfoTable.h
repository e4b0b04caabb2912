#pragma once
// INFO tables: a list of items (name, width, output width, type letter,
// decimals) and records holding one value per item. The on-disk form is the
// text file described in docs/workspace-format.md.

#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/workspace/AtomicFile.h"
#include "platform/workspace/WorkspaceError.h"

namespace platform::workspace {

class WriteDoor;

// One item of an INFO table. The type letter is one of C (character),
// I (integer), B (binary integer), F (binary floating point), N (number with
// decimals), D (date). A redefined item starts at a given column (from 1) of
// the record and overlaps other items; start is 0 for an ordinary item.
struct Item {
  std::string name;
  int width = 0;
  int outputWidth = 0;
  char type = 'C';
  int decimals = 0;
  int start = 0;

  bool IsNumeric() const { return type == 'I' || type == 'B' || type == 'F' || type == 'N'; }
  bool IsRedefined() const { return start > 0; }
  // "width,outwidth,TYPE,decimals", e.g. "4,5,B,0".
  std::string Definition() const;
  // Throws WorkspaceError when the definition cannot be stored: an empty name
  // or one with blanks, a type letter outside CIBFND, a width or output width
  // below 1, binary widths other than 2 or 4, float widths other than 4 or 8,
  // decimals below 0 or on a type that has none.
  void Check() const;
};

// The rule for every new item's name (added or defined; a table read keeps
// the names it holds): as any name of the workspace, it holds no "/" or "\"
// and is not "." or "..". WorkspaceError otherwise.
void CheckNewItemName(std::string_view name);

// Names of the workspace (datasets, tables, items, files) compare without
// regard to the case of ASCII letters: rt::SameText, and rt::LCase for the
// key under which a name is found (platform/rt/Text.h).

// The number a field's text holds is read by the numbers module,
// rt::ReadFileNumber(text, rt::Blank::kZero) (platform/rt/Numbers.h): a blank
// text is 0. Numbers in plain decimals are written by rt::PlainDecimal.

// The most items one table holds, and the longest record (the widths of its
// ordinary items added up) in bytes; a head beyond either is refused.
constexpr size_t kMaxItems = 1000000;
constexpr long long kMaxRecordLength = 2147483647;
// The records of a table without items (a count of empty records).
constexpr size_t kMaxRecordsWithoutItems = 1000000;

// Every record holds one value per item, in item order, each a value its
// item can hold: the members keep it so (an item added gives every record
// its empty value, one dropped takes its value out of every record, and a
// record of another width or a value the item cannot hold is refused, the
// table unchanged). Nothing outside the table reaches its vectors.
class InfoTable {
 public:
  InfoTable() = default;
  // A table of these items, as they are (a copy of another table's, which
  // the rules of new names need not meet; each definition is checked,
  // Item::Check, and a name given twice, whatever its case, is refused as
  // the reader refuses it), without records.
  explicit InfoTable(std::vector<Item> items);

  // The items and records. A table about to go (InfoTable::Read(f).Items(),
  // in a range-for too) gives a copy, never a reference into itself that
  // would dangle once it is gone.
  const std::vector<Item>& Items() const& { return items_; }
  std::vector<Item> Items() && { return items_; }
  std::vector<Item> Items() const&& = delete;
  // One vector of values per record, one text per item, in item order.
  const std::vector<std::vector<std::string>>& Records() const& { return records_; }
  std::vector<std::vector<std::string>> Records() && { return records_; }
  std::vector<std::vector<std::string>> Records() const&& = delete;

  // The index of an item by name without regard to case (the one fold of
  // item names, vmacnames::SameItemName: "höhe" finds "HÖHE"), or -1.
  int FindItem(std::string_view name) const;
  // Sum of the widths of the items that are not redefined: the record length in bytes.
  int RecordLength() const;

  // Appends an item (checked; WorkspaceError when the name is taken) and
  // gives every record its empty value.
  void AddItem(const Item& item);
  // Removes an item and its values; false when there is none of that name.
  bool DropItem(std::string_view name);
  // Renames an item; WorkspaceError when the new name breaks the rule of
  // new names (CheckNewItemName) or another item has it.
  void RenameItem(size_t item, std::string_view name);
  // Appends a record of empty values and returns its index.
  size_t AddRecord();
  // Appends a record of values as they are stored (in their items' form, as
  // read from a table of the same items) and returns its index.
  // WorkspaceError, the table unchanged, when it holds another number of
  // values than the table has items, or a value its item cannot hold
  // (CheckStored).
  size_t AddRecord(std::vector<std::string> values);
  // Replaces every record by these, each a record of values as AddRecord
  // takes them; WorkspaceError, the table unchanged, for the first record
  // AddRecord would refuse.
  void SetRecords(std::vector<std::vector<std::string>> records);

  // The value stored in a record, as text.
  const std::string& Value(size_t record, size_t item) const { return records_.at(record).at(item); }
  // The value as it is shown (listed, unloaded): F items with their decimals.
  std::string Shown(size_t record, size_t item) const;
  // Stores a value in the item's form (FormatValue); text is cut to the width
  // for C (CutToWidth). Throws WorkspaceError for a text that is not a number
  // on a numeric item, or a number the item cannot hold (Fits).
  void SetValue(size_t record, size_t item, std::string_view value);
  // Stores a number in the item's form; WorkspaceError, the value kept, for
  // a number the item cannot hold (Fits).
  void SetNumber(size_t record, size_t item, double value);
  // Stores a value as it is, already in the item's form (a value of a table
  // of the same item); WorkspaceError, the value kept, for a value the item
  // cannot hold (CheckStored).
  void SetStored(size_t record, size_t item, std::string value);
  // The value as a number: 0 for an empty value; nullopt for text that is not a number.
  std::optional<double> Number(size_t record, size_t item) const;
  // The value of a numeric item as the table manager reads it: a number, 0
  // for an empty value; WorkspaceError "Item N of record 2 holds 'x1', not
  // a number" for any other text.
  double NumberOrError(size_t record, size_t item) const;

  // Reads and writes the file form. Read throws WorkspaceError naming the file
  // and line for a malformed file. Write replaces the file atomically, and
  // only a file its door reaches (WriteFileAtomically, AtomicFile.h: a new
  // table's own file, a dataset file's, a file of the dataset changed or of
  // a new dataset's staging folder); WorkspaceError for any other.
  static InfoTable Read(const std::filesystem::path& file);
  void Write(const WriteDoor& door, const std::filesystem::path& file) const;
  static InfoTable Parse(std::string_view text, const std::string& where = "table");
  std::string Format() const;

 private:
  // A value as the item keeps it, the rule of the table readers: for a
  // numeric item no number it cannot hold (Fits) and no "nan" or "inf" (text
  // that is no number at all is kept, as read from a file written by hand,
  // and named by NumberOrError where it is read as a number); for a
  // character item no longer than its width. WorkspaceError naming the item
  // and the record (from 1) otherwise.
  void CheckStored(size_t item, std::string_view value, size_t record) const;

  std::vector<Item> items_;
  std::vector<std::vector<std::string>> records_;
};

// Every value of every numeric item is a number (NumberOrError), as the
// table manager needs to read the table; WorkspaceError for the first that
// is not.
void CheckNumbers(const InfoTable& table);

// A table read as the table manager reads it: the file's form (Read), then
// every value of a numeric item a number (CheckNumbers). Whatever follows a
// table the manager could not read (a relate, a tool's check of its input)
// reads it so. WorkspaceError naming `where` (the file when empty) and the
// first fault: "W:\aud\info\badletter.tdf: Item QTY of record 2 holds '2x0',
// not a number".
InfoTable ReadCheckedTable(const std::filesystem::path& file, const std::string& where = {});

// The head of a table file: its form, its items, the number of records, and where the
// records start (offset into the text, and the line number there, from 1).
struct InfoHead {
  int version = 1;  // 1: the text form; 2: the compact form
  std::vector<Item> items;
  size_t records = 0;
  size_t body = 0;
  size_t line = 0;
};
// Parses the head of a table file; WorkspaceError naming `where` and the line
// when it is malformed or larger than the format allows (kMaxItems,
// kMaxRecordLength).
InfoHead ParseInfoHead(std::string_view text, const std::string& where);
// How long the head at the start of the text is (up to and with the line end
// of RECORDS), from the count of its ITEMS line; nullopt when the text ends
// before it does. A second line that gives no count, or more than kMaxItems,
// ends the head there (ParseInfoHead then says what is wrong).
std::optional<size_t> InfoHeadLength(std::string_view text);

// The record lines of a table file after its head, one at a time, split into
// their values without copying them (a value with escapes is unescaped into a
// buffer the reader keeps until the next line).
class RecordReader {
 public:
  RecordReader(std::string_view text, const InfoHead& head, const std::string& where)
      : text_(text), pos_(head.body), line_(head.line), items_(head.items.size()), where_(where) {}
  // Splits the next record line into values (one per item); WorkspaceError
  // when the text ends early or the line holds another number of values.
  const std::vector<std::string_view>& Next();
  // After the last record RECORDS counts: WorkspaceError naming the line
  // when another record line follows (blank lines at the end are none).
  void End();
  // The line number of the record last returned, from 1.
  size_t Line() const { return line_ - 1; }

 private:
  std::string_view text_;
  size_t pos_, line_, items_;
  std::string where_;  // its own: the caller's text may be gone before the reader
  std::vector<std::string_view> values_;
  // One buffer per escaped value of the line. A deque: adding a buffer for
  // the line's next escaped value must not move the ones the views of its
  // earlier values point into.
  std::deque<std::string> unescaped_;
};

// Appends a value to a record line, escaping TAB, line breaks and backslash.
void AppendEscaped(std::string& out, std::string_view value);
// Appends the head of a table file of these items and records.
void AppendInfoHead(std::string& out, const std::vector<Item>& items, size_t records);

// The empty value of an item: "" for C and D, "0" for numbers.
std::string EmptyValue(const Item& item);
// A number in the form an item keeps it in the file: I and B whole, N with
// its decimals; F keeps the binary value of its width (4 bytes: single
// precision, 8: double), written in its shown form when that reads back the
// same, else in the shortest text that does (plain decimals, no exponent).
std::string FormatValue(const Item& item, double value);
// The same written into a buffer of at least kValueBuffer characters; returns its end.
// Both refuse a number that is no finite number (CheckFiniteNumber): "nan"
// and "inf" are never an item's value.
constexpr size_t kValueBuffer = 512;
char* FormatValueTo(const Item& item, double value, char* buffer);
// A number as it is shown: F items rounded to their decimals (without
// decimals: 7 significant digits for 4 bytes, 15 for 8); else as FormatValue.
// Always in plain decimal notation.
std::string ShownValue(const Item& item, double value);
// The number an item keeps: F items of 4 bytes in single precision; others as given.
double KeptNumber(const Item& item, double value);
// Whether a number (already in the item's form) fits the item: B items of 2
// bytes hold -32768 to 32767, of 4 bytes -2147483648 to 2147483647; F items of
// 4 bytes at most the largest single-precision number; I and N items (numbers
// kept as text, N with its decimals) as many characters as their width, the
// sign and the point included.
bool Fits(const Item& item, double value);
// The one date rule: a D item holds a day as YYYYMMDD (20240229), of the
// years 1 to 9999, or nothing (a blank value); blanks around it are padding.
// 20241399, 99999999 and "abcdefgh" are no dates. Every reader of a table
// (CheckValueRange, the compact form) and every statement that stores a
// value (InfoTable::CheckStored, the table manager) goes by it.
bool IsDate(std::string_view value);
// Whether the item holds the text as it is: a D item a date (IsDate); any
// other item, true (numbers are judged by Fits, characters are cut).
bool HoldsText(const Item& item, std::string_view value);
// What an item holds, for messages: "-32768 to 32767", "-9999 to 99999"
// (an I item of width 5), "-99.99 to 999.99" (N 6 2), "a date YYYYMMDD, such
// as 20240229" (D), "beyond single precision" is refused.
std::string ItemRange(const Item& item);

// The range rule every table reader and writer applies to a value of a
// number item: a value given as text ("40000", "nan", "1e999") that is a
// number the item cannot hold (Fits), or no finite number, is refused with a
// WorkspaceError naming `where` (the file), the place (`unit` "line" or
// "record", and its number) and the item: "t.tdf, line 5: Item B2 cannot
// hold 40000 (-32768 to 32767)". Text that is no number at all is left to
// the caller. A value of a D item that is no date (HoldsText) is refused the
// same way.
void CheckValueRange(const Item& item, std::string_view text, const std::string& where, const char* unit, size_t n);
// The same for a number read as such (the compact form).
void CheckNumberRange(const Item& item, double value, const std::string& where, const char* unit, size_t n);

// The rule of every writer of a number into a table (FormatValue,
// SetNumber, WriteCompactNumbers): a NaN or an infinity is refused with a
// WorkspaceError naming the item, and the record (from 1) when given:
// "Item AREA of record 3 cannot hold nan: it is no finite number" (the
// workspace's one check of a number written into a file, CheckFileNumber).
void CheckFiniteNumber(const Item& item, double value, size_t record = 0);

// The part of a text that a character item of `width` bytes keeps: the whole
// text when it fits, else its first bytes up to the width, never ending
// inside a UTF-8 multi-byte character (one that does not fit whole is left
// out). *split tells whether the cut had to leave such a character out.
std::string_view CutToWidth(std::string_view text, int width, bool* split = nullptr);

// A character value longer than its item (a file written by hand or by
// another program) is cut at the width, never inside a character. Every
// reader of either form, text or compact, keeps values so; true when cut.
bool CutToItem(const Item& item, std::string& value);

}  // namespace platform::workspace
