#pragma once
// The small workspace and private registry of WorkspaceFixture, with this
// process's settings key holding the default settings, for tests that load
// forms: every form is thrown away after the test.

#include <cstdint>
#include <string>

#include "WorkspaceFixture.h"
#include "bkedit/framework/Texts.h"
#include "bkedit/framework/ToolboxStatus.h"
#include "platform/ui/Form.h"

namespace bkedit::testing {

// The text of a number of the string table (run-time error 326 when the
// catalog gives the string service no text of it).
inline std::string StringText(int32_t number) { return GetString(TextOfNumber(number)); }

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
