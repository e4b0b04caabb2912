#pragma once
// The folder of the lock files: the tool host's dataset locks and tributa's
// data-directory holds (docs/settings.md, VARNELL_LOCKS). Every program finds
// it, makes it and judges it here, so one rule holds for all of them.

#include <filesystem>
#include <string>

#include "platform/rt/Fd.h"

namespace platform::files {

class LockFolder {
 public:
  // The folder VARNELL_LOCKS names (the setter's choice), else the user's
  // own default (DefaultPath).
  static LockFolder Chosen();
  // The default: "varnell-locks" in $XDG_RUNTIME_DIR when that is an
  // absolute path, else "varnell-locks-<uid>" in the temporary folder.
  static std::filesystem::path DefaultPath();

  // A folder of the caller's choice: it only has to be a folder.
  explicit LockFolder(std::filesystem::path folder);

  const std::filesystem::path& Path() const { return path_; }

  // Makes the folder when missing (mode 0700, with its parents) and says
  // whether lock files may be made in it. The default folder must be the
  // user's own: a folder, not a link, owned by the user, closed to others;
  // anything else is refused and nothing is written into it.
  bool Ready() const;

  // Opens the lock file `name` of the folder, made when missing, never
  // following a link; no descriptor when the folder is not Ready or the file
  // cannot be opened. A file made here is the user's alone, or open to every user
  // when the folder is shared (others taking locks must open it too); a
  // file that was there is used as it is.
  platform::rt::Fd OpenFile(const std::string& name) const;

 private:
  LockFolder(std::filesystem::path folder, bool usersOwn);

  std::filesystem::path path_;
  bool usersOwn_ = false;  // the default: must be the user's own
};

}  // namespace platform::files
