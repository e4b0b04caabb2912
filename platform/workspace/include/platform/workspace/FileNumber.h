#pragma once
// The rule of every number that a writer of the workspace puts into a file:
// the INFO tables, the geometry files in either form, grids, TINs and the
// text files the commands write from geometry. No reader of the workspace
// takes a NaN or an infinity back, so no writer writes one: the number is
// refused before anything is written, and the dataset keeps what it held.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::workspace {

struct Point;  // platform/workspace/Workspace.h

// WorkspaceError "<holder> cannot hold nan: it is no finite number" for a
// NaN or an infinity. The holder names what was to hold the number: "Item
// AREA of record 3" (a table), "File arc.geo of roads" (FileHolder).
void CheckFileNumber(double value, std::string_view holder);
// The same for both coordinates of each point.
void CheckFilePoints(const Point* points, size_t count, std::string_view holder);
// A number's text in a file, checked: plain decimals (rt::PlainDecimal).
std::string FileNumberText(double value, std::string_view holder);
// A file as the holder of its numbers: "File arc.geo of roads" (the file's
// name and its dataset as the user knows it), or "File <file>" without one.
std::string FileHolder(std::string_view file, std::string_view dataset = {});

}  // namespace platform::workspace
