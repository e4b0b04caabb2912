// Fuzzes the readers of table text that the hillslope forms take back from
// the interpreter: listings (the first byte chooses how many value columns
// follow the key), unloaded lines and the rounding of a shown field. Every
// listed record has exactly that many values, none empty or holding a
// blank; the fields of a line joined by commas give the line back.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "hillslope/TableText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 4096) return 0;
  const std::size_t valueCount = 1 + data[0] % 4;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', start)) {
    lines.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  lines.push_back(text.substr(start));

  for (const tributa::ListedRecord& record : tributa::ParseListing(lines, valueCount)) {
    if (record.values.size() != valueCount) std::abort();
    for (const std::string& value : record.values) {
      if (value.empty() || value.find(' ') != std::string::npos) std::abort();
    }
    std::string why;
    const std::string selection = tributa::SelectionValue(record.key, &why);
    if (selection.empty() && why.empty()) std::abort();
  }
  for (const std::string& line : lines) {
    const std::vector<std::string> fields = tributa::UnloadedFields(line);
    std::string joined;
    for (std::size_t i = 0; i < fields.size(); ++i) joined += (i ? "," : "") + fields[i];
    if (joined != line) std::abort();
    for (const std::string& field : fields) {
      tributa::RoundedField(field, 0);
      tributa::RoundedField(field, 2);
    }
  }
  return 0;
}
