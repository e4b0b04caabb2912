#pragma once
// The names and kinds of the entries of a workspace's folders, as every
// dataset's code looks at them.

#include <string>
#include <string_view>
#include <system_error>
#include <vector>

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

// The entries of a folder that holds datasets' files, as they lie: a
// dataset's folder (FilesOfDataset sorts them into its own files and the
// rest; the updates' journals and their writers' new files are found among
// them), a staging folder, a workspace's folder, its info folder. Nothing
// is finished first. The one listing of those folders: no other code of the
// program lists one (tests/docs/ListingCheck.sh). An entry that cannot be
// read ends the listing; `error`, when given, says why (else it is empty).
std::vector<fs::directory_entry> EntriesOf(const fs::path& folder, std::error_code* error = nullptr);

bool IsFolder(const fs::path& path);

}  // namespace platform::workspace
