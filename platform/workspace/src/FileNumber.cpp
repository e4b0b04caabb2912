/*
 * Refuses a number that is not finite before it goes into a file, with an error that names what
 * was to hold it, and gives finite numbers as plain decimal text; FileHolder builds that name.
 */
#include "platform/workspace/FileNumber.h"

#include <cmath>

#include "platform/rt/Numbers.h"
#include "platform/workspace/Workspace.h"
#include "platform/workspace/WorkspaceError.h"

namespace platform::workspace {

void CheckFileNumber(double value, std::string_view holder) {
  if (std::isfinite(value)) return;
  throw WorkspaceError(std::string(holder) + " cannot hold " + rt::PlainDecimal(value) + ": it is no finite number");
}

void CheckFilePoints(const Point* points, size_t count, std::string_view holder) {
  for (size_t i = 0; i < count; ++i) {
    CheckFileNumber(points[i].x, holder);
    CheckFileNumber(points[i].y, holder);
  }
}

std::string FileNumberText(double value, std::string_view holder) {
  CheckFileNumber(value, holder);
  return rt::PlainDecimal(value);
}

// FileHolder("w001001.tdf", "dem") gives "File w001001.tdf of dem"; an empty dataset leaves "File
// w001001.tdf".
std::string FileHolder(std::string_view file, std::string_view dataset) {
  std::string holder = "File " + std::string(file);
  if (!dataset.empty()) holder += " of " + std::string(dataset);
  return holder;
}

}  // namespace platform::workspace
