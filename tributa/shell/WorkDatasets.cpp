#include "shell/WorkDatasets.h"

#include <cctype>
#include <string_view>

#include "platform/rt/Text.h"
#include "shell/Globals.h"

namespace tributa {

namespace {

bool StartsWith(std::string_view text, std::string_view start) {
  return text.size() >= start.size() && text.substr(0, start.size()) == start;
}

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// `prefix` followed by one digit or more, and nothing else.
bool NumberedName(std::string_view name, std::string_view prefix) {
  if (prefix.empty() || !StartsWith(name, prefix) || name.size() == prefix.size()) return false;
  for (char c : name.substr(prefix.size()))
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace

bool IsWorkCoverage(const std::string& name) {
  const std::string n = platform::rt::LCase(name);
  for (const char* work : {"tmp_act", "tmp_ws", "tmp_el", "tmp_str"})
    if (n == work) return true;
  if (StartsWith(n, "sp_") && n.find("tmp") != std::string::npos) return true;
  return NumberedName(n, "rdbuff") || NumberedName(n, "strbuff") || NumberedName(n, platform::rt::LCase(StreamCover));
}

bool IsWorkTable(const std::string& name) {
  const std::string n = platform::rt::LCase(name);
  if (const auto dot = n.rfind('.'); dot != std::string::npos && IsWorkCoverage(n.substr(0, dot))) return true;
  for (const char* work : {"tmp_tbl", "totalrdlength", "spre_join_file.txt"})
    if (n == work) return true;
  return EndsWith(n, ".tmp") || EndsWith(n, ".stat") || EndsWith(n, ".wsstat") || NumberedName(n, "rdl");
}

}  // namespace tributa
