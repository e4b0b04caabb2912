/*
 * Lays out an input coverage field with a browse button and a drop-down list for a feature class.
 * It binds the field to the input column and the list to the given class column, and keeps the
 * list at two thirds of the parameter width.
 */
#include "bkedit/framework/CoverageClassForm.h"

#include "platform/ui/Constants.h"

namespace bkedit {

void CoverageClassForm::PlaceCoverageAndClass(TextId inputLabel, TextId classLabel, GridColumn classColumn,
                                              bool checkCells) {
  PlaceFrame(5535, 1155, 1620, ButtonStack::Close);
  PutOnPanel({&cboFeatureClass});
  PlaceLabel(lblInCov, inputLabel, 120);
  PlaceBrowseField(txtInCov, cmdGetInCov, 1620, 120, 3420);
  PlaceLabel(lblFeatureClass, classLabel, 600);
  cboFeatureClass.SetStyle(platform::ui::vbComboDropdownList);
  cboFeatureClass.Move(1620, 600, 2280, 315);

  BindTextField(kInputColumn, txtInCov, {&lblInCov, &cmdGetInCov});
  BindChoiceField(classColumn, cboFeatureClass, {&cboFeatureClass, &lblFeatureClass}, checkCells);
  BindInputBrowse(cmdGetInCov, txtInCov);
  SetFirstField(txtInCov);
  AddParameterControls({&lblInCov, &txtInCov, &cmdGetInCov, &lblFeatureClass, &cboFeatureClass});
}

// A width of 3000 gives the list 2001.
void CoverageClassForm::OnParametersResized(double w) { cboFeatureClass.SetWidth(w * 0.667); }

}  // namespace bkedit
