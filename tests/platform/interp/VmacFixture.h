/*
 * Gives each engine test its own copy of the fixture workspace ws1 in a temporary folder, mapped
 * as drive C:, and an engine whose current workspace is C:\ws1. SetUp copies the files, installs
 * the drive map, then creates the engine and sets the workspace. TearDown destroys the engine
 * before restoring a default drive map. WriteFile and ReadFile take paths relative to the
 * temporary root, so C:\ws1\x is root_/ws1/x.
 */
#pragma once
// The engine tests' fixture: a copy of the fixture workspace on a private
// drive and an engine working in it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "PosixLocale.h"
#include "TempFolder.h"
#include "platform/files/Paths.h"
#include "platform/interp/VmacEngine.h"
#include "platform/registry/Registry.h"

namespace fs = std::filesystem;
using platform::interp::CommandCall;
using platform::interp::CommandResult;
using platform::interp::Dialogue;
using platform::interp::ListKind;
using platform::interp::VmacEngine;
using platform::interp::VmacError;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// A copy of the fixture workspace as C:\ws1 on a private drive C:.
class VmacTest : public testing::Test {
 protected:
  void SetUp() override {
    fs::copy(fs::path(VARNELL_FIXTURES) / "workspace" / "ws1", root_ / "ws1", fs::copy_options::recursive);
    platform::files::DriveMap map = platform::files::DriveMap::Empty();
    map.SetDrive('C', root_);
    platform::files::SetDriveMap(map);
    engine_ = std::make_unique<VmacEngine>();
    ASSERT_EQ(Run("workspace C:\\ws1\\").severity, 0);
  }
  void TearDown() override {
    engine_.reset();
    platform::files::SetDriveMap(platform::files::DriveMap());
  }

  CommandResult Run(const std::string& line) { return engine_->Execute(line); }
  std::string Var(const std::string& name) { return engine_->GetVariable(name).value_or("undefined variable"); }
  // The value an expression assigns.
  std::string Value(const std::string& expression) {
    // Deleting x first means a failed assignment reads back as "undefined variable" rather than
    // the previous expression's value.
    engine_->DeleteVariable("x");
    auto r = Run("&sv x = " + expression);
    EXPECT_EQ(r.severity, 0) << expression << ": " << (r.messages.empty() ? "" : r.messages[0]);
    return Var("x");
  }
  void WriteFile(const std::string& relative, const std::string& text) { std::ofstream(root_ / relative) << text; }
  std::string ReadFile(const std::string& relative) {
    std::ifstream in(root_ / relative, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  varnell::testing::TempFolder temp_{"vmac"};
  // Declared after temp_ so that it is initialised from the already created folder; members
  // initialise in declaration order.
  fs::path root_ = temp_.Path();
  std::unique_ptr<VmacEngine> engine_;
};

}  // namespace
