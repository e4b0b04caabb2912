// Images: which files are images, and the head of one.

#include "platform/workspace/Workspace.h"

#include <sstream>

#include "Entries.h"
#include "platform/rt/Numbers.h"
#include "platform/workspace/TextFile.h"

namespace platform::workspace {

bool ImageInfo::IsImage(const fs::path& file) {
  if (!IsFile(file)) return false;
  std::string ext = rt::LCase(file.extension().string());
  for (const char* known : {".img", ".tif", ".tiff", ".bil", ".bip", ".bsq", ".jpg", ".bmp", ".sid", ".gis", ".lan", ".rlc"})
    if (ext == known) return true;
  return false;
}

ImageInfo ImageInfo::Read(const fs::path& file) {
  ImageInfo info;
  std::string text;
  try {
    text = ReadTextFile(file);
  } catch (const WorkspaceError&) {  // default: no value
    return info;  // an image that cannot be read has no head to tell
  }
  // "IMAGE <columns> <rows> <bands>", the first words of the file.
  std::string_view rest = text;
  auto word = [&rest] {
    auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!rest.empty() && blank(rest.front())) rest.remove_prefix(1);
    size_t end = 0;
    while (end < rest.size() && !blank(rest[end])) ++end;
    const std::string_view w = rest.substr(0, end);
    rest.remove_prefix(end);
    return w;
  };
  if (word() != "IMAGE") return info;
  const auto c = rt::ReadWhole(word(), 0, 999999999), r = rt::ReadWhole(word(), 0, 999999999),
             b = rt::ReadWhole(word(), 1, 999999);
  if (c && r && b) {
    info.ncols = static_cast<int>(*c);
    info.nrows = static_cast<int>(*r);
    info.nbands = static_cast<int>(*b);
  }
  return info;
}

}  // namespace platform::workspace
