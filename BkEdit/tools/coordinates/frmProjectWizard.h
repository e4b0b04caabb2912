#pragma once
// frmProjectWizard: projects a coverage or a grid into a new dataset, to a
// coordinate system the user chooses and parameterises or to that of an
// existing dataset, through one "Project" command after its projection lines.
//
// Steps: 0 task, 1 input, 2 match dataset, 3 projection, 4 parameters,
// 5 datum, 6 output, 7 summary (Finish, Save to Vmac, Save to .prj).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "InputAnalysis.h"
#include "ProjectionWizardForm.h"
#include "platform/ui/Lists.h"

namespace bkedit {

class frmProjectWizard : public ProjectionWizardForm {
 public:
  frmProjectWizard();

  void PrePopulate(const Variant& inputData) override;

  bool CheckInputDataset();
  bool CheckMatchDataset();
  bool CheckOutputDataset();
  // Fills the datum list for an extent: the regions' datums, or every datum.
  void FillDatumList(float xmin, float ymin, float xmax, float ymax, bool showAll = false);
  void AdjustIslandDatums();
  void FillDatumStep();
  ProjectionChoice Choice() const override;
  const InputAnalysis& Analysis() const noexcept { return analysis_; }

  // Step 1
  platform::ui::Frame fraSourceParams{this, "fraSourceParams"};
  platform::ui::Label lblSourceParams{this, "lblSourceParams"};
  platform::ui::ListBox lstInputParams{this, "lstInputParams"};
  // Step 3
  platform::ui::Label lblCandidates{this, "lblCandidates"};
  platform::ui::CheckBox chkHelpCoordSys{this, "chkHelpCoordSys"};
  platform::ui::Label lblExtent{this, "lblExtent"};
  platform::ui::Label lblOrientation{this, "lblOrientation"};
  platform::ui::Label lblLatitude{this, "lblLatitude"};
  platform::ui::Label lblExtentValue{this, "lblExtentValue"};
  platform::ui::Label lblOrientationValue{this, "lblOrientationValue"};
  platform::ui::Label lblLatitudeValue{this, "lblLatitudeValue"};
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
  bool DatumStepShown() const override;
  int32_t Finish() override;
  platform::ui::Control* StepFocus(int step) override;
  void SetUpWizard() override;
  void KeepWhatTheInterpreterPerforms() override;
  void CheckInput() override { CheckInputDataset(); }
  int EnterProjectionStep() override;

 private:
  void AnalyzeInput();
  bool CheckMatchDatum();
  // Whether the interpreter in use projects to and from a datum code (every
  // code when it does not say which), and the reason to show when a datum
  // of the input, or the pair of it and the match dataset's, cannot be.
  bool InterpreterProjects(const std::string& code) const;
  void KeepProjectedEntries();
  std::optional<std::string> DatumRefusal(const std::string& in, const std::string& out) const;
  void WireDatasetBox(platform::ui::TextBox& box, bool& changed, std::function<bool()> check, platform::ui::ListBox* list);
  void BrowseMatch();
  void BrowseOutput();
  void ProjectionClicked();
  void HelpCoordSysClicked();
  void ShowAllDatumsClicked();
  void ShowGridSettings(bool fromMatch);
  void WriteSummary();
  bool CheckZone();
  void SaveToPrj();
  void SetOutputBrowseTip();

  InputAnalysis analysis_;
  bool outputChanged_ = false;
  bool filling_ = false;
  std::string templateDatum_;
  // The datums the interpreter in use projects between, as last asked.
  std::optional<std::vector<std::string>> interpreterDatums_;
};

}  // namespace bkedit
