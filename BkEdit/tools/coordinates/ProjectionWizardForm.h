#pragma once
// ProjectionWizardForm: what the two projection wizards (frmProjectWizard,
// frmProjectDefine) share on the step frame — the task step, the input and
// match dataset rows, the projection list, the parameter page — and the
// routines behind them: filling the input from the host's selection or a
// browse, a drop on a dataset box, the buttons held while a dataset is
// checked, Next from the task and input steps, and saving the commands as a
// script block.
//
// A wizard names its kind, checks its own input box (CheckInput), says what
// showing the projection step takes (EnterProjectionStep) and what its pages
// hold (Choice).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "ParameterPage.h"
#include "ProjectionText.h"
#include "bkedit/framework/StepWizardForm.h"
#include "bkedit/framework/Texts.h"
#include "platform/host/Collection.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Lists.h"

namespace bkedit {

class ProjectionWizardForm : public StepWizardForm {
 public:
  std::string InputDatasetText() const override { return txtInDataset.Text(); }
  bool InputGiven() const noexcept { return inputGiven_; }
  // What the pages hold, for the builder.
  virtual ProjectionChoice Choice() const = 0;

  // Step 0
  platform::ui::ControlArray<platform::ui::OptionButton> optTask;
  platform::ui::Label lblDescTask1{this, "lblDescTask1"};
  platform::ui::Label lblDescTask2{this, "lblDescTask2"};
  // Step 1
  platform::ui::Label lblDataset{this, "lblDataset"};
  platform::ui::TextBox txtInDataset{this, "txtInDataset"};
  platform::ui::CommandButton cmdGetDataset{this, "cmdGetDataset"};
  // Step 2
  platform::ui::Label lblMatchDataset{this, "lblMatchDataset"};
  platform::ui::TextBox txtMatchDataset{this, "txtMatchDataset"};
  platform::ui::CommandButton cmdGetMatchDataset{this, "cmdGetMatchDataset"};
  platform::ui::Frame fraMatchParams{this, "fraMatchParams"};
  platform::ui::Label lblMatchParams{this, "lblMatchParams"};
  platform::ui::ListBox lstTemplateParams{this, "lstTemplateParams"};
  // Step 3
  platform::ui::Frame fraCandidates{this, "fraCandidates"};
  platform::ui::ListBox lstCandidates{this, "lstCandidates"};
  platform::ui::TextBox txtCandidateDesc{this, "txtCandidateDesc"};
  platform::ui::ListBox lstSupportedCS{this, "lstSupportedCS"};
  // Step 4
  platform::ui::Frame fraCSParameters{this, "fraCSParameters"};
  platform::ui::ControlArray<platform::ui::Label> lblParams;
  platform::ui::ControlArray<platform::ui::TextBox> txtParams;
  platform::ui::ControlArray<platform::ui::Label> lblUnits;
  platform::ui::ComboBox cboUnits{this, "cboUnits"};
  platform::ui::ComboBox cboZone{this, "cboZone"};

 protected:
  ProjectionWizardForm(std::string name, StepWizardSpec spec, ProjectionWizard wizard);

  // Checks the input box after the host's selection or a browse filled it.
  virtual void CheckInput() = 0;
  // Prepares the projection step when Next leads there; the step.
  virtual int EnterProjectionStep() { return 3; }

  bool MatchTask() const { return optTask[0].Value(); }
  TextId SelectedProjectionId() const;

  // Step 3: the projection list and its description beside it in a frame of
  // the given height, the list at the given top; the supported list hidden.
  void SetUpProjectionStep(double frameHeight, double listTop, double listHeight);
  // Every projection of the list, into the candidates and the supported list.
  void ListProjections();
  // An entry named by a display text id: the text of the id, and the id + 1
  // (the number of its code text) as its item data.
  template <class List>
  static void AddTextEntry(List& list, TextId displayId) {
    list.AddItem(GetString(displayId));
    list.SetItemData(list.NewIndex(), displayId.Number() + 1);
  }
  // A projection clicked: its description, and the parameter frame's caption
  // (the projection, a blank and the text).
  void ShowProjection(TextId parametersText);
  // Next on step 3: notes whether the chosen projection is one on a sphere.
  void NoteSphereProjection();

  // The dataset boxes: the change flag kept by typing and pasting, the text
  // selected on focus; drops of a coverage or grid, checked at once.
  void TrackChanges(platform::ui::TextBox& box, bool& changed);
  void AcceptDrops(platform::ui::TextBox& box, bool& changed, std::function<void()> check);
  // The host's selection: its first dataset fills the input box. False when
  // the form was unloaded on the way.
  bool TakeSelection(const Variant& inputData);
  void FillFromSelection(const Ptr<platform::host::Collection>& items);
  void BrowseInput(const char* kinds);
  void SetInputBrowseTip();
  // While a dataset is checked: the hourglass, its browse button and Back and
  // Next disabled; afterwards as the step has them.
  void HoldNavigation(platform::ui::CommandButton& browse);
  void ReleaseNavigation(platform::ui::CommandButton& browse);
  void EnableBackNext(bool enabled);

  // Next from step 0 or 1: the input step, the match step or the projection
  // step; nullopt when the input is missing or not yet accepted.
  std::optional<int> NextFromInput(int step);
  // Next from step 2 may go on: a match dataset is given and accepted.
  bool MatchGiven();
  // Back from step 2 or 3.
  int BackFromMatchOrProjection() const { return inputGiven_ ? 0 : 1; }
  // Whether the datum step (5) comes between the parameters (4) and the
  // output (6) for the chosen projection; Next and Back both follow it.
  virtual bool DatumStepShown() const = 0;
  // Back: the input or task step from the match and projection steps, the
  // match step or the last projection step from the output step.
  int PreviousStep(int step) final;

  // The part of the choice the shared pages hold.
  ProjectionChoice PageChoice() const;
  void SaveToVmac();
  void Warn(const std::string& text) const;
  void Inform(TextId text, platform::ui::Control& focus) const;

  ProjectionWizard wizard_;
  ParameterPage page_;
  bool inputGiven_ = false;
  bool inputChanged_ = false, matchChanged_ = false;
  bool projectionChanged_ = false;
  bool sphereProjection_ = false;

 private:
  void DropOn(platform::ui::TextBox& box, bool& changed, const std::function<void()>& check,
              platform::ui::DataObject& data);
};

}  // namespace bkedit
