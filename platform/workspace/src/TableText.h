#pragma once
// The records of a table file's text form, read and written by one loop for
// the table (Table) and any other holder of records: the holder
// says only where a value goes or comes from.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rt/Numbers.h"
#include "platform/workspace/Item.h"

namespace platform::workspace {

// Reads the record lines after the head (ParseInfoHead) of a text-form file.
// Every value is unescaped (RecordReader), a character value longer than its
// item cut at its width (CutToWidth), and every value held to its item
// (CheckValueRange: a number the item cannot hold, no finite number, no
// date, named with the file, line and item). First
//   store.Begin()                      once the count of records is known to fit the text
// then
//   store.Text(c, r, value, cut)       for a character or date item
//   store.Number(c, r, value, number, line)  for a numeric item, with the number
//                                      the text reads as (a blank: 0), or
//                                      nullopt for text that is no number
// A count of records the text cannot hold is refused before any is read,
// and before the store makes room for them.
template <typename Store>
void ReadTextRecords(std::string_view text, const InfoHead& head, const std::string& where, Store& store) {
  // A record takes a line, a byte at least (the last one may lack its line end).
  if (head.records > text.size() - head.body + 1)
    throw WorkspaceError(where + ": RECORDS says " + std::to_string(head.records) +
                         ", more records than the file has lines for");
  store.Begin();
  RecordReader reader(text, head, where);
  for (size_t r = 0; r < head.records; ++r) {
    const std::vector<std::string_view>& values = reader.Next();
    for (size_t c = 0; c < values.size(); ++c) {
      const Item& item = head.items[c];
      std::string_view value = values[c];
      const std::optional<double> number = CheckValueRange(item, value, where, "line", reader.Line());
      if (item.IsNumeric()) {
        store.Number(c, r, value, number, reader.Line());
        continue;
      }
      const bool cut = item.type == 'C' && value.size() > static_cast<size_t>(item.width);
      if (cut) value = CutToWidth(value, item.width);
      value = KeptText(item, value);
      store.Text(c, r, value, cut);
    }
  }
  reader.End();
}

// Appends the text form of a table: its head, then a line per record of its
// values, escaped (AppendEscaped) and separated by TABs. `value(c, r, buffer)`
// gives a value's text as the file holds it, possibly written into `buffer`
// (kValueBuffer characters).
template <typename Value>
void AppendTextTable(std::string& out, const std::vector<Item>& items, size_t rows, Value&& value) {
  AppendInfoHead(out, items, rows);
  char buffer[kValueBuffer];
  for (size_t r = 0; r < rows; ++r) {
    for (size_t c = 0; c < items.size(); ++c) {
      if (c) out += '\t';
      AppendEscaped(out, value(c, r, buffer));
    }
    out += '\n';
  }
}

}  // namespace platform::workspace
