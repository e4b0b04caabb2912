#pragma once
// The small workspace and private registry of WorkspaceFixture, with this
// process's settings key holding the default settings, for tests that load
// forms: every form is thrown away after the test.

#include "WorkspaceFixture.h"
#include "bkedit/framework/ToolboxStatus.h"
#include "platform/ui/Form.h"

namespace bkedit::testing {

class FormsFixture : public WorkspaceFixture {
 protected:
  void SetUp() override {
    WorkspaceFixture::SetUp();
    EnsureSettingsKeys();
    CopyDefaultSettings(GetProcessKey());
  }
  void TearDown() override {
    platform::ui::Forms::DiscardAll();
    WorkspaceFixture::TearDown();
  }
};

}  // namespace bkedit::testing
