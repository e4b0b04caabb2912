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

// The text of `folder / name`, for a name of one part (no separator), made
// at once: a path joined with operator/ copies the folder's parts and then
// grows them, where a path made of this text splits it once.
std::string ChildText(const fs::path& folder, std::string_view name);
inline fs::path ChildPath(const fs::path& folder, std::string_view name) { return fs::path(ChildText(folder, name)); }

// Whether `folder / name` is a regular file (or a link to one), as
// fs::is_regular_file tells it, asked without making the path.
bool IsChildFile(const fs::path& folder, std::string_view name);

// Whether a file of this name is an image, if it is a file
// (ImageInfo::IsImage): a raster extension, in any letter case.
bool IsImageName(std::string_view name);

// One entry of a folder as the listing reads it: its name, and what it is
// when that is asked, as a std::filesystem::directory_entry tells it: the
// kind the listing gives, and for a link, or an entry whose kind the listing
// does not give, the kind of what it leads to, asked of the file system (an
// entry that cannot be asked is neither a folder nor a regular file).
class FolderEntry {
 public:
  FolderEntry(int folder, std::string_view name, unsigned char type) : folder_(folder), name_(name), type_(type) {}
  std::string_view Name() const { return name_; }
  // The name alone, for the lookups that need nothing else.
  operator std::string_view() const { return name_; }
  bool IsFolder() const;
  bool IsRegularFile() const;

 private:
  int folder_;  // the listed folder's descriptor, open while the entry is visited
  std::string_view name_;
  unsigned char type_;  // the listing's d_type
};

// The one listing of the folders that hold datasets' files: a dataset's
// folder (FilesOfDataset sorts its entries into its own files and the rest;
// the updates' journals and their writers' new files are found among them),
// a staging folder, a workspace's folder, its info folder, as they lie.
// Nothing is finished first. No other code of the program lists one
// (tests/docs/ListingCheck.sh). Each entry ("." and ".." left out) is handed
// to `visit` as it is read, in the order the folder gives them; `visit`
// takes a FolderEntry, or a std::string_view when the name is all it needs,
// and returns false to stop. No path, entry or name is made for an entry and
// the folder is read through a buffer on the stack, so a lookup in a folder
// of many entries allocates nothing for them. A caller that changes the
// folder keeps what it needs and changes it after the listing. An entry that
// cannot be read ends the listing: `error`, when given, says why (else it is
// empty).
template <class Visit>
void NamesOf(const fs::path& folder, Visit&& visit, std::error_code* error = nullptr);

namespace detail {
void ScanNames(const fs::path& folder, bool (*visit)(void*, const FolderEntry&), void* context, std::error_code* error);
}  // namespace detail

template <class Visit>
void NamesOf(const fs::path& folder, Visit&& visit, std::error_code* error) {
  detail::ScanNames(
      folder,
      [](void* context, const FolderEntry& entry) {
        return static_cast<bool>((*static_cast<std::remove_reference_t<Visit>*>(context))(entry));
      },
      static_cast<void*>(&visit), error);
}

bool IsFolder(const fs::path& path);

// Whether FindChild finds a child of that name, told without making its
// path when the exact name is there.
bool HasChild(const fs::path& folder, std::string_view name);

}  // namespace platform::workspace
