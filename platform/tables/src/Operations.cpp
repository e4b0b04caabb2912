/*
 * Computes per-group statistics, lists records and items, writes records to text files and reads
 * them back, and joins, pulls and copies item values between tables. MakeStatistics groups the
 * selected rows by a case item, accumulates each requested statistic per group, orders the groups
 * and builds a new table from them. Unload and AddFrom are paired: Unload pads or delimits each
 * value so that AddFrom can read the file back. CopyValue stores a value across item types, and
 * CheckCopy raises the same range errors without storing anything, so callers can check every
 * value before they change any. JoinItems, PullItems and MakeStatistics each build a new table and
 * leave their input unchanged.
 */
#include "Operations.h"
#include "platform/files/WholeFile.h"
#include "platform/rt/Shown.h"
#include "platform/workspace/DelimitedRecords.h"
#include "platform/workspace/WriteDoor.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numeric>
#include <sstream>
#include <unordered_map>

namespace platform::tables {

// Every row index of the table in ascending order, for example {0, 1, 2} for three records;
// selections elsewhere are kept in this ascending order.
std::vector<uint32_t> AllRows(const Table& table) {
  std::vector<uint32_t> rows(table.Rows());
  std::iota(rows.begin(), rows.end(), 0u);
  return rows;
}

// Reads statements until "end", an empty statement or the end of the input, and consumes the one
// that stops it. The kind is lowercased and the item is kept as written. Repeated requests are
// accepted here; MakeStatistics rejects them because they produce the same output name.
std::vector<Statistic> ReadStatistics(StatementSource& input) {
  std::vector<Statistic> out;
  while (auto statement = input.Next()) {
    auto words = SplitAtWhitespace(*statement);
    if (words.empty() || LCase(words[0]) == "end") return out;
    std::string kind = LCase(words[0]);
    if (kind != "sum" && kind != "mean" && kind != "min" && kind != "max")
      throw TableCommandError("Unknown statistic '" + *statement + "' (sum, mean, min, max or end)");
    if (words.size() != 2) throw TableCommandError("A statistic names one item: '" + *statement + "'");
    out.push_back({kind, words[1]});
  }
  return out;
}

namespace {

// Neumaier's compensated sum, so that sums of many records stay exact to the last digit.
struct Sum {
  double sum = 0, compensation = 0;
  // One Neumaier step: the low-order part that t loses is added to compensation. Example: with sum
  // = 1e16, adding 1 twice leaves sum at 1e16 (the 1 is lost each time), but compensation becomes
  // 2, so Value() gives 1e16 + 2.
  void Add(double v) {
    double t = sum + v;
    if (std::fabs(sum) >= std::fabs(v)) compensation += (sum - t) + v;
    else compensation += (v - t) + sum;
    sum = t;
  }
  double Value() const { return sum + compensation; }
};

// Per group and per statistic; min and max mean something only once count is above zero, and count
// also divides the sum for a mean.
struct Accumulator {
  Sum sum;
  double min = 0, max = 0;
  size_t count = 0;
};

}  // namespace

// Fails before any grouping if the case item or any statistic's item is missing, or if a
// statistic's item is not numeric. The case item itself may hold text.
Table MakeStatistics(const Table& in, const std::vector<uint32_t>& rows, const std::string& caseItem,
                     const std::vector<Statistic>& statistics) {
  // -1 means no case item, so all the rows fall into a single group 0.
  int caseIndex = -1;
  if (!caseItem.empty()) {
    caseIndex = in.FindItem(caseItem);
    if (caseIndex < 0) throw TableCommandError("Item " + caseItem + " not found");
  }
  std::vector<size_t> sources;
  for (const auto& s : statistics) {
    int index = in.FindItem(s.item);
    if (index < 0) throw TableCommandError("Item " + s.item + " not found");
    if (!in.At(static_cast<size_t>(index)).IsNumeric()) throw TableCommandError("Item " + s.item + " is not numeric");
    sources.push_back(static_cast<size_t>(index));
  }

  // Groups: the records' positions by case value.
  std::vector<uint32_t> groupOf(rows.size(), 0);
  std::vector<uint32_t> firstRow;  // one record of each group, for its case value
  if (caseIndex >= 0) {
    const Column& key = in.At(static_cast<size_t>(caseIndex));
    if (key.IsNumeric()) {
      std::unordered_map<double, uint32_t> groups;
      for (size_t i = 0; i < rows.size(); ++i) {
        // A new value gets the next group number, and its row becomes that group's representative.
        // Example: case values 5, 3, 5 give groupOf {0, 1, 0} and firstRow {rows[0], rows[1]}.
        // Numbers are grouped by exact double equality.
        auto [it, added] = groups.try_emplace(key.numbers[rows[i]], static_cast<uint32_t>(firstRow.size()));
        if (added) firstRow.push_back(rows[i]);
        groupOf[i] = it->second;
      }
    } else {
      std::unordered_map<std::string_view, uint32_t> groups;
      for (size_t i = 0; i < rows.size(); ++i) {
        // The view points into the input table's texts, which are not changed during the call;
        // trailing blanks are removed so that "AB " and "AB" fall into one group.
        std::string_view value = key.texts[rows[i]];
        while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
        auto [it, added] = groups.try_emplace(value, static_cast<uint32_t>(firstRow.size()));
        if (added) firstRow.push_back(rows[i]);
        groupOf[i] = it->second;
      }
    }
  } else {
    // With no case item there is one group; its representative row is never read, because the case
    // value is copied and sorted only when caseIndex >= 0.
    firstRow.push_back(0);
  }

  size_t groups = firstRow.size();
  std::vector<std::vector<Accumulator>> acc(sources.size(), std::vector<Accumulator>(groups));
  std::vector<size_t> frequency(groups, 0);
  // Frequency counts the selected records in each group and does not depend on the statistics
  // asked for.
  for (size_t i = 0; i < rows.size(); ++i) ++frequency[groupOf[i]];
  for (size_t s = 0; s < sources.size(); ++s) {
    const Numbers& values = in.At(sources[s]).numbers;
    auto& a = acc[s];
    for (size_t i = 0; i < rows.size(); ++i) {
      Accumulator& g = a[groupOf[i]];
      double v = values[rows[i]];
      g.sum.Add(v);
      // A group's first value sets both min and max, so the zero defaults never take part in a
      // comparison.
      if (g.count == 0 || v < g.min) g.min = v;
      if (g.count == 0 || v > g.max) g.max = v;
      ++g.count;
    }
  }

  // Output order: ascending case value.
  std::vector<uint32_t> order(groups);
  std::iota(order.begin(), order.end(), 0u);
  // Groups are ordered by the case value of their representative record; without a case item, the
  // single group stays where it is.
  if (caseIndex >= 0) {
    const Column& key = in.At(static_cast<size_t>(caseIndex));
    if (key.IsNumeric())
      std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return key.numbers[firstRow[a]] < key.numbers[firstRow[b]]; });
    else
      std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return key.texts[firstRow[a]] < key.texts[firstRow[b]]; });
  }

  // Output items: the case item (with start reset to 0), then frequency, then one item per
  // statistic, in the order they were asked for.
  Table out;
  if (caseIndex >= 0) {
    ws::Item item = in.At(static_cast<size_t>(caseIndex)).item;
    item.start = 0;
    out.AddItem(item);
  }
  out.AddItem(ws::Item{"frequency", 4, 5, 'B', 0, 0});
  for (size_t s = 0; s < sources.size(); ++s) {
    const ws::Item& source = in.At(sources[s]).item;
    // Decimals come from N and F items; other types get 0. A mean gets three more decimals, up to
    // 15, unless the source is F with 0 decimals. Example: an N item with 2 decimals gives 2 for
    // sum, min and max and 5 for mean.
    int decimals = source.type == 'N' || source.type == 'F' ? source.decimals : 0;
    bool general = source.type == 'F' && source.decimals == 0;
    if (statistics[s].kind == "mean" && !general) decimals = std::min(decimals + 3, 15);
    ws::Item item{statistics[s].kind + "-" + source.name, 8, 18, 'F', decimals, 0};
    // "sum x" asked for twice, or a statistic whose name matches the case item's, produces a
    // repeated name and is refused.
    if (out.FindItem(item.name) >= 0) throw TableCommandError("Statistic " + item.name + " is asked for twice");
    out.AddItem(item);
  }
  // Column of frequency: 1 after a case item, else 0; statistic s goes to column first + 1 + s.
  int first = caseIndex >= 0 ? 1 : 0;
  for (uint32_t g : order) {
    if (caseIndex >= 0 && rows.empty()) break;
    size_t r = out.AddRecord();
    // The case value is copied from the group's representative record through CopyValue, so text
    // goes through its shown, trimmed form.
    if (caseIndex >= 0) CopyValue(in, firstRow[g], static_cast<size_t>(caseIndex), out, r, 0);
    out.SetNumber(r, static_cast<size_t>(first), static_cast<double>(frequency[g]));
    for (size_t s = 0; s < sources.size(); ++s) {
      const Accumulator& a = acc[s][g];
      double v = 0;
      const std::string& kind = statistics[s].kind;
      // A mean of a group with no values is 0; the final else handles max, since ReadStatistics
      // accepts only the four kinds.
      if (kind == "sum") v = a.sum.Value();
      else if (kind == "mean") v = a.count ? a.sum.Value() / static_cast<double>(a.count) : 0;
      else if (kind == "min") v = a.min;
      else v = a.max;
      out.SetNumber(r, static_cast<size_t>(first + 1) + s, v);
    }
  }
  return out;
}

// With no names, every item is returned, redefined ones included; a name given twice is returned
// twice.
std::vector<size_t> ItemIndexes(const Table& table, const std::vector<std::string>& names) {
  std::vector<size_t> out;
  if (names.empty()) {
    for (size_t i = 0; i < table.ItemCount(); ++i) out.push_back(i);
    return out;
  }
  for (const auto& name : names) {
    int index = table.FindItem(name);
    if (index < 0) throw TableCommandError("Item " + name + " not found");
    out.push_back(static_cast<size_t>(index));
  }
  return out;
}

namespace {

// Characters, not bytes: a UTF-8 character of several bytes takes one
// column (its continuation bytes are not counted).
size_t Columns(std::string_view text) {
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// Never cuts the text: text as wide as width or wider comes back unchanged. right=true pads on the
// left, e.g. "42" at width 5 gives "   42".
std::string Pad(std::string_view text, size_t width, bool right) {
  std::string out(text);
  size_t used = Columns(text);
  if (used >= width) return out;
  return right ? std::string(width - used, ' ') + out : out + std::string(width - used, ' ');
}

}  // namespace

// Each column is as wide as the larger of the item's output width and its name, so headings and
// values line up. Numeric items are right-aligned, and record numbers are 1-based, right-aligned
// in 6 columns.
void ListRecords(Host& host, TablesState& state, const Table& table, const std::vector<uint32_t>& rows,
                 const std::vector<size_t>& items) {
  std::vector<size_t> widths;
  std::string heading = "Record";
  for (size_t i : items) {
    const ws::Item& item = table.At(i).item;
    size_t w = std::max(static_cast<size_t>(item.outputWidth), Columns(item.name));
    widths.push_back(w);
    heading += "  " + Pad(item.name, w, item.IsNumeric());
  }
  // Trailing blanks are cut from every line, so a last column of short text values does not end in
  // padding.
  Output(host, state, TrimmedView(heading, TrimChars::kSpaces, TrimEnds::kTrailing));
  for (uint32_t r : rows) {
    std::string line = Pad(std::to_string(r + 1), 6, true);
    for (size_t k = 0; k < items.size(); ++k) {
      const Column& column = table.At(items[k]);
      // Padded as shown: a control byte (a line end in a value) escaped, so
      // that the columns after it stay in place, in a listing file too.
      line += "  " + Pad(rt::EscapeControls(table.Shown(r, items[k])), widths[k], column.IsNumeric());
    }
    Output(host, state, TrimmedView(line, TrimChars::kSpaces, TrimEnds::kTrailing));
  }
}

// Ordinary items are numbered by a running column that grows by each item's width; redefined items
// show their own start and do not move it. Example: widths 4 then 10 start at columns 1 and 5, and
// the next item at 15.
void ListItems(Host& host, TablesState& state, const Table& table) {
  Output(host, state, "Column  Item name         Width  Output  Type  Decimals");
  int column = 1;
  for (const auto& c : table.Columns()) {
    const ws::Item& item = c.item;
    int start = item.IsRedefined() ? item.start : column;
    std::string line = Pad(std::to_string(start), 6, true) + "  " + Pad(item.name, 16, false) + "  " +
                       Pad(std::to_string(item.width), 5, true) + "  " + Pad(std::to_string(item.outputWidth), 6, true) +
                       "  " + Pad(std::string(1, item.type), 4, false) + "  " + Pad(std::to_string(item.decimals), 8, true);
    if (item.IsRedefined()) line += "  redefined";
    Output(host, state, TrimmedView(line, TrimChars::kSpaces, TrimEnds::kTrailing));
    if (!item.IsRedefined()) column += item.width;
  }
}

std::string DelimitedField(std::string_view value) {
  // The trailing blanks are the item's padding; what is left is written as
  // add from reads it back.
  return ws::DelimitedText(rt::TrimmedView(value, rt::TrimChars::kSpaces, rt::TrimEnds::kTrailing));
}

// The folder is the given text up to its last slash or backslash, or "the workspace" when there is
// none.
std::string WhyNotWritten(const fs::path& native, std::string_view given, std::string_view reason) {
  // The folder is named without the quotes the path was given in ("W:\nw 2"
  // of "W:\nw 2\gap" in quotes).
  const std::string shown = Unquote(Trimmed(given, TrimChars::kWhitespace));
  const size_t cut = shown.find_last_of("\\/");
  const std::string folder = cut == std::string::npos ? "the workspace" : shown.substr(0, cut);
  const fs::path parent = native.parent_path();
  std::error_code ec;
  // Only the native path's parent is checked, a missing folder before one that is not a folder;
  // otherwise the caller's reason is returned unchanged.
  if (!parent.empty() && !fs::exists(parent, ec)) return "the folder " + folder + " does not exist";
  if (!parent.empty() && !fs::is_directory(parent, ec)) return folder + " is not a folder";
  return std::string(reason);
}

// The whole content is built in memory and written in one WriteText call. When appending, the
// existing bytes are read first and the new lines are added after them.
void Unload(const Table& table, const std::vector<uint32_t>& rows, const std::vector<size_t>& items,
            const fs::path& file, bool delimited, bool init, std::string_view shown) {
  // A text file may be written over (init) or added to; a dataset's file
  // or a folder never. The door is kept to the write.
  std::optional<ws::WriteDoor> door;
  try {
    // Opening the door first means a refused target fails before the old content is read or any
    // line is built.
    door.emplace(ws::WriteDoor::TextFile(file, shown, true));
  } catch (const ws::WorkspaceError& e) {
    // The workspace error is rethrown as a table command error with the same message.
    throw TableCommandError(e.what());
  }
  std::string content;
  if (!init) {
    std::error_code ec;
    // Appending to a file that does not exist yet is the same as init.
    if (fs::exists(file, ec)) {
      try {
        content = platform::files::ReadWholeFile(file);  // bytes: copy
      } catch (const platform::files::FileReadError&) {
        throw TableCommandError("Cannot read the file " + std::string(shown) + " to append to it");
      }
    }
  }
  std::string line;
  for (uint32_t r : rows) {
    line.clear();
    for (size_t k = 0; k < items.size(); ++k) {
      const Column& column = table.At(items[k]);
      std::string value = table.Shown(r, items[k]);
      // Text values lose their trailing padding and are quoted as DelimitedText requires, in both
      // modes; numbers are written as shown.
      if (!column.IsNumeric()) value = DelimitedField(value);
      if (k) line += ',';
      // In columns each value is padded to its output width, never cut, so
      // add from reads the file back like a delimited one.
      if (delimited) line += value;
      else line += Pad(value, static_cast<size_t>(column.item.outputWidth), column.IsNumeric());
    }
    // Every line, including the last, ends in CR LF.
    line += "\r\n";
    content += line;
  }
  try {
    door->WriteText(content);
  } catch (const ws::WorkspaceError& e) {
    // The system's reason is what follows the machine's path it names.
    std::string reason = e.what();
    // Removes the "<native path>: " prefix from the message. Example: "/w/out.txt: Permission
    // denied" becomes "Permission denied", and the message then names the file as the command gave
    // it.
    const std::string named = file.string() + ": ";
    if (size_t at = reason.find(named); at != std::string::npos) reason = reason.substr(at + named.size());
    throw TableCommandError("Cannot write the file " + std::string(shown) + ": " + WhyNotWritten(file, shown, reason));
  }
}

// Keeps only each field's text from the workspace splitter.
std::vector<std::string> SplitDelimited(std::string_view line) {
  std::vector<std::string> out;
  for (auto& field : ws::SplitDelimitedLine(line)) out.push_back(std::move(field.text));
  return out;
}

// Each call counts one cut; only the first one records the item, its width and its 1-based record.
void SplitCuts::Note(const ws::Item& cutItem, size_t row) {
  if (count++ == 0) {
    item = cutItem.name;
    width = cutItem.width;
    record = row + 1;
  }
}

std::string SplitCuts::Warning() const {
  return "Item " + item + " holds " + std::to_string(width) + " bytes: the value of record " + std::to_string(record) +
         " was cut before a character that did not fit whole" +
         (count > 1 ? " (" + std::to_string(count) + " values in all)" : std::string());
}

// Reads and checks the whole file against the table's ordinary (non-redefined) items before it
// adds any record, so a refused line adds nothing. The values of each record line up with columns,
// because both vectors are built in the same loop.
size_t AddFrom(Table& table, const fs::path& file, SplitCuts* cuts) {
  std::vector<size_t> columns;
  std::vector<ws::Item> items;
  for (size_t i = 0; i < table.ItemCount(); ++i) {
    if (table.At(i).item.IsRedefined()) continue;
    columns.push_back(i);
    items.push_back(table.At(i).item);
  }
  ws::DelimitedRecords read;
  try {
    read = ws::ReadDelimitedRecords(file, items);
  } catch (const ws::WorkspaceError&) {
    // The file's opening rule gives the reason, which is added only when it is not empty.
    const std::string why = platform::files::OpeningRuleReason(file);
    throw TableCommandError("Cannot read the file " + file.string() + (why.empty() ? std::string() : ": " + why));
  }
  // The first refused line stops everything; each fault becomes a message that names the line and
  // the file's name.
  if (const auto& refusal = read.refusal) {
    const std::string line = "Line " + std::to_string(refusal->line) + " of " + file.filename().string();
    switch (refusal->fault) {
      case ws::DelimitedFault::NotUtf8:
        throw TableCommandError(line + " holds bytes that are not UTF-8 text");
      case ws::DelimitedFault::Unclosed:
        throw TableCommandError(line + ": a value in double quotes has no closing quote");
      case ws::DelimitedFault::ValueCount:
        throw TableCommandError(line + " has " + std::to_string(refusal->values) + " values for " +
                                std::to_string(items.size()) + " items");
      case ws::DelimitedFault::NotANumber:
        throw TableCommandError(line + ": item " + items[refusal->item].name + " takes a number, not '" +
                                rt::ShownToken(refusal->value) + "'");
      case ws::DelimitedFault::BeyondItem:
        throw TableCommandError(line + ": " + RangeError(items[refusal->item], refusal->number).what());
      case ws::DelimitedFault::NotADate:
        throw TableCommandError(line + ": " + RangeError(items[refusal->item], refusal->value).what());
    }
  }
  // A record refused for the bytes of a redefined item takes the records
  // added before it away again: the file is added whole or not at all.
  const size_t before = table.Rows();
  // Counts the file's records from 1, for the message if a record is refused while it is stored.
  size_t line = 0;
  try {
    for (const auto& values : read.records) {
      ++line;
      size_t r = table.AddRecord();
      for (size_t k = 0; k < columns.size(); ++k) {
        bool split = false;
        table.SetText(r, columns[k], values[k], &split);
        if (split && cuts) cuts->Note(table.At(columns[k]).item, r);
      }
    }
  } catch (const ws::WorkspaceError& e) {
    std::vector<uint32_t> added;
    // Only the rows added from this file are erased; the records the table already held stay as
    // they were.
    for (size_t r = before; r < table.Rows(); ++r) added.push_back(static_cast<uint32_t>(r));
    table.EraseRows(added);
    throw TableCommandError("Record " + std::to_string(line) + " of " + file.filename().string() + ": " + e.what());
  }
  // The number of records read, which is the number added, since any failure has already thrown.
  return read.records.size();
}

// There are three cases: number to number, stored directly; text to number, parsed, storing 0 when
// the text is not a number; anything to text, the shown value trimmed of whitespace, with a cut
// inside a character noted in *cuts.
void CopyValue(const Table& from, size_t fromRow, size_t fromItem, Table& to, size_t toRow, size_t toItem,
               SplitCuts* cuts) {
  const Column& source = from.At(fromItem);
  const Column& target = to.At(toItem);
  if (source.IsNumeric() && target.IsNumeric()) {
    to.SetNumber(toRow, toItem, source.numbers[fromRow]);
  } else if (target.IsNumeric()) {
    // A text that is no number leaves the item's empty value.
    if (!to.SetText(toRow, toItem, source.texts[fromRow])) to.SetNumber(toRow, toItem, 0);
  } else {
    std::string text = from.Shown(fromRow, fromItem);
    bool split = false;
    to.SetText(toRow, toItem, Trimmed(text, TrimChars::kWhitespace), &split);
    if (split && cuts) cuts->Note(target.item, toRow);
  }
}

// Makes the same checks CopyValue would lead to, without storing. Text that is not a number
// returns quietly, because CopyValue stores 0 for it, which a numeric item takes.
void CheckCopy(const Table& from, size_t fromRow, size_t fromItem, const Table& to, size_t toItem) {
  const Column& source = from.At(fromItem);
  const ws::Item& target = to.At(toItem).item;
  if (!target.IsNumeric()) {
    if (const std::string text = Trimmed(from.Shown(fromRow, fromItem), TrimChars::kWhitespace);
        !ws::HoldsText(target, text))
      throw RangeError(target, text);
    return;
  }
  double v = 0;
  if (source.IsNumeric()) v = source.numbers[fromRow];
  else if (auto parsed = rt::ReadFileNumber(source.texts[fromRow], rt::Blank::kZero)) v = *parsed;
  else return;
  if (!ws::Fits(target, v)) throw RangeError(target, v);
}

namespace {

// Numbers are written through a general F item, and text loses trailing blanks. Both tables' keys
// then compare as strings, so a numeric relate item in one table can match a character item in the
// other when the texts agree.
std::string KeyText(const Table& table, size_t row, size_t item) {
  const Column& column = table.At(item);
  if (column.IsNumeric()) {
    ws::Item general{"", 8, 8, 'F', 0, 0};
    return NumberText(general, column.numbers[row]);
  }
  return std::string(TrimmedView(column.texts[row], TrimChars::kSpaces, TrimEnds::kTrailing));
}

}  // namespace

// "linear" (the default) and "ordered" both match through the same hash index. "link" reads the
// input's relate value as a join record number, so the join table needs no relate item.
Table JoinItems(const Table& in, const Table& join, const std::string& relateItem, const std::string& startItem,
                const std::string& method) {
  int inRelate = in.FindItem(relateItem);
  if (inRelate < 0) throw TableCommandError("Item " + relateItem + " not found in the input table");
  int joinRelate = join.FindItem(relateItem);
  std::string how = LCase(method);
  if (how.empty()) how = "linear";
  if (how != "linear" && how != "ordered" && how != "link") throw TableCommandError("Unknown join method '" + method + "'");
  if (joinRelate < 0 && how != "link") throw TableCommandError("Item " + relateItem + " not found in the join table");

  // The result starts as a full copy of the input; the input itself is not changed.
  Table out = in;
  int position = static_cast<int>(out.ItemCount());
  // An empty start item or "#" adds the join items after the last item.
  if (!startItem.empty() && startItem != "#") {
    int start = out.FindItem(startItem);
    if (start < 0) throw TableCommandError("Item " + startItem + " not found in the input table");
    position = start + 1;
  }
  std::vector<std::pair<size_t, size_t>> added;  // join item, output item
  for (size_t j = 0; j < join.ItemCount(); ++j) {
    const ws::Item& item = join.At(j).item;
    // Leaves out the join's relate item, redefined items, and any name the output already has, so
    // existing items keep their values.
    if (static_cast<int>(j) == joinRelate || item.IsRedefined() || out.FindItem(item.name) >= 0) continue;
    ws::Item copy = item;
    copy.start = 0;
    out.AddItem(copy, position);
    added.push_back({j, static_cast<size_t>(position)});
    ++position;
  }
  // Later insertions moved earlier output indexes: look them up by name.
  for (auto& [j, o] : added) o = static_cast<size_t>(out.FindItem(join.At(j).item.name));

  std::unordered_map<std::string, size_t> index;
  // try_emplace keeps the first join record for each key, so later duplicates are never matched.
  if (how != "link")
    for (size_t r = 0; r < join.Rows(); ++r) index.try_emplace(KeyText(join, r, static_cast<size_t>(joinRelate)), r);
  for (size_t r = 0; r < out.Rows(); ++r) {
    std::optional<size_t> match;
    if (how == "link") {
      const Column& relate = in.At(static_cast<size_t>(inRelate));
      // A link must be a whole number from 1 to the join's record count. Example: 3 matches join
      // row 2, while 0, 2.5 or a text relate item match nothing.
      double n = relate.IsNumeric() ? relate.numbers[r] : 0;
      if (n >= 1 && n <= static_cast<double>(join.Rows()) && n == std::floor(n)) match = static_cast<size_t>(n) - 1;
    } else {
      auto it = index.find(KeyText(in, r, static_cast<size_t>(inRelate)));
      if (it != index.end()) match = it->second;
    }
    // A record with no match keeps the values its new items were given when they were added.
    if (!match) continue;
    for (auto& [j, o] : added) CopyValue(join, *match, j, out, r, o);
  }
  return out;
}

// A name repeated in the list is pulled once. Output item k is filled from sources[k], and every
// record of the input is copied, not just a selection.
Table PullItems(const Table& in, const std::vector<std::string>& items) {
  if (items.empty()) throw TableCommandError("No items to pull");
  Table out;
  std::vector<size_t> sources;
  for (const auto& name : items) {
    int index = in.FindItem(name);
    if (index < 0) throw TableCommandError("Item " + name + " not found");
    if (out.FindItem(name) >= 0) continue;
    ws::Item item = in.At(static_cast<size_t>(index)).item;
    item.start = 0;
    out.AddItem(item);
    sources.push_back(static_cast<size_t>(index));
  }
  for (size_t r = 0; r < in.Rows(); ++r) {
    size_t o = out.AddRecord();
    for (size_t k = 0; k < sources.size(); ++k) CopyValue(in, r, sources[k], out, o, k);
  }
  return out;
}

}  // namespace platform::tables
