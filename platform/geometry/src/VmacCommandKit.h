#pragma once
// What the geometry library's Vmac commands take from the command kit, and
// what they add to it.

#include <filesystem>
#include <string>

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
// What each command writes (VmacEngine::RegisterCommand).
using interp::kit::MakesOrChangesInPlace, interp::kit::WritesNothing, interp::kit::WritesOperand;
using Act = interp::WrittenOperand::Act;
using What = interp::WrittenOperand::What;
// Text and numbers.
using interp::kit::LCase, interp::kit::UCase, interp::kit::Unquote, rt::Trimmed, rt::TrimChars;
using interp::kit::ReadFileNumber, interp::kit::ReadWhole;

// The output coverage of a command that may write into its input (clean,
// generalize): an existing coverage of that name (so that an output equal to
// the input is found however it is written), else the new folder, whose name
// follows the one rule of names before anything of that name is looked at.
std::filesystem::path OutputCoverage(VmacEngine& engine, const std::string& name);

// Runs an operation; its failures become the statement's error.
template <class F>
auto Run(F f) -> decltype(f()) {
  return AsCommandError<GeometryError, workspace::WorkspaceError>(f);
}

}  // namespace platform::geometry
