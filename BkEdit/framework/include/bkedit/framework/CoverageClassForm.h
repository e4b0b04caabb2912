#pragma once
// A batch form of two fields: the input coverage, typed or browsed, and one
// of its feature classes chosen from a list. The fields stand, bind and
// widen alike on every such form (frmAddxy, frmBuild, frmIDEdit).

#include <string>

#include "bkedit/framework/BatchToolForm.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Lists.h"

namespace bkedit {

class CoverageClassForm : public BatchToolForm {
 public:
  using BatchToolForm::BatchToolForm;

  platform::ui::Label lblInCov{this, "lblInCov"};
  platform::ui::TextBox txtInCov{this, "txtInCov"};
  platform::ui::CommandButton cmdGetInCov{this, "cmdGetInCov"};
  platform::ui::Label lblFeatureClass{this, "lblFeatureClass"};
  platform::ui::ComboBox cboFeatureClass{this, "cboFeatureClass"};

 protected:
  // Places the frame and both fields, the labels captioned by inputLabel and
  // classLabel, and binds them: the coverage to the input column with its
  // browse button, the list to classColumn (checkCells as BindChoiceField
  // takes it). The list's own events are the form's.
  void PlaceCoverageAndClass(TextId inputLabel, TextId classLabel, GridColumn classColumn, bool checkCells);
  // The list takes two thirds of the panel's width.
  void OnParametersResized(double w) override;
};

}  // namespace bkedit
