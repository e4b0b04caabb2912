#pragma once
// frmRenumberNodes: runs "RENODE" on line coverages, one row per run: the
// coverage and the two optional items of its arc attribute table that hold
// the elevations of each arc's from-node and to-node.

#include <string>

#include "bkedit/framework/BatchToolForm.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Lists.h"

namespace bkedit {

class frmRenumberNodes : public BatchToolForm {
 public:
  frmRenumberNodes();

  // The grid's columns after the input's (kInputColumn), in their order.
  static constexpr GridColumn kFromElevationColumn = NextColumn(kInputColumn);
  static constexpr GridColumn kToElevationColumn = NextColumn(kFromElevationColumn);

  // Refills both item lists from the coverage's arc attribute table and
  // selects "FNODE#" and "TNODE#"; an empty path leaves only "<optional>".
  void AssignItems(const std::string& coveragePath);

  platform::ui::Label lblInCov{this, "lblInCov"};
  platform::ui::TextBox txtInCov{this, "txtInCov"};
  platform::ui::CommandButton cmdGetInCov{this, "cmdGetInCov"};
  platform::ui::Label lblFromElevItem{this, "lblFromElevItem"};
  platform::ui::ComboBox cboFromElevItem{this, "cboFromElevItem"};
  platform::ui::Label lblToElevItem{this, "lblToElevItem"};
  platform::ui::ComboBox cboToElevItem{this, "cboToElevItem"};

 protected:
  bool CheckField(GridColumn column) override;
  bool CheckCells(GridColumn column, int firstRow, int lastRow, std::string& text, bool refill) override;
  void ShowRowInDialog(const TextList& cells) override;
  std::optional<TextList> RowForDataset(const std::string& path, bool first) override;
  std::optional<TextList> RowForFile(const std::string& path, bool first) override;
  void OnLoadValues() override;
  void OnParametersResized(double w) override;

 private:
  bool CheckItemCells(GridColumn column, int firstRow, int lastRow);

  std::string listed_;  // the coverage whose items the lists hold
};

}  // namespace bkedit
