#pragma once
// FrmArcToRegion: runs "Regionclass" on line coverages, one row per run: the
// input line coverage, the output coverage, the new region subclass, an arc
// attribute (or an item reached through a relate), the region attribute, a
// selection file of arcs and "MULTIRING" or "SINGLERING".

#include <string>

#include "RegionChecks.h"
#include "bkedit/framework/BatchToolForm.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Lists.h"

namespace bkedit {

class FrmArcToRegion : public BatchToolForm {
 public:
  FrmArcToRegion();

  // The grid's columns after the input's (kInputColumn), in their order. They are class
  // members, not names at file scope: the unity build compiles several forms
  // as one unit.
  static constexpr GridColumn kOutputColumn = NextColumn(kInputColumn);
  static constexpr GridColumn kSubclassColumn = NextColumn(kOutputColumn);
  static constexpr GridColumn kInItemColumn = NextColumn(kSubclassColumn);
  static constexpr GridColumn kOutItemColumn = NextColumn(kInItemColumn);
  static constexpr GridColumn kSelectionFileColumn = NextColumn(kOutItemColumn);
  static constexpr GridColumn kRingsColumn = NextColumn(kSelectionFileColumn);

  // The arc attribute items of a coverage and the relate items: with
  // firstOnly the sixth entry (when there are more than five), the form
  // untouched; else the list is refilled ("<optional>" first) and the sixth
  // item chosen when there are more than five.
  std::string FillArcItemList(const std::string& coverage, bool firstOnly);

  platform::ui::Label LblInCov{this, "LblInCov"};
  platform::ui::TextBox txtInCov{this, "txtInCov"};
  platform::ui::CommandButton cmdGetInCov{this, "cmdGetInCov"};
  platform::ui::Label lblInItem{this, "lblInItem"};
  platform::ui::ComboBox cboInItem{this, "cboInItem"};
  platform::ui::Label lblSelect{this, "lblSelect"};
  platform::ui::TextBox txtSelect{this, "txtSelect"};
  platform::ui::CommandButton cmdGetSelect{this, "cmdGetSelect"};
  platform::ui::Label lblOutItem{this, "lblOutItem"};
  platform::ui::TextBox txtOutitem{this, "txtOutitem"};
  platform::ui::Label lblRings{this, "lblRings"};
  platform::ui::Frame fraOptions{this, "fraOptions"};
  platform::ui::OptionButton optMulti{this, "optMulti"};
  platform::ui::OptionButton optSingle{this, "optSingle"};
  platform::ui::Label lblInSubclass{this, "lblInSubclass"};
  platform::ui::TextBox txtInSub{this, "txtInSub"};
  platform::ui::Label LblOutCov{this, "LblOutCov"};
  platform::ui::TextBox TxtOutCov{this, "TxtOutCov"};
  platform::ui::CommandButton cmdGetOutCov{this, "cmdGetOutCov"};

 protected:
  bool CheckField(GridColumn column) override;
  bool CheckCells(GridColumn column, int firstRow, int lastRow, std::string& text, bool refill) override;
  void ShowRowInDialog(const TextList& cells) override;
  std::optional<TextList> RowForDataset(const std::string& path, bool first) override;
  void OnParametersResized(double w) override;

 private:
  // The region attribute against the arc attribute: a listed item other
  // than the chosen one must have the same definition. The cleaned name, or
  // nothing when it is refused (said in a box).
  std::optional<std::string> CheckRegionAttribute(const std::string& coverage, const std::string& arcItem,
                                                  const std::string& name);
  void OnItemClick();
  void OnBrowseSelection();

};

}  // namespace bkedit
