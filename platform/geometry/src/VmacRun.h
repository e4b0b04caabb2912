#pragma once
// Shared by the geometry library's Vmac commands.

#include "platform/geometry/CoverageGeometry.h"
#include "platform/interp/CommandKit.h"
#include "platform/workspace/InfoTable.h"

namespace platform::geometry {

// Runs an operation; its failures become the statement's error.
template <class F>
auto Run(F f) -> decltype(f()) {
  return interp::kit::AsCommandError<GeometryError, workspace::WorkspaceError>(f);
}

}  // namespace platform::geometry
