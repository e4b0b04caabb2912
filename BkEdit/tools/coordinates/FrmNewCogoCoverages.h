#pragma once
// FrmNewCogoCoverages: runs "CREATECOGO", one row per new COGO coverage: its
// type ("Line" or "Point" in the grid, sent as "ARC" or "COGOPOINT"), the
// output coverage and its precision ("Double", "Single", or an existing
// coverage whose precision is copied).

#include <string>

#include "bkedit/framework/BatchToolForm.h"
#include "platform/ui/Controls.h"

namespace bkedit {

class FrmNewCogoCoverages : public BatchToolForm {
 public:
  FrmNewCogoCoverages();

  // The batch grid's columns, in their order.
  static constexpr GridColumn kTypeColumn = kFirstColumn;
  static constexpr GridColumn kOutputColumn = NextColumn(kTypeColumn);
  static constexpr GridColumn kPrecisionColumn = NextColumn(kOutputColumn);

  platform::ui::Label lblType{this, "lblType"};
  platform::ui::OptionButton optArc{this, "optArc"};
  platform::ui::OptionButton optPoint{this, "optPoint"};
  platform::ui::Label lblOutCov{this, "lblOutCov"};
  platform::ui::TextBox txtOutCov{this, "txtOutCov"};
  platform::ui::CommandButton cmdGetOutCov{this, "cmdGetOutCov"};
  platform::ui::Frame fraPrecision{this, "fraPrecision"};
  platform::ui::OptionButton optDouble{this, "optDouble"};
  platform::ui::OptionButton optSingle{this, "optSingle"};
  platform::ui::OptionButton optTic{this, "optTic"};
  platform::ui::Label lblTicCov{this, "lblTicCov"};
  platform::ui::TextBox txtTicCov{this, "txtTicCov"};
  platform::ui::CommandButton cmdGetTicCov{this, "cmdGetTicCov"};

 protected:
  bool CheckField(GridColumn column) override;
  bool CheckCells(GridColumn column, int firstRow, int lastRow, std::string& text, bool refill) override;
  void ShowRowInDialog(const TextList& cells) override;
  std::optional<TextList> RowForDataset(const std::string& path, bool first) override;
  bool RewriteArguments(TextList& arguments) override;
  void OnRowLoaded(TextList& cells) override;
  void OnParametersEnabled() override;
  void OnParametersResized(double w) override;

 private:
  void EnablePrecisionCoverage();
  void OnBrowsePrecisionCoverage();
  void OnPrecisionDrop(platform::ui::DataObject& data);
};

}  // namespace bkedit
