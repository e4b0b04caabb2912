/*
 * Builds and drives a step-by-step wizard form. Each step, numbered 0 through spec_.summaryStep,
 * has one frame and one title label, and a strip of five navigation buttons sits below them. The
 * constructor lays out the fixed design. Form_Load then localizes the form, calls SetUpWizard and
 * shows step 0, while the SetUp* helpers place a step's controls inside its frame. Only the
 * current step's frame sits at left 0 and is enabled; the others are parked far to the left and
 * disabled. ShowStep and SetNavigationButtons share currentStep_ and onSummary_, which decide
 * which buttons are enabled, which of Next and Finish is visible, and what Help, Back and Next act
 * on.
 */
#include "bkedit/framework/StepWizardForm.h"

#include <algorithm>

#include "bkedit/framework/CatalogSelection.h"
#include "bkedit/framework/Localization.h"
#include "bkedit/framework/RunMessages.h"
#include "bkedit/framework/Texts.h"
#include "bkedit/framework/ToolboxStatus.h"
#include "platform/host/StringService.h"
#include "platform/rt/Error.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Dialogs.h"

namespace bkedit {

namespace ui = platform::ui;

namespace {

// Left position for step frames that are not shown: far outside the 6105-twip-wide client area, so
// a parked frame is out of sight by position rather than by hiding it.
constexpr double kParked = -10000;
constexpr int kKeyF1 = 112;

struct NavButtonDesign {
  TextId text;
  double left;
};
// Entry i becomes cmdNav[i], and its clicks reach cmdNav_Click(i), so the order here must agree
// with the kNav indices that method switches on. Next and Finish share left 3620;
// SetNavigationButtons shows only one of them at a time.
constexpr NavButtonDesign kNavButtons[] = {{texts::kWizardHelp, 200},
                                           {texts::kWizardCancel, 4813},
                                           {texts::kWizardBack, 2528},
                                           {texts::kWizardNext, 3620},
                                           {texts::kWizardFinish, 3620}};

}  // namespace

// The frame and label arrays hold one entry per step, from 0 through the summary step, so
// summaryStep + 1 of each.
StepWizardForm::StepWizardForm(std::string name, StepWizardSpec spec)
    : ToolForm(std::move(name)),
      fraStep(this, "fraStep", spec.summaryStep + 1),
      lblStep(this, "lblStep", spec.summaryStep + 1),
      cmdNav(this, "cmdNav", 5),
      spec_(std::move(spec)) {
  SetCaption(GetString(spec_.captionText));
  SetTag(std::to_string(spec_.captionText.Number()));
  SetKeyPreview(true);
  // The design size is the client area's: 6105 by 5370 twips.
  SetWidth(6105 + 2 * kBorderTwips);
  SetHeight(5370 + kCaptionTwips + 2 * kBorderTwips);
  Font().Name = "Tahoma";
  Font().Size = 8.25;
  // Every step frame fills the client area above the button strip (4785 of 5370 twips tall) and
  // starts disabled; ShowStep enables one at a time.
  for (int s = 0; s <= spec_.summaryStep; ++s) {
    ui::Frame& frame = fraStep[s];
    frame.Move(0, 0, 6100, 4785);
    frame.SetEnabled(false);
    lblStep[s].SetContainer(frame);
    lblStep[s].SetWordWrap(true);
    lblStep[s].Font().Name = "Arial";
    lblStep[s].Font().Bold = true;
  }
  // The button strip takes the bottom 570 twips (top 4800), just below the step frames, which end
  // at 4785; the grey line at 0 and the white line at 30 form its top edge.
  picNav.Move(0, 5370 - 570, 6105, 570);
  linNavGrey.SetContainer(picNav);
  linNavWhite.SetContainer(picNav);
  linNavGrey.Move(0, 0, 6075, 15);
  linNavWhite.Move(0, 30, 6075, 15);
  linNavGrey.X2 = linNavWhite.X2 = 6105;
  linNavWhite.Y1 = linNavWhite.Y2 = 30;
  linNavGrey.BorderColor = 0x808080;
  linNavWhite.BorderColor = 0xFFFFFF;
  for (int i = 0; i < 5; ++i) {
    ui::CommandButton& b = cmdNav[i];
    b.SetContainer(picNav);
    b.SetCaption(GetString(kNavButtons[i].text));
    b.SetTag(std::to_string(kNavButtons[i].text.Number()));
    b.SetLeft(kNavButtons[i].left);
    b.SetTop(120);
    b.SetWidth(1092);
    b.SetHeight(312);
    // Each button reports its own index, so one handler serves all five.
    b.Click = [this, i] { cmdNav_Click(i); };
  }
  // Cancel is the form's cancel button, and clicking it does not make the control losing focus
  // validate first, so a step with invalid input can still be left through Cancel.
  cmdNav[kNavCancel].SetCancel(true);
  cmdNav[kNavCancel].SetCausesValidation(false);
}

void StepWizardForm::Place(ui::Control& c, ui::Control& container, double left, double top, double width,
                           double height) {
  c.SetContainer(container);
  c.Move(left, top, width, height);
}

void StepWizardForm::SetUpStepTitles(const std::vector<StepTitle>& titles) {
  // Stops at whichever runs out first, the steps or the titles: extra titles are ignored, and
  // steps without a title keep their label as designed.
  for (int s = 0; s <= spec_.summaryStep && s < static_cast<int>(titles.size()); ++s) {
    Design(lblStep[s], titles[s].text);
    Place(lblStep[s], fraStep[s], 120, 120, 5800, 450);
  }
}

// Step 0 offers two choices stacked 1100 twips apart, with options at tops 900 and 2000 and each
// description 360 below its option; the first option starts selected.
void StepWizardForm::SetUpTaskStep(const TaskChoice& first, const TaskChoice& second) {
  double top = 900;
  for (const TaskChoice* task : {&first, &second}) {
    Design(task->option, task->optionText);
    Design(task->description, task->descriptionText);
    Place(task->option, fraStep[0], 240, top, 5800, 300);
    Place(task->description, fraStep[0], 540, top + 360, 5300, 450);
    task->description.SetWordWrap(true);
    top += 1100;
  }
  first.option.SetValue(true);
}

// One row of a step, placed below the title label (which ends at 570): a caption, a text box and a
// narrow browse button.
void StepWizardForm::SetUpDatasetRow(int step, ui::Label& label, TextId labelText, ui::TextBox& box,
                                     ui::CommandButton& browse) {
  Design(label, labelText);
  Place(label, fraStep[step], 120, 780, 900, 255);
  Place(box, fraStep[step], 1080, 750, 4300, 300);
  Place(browse, fraStep[step], 5460, 750, 360, 300);
}

// The frame spans 1260 to 4560 in the step, inside its 4785 height; within it the note takes the
// top and the list, in a fixed-width font, runs from 900 to 3180.
void StepWizardForm::SetUpParameterList(int step, ui::Frame& frame, TextId frameText, ui::Label& note,
                                        TextId noteText, ui::ListBox& list) {
  Design(frame, frameText);
  Place(frame, fraStep[step], 120, 1260, 5800, 3300);
  Design(note, noteText);
  Place(note, frame, 120, 240, 5500, 600);
  note.SetWordWrap(true);
  Place(list, frame, 120, 900, 5500, 2280);
  list.Font().Name = "Courier New";
  list.Font().Size = 8.25;
}

// Linear search of spec_.helpSteps; a step that is not listed gets a disabled Help button.
bool StepWizardForm::HelpEnabledOn(int step) const {
  return std::find(spec_.helpSteps.begin(), spec_.helpSteps.end(), step) != spec_.helpSteps.end();
}

// Reads currentStep_ as the step being left, and SetNavigationButtons then records target as
// current, so that call must come last. When target is already current, its frame is not parked,
// which would otherwise move it straight back out of sight.
void StepWizardForm::ShowStep(int target) {
  fraStep[currentStep_].SetEnabled(false);
  fraStep[target].SetLeft(0);
  if (target != currentStep_) fraStep[currentStep_].SetLeft(kParked);
  fraStep[target].SetEnabled(true);
  // Must be set before SetNavigationButtons, which reads it.
  onSummary_ = target == spec_.summaryStep;
  // Focus goes to the step's chosen control only when that control can take focus; on the summary
  // step SetNavigationButtons focuses Finish instead.
  if (!onSummary_)
    if (ui::Control* focus = StepFocus(target); focus && focus->IsReachable()) focus->SetFocus();
  SetNavigationButtons(target);
}

// Example with summaryStep 3: step 0 disables Back and shows an enabled Next; step 3 enables Back,
// hides and disables Next, and shows, enables and focuses Finish. Help follows HelpEnabledOn(step)
// in both cases.
void StepWizardForm::SetNavigationButtons(int step) {
  currentStep_ = step;
  cmdNav[kNavBack].SetEnabled(step != 0);
  cmdNav[kNavNext].SetEnabled(step != spec_.summaryStep);
  cmdNav[kNavFinish].SetVisible(onSummary_);
  cmdNav[kNavFinish].SetEnabled(onSummary_);
  cmdNav[kNavNext].SetVisible(!onSummary_);
  // This second setting of Next's enabled state is the one that stands.
  cmdNav[kNavNext].SetEnabled(!onSummary_ && step != spec_.summaryStep);
  if (onSummary_ && cmdNav[kNavFinish].IsReachable()) cmdNav[kNavFinish].SetFocus();
  cmdNav[kNavHelp].SetEnabled(HelpEnabledOn(step));
}

// A runtime error raised by any action, Finish included, goes to HandleToolError, which is told to
// unload the form.
void StepWizardForm::cmdNav_Click(int index) {
  try {
    switch (index) {
      case kNavHelp:
        ShowHelpTopic(HelpContext(currentStep_));
        break;
      case kNavCancel:
        ui::Unload(*this);
        break;
      case kNavBack:
        ShowStep(PreviousStep(currentStep_));
        break;
      case kNavNext:
        // When NextStep gives no step, the wizard stays where it is.
        if (auto next = NextStep(currentStep_)) ShowStep(*next);
        break;
      case kNavFinish: {
        // The pointer is reset on the form and on the screen after Finish; a status below 2 closes
        // the wizard, and any other status keeps it open on the summary step.
        int32_t status = Finish();
        SetMousePointer(ui::vbDefault);
        ui::Screen().SetMousePointer(ui::vbDefault);
        if (status < 2) ui::Unload(*this);
        break;
      }
      default:
        break;
    }
  } catch (const platform::rt::Error&) {
    HandleToolError(*this, ToolErrorExit::UnloadForm, ToolErrorKind::Running);
  }
}

// KeyPreview, set in the constructor, lets the form see keys before its controls do. F1 is
// consumed by zeroing KeyCode and opens help for the current step by calling cmdNav_Click
// directly, whatever the Help button's enabled state.
void StepWizardForm::Form_KeyDown(int& KeyCode, int /*Shift*/) {
  if (KeyCode != kKeyF1) return;
  KeyCode = 0;
  cmdNav_Click(kNavHelp);
}

// Frames are parked before SetUpWizard, so none is in view until ShowStep(0). currentStep_ is
// reset to 0 first because ShowStep disables the frame at currentStep_.
void StepWizardForm::Form_Load() {
  ApplyLayoutMetrics();
  LocalizeFormFonts(*this);
  onSummary_ = false;
  for (int s = 0; s <= spec_.summaryStep; ++s) fraStep[s].SetLeft(kParked);
  // The service's texts replace the design captions once it has them all.
  bool all = platform::host::StringService().Find(spec_.captionText).has_value();
  for (const auto& b : kNavButtons) all = all && platform::host::StringService().Find(b.text).has_value();
  if (all) LocalizeFormTexts(*this);
  SetUpWizard();
  ShowBrowsePictures();
  currentStep_ = 0;
  focusGiven_ = false;
  ShowStep(0);
  const std::string settings = GetString(texts::kSettings);
  // Always-on-top is read from the tool's settings and defaults to "0"; the window gets -1 when
  // the setting is true and 0 otherwise.
  bool topmost = SettingAsBool(GetToolSetting(GetProcessKey(), settings, GetString(texts::kAlwaysOnTop), "0"));
  SetWindowTopmost(hWnd(), topmost ? -1 : 0);
  // Marks the tool as running in its settings while the wizard is open.
  SaveToolSetting(GetProcessKey(), settings, kToolCurrentlyRunning, "1");
  RestoreFormPosition(*this);
}

// Gives the initial focus only once, on the first activation after Form_Load, when the step's
// control can be reached; later activations leave focus where the user put it.
void StepWizardForm::Form_Activate() {
  if (focusGiven_) return;
  focusGiven_ = true;
  if (onSummary_) return;
  if (ui::Control* focus = StepFocus(currentStep_); focus && focus->IsReachable()) focus->SetFocus();
}

// Saves the form's closing state, lets the wizard tear down its steps, and then releases vask_.
void StepWizardForm::Form_Unload(int&) {
  SaveFormClosing(*this, GetString(texts::kSettings));
  TearDownWizard();
  vask_.reset();
}

}  // namespace bkedit
