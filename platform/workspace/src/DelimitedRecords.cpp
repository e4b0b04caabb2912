#include "platform/workspace/DelimitedRecords.h"

#include <algorithm>

#include "platform/rt/Numbers.h"
#include "platform/rt/TextScan.h"
#include "platform/workspace/TextFile.h"
#include "platform/rt/Utf8.h"

namespace platform::workspace {

namespace {

bool IsUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    const size_t n = rt::Utf8Sequence(text, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

// The values of the record that starts at `at`: at "," outside double
// quotes, up to a line end outside them (CR LF or LF, which is no part of a
// value) when `lineEnds`, else to the end of the text. A value in double
// quotes keeps what it holds, line ends too. *next: where the next record
// starts; *unclosed: whether a quote that opened a value was never closed
// (the record then runs to the end of the text).
std::vector<DelimitedValue> SplitRecord(std::string_view text, size_t at, bool lineEnds, size_t* next, bool* unclosed) {
  std::vector<DelimitedValue> fields(1);
  bool inQuotes = false;
  size_t i = at;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    DelimitedValue& field = fields.back();
    if (inQuotes) {
      if (c != '"') {
        field.text += c;
      } else if (i + 1 < text.size() && text[i + 1] == '"') {
        field.text += '"';
        ++i;
      } else {
        inQuotes = false;
      }
    } else if (lineEnds && (c == '\n' || (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))) {
      i += c == '\r' ? 2 : 1;
      break;
    } else if (c == '"' && !field.quoted && rt::TrimmedView(field.text, rt::TrimChars::kWhitespace).empty()) {
      field.text.clear();
      field.quoted = inQuotes = true;
    } else if (c == ',') {
      fields.emplace_back();
    } else if (!(field.quoted && (c == ' ' || c == '\t'))) {
      field.text += c;
    }
  }
  if (next) *next = std::min(i, text.size());
  if (unclosed) *unclosed = inQuotes;
  return fields;
}

// The refusal of a record (read from the line numbered `number` on), or
// nothing when its values were put in `values`.
std::optional<DelimitedRefusal> ReadRecord(std::string_view record, std::vector<DelimitedValue> fields, bool unclosed,
                                           size_t number, const std::vector<Item>& items, std::vector<std::string>& values) {
  DelimitedRefusal refusal;
  refusal.line = number;
  if (!IsUtf8(record)) return refusal;
  if (unclosed) {
    refusal.fault = DelimitedFault::Unclosed;
    return refusal;
  }
  if (fields.size() != items.size()) {
    refusal.fault = DelimitedFault::ValueCount;
    refusal.values = fields.size();
    return refusal;
  }
  values.clear();
  for (size_t k = 0; k < items.size(); ++k) {
    // Blanks around a value are padding, as the other readers of a record
    // take them; quotes keep what they hold.
    const bool numeric = items[k].IsNumeric();
    std::string value = fields[k].quoted && !numeric ? std::move(fields[k].text)
                                                     : rt::Trimmed(fields[k].text, rt::TrimChars::kWhitespace);
    if (numeric) {
      refusal.item = k;
      const std::optional<double> number = rt::ReadFileNumber(value, rt::Blank::kZero);
      if (!number) {
        refusal.fault = DelimitedFault::NotANumber;
        refusal.value = value;
        return refusal;
      }
      if (!Fits(items[k], *number)) {
        refusal.fault = DelimitedFault::BeyondItem;
        refusal.value = value;
        refusal.number = *number;
        return refusal;
      }
    } else if (!HoldsText(items[k], value)) {
      refusal.fault = DelimitedFault::NotADate;
      refusal.item = k;
      refusal.value = value;
      return refusal;
    }
    values.push_back(std::move(value));
  }
  return std::nullopt;
}

}  // namespace

std::vector<DelimitedValue> SplitDelimitedLine(std::string_view line, bool* unclosed) {
  return SplitRecord(line, 0, false, nullptr, unclosed);
}

std::string DelimitedText(std::string_view value) {
  // As it stands when the reader gives it back so: no comma, quote or line
  // end in it, and nothing the reader drops as blanks around it.
  if (value.find_first_of(",\"\r\n") == std::string_view::npos &&
      rt::TrimmedView(value, rt::TrimChars::kWhitespace).size() == value.size())
    return std::string(value);
  std::string out = "\"";
  for (char c : value) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

DelimitedRecords ReadDelimitedRecords(const std::filesystem::path& file, const std::vector<Item>& items) {
  const TextFileContent content = ReadTextFile(file);
  const std::string_view text = content.Text();
  DelimitedRecords result;
  std::vector<std::string> values;
  size_t number = 1;  // the line the next record starts on
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    if (rt::TrimmedView(text.substr(start, end - start), rt::TrimChars::kWhitespace).empty()) {
      start = end + 1;
      ++number;
      continue;
    }
    // A record is a line, or more when a value in quotes holds line ends.
    size_t next = 0;
    bool unclosed = false;
    std::vector<DelimitedValue> fields = SplitRecord(text, start, true, &next, &unclosed);
    const std::string_view record = text.substr(start, next - start);
    if (auto refusal = ReadRecord(record, std::move(fields), unclosed, number, items, values)) {
      result.records.clear();
      result.lines.clear();
      result.refusal = std::move(refusal);
      return result;
    }
    result.records.push_back(std::move(values));
    result.lines.push_back(number);
    values = {};
    number += static_cast<size_t>(std::count(record.begin(), record.end(), '\n'));
    start = next;
  }
  return result;
}

}  // namespace platform::workspace
