#pragma once
// FrmCreateCogoCovers: runs "ARCCOGO", one row per line coverage whose arcs
// get their COGO attributes in a new output coverage: the item that holds
// the curves (an item of the arc table, or one a relate reaches), the
// direction reference system and units, decimal places, rotation and scale.

#include <string>
#include <vector>

#include "bkedit/framework/BatchToolForm.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Lists.h"

namespace bkedit {

class FrmCreateCogoCovers : public BatchToolForm {
 public:
  FrmCreateCogoCovers();

  // The batch grid's columns, in their order.
  static constexpr GridColumn kOutputColumn = NextColumn(kInputColumn);
  static constexpr GridColumn kCurveItemColumn = NextColumn(kOutputColumn);
  static constexpr GridColumn kReferenceColumn = NextColumn(kCurveItemColumn);
  static constexpr GridColumn kUnitsColumn = NextColumn(kReferenceColumn);
  static constexpr GridColumn kDecimalPlacesColumn = NextColumn(kUnitsColumn);
  static constexpr GridColumn kRotationColumn = NextColumn(kDecimalPlacesColumn);
  static constexpr GridColumn kScaleFactorColumn = NextColumn(kRotationColumn);

  platform::ui::Label lblInCov{this, "lblInCov"};
  platform::ui::TextBox txtInCov{this, "txtInCov"};
  platform::ui::CommandButton cmdGetInCov{this, "cmdGetInCov"};
  platform::ui::Label lblOutCov{this, "lblOutCov"};
  platform::ui::TextBox txtOutCov{this, "txtOutCov"};
  platform::ui::CommandButton cmdGetOutCov{this, "cmdGetOutCov"};
  platform::ui::Label lblCurveItem{this, "lblCurveItem"};
  platform::ui::ComboBox cboCurveItem{this, "cboCurveItem"};
  platform::ui::Label lblReference{this, "lblReference"};
  platform::ui::ComboBox cboReference{this, "cboReference"};
  platform::ui::Label lblUnits{this, "lblUnits"};
  platform::ui::ComboBox cboUnits{this, "cboUnits"};
  platform::ui::Label lblDecimal{this, "lblDecimal"};
  platform::ui::TextBox txtDecimal{this, "txtDecimal"};
  platform::ui::Label lblRotation{this, "lblRotation"};
  platform::ui::TextBox txtRotation{this, "txtRotation"};
  platform::ui::Label lblScaleFactor{this, "lblScaleFactor"};
  platform::ui::TextBox txtScaleFactor{this, "txtScaleFactor"};

  // The item names of the coverage's arc table and the items its relates
  // reach; whether there is one beyond the seven standard items.
  bool LoadArcItemNames(const std::string& coverage);
  // The curve item of the loaded items: the last name after the seventh
  // that holds "RV", else the eighth name ("" when there is none).
  std::string GuessCurveItem() const;
  const std::vector<std::string>& ItemNames() const { return items_; }

 protected:
  bool CheckField(GridColumn column) override;
  bool CheckCells(GridColumn column, int firstRow, int lastRow, std::string& text, bool refill) override;
  void ShowRowInDialog(const TextList& cells) override;
  std::optional<TextList> RowForDataset(const std::string& path, bool first) override;
  void OnDropFiles(const TextList& files) override;
  void OnLoadValues() override;
  void OnParametersResized(double w) override;

 private:
  void FillCurveItemList();
  void SelectCurveItem(const std::string& item);
  bool CheckNumber(platform::ui::TextBox* box, GridColumn column, int firstRow, int lastRow, const std::string& text);

  std::vector<std::string> items_;
};

}  // namespace bkedit
