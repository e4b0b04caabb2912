#pragma once
// Internal: what a file's status says of it.

#include <sys/stat.h>

namespace platform::files::detail {

// Read-only: its owner may not write it.
inline bool IsReadOnly(const struct stat& st) { return (st.st_mode & S_IWUSR) == 0; }

}  // namespace platform::files::detail
