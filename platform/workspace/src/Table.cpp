/*
 * Keeps a table's values column by column: numeric items as doubles in `numbers`, the others as
 * strings in `texts`, and, for a numeric item, text that read as no number in `unread`, sorted by
 * record. Tables are read from either the compact form (TakeHead, then ReadCompact) or the text
 * form (Parse), and written compact unless some unread text forces the text form. Redefined items
 * are views on the bytes of a record's ordinary items: while `hasRedefined_` is set, each change
 * goes through Guarded, which checks the shared bytes and puts the records back when they are
 * refused. Large column buffers are pooled by huge-page size.
 */
#include "platform/workspace/Table.h"

#include "AtomicWrite.h"
#include "CompactTable.h"
#include "ItemNames.h"
#include "TableText.h"
#include "platform/rt/Numbers.h"
#include "platform/rt/Shown.h"
#include "platform/rt/TextScan.h"
#include "platform/workspace/TextFile.h"
#include "vmacnames/VmacNames.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <new>
#include <sys/mman.h>
#include <unordered_set>

namespace platform::workspace {

namespace {

// A text longer than the width becomes that many stars: "12345" in width 3 gives "***", and "7"
// gives "  7".
std::string RightAligned(const std::string& text, int width) {
  if (static_cast<int>(text.size()) > width) return std::string(static_cast<size_t>(width), '*');
  return std::string(static_cast<size_t>(width) - text.size(), ' ') + text;
}

// Cuts to `width` bytes, or pads with spaces on the right: "ab" in width 4 gives "ab  ".
std::string LeftAligned(std::string_view text, int width) {
  std::string out(text.substr(0, static_cast<size_t>(width)));
  out.resize(static_cast<size_t>(width), ' ');
  return out;
}

// The value's bytes in memory order, as the binary B and F items keep them in a record.
template <typename T>
std::string ValueBytes(T value) {
  std::string out(sizeof(T), '\0');
  std::memcpy(out.data(), &value, sizeof(T));
  return out;
}

// A piece of the wrong size, such as an empty one past a record's end, reads as a
// value-initialized T, which is zero.
template <typename T>
T FromValueBytes(std::string_view bytes) {
  T value{};
  if (bytes.size() == sizeof(T)) std::memcpy(&value, bytes.data(), sizeof(T));
  return value;
}

// Columns from 1 MiB up are rounded to whole 2 MiB pages and pooled: 3,000,000 bytes round to
// 4,194,304, which is two pages.
constexpr size_t kHugePage = size_t{1} << 21;
constexpr size_t kLargeColumn = size_t{1} << 20;

}  // namespace

namespace {

// The large columns given back, by their size in whole huge pages, for the
// next column of that size.
struct KeptColumns {
  // Guards `blocks` and `bytes`, since columns are allocated and freed from any thread.
  std::mutex mutex;
  // Keyed by the rounded size, so a block is only handed out again for a column of exactly that
  // size.
  std::unordered_multimap<size_t, void*> blocks;
  // The total of the kept blocks; FreeColumn keeps it within kKeptColumnBytes.
  size_t bytes = 0;
};

// Made on first use from any thread; function-local static initialization runs once.
KeptColumns& Kept() {
  // Never destroyed: a column freed while the program ends still finds it.
  static KeptColumns* kept = new KeptColumns;
  return *kept;
}

}  // namespace

// Small columns come from operator new. A large one first takes a kept block of the same rounded
// size, and only then allocates. For example, 1,048,576 bytes rounds to 2,097,152, one huge page.
void* AllocateColumn(size_t bytes) {
  if (bytes < kLargeColumn) return ::operator new(bytes);
  size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  {
    KeptColumns& kept = Kept();
    std::lock_guard lock(kept.mutex);
    if (auto it = kept.blocks.find(rounded); it != kept.blocks.end()) {
      void* memory = it->second;
      kept.blocks.erase(it);
      kept.bytes -= rounded;
      return memory;
    }
  }
  // aligned_alloc needs a size that is a multiple of the alignment, and the rounding above gives
  // exactly that.
  void* memory = std::aligned_alloc(kHugePage, rounded);
  if (!memory) throw std::bad_alloc();
  ::madvise(memory, rounded, MADV_HUGEPAGE);  // a hint; without huge pages the memory is the same
  return memory;
}

// `bytes` must be the size the column was allocated with: the same threshold picks operator delete
// or free, and the same rounding finds the same pool key.
void FreeColumn(void* memory, size_t bytes) {
  if (bytes < kLargeColumn) {
    ::operator delete(memory);
    return;
  }
  size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  {
    KeptColumns& kept = Kept();
    std::lock_guard lock(kept.mutex);
    // A block that would carry the kept total past kKeptColumnBytes is freed, not kept.
    if (kept.bytes + rounded <= kKeptColumnBytes) {
      kept.blocks.emplace(rounded, memory);
      kept.bytes += rounded;
      return;
    }
  }
  std::free(memory);
}

// RangeError when the item cannot hold the value; otherwise the value in the form the item keeps
// it.
double CheckedNumber(const Item& item, double value) {
  if (!Fits(item, value)) throw RangeError(item, value);
  return StoredNumber(item, value);
}

namespace {

// A number as the message shows it: whole numbers in full, others with the
// fewest digits that read back as the value; never in exponent form, as the
// files write numbers.
std::string MessageNumber(double value) {
  // Whole numbers below 1e17 are shown with no decimals, so 3.0 shows as "3". Other values try 15,
  // 16 and then 17 digits, stopping at the first text that reads back as the value. For 0.1, 15
  // digits already read back. When none does, the 17-digit text, the last one tried, is returned.
  if (std::fabs(value) < 1e17 && value == std::floor(value)) {
    return rt::FixedDecimal(value, 0);
  }
  std::string text;
  for (int digits = 15; digits <= 17; ++digits)
    if (text = rt::PlainDecimal(value, digits); rt::ReadFileNumber(text) == value) break;
  return text;
}

}  // namespace

// Message "Item <name> cannot hold <number> (<range>)".
RangeError::RangeError(const Item& item, double value)
    : WorkspaceError("Item " + item.name + " cannot hold " + MessageNumber(value) + " (" + ItemRange(item) + ")") {}

// A ready message, together with the record the refusal concerns.
RangeError::RangeError(const std::string& message, size_t row) : WorkspaceError(message), row_(row) {}

// The same message for a text, shown through rt::ShownToken.
RangeError::RangeError(const Item& item, std::string_view text)
    : WorkspaceError("Item " + item.name + " cannot hold " + rt::ShownToken(text) + " (" + ItemRange(item) + ")") {}

std::string NumberText(const Item& item, double value) { return ShownValue(item, value); }

namespace {

// Where the text kept in a numeric item at a record is, or would go.
template <typename Kept>
auto UnreadAt(Kept& unread, size_t row) {
  return std::lower_bound(unread.begin(), unread.end(), row, [](const auto& kept, size_t r) { return kept.first < r; });
}

// The text kept in a numeric item at a record, or nullptr.
const std::string* Unread(const Column& column, size_t row) {
  auto it = UnreadAt(column.unread, row);
  return it != column.unread.end() && it->first == row ? &it->second : nullptr;
}

// Forgets the text kept in a numeric item at a record, where a value is stored.
void ForgetUnread(Column& column, size_t row) {
  auto it = UnreadAt(column.unread, row);
  if (it != column.unread.end() && it->first == row) column.unread.erase(it);
}

// The texts kept in a numeric item moved with their records: `from[r]` is
// where record r went, or -1 when it is gone.
void MoveUnread(Column& column, const std::vector<int64_t>& to) {
  std::vector<std::pair<size_t, std::string>> moved;
  for (auto& [row, text] : column.unread)
    if (to[row] >= 0) moved.emplace_back(static_cast<size_t>(to[row]), std::move(text));
  std::sort(moved.begin(), moved.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  column.unread = std::move(moved);
}

}  // namespace

// A numeric item's kept text wins over its stored 0. at() throws std::out_of_range on a bad item
// or record.
std::string Table::Value(size_t row, size_t item) const {
  const Column& column = columns_.at(item);
  if (!column.IsNumeric()) return column.texts.at(row);
  if (const std::string* kept = Unread(column, row)) return *kept;
  return FormatValue(column.item, column.numbers.at(row));
}

// Columns sized for head.records, holding zeros and empty strings. Callers fill them, and the
// redefined items are recomputed afterwards.
Table Table::Shaped(const InfoHead& head) {
  Table table;
  table.rows_ = head.records;
  table.items_ = head.items;
  table.columns_.resize(head.items.size());
  for (size_t c = 0; c < head.items.size(); ++c) {
    Column& column = table.columns_[c];
    column.item = head.items[c];
    if (column.item.IsRedefined()) table.hasRedefined_ = true;
    if (column.IsNumeric()) column.numbers.resize(table.rows_);
    else column.texts.resize(table.rows_);
  }
  return table;
}

namespace {

// Puts `count` numbers in the form the item keeps them (StoredNumber), the
// value `in[i]` going to `out[at(i)]`; the rule of the item's type is chosen
// once for the whole run.
template <typename At>
void StoreNumbers(const Item& item, const double* in, size_t count, double* out, At at) {
  // -0.0 == 0 holds, so both zeros come out as +0.0.
  auto zero = [](double v) { return v == 0 ? 0.0 : v; };  // no negative zero
  if (item.type == 'I' || item.type == 'B') {
    for (size_t i = 0; i < count; ++i) out[at(i)] = zero(std::nearbyint(in[i]));
  } else if (item.type == 'F' && item.width == 8) {
    for (size_t i = 0; i < count; ++i) out[at(i)] = zero(in[i]);
  } else {
    for (size_t i = 0; i < count; ++i) out[at(i)] = StoredNumber(item, in[i]);
  }
}

}  // namespace

// Division, not multiplication, so a huge RECORDS value cannot overflow. With 3 items and 10 bytes
// left, 10 / 3 = 3, so 4 records are refused.
Table Table::ReadCompact(ByteSource& in, const InfoHead& head, const std::string& where) {
  // Every value takes a byte at least: a count the bytes cannot hold is
  // refused before the columns are made.
  if (!head.items.empty() && head.records > in.Left() / head.items.size())
    throw WorkspaceError(where + ": RECORDS says " + std::to_string(head.records) +
                             ", more records than the file has bytes for");
  Table table = Shaped(head);
  for (Column& column : table.columns_) {
    if (column.IsNumeric()) {
      // Numbers are read into the column's own buffer and then put in the item's form in place.
      ReadCompactNumbers(in, column.numbers.data(), table.rows_, column.item, where);
      // Written from the same form; a value changed by hand is put back in it.
      double* numbers = column.numbers.data();
      StoreNumbers(column.item, numbers, table.rows_, numbers, [](size_t i) { return i; });
    } else {
      ReadCompactTexts(in, column.texts.data(), table.rows_, column.item, where);
      // Each text cut to fit its item is noted for the record it came from.
      for (size_t r = 0; r < table.rows_; ++r)
        if (CutToItem(column.item, column.texts[r])) table.NoteCutOnRead(column.item, r);
    }
  }
  // The bytes must end exactly where the last column ends.
  if (!in.AtEnd()) throw WorkspaceError(where + ": more bytes than the records hold");
  // Redefined items are recomputed from each record's ordinary bytes, whatever the file held for
  // them.
  table.FollowBytes();
  return table;
}

// Peeks 16,384 bytes, then 65,536, 262,144 and so on. The loop goes on only while no head end is
// found and the peek filled all n bytes. A shorter peek means the file has ended, so its rest is
// parsed as the head and ParseInfoHead reports what is wrong.
InfoHead Table::TakeHead(FileSource& in, const std::string& where) {
  // The head is text in either form: read as much as it takes (its ITEMS
  // line says how much).
  for (size_t n = 1 << 14;; n *= 4) {
    std::string_view start = in.Peek(n);
    std::optional<size_t> length = InfoHeadLength(start);
    if (!length && start.size() == n) continue;  // more of the head is still to come
    InfoHead head = ParseInfoHead(start.substr(0, length.value_or(start.size())), where);
    // Leaves `in` at the first byte of the body.
    in.Skip(head.body);
    return head;
  }
}

Table Table::Read(FileSource& in, const std::string& where, NoNumber noNumber) {
  // The first 8 bytes decide the form. A text table is parsed from the whole rest of the file.
  if (!IsCompactTable(in.Peek(8))) return Parse(in.Rest(), where, noNumber);
  InfoHead head = TakeHead(in, where);
  return ReadCompact(in, head, where);
}

// Only the head is read; with records set to 0 the table has its items and no records.
Table Table::ReadItems(const std::filesystem::path& file) {
  FileSource in(file);
  InfoHead head = TakeHead(in, file.string());
  head.records = 0;
  return Shaped(head);
}

// The compact form keeps a numeric column only as numbers, so any kept text forces the text form
// (Format). Otherwise the head comes first, then each column whole, in item order.
void Table::Write(const ByteSink& sink) const {
  for (const auto& column : columns_)
    if (!column.unread.empty()) {
      sink(Format());
      return;
    }
  std::string head;
  AppendCompactHead(head, items_, rows_);
  sink(head);
  for (const auto& column : columns_) {
    if (column.IsNumeric()) WriteCompactNumbers(sink, column.item, column.numbers.data(), rows_);
    else WriteCompactTexts(sink, column.texts.data(), rows_);
  }
}

Table Table::Parse(std::string_view text, const std::string& where, NoNumber noNumber) {
  InfoHead head = ParseInfoHead(text, where);
  // A version 2 head means a compact body follows; it is read from memory through the same path as
  // a file.
  if (head.version == 2) {
    MemorySource in(text.substr(head.body), where);
    return ReadCompact(in, head, where);
  }
  Table table;
  // Values go straight into the columns.
  struct Columns {
    Table& table;
    const InfoHead& head;
    const std::string& where;
    NoNumber noNumber;
    // The table is shaped when the reader begins, from the head it parsed.
    void Begin() { table = Shaped(head); }
    void Text(size_t c, size_t r, std::string_view value, bool cut) {
      Column& column = table.columns_[c];
      column.texts[r] = value;
      if (cut) table.NoteCutOnRead(column.item, r);
    }
    // With kKeep, text that is no number stores 0 and is appended to `unread`. UnreadAt's search
    // relies on each column's entries coming in rising record order. Without kKeep it is refused
    // with the line and the record counted from 1.
    void Number(size_t c, size_t r, std::string_view value, std::optional<double> number, size_t line) {
      Column& column = table.columns_[c];
      if (number) {
        column.numbers[r] = StoredNumber(column.item, *number);
      } else if (noNumber == NoNumber::kKeep) {
        column.numbers[r] = 0;
        column.unread.emplace_back(r, std::string(value));
      } else {
        throw WorkspaceError(where + ", line " + std::to_string(line) + ": Item " + column.item.name + " of record " +
                             std::to_string(r + 1) + " holds '" + std::string(value) + "', not a number");
      }
    }
  } columns{table, head, where, noNumber};
  ReadTextRecords(text, head, where, columns);
  table.FollowBytes();
  return table;
}

std::string Table::Format() const {
  // At least 26 bytes per item for each record: items of widths 10 and 40 reserve 26 + 41 = 67 per
  // record, plus 4096.
  size_t guess = 0;  // room for the records; what is never written is never touched
  for (const auto& item : items_) guess += static_cast<size_t>(std::max(item.width, 25)) + 1;
  std::string out;
  out.reserve(guess * rows_ + 4096);
  // Where each column's next text kept in a numeric item is.
  std::vector<size_t> unread(columns_.size(), 0);
  AppendTextTable(out, items_, rows_, [&](size_t c, size_t r, char* buffer) -> std::string_view {
    const Column& column = columns_[c];
    if (!column.IsNumeric()) return column.texts[r];
    if (unread[c] < column.unread.size() && column.unread[unread[c]].first == r) return column.unread[unread[c]++].second;
    // FormatValueTo writes into `buffer` and returns the end, so the view spans what it wrote.
    return std::string_view(buffer, static_cast<size_t>(FormatValueTo(column.item, column.numbers[r], buffer) - buffer));
  });
  return out;
}

namespace {
constexpr size_t kIndexedItems = 32;  // a table with fewer items is searched in order
}  // namespace

// Below 32 items, names are compared in turn. From 32 up, a map of case-folded keys is built on
// the first lookup and reused until ForgetIndex. -1 when no item has the name.
int Table::FindItem(std::string_view name) const {
  if (columns_.size() < kIndexedItems) {
    for (size_t i = 0; i < columns_.size(); ++i)
      if (vmacnames::SameItemName(columns_[i].item.name, name)) return static_cast<int>(i);
    return -1;
  }
  if (!indexed_) {
    index_.clear();
    index_.reserve(columns_.size());
    // index_ and indexed_ change inside a const method, so a const Table is not safe to search
    // from two threads at once.
    for (size_t i = 0; i < columns_.size(); ++i) index_.emplace(vmacnames::ItemNameKey(columns_[i].item.name), static_cast<int>(i));
    indexed_ = true;
  }
  auto it = index_.find(vmacnames::ItemNameKey(name));
  return it == index_.end() ? -1 : it->second;
}

// Called wherever a name or an item's position changes, so the next search rebuilds the map.
void Table::ForgetIndex() const {
  index_.clear();
  indexed_ = false;
}

// Each item is checked and must have a name not used by the items before it. The record length is
// summed from the ordinary items only. The redefined items are judged in a second pass, because
// each needs the full length. The table starts with no records.
Table::Table(std::vector<Item> items) {
  std::unordered_set<std::string> names;
  long long length = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    const Item& item = items[i];
    item.Check();
    CheckNameOnce(names, std::span<const Item>(items.data(), i), item);
    if (!item.IsRedefined()) length += item.width;
  }
  for (const Item& item : items)
    if (auto why = RedefinedProblem(item, length)) throw WorkspaceError(*why);
  columns_.resize(items.size());
  for (size_t c = 0; c < items.size(); ++c) {
    columns_[c].item = items[c];
    if (items[c].IsRedefined()) hasRedefined_ = true;
  }
  items_ = std::move(items);
}

// Text in a numeric item that is no number is kept, not refused.
Table Table::Read(const std::filesystem::path& file) {
  FileSource in(file);
  return Read(in, file.string(), NoNumber::kKeep);
}

void Table::Write(const WriteDoor& door, const std::filesystem::path& file, FolderFlushes* folders) const {
  WriteFileAtomically(door, file, [this](const ByteSink& write) { Write(write); }, folders);
}

// Only each column's first kept text is tried: NumberOrError throws on it, naming the earliest
// such record, as the entries are sorted.
void CheckNumbers(const Table& table) {
  for (size_t c = 0; c < table.ItemCount(); ++c)
    if (const auto& unread = table.At(c).unread; !unread.empty()) (void)table.NumberOrError(unread.front().first, c);
}

// The failure is prefixed with the file's shown name, or with `where` when given.
Table ReadCheckedTable(const std::filesystem::path& file, const std::string& where) {
  const std::string shown = where.empty() ? file.string() : where;
  FileSource in(file);
  Table table = Table::Read(in, shown, Table::NoNumber::kKeep);
  try {
    CheckNumbers(table);
  } catch (const WorkspaceError& e) {
    throw WorkspaceError(shown + ": " + e.what());
  }
  return table;
}

// Cached; -1 means not yet summed, as DropItem leaves it.
long long Table::RecordLength() const {
  if (recordLength_ < 0) {
    recordLength_ = 0;
    for (const auto& item : items_)
      if (!item.IsRedefined()) recordLength_ += item.width;
  }
  return recordLength_;
}

// The item's own name is no clash, so "roads" can become "Roads". Both the column's copy and
// items_ are renamed.
void Table::RenameItem(size_t item, std::string_view name) {
  Column& column = columns_.at(item);
  CheckNewItemName(name);
  const int other = FindItem(name);
  if (other >= 0 && static_cast<size_t>(other) != item) throw WorkspaceError("Item " + std::string(name) + " already exists");
  column.item.name = std::string(name);
  items_[item].name = column.item.name;
  ForgetIndex();
}

// The item type is upper-cased before any check. The checks refuse a bad name, a name the table
// has, more than kMaxItems items, and a record longer than kMaxRecordLength. A position outside
// 0..count appends, so -1 on a 3-item table gives 3.
void Table::AddItem(const Item& given, int position) {
  Item item = given;
  item.type = static_cast<char>(std::toupper(static_cast<unsigned char>(item.type)));
  item.Check();
  CheckNewItemName(item.name);
  if (FindItem(item.name) >= 0) throw WorkspaceError("Item " + item.name + " already exists");
  // What the file could not hold is refused here, not when the file is read.
  if (columns_.size() >= kMaxItems)
    throw WorkspaceError("Item " + item.name + " cannot be added: a table holds at most " +
                             std::to_string(kMaxItems) + " items");
  // A redefined item adds no bytes to the record.
  long long length = RecordLength() + (item.IsRedefined() ? 0 : item.width);
  if (length > kMaxRecordLength)
    throw WorkspaceError("Item " + item.name + " cannot be added: the record would be " + std::to_string(length) +
                             " bytes long, beyond " + std::to_string(kMaxRecordLength));
  if (auto why = RedefinedProblem(item, RecordLength())) throw WorkspaceError(*why);
  if (position < 0 || position > static_cast<int>(columns_.size())) position = static_cast<int>(columns_.size());
  // The redefined items after the bytes of a new ordinary item move with
  // their bytes; one across the place the new bytes go is refused.
  std::vector<std::pair<size_t, int>> moved;  // a redefined item and its new start
  // `at` is where the new item's bytes go. For at = 10, a redefined item at start 8 with width 5
  // covers 7..11 counted from 0, so it is refused. One starting at 11 moves to 11 + width.
  if (hasRedefined_ && !item.IsRedefined()) {
    const long long at = ByteOffset(static_cast<size_t>(position));
    for (size_t c = 0; c < columns_.size(); ++c) {
      const Item& view = columns_[c].item;
      if (!view.IsRedefined()) continue;
      const long long first = view.start - 1;
      if (first < at && first + view.width > at)
        throw WorkspaceError("Item " + item.name + " cannot be added there: the redefined item " + view.name +
                             " lies on columns " + std::to_string(first + 1) + " to " +
                             std::to_string(first + view.width) + ", across the place its bytes would go");
      if (first >= at) moved.emplace_back(c, view.start + item.width);
    }
  }
  // Everything that can refuse has run, so the table changes only from here on.
  recordLength_ = length;
  for (const auto& [c, start] : moved) columns_[c].item.start = items_[c].start = start;
  Column column;
  column.item = item;
  if (column.IsNumeric()) column.numbers.assign(rows_, 0.0);
  else column.texts.assign(rows_, std::string());
  // Appending keeps the other positions, so the map just gains an entry. Inserting elsewhere
  // shifts later items, so the map is dropped.
  if (indexed_ && position == static_cast<int>(columns_.size())) index_.emplace(vmacnames::ItemNameKey(column.item.name), position);
  else ForgetIndex();
  items_.insert(items_.begin() + position, column.item);
  columns_.insert(columns_.begin() + position, std::move(column));
  if (item.IsRedefined()) {
    hasRedefined_ = true;
    // The bytes it lies on must be a value it holds, in every record.
    for (size_t r = 0; r < rows_; ++r) {
      const std::string bytes = RecordBytes(r);
      const Item& view = columns_[static_cast<size_t>(position)].item;
      if (auto why = PieceProblem(view, Piece(bytes, static_cast<size_t>(view.start - 1), view))) {
        // The new item has no bytes of its own, so dropping it shifts nothing and leaves the table
        // as before.
        DropItem(view.name);
        throw WorkspaceError("Item " + item.name + " cannot be added: record " + std::to_string(r + 1) + " holds " +
                             *why + " where it lies");
      }
      // Fills the new item's value for this record, and redoes the other redefined items from the
      // same bytes.
      RefreshRedefined(r);
    }
  }
}

// False when no item has the name. Dropping an ordinary item moves later redefined items back by
// its width: with its bytes at 10 and width 4, an item starting at column 15 moves to 11. A
// redefined item lying on the dropped bytes is refused.
bool Table::DropItem(std::string_view name) {
  int index = FindItem(name);
  if (index < 0) return false;
  // Read only before the erase below.
  const Item& gone = columns_[static_cast<size_t>(index)].item;
  if (hasRedefined_ && !gone.IsRedefined()) {
    // The redefined items after its bytes move with theirs; one on its bytes is refused.
    const long long at = ByteOffset(static_cast<size_t>(index));
    for (const Column& column : columns_) {
      const Item& view = column.item;
      if (view.IsRedefined() && view.start - 1 < at + gone.width && view.start - 1 + view.width > at)
        throw WorkspaceError("Item " + gone.name + " cannot be dropped: the redefined item " + view.name +
                             " lies on its bytes (drop " + view.name + " first)");
    }
    for (size_t c = 0; c < columns_.size(); ++c)
      if (columns_[c].item.IsRedefined() && columns_[c].item.start - 1 >= at)
        columns_[c].item.start = items_[c].start = columns_[c].item.start - gone.width;
  }
  columns_.erase(columns_.begin() + index);
  items_.erase(items_.begin() + index);
  ForgetIndex();
  recordLength_ = -1;
  // Recomputed, since the dropped item may have been the last redefined one.
  hasRedefined_ = std::any_of(columns_.begin(), columns_.end(), [](const Column& c) { return c.item.IsRedefined(); });
  if (hasRedefined_)
    for (size_t r = 0; r < rows_; ++r) RefreshRedefined(r);
  return true;
}

// Names that match no item are returned. Two names of one item, such as in another letter case,
// drop it once.
std::vector<std::string> Table::DropItems(const std::vector<std::string>& names) {
  std::vector<std::string> missing;
  std::vector<int> found;
  for (const std::string& name : names) {
    const int index = FindItem(name);
    if (index < 0) missing.push_back(name);
    else if (std::find(found.begin(), found.end(), index) == found.end()) found.push_back(index);
  }
  // Judged before any goes: an ordinary item named under a redefined one that is not.
  const std::vector<size_t> starts = ByteStarts();
  for (int index : found) {
    const Item& gone = columns_[static_cast<size_t>(index)].item;
    if (gone.IsRedefined()) continue;
    const size_t first = starts[static_cast<size_t>(index)], end = first + static_cast<size_t>(gone.width);
    for (size_t c = 0; c < columns_.size(); ++c) {
      const Item& view = columns_[c].item;
      if (view.IsRedefined() && starts[c] < end && starts[c] + static_cast<size_t>(view.width) > first &&
          std::find(found.begin(), found.end(), static_cast<int>(c)) == found.end())
        throw WorkspaceError("Item " + gone.name + " cannot be dropped: the redefined item " + view.name +
                             " lies on its bytes (drop " + view.name + " first)");
    }
  }
  // Redefined items go first, so DropItem's own refusal does not fire for the views dropped with
  // them. They are dropped by name because indexes shift after each drop.
  std::vector<std::string> order;
  for (int index : found)
    if (columns_[static_cast<size_t>(index)].item.IsRedefined()) order.push_back(columns_[static_cast<size_t>(index)].item.name);
  for (int index : found)
    if (!columns_[static_cast<size_t>(index)].item.IsRedefined()) order.push_back(columns_[static_cast<size_t>(index)].item.name);
  for (const std::string& name : order) DropItem(name);
  return missing;
}

// Zeros and empty texts; the redefined items are then read from the new record's bytes.
size_t Table::AddRecord() {
  for (auto& column : columns_) {
    if (column.IsNumeric()) column.numbers.push_back(0.0);
    else column.texts.emplace_back();
  }
  ++rows_;
  if (hasRedefined_) RefreshRedefined(rows_ - 1);
  return rows_ - 1;
}

namespace {
// The one refusal of a record index the table does not hold ("No record N",
// N from 1).
void CheckRecordIndex(size_t row, size_t rows) {
  if (row >= rows) throw WorkspaceError("No record " + std::to_string(row + 1));
}
}  // namespace

// Every index is checked before anything changes. The flags make a repeated index count once: the
// comma expression adds to `count` only when the flag was still clear.
void Table::EraseRows(const std::vector<uint32_t>& sorted) {
  if (sorted.empty()) return;
  for (uint32_t r : sorted) CheckRecordIndex(r, rows_);
  std::vector<char> gone(rows_, 0);
  size_t count = 0;
  for (uint32_t r : sorted) count += gone[r] ? 0 : 1, gone[r] = 1;
  for (auto& column : columns_) {
    size_t w = 0;
    for (size_t r = 0; r < rows_; ++r) {
      if (gone[r]) continue;
      // A record before the first purged one stays where it is: moving a
      // text onto itself would empty it.
      if (w != r) {
        if (column.IsNumeric()) column.numbers[w] = column.numbers[r];
        else column.texts[w] = std::move(column.texts[r]);
      }
      ++w;
    }
    if (column.IsNumeric()) column.numbers.resize(w);
    else column.texts.resize(w);
    if (!column.unread.empty()) {
      // With 4 records and record 1 erased, to = {0,-1,1,2}.
      std::vector<int64_t> to(rows_, -1);
      for (size_t r = 0, k = 0; r < rows_; ++r)
        if (!gone[r]) to[r] = static_cast<int64_t>(k++);
      MoveUnread(column, to);
    }
  }
  rows_ -= count;  // an index given twice removes its record once
}

// Records come in the order given, and an index given twice copies that record twice. For {2,0,2},
// record 2 lands at 0 and 2, and its kept text only at 0.
void Table::KeepRows(const std::vector<uint32_t>& rows) {
  for (uint32_t r : rows) CheckRecordIndex(r, rows_);
  for (auto& column : columns_) {
    if (column.IsNumeric()) {
      Numbers kept;
      kept.reserve(rows.size());
      for (uint32_t r : rows) kept.push_back(column.numbers[r]);
      column.numbers = std::move(kept);
    } else {
      Texts kept;
      kept.reserve(rows.size());
      for (uint32_t r : rows) kept.push_back(column.texts[r]);
      column.texts = std::move(kept);
    }
    if (!column.unread.empty()) {
      // A record kept twice keeps its text once, at its first place.
      std::vector<int64_t> to(rows_, -1);
      for (size_t k = 0; k < rows.size(); ++k)
        if (to[rows[k]] < 0) to[rows[k]] = static_cast<int64_t>(k);
      MoveUnread(column, to);
    }
  }
  rows_ = rows.size();
}

// A finite value is required before the record index is checked. A text item takes the number
// written as an 8-byte F item writes it, must hold it, and keeps it cut to its width.
void Table::SetNumber(size_t row, size_t item, double value) {
  Column& column = columns_.at(item);
  CheckFiniteNumber(column.item, value, row + 1);
  CheckRecordIndex(row, rows_);
  const uint32_t at = static_cast<uint32_t>(row);
  if (column.IsNumeric()) {
    const double kept = CheckedNumber(column.item, value);
    Guarded(&at, 1, item, [&] {
      column.numbers[row] = kept;
      ForgetUnread(column, row);
    });
  } else {
    Item general;
    general.type = 'F';
    general.width = 8;
    std::string text = NumberText(general, value);
    if (!HoldsText(column.item, text)) throw RangeError(column.item, text);
    Guarded(&at, 1, item, [&] { column.texts[row] = std::string(CutToWidth(text, column.item.width)); });
  }
}

// Every record and value is checked before any is stored, so a refusal changes nothing; the
// RangeError carries the record. `values` must have one entry per record.
void Table::SetNumbers(size_t item, const std::vector<uint32_t>& rows, const double* values) {
  Column& column = columns_.at(item);
  if (!column.IsNumeric()) throw WorkspaceError("Item " + column.item.name + " holds no numbers");
  for (size_t i = 0; i < rows.size(); ++i) {
    CheckRecordIndex(rows[i], rows_);
    CheckFiniteNumber(column.item, values[i], rows[i] + 1);
    if (!Fits(column.item, values[i])) throw RangeError(column.item, values[i], rows[i]);
  }
  Guarded(rows.data(), rows.size(), item, [&] {
    StoreNumbers(column.item, values, rows.size(), column.numbers.data(), [&rows](size_t i) { return rows[i]; });
    // Stops once no kept text is left in the column.
    for (size_t i = 0; !column.unread.empty() && i < rows.size(); ++i) ForgetUnread(column, rows[i]);
  });
}

// False, changing nothing, when a numeric item is given text that reads as no number. `split` says
// whether a character item's text was cut.
bool Table::SetText(size_t row, size_t item, std::string_view value, bool* split) {
  Column& column = columns_.at(item);
  if (split) *split = false;
  CheckRecordIndex(row, rows_);
  const uint32_t at = static_cast<uint32_t>(row);
  if (column.IsNumeric()) {
    auto v = rt::ReadFileNumber(value, rt::Blank::kZero);
    if (!v) return false;
    const double kept = CheckedNumber(column.item, *v);
    Guarded(&at, 1, item, [&] {
      column.numbers[row] = kept;
      ForgetUnread(column, row);
    });
  } else {
    if (!HoldsText(column.item, value)) throw RangeError(column.item, value);
    Guarded(&at, 1, item, [&] { column.texts[row] = KeptCharacters(column.item, value, split); });
  }
  return true;
}

// Every record and text is checked first. `split` gathers the records whose text was cut to the
// item's width.
void Table::SetTexts(size_t item, const std::vector<uint32_t>& rows, const std::vector<std::string>& values,
                     std::vector<size_t>* split) {
  Column& column = columns_.at(item);
  if (column.IsNumeric()) throw WorkspaceError("Item " + column.item.name + " holds numbers, not texts");
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i] >= rows_) throw WorkspaceError("No record " + std::to_string(rows[i] + 1));
    if (!HoldsText(column.item, values[i])) throw RangeError(RangeError(column.item, values[i]).what(), rows[i]);
  }
  Guarded(rows.data(), rows.size(), item, [&] {
    for (size_t i = 0; i < rows.size(); ++i) {
      bool cut = false;
      column.texts[rows[i]] = KeptCharacters(column.item, values[i], &cut);
      if (cut && split) split->push_back(rows[i]);
    }
  });
}

// Unlike Value, a number is shown through NumberText.
std::string Table::Shown(size_t row, size_t item) const {
  const Column& column = columns_.at(item);
  if (!column.IsNumeric()) return column.texts.at(row);
  if (const std::string* kept = Unread(column, row)) return *kept;
  return NumberText(column.item, column.numbers.at(row));
}

std::vector<std::string> Table::Record(size_t row) const {
  std::vector<std::string> values;
  values.reserve(columns_.size());
  for (size_t c = 0; c < columns_.size(); ++c) values.push_back(Value(row, c));
  return values;
}

std::vector<std::vector<std::string>> Table::Records() const {
  std::vector<std::vector<std::string>> records;
  records.reserve(rows_);
  for (size_t r = 0; r < rows_; ++r) records.push_back(Record(r));
  return records;
}

// A text item's value is read as a number, or gives nullopt. A numeric item gives nullopt where it
// keeps unread text.
std::optional<double> Table::Number(size_t row, size_t item) const {
  const Column& column = columns_.at(item);
  if (!column.IsNumeric()) return rt::ReadFileNumber(column.texts.at(row), rt::Blank::kZero);
  if (Unread(column, row)) return std::nullopt;
  return column.numbers.at(row);
}

// The message shows the item's text as it stands.
double Table::NumberOrError(size_t row, size_t item) const {
  if (auto number = Number(row, item)) return *number;
  throw WorkspaceError("Item " + items_.at(item).name + " of record " + std::to_string(row + 1) + " holds '" +
                       Value(row, item) + "', not a number");
}

// Text that is no number, given to a numeric item, is refused here and not kept.
void Table::SetValue(size_t row, size_t item, std::string_view value) {
  if (!SetText(row, item, value))
    throw WorkspaceError("Item " + items_.at(item).name + " takes numbers, not '" + rt::ShownToken(value) + "'");
}

// The checks a value goes through before PutStored. The text is not changed.
void Table::CheckStored(size_t item, std::string_view value, size_t row) const {
  const Item& it = items_.at(item);
  const std::string place = "Item " + it.name + " of record " + std::to_string(row + 1);
  if (it.IsNumeric()) {
    const auto number = rt::ReadFileNumber(value, rt::Blank::kZero);
    // Text naming a non-finite number is refused, not kept as unread text.
    if (!number && rt::IsNonFiniteNumberText(rt::TrimmedView(value, rt::TrimChars::kWhitespace)))
      throw WorkspaceError(place + " cannot hold " + rt::ShownToken(value) + ", no finite number");
    if (number && !Fits(it, *number))
      throw WorkspaceError(place + " cannot hold " + rt::ShownToken(value) + " (" + ItemRange(it) + ")");
    // Text that is no number at all is kept, as the readers keep it from a
    // file: whoever reads it as a number says so (NumberOrError).
  } else if (it.type == 'C' && value.size() > static_cast<size_t>(std::max(it.width, 0))) {
    throw WorkspaceError(place + " is " + std::to_string(it.width) + " bytes wide, not " + std::to_string(value.size()));
  } else if (!HoldsText(it, value)) {
    throw WorkspaceError(place + " cannot hold " + rt::ShownToken(value) + " (" + ItemRange(it) + ")");
  }
}

// Checks nothing: the record and item must be valid and the value checked (CheckStored), and
// redefined items are not refreshed. Text that is no number stores 0 and is kept in `unread`.
void Table::PutStored(size_t row, size_t item, std::string_view value) {
  Column& column = columns_[item];
  if (!column.IsNumeric()) {
    column.texts[row] = KeptText(column.item, value);
    return;
  }
  ForgetUnread(column, row);
  if (auto number = rt::ReadFileNumber(value, rt::Blank::kZero)) {
    column.numbers[row] = StoredNumber(column.item, *number);
    return;
  }
  column.numbers[row] = 0;
  // Inserted at its sorted place; ForgetUnread above leaves at most one entry per record.
  column.unread.emplace(UnreadAt(column.unread, row), row, std::string(value));
}

// The record and value are checked before anything is stored.
void Table::SetStored(size_t row, size_t item, std::string_view value) {
  CheckRecordIndex(row, rows_);
  CheckStored(item, value, row);
  const uint32_t at = static_cast<uint32_t>(row);
  Guarded(&at, 1, item, [&] { PutStored(row, item, value); });
}

namespace {
void CheckRecordSize(size_t values, size_t items) {
  if (values != items)
    throw WorkspaceError("A record of " + std::to_string(values) + " values for a table of " + std::to_string(items) +
                         " items");
}
}  // namespace

// Every value is checked against the record about to be added before the record exists.
size_t Table::AddRecord(const std::vector<std::string>& values) {
  CheckRecordSize(values.size(), columns_.size());
  for (size_t c = 0; c < values.size(); ++c) CheckStored(c, values[c], rows_);
  return PutRecord(values);
}

// A refusal from the redefined items erases the new record, so the table is as it was.
size_t Table::PutRecord(const std::vector<std::string>& values) {
  const size_t row = AddRecord();
  for (size_t c = 0; c < values.size(); ++c) PutStored(row, c, values[c]);
  // The ordinary items' values make the bytes a redefined one shows, which
  // must be a value it holds.
  try {
    FollowRecord(row);
  } catch (...) {
    EraseRows({static_cast<uint32_t>(row)});
    throw;
  }
  return row;
}

// The constructor runs the item checks again on items_. Only columns_ and rows_ are taken, since
// the items are the same.
void Table::SetRecords(const std::vector<std::vector<std::string>>& records) {
  // Made aside, so a record refused leaves this table as it was.
  Table fresh(items_);
  for (const auto& values : records) fresh.AddRecord(values);
  columns_ = std::move(fresh.columns_);
  rows_ = fresh.rows_;
}

// One item's bytes: characters and dates left-aligned in the width, I and N
// numbers right-aligned, B and F items as binary numbers.
std::string Table::ItemBytes(size_t row, size_t c) const {
  const Column& column = columns_[c];
  const Item& item = column.item;
  switch (item.type) {
    case 'B': {
      double v = column.numbers[row];
      return item.width == 2 ? ValueBytes(static_cast<int16_t>(std::clamp(v, -32768.0, 32767.0)))
                             : ValueBytes(static_cast<int32_t>(std::clamp(v, -2147483648.0, 2147483647.0)));
    }
    case 'F':
      return item.width == 4 ? ValueBytes(static_cast<float>(column.numbers[row])) : ValueBytes(column.numbers[row]);
    case 'I':
    case 'N':
      return RightAligned(Shown(row, c), item.width);
    default:
      return LeftAligned(column.texts[row], item.width);
  }
}

// The bytes of a record: its ordinary items one after the other.
std::string Table::RecordBytes(size_t row) const {
  std::string bytes;
  for (size_t c = 0; c < columns_.size(); ++c)
    if (!columns_[c].item.IsRedefined()) bytes += ItemBytes(row, c);
  return bytes;
}

namespace {

// The value of an item read from its bytes, written into the column.
void Decode(Column& column, size_t row, std::string_view piece) {
  const Item& item = column.item;
  ForgetUnread(column, row);
  switch (item.type) {
    case 'B':
      column.numbers[row] = item.width == 2 ? FromValueBytes<int16_t>(piece) : FromValueBytes<int32_t>(piece);
      break;
    case 'F': {
      double v = item.width == 4 ? FromValueBytes<float>(piece) : FromValueBytes<double>(piece);
      column.numbers[row] = std::isfinite(v) ? StoredNumber(item, v) : 0.0;
      break;
    }
    case 'I':
    case 'N': {
      auto v = rt::ReadFileNumber(piece, rt::Blank::kZero);
      column.numbers[row] = v && Fits(item, *v) ? StoredNumber(item, *v) : 0.0;
      break;
    }
    case 'D':
      column.texts[row] = IsDate(piece) ? std::string(KeptText(item, piece)) : std::string();
      break;
    default:
      column.texts[row] = std::string(rt::TrimmedView(piece, rt::TrimChars::kSpaces, rt::TrimEnds::kTrailing));
  }
}

}  // namespace

namespace {

// The bytes of a record a redefined item reads from its start column: its
// width of them, a character item's never ending inside a UTF-8 character.
std::string_view RedefinedPiece(std::string_view bytes, size_t start, const Item& item) {
  if (item.type == 'C') return CutToWidth(bytes.substr(start), item.width);
  return bytes.substr(start, static_cast<size_t>(item.width));
}

// A number an item's bytes hold, as a message shows it.
std::string PieceNumber(double v) { return rt::PlainDecimal(v, 17); }

}  // namespace

// Empty when the item starts at or past the end of the bytes.
std::string_view Table::Piece(std::string_view bytes, size_t start, const Item& item) {
  if (start >= bytes.size()) return {};
  if (item.IsRedefined()) return RedefinedPiece(bytes, start, item);
  return bytes.substr(start, static_cast<size_t>(item.width));
}

// nullopt when the bytes are a value the item holds. C and B accept any bytes. D must be a date, F
// finite and in range, other types a number in range. A wrong-size F piece reads as 0.
std::optional<std::string> Table::PieceProblem(const Item& item, std::string_view piece) {
  std::string shown;
  switch (item.type) {
    case 'C':
    case 'B':
      return std::nullopt;
    case 'D':
      if (IsDate(piece)) return std::nullopt;
      shown = rt::ShownToken(piece);
      break;
    case 'F': {
      const double v = item.width == 4 ? FromValueBytes<float>(piece) : FromValueBytes<double>(piece);
      if (std::isfinite(v) && Fits(item, v)) return std::nullopt;
      shown = PieceNumber(v);
      break;
    }
    default: {
      const auto v = rt::ReadFileNumber(piece, rt::Blank::kZero);
      if (v && Fits(item, *v)) return std::nullopt;
      shown = "'" + rt::ShownToken(piece) + "'";
    }
  }
  return "Item " + item.name + " would hold " + shown + " (" + ItemRange(item) + ")";
}

// Ordinary items follow one another, and redefined ones sit at start - 1. Items A (width 4), B
// (width 6) and a redefined R at start 3 give {0, 4, 2}.
std::vector<size_t> Table::ByteStarts() const {
  std::vector<size_t> starts(columns_.size());
  size_t offset = 0;
  for (size_t c = 0; c < columns_.size(); ++c) {
    const Item& item = columns_[c].item;
    if (item.IsRedefined()) {
      starts[c] = static_cast<size_t>(item.start - 1);
    } else {
      starts[c] = offset;
      offset += static_cast<size_t>(item.width);
    }
  }
  return starts;
}

// An index past the last item gives the whole record length.
long long Table::ByteOffset(size_t index) const {
  long long offset = 0;
  for (size_t c = 0; c < index && c < columns_.size(); ++c)
    if (!columns_[c].item.IsRedefined()) offset += columns_[c].item.width;
  return offset;
}

// A C item is cut to its width in bytes without splitting a character, and `split` says whether it
// was.
std::string Table::KeptCharacters(const Item& item, std::string_view value, bool* split) {
  if (item.type == 'C') return std::string(CutToWidth(value, item.width, split));
  return std::string(KeptText(item, value));
}

// With redefined items, each touched record is saved as text first. After the store, the change is
// carried through the shared bytes. On any exception every item of those records is put back from
// its saved text, in reverse order, and the exception goes on.
void Table::Guarded(const uint32_t* rows, size_t count, size_t item, const std::function<void()>& store) {
  if (!hasRedefined_) {
    store();
    return;
  }
  std::vector<std::vector<std::string>> saved;
  saved.reserve(count);
  for (size_t i = 0; i < count; ++i) saved.push_back(Record(rows[i]));
  try {
    store();
    for (size_t i = 0; i < count; ++i) WriteThroughRedefined(rows[i], item);
  } catch (...) {
    for (size_t i = count; i-- > 0;)
      for (size_t c = 0; c < columns_.size(); ++c) PutStored(rows[i], c, saved[i][c]);
    throw;
  }
}

// Each redefined item must accept the bytes it lies on, or RangeError naming the record.
void Table::FollowRecord(size_t row) {
  if (!hasRedefined_) return;
  const std::string bytes = RecordBytes(row);
  for (const Column& column : columns_) {
    const Item& view = column.item;
    if (!view.IsRedefined()) continue;
    if (auto why = PieceProblem(view, Piece(bytes, static_cast<size_t>(view.start - 1), view)))
      throw RangeError("Record " + std::to_string(row + 1) + " cannot be stored: " + *why, row);
  }
  RefreshRedefined(row);
}

// Decodes every item of a record from `bytes`. Ordinary items take consecutive widths, and
// `except` names one redefined item to skip (-1 for none).
void Table::ApplyRecordBytes(size_t row, const std::string& bytes, int except) {
  size_t offset = 0;
  for (size_t c = 0; c < columns_.size(); ++c) {
    Column& column = columns_[c];
    const Item& item = column.item;
    if (item.IsRedefined()) {
      if (static_cast<int>(c) == except) continue;
      size_t start = static_cast<size_t>(item.start - 1);
      std::string_view piece;
      if (start < bytes.size()) piece = RedefinedPiece(bytes, start, item);
      Decode(column, row, piece);
    } else {
      Decode(column, row, std::string_view(bytes).substr(offset, static_cast<size_t>(item.width)));
      offset += static_cast<size_t>(item.width);
    }
  }
}

void Table::FollowBytes() {
  for (size_t r = 0; hasRedefined_ && r < rows_; ++r) RefreshRedefined(r);
}

// Each redefined item is read again from the ordinary items' bytes. Past the record's end it gets
// an empty piece, so 0 or an empty text.
void Table::RefreshRedefined(size_t row) {
  if (!hasRedefined_) return;
  std::string bytes = RecordBytes(row);
  for (auto& column : columns_) {
    if (!column.item.IsRedefined()) continue;
    size_t start = static_cast<size_t>(column.item.start - 1);
    std::string_view piece;
    if (start < bytes.size()) piece = RedefinedPiece(bytes, start, column.item);
    Decode(column, row, piece);
  }
}

// A redefined item's own bytes are placed in the record first. Then each other item overlapping
// them must accept its share. An ordinary item needs only a refresh. A redefined one sets every
// item from the new bytes, and the record rebuilt from them must match byte for byte.
void Table::WriteThroughRedefined(size_t row, size_t item) {
  const Item& written = columns_.at(item).item;
  const std::vector<size_t> starts = ByteStarts();
  const size_t first = starts[item], width = static_cast<size_t>(written.width);
  std::string bytes = RecordBytes(row);
  // Within the record, by the rule of definitions (RedefinedProblem).
  if (written.IsRedefined()) bytes.replace(first, width, ItemBytes(row, item));
  auto refuse = [&](const std::string& why) {
    return RangeError("Item " + written.name + " cannot take " + rt::ShownToken(Shown(row, item)) + ": " + why, row);
  };
  // Every other item on these bytes holds its part of them: a date stays a
  // date, a number a number.
  for (size_t c = 0; c < columns_.size(); ++c) {
    const Item& other = columns_[c].item;
    if (c == item || starts[c] >= first + width || starts[c] + static_cast<size_t>(other.width) <= first) continue;
    if (auto why = PieceProblem(other, Piece(bytes, starts[c], other))) throw refuse(*why);
  }
  if (!written.IsRedefined()) {
    RefreshRedefined(row);
    return;
  }
  ApplyRecordBytes(row, bytes, -1);
  // The items keep the bytes as they were written (a number right-aligned in
  // its digits, with its decimals), so the redefined item reads what it took.
  const std::string kept = RecordBytes(row);
  // A mismatch means some ordinary item cannot keep these bytes, for example an N item whose text
  // comes back right-aligned.
  if (kept == bytes) return;
  for (size_t c = 0; c < columns_.size(); ++c) {
    const Item& other = columns_[c].item;
    if (other.IsRedefined()) continue;
    const std::string_view was = Piece(bytes, starts[c], other), is = Piece(kept, starts[c], other);
    if (was != is)
      throw refuse("Item " + other.name + " would keep '" + rt::ShownToken(was) + "' as '" + rt::ShownToken(is) + "'");
  }
  throw refuse("the record would not keep its bytes");
}

}  // namespace platform::workspace
