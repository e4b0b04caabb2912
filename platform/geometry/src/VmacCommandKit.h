#pragma once
// What the geometry library's Vmac commands take from the command kit, and
// the one thing they add to it.

#include "platform/geometry/CoverageGeometry.h"
#include "platform/interp/CommandKit.h"
#include "platform/interp/VmacEngine.h"
#include "platform/workspace/InfoTable.h"

namespace platform::geometry {

using interp::CommandCall;
using interp::VmacEngine;
using interp::VmacError;
using namespace interp::kit;

// Runs an operation; its failures become the statement's error.
template <class F>
auto Run(F f) -> decltype(f()) {
  return AsCommandError<GeometryError, workspace::WorkspaceError>(f);
}

}  // namespace platform::geometry
