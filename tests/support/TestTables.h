#pragma once
// A test's INFO tables, written as a command writes one: through a door
// (platform/workspace/WriteDoor.h), which Table::Write and
// Workspace::WriteInfoTable take and nothing else.

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/workspace/Workspace.h"
#include "platform/workspace/WriteDoor.h"

namespace varnell::testing {

// Writes the table `name` of the workspace: a new one through its
// WriteDoor::NewTable door (the name rule of tables, the place, the hold),
// one that exists (a stand-alone table or a dataset's) through its
// WriteDoor::DatasetFile door. Throws WorkspaceError as the door does.
inline void WriteTable(const platform::workspace::Workspace& space, std::string_view name,
                       const platform::workspace::Table& table) {
  namespace ws = platform::workspace;
  const std::string shown(name);
  const auto file = space.FindInfoTable(name);
  const ws::WriteDoor door =
      file ? ws::WriteDoor::DatasetFile(*file, shown) : ws::WriteDoor::NewTable(space.Folder() / shown, shown);
  space.WriteInfoTable(door, name, table);
}

// Writes a table file by its path (a stand-alone table "info/roads.xcode.tdf",
// a dataset's "roads/pat.tdf") through its WriteDoor::DatasetFile door.
inline void WriteTable(const std::filesystem::path& file, const platform::workspace::Table& table) {
  namespace ws = platform::workspace;
  table.Write(ws::WriteDoor::DatasetFile(file, file.filename().string()), file);
}

}  // namespace varnell::testing
