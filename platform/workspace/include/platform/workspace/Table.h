#pragma once
// An INFO table: its items, and one column of values per item, numbers
// parsed once into doubles, texts kept as texts. The one type of a table in
// memory and the one reader and writer of the table file in either form
// (text or compact): the workspace's datasets, the geometry commands, the
// table manager and the host all read and write tables through it.
//
// A number is always held in the form its item keeps it (StoredNumber): whole
// for I and B items (halves to the even neighbour); N items (numbers kept as
// text) rounded to their decimals, or to 15 significant digits without; F
// items keep their binary value, in single precision for 4 bytes. The
// decimals of an F item are its shown form only (NumberText). So a value read
// back from the file equals the value the session held.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <type_traits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/workspace/AtomicFile.h"
#include "platform/workspace/Item.h"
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
  // kept by a reader that keeps them (NoNumber::kKeep) or stored as they are
  // (SetStored), with their record, in record order; the number beside each
  // is 0. Empty in the table manager's tables, which refuse them when read.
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
  // A value of a record its item holds, refused for the bytes of the record
  // it would make (a redefined item's, or those a redefined item lies on).
  RangeError(const std::string& message, size_t row);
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

class WriteDoor;

// Every record holds one value per item, each a value its item can hold:
// the members keep it so (an item added gives every record its empty value,
// one dropped takes its values out of every record, a value the item cannot
// hold is refused, the table unchanged), and a redefined item shows the
// bytes of the record it overlays after every value stored through a
// member. Nothing outside the table reaches its columns but to read them.
class Table {
 public:
  Table() = default;
  // A table of these items, as they are (a copy of another table's, which
  // the rules of new names need not meet; each definition is checked,
  // Item::Check, and a name given twice, whatever its case, is refused as
  // the reader refuses it), without records.
  explicit Table(std::vector<Item> items);

  // What a reader does with a value of a numeric item that is no number
  // ("x1", a file written by hand): keeps its text, for whoever reads it as
  // a number to name (NumberOrError, CheckNumbers), or refuses it, naming
  // the file, the line, the item and the record (the table manager computes
  // on every value).
  enum class NoNumber { kKeep, kRefuse };
  // Reads the file form (text or compact) straight into columns; `where`
  // names the file in the errors.
  static Table Parse(std::string_view text, const std::string& where = "table", NoNumber noNumber = NoNumber::kKeep);
  // Reads a table file in either form from its start; the compact form goes
  // from the file to the columns without the whole file in memory.
  static Table Read(FileSource& in, const std::string& where, NoNumber noNumber);
  // Reads a table file from its start (Read above, keeping texts that are
  // no number); the errors name the file and the line.
  static Table Read(const std::filesystem::path& file);
  // The items of a table file in either form, read from its head alone: a
  // table of them without records, read in a time that does not grow with
  // the file's records (what finds an item of a file by name). The errors
  // of Read for a head it would refuse.
  static Table ReadItems(const std::filesystem::path& file);
  // The text form, as a file of it reads (what a table shows as text; no
  // table file is written from it but by Write).
  std::string Format() const;
  // The one writer of a table file's content, piece by piece: the compact
  // form (the columns' own bytes where they can be), or the text form when a
  // numeric item keeps a text that is no number, which the compact form
  // cannot hold. Every table file is written from it: Write below, a dataset
  // update's Write(file, table), the table manager's store.
  void Write(const ByteSink& sink) const;
  // Writes the table's file, replacing it atomically, and only a file its
  // door reaches (WriteFileAtomically, AtomicFile.h: a new table's own file,
  // a dataset file's, a file of the dataset changed or of a new dataset's
  // staging folder); WorkspaceError for any other. With `folders`, the
  // folder is flushed by them (FolderFlushes).
  void Write(const WriteDoor& door, const std::filesystem::path& file, FolderFlushes* folders = nullptr) const;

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

  // The items, in order. A table about to go (Table::Read(f).Items(), in a
  // range-for too) gives a copy, never a reference into itself that would
  // dangle once it is gone.
  const std::vector<Item>& Items() const& { return items_; }
  std::vector<Item> Items() && { return items_; }
  std::vector<Item> Items() const&& = delete;
  size_t ItemCount() const { return columns_.size(); }
  // The number of records.
  size_t Rows() const { return rows_; }
  // An item's column, to read: its values change only through the members
  // below, which hold each to its item.
  const Column& At(size_t index) const { return columns_.at(index); }
  const std::vector<Column>& Columns() const { return columns_; }
  // The index of an item by name without regard to case (the one fold of
  // item names, vmacnames::SameItemName: "höhe" finds "HÖHE"), or -1. A
  // wide table looks its items up by their names in a hash index.
  int FindItem(std::string_view name) const;
  // Sum of the widths of the items that are not redefined: the record length in bytes.
  long long RecordLength() const;

  // Adds an item (checked; WorkspaceError when the name breaks the rule of
  // new names, CheckNewItemName, or is taken, or the table would be larger
  // than the format allows: kMaxItems, kMaxRecordLength) at the given index
  // (-1 at the end), every record holding its empty value. A redefined item
  // takes its values from the records' bytes.
  void AddItem(const Item& item, int position = -1);
  // Removes an item and its values; false when there is none of that name.
  // The redefined items after an ordinary item's bytes move with theirs;
  // WorkspaceError, the table unchanged, when a redefined item lies on them.
  bool DropItem(std::string_view name);
  // Removes the named items, the redefined ones first (so an item goes
  // with the redefined items on it that are named too); the names of no
  // item are given back. WorkspaceError, the table unchanged, when a
  // redefined item not named lies on an ordinary one named.
  std::vector<std::string> DropItems(const std::vector<std::string>& names);
  // Renames an item; WorkspaceError when the new name breaks the rule of
  // new names (CheckNewItemName) or another item has it.
  void RenameItem(size_t item, std::string_view name);

  // Appends a record of empty values; returns its index.
  size_t AddRecord();
  // Appends a record of values as they are stored (in their items' form, as
  // a table of the same items gives them, Value) and returns its index.
  // WorkspaceError, the table unchanged, when it holds another number of
  // values than the table has items, or a value its item cannot hold
  // (SetStored).
  size_t AddRecord(const std::vector<std::string>& values);
  // Replaces every record by these, each a record of values as AddRecord
  // takes them; WorkspaceError, the table unchanged, for the first record
  // AddRecord would refuse.
  void SetRecords(const std::vector<std::vector<std::string>>& records);
  // Removes the records whose indexes are given (in ascending order; one
  // given twice is removed once). WorkspaceError "No record N" (N from 1),
  // the table unchanged, for an index it does not hold.
  void EraseRows(const std::vector<uint32_t>& sorted);
  // Keeps only the given records, in the given order (one given twice is
  // kept twice). WorkspaceError "No record N", the table unchanged, for an
  // index it does not hold.
  void KeepRows(const std::vector<uint32_t>& rows);

  // The value as the text form of the file holds it (FormatValue for a
  // number; a text kept in a numeric item as it is).
  std::string Value(size_t row, size_t item) const;
  // The values of a record, as Value gives them.
  std::vector<std::string> Record(size_t row) const;
  // Every record, as Record gives them: a copy of the whole table in text,
  // for a small table (a test's). A value of it lives as long as the copy:
  // a command reads values by record and item (Value, Shown, Number).
  std::vector<std::vector<std::string>> Records() const;
  // The value as it is shown (listed, unloaded): F items with their decimals.
  std::string Shown(size_t row, size_t item) const;
  // The value as a number: the number of a numeric item (nullopt for a text
  // kept in it); a text read as a number, 0 when blank, nullopt for one that
  // is no number.
  std::optional<double> Number(size_t row, size_t item) const;
  // The value of a numeric item as the table manager reads it: a number;
  // WorkspaceError "Item N of record 2 holds 'x1', not a number" for a text
  // kept in it.
  double NumberOrError(size_t row, size_t item) const;

  // Stores a number in the item's form; RangeError, the value kept, for a
  // number the item cannot hold (Fits), WorkspaceError for one that is no
  // finite number (CheckFiniteNumber). A character item takes the number's
  // text, cut to its width.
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
  // Stores a text into a character or date item for each record given
  // (`rows[i]` takes `values[i]`), as SetText does. Every value is checked
  // before any is stored: RangeError for the first the item cannot hold,
  // or whose record's bytes another item cannot hold, its record in Row(),
  // the table unchanged. The records whose value was cut before a character
  // that did not fit whole are appended to *split.
  void SetTexts(size_t item, const std::vector<uint32_t>& rows, const std::vector<std::string>& values,
                std::vector<size_t>* split = nullptr);
  // The same, refusing a text that is no number on a numeric item with a
  // WorkspaceError: "Item N takes numbers, not 'x1'".
  void SetValue(size_t row, size_t item, std::string_view value);
  // Stores a value as it is, already in the item's form (a value of a table
  // of the same item, Value): a number the item can hold, or a text that is
  // no number at all, kept as it is (as a file written by hand keeps it); a
  // text no longer than its character item; a date. WorkspaceError naming
  // the item and record, the value kept, otherwise; "No record N" (as
  // SetNumbers) for a record the table does not hold.
  void SetStored(size_t row, size_t item, std::string_view value);

 private:
  // A table of the head's items and records, every value 0 or blank.
  static Table Shaped(const InfoHead& head);
  // The head of a table file at the source's start, taken from it: the
  // source then stands where the values start.
  static InfoHead TakeHead(FileSource& in, const std::string& where);
  // The columns of a compact file's values after its head.
  static Table ReadCompact(ByteSource& in, const InfoHead& head, const std::string& where);
  // The rule of SetStored; `row` from 0 names the record in the error.
  void CheckStored(size_t item, std::string_view value, size_t row) const;
  // Stores a value SetStored has checked.
  void PutStored(size_t row, size_t item, std::string_view value);
  // Appends a record of values SetStored's rule has checked; its index.
  size_t PutRecord(const std::vector<std::string>& values);
  // Every member that stores values goes through here: `store` stores them
  // into the item of the records given, then the record's bytes are judged
  // and followed (WriteThroughRedefined). A refused record puts every one
  // back as it was, and the error goes on. So a redefined item always shows
  // the bytes of the record it lies on, and every item holds its bytes.
  void Guarded(const uint32_t* rows, size_t count, size_t item, const std::function<void()>& store);
  // After a value was stored into an item of a record: every other item on
  // its bytes must hold its part of them (PieceProblem; RangeError naming
  // the item that would not, with the record), then the redefined items
  // follow the bytes, or the ordinary ones the bytes a redefined one wrote,
  // which they must keep as written.
  void WriteThroughRedefined(size_t row, size_t item);
  // The same for a record appended whole: its redefined items must hold
  // their bytes.
  void FollowRecord(size_t row);
  // Recomputes the redefined items of a record, or of every record (a table
  // read: the bytes of its ordinary items are what the file holds).
  void RefreshRedefined(size_t row);
  void FollowBytes();
  // The bytes of a record an item lies on; why the item cannot hold them
  // (its rule: a date, a number it holds), or nothing.
  static std::string_view Piece(std::string_view bytes, size_t start, const Item& item);
  static std::optional<std::string> PieceProblem(const Item& item, std::string_view piece);
  // Where each item's bytes start in a record (from 0); where the bytes of
  // an ordinary item at this index go.
  std::vector<size_t> ByteStarts() const;
  long long ByteOffset(size_t index) const;
  // A text as a character or date item keeps it (cut to its width, a date
  // without blanks around it).
  static std::string KeptCharacters(const Item& item, std::string_view value, bool* split);

  std::string ItemBytes(size_t row, size_t item) const;
  std::string RecordBytes(size_t row) const;
  void ApplyRecordBytes(size_t row, const std::string& bytes, int except);
  // The name index of FindItem: the items' names in lower case; built at the
  // first lookup in a wide table, kept as items are appended, dropped when
  // items move.
  void ForgetIndex() const;
  // Counts a value cut on reading (row from 0).
  void NoteCutOnRead(const Item& item, size_t row) {
    if (cutOnRead_.count++ == 0) cutOnRead_ = {1, item.name, item.width, row + 1};
  }
  // The items in order; items_[i] is columns_[i].item, kept so by every
  // member that adds, drops or renames an item.
  std::vector<Item> items_;
  std::vector<Column> columns_;
  ReadCuts cutOnRead_;
  size_t rows_ = 0;
  bool hasRedefined_ = false;
  mutable std::unordered_map<std::string, int> index_;
  mutable bool indexed_ = false;
  mutable long long recordLength_ = -1;  // the ordinary items' widths added up (RecordLength); -1 until counted
};

// Every value of every numeric item is a number (NumberOrError), as the
// table manager needs to read the table; WorkspaceError for the first that
// is not.
void CheckNumbers(const Table& table);

// A table read as the table manager reads it: the file's form (Read), then
// every value of a numeric item a number (CheckNumbers). Whatever follows a
// table the manager could not read (a relate, a tool's check of its input)
// reads it so. WorkspaceError naming `where` (the file when empty) and the
// first fault: "W:\aud\info\badletter.tdf: Item QTY of record 2 holds '2x0',
// not a number".
Table ReadCheckedTable(const std::filesystem::path& file, const std::string& where = {});

}  // namespace platform::workspace
