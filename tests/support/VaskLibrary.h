#pragma once
// Where the build puts the Vask server library the tests register and load.

#include <filesystem>

namespace varnell::testing {

inline const std::filesystem::path kVaskLibrary = std::filesystem::path(VARNELL_LIB_DIR) / "libvask.so";

}  // namespace varnell::testing
