#pragma once
// The table manager's working form of an INFO table is the workspace's
// column table (platform/workspace/Table.h): read from the workspace format
// once per session and written back when it changes.

#include "platform/workspace/Table.h"

namespace platform::tables {

namespace ws = platform::workspace;

using ws::CheckedNumber;
using ws::Column;
using ws::Numbers;
using ws::NumberText;
using ws::RangeError;
using ws::StoredNumber;
using ws::Table;
using ws::Texts;

}  // namespace platform::tables
