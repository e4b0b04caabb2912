// Images: which files are images, and the head of one.

#include "platform/workspace/Workspace.h"

#include <sstream>

#include "Entries.h"
#include "platform/workspace/TextFile.h"

namespace platform::workspace {

bool ImageInfo::IsImage(const fs::path& file) {
  if (!IsFile(file)) return false;
  std::string ext = LowerName(file.extension().string());
  for (const char* known : {".img", ".tif", ".tiff", ".bil", ".bip", ".bsq", ".jpg", ".bmp", ".sid", ".gis", ".lan", ".rlc"})
    if (ext == known) return true;
  return false;
}

ImageInfo ImageInfo::Read(const fs::path& file) {
  ImageInfo info;
  std::istringstream in;
  try {
    in.str(ReadTextFile(file));
  } catch (const WorkspaceError&) {
    return info;  // an image that cannot be read has no head to tell
  }
  std::string word;
  if (in >> word && word == "IMAGE") {
    long c = 0, r = 0, b = 0;
    if (in >> c >> r >> b && c >= 0 && r >= 0 && b > 0 && c < 1e9 && r < 1e9 && b < 1e6) {
      info.ncols = static_cast<int>(c);
      info.nrows = static_cast<int>(r);
      info.nbands = static_cast<int>(b);
    }
  }
  return info;
}

}  // namespace platform::workspace
