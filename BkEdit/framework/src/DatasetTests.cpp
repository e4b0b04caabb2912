#include "bkedit/framework/DatasetTests.h"

#include <exception>
#include <filesystem>

#include "TextUtil.h"
#include "bkedit/framework/PathText.h"
#include "platform/files/Paths.h"
#include "platform/host/Names.h"

namespace bkedit {

namespace fs = std::filesystem;

bool FolderExists(std::string_view path) {
  try {
    if (detail::IsBlank(path)) return false;
    std::error_code ec;
    return fs::is_directory(platform::files::ToNative(path), ec);
  } catch (const std::exception&) {
    return false;
  }
}

bool FileExists(std::string_view path, std::string_view extension) {
  try {
    if (detail::IsBlank(path)) return false;
    std::error_code ec;
    if (!fs::is_regular_file(platform::files::ToNative(path), ec)) return false;
    if (extension.empty()) return true;
    std::string tail = path.size() >= 4 ? std::string(path.substr(path.size() - 4)) : std::string(path);
    return detail::UCase(tail) == "." + detail::UCase(extension);
  } catch (const std::exception&) {
    return false;
  }
}

bool IsGridDataset(std::string_view path) { return FileExists(std::string(path) + "\\w001001.tdf"); }
bool IsStackDataset(std::string_view path) { return FileExists(std::string(path) + "\\stk.tdf"); }

platform::com::Ptr<platform::com::IDispatch> OpenDatasetName(std::string_view path, int kind) {
  using namespace platform::host;
  try {
    if (detail::IsBlank(path)) return {};
    if (kind == 1)
      return MakeDatasetName(GetLeafName(path), kDatasetFeatureDataset,
                             MakeWorkspaceName(GetParentPath(path), kCoverageWorkspaceFactory));
    if (kind == 6)
      return MakeDatasetName(GetLeafName(path), kDatasetRaster,
                             MakeWorkspaceName(GetParentPath(path), kRasterWorkspaceFactory));
  } catch (const std::exception&) {
  }
  return {};
}

}  // namespace bkedit
