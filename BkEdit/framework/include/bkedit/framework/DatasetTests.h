#pragma once
// File tests of datasets and the dataset name of a coverage path. Every test
// answers false when what it asks about is not there: no such file, folder,
// dataset or table, a path no drive maps or one that names no folder. A
// dataset that is there but cannot be read (a damaged table, a lock not got)
// is no "no": its error reaches the caller.

#include <optional>
#include <string>
#include <string_view>

#include "bkedit/framework/Codes.h"
#include "platform/com/Interfaces.h"
#include "platform/com/Ptr.h"

namespace bkedit {

// A folder of that (Windows-form) path exists.
bool FolderExists(std::string_view path);
// A file (not a folder) of that path exists; with an extension, the path
// must also end in "." and the extension (without regard to case), whatever
// the extension's length.
bool FileExists(std::string_view path, std::string_view extension = {});
// The path holds a grid ("w001001.tdf") or a stack ("stk.tdf").
bool IsGridDataset(std::string_view path);
bool IsStackDataset(std::string_view path);

// The dataset name object of a path, named by the leaf in a workspace on the
// parent folder: a coverage name in a coverage workspace, or a raster dataset
// name. Empty for a blank path or a number outside DatasetNameKind.
platform::com::Ptr<platform::com::IDispatch> OpenDatasetName(std::string_view path, DatasetNameKind kind);

// The read-only attribute of a file or folder; false for a missing path.
bool IsReadOnlyFile(std::string_view path);

// Tests that open the dataset through the GIS object library.
bool IsCoverageDataset(std::string_view path);
bool IsTinDataset(std::string_view path, long windowHandle = 0);
// A grid or an image of the parent folder, named by the leaf.
bool IsRasterDataset(std::string_view path, long windowHandle = 0);
// An INFO table of the parent folder's workspace ("W:\work\stats",
// "W:\work\roads.aat").
bool InfoTableExists(std::string_view path, long windowHandle = 0);
// Why the table manager cannot read an existing INFO table (a damaged one:
// a head without its RECORDS line, fewer records than it says), in the
// manager's words ("Table W:\work\stats cannot be read: ..."); nothing when
// it reads, or when there is no such table.
std::optional<std::string> InfoTableProblem(std::string_view path);
// The same for the tables of a coverage or a grid, every one the workspace
// names for it (FilesOfDataset: a coverage's attribute tables, stand-alone
// ones of the info folder included, its tic and boundary tables; a grid's
// VAT): the first that cannot be read ("Table W:\work\soils.pat cannot be
// read: ..."); nothing when all read, or when the path is neither.
std::optional<std::string> DatasetTablesProblem(std::string_view path);
// The one intake of a dataset given to a tool, whichever way it came (typed,
// the host's selection or benchkit's --input, the browser, a drop, a saved
// batch row): why no tool may take it, a table of it the engine cannot read
// (DatasetTablesProblem, then InfoTableProblem), or nothing. Every way in
// asks it before the tool reads anything of the dataset; the form then
// refuses the input its one way (BatchToolForm::RefuseInput, a wizard's box).
std::optional<std::string> InputIntakeProblem(std::string_view path);
// The opened INFO table has the field at a position above 0 (the object id
// at 0 counts as missing).
bool InfoTableHasField(std::string_view path, std::string_view field, long windowHandle = 0);
// The coverage lists a feature class of that name ("LINE" is "ARC", "POLY"
// "POLYGON"), compared without regard to case.
bool CoverageHasFeatureClass(std::string_view path, std::string_view featureClass, long windowHandle = 0);
// The arc table holds DISTANCE and ANGLE.
bool IsCogoCoverage(std::string_view path);
// The point or node table holds X-COORD and Y-COORD.
bool HasXYCoordItems(std::string_view path);

}  // namespace bkedit
