#pragma once
// frmCreateLabels: runs "CreateLabels" on polygon coverages, one row per
// run: the coverage and the ID base of the new labels. The dialog shows the
// highest user ID the coverage's labels already carry.

#include <optional>
#include <string>

#include "bkedit/framework/BatchToolForm.h"
#include "platform/ui/Controls.h"

namespace bkedit {

class frmCreateLabels : public BatchToolForm {
 public:
  frmCreateLabels();

  // The grid's columns after the input's (kInputColumn), in their order.
  static constexpr GridColumn kIdBaseColumn = NextColumn(kInputColumn);

  // The highest value of the item over the coverage's label points (from 0,
  // so all-negative values give 0; no label points give 0); nothing when the
  // table, the item or a value cannot be read.
  std::optional<long> GetHighestPolyLblUserID(const std::string& coveragePath, const std::string& item, long window);

  platform::ui::Label lblInCov{this, "lblInCov"};
  platform::ui::TextBox txtInCov{this, "txtInCov"};
  platform::ui::CommandButton cmdGetInCov{this, "cmdGetInCov"};
  platform::ui::Label lblIDBase{this, "lblIDBase"};
  platform::ui::TextBox txtIDBase{this, "txtIDBase"};
  platform::ui::Label lblHighestLblUserID{this, "lblHighestLblUserID"};

 protected:
  bool CheckField(GridColumn column) override;
  bool CheckCells(GridColumn column, int firstRow, int lastRow, std::string& text, bool refill) override;
  void ShowRowInDialog(const TextList& cells) override;
  std::optional<TextList> RowForDataset(const std::string& path, bool first) override;
  std::optional<TextList> RowForFile(const std::string& path, bool first) override;
  void OnParametersResized(double w) override;

 private:
  void ShowHighestUserId(const std::string& coveragePath);
  static bool IsIdBase(const std::string& text);
  void WarnNotNumeric(const std::string& text);
};

}  // namespace bkedit
