#pragma once
// frmProjectWizard: projects a coverage or a grid into a new dataset, to a
// coordinate system the user chooses and parameterises or to that of an
// existing dataset, through one "Project" command after its projection lines.
//
// Steps: 0 task, 1 input, 2 match dataset, 3 projection, 4 parameters,
// 5 datum, 6 output, 7 summary (Finish, Save to Vmac, Save to .prj).

#include <cstdint>
#include <optional>
#include <string>

#include "InputAnalysis.h"
#include "ParameterPage.h"
#include "ProjectionText.h"
#include "StepWizardForm.h"
#include "platform/host/Collection.h"
#include "platform/ui/Lists.h"

namespace bkedit {

class frmProjectWizard : public StepWizardForm {
 public:
  frmProjectWizard();

  void PrePopulate(const Variant& inputData) override;
  std::string InputDatasetText() const override { return txtInDataset.Text(); }

  bool CheckInputDataset();
  bool CheckMatchDataset();
  bool CheckOutputDataset();
  // Fills the datum list for an extent: the regions' datums, or every datum.
  void FillDatumList(float xmin, float ymin, float xmax, float ymax, bool showAll = false);
  void AdjustIslandDatums();
  // What the pages hold, for the builder.
  ProjectionChoice Choice() const;
  const InputAnalysis& Analysis() const noexcept { return analysis_; }
  bool InputGiven() const noexcept { return inputGiven_; }

  // Step 0
  platform::ui::ControlArray<platform::ui::OptionButton> optTask;
  platform::ui::Label lblDescTask1{this, "lblDescTask1"};
  platform::ui::Label lblDescTask2{this, "lblDescTask2"};
  // Step 1
  platform::ui::Label lblDataset{this, "lblDataset"};
  platform::ui::TextBox txtInDataset{this, "txtInDataset"};
  platform::ui::CommandButton cmdGetDataset{this, "cmdGetDataset"};
  platform::ui::Frame fraSourceParams{this, "fraSourceParams"};
  platform::ui::Label lblSourceParams{this, "lblSourceParams"};
  platform::ui::ListBox lstInputParams{this, "lstInputParams"};
  // Step 2
  platform::ui::Label lblMatchDataset{this, "lblMatchDataset"};
  platform::ui::TextBox txtMatchDataset{this, "txtMatchDataset"};
  platform::ui::CommandButton cmdGetMatchDataset{this, "cmdGetMatchDataset"};
  platform::ui::Frame fraMatchParams{this, "fraMatchParams"};
  platform::ui::Label lblMatchParams{this, "lblMatchParams"};
  platform::ui::ListBox lstTemplateParams{this, "lstTemplateParams"};
  // Step 3
  platform::ui::Frame fraCandidates{this, "fraCandidates"};
  platform::ui::Label lblCandidates{this, "lblCandidates"};
  platform::ui::ListBox lstCandidates{this, "lstCandidates"};
  platform::ui::TextBox txtCandidateDesc{this, "txtCandidateDesc"};
  platform::ui::CheckBox chkHelpCoordSys{this, "chkHelpCoordSys"};
  platform::ui::Label lblExtent{this, "lblExtent"};
  platform::ui::Label lblOrientation{this, "lblOrientation"};
  platform::ui::Label lblLatitude{this, "lblLatitude"};
  platform::ui::Label lblExtentValue{this, "lblExtentValue"};
  platform::ui::Label lblOrientationValue{this, "lblOrientationValue"};
  platform::ui::Label lblLatitudeValue{this, "lblLatitudeValue"};
  platform::ui::ListBox lstSupportedCS{this, "lstSupportedCS"};
  // Step 4
  platform::ui::Frame fraCSParameters{this, "fraCSParameters"};
  platform::ui::ControlArray<platform::ui::Label> lblParams;
  platform::ui::ControlArray<platform::ui::TextBox> txtParams;
  platform::ui::ControlArray<platform::ui::Label> lblUnits;
  platform::ui::ComboBox cboUnits{this, "cboUnits"};
  platform::ui::ComboBox cboZone{this, "cboZone"};
  // Step 5
  platform::ui::ListBox lstDatums{this, "lstDatums"};
  platform::ui::CheckBox chkShowAllDatums{this, "chkShowAllDatums"};
  // Step 6
  platform::ui::Label lblOutDataset{this, "lblOutDataset"};
  platform::ui::TextBox txtOutDataset{this, "txtOutDataset"};
  platform::ui::CommandButton cmdGetOutDataset{this, "cmdGetOutDataset"};
  platform::ui::Frame fraGridSettings{this, "fraGridSettings"};
  platform::ui::Label lblResample{this, "lblResample"};
  platform::ui::ControlArray<platform::ui::OptionButton> optResample;
  platform::ui::CheckBox chkCellSize{this, "chkCellSize"};
  platform::ui::Label lblCellSize{this, "lblCellSize"};
  platform::ui::TextBox txtCellSize{this, "txtCellSize"};
  platform::ui::Label lblCellSizeUnits{this, "lblCellSizeUnits"};
  platform::ui::CheckBox chkAnchorOrigin{this, "chkAnchorOrigin"};
  platform::ui::Label lblXOrigin{this, "lblXOrigin"};
  platform::ui::TextBox txtXOrigin{this, "txtXOrigin"};
  platform::ui::Label lblYOrigin{this, "lblYOrigin"};
  platform::ui::TextBox txtYOrigin{this, "txtYOrigin"};
  // Step 7
  platform::ui::RichTextBox rtfSummary{this, "rtfSummary"};
  platform::ui::CommandButton cmdSaveToVmac{this, "cmdSaveToVmac"};
  platform::ui::CommandButton cmdSaveToPrj{this, "cmdSaveToPrj"};

 protected:
  std::optional<int> NextStep(int step) override;
  int PreviousStep(int step) override;
  int32_t Finish() override;
  platform::ui::Control* StepFocus(int step) override;
  void SetUpWizard() override;

 private:
  bool MatchTask() const { return optTask[0].Value(); }
  void FillFromSelection(const Ptr<platform::host::Collection>& items);
  void AnalyzeInput();
  bool CheckMatchDatum();
  void WireDatasetBox(platform::ui::TextBox& box, bool& changed, std::function<bool()> check, platform::ui::ListBox* list);
  void DropOn(platform::ui::TextBox& box, bool& changed, std::function<bool()> check, platform::ui::DataObject& data);
  void BrowseInput();
  void BrowseMatch();
  void BrowseOutput();
  void ProjectionClicked();
  void HelpCoordSysClicked();
  void ShowAllDatumsClicked();
  void ShowGridSettings(bool fromMatch);
  void WriteSummary();
  bool CheckZone();
  void SaveToVmac();
  void SaveToPrj();
  void Warn(const std::string& text) const;
  void SetInputBrowseTip();
  void SetOutputBrowseTip();
  int32_t SelectedProjectionId() const;

  InputAnalysis analysis_;
  ParameterPage page_;
  bool inputGiven_ = false;
  bool inputChanged_ = false, matchChanged_ = false, outputChanged_ = false;
  bool projectionChanged_ = false;
  bool sphereProjection_ = false;
  bool filling_ = false;
  std::string templateDatum_;
};

}  // namespace bkedit
