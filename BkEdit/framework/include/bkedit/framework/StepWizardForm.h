#pragma once
// StepWizardForm: the frame of the projection wizards — a stack of step
// frames of which one is shown at a time, five navigation buttons (Help,
// Cancel, Back, Next, Finish), a help context per step, and the duties of
// every tool form (the per-process "ToolCurrentlyRunning" setting, the
// remembered position, "AlwaysOnTop").
//
// A wizard gives its constants in a StepWizardSpec and supplies the hooks:
// where Next and Back lead (Next runs the page's checks first), which
// control takes the focus on a step, its own set-up at load, and Finish.
//
//   class frmProjectDefine : public StepWizardForm {
//    public:
//     frmProjectDefine() : StepWizardForm("frmProjectDefine", DefineSpec()) { ... }
//    protected:
//     std::optional<int> NextStep(int step) override;   // nullopt: a check failed
//     int PreviousStep(int step) override;
//     int32_t Finish() override;                          // run status; below 2 closes
//     platform::ui::Control* StepFocus(int step) override;
//   };

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bkedit/framework/Texts.h"
#include "bkedit/framework/ToolForm.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Lists.h"
#include "platform/ui/Picture.h"

namespace bkedit {

struct StepWizardSpec {
  TextId captionText{};  // text number of the caption, kept in the Tag
  int summaryStep = 0;      // the last step, which shows Finish
  int32_t helpBase = 0;     // help context of step s: s * 100 + helpBase
  std::vector<int> helpSteps;  // steps on which the Help button is enabled
};

// Indexes of the navigation buttons.
enum NavButton { kNavHelp = 0, kNavCancel = 1, kNavBack = 2, kNavNext = 3, kNavFinish = 4 };

class StepWizardForm : public ToolForm {
 public:
  StepWizardForm(std::string name, StepWizardSpec spec);

  // Shows a step: the old frame parked and disabled, the new one in place.
  void ShowStep(int target);
  // Records the step as current and sets the buttons for it.
  void SetNavigationButtons(int step);
  int CurrentStep() const noexcept { return currentStep_; }
  bool OnSummary() const noexcept { return onSummary_; }
  int32_t HelpContext(int step) const noexcept { return step * 100 + spec_.helpBase; }
  const StepWizardSpec& Spec() const noexcept { return spec_; }

  platform::ui::ControlArray<platform::ui::Frame> fraStep;
  platform::ui::ControlArray<platform::ui::Label> lblStep;
  platform::ui::PictureBox picNav{this, "picNav"};
  platform::ui::Line linNavGrey{this, "linNavGrey"};
  platform::ui::Line linNavWhite{this, "linNavWhite"};
  platform::ui::ControlArray<platform::ui::CommandButton> cmdNav;

  // Design-time helpers of the wizards' pages. Design gives a control its
  // text number (kept in the Tag for the string service) and its text as
  // caption; Place puts it into a container at a place in twips.
  template <class C>
  static void Design(C& control, TextId number) {
    control.SetTag(std::to_string(number.Number()));
    control.SetCaption(GetString(number));
  }
  static void Place(platform::ui::Control& c, platform::ui::Control& container, double left, double top, double width,
                    double height);

  // The set-up the projection wizards share.
  struct StepTitle {
    TextId text;
  };
  struct TaskChoice {
    platform::ui::OptionButton& option;
    TextId optionText;
    platform::ui::Label& description;
    TextId descriptionText;
  };
  // The title of each step, at the top of its frame.
  void SetUpStepTitles(const std::vector<StepTitle>& titles);
  // Step 0: the two tasks, each an option with its description under it;
  // the first is chosen.
  void SetUpTaskStep(const TaskChoice& first, const TaskChoice& second);
  // A dataset row of a step: the label "Dataset:", the path box and the
  // browse button.
  void SetUpDatasetRow(int step, platform::ui::Label& label, TextId labelText, platform::ui::TextBox& box,
                       platform::ui::CommandButton& browse);
  // A frame under the dataset row that lists a dataset's parameters below a
  // note.
  void SetUpParameterList(int step, platform::ui::Frame& frame, TextId frameText, platform::ui::Label& note,
                          TextId noteText, platform::ui::ListBox& list);

 protected:
  // The step that Next leads to after the page's checks, or nullopt when a
  // check failed (the wizard has said why and set the focus).
  virtual std::optional<int> NextStep(int step) = 0;
  virtual int PreviousStep(int step) = 0;
  // Runs the wizard; its run status (2: nothing ran, the form stays).
  virtual int32_t Finish() = 0;
  // The control that takes the focus when a step is shown.
  virtual platform::ui::Control* StepFocus(int /*step*/) { return nullptr; }
  // The wizard's own part of Load, before step 0 is shown.
  virtual void SetUpWizard() {}
  // Sizes and positions from the host's layout metrics.
  virtual void ApplyLayoutMetrics() {}
  // The wizard's own part of Unload (releasing its objects).
  virtual void TearDownWizard() {}

  void Form_Load() override;
  // The first activation after Load gives the focus to the shown step's
  // first input (StepFocus): Load showed step 0 before the window could
  // take the focus.
  void Form_Activate() override;
  void Form_Unload(int& Cancel) override;
  void Form_KeyDown(int& KeyCode, int Shift) override;

 private:
  void cmdNav_Click(int index);
  bool HelpEnabledOn(int step) const;

  StepWizardSpec spec_;
  int currentStep_ = 0;
  bool focusGiven_ = false;
  bool onSummary_ = false;
};

}  // namespace bkedit
