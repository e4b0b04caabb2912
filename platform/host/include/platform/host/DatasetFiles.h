#pragma once
// Datasets that the GIS object library knows by their files alone: shapefiles,
// personal and file databases, and DTED elevation files. Paths are in the
// Windows form (drive map of platform/files); every test answers false (or
// -1) for a path that does not exist or cannot be read.

#include <cstdint>
#include <string_view>

namespace platform::host {

inline constexpr const char* kAccessWorkspaceFactory = "varnellDataSourcesGDB.AccessWorkspaceFactory";
inline constexpr const char* kMervoWorkspaceFactory = "varnellDataSourcesGDB.MervoWorkspaceFactory";

// A shapefile: "<name>.shp" with "<name>.shx" and "<name>.dbf" beside it
// (extensions in any case).
bool IsShapefile(std::string_view shpPath);
// The shape type of a shapefile's main header (3 polyline, 13 polyline with
// z and m, 23 polyline with m ...); -1 when the file is no shapefile.
int32_t ShapefileShapeType(std::string_view shpPath);
// Shape types whose geometry is a polyline carrying m values.
inline bool IsPolylineWithMeasures(int32_t shapeType) { return shapeType == 13 || shapeType == 23; }

// A personal database: a ".mdb" file of the Jet format ("Standard Jet DB" at
// byte 4).
bool IsPersonalDatabase(std::string_view path);
// A file database: a folder named "<name>.gdb" that holds a file "gdb".
bool IsFileDatabase(std::string_view path);

// A DTED elevation file: extension ".dt0", ".dt1" or ".dt2" and a first
// record beginning "UHL".
bool IsDtedFile(std::string_view path);

}  // namespace platform::host
