// Images: which files are images, and the head of one.

#include "platform/workspace/Workspace.h"

#include <sstream>

#include "Entries.h"
#include "platform/rt/Numbers.h"
#include "platform/workspace/TextFile.h"

namespace platform::workspace {

bool IsImageName(std::string_view name) {
  // The extension as a path gives it: from the last dot, none for a name
  // that starts with its only dot.
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return false;
  const std::string_view ext = name.substr(dot);
  for (const char* known : {".img", ".tif", ".tiff", ".bil", ".bip", ".bsq", ".jpg", ".bmp", ".sid", ".gis", ".lan", ".rlc"})
    if (rt::SameText(ext, known)) return true;
  return false;
}

bool ImageInfo::IsImage(const fs::path& file) { return IsImageName(file.filename().native()) && IsFile(file); }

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
