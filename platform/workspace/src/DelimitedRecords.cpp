#include "platform/workspace/DelimitedRecords.h"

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

// The refusal of a line, or nothing when its values were put in `values`.
std::optional<DelimitedRefusal> ReadLine(std::string_view line, size_t number, const std::vector<Item>& items,
                                         std::vector<std::string>& values) {
  DelimitedRefusal refusal;
  refusal.line = number;
  if (!IsUtf8(line)) return refusal;
  bool unclosed = false;
  std::vector<DelimitedValue> fields = SplitDelimitedLine(line, &unclosed);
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
    std::string value = fields[k].quoted && !numeric ? std::move(fields[k].text) : rt::TrimWhitespace(fields[k].text);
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
    }
    values.push_back(std::move(value));
  }
  return std::nullopt;
}

}  // namespace

std::vector<DelimitedValue> SplitDelimitedLine(std::string_view line, bool* unclosed) {
  std::vector<DelimitedValue> fields(1);
  bool inQuotes = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    DelimitedValue& field = fields.back();
    if (inQuotes) {
      if (c != '"') {
        field.text += c;
      } else if (i + 1 < line.size() && line[i + 1] == '"') {
        field.text += '"';
        ++i;
      } else {
        inQuotes = false;
      }
    } else if (c == '"' && !field.quoted && rt::TrimWhitespaceView(field.text).empty()) {
      field.text.clear();
      field.quoted = inQuotes = true;
    } else if (c == ',') {
      fields.emplace_back();
    } else if (!(field.quoted && (c == ' ' || c == '\t'))) {
      field.text += c;
    }
  }
  if (unclosed) *unclosed = inQuotes;
  return fields;
}

DelimitedRecords ReadDelimitedRecords(const std::filesystem::path& file, const std::vector<Item>& items) {
  const TextFileContent content = ReadTextFile(file);
  const std::string_view text = content.Text();
  DelimitedRecords result;
  std::vector<std::string> values;
  size_t number = 0;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++number;
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (rt::TrimWhitespaceView(line).empty()) continue;
    if (auto refusal = ReadLine(line, number, items, values)) {
      result.records.clear();
      result.lines.clear();
      result.refusal = std::move(refusal);
      return result;
    }
    result.records.push_back(std::move(values));
    result.lines.push_back(number);
    values = {};
  }
  return result;
}

}  // namespace platform::workspace
