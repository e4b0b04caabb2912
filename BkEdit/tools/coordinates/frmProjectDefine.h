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

#include "ProjectionWizardForm.h"
#include "platform/ui/Lists.h"

namespace bkedit {

class frmProjectDefine : public ProjectionWizardForm {
 public:
  frmProjectDefine();

  void PrePopulate(const Variant& inputData) override;
  void SetOutputToFile(bool outputToFile) override;

  void CheckInputDataset();
  void CheckMatchDataset();
  void FillDatumList(TextId displayId);
  void FillSpheroidList();
  ProjectionChoice Choice() const override;
  const std::string& DatasetKind() const noexcept { return datasetKind_; }

  // Page 4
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
  bool DatumStepShown() const override;
  int32_t Finish() override;
  platform::ui::Control* StepFocus(int step) override;
  void SetUpWizard() override;
  void CheckInput() override { CheckInputDataset(); }

 private:
  bool ValidateDefineInput();
  void BrowseMatch();
  void ProjectionClicked();
  void DatumTypeClicked(int index);
  void SpheroidClicked();
  void CheckAxis(platform::ui::TextBox& box, bool major);
  bool CheckSpheroidPage();
  void ZoneFindClicked();
  void WriteSummary(int page);

  bool outputToFile_ = false;
  std::string datasetKind_;
};

}  // namespace bkedit
