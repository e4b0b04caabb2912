#pragma once
// frmCenterlines: runs "Centerline" once per row: the centerlines of the
// double lines of a line coverage that lie within a maximum and a minimum
// width, into a new coverage.

#include <string>

#include "bkedit/framework/BatchToolForm.h"
#include "platform/ui/Controls.h"

namespace bkedit {

class frmCenterlines : public BatchToolForm {
 public:
  frmCenterlines();

  // The batch grid's columns, in their order.
  static constexpr GridColumn kOutputColumn = NextColumn(kInputColumn);
  static constexpr GridColumn kMaximumWidthColumn = NextColumn(kOutputColumn);
  static constexpr GridColumn kMinimumWidthColumn = NextColumn(kMaximumWidthColumn);

  platform::ui::Label lblInCov{this, "lblInCov"};
  platform::ui::TextBox txtInCov{this, "txtInCov"};
  platform::ui::CommandButton cmdGetInCov{this, "cmdGetInCov"};
  platform::ui::Label lblOutCov{this, "lblOutCov"};
  platform::ui::TextBox txtOutCov{this, "txtOutCov"};
  platform::ui::CommandButton cmdGetOutCov{this, "cmdGetOutCov"};
  platform::ui::Label lblMax{this, "lblMax"};
  platform::ui::TextBox txtMax{this, "txtMax"};
  platform::ui::Label lblMin{this, "lblMin"};
  platform::ui::TextBox txtMin{this, "txtMin"};
  platform::ui::ControlArray<platform::ui::Label> lblUnits{this, "lblUnits", 2};

 protected:
  bool CheckField(GridColumn column) override;
  bool CheckCells(GridColumn column, int firstRow, int lastRow, std::string& text, bool refill) override;
  void ShowRowInDialog(const TextList& cells) override;
  std::optional<TextList> RowForDataset(const std::string& path, bool first) override;
  void OnParametersResized(double w) override;

 private:
  // The width rule of column 3 (maximum) or 4 (minimum) on a text: nothing
  // when it passes, else the message and whether the text was no number.
  struct Refusal {
    std::string message;
    bool notNumber = false;
  };
  std::optional<Refusal> WidthRefusal(GridColumn column, const std::string& text);
  void SetUnits(const std::string& path);

};

}  // namespace bkedit
