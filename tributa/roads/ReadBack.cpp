/*
 * Splits one unloaded table line into its field texts, keeping only the text of each value.
 */
#include "roads/ReadBack.h"

#include "platform/workspace/DelimitedRecords.h"

namespace tributa {

std::vector<std::string> UnloadedValues(std::string_view line) {
  std::vector<std::string> fields;
  for (auto& value : platform::workspace::SplitDelimitedLine(line)) fields.push_back(std::move(value.text));
  return fields;
}

}  // namespace tributa
