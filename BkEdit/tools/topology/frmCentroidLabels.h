#pragma once
// frmCentroidLabels: runs "CentroidLabels" on polygon coverages, one row per
// run: the coverage and the label position, "Outside" (a centroid may lie
// outside its polygon) or "Inside" (labels are forced inside).

#include <string>

#include "bkedit/framework/BatchToolForm.h"
#include "platform/ui/Controls.h"

namespace bkedit {

class frmCentroidLabels : public BatchToolForm {
 public:
  frmCentroidLabels();

  // The grid's columns after the input's (kInputColumn), in their order.
  static constexpr GridColumn kPositionColumn = NextColumn(kInputColumn);

  platform::ui::Label lblInCov{this, "lblInCov"};
  platform::ui::TextBox txtInCov{this, "txtInCov"};
  platform::ui::CommandButton cmdGetInCov{this, "cmdGetInCov"};
  platform::ui::Label lblPosition{this, "lblPosition"};
  platform::ui::Frame fraPosition{this, "fraPosition"};
  platform::ui::ControlArray<platform::ui::OptionButton> optPosition{this, "optPosition", 2};

 protected:
  bool CheckField(GridColumn column) override;
  bool CheckCells(GridColumn column, int firstRow, int lastRow, std::string& text, bool refill) override;
  void ShowRowInDialog(const TextList& cells) override;
  std::optional<TextList> RowForDataset(const std::string& path, bool first) override;
  std::optional<TextList> RowForFile(const std::string& path, bool first) override;

 private:
  std::string PositionWord() const;
};

}  // namespace bkedit
