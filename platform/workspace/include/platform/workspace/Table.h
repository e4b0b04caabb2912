#pragma once
// An INFO table held as one column per item: numbers parsed once into
// doubles, texts kept as texts. The one reader of the table file in either
// form (text or compact) and the one writer of both: the table manager works
// on it, and InfoTable (rows of texts) reads and writes its files through it.
//
// A number is always held in the form its item keeps it (StoredNumber): whole
// for I and B items (halves to the even neighbour); N items (numbers kept as
// text) rounded to their decimals, or to 15 significant digits without; F
// items keep their binary value, in single precision for 4 bytes. The
// decimals of an F item are its shown form only (NumberText). So a value read
// back from the file equals the value the session held.

#include <cstdint>
#include <optional>
#include <type_traits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/workspace/InfoTable.h"
#include "platform/workspace/TableFile.h"

namespace platform::workspace {

// Memory for the values of a column. A large column takes whole huge pages
// where the system gives them, so filling a million values costs a few page
// faults, not one per 4 KiB; small ones come from the ordinary heap. A large
// column given back is kept for the next of its size (up to kKeptColumnBytes
// in all): a run that reads and makes tables of the same sizes year after
// year writes into memory it has touched already, without a page fault.
constexpr size_t kKeptColumnBytes = size_t{256} << 20;
void* AllocateColumn(size_t bytes);
void FreeColumn(void* memory, size_t bytes);

template <typename T>
struct ColumnAllocator {
  using value_type = T;
  ColumnAllocator() = default;
  template <typename U>
  ColumnAllocator(const ColumnAllocator<U>&) {}
  T* allocate(size_t n) { return static_cast<T*>(AllocateColumn(n * sizeof(T))); }
  void deallocate(T* p, size_t n) { FreeColumn(p, n * sizeof(T)); }
  template <typename U>
  bool operator==(const ColumnAllocator<U>&) const { return true; }
  // A value made without one is left as it is (a number's memory unwritten):
  // every column is filled before it is read, so nothing is written twice.
  template <typename U>
  void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

using Numbers = std::vector<double, ColumnAllocator<double>>;
using Texts = std::vector<std::string, ColumnAllocator<std::string>>;

struct Column {
  Item item;
  Numbers numbers;                 // numeric items (I, B, F, N)
  Texts texts;                     // character and date items
  // Texts of a numeric item that are no number (a file written by hand),
  // kept by the reader that keeps them (InfoTable) with their record, in
  // record order; the number beside each is 0. Empty in the table manager's
  // tables, which refuse them when read.
  std::vector<std::pair<size_t, std::string>> unread;

  bool IsNumeric() const { return item.IsNumeric(); }
};

// A number the item cannot hold (out of a binary item's range), or a text
// it cannot hold (a D item's value that is no date, HoldsText).
class RangeError : public WorkspaceError {
 public:
  RangeError(const Item& item, double value);
  RangeError(const Item& item, std::string_view text);
  // The same for the value of a record (from 0), which Row() gives.
  RangeError(const Item& item, double value, size_t row) : RangeError(item, value) { row_ = row; }
  std::optional<size_t> Row() const { return row_; }

 private:
  std::optional<size_t> row_;
};

// The number in the form the item keeps it: the number its file text
// (FormatValue) reads back as, the one rule of every reader and writer.
double StoredNumber(const Item& item, double value);
// The same, refusing with RangeError a number the item cannot hold (Fits).
double CheckedNumber(const Item& item, double value);
// The shown form of a number of the item ("12.50" for two decimals).
std::string NumberText(const Item& item, double value);

class Table {
 public:
  // What a reader does with a value of a numeric item that is no number
  // ("x1"): refuses it, naming the file, the line, the item and the record
  // (the table manager computes on every value), or keeps its text (the
  // rows of InfoTable, where whoever reads it as a number names it).
  enum class NoNumber { kRefuse, kKeep };
  // Throws WorkspaceError naming the item and record of a numeric item
  // whose text is not a number (NoNumber::kRefuse).
  static Table FromInfo(const InfoTable& info, NoNumber noNumber = NoNumber::kRefuse);
  InfoTable ToInfo() const;
  // Reads the file form (text or compact) straight into columns; `where`
  // names the file in the errors.
  static Table Parse(std::string_view text, const std::string& where = "table", NoNumber noNumber = NoNumber::kRefuse);
  // Reads a table file in either form from its start; the compact form goes
  // from the file to the columns without the whole file in memory.
  static Table Read(FileSource& in, const std::string& where);
  // The text form.
  std::string Format() const;
  // The compact form, piece by piece (the columns' own bytes where they can be).
  // WorkspaceError for a text kept in a numeric item (NoNumber::kKeep),
  // which the compact form cannot hold.
  void WriteCompact(const ByteSink& sink) const;

  // Character values of a file (either form) longer than their item's width,
  // cut at the width when the file was read (Parse, Read): how many, and the
  // first one's item and record (from 1), for the reader's warning.
  struct ReadCuts {
    size_t count = 0;
    std::string item;
    int width = 0;
    size_t record = 0;
  };
  const ReadCuts& CutOnRead() const { return cutOnRead_; }

  size_t Rows() const { return rows_; }
  size_t ItemCount() const { return columns_.size(); }
  // An item's column, to read: its values change only through the members
  // below, which hold each to its item.
  const Column& At(size_t index) const { return columns_.at(index); }
  // The index of an item by name without regard to case, or -1. A wide
  // table looks its items up by their names in a hash index.
  int Find(std::string_view name) const;
  const std::vector<Column>& Columns() const { return columns_; }

  // Adds an item (checked; WorkspaceError when the name is taken or the
  // table would be larger than the format allows: kMaxItems,
  // kMaxRecordLength) at the given index (-1 at the end), every record
  // holding its empty value. A redefined item takes its values from the
  // records' bytes.
  void AddItem(const Item& item, int position = -1);
  bool DropItem(std::string_view name);
  // Appends a record of empty values; returns its index.
  size_t AddRow();
  // Removes the records whose indexes are given, in ascending order.
  void EraseRows(const std::vector<uint32_t>& sorted);
  // Keeps only the given records, in the given order.
  void KeepRows(const std::vector<uint32_t>& rows);

  // Throws RangeError for a number the item cannot hold.
  void SetNumber(size_t row, size_t item, double value);
  // Stores a number into a numeric item for each record given (`rows[i]`
  // takes `values[i]`), in the item's form. Every value is checked before
  // any is stored: RangeError for the first the item cannot hold (its record
  // in Row()), the table unchanged.
  void SetNumbers(size_t item, const std::vector<uint32_t>& rows, const double* values);
  // Stores a text in the item's form: numbers parsed for numeric items (false
  // when it is not a number; RangeError when the item cannot hold it), cut to
  // the width for character items (never inside a UTF-8 character: *split
  // tells whether one that did not fit whole was left out, CutToWidth),
  // a date for a D item (RangeError for any other text, HoldsText).
  bool SetText(size_t row, size_t item, std::string_view value, bool* split = nullptr);
  // The value as text in its shown form (F items with their decimals).
  std::string Text(size_t row, size_t item) const;
  // The value as the text form of the file holds it (FormatValue for a number).
  std::string StoredText(size_t row, size_t item) const;

  bool HasRedefined() const { return hasRedefined_; }
  // Recomputes the redefined items of a record from the other items, or the
  // other items from a redefined one after it was written.
  void RefreshRedefined(size_t row);
  void WriteThroughRedefined(size_t row, size_t item);

 private:
  // A table of the head's items and records, every value 0 or blank.
  static Table Shaped(const InfoHead& head);
  // The columns of a compact file's values after its head.
  static Table ReadCompact(ByteSource& in, const InfoHead& head, const std::string& where);

  std::string ItemBytes(size_t row, size_t item) const;
  std::string RecordBytes(size_t row) const;
  void ApplyRecordBytes(size_t row, const std::string& bytes, int except);
  // The name index of Find: the items' names in lower case; built at the
  // first lookup in a wide table, kept as items are appended, dropped when
  // items move.
  void ForgetIndex() const;
  // Counts a value cut on reading (row from 0).
  void NoteCutOnRead(const Item& item, size_t row) {
    if (cutOnRead_.count++ == 0) cutOnRead_ = {1, item.name, item.width, row + 1};
  }
  std::vector<Column> columns_;
  ReadCuts cutOnRead_;
  size_t rows_ = 0;
  bool hasRedefined_ = false;
  mutable std::unordered_map<std::string, int> index_;
  mutable bool indexed_ = false;
  long long recordLength_ = -1;  // the ordinary items' widths added up; -1 until counted
};

}  // namespace platform::workspace
