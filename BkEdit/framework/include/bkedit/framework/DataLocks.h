#pragma once
// Data locks of a run. A lock line is "LOCKMANAGER " + path + " SET " + type,
// the type "READ", "WRITE" or "SCHEMAWRITE". A local run hands the lines to
// the host's lock service; a remote job sends them as commands around its own.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/com/Ptr.h"

namespace platform::host {
class DatasetLockService;
}

namespace bkedit {

using TextList = std::vector<std::string>;

// The lock service's type code of a lock type (READ 1, WRITE 2, SCHEMAWRITE 5; 0 other).
int32_t LockTypeCode(const std::string& type);

// Adds the lock lines of one column's values: a value that names a coverage's
// feature table locks the coverage; "#" cells are skipped; one line per path
// (exact, without regard to case), a stronger type replacing a weaker one.
void AddColumnLocks(TextList& locks, const TextList& values, const std::string& type);
// Adds the lock lines of every column that the grid's ColLocks asks a lock of.
void BuildLockList(const platform::com::Ptr<platform::com::IDispatch>& grid, TextList& locks);
// In every lock line whose path is not both word a and word b of some argument
// string, replaces find with replacement (without regard to case).
void UpdateLockPaths(TextList& locks, const TextList& arguments, const std::string& find,
                     const std::string& replacement, int32_t wordA, int32_t wordB);

// Takes every lock; when one is refused, releases those taken and asks Retry
// or Cancel. False when the user cancelled.
bool AcquireDatasetLocks(const TextList& locks, platform::host::DatasetLockService& service);
// Releases every lock; true when every release succeeded.
bool ReleaseDatasetLocks(const TextList& locks, platform::host::DatasetLockService& service);

// The command list becomes: the lock lines, the commands, the lock lines with
// " SET " turned into " CLEAR ".
void WrapCommandsWithLocks(const platform::com::Ptr<platform::com::IDispatch>& commands, const TextList& locks);
TextList WrapCommandsWithLocks(const TextList& commands, const TextList& locks);

// The same locks taken and released through the interpreter's commands.
bool AcquireInterpreterLocks(const TextList& locks, const platform::com::Ptr<platform::com::IDispatch>& vask);
bool ReleaseInterpreterLocks(const TextList& locks, const platform::com::Ptr<platform::com::IDispatch>& vask);

}  // namespace bkedit
