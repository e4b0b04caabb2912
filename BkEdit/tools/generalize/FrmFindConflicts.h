#pragma once
// FrmFindConflicts: runs "Findconflicts" once per row on a building coverage
// (a region coverage with the subclass BLDGSIM, polygon topology of level 2
// and the item BDS-GROUP in the subclass's table), with a conflict distance,
// into a new coverage.

#include <string>

#include "bkedit/framework/BatchToolForm.h"
#include "platform/ui/Controls.h"

namespace bkedit {

class FrmFindConflicts : public BatchToolForm {
 public:
  FrmFindConflicts();

  // The batch grid's columns, in their order.
  static constexpr GridColumn kOutputColumn = NextColumn(kInputColumn);
  static constexpr GridColumn kDistanceColumn = NextColumn(kOutputColumn);

  platform::ui::Label lblInCov{this, "lblInCov"};
  platform::ui::TextBox txtInCov{this, "txtInCov"};
  platform::ui::CommandButton cmdGetInCov{this, "cmdGetInCov"};
  platform::ui::Label lblDistance{this, "lblDistance"};
  platform::ui::TextBox txtDistance{this, "txtDistance"};
  platform::ui::Label lblOutCov{this, "lblOutCov"};
  platform::ui::TextBox TxtOutCov{this, "TxtOutCov"};
  platform::ui::CommandButton cmdGetOutCov{this, "cmdGetOutCov"};

  // The text number of the first building-coverage test the coverage fails
  // (5005 no subclass BLDGSIM, 5007 polygon topology not 2, 5004 no item
  // BDS-GROUP), or 0 when it passes them all.
  // The text that says why the coverage cannot be checked, or none.
  TextId FailedBuildingTest(const std::string& path);

 protected:
  bool CheckField(GridColumn column) override;
  bool CheckCells(GridColumn column, int firstRow, int lastRow, std::string& text, bool refill) override;
  void ShowRowInDialog(const TextList& cells) override;
  std::optional<TextList> RowForDataset(const std::string& path, bool first) override;
  void OnParametersResized(double w) override;
  void OnGridRowRemoved(int row) override;

 private:
  void Refuse(const std::string& path, TextId text);
  // The grid grows with its rows (250 twips a row while the form is below
  // 8000 twips) and shrinks with them (while it is above 1560 twips); the
  // form follows the grid.
  void GrowWithRows(int added);
  void FitFormToGrid();
};

}  // namespace bkedit
