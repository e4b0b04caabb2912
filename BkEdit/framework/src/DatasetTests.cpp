#include "bkedit/framework/DatasetTests.h"

#include <exception>
#include <filesystem>
#include <optional>
#include <string>

#include "DatasetFolder.h"
#include "TextUtil.h"
#include "bkedit/framework/PathText.h"
#include "platform/files/FileSystemObject.h"
#include "platform/files/Paths.h"
#include "platform/files/WholeFile.h"
#include "platform/host/GisData.h"
#include "platform/host/Names.h"
#include "platform/rt/Absence.h"
#include "platform/rt/Error.h"
#include "platform/workspace/Table.h"
#include "platform/workspace/TableFile.h"
#include "platform/workspace/Workspace.h"

namespace bkedit {

namespace fs = std::filesystem;

bool FolderExists(std::string_view path) {
  try {
    if (detail::IsEmptyOrSpaces(path)) return false;
    std::error_code ec;
    return fs::is_directory(platform::files::ToNative(path), ec);
  } catch (const platform::rt::Error&) {  // default: unmapped
    return false;  // a path that no drive maps is no folder
  }
}

bool FileExists(std::string_view path, std::string_view extension) {
  try {
    if (detail::IsEmptyOrSpaces(path)) return false;
    std::error_code ec;
    if (!fs::is_regular_file(platform::files::ToNative(path), ec)) return false;
    if (extension.empty()) return true;
    // The whole suffix counts, so that extensions of any length match.
    std::string suffix = "." + detail::UCase(extension);
    return detail::EndsWith(detail::UCase(path), suffix);
  } catch (const platform::rt::Error&) {  // default: unmapped
    return false;  // a path that no drive maps is no file
  }
}

bool IsGridDataset(std::string_view path) { return FileExists(std::string(path) + "\\w001001.tdf"); }
bool IsStackDataset(std::string_view path) { return FileExists(std::string(path) + "\\stk.tdf"); }

platform::com::Ptr<platform::com::IDispatch> OpenDatasetName(std::string_view path, DatasetNameKind kind) {
  using namespace platform::host;
  try {
    if (detail::IsEmptyOrSpaces(path)) return {};
    if (kind == DatasetNameKind::Coverage)
      return MakeDatasetName(GetLeafName(path), kDatasetFeatureDataset,
                             MakeWorkspaceName(detail::DatasetFolder(path), kCoverageWorkspaceFactory));
    if (kind == DatasetNameKind::Raster)
      return MakeDatasetName(GetLeafName(path), kDatasetRaster,
                             MakeWorkspaceName(detail::DatasetFolder(path), kRasterWorkspaceFactory));
  } catch (const platform::rt::Error& e) {
    if (!platform::rt::IsAbsence(e)) throw;
    // A path that names no dataset gives no name object.
  }
  return {};
}

bool IsReadOnlyFile(std::string_view path) {
  try {
    platform::files::FileSystemObject fso;
    if (fso.FileExists(path)) return (fso.GetFile(path).Attributes() & platform::files::kReadOnly) != 0;
    if (fso.FolderExists(path)) return (fso.GetFolder(path).Attributes() & platform::files::kReadOnly) != 0;
  } catch (const platform::rt::Error& e) {
    if (!platform::rt::IsAbsence(e)) throw;
    // What cannot be read is not read-only.
  }
  return false;
}

namespace {

namespace gis = platform::host::gis;

// The folder and the name after it; a drive root keeps its "\".
std::pair<std::string, std::string> SplitFolder(std::string_view path) {
  std::string folder = detail::DatasetFolder(path);
  size_t start = folder.size() == 3 ? 3 : folder.size() + 1;
  return {folder, start < path.size() ? std::string(path.substr(start)) : std::string()};
}

// The first feature class of the coverage whose category contains one of the
// words, opened as a table; nothing when there is none.
std::optional<gis::Table> FirstClassTable(std::string_view path, std::initializer_list<std::string_view> words) {
  auto name = OpenDatasetName(path, DatasetNameKind::Coverage);
  if (!name) return std::nullopt;
  auto classes = name.As<platform::host::IFeatureDatasetName>()->get_FeatureClassNames().As<platform::host::IEnumName>();
  for (auto fc = classes->Next(); fc; fc = classes->Next()) {
    std::string category = fc.As<platform::host::IName>()->get_Category();
    for (auto word : words)
      if (detail::IContains(category, word)) {
        auto workspace = gis::CoverageWorkspace::Open(detail::DatasetFolder(path));
        return workspace.OpenFeatureClass(GetLeafName(path) + ":" + fc.As<platform::host::IDatasetName>()->get_Name());
      }
  }
  return std::nullopt;
}

bool HasBothFields(const std::optional<gis::Table>& table, std::string_view a, std::string_view b) {
  if (!table) return false;
  auto fields = table->Fields();
  if (fields.size() < 3) return false;
  bool hasA = false, hasB = false;
  for (const auto& f : fields) {
    hasA = hasA || detail::UCase(f.name) == a;
    hasB = hasB || detail::UCase(f.name) == b;
  }
  return hasA && hasB;
}

}  // namespace

bool IsCoverageDataset(std::string_view path) {
  try {
    auto name = OpenDatasetName(path, DatasetNameKind::Coverage);
    if (!name) return false;
    gis::OpenCoverageName(name);
    return true;
  } catch (const platform::rt::Error& e) {
    if (!platform::rt::IsAbsence(e)) throw;
    return false;  // a coverage that cannot be opened is none
  }
}

bool IsTinDataset(std::string_view path, long windowHandle) {
  try {
    std::string folder = detail::DatasetFolder(path);
    if (!gis::TinWorkspace::IsWorkspace(folder)) return false;
    return gis::TinWorkspace::Open(folder, windowHandle).IsTin(GetLeafName(path));
  } catch (const platform::rt::Error& e) {
    if (!platform::rt::IsAbsence(e)) throw;
    return false;  // a TIN that cannot be opened is none
  }
}

bool IsRasterDataset(std::string_view path, long windowHandle) {
  try {
    std::string folder = detail::DatasetFolder(path);
    if (!gis::RasterWorkspace::IsWorkspace(folder)) return false;
    gis::RasterWorkspace::Open(folder, windowHandle).OpenRasterDataset(GetLeafName(path));
    return true;
  } catch (const platform::rt::Error& e) {
    if (!platform::rt::IsAbsence(e)) throw;
    return false;  // a raster that cannot be opened is none
  }
}

bool InfoTableExists(std::string_view path, long windowHandle) {
  try {
    auto [folder, name] = SplitFolder(path);
    gis::CoverageWorkspace::Open(folder, windowHandle).OpenTable(name);
    return true;
  } catch (const platform::rt::Error& e) {
    if (!platform::rt::IsAbsence(e)) throw;
    return false;  // a table that cannot be opened is none
  }
}

std::optional<std::string> InfoTableProblem(std::string_view path) {
  std::optional<fs::path> file;
  try {
    auto [folder, name] = SplitFolder(path);
    file = platform::workspace::Workspace(platform::files::ToNative(folder)).FindInfoTable(name);
  } catch (const platform::rt::Error& e) {
    if (!platform::rt::IsAbsence(e)) throw;
    return std::nullopt;  // no table to read: the callers say so
  }
  if (!file) return std::nullopt;
  try {
    // Read as the table manager reads it: the file's form, then every
    // number of a numeric item.
    namespace ws = platform::workspace;
    (void)ws::ReadCheckedTable(*file, platform::files::ToWindows(*file));
  } catch (const platform::rt::Error& e) {
    return "Table " + std::string(path) + " cannot be read: " + e.what();
  }
  return std::nullopt;
}

std::optional<std::string> DatasetTablesProblem(std::string_view path) {
  namespace ws = platform::workspace;
  ws::DatasetFiles files;
  try {
    const fs::path folder = platform::files::ToNative(path);
    if (!ws::Coverage::IsCoverage(folder) && !ws::Grid::IsGrid(folder)) return std::nullopt;
    // Opening a coverage finishes an update a crashed writer left.
    if (ws::Coverage::IsCoverage(folder)) (void)ws::Coverage(folder);
    files = ws::FilesOfDataset(folder);
  } catch (const platform::rt::Error& e) {
    if (!platform::rt::IsAbsence(e)) throw;
    return std::nullopt;  // no dataset to read: the callers say so
  }
  // Every table of the dataset, each where the engine finds it (a
  // stand-alone one of the info folder first), read as the table manager
  // reads it.
  for (const ws::DatasetTable& table : files.tables) {
    try {
      (void)ws::ReadCheckedTable(table.file, platform::files::ToWindows(table.file));
    } catch (const platform::rt::Error& e) {
      return "Table " + std::string(path) + "." + platform::rt::LCase(table.extension) + " cannot be read: " + e.what();
    }
  }
  return std::nullopt;
}

std::optional<std::string> InputIntakeProblem(std::string_view path) {
  if (auto why = DatasetTablesProblem(path)) return why;
  return InfoTableProblem(path);
}

bool InfoTableHasField(std::string_view path, std::string_view field, long windowHandle) {
  try {
    auto [folder, name] = SplitFolder(path);
    return gis::CoverageWorkspace::Open(folder, windowHandle).OpenTable(name).FindField(field) > 0;
  } catch (const platform::rt::Error& e) {
    if (!platform::rt::IsAbsence(e)) throw;
    return false;  // a table that cannot be opened has no such item
  }
}

bool CoverageHasFeatureClass(std::string_view path, std::string_view featureClass, long windowHandle) {
  try {
    auto [folder, name] = SplitFolder(path);
    gis::CoverageWorkspace::Open(folder, windowHandle);  // the folder must open
    std::string wanted = detail::UCase(featureClass);
    if (wanted == "LINE") wanted = "ARC";
    else if (wanted == "POLY") wanted = "POLYGON";
    auto coverage = platform::host::MakeDatasetName(
        name, platform::host::kDatasetFeatureDataset,
        platform::host::MakeWorkspaceName(folder, platform::host::kCoverageWorkspaceFactory));
    auto classes =
        coverage.As<platform::host::IFeatureDatasetName>()->get_FeatureClassNames().As<platform::host::IEnumName>();
    for (auto fc = classes->Next(); fc; fc = classes->Next())
      if (detail::UCase(fc.As<platform::host::IDatasetName>()->get_Name()) == wanted) return true;
  } catch (const platform::rt::Error& e) {
    if (!platform::rt::IsAbsence(e)) throw;
    // A coverage that cannot be opened has no such feature class.
  }
  return false;
}

bool IsCogoCoverage(std::string_view path) {
  try {
    return HasBothFields(FirstClassTable(path, {"arc"}), "DISTANCE", "ANGLE");
  } catch (const platform::rt::Error& e) {
    if (!platform::rt::IsAbsence(e)) throw;
    return false;  // a coverage that cannot be opened has no COGO items
  }
}

bool HasXYCoordItems(std::string_view path) {
  try {
    return HasBothFields(FirstClassTable(path, {"point", "node"}), "X-COORD", "Y-COORD");
  } catch (const platform::rt::Error& e) {
    if (!platform::rt::IsAbsence(e)) throw;
    return false;  // a coverage that cannot be opened has no coordinate items
  }
}

}  // namespace bkedit
