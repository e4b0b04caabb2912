#pragma once
// The table manager works on the workspace's one table type
// (platform/workspace/Table.h): a table is read from its file once per
// session (refusing a text kept in place of a number) and written back when
// it changes.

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
