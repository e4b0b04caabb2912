/*
 * Turns the interpreter's text output back into values for the hillslope editors and result
 * displays. ParseListing splits the heading into words with WordSpans, then reads each record line
 * by column positions (ReadByColumns) and, when that fails, by words (ReadByWords).
 * ShowListedRecord puts the records in a grid, and ListedCellNumber reads the cells back as
 * numbers. The other functions quote keys for selection, word range refusals for typed numbers,
 * split unloaded comma lines and round their numeric fields.
 */
#include "hillslope/TableText.h"

#include <algorithm>
#include <cctype>

#include "platform/rt/Error.h"
#include "platform/rt/Numbers.h"
#include "platform/rt/Text.h"
#include "platform/ui/Grid.h"
#include "flow/FlowModel.h"
#include "roads/ReadBack.h"
#include "shell/PageInput.h"
#include "shell/TextChecks.h"
#include "vmacnames/VmacNames.h"

namespace tributa {

namespace {

struct Word {
  std::size_t start, end;  // [start, end)
};

// Only the space character separates words, so a tab stays inside a word. For "  12 ab" the spans
// are [2,4) and [5,7).
std::vector<Word> WordSpans(std::string_view text) {
  std::vector<Word> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    if (i == text.size()) break;
    std::size_t start = i;
    while (i < text.size() && text[i] != ' ') ++i;
    words.push_back({start, i});
  }
  return words;
}

// By the heading's positions; false when a number does not stand under its
// name.
bool ReadByColumns(const std::string& line, std::size_t recordEnd, const std::vector<std::size_t>& valueEnds,
                   ListedRecord& record) {
  std::size_t keyEnd = std::string::npos;
  for (std::size_t end : valueEnds) {
    // The value must end exactly where its heading name ends. The line must reach that position,
    // the character before it must not be blank, and the next one must be blank or absent;
    // otherwise the value has spilled out of its column.
    if (line.size() < end || line[end - 1] == ' ' || (end < line.size() && line[end] != ' ')) return false;
    // The value begins after the last blank before its end, so it is one word. The first value's
    // start marks where the key ends.
    std::size_t start = line.rfind(' ', end - 1);
    start = start == std::string::npos ? 0 : start + 1;
    if (keyEnd == std::string::npos) keyEnd = start;
    record.values.push_back(line.substr(start, end - start));
  }
  // If the key would end before the record number does, the first value reached into the record
  // column, and the column reading is refused.
  if (keyEnd < recordEnd) return false;
  record.key = platform::rt::Trim(std::string_view(line).substr(recordEnd, keyEnd - recordEnd));
  return true;
}

// Word by word: the record number first, the numbers last, the key between.
bool ReadByWords(const std::string& line, std::size_t valueCount, ListedRecord& record) {
  std::vector<Word> words = WordSpans(line);
  if (words.size() < valueCount + 1) return false;
  // The last valueCount words are the values. With valueCount 2 and the line "3 high burn 1.5 4",
  // the values are "1.5" and "4" and the key is "high burn".
  const std::size_t first = words.size() - valueCount;
  for (std::size_t j = first; j < words.size(); ++j) {
    record.values.push_back(line.substr(words[j].start, words[j].end - words[j].start));
  }
  const std::size_t keyEnd = first > 0 ? words[first].start : words[0].end;
  record.key = platform::rt::Trim(std::string_view(line).substr(words[0].end, keyEnd - words[0].end));
  return true;
}

}  // namespace

std::vector<ListedRecord> ParseListing(const std::vector<std::string>& lines, std::size_t valueCount) {
  std::vector<ListedRecord> records;
  if (lines.empty()) return records;
  const std::string& heading = lines[0];
  std::vector<Word> names = WordSpans(heading);
  // Columns are used only when the heading has exactly a record name, a key name and one name per
  // value; for valueCount 2 that is four words.
  const bool columns = names.size() == valueCount + 2;
  const std::size_t recordEnd = columns ? names[0].end : 0;
  std::vector<std::size_t> valueEnds;
  if (columns) {
    // The record and key names are passed over. The end of each remaining heading word is where
    // its value must end.
    for (std::size_t j = 2; j < names.size(); ++j) valueEnds.push_back(names[j].end);
  }
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::string line = lines[i];
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    std::vector<Word> words = WordSpans(line);
    // Blank lines, repeated headings and any line whose first word is not all digits are not
    // records.
    if (words.empty() || !AllDigits(std::string_view(line).substr(words[0].start, words[0].end - words[0].start))) {
      continue;
    }
    ListedRecord record;
    if (!columns || !ReadByColumns(line, recordEnd, valueEnds, record)) {
      // The failed column reading may already have pushed some values, so the record is cleared
      // before the word reading starts.
      record = {};
      if (!ReadByWords(line, valueCount, record)) continue;
    }
    records.push_back(std::move(record));
  }
  return records;
}

void ShowListedRecord(platform::ui::MSFlexGrid& grid, int row, const ListedRecord& record, std::size_t valueCount) {
  grid.SetTextMatrix(row, 0, record.key);
  // Cells past the record's last value, or past valueCount, are left as they were.
  for (std::size_t j = 0; j < valueCount && j < record.values.size(); ++j)
    grid.SetTextMatrix(row, static_cast<int>(j) + 1, ShownNumber(record.values[j]));
}

std::optional<double> ListedCellNumber(const std::string& shown) {
  // ShownNumber leaves what is no plain number as the interpreter wrote it.
  if (auto value = platform::rt::ReadTypedNumber(shown)) return value;
  return platform::rt::ReadFileNumber(shown);
}

std::string SelectionValue(const std::string& key, std::string* why) {
  // A key that reads as a number comes back trimmed and unquoted, so numeric keys select by value.
  if (platform::rt::ReadFileNumber(key)) return platform::rt::Trim(key);
  // A blank value (the outside polygon's, say) is selected as the empty text.
  if (platform::rt::Trim(key).empty()) return "''";
  // Any other key is quoted by QuotedLiteral. Its reason is copied only when the caller passed a
  // place for it.
  vmacnames::Literal literal = vmacnames::QuotedLiteral("Class value", key);
  if (literal.why && why) *why = *literal.why;
  return literal.text;
}

std::optional<std::string> TableValueFitProblem(const std::string& text, double value) {
  // The range test is EffectValueFit's; this only words the two refusals, quoting the text as it
  // was typed.
  switch (EffectValueFit(value)) {
    case EffectFit::TooLarge:
      return "\"" + text + "\" is too large. The table holds numbers from -3.4E+38 to 3.4E+38.";
    case EffectFit::TooSmall:
      return "\"" + text + "\" is too near 0: the table would hold 0. Type 0, or a number of at least 1.4E-45.";
    case EffectFit::Fits:
      break;
  }
  return std::nullopt;
}

std::vector<std::string> UnloadedFields(std::string_view line) {
  std::vector<std::string> fields;
  std::string field;
  bool quoted = false;
  for (char c : line) {
    // Quotes are kept in the field, so "a,b" stays one field with its quotes and its comma.
    if (c == '"') quoted = !quoted;  // a doubled quote turns it off and on again
    if (c == ',' && !quoted) {
      fields.push_back(std::move(field));
      field.clear();
    } else {
      field += c;
    }
  }
  // The last field is pushed after the loop, so an empty line gives one empty field and "a," gives
  // two fields.
  fields.push_back(std::move(field));
  return fields;
}

std::string FieldAt(const std::vector<std::string>& fields, std::size_t index) {
  return index < fields.size() ? fields[index] : std::string();
}

std::string RoundedField(const std::string& field, int decimals) {
  std::optional<double> number = platform::rt::ReadFileNumber(field);
  if (!number) return field;
  try {
    // The number is narrowed to a single before rounding, so the result rounds the stored single
    // value, not the full double.
    return platform::rt::FormatSingle(platform::rt::Round(platform::rt::CSng(*number), decimals));
  } catch (const platform::rt::RuntimeError&) {  // default: no value
    return field;  // beyond the single range
  }
}

}  // namespace tributa
