/*
 * Exercises StepWizardForm through a four-step subclass: the base drives navigation, button
 * states, frame placement, focus, help and closing, and calls the overrides below to decide the
 * next and previous step, finish and focus target. Each test shows the form modeless, then plays
 * clicks and keys through the scripted user and checks the form and the tool settings in the
 * registry. The fixture copies default settings and clears recorded help calls before each test,
 * and discards every form afterwards. The file-level validation counter is shared across tests, so
 * a test reads it only after resetting it.
 */
#include "bkedit/framework/StepWizardForm.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "RegistryFixture.h"
#include "bkedit/framework/ToolboxStatus.h"
#include "platform/host/HelpCalls.h"
#include "platform/rt/Error.h"
#include "platform/ui/ScriptedUser.h"

namespace bkedit {
namespace {

namespace ui = platform::ui;

int validations = 0;  // Validate events of step 1's box

// A wizard of four steps (3 the summary) with a box on each step; step 1's
// check passes only when its box holds text; step 2 leads back to 0.
class frmTestWizard : public StepWizardForm {
 public:
  frmTestWizard()
      : StepWizardForm("frmTestWizard", {texts::kDefineProjectionWizard, 3, 1130000, {1, 2}}),
        txtStep(this, "txtStep", 3) {
    // Each box sits in its step's frame, so moving or disabling a frame takes its box along; the
    // summary step has no box.
    for (int s = 0; s < 3; ++s) txtStep[s].SetContainer(fraStep[s]);
    // The handler only counts and never cancels, so a nonzero count shows that validation ran
    // without blocking anything.
    txtStep[1].Validate = [](bool& cancel) {
      ++validations;
      cancel = false;
    };
  }
  void PrePopulate(const Variant&) override {}
  ui::ControlArray<ui::TextBox> txtStep;
  int32_t status = 0;
  bool fail = false;

 protected:
  // Returning nullopt leaves the wizard on its step; AFailedCheckKeepsTheStep clicks Next twice
  // with step 1's box empty and stays on 1.
  std::optional<int> NextStep(int step) override {
    if (step == 1 && txtStep[1].Text().empty()) return std::nullopt;
    return step + 1;
  }
  // Back from step 2 goes to 0, so the walk's last row shows the base follows this override rather
  // than stepping down by one.
  int PreviousStep(int step) override { return step == 2 ? 0 : step - 1; }
  // With fail set, the throw reaches the base's error box; otherwise the status comes back, and
  // the finish test shows that 2 keeps the form on the summary while 1 closes it.
  int32_t Finish() override {
    if (fail) throw platform::rt::RuntimeError(platform::rt::kInvalidCall, "Invalid procedure call");
    return status;
  }
  // The summary has no box, and the walk expects Finish to be active there instead.
  ui::Control* StepFocus(int step) override { return step < 3 ? &txtStep[step] : nullptr; }
};
VARNELL_REGISTER_FORM(frmTestWizard)

class StepWizardTest : public testing::RegistryFixture {
 protected:
  void SetUp() override {
    RegistryFixture::SetUp();
    EnsureSettingsKeys();
    CopyDefaultSettings(GetProcessKey());
    platform::host::ClearHelpCalls();
  }
  void TearDown() override {
    ui::Forms::DiscardAll();
    RegistryFixture::TearDown();
  }
  // The "?" default tells a missing value apart from the "1" written on show and the "0" written
  // on close.
  std::string Running() { return GetToolSetting(GetProcessKey(), "Settings", "ToolCurrentlyRunning", "?"); }
  std::vector<uint32_t> HelpContexts() {
    std::vector<uint32_t> contexts;
    for (const auto& call : platform::host::RecordedHelpCalls()) contexts.push_back(call.data);
    return contexts;
  }
  ui::ScriptedUser user_;
};

struct Buttons {
  bool help, back, next, nextVisible, finish, finishVisible;
  bool operator==(const Buttons&) const = default;
};

// Field order must match the brace rows in the walk below, since they are compared with ==.
Buttons ButtonsOf(frmTestWizard& w) {
  return {w.cmdNav[kNavHelp].Enabled(),    w.cmdNav[kNavBack].Enabled(),     w.cmdNav[kNavNext].Enabled(),
          w.cmdNav[kNavNext].Visible(),    w.cmdNav[kNavFinish].Enabled(),   w.cmdNav[kNavFinish].Visible()};
}

TEST_F(StepWizardTest, NavigationButtonsFramesAndFocus) {
  auto& w = ui::Forms::Get<frmTestWizard>();
  w.Show(ui::vbModeless);
  EXPECT_EQ(Running(), "1");
  struct Step {
    int click;  // the button clicked to get here; -1 for the start
    int step;
    Buttons buttons;
  };
  w.txtStep[1].SetText("x");
  // For example, the row reached by Next on step 3 expects Help and Next disabled, Next hidden,
  // and Back and Finish enabled.
  const Step walk[] = {
      {-1, 0, {false, false, true, true, false, false}},
      {kNavNext, 1, {true, true, true, true, false, false}},
      {kNavNext, 2, {true, true, true, true, false, false}},
      {kNavNext, 3, {false, true, false, false, true, true}},
      {kNavBack, 2, {true, true, true, true, false, false}},
      {kNavBack, 0, {false, false, true, true, false, false}},  // the wizard's own way back
  };
  for (const auto& s : walk) {
    if (s.click >= 0) user_.Click(w.cmdNav[s.click]);
    EXPECT_EQ(w.CurrentStep(), s.step);
    EXPECT_TRUE(ButtonsOf(w) == s.buttons) << "step " << s.step;
    for (int f = 0; f <= 3; ++f) {
      // Only the current frame sits at Left 0; every other frame is parked at -10000 and disabled.
      EXPECT_EQ(w.fraStep[f].Left(), f == s.step ? 0 : -10000) << "frame " << f << " on step " << s.step;
      EXPECT_EQ(w.fraStep[f].Enabled(), f == s.step) << "frame " << f << " on step " << s.step;
    }
    if (s.step == 3) {
      EXPECT_EQ(ui::Screen().ActiveControl(), &w.cmdNav[kNavFinish]);
    } else if (s.click >= 0) {  // the first step is shown before the form is
      EXPECT_EQ(ui::Screen().ActiveControl(), &w.txtStep[s.step]) << "step " << s.step;
    }
  }
  EXPECT_EQ(w.cmdNav[kNavNext].Caption(), "Next >");
  EXPECT_EQ(w.Caption(), "Define Projection Wizard");
}

TEST_F(StepWizardTest, AFailedCheckKeepsTheStep) {
  auto& w = ui::Forms::Get<frmTestWizard>();
  w.Show(ui::vbModeless);
  user_.Click(w.cmdNav[kNavNext]);
  user_.Click(w.cmdNav[kNavNext]);
  EXPECT_EQ(w.CurrentStep(), 1);
  EXPECT_TRUE(w.fraStep[1].Enabled());
}

TEST_F(StepWizardTest, HelpContextsAreStepTimes100PlusTheBase) {
  auto& w = ui::Forms::Get<frmTestWizard>();
  w.Show(ui::vbModeless);
  user_.Press(w, 112);  // F1 on step 0, where the Help button is disabled
  w.txtStep[1].SetText("x");
  user_.Click(w.cmdNav[kNavNext]);
  user_.Click(w.cmdNav[kNavHelp]);
  user_.Click(w.cmdNav[kNavNext]);
  user_.Press(w, 112);
  user_.Click(w.cmdNav[kNavNext]);
  user_.Press(w, 112);
  // Each context is the base plus step times 100: Help on step 1 gives 1130000 + 100 = 1130100,
  // and F1 on the summary gives 1130300.
  EXPECT_THAT(HelpContexts(), ::testing::ElementsAre(1130000u, 1130100u, 1130200u, 1130300u));
}

TEST_F(StepWizardTest, FinishStaysOnNothingRanAndClosesOtherwise) {
  auto& w = ui::Forms::Get<frmTestWizard>();
  w.Show(ui::vbModeless);
  w.txtStep[1].SetText("x");
  for (int i = 0; i < 3; ++i) user_.Click(w.cmdNav[kNavNext]);
  w.status = 2;
  user_.Click(w.cmdNav[kNavFinish]);
  EXPECT_TRUE(ui::Forms::IsLoaded<frmTestWizard>());
  EXPECT_TRUE(w.OnSummary());
  EXPECT_EQ(ui::Screen().ActiveControl(), &w.cmdNav[kNavFinish]);
  w.status = 1;
  // The left edge set here is expected in ToolLeft once Finish closes the form.
  w.SetLeft(1234);
  user_.Click(w.cmdNav[kNavFinish]);
  EXPECT_FALSE(ui::Forms::IsLoaded<frmTestWizard>());
  EXPECT_EQ(Running(), "0");
  EXPECT_EQ(GetToolSetting(GetProcessKey(), "Settings", "ToolLeft", "?"), "1234");
}

TEST_F(StepWizardTest, EscCancelsWithoutValidation) {
  auto& w = ui::Forms::Get<frmTestWizard>();
  w.Show(ui::vbModeless);
  w.txtStep[1].SetText("x");
  user_.Click(w.cmdNav[kNavNext]);
  ASSERT_EQ(ui::Screen().ActiveControl(), &w.txtStep[1]);
  validations = 0;
  // Key 27 goes to the focused box; the count stays 0 because cancelling skips its Validate event.
  user_.Press(w.txtStep[1], 27);
  EXPECT_EQ(validations, 0);
  EXPECT_FALSE(ui::Forms::IsLoaded<frmTestWizard>());
  EXPECT_EQ(Running(), "0");
}

TEST_F(StepWizardTest, AnErrorInAHandlerUnloadsTheTool) {
  auto& w = ui::Forms::Get<frmTestWizard>();
  w.Show(ui::vbModeless);
  w.txtStep[1].SetText("x");
  for (int i = 0; i < 3; ++i) user_.Click(w.cmdNav[kNavNext]);
  w.fail = true;
  // The box gives the reason the error has, then that the tool closes.
  user_.AnswerNextBox(ui::vbOK,
                      "An error occurred while running 'Define Projection Wizard'.\r\nInvalid procedure call\r\n"
                      "Unloading the tool.");
  user_.Click(w.cmdNav[kNavFinish]);
  EXPECT_FALSE(ui::Forms::IsLoaded<frmTestWizard>());
  EXPECT_EQ(Running(), "0");
  // An empty queue shows the scripted box was shown and answered.
  EXPECT_TRUE(user_.Pending().empty());
}

}  // namespace
}  // namespace bkedit
