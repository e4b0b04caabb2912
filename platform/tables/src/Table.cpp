/*
 * Holds a table as one column per item, each column carrying either the numbers or the texts of
 * every record, and moves it between that form, the text file form, the compact form and
 * ws::InfoTable. Numbers are rounded on the way in (StoredNumber) to what their item type keeps,
 * so a value read, set or decoded compares equal to the one later written. Redefined items overlay
 * bytes of the record built from the ordinary items: RecordBytes assembles those bytes, and Decode
 * reads each redefined value back out of them, so a change to either side is carried to the other.
 * Item lookup goes in order for small tables and through an index, built on first use and dropped
 * when columns shift, for wide ones.
 */
#include "platform/tables/Table.h"

#include "platform/interp/CommandKit.h"
#include "platform/rt/Shown.h"
#include "vmacnames/VmacNames.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/mman.h>

namespace platform::tables {

using interp::kit::TrimTrailingSpacesView;

namespace {

// Every power of ten up to 1e22 is exact as a double, so v * kPow10[d] takes a single rounding.
constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Rounds to d decimals exactly as printing with "%.*f" and reading back would.
// The product v * 10^d decides the result unless it lies near a half, where
// the slower printed form settles it.
double RoundDecimals(double v, int d) {
  // NaN and infinities come back unchanged.
  if (!std::isfinite(v)) return v;
  if (d >= 0 && d <= 22) {
    double p = kPow10[d];
    double x = v * p;
    // Below about 4.5e15 (2^52) x can still carry a fraction to inspect; beyond that it is whole
    // or nearly so and goes to the printed form.
    if (std::fabs(x) < 4.0e15) {
      double f = x - std::floor(x);
      // Example: v = 2.346, d = 2 gives x = 234.6 and f = 0.6, far from a half, so the result is
      // 235 / 100 = 2.35; v = 2.345 gives x near 234.5, within 1e-6 of a half, so the printed form
      // decides.
      if (std::fabs(f - 0.5) > 1e-6) return std::nearbyint(x) / p;
    }
  }
  // Reached for d outside 0 to 22, for a large product, or near a half; v itself is kept if the
  // printed text does not read back.
  return rt::ReadFileNumber(rt::FixedDecimal(v, d)).value_or(v);
}

// Rounds to the given significant digits as "%.*g" would.
double RoundSignificant(double v, int digits) {
  // Zero is left out here because log10(0) is minus infinity.
  if (!std::isfinite(v) || v == 0) return v;
  double a = std::fabs(v);
  // log10 can be off by one next to a power of ten (999.9999999999999 may give 3); the two pow
  // comparisons move e onto the true exponent.
  int e = static_cast<int>(std::floor(std::log10(a)));
  if (e > -300 && e < 300) {
    if (a < std::pow(10.0, e)) --e;
    else if (a >= std::pow(10.0, e + 1)) ++e;
    // d counts the decimals that leave `digits` significant ones: 123.456 with 15 digits has e =
    // 2, so d = 12; 1e-10 gives d = 24, past the table, and takes the printed form.
    int d = digits - 1 - e;
    if (d >= 0 && d <= 22) {
      double r = RoundDecimals(v, d);
      // Rounding up to the next power of ten keeps the same digits.
      return r;
    }
  }
  return rt::ReadFileNumber(rt::PlainDecimal(v, digits)).value_or(v);
}

std::string RightAligned(const std::string& text, int width) {
  // A text wider than the field fills the whole width with stars rather than being cut.
  if (static_cast<int>(text.size()) > width) return std::string(static_cast<size_t>(width), '*');
  return std::string(static_cast<size_t>(width) - text.size(), ' ') + text;
}

// Cuts to the width in bytes, then pads with spaces on the right.
std::string LeftAligned(std::string_view text, int width) {
  std::string out(text.substr(0, static_cast<size_t>(width)));
  out.resize(static_cast<size_t>(width), ' ');
  return out;
}

template <typename T>
std::string Bytes(T value) {
  // The value's bytes in the machine's own order, sizeof(T) of them.
  std::string out(sizeof(T), '\0');
  std::memcpy(out.data(), &value, sizeof(T));
  return out;
}

template <typename T>
T FromBytes(std::string_view bytes) {
  T value{};
  // A piece of any other size, such as the empty piece of a redefined item that starts past the
  // record, decodes as zero.
  if (bytes.size() == sizeof(T)) std::memcpy(&value, bytes.data(), sizeof(T));
  return value;
}

// A column of 1 MiB or more is put on 2 MiB boundaries so that it can sit in huge pages.
constexpr size_t kHugePage = size_t{1} << 21;
constexpr size_t kLargeColumn = size_t{1} << 20;

}  // namespace

void* AllocateColumn(size_t bytes) {
  // FreeColumn must get the same byte count so that it picks the release that matches this
  // allocation.
  if (bytes < kLargeColumn) return ::operator new(bytes);
  // aligned_alloc wants a size that is a multiple of the alignment: 3 MiB is rounded up to 4 MiB.
  size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  void* memory = std::aligned_alloc(kHugePage, rounded);
  if (!memory) throw std::bad_alloc();
  ::madvise(memory, rounded, MADV_HUGEPAGE);  // a hint; without huge pages the memory is the same
  return memory;
}

void FreeColumn(void* memory, size_t bytes) {
  if (bytes < kLargeColumn) ::operator delete(memory);
  else std::free(memory);
}

double StoredNumber(const ws::Item& item, double value) {
  double r;
  switch (item.type) {
    case 'I':
    case 'B':
      r = std::nearbyint(value);
      break;
    case 'F':
      r = ws::KeptNumber(item, value);
      break;
    case 'N':
      if (item.decimals > 0) r = RoundDecimals(value, item.decimals);
      else r = RoundSignificant(value, 15);
      break;
    default:
      r = RoundSignificant(value, 15);
  }
  // Turns a negative zero into a plain zero, since -0.0 == 0 holds.
  return r == 0 ? 0.0 : r;
}

// The range is judged on the value as given, before rounding; RangeError when the item cannot hold
// it.
double CheckedNumber(const ws::Item& item, double value) {
  if (!ws::Fits(item, value)) throw RangeError(item, value);
  return StoredNumber(item, value);
}

namespace {

// A number as the message shows it: whole numbers in full, others with the
// fewest digits that read back as the value; never in exponent form, as the
// files write numbers.
std::string Written(double value) {
  // Whole numbers below 1e17 are written with no decimals; for the rest 15, 16 and then 17 digits
  // are tried until the text reads back as the value, and the 17-digit text is kept if none does.
  if (std::fabs(value) < 1e17 && value == std::floor(value)) {
    return rt::FixedDecimal(value, 0);
  }
  std::string text;
  for (int digits = 15; digits <= 17; ++digits)
    if (text = rt::PlainDecimal(value, digits); rt::ReadFileNumber(text) == value) break;
  return text;
}

}  // namespace

RangeError::RangeError(const ws::Item& item, double value)
    : ws::WorkspaceError("Item " + item.name + " cannot hold " + Written(value) + " (" + ws::ItemRange(item) + ")") {}

RangeError::RangeError(const ws::Item& item, std::string_view text)
    : ws::WorkspaceError("Item " + item.name + " cannot hold " + rt::ShownToken(text) + " (" + ws::ItemRange(item) + ")") {}

std::string NumberText(const ws::Item& item, double value) { return ws::ShownValue(item, value); }

// Numeric columns take each record's value through NumberOrError and StoredNumber; text columns
// copy the record strings as they are.
Table Table::FromInfo(const ws::InfoTable& info) {
  Table table;
  table.rows_ = info.Records().size();
  table.columns_.resize(info.Items().size());
  for (size_t c = 0; c < info.Items().size(); ++c) {
    Column& column = table.columns_[c];
    column.item = info.Items()[c];
    if (column.item.IsRedefined()) table.hasRedefined_ = true;
    if (column.IsNumeric()) {
      column.numbers.resize(table.rows_);
      for (size_t r = 0; r < table.rows_; ++r) column.numbers[r] = StoredNumber(column.item, info.NumberOrError(r, c));
    } else {
      column.texts.resize(table.rows_);
      for (size_t r = 0; r < table.rows_; ++r) column.texts[r] = info.Records()[r][c];
    }
  }
  return table;
}

// Numbers become text through ws::FormatValue for their own item, texts are copied.
ws::InfoTable Table::ToInfo() const {
  std::vector<ws::Item> items;
  for (const auto& column : columns_) items.push_back(column.item);
  std::vector<std::vector<std::string>> records(rows_, std::vector<std::string>(columns_.size()));
  for (size_t c = 0; c < columns_.size(); ++c)
    for (size_t r = 0; r < rows_; ++r)
      records[r][c] = columns_[c].IsNumeric() ? ws::FormatValue(columns_[c].item, columns_[c].numbers[r])
                                              : columns_[c].texts[r];
  ws::InfoTable info(std::move(items));
  info.SetRecords(std::move(records));
  return info;
}

// Sizes every column to head.records zero or empty values, for ReadCompact and Parse to fill.
Table Table::Shaped(const ws::InfoHead& head) {
  Table table;
  table.rows_ = head.records;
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

// Dividing the bytes left by the item count, rather than multiplying, keeps the check from
// overflowing: 10 bytes and 3 items allow at most 3 records, so RECORDS 4 is refused.
Table Table::ReadCompact(ws::ByteSource& in, const ws::InfoHead& head, const std::string& where) {
  // Every value takes a byte at least: a count the bytes cannot hold is
  // refused before the columns are made.
  if (!head.items.empty() && head.records > in.Left() / head.items.size())
    throw ws::WorkspaceError(where + ": RECORDS says " + std::to_string(head.records) +
                             ", more records than the file has bytes for");
  Table table = Shaped(head);
  // The compact body holds each column whole, one after another in item order, as WriteCompact
  // lays them down.
  for (Column& column : table.columns_) {
    if (column.IsNumeric()) {
      ws::ReadCompactNumbers(in, column.numbers.data(), table.rows_, column.item, where);
      // Written from the same form; a value changed by hand is put back in it.
      const ws::Item& item = column.item;
      // An 8-byte F value is kept exactly as read; every other numeric type is rounded again by
      // StoredNumber.
      if (item.type == 'F' && item.width == 8) {
        for (double& v : column.numbers) v = v == 0 ? 0.0 : v;  // no negative zero, as StoredNumber
      } else {
        for (double& v : column.numbers) v = StoredNumber(item, v);
      }
    } else {
      // Texts longer than their item are cut, and the cut is noted so that the reader can report
      // it.
      ws::ReadCompactTexts(in, column.texts.data(), table.rows_, column.item, where);
      for (size_t r = 0; r < table.rows_; ++r)
        if (ws::CutToItem(column.item, column.texts[r])) table.NoteCutOnRead(column.item, r);
    }
  }
  // Bytes left over after the last column make the file malformed.
  if (!in.AtEnd()) throw ws::WorkspaceError(where + ": more bytes than the records hold");
  return table;
}

Table Table::Read(ws::FileSource& in, const std::string& where) {
  // A file not in the compact form is text and is parsed whole.
  if (!ws::IsCompactTable(in.Peek(8))) return Parse(in.Rest(), where);
  // The head is text: read as much as it takes (its ITEMS line says how much).
  for (size_t n = 1 << 14;; n *= 4) {
    std::string_view start = in.Peek(n);
    std::optional<size_t> length = ws::InfoHeadLength(start);
    // A window shorter than asked means the file ended; the head is then parsed from what there is
    // and ParseInfoHead judges it.
    if (!length && start.size() == n) continue;  // more of the head is still to come
    ws::InfoHead head = ws::ParseInfoHead(start.substr(0, length.value_or(start.size())), where);
    // Moves past the head so that the column bytes come next.
    in.Skip(head.body);
    return ReadCompact(in, head, where);
  }
}

// Writes the head with the item list and record count, then each column whole in order, the layout
// ReadCompact expects.
void Table::WriteCompact(const ws::ByteSink& sink) const {
  std::string head;
  std::vector<ws::Item> items;
  for (const auto& column : columns_) items.push_back(column.item);
  ws::AppendCompactHead(head, items, rows_);
  sink(head);
  for (const auto& column : columns_) {
    if (column.IsNumeric()) ws::WriteCompactNumbers(sink, column.item, column.numbers.data(), rows_);
    else ws::WriteCompactTexts(sink, column.texts.data(), rows_);
  }
}

Table Table::Parse(std::string_view text, const std::string& where) {
  ws::InfoHead head = ws::ParseInfoHead(text, where);
  // A version 2 head announces a compact body even inside text handed over whole.
  if (head.version == 2) {
    ws::MemorySource in(text.substr(head.body), where);
    return ReadCompact(in, head, where);
  }
  // A record takes a line, a byte at least (the last one may lack its line end).
  if (head.records > text.size() - head.body + 1)
    throw ws::WorkspaceError(where + ": RECORDS says " + std::to_string(head.records) +
                             ", more records than the file has lines for");
  Table table = Shaped(head);
  // The reader gives one record's values per call; a column given no value keeps the zero or empty
  // that Shaped put there.
  ws::RecordReader reader(text, head, where);
  for (size_t r = 0; r < table.rows_; ++r) {
    const auto& values = reader.Next();
    for (size_t c = 0; c < values.size(); ++c) {
      Column& column = table.columns_[c];
      if (!column.IsNumeric()) {
        // A value written by hand may be longer than its item: it is cut
        // (ws::CutToItem), and the cut is reported; a date is a date.
        ws::CheckValueRange(column.item, values[c], where, "line", reader.Line());
        column.texts[r] = values[c];
        if (ws::CutToItem(column.item, column.texts[r])) table.NoteCutOnRead(column.item, r);
        continue;
      }
      ws::CheckValueRange(column.item, values[c], where, "line", reader.Line());
      // A blank value reads as zero.
      auto v = rt::ReadFileNumber(values[c], rt::Blank::kZero);
      if (!v)
        throw ws::WorkspaceError(where + ", line " + std::to_string(reader.Line()) + ": Item " + column.item.name +
                                 " of record " + std::to_string(r + 1) + " holds '" + std::string(values[c]) +
                                 "', not a number");
      column.numbers[r] = StoredNumber(column.item, *v);
    }
  }
  reader.End();
  return table;
}

std::string Table::Format() const {
  std::vector<ws::Item> items;
  // Each record is guessed at its item widths (25 bytes at least each) plus a tab or line end,
  // with 4096 bytes for the head: widths 4 and 40 over 100 records reserve 67 * 100 + 4096 bytes.
  size_t guess = 0;  // room for the records; what is never written is never touched
  for (const auto& column : columns_) {
    items.push_back(column.item);
    guess += static_cast<size_t>(std::max(column.item.width, 25)) + 1;
  }
  std::string out;
  out.reserve(guess * rows_ + 4096);
  ws::AppendInfoHead(out, items, rows_);
  // Numbers are formatted into a stack buffer and appended; texts are escaped; values are parted
  // by tabs, records by line ends.
  char buffer[ws::kValueBuffer];
  for (size_t r = 0; r < rows_; ++r) {
    for (size_t c = 0; c < columns_.size(); ++c) {
      if (c) out += '\t';
      const Column& column = columns_[c];
      if (column.IsNumeric()) out.append(buffer, ws::FormatValueTo(column.item, column.numbers[r], buffer));
      else ws::AppendEscaped(out, column.texts[r]);
    }
    out += '\n';
  }
  return out;
}

namespace {
// Below this many items a linear search beats building an index.
constexpr size_t kIndexedItems = 32;  // a table with fewer items is searched in order
}  // namespace

// Gives the item's column position, or -1 when there is none; both paths compare names through the
// vmacnames rules, and the index is filled lazily, even from a const call.
int Table::Find(std::string_view name) const {
  if (columns_.size() < kIndexedItems) {
    for (size_t i = 0; i < columns_.size(); ++i)
      if (vmacnames::SameItemName(columns_[i].item.name, name)) return static_cast<int>(i);
    return -1;
  }
  if (!indexed_) {
    index_.clear();
    index_.reserve(columns_.size());
    for (size_t i = 0; i < columns_.size(); ++i) index_.emplace(vmacnames::ItemNameKey(columns_[i].item.name), static_cast<int>(i));
    indexed_ = true;
  }
  auto it = index_.find(vmacnames::ItemNameKey(name));
  return it == index_.end() ? -1 : it->second;
}

// The next Find on a wide table builds the index anew.
void Table::ForgetIndex() const {
  index_.clear();
  indexed_ = false;
}

// Checks, in this order, the item itself, its name, a duplicate name, the item count and the
// record length, so a refused item leaves the table as it was.
void Table::AddItem(const ws::Item& item, int position) {
  item.Check();
  ws::CheckNewItemName(item.name);
  if (Find(item.name) >= 0) throw ws::WorkspaceError("Item " + item.name + " already exists");
  // What the file could not hold is refused here, not when the file is read.
  if (columns_.size() >= ws::kMaxItems)
    throw ws::WorkspaceError("Item " + item.name + " cannot be added: a table holds at most " +
                             std::to_string(ws::kMaxItems) + " items");
  // A negative recordLength_ means it is unknown; it is summed again from the ordinary items,
  // since redefined ones take no bytes of their own.
  if (recordLength_ < 0) {
    recordLength_ = 0;
    for (const auto& c : columns_)
      if (!c.item.IsRedefined()) recordLength_ += c.item.width;
  }
  // Example: ordinary widths 4 and 10 make 14; adding a width 8 item checks 22 against
  // kMaxRecordLength, while a redefined one adds nothing.
  long long length = recordLength_ + (item.IsRedefined() ? 0 : item.width);
  if (length > ws::kMaxRecordLength)
    throw ws::WorkspaceError("Item " + item.name + " cannot be added: the record would be " + std::to_string(length) +
                             " bytes long, beyond " + std::to_string(ws::kMaxRecordLength));
  recordLength_ = length;
  Column column;
  column.item = item;
  // The type is upper-cased before IsNumeric decides which vector the column fills.
  column.item.type = static_cast<char>(std::toupper(static_cast<unsigned char>(item.type)));
  if (column.IsNumeric()) column.numbers.assign(rows_, 0.0);
  else column.texts.assign(rows_, std::string());
  // An out-of-range position, negative included, appends the item at the end.
  if (position < 0 || position > static_cast<int>(columns_.size())) position = static_cast<int>(columns_.size());
  // Appending leaves every earlier position valid, so the index only gains the new name; an
  // insertion shifts later columns and drops it.
  if (indexed_ && position == static_cast<int>(columns_.size())) index_.emplace(vmacnames::ItemNameKey(column.item.name), position);
  else ForgetIndex();
  columns_.insert(columns_.begin() + position, std::move(column));
  // The new redefined item takes its value from each record's bytes.
  if (item.IsRedefined()) {
    hasRedefined_ = true;
    for (size_t r = 0; r < rows_; ++r) RefreshRedefined(r);
  }
}

// Dropping an ordinary item shifts the bytes that redefined items overlay, so all their values are
// read again; the record length goes back to unknown for AddItem to recompute.
bool Table::DropItem(std::string_view name) {
  int index = Find(name);
  if (index < 0) return false;
  columns_.erase(columns_.begin() + index);
  ForgetIndex();
  recordLength_ = -1;
  hasRedefined_ = std::any_of(columns_.begin(), columns_.end(), [](const Column& c) { return c.item.IsRedefined(); });
  if (hasRedefined_)
    for (size_t r = 0; r < rows_; ++r) RefreshRedefined(r);
  return true;
}

// The new record holds zeros and empty texts, and gives its row number; redefined items are read
// from its bytes.
size_t Table::AddRow() {
  for (auto& column : columns_) {
    if (column.IsNumeric()) column.numbers.push_back(0.0);
    else column.texts.emplace_back();
  }
  ++rows_;
  if (hasRedefined_) RefreshRedefined(rows_ - 1);
  return rows_ - 1;
}

// `sorted` must hold distinct row numbers below the row count, since rows_ drops by its size.
// Example: 5 rows, erasing {1, 3} keeps rows 0, 2 and 4 as the new 0 to 2.
void Table::EraseRows(const std::vector<uint32_t>& sorted) {
  if (sorted.empty()) return;
  std::vector<char> gone(rows_, 0);
  for (uint32_t r : sorted) gone[r] = 1;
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
  }
  rows_ -= sorted.size();
}

// Rebuilds each column in the order of `rows`; a row may come twice, so texts are copied rather
// than moved, and each number must be below the row count.
void Table::KeepRows(const std::vector<uint32_t>& rows) {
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
  }
  rows_ = rows.size();
}

// A text column gets the number as an 8-byte F item would show it, refused unless the item can
// hold that text and then cut to the item's width.
void Table::SetNumber(size_t row, size_t item, double value) {
  Column& column = columns_.at(item);
  if (column.IsNumeric()) {
    column.numbers.at(row) = CheckedNumber(column.item, value);
  } else {
    ws::Item general;
    general.type = 'F';
    general.width = 8;
    std::string text = NumberText(general, value);
    if (!ws::HoldsText(column.item, text)) throw RangeError(column.item, text);
    column.texts.at(row) = std::string(ws::CutToWidth(text, column.item.width));
  }
}

// False only when a numeric item is given text that is not a number (a blank counts as zero); a
// value out of range throws RangeError instead. C items are cut by CutToWidth, which reports
// through `split`; other text items are judged by HoldsText and cut to the width in bytes.
bool Table::SetText(size_t row, size_t item, std::string_view value, bool* split) {
  Column& column = columns_.at(item);
  if (split) *split = false;
  if (column.IsNumeric()) {
    auto v = rt::ReadFileNumber(value, rt::Blank::kZero);
    if (!v) return false;
    column.numbers.at(row) = CheckedNumber(column.item, *v);
  } else if (column.item.type == 'C') {
    column.texts.at(row) = std::string(ws::CutToWidth(value, column.item.width, split));
  } else {
    if (!ws::HoldsText(column.item, value)) throw RangeError(column.item, value);
    column.texts.at(row) = std::string(value.substr(0, static_cast<size_t>(column.item.width)));
  }
  return true;
}

std::string Table::Text(size_t row, size_t item) const {
  const Column& column = columns_.at(item);
  if (column.IsNumeric()) return NumberText(column.item, column.numbers.at(row));
  return column.texts.at(row);
}

// One item's bytes: characters and dates left-aligned in the width, I and N
// numbers right-aligned, B and F items as binary numbers.
std::string Table::ItemBytes(size_t row, size_t c) const {
  const Column& column = columns_[c];
  const ws::Item& item = column.item;
  switch (item.type) {
    case 'B': {
      double v = column.numbers[row];
      // The value is clamped into the integer's range before the cast, so 40000 in a width 2 B
      // item is stored as 32767; width 2 picks a 16-bit integer, any other width 32 bits.
      return item.width == 2 ? Bytes(static_cast<int16_t>(std::clamp(v, -32768.0, 32767.0)))
                             : Bytes(static_cast<int32_t>(std::clamp(v, -2147483648.0, 2147483647.0)));
    }
    case 'F':
      // Width 4 is written as a float, any other width as a double.
      return item.width == 4 ? Bytes(static_cast<float>(column.numbers[row])) : Bytes(column.numbers[row]);
    case 'I':
    case 'N':
      return RightAligned(Text(row, c), item.width);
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
  const ws::Item& item = column.item;
  switch (item.type) {
    case 'B':
      column.numbers[row] = item.width == 2 ? FromBytes<int16_t>(piece) : FromBytes<int32_t>(piece);
      break;
    case 'F': {
      double v = item.width == 4 ? FromBytes<float>(piece) : FromBytes<double>(piece);
      column.numbers[row] = std::isfinite(v) ? StoredNumber(item, v) : 0.0;
      break;
    }
    case 'I':
    case 'N': {
      auto v = rt::ReadFileNumber(piece, rt::Blank::kZero);
      column.numbers[row] = v ? StoredNumber(item, *v) : 0.0;
      break;
    }
    default:
      column.texts[row] = std::string(TrimTrailingSpacesView(piece));
  }
}

}  // namespace

namespace {

// The bytes of a record a redefined item reads from its start column: its
// width of them, a character item's never ending inside a UTF-8 character.
std::string_view RedefinedPiece(std::string_view bytes, size_t start, const ws::Item& item) {
  // A C item cut by CutToWidth takes at most its width; any other type takes exactly its width
  // where the bytes reach that far.
  if (item.type == 'C') return ws::CutToWidth(bytes.substr(start), item.width);
  return bytes.substr(start, static_cast<size_t>(item.width));
}

}  // namespace

// Ordinary items take consecutive widths of the bytes, redefined ones read at their 1-based start;
// item `except` is left alone so that the value just written is not replaced by its own decoding.
void Table::ApplyRecordBytes(size_t row, const std::string& bytes, int except) {
  size_t offset = 0;
  for (size_t c = 0; c < columns_.size(); ++c) {
    Column& column = columns_[c];
    const ws::Item& item = column.item;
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

// Reads every redefined item anew from the bytes the ordinary items make now.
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

// A change to an ordinary item only needs the overlays read again; a change to a redefined one is
// spliced into the record bytes, and the ordinary items and other overlays are decoded from those.
void Table::WriteThroughRedefined(size_t row, size_t item) {
  const Column& column = columns_.at(item);
  if (!column.item.IsRedefined()) {
    RefreshRedefined(row);
    return;
  }
  std::string bytes = RecordBytes(row);
  size_t start = static_cast<size_t>(column.item.start - 1);
  size_t width = static_cast<size_t>(column.item.width);
  // The record is padded with spaces to reach the item's end: a width 3 item starting at 5 on a
  // 6-byte record makes it 7 bytes.
  if (bytes.size() < start + width) bytes.resize(start + width, ' ');
  std::string piece = ItemBytes(row, item);
  bytes.replace(start, width, piece);
  ApplyRecordBytes(row, bytes, static_cast<int>(item));
}

}  // namespace platform::tables
