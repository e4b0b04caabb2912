#pragma once
// A Vmac engine whose current workspace is a fresh temporary folder, with the
// geometry commands registered (and the table commands, in a test program
// built with GEOMETRY_WITH_TABLES): the set-up of the tests that play command
// lines on hand-made coverages. A test's own data is made in its SetUp after
// VmacWorkspaceTest::SetUp.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "CommandMessages.h"
#include "TempWorkspace.h"
#include "TicTable.h"
#include "platform/files/Paths.h"
#include "platform/geometry/VmacGeometry.h"
#include "platform/interp/VmacEngine.h"
#include "platform/workspace/Workspace.h"
#ifdef GEOMETRY_WITH_TABLES
#include "platform/tables/VmacCommands.h"
#endif

namespace varnell::testing {

// A path as the engine's user writes it, by its drive.
inline std::string Win(const std::filesystem::path& p) { return platform::files::ToWindows(p); }

class VmacWorkspaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::geometry::RegisterGeometryCommands(engine);
#ifdef GEOMETRY_WITH_TABLES
    platform::tables::RegisterTableCommands(engine);
#endif
    ASSERT_EQ(engine.Execute("workspace " + Win(w.Folder())).severity, 0);
  }
  platform::interp::CommandResult Run(const std::string& line) { return engine.Execute(line); }
  std::string Var(const std::string& name) { return engine.GetVariable(name).value_or("?"); }
  // Lines for the dialogue the next command opens.
  void Push(const std::vector<std::string>& lines) {
    for (const auto& l : lines) engine.PushString(l);
  }
  // The line run with its input lines queued; whatever it left queued goes
  // with it.
  platform::interp::CommandResult WithInput(const std::vector<std::string>& input, const std::string& line) {
    Push(input);
    platform::interp::CommandResult r = Run(line);
    while (engine.NextInput()) {
    }
    return r;
  }

  TempWorkspace w;
  platform::interp::VmacEngine engine;
};

}  // namespace varnell::testing
