#pragma once
// frmProjectDefine: gives a coverage, grid or TIN a coordinate system by
// writing its projection file "prj.tdf" itself — defined on the pages, or
// copied from a dataset to match. No interpreter command runs; the commands
// that would do the same can be saved as a script block instead.
//
// Pages: 0 task, 1 dataset, 2 match dataset, 3 projection, 4 parameters,
// 5 datum or spheroid, 6 summary (Finish, Save to Vmac).

#include <cstdint>
#include <optional>
#include <string>

#include "ParameterPage.h"
#include "ProjectionText.h"
#include "StepWizardForm.h"
#include "platform/host/Collection.h"
#include "platform/ui/Lists.h"

namespace bkedit {

class frmProjectDefine : public StepWizardForm {
 public:
  frmProjectDefine();

  void PrePopulate(const Variant& inputData) override;
  void SetOutputToFile(bool outputToFile) override;
  std::string InputDatasetText() const override { return txtInDataset.Text(); }

  void CheckInputDataset();
  void CheckMatchDataset();
  void FillDatumList(int32_t displayId);
  void FillSpheroidList();
  ProjectionChoice Choice() const;
  bool InputGiven() const noexcept { return inputGiven_; }
  const std::string& DatasetKind() const noexcept { return datasetKind_; }

  // Page 0
  platform::ui::ControlArray<platform::ui::OptionButton> optTask;
  platform::ui::Label lblDescTask1{this, "lblDescTask1"};
  platform::ui::Label lblDescTask2{this, "lblDescTask2"};
  // Page 1
  platform::ui::Label lblDataset{this, "lblDataset"};
  platform::ui::TextBox txtInDataset{this, "txtInDataset"};
  platform::ui::CommandButton cmdGetDataset{this, "cmdGetDataset"};
  // Page 2
  platform::ui::Label lblMatchDataset{this, "lblMatchDataset"};
  platform::ui::TextBox txtMatchDataset{this, "txtMatchDataset"};
  platform::ui::CommandButton cmdGetMatchDataset{this, "cmdGetMatchDataset"};
  platform::ui::Frame fraMatchParams{this, "fraMatchParams"};
  platform::ui::Label lblMatchParams{this, "lblMatchParams"};
  platform::ui::ListBox lstTemplateParams{this, "lstTemplateParams"};
  // Page 3
  platform::ui::Frame fraCandidates{this, "fraCandidates"};
  platform::ui::ListBox lstCandidates{this, "lstCandidates"};
  platform::ui::TextBox txtCandidateDesc{this, "txtCandidateDesc"};
  platform::ui::ListBox lstSupportedCS{this, "lstSupportedCS"};
  // Page 4
  platform::ui::Frame fraCSParameters{this, "fraCSParameters"};
  platform::ui::ControlArray<platform::ui::Label> lblParams;
  platform::ui::ControlArray<platform::ui::TextBox> txtParams;
  platform::ui::ControlArray<platform::ui::Label> lblUnits;
  platform::ui::ComboBox cboUnits{this, "cboUnits"};
  platform::ui::ComboBox cboZone{this, "cboZone"};
  platform::ui::CommandButton cmdZoneFind{this, "cmdZoneFind"};
  // Page 5
  platform::ui::ControlArray<platform::ui::OptionButton> optDatumType;
  platform::ui::ListBox lstDatums{this, "lstDatums"};
  platform::ui::Frame fraSpheroid{this, "fraSpheroid"};
  platform::ui::Label lblSpheroid{this, "lblSpheroid"};
  platform::ui::ComboBox cboSpheroid{this, "cboSpheroid"};
  platform::ui::Label lblSemiMajor{this, "lblSemiMajor"};
  platform::ui::TextBox txtSemiMajor{this, "txtSemiMajor"};
  platform::ui::Label lblSemiMajorUnits{this, "lblSemiMajorUnits"};
  platform::ui::Label lblSemiMinor{this, "lblSemiMinor"};
  platform::ui::TextBox txtSemiMinor{this, "txtSemiMinor"};
  platform::ui::Label lblSemiMinorUnits{this, "lblSemiMinorUnits"};
  // Page 6
  platform::ui::TextBox Text1{this, "Text1"};
  platform::ui::CommandButton cmdSaveToVmac{this, "cmdSaveToVmac"};

 protected:
  std::optional<int> NextStep(int step) override;
  int PreviousStep(int step) override;
  int32_t Finish() override;
  platform::ui::Control* StepFocus(int step) override;
  void SetUpWizard() override;

 private:
  bool MatchTask() const { return optTask[0].Value(); }
  int32_t SelectedProjectionId() const;
  void FillFromSelection(const Ptr<platform::host::Collection>& items);
  bool ValidateDefineInput();
  void BrowseInput();
  void BrowseMatch();
  void DropOn(platform::ui::TextBox& box, platform::ui::DataObject& data);
  void ProjectionClicked();
  void DatumTypeClicked(int index);
  void SpheroidClicked();
  void CheckAxis(platform::ui::TextBox& box, bool major);
  bool CheckSpheroidPage();
  void ZoneFindClicked();
  void WriteSummary(int page);
  void SaveToVmac();
  void Warn(const std::string& text) const;
  void SetInputBrowseTip();

  ParameterPage page_;
  bool outputToFile_ = false;
  bool inputGiven_ = false;
  bool inputChanged_ = false, matchChanged_ = false;
  bool projectionChanged_ = false;
  bool sphereProjection_ = false;
  std::string datasetKind_;
};

}  // namespace bkedit
