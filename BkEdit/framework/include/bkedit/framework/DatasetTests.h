#pragma once
// File tests of datasets and the dataset name of a coverage path. Every test
// answers false, never an error, when anything fails.

#include <string_view>

#include "platform/com/Interfaces.h"
#include "platform/com/Ptr.h"

namespace bkedit {

// A folder of that (Windows-form) path exists.
bool FolderExists(std::string_view path);
// A file (not a folder) of that path exists; with an extension, the path's
// last four characters must also be "." and the extension (without regard to
// case).
bool FileExists(std::string_view path, std::string_view extension = {});
// The path holds a grid ("w001001.tdf") or a stack ("stk.tdf").
bool IsGridDataset(std::string_view path);
bool IsStackDataset(std::string_view path);

// The dataset name object of a path: kind 1 a coverage name in a coverage
// workspace on the parent folder, named by the leaf; kind 6 a raster dataset
// name. Empty for a blank path or another kind.
platform::com::Ptr<platform::com::IDispatch> OpenDatasetName(std::string_view path, int kind);

}  // namespace bkedit
