#pragma once
// The items of an INFO table (name, width, output width, type letter,
// decimals) and the rules of their values: what an item holds, how a number
// is written in its form, and the head and records of the table file's text
// form (docs/workspace-format.md). The table itself is Table (Table.h).

#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/workspace/WorkspaceError.h"

namespace platform::workspace {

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
  // Throws WorkspaceError when the definition breaks the one rule of
  // definitions (DefinitionProblem), with its words.
  void Check() const;
};

// The widths and decimals the one rule of definitions allows: a character
// item's bytes and every item's shown width are bounded, so one record's
// work (its bytes, a listing line) is bounded; an I or N item holds at most
// 15 digits (numbers compute in doubles, exact to 15 digits).
constexpr int kMaxCharacterWidth = 320;
constexpr int kMaxShownWidth = 320;
constexpr int kMaxDigits = 15;
constexpr int kMaxDecimals = 15;

// The one rule of an item's definition, which every place that defines or
// redefines an item goes by (define, additem, redefine, a table read from a
// file, a table made from items, the host's Define table and Redefine item):
// a name without blanks, commas, semicolons or control characters; a type
// letter of CIBFND; a storage width of 1 at least, for C at most
// kMaxCharacterWidth, for I at most kMaxDigits (N: that many besides its
// point), B 2 or 4, F 4 or 8, D 8; a shown width of 1 to kMaxShownWidth;
// decimals for N and F only, 0 to kMaxDecimals, and an N item wide enough to
// hold 0 with its decimals ("0.000": decimals + 2); a start column of 0 or
// more. The reason in words, naming the item, or nothing when it holds.
std::optional<std::string> DefinitionProblem(const Item& item);

// The part of the one rule that needs the table: a redefined item lies within
// the record (its ordinary items' widths added up): "Item WIDE reaches past
// the record length 41", or nothing.
std::optional<std::string> RedefinedProblem(const Item& item, long long recordLength);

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

// The empty value of an item: "" for C and D, 0 in its form for numbers
// ("0", "0.000" for an N or F item of three decimals).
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
// value (Table::SetValue, SetStored and SetText) goes by it.
bool IsDate(std::string_view value);
// The text a D item keeps of a date: without the blanks around it, which are
// padding (" 20240229 " is kept 20240229); any other item's text as given.
// Every reader and every store keeps a date so, after judging it (IsDate).
std::string_view KeptText(const Item& item, std::string_view value);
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
// same way. For a number item it returns the number the text reads as
// (ReadFileNumber; a blank is 0), nullopt for text that is no number, so
// that a reader reads each value once; for any other item nullopt.
std::optional<double> CheckValueRange(const Item& item, std::string_view text, const std::string& where,
                                      const char* unit, size_t n);
// The same for a number read as such (the compact form).
void CheckNumberRange(const Item& item, double value, const std::string& where, const char* unit, size_t n);

// The rule of every writer of a number into a table (FormatValue,
// SetNumber, SetNumbers, the compact writer): a NaN or an infinity is refused with a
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
