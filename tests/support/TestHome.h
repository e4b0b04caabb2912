#pragma once
// A test program's own home. Every test program's main (TestMain.cpp,
// QtTestMain.cpp) makes one before any test runs, so that no test, and no
// program a test starts, reaches a file of the person running the tests by
// default: the registry ($XDG_CONFIG_HOME/varnell/registry.txt, else
// ~/.config/varnell/registry.txt), the remote jobs' spool and log, the
// server key, the lock folder ($XDG_RUNTIME_DIR/varnell-locks), nor what Qt
// keeps under the home folder.
//
// HOME is a fresh empty folder under the temporary folder; the XDG folders
// lie in it as their defaults would, and XDG_RUNTIME_DIR is a folder of its
// own (mode 0700, as a session's). The whole is removed when the program
// ends. A test that checks a default place sets HOME or XDG_CONFIG_HOME to a
// folder of its own, as before. A setting named on purpose (VARNELL_REGISTRY
// exported by a script that runs a test program beside the programs it
// checks) is kept; ctest gives the test programs none (cmake/Varnell.cmake).

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>

#include "TempFolder.h"

namespace varnell::testing {

class TestHome {
 public:
  TestHome() : folder_("home") {
    const auto home = folder_ / "home";
    const auto runtime = folder_ / "runtime";
    std::filesystem::create_directories(home);
    std::filesystem::create_directories(runtime);
    ::chmod(runtime.c_str(), 0700);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home / ".local" / "share").c_str(), 1);
    ::setenv("XDG_STATE_HOME", (home / ".local" / "state").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home / ".cache").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  }

  const std::filesystem::path& Path() const noexcept { return folder_.Path(); }

 private:
  TempFolder folder_;
};

}  // namespace varnell::testing
