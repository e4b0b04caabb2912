/*
 * Recognises dataset kinds from files on disk. Each test first maps the path to a native path and
 * checks the extension and the kind of entry. Most then look for companion files by name without
 * regard to case, or compare the first bytes of the file against a signature. Any failure along
 * the way reads as "not that kind".
 */
#include "platform/host/DatasetFiles.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <optional>

#include "WindowsPaths.h"
#include "platform/files/Paths.h"
#include "platform/rt/Error.h"
#include "platform/rt/Text.h"

namespace platform::host {

namespace fs = std::filesystem;

namespace {

bool HasExtension(const fs::path& file, std::string_view extension) {
  // The extension is compared without regard to case, so ".SHP" counts as ".shp".
  return rt::SameText(file.extension().string(), extension);
}

// The file of the folder named like `name` without regard to case.
std::optional<fs::path> Sibling(const fs::path& folder, const std::string& name) {
  std::error_code ec;
  // An error while listing ends the search with nothing found, and only regular files can match.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))  // lists: a person's folder
    if (rt::SameText(it->path().filename().string(), name) && it->is_regular_file(ec))
      return it->path();
  return std::nullopt;
}

// The first bytes of a file; fewer when it is shorter.
std::string Head(const fs::path& file, size_t count) {
  std::ifstream in(file, std::ios::binary);  // bytes: binary
  std::string bytes(count, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(count));
  // A file that cannot be opened reads no bytes and gives an empty string; a 10-byte file asked
  // for 36 bytes gives 10.
  bytes.resize(static_cast<size_t>(in.gcount()));
  return bytes;
}

}  // namespace

bool IsShapefile(std::string_view shpPath) {
  auto shp = detail::NativePath(shpPath);
  std::error_code ec;
  if (!shp || !HasExtension(*shp, ".shp") || !fs::is_regular_file(*shp, ec)) return false;
  const std::string stem = shp->stem().string();
  // Both companions must sit beside the .shp with the same stem, in any case.
  return Sibling(shp->parent_path(), stem + ".shx") && Sibling(shp->parent_path(), stem + ".dbf");
}

int32_t ShapefileShapeType(std::string_view shpPath) {
  if (!IsShapefile(shpPath)) return -1;
  const std::string header = Head(*detail::NativePath(shpPath), 36);
  // A header shorter than 36 bytes, or a file code other than 9994, gives -1, just as a
  // non-shapefile does.
  if (header.size() < 36) return -1;
  auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(header[i])); };
  // The file code 9994, big-endian; the shape type at byte 32, little-endian.
  const uint32_t fileCode = byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
  if (fileCode != 9994) return -1;
  // The bytes 05 00 00 00 at offsets 32 to 35 give 5.
  return static_cast<int32_t>(byte(32) | byte(33) << 8 | byte(34) << 16 | byte(35) << 24);
}

bool IsPersonalDatabase(std::string_view path) {
  auto file = detail::NativePath(path);
  std::error_code ec;
  if (!file || !HasExtension(*file, ".mdb") || !fs::is_regular_file(*file, ec)) return false;
  const std::string head = Head(*file, 19);
  // The 15 characters of "Standard Jet DB" fill bytes 4 to 18 exactly, which is why 19 bytes are
  // read.
  return head.size() == 19 && head.compare(4, std::string::npos, "Standard Jet DB") == 0;
}

bool IsFileDatabase(std::string_view path) {
  auto folder = detail::NativePath(path);
  std::error_code ec;
  if (!folder || !HasExtension(*folder, ".gdb") || !fs::is_directory(*folder, ec)) return false;
  // The .gdb directory must contain a regular file named gdb, in any case.
  return Sibling(*folder, "gdb").has_value();
}

bool IsDtedFile(std::string_view path) {
  auto file = detail::NativePath(path);
  std::error_code ec;
  if (!file || !fs::is_regular_file(*file, ec)) return false;
  if (!HasExtension(*file, ".dt0") && !HasExtension(*file, ".dt1") && !HasExtension(*file, ".dt2")) return false;
  // Only the .dt0, .dt1 and .dt2 extensions are tried, and the file must begin with the bytes
  // "UHL".
  return Head(*file, 3) == "UHL";
}

}  // namespace platform::host
