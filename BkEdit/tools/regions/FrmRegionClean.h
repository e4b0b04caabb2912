#pragma once
// FrmRegionClean: runs "Regionclean" on region coverages, one row per run:
// the input coverage, the output coverage and a selection file of arcs; or,
// for a line coverage with arc attributes, query expressions built with the
// host's query builder, which reach the command as its answer lines
// ("reselect <e1>;[unquote ''];n;y;aselect <e2>;[unquote ''];n;n").

#include <string>

#include "RegionChecks.h"
#include "bkedit/framework/BatchToolForm.h"
#include "platform/host/QueryBuilder.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Lists.h"

namespace bkedit {

class FrmRegionClean : public BatchToolForm {
 public:
  FrmRegionClean();

  // The grid's columns after the input's (kInputColumn), in their order. They are class
  // members, not names at file scope: the unity build compiles several forms
  // as one unit.
  static constexpr GridColumn kOutputColumn = NextColumn(kInputColumn);
  static constexpr GridColumn kSelectionFileColumn = NextColumn(kOutputColumn);
  static constexpr GridColumn kExpressionsColumn = NextColumn(kSelectionFileColumn);

  // The answer text of an expressions cell ("reselect A > 1;aselect B = 2;"),
  // decimal commas of numbers made points; empty for a cell without one.
  static std::string AnswerText(const std::string& expressions);
  // Decimal separators of the numbers in an expression turned from one form
  // to the other; separators inside quotes or between words stay.
  static std::string ConvertNumberSeparators(const std::string& text, char from, char to);
  // The expressions text of a saved row's answer text (its parts 1, 5, 9, ...).
  static std::string ExpressionsOfAnswer(const std::string& answer);

  bool ArcSelectionAvailable() const { return arcSelection_; }
  platform::host::QueryExpressions& Expressions() { return expressions_; }

  platform::ui::Label LblInCov{this, "LblInCov"};
  platform::ui::TextBox txtInCov{this, "txtInCov"};
  platform::ui::CommandButton cmdGetInCov{this, "cmdGetInCov"};
  platform::ui::Label LblOutCov{this, "LblOutCov"};
  platform::ui::TextBox TxtOutCov{this, "TxtOutCov"};
  platform::ui::CommandButton cmdGetOutCov{this, "cmdGetOutCov"};
  platform::ui::Frame fraselect{this, "fraselect"};
  platform::ui::PictureBox picOptions{this, "picOptions"};
  platform::ui::OptionButton optBuild{this, "optBuild"};
  platform::ui::ListView lvwExpression{this, "lvwExpression"};
  platform::ui::CommandButton cmdNewExp{this, "cmdNewExp"};
  platform::ui::OptionButton optSelect{this, "optSelect"};
  platform::ui::TextBox txtSelect{this, "txtSelect"};
  platform::ui::CommandButton cmdGetSelect{this, "cmdGetSelect"};
  platform::ui::OptionButton optAllArcs{this, "optAllArcs"};

 protected:
  bool CheckField(GridColumn column) override;
  bool CheckCells(GridColumn column, int firstRow, int lastRow, std::string& text, bool refill) override;
  void ShowRowInDialog(const TextList& cells) override;
  std::optional<TextList> RowForDataset(const std::string& path, bool first) override;
  int ArgumentColumns() const override { return ColumnNumber(kSelectionFileColumn); }
  bool RewriteArguments(TextList& arguments) override;
  bool ConfirmRun(const TextList& arguments) override;
  std::optional<TextList> FollowUpTexts(int firstRow, int lastRow) override;
  bool LoadScriptRows(const std::string& file) override;

 private:
  void CheckArcSelectionAvailable(const std::string& input, bool warn);
  void EnableSelectionControls();
  void StoreSelectionInGrid();
  void ShowExpressions();
  void SetExpressions(const std::string& cell);
  void EditQueryExpressions();
  void OnBrowseSelection();

  bool arcSelection_ = false;
  platform::host::QueryExpressions expressions_;
  platform::host::QueryBuilder builder_;
};

}  // namespace bkedit
