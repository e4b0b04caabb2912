#pragma once
// The names and kinds of the entries of a workspace's folders, as every
// dataset's code looks at them.

#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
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

// The same listing for the lookups that need only the names: each entry's
// name ("." and ".." left out), in the order EntriesOf gives them, handed to
// `visit` as it is read. No path, entry or name is made for an entry and the
// folder is read through a buffer on the stack, so a lookup in a folder of
// many entries allocates nothing for them. `visit` returns false to stop.
// An entry that cannot be read ends the listing, as in EntriesOf: `error`,
// when given, says why (else it is empty).
template <class Visit>
void NamesOf(const fs::path& folder, Visit&& visit, std::error_code* error = nullptr);

namespace detail {
void ScanNames(const fs::path& folder, bool (*visit)(void*, std::string_view), void* context, std::error_code* error);
}  // namespace detail

template <class Visit>
void NamesOf(const fs::path& folder, Visit&& visit, std::error_code* error) {
  detail::ScanNames(
      folder, [](void* context, std::string_view name) { return static_cast<bool>((*static_cast<std::remove_reference_t<Visit>*>(context))(name)); },
      static_cast<void*>(&visit), error);
}

bool IsFolder(const fs::path& path);

}  // namespace platform::workspace
