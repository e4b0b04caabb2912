#pragma once
// A test's own temporary folder: a fresh folder with a unique name under the
// system's temporary folder, removed with all it holds when the object goes.
//
//   TempFolder folder("tables");             // e.g. /tmp/varnell-tables-k3Zq9a
//   WriteFile(folder / "t.dat", "...");
//   Workspace ws(folder.Path());
//
// The name part tells whose folder it is when one is left behind (a crash).

#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace varnell::testing {

class TempFolder {
 public:
  explicit TempFolder(std::string_view name = "test") {
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("varnell-" + std::string(name) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr)
      throw std::system_error(errno, std::generic_category(), "cannot make a temporary folder " + pattern);
    path_ = pattern;
  }
  ~TempFolder() { Remove(); }
  TempFolder(TempFolder&& other) noexcept : path_(std::exchange(other.path_, {})) {}
  TempFolder& operator=(TempFolder&& other) noexcept {
    if (this != &other) {
      Remove();
      path_ = std::exchange(other.path_, {});
    }
    return *this;
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const noexcept { return path_; }
  std::string String() const { return path_.string(); }
  std::filesystem::path operator/(const std::filesystem::path& part) const { return path_ / part; }
  operator const std::filesystem::path&() const noexcept { return path_; }

 private:
  void Remove() noexcept {
    if (path_.empty()) return;
    std::error_code ec;  // a folder the test made unremovable is the test's to mend
    std::filesystem::remove_all(path_, ec);
  }

  std::filesystem::path path_;
};

}  // namespace varnell::testing
