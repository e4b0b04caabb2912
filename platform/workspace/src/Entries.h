#pragma once
// The names and kinds of the entries of a workspace's folders, as every
// dataset's code looks at them.

#include <string>
#include <string_view>

#include "platform/rt/Text.h"
#include "platform/workspace/Workspace.h"

namespace platform::workspace {

// Names in order without regard to case (equal ones in their byte order).
bool LessNoCase(const std::string& a, const std::string& b);

bool EndsWithNoCase(std::string_view text, std::string_view suffix);

// A dataset or table name is one path component: no separators, not "." or
// "..", and not starting with "." (those are the workspace's own: staging
// folders and temporaries, removed as leftovers). WorkspaceError otherwise.
void CheckName(std::string_view name);

bool IsFile(const fs::path& path);

bool IsFolder(const fs::path& path);

}  // namespace platform::workspace
