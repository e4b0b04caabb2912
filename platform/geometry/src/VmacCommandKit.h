#pragma once
// What the geometry library's Vmac commands take from the command kit, and
// the one thing they add to it.

#include "platform/geometry/CoverageGeometry.h"
#include "platform/interp/CommandKit.h"
#include "platform/interp/VmacEngine.h"
#include "platform/workspace/Table.h"

namespace platform::geometry {

using interp::CommandCall;
using interp::VmacEngine;
using interp::VmacError;

// Arguments and usage.
using interp::kit::Argument, interp::kit::CheckPerformed, interp::kit::CheckUsage, interp::kit::NotPerformed,
    interp::kit::NotPerformedText, interp::kit::Option, interp::kit::RegisterNotPerformed;
// Datasets, names and errors.
using interp::kit::CheckNewName, interp::kit::ExistingCoverage, interp::kit::ExistingGrid, interp::kit::AsCommandError;
// Text and numbers.
using interp::kit::LCase, interp::kit::UCase, interp::kit::Unquote, rt::Trimmed, rt::TrimChars;
using interp::kit::ReadFileNumber, interp::kit::ReadWhole;

// Runs an operation; its failures become the statement's error.
template <class F>
auto Run(F f) -> decltype(f()) {
  return AsCommandError<GeometryError, workspace::WorkspaceError>(f);
}

}  // namespace platform::geometry
