#pragma once
// The compact form of geometry files (arc.geo, pal.geo, lab.geo).

#include <string>
#include <string_view>
#include <vector>

#include "DataText.h"
#include "platform/workspace/Workspace.h"

namespace platform::workspace {

// The writers refuse a number that is no finite number (CheckFileNumber),
// naming the holder (FileHolder).
std::string ArcsCompact(const std::vector<Arc>& arcs, const std::string& holder);
std::vector<Arc> ArcsFromCompact(Reader& in);
std::string PolygonsCompact(const std::vector<Polygon>& polygons, const std::string& holder);
std::vector<Polygon> PolygonsFromCompact(Reader& in);
std::string LabelsCompact(const std::vector<Label>& labels, const std::string& holder);
std::vector<Label> LabelsFromCompact(Reader& in);

// The bytes of flat records, as the compact file holds them.
template <class T>
std::string_view Bytes(const std::vector<T>& values) {
  return {reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T)};
}

// The version word of a geometry file: true for the compact form (2), false
// for words (1).
bool CompactVersion(Reader& in);

}  // namespace platform::workspace
