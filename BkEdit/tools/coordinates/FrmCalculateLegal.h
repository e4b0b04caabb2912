#pragma once
// FrmCalculateLegal: runs "LOTAREA" on polygon COGO coverages, one row per
// run: the coverage, what to calculate ("All", "Area", "Perimeter" or
// "Closure") and the adjustment ("Compass", "Transit" or "Crandall"). The
// results go into the input coverage, which is locked for writing.

#include <string>

#include "bkedit/framework/BatchToolForm.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Lists.h"

namespace bkedit {

class FrmCalculateLegal : public BatchToolForm {
 public:
  FrmCalculateLegal();

  // The batch grid's columns, in their order.
  static constexpr GridColumn kCalculateColumn = NextColumn(kInputColumn);
  static constexpr GridColumn kAdjustmentColumn = NextColumn(kCalculateColumn);

  platform::ui::Label LblInCov{this, "LblInCov"};
  platform::ui::TextBox txtInCov{this, "txtInCov"};
  platform::ui::CommandButton cmdGetInCov{this, "cmdGetInCov"};
  platform::ui::Label lblCalculate{this, "lblCalculate"};
  platform::ui::ComboBox cboCalculate{this, "cboCalculate"};
  platform::ui::Label lblAdjustment{this, "lblAdjustment"};
  platform::ui::ComboBox cboAdjustment{this, "cboAdjustment"};

 protected:
  bool CheckField(GridColumn column) override;
  bool CheckCells(GridColumn column, int firstRow, int lastRow, std::string& text, bool refill) override;
  void ShowRowInDialog(const TextList& cells) override;
  std::optional<TextList> RowForDataset(const std::string& path, bool first) override;
  void OnDropFiles(const TextList& files) override;
  void OnLoadValues() override;
  void OnParametersResized(double w) override;

 private:
  bool IsUsableDrop(const std::string& file);
};

}  // namespace bkedit
