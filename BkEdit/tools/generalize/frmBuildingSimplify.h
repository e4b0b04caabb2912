#pragma once
// frmBuildingSimplify: runs "buildingsimplify" once per row on a polygon
// coverage of building outlines: a simplified output coverage, with a
// tolerance, a minimum area (by default the tolerance squared), an optional
// selection file and whether building conflicts are checked.

#include <string>

#include "bkedit/framework/BatchToolForm.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"

namespace bkedit {

class frmBuildingSimplify : public BatchToolForm {
 public:
  frmBuildingSimplify();

  // The batch grid's columns, in their order.
  static constexpr GridColumn kOutputColumn = NextColumn(kInputColumn);
  static constexpr GridColumn kToleranceColumn = NextColumn(kOutputColumn);
  static constexpr GridColumn kAreaColumn = NextColumn(kToleranceColumn);
  static constexpr GridColumn kSelectionFileColumn = NextColumn(kAreaColumn);
  static constexpr GridColumn kConflictsColumn = NextColumn(kSelectionFileColumn);

  platform::ui::Label lblInCov{this, "lblInCov"};
  platform::ui::TextBox txtInCov{this, "txtInCov"};
  platform::ui::CommandButton cmdGetInCov{this, "cmdGetInCov"};
  platform::ui::Label lblTolerance{this, "lblTolerance"};
  platform::ui::TextBox txtTolerance{this, "txtTolerance"};
  platform::ui::Label lblArea{this, "lblArea"};
  platform::ui::TextBox txtArea{this, "txtArea"};
  platform::ui::ControlArray<platform::ui::Label> lblUnits{this, "lblUnits", 2};
  platform::ui::Label lblSelect{this, "lblSelect"};
  platform::ui::TextBox txtSelect{this, "txtSelect"};
  platform::ui::CommandButton cmdGetSelect{this, "cmdGetSelect"};
  platform::ui::CommonDialog cdlGetSelect{this, "cdlGetSelect"};
  platform::ui::CheckBox chkConflict{this, "chkConflict"};
  platform::ui::Label lblOutCov{this, "lblOutCov"};
  platform::ui::TextBox txtOutCov{this, "txtOutCov"};
  platform::ui::CommandButton cmdGetOutCov{this, "cmdGetOutCov"};

 protected:
  bool CheckField(GridColumn column) override;
  bool CheckCells(GridColumn column, int firstRow, int lastRow, std::string& text, bool refill) override;
  void ShowRowInDialog(const TextList& cells) override;
  std::optional<TextList> RowForDataset(const std::string& path, bool first) override;
  void OnRowLoaded(TextList& cells) override;
  void OnFieldKeyPress(GridColumn column, int keyAscii) override;
  void OnParametersResized(double w) override;

 private:
  std::string ConflictWord() const {
    return chkConflict.Value() == platform::ui::vbChecked ? "CHECKCONFLICT" : "NOTCHECK";
  }
  std::string Optional() const;
  void SetUnits(const std::string& path);
  // The information notice when the shape field of the polygon table lacks
  // its required mark.
  void ShapeNotice(const std::string& path);
  void OnBrowseSelection();

};

}  // namespace bkedit
