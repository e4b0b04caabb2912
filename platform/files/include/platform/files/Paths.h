#pragma once
// Windows-form paths over the Linux file system.
//
// The system's code composes paths such as "C:\data\roads" or "\\server\share\x".
// A drive map turns the drive letter or the UNC share into a Linux root folder;
// below the root, each existing component is found without regard to case.
// The reverse map shows a Linux path in Windows form.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/rt/Error.h"

namespace platform::files {

// A drive map that cannot be read; the text names the bad entry.
class DriveMapError : public platform::rt::Error {
 public:
  using platform::rt::Error::Error;
};

// Drive letters and UNC shares mapped to Linux root folders.
// The default map has only C: -> "/".
class DriveMap {
 public:
  DriveMap();  // C: -> "/"

  // Parses "C=/srv/c;D=/mnt/data;\\server\share=/srv/share".
  // Entries are separated by ";"; a drive is one letter (an optional ":"
  // after it); a share is "\\server\share" (or "//server/share").
  // C: stays "/" unless the spec maps it. Roots must be absolute.
  // Throws DriveMapError naming the bad entry.
  static DriveMap parse(std::string_view spec);

  // An empty map: no drive at all (drives are then added one by one).
  static DriveMap Empty();

  void SetDrive(char letter, std::filesystem::path root);
  void SetShare(std::string_view server, std::string_view share, std::filesystem::path root);

  // The letters of the mapped drives, in order ("CW").
  std::string DriveLetters() const;
  // The drive that stands for the program's own installation (C: when
  // VARNELL_DRIVES maps drives but not C:), 0 when none does; the drives a
  // person mapped are the others.
  char ProgramDrive() const noexcept { return programDrive_; }
  void SetProgramDrive(char letter, std::filesystem::path root);
  // The root folder of a drive letter or a share (names compared without regard to case).
  std::optional<std::filesystem::path> DriveRoot(char letter) const;
  // The same root where the map keeps it (valid while the map lives); null
  // for a drive not mapped.
  const std::filesystem::path* RootOfDrive(char letter) const noexcept;
  std::optional<std::filesystem::path> ShareRoot(std::string_view server, std::string_view share) const;

  // The Windows form of an absolute, normalised Linux path through the root that
  // holds it most closely; nullopt when no root holds it.
  std::optional<std::string> Reverse(const std::filesystem::path& native) const;
  // The network form ("\\server\share\rest") of an absolute, normalised Linux
  // path through the share that holds it most closely; nullopt when no share does.
  std::optional<std::string> ReverseToShare(const std::filesystem::path& native) const;
  // The root of the drive or share that holds an absolute, normalised Linux
  // path most closely; nullopt when none does. What lies above it is on no
  // drive of the map.
  std::optional<std::filesystem::path> RootHolding(const std::filesystem::path& native) const;

 private:
  std::optional<std::string> ReverseThrough(const std::filesystem::path& native, bool drives) const;

  std::map<char, std::filesystem::path> drives_;  // upper-case letter -> root
  char programDrive_ = 0;
  // (lower-case "server\share", displayed "\\server\share") -> root
  std::vector<std::pair<std::pair<std::string, std::string>, std::filesystem::path>> shares_;
};

// The process-wide drive map. The default comes from VARNELL_DRIVES (a bad value
// throws rt::SettingError naming the setting); without it C: is "/". A map in
// VARNELL_DRIVES that does not name C: has C: as the program's installation
// (ProgramRoot), so that the machine's other folders are on no drive.
// Tests set their own map. The map given out is the caller's own: a map set
// later, on any thread, does not change it.
void SetDriveMap(const DriveMap& map);
DriveMap CurrentDriveMap();
// The same map, shared, not copied: for a look-up through it (a map set
// later does not change this one either).
std::shared_ptr<const DriveMap> DriveMapNow();

// The text of `folder / name` for a name of one part, as operator/ joins
// them, made at once: a separator only after a folder that ends with a name
// (endsWithName: the folder's has_filename()).
std::string JoinedPathText(std::string_view folder, bool endsWithName, std::string_view name);

// The Linux path of a Windows-form path. Each existing component is found
// without regard to case; the rest is kept as given. A Linux absolute path
// ("/...") is returned unchanged. A relative path resolves against the current
// directory; "\x" and "C:x" are taken from the drive's root; "" is the current
// directory. "." and ".." are applied to the text, never above the root.
// Throws platform::rt::RuntimeError 76 (path not found) for a drive or share that
// is not mapped.
std::filesystem::path ToNative(std::string_view windowsPath);

// The Windows form of a Linux path: "C:\data\roads". A drive root is "C:\".
// A path that no root holds is returned in Linux form (ToNative accepts it back).
std::string ToWindows(const std::filesystem::path& native);

// The one form in which a path a user or a program gives is shown and sent
// on: the Windows form. A drive path ("C:/data/x" as "C:\data\x") and a
// network path ("//gis/data/x" as "\\gis\data\x") keep their text with "/"
// read as "\"; a Linux path ("/srv/gis/x") or a relative one becomes the
// Windows form of the file it names, through the drive map; nullopt when no
// drive or share holds that file (the interpreter reaches none there).
std::optional<std::string> WindowsForm(std::string_view path);

// The running executable's folder in Windows form (App.Path). A folder that
// no mapped drive or share holds (C: mapped to a private folder) is given the
// share \\varnell\program in the process's drive map, and is that share.
inline constexpr const char* kAppShareServer = "varnell";
inline constexpr const char* kAppShareName = "program";
std::string AppPath();

// The program's installation: the folder that holds the executable's folder
// (the build folder, for a program run from its build).
std::filesystem::path ProgramRoot();

// The folder a folder list or a browser opens at when it is given none: the
// current folder when a drive the person mapped holds it, else the root of
// the first drive the person mapped ("W:\"), else the current folder's
// drive path, else "C:\".
std::string StartFolder();

// Tests that play a program installed in a folder of their own set that
// folder (a Linux path) as the program folder AppPath answers; an empty
// path goes back to the executable's folder.
void SetAppFolder(const std::filesystem::path& native);

// Text helpers on Windows-form paths ("\" and "/" both separate).
// "C:\a\b\c.txt" -> "C:\a\b"; "C:\a" -> "C:\"; "C:\" and "name" -> "".
std::string GetParentFolderName(std::string_view path);
// "C:\a\b\c.txt" -> "c.txt"; a trailing separator is ignored ("C:\a\" -> "a").
std::string GetFileName(std::string_view path);
// "C:\a\c.tar.gz" -> "c.tar"; no extension -> the whole name.
std::string GetBaseName(std::string_view path);
// "C:\a\c.tar.gz" -> "gz"; no extension -> "".
std::string GetExtensionName(std::string_view path);
// Joins with exactly one "\" ("C:\a" + "b" -> "C:\a\b"; "C:" + "b" -> "C:b").
std::string BuildPath(std::string_view path, std::string_view name);

// True when name matches a wildcard pattern ("*" any run, "?" one character),
// without regard to case. "*.*" matches every name, also one without a dot.
bool MatchesWildcard(std::string_view pattern, std::string_view name);

}  // namespace platform::files
