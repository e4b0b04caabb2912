#pragma once
// The fuzz targets' private temporary folder: made on first use under the
// temporary directory, mapped as drive C: when asked, and removed when the
// process ends normally. (scripts/fuzz also points TMPDIR at a folder of its
// own and removes that, so that a crash leaves nothing behind either.)

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/files/Paths.h"

namespace fuzz {

namespace fs = std::filesystem;

inline fs::path& FolderPath() {
  static fs::path path;
  return path;
}

inline const fs::path& PrivateFolder(std::string_view name) {
  fs::path& path = FolderPath();
  if (path.empty()) {
    // A fresh folder of an unforeseeable name (mkdtemp), never one another
    // user laid beforehand.
    std::string pattern = (fs::temp_directory_path() / ("varnell-fuzz-" + std::string(name) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      std::perror(("cannot make a temporary folder " + pattern).c_str());
      std::abort();
    }
    path = pattern;
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(FolderPath(), ignored);
    });
  }
  return path;
}

// Maps the private folder as drive C:.
inline void MapDriveC(const fs::path& folder) {
  platform::files::DriveMap map = platform::files::DriveMap::Empty();
  map.SetDrive('C', folder);
  platform::files::SetDriveMap(map);
}

// Replaces `to` with a copy of the fixture folder `from`. The fuzzer's timer
// signal may interrupt a copy (EINTR), which is then tried again.
inline void LayFixture(const fs::path& from, const fs::path& to) {
  for (int attempt = 1;; ++attempt) {
    try {
      fs::remove_all(to);
      fs::copy(from, to, fs::copy_options::recursive);
      return;
    } catch (const fs::filesystem_error& e) {
      if (e.code() != std::errc::interrupted || attempt == 100) throw;
    }
  }
}

}  // namespace fuzz
