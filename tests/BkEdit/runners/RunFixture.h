/*
 * Gives each run test its own temporary folder for locks, the job spool and the key file, and
 * registers the server library. It then fills this process's settings key from the defaults, with
 * remote processing set to 0, and routes the interpreter to a scripted engine before it makes the
 * server object and an empty message list. TearDown drops those objects before the hook and the
 * forms, and the registry last.
 */
#pragma once
// A private registry with this process's settings key, the interpreter
// server registered over a scripted engine, and a scripted user.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "RegistryFixture.h"
#include "TempFolder.h"
#include "bkedit/framework/Runners.h"
#include "bkedit/framework/ToolboxStatus.h"
#include "platform/com/Creation.h"
#include "platform/com/Library.h"
#include "ScriptedEngine.h"
#include "platform/ui/Ui.h"
#include "platform/ui/ScriptedUser.h"

namespace bkedit::testing {

class RunFixture : public RegistryFixture {
 protected:
  void SetUp() override {
    RegistryFixture::SetUp();
    setenv("VARNELL_LOCKS", (dir_ / "locks").c_str(), 1);
    setenv("VARNELL_JOB_SPOOL", (dir_ / "spool").c_str(), 1);
    setenv("VARNELL_KEYFILE", (dir_ / "key" / "server.key").c_str(), 1);
    ASSERT_EQ(platform::com::ServerLibrary(std::filesystem::path(VARNELL_LIB_DIR) / "libvask.so").RegisterServer(),
              platform::com::kOk);
    EnsureSettingsKeys();
    CopyDefaultSettings(GetProcessKey());
    // Written after the defaults are copied, so this value is the one left in the key.
    SaveToolSetting(GetProcessKey(), kSectionServer, kProcessRemotely, "0");
    hook_ = std::make_unique<platform::interp::ScopedEngine>(engine_);
    vask_ = platform::com::CreateObject("Varnell.Vask");
    messages_ = NewMessageList();
  }
  void TearDown() override {
    vask_ = {};
    messages_ = {};
    hook_.reset();
    platform::ui::Forms::DiscardAll();
    RegistryFixture::TearDown();
  }

  varnell::testing::TempFolder temp_{"bkedit-run"};
  // Initialized from temp_, which works because temp_ is declared, and so built, first.
  std::filesystem::path dir_ = temp_.Path();
  std::shared_ptr<platform::interp::ScriptedEngine> engine_ = std::make_shared<platform::interp::ScriptedEngine>();
  std::unique_ptr<platform::interp::ScopedEngine> hook_;
  Ptr<IDispatch> vask_;
  Ptr<IDispatch> messages_;
};

}  // namespace bkedit::testing
