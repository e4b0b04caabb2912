#pragma once
// A fresh workspace folder for a test (a TempFolder holding an info folder).

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "platform/workspace/Workspace.h"

namespace varnell::testing {

// A fresh workspace folder, removed at the end of the test.
class TempWorkspace {
 public:
  TempWorkspace() { platform::workspace::Workspace::Create(folder_); }
  const std::filesystem::path& Folder() const { return folder_.Path(); }
  std::filesystem::path operator/(const std::string& name) const { return folder_ / name; }
  // Names of the entries of the folder other than "info", sorted.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder_.Path()))
      if (e.path().filename() != "info") names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  TempFolder folder_{"geometry"};
};

}  // namespace varnell::testing
