#pragma once
// frmAdjust: runs "Adjust" on coverages and grids, one row per run: the
// input, the link coverage or link file of the control points, the output,
// the direction of the links, whether the tics move too ("Yes"/"No" in the
// grid, "tics"/"notics" in the command), the resampling and the
// transformation method. It takes no data locks.

#include <string>

#include "bkedit/framework/BatchToolForm.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"

namespace bkedit {

class frmAdjust : public BatchToolForm {
 public:
  frmAdjust();

  // The batch grid's columns, in their order.
  static constexpr GridColumn kLinkColumn = NextColumn(kInputColumn);
  static constexpr GridColumn kOutputColumn = NextColumn(kLinkColumn);
  static constexpr GridColumn kDirectionColumn = NextColumn(kOutputColumn);
  static constexpr GridColumn kTicsColumn = NextColumn(kDirectionColumn);
  static constexpr GridColumn kResamplingColumn = NextColumn(kTicsColumn);
  static constexpr GridColumn kTransformationColumn = NextColumn(kResamplingColumn);

  platform::ui::Label lblInDataset{this, "lblInDataset"};
  platform::ui::TextBox txtInDataset{this, "txtInDataset"};
  platform::ui::CommandButton cmdGetInDataset{this, "cmdGetInDataset"};
  platform::ui::Frame fraLink{this, "fraLink"};
  platform::ui::ControlArray<platform::ui::OptionButton> optLink{this, "optLink", 2};
  platform::ui::Label lblLink{this, "lblLink"};
  platform::ui::TextBox txtLink{this, "txtLink"};
  platform::ui::CommandButton cmdGetLink{this, "cmdGetLink"};
  platform::ui::CheckBox chkDirection{this, "chkDirection"};
  platform::ui::CheckBox chkTics{this, "chkTics"};
  platform::ui::Frame fraResample{this, "fraResample"};
  platform::ui::ControlArray<platform::ui::OptionButton> optResample{this, "optResample", 3};
  platform::ui::Frame fraTransform{this, "fraTransform"};
  platform::ui::ControlArray<platform::ui::OptionButton> optTransform{this, "optTransform", 2};
  platform::ui::Label lblOutDataset{this, "lblOutDataset"};
  platform::ui::TextBox txtOutDataset{this, "txtOutDataset"};
  platform::ui::CommandButton cmdGetOutDataset{this, "cmdGetOutDataset"};
  platform::ui::CommonDialog cdlFile{this, "cdlFile"};

 protected:
  bool CheckField(GridColumn column) override;
  bool CheckCells(GridColumn column, int firstRow, int lastRow, std::string& text, bool refill) override;
  void ShowRowInDialog(const TextList& cells) override;
  std::optional<TextList> RowForDataset(const std::string& path, bool first) override;
  void OnDropFiles(const TextList& files) override;
  bool RewriteArguments(TextList& arguments) override;
  void OnRowLoaded(TextList& cells) override;
  void OnParametersResized(double w) override;

 private:
  TextList DialogRow(const std::string& input) const;
  void OnBrowseLink();

  // The panel's width less the link frame's, as designed.
  double linkMargin_ = 0;
};

}  // namespace bkedit
