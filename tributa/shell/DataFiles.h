#pragma once
// The files of the data directory that the program itself deletes, through
// the workspace's door as the interpreter's own writers do.

#include <string>

namespace tributa {

// Deletes the old file `path` (as the user reads it, "D:\ws\x.txt") before
// the interpreter writes it anew, so that a file that could not be written is
// never taken for the new one. A file inside a dataset or a read-only one is
// kept: the user is told why, and the result is false. A file that is not
// there is nothing to delete.
bool RemoveOldDataFile(const std::string& path);

}  // namespace tributa
