#pragma once
// The fixture of the form and control tests: a scripted user for the test,
// and no form left behind.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Ui.h"

namespace platform::ui::testing {

class UiTest : public ::testing::Test {
 protected:
  void TearDown() override { Forms::DiscardAll(); }
  ScriptedUser user;
};

// A log of events, shared by the handlers of a test form.
using Log = std::vector<std::string>;

}  // namespace platform::ui::testing
