#include "Entries.h"

namespace platform::workspace {

bool LessNoCase(const std::string& a, const std::string& b) {
  std::string la = rt::LCase(a), lb = rt::LCase(b);
  return la != lb ? la < lb : a < b;
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && rt::SameText(text.substr(text.size() - suffix.size()), suffix);
}

void CheckName(std::string_view name) {
  if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string_view::npos ||
      name.find('\0') != std::string_view::npos)
    throw WorkspaceError("Invalid name '" + std::string(name) + "'");
  if (name[0] == '.') throw WorkspaceError(UserNameError(name));
}

bool IsFile(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool IsFolder(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

std::vector<fs::directory_entry> EntriesOf(const fs::path& folder, std::error_code* error) {
  std::vector<fs::directory_entry> out;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) out.push_back(*it);
  if (error) *error = ec;
  return out;
}

}  // namespace platform::workspace
