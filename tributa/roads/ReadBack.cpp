#include "roads/ReadBack.h"

#include <cstddef>

namespace tributa {

std::vector<std::string> UnloadedValues(std::string_view line) {
  std::vector<std::string> fields(1);
  enum class In { Plain, Quoted, AfterQuotes } in = In::Plain;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    std::string& field = fields.back();
    switch (in) {
      case In::Quoted:
        if (c != '"') {
          field += c;
        } else if (i + 1 < line.size() && line[i + 1] == '"') {
          field += '"';
          ++i;
        } else {
          in = In::AfterQuotes;
        }
        break;
      case In::AfterQuotes:
        if (c == ',') {
          fields.emplace_back();
          in = In::Plain;
        } else if (c != ' ' && c != '\t') {
          field += c;  // text after the closing quote is kept
        }
        break;
      case In::Plain:
        if (c == ',') {
          fields.emplace_back();
        } else if (c == '"' && field.find_first_not_of(" \t") == std::string::npos) {
          field.clear();  // the blanks before the opening quote
          in = In::Quoted;
        } else {
          field += c;
        }
        break;
    }
  }
  return fields;
}

}  // namespace tributa
