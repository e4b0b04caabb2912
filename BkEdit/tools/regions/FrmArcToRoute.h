#pragma once
// FrmArcToRoute: runs "ARCROUTE" on line coverages, one row per run: the
// input coverage, the route system (a route subclass, made or extended in the
// input), the arc item, the route item, the measure item, the starting node
// ("UL", "UR", "LL" or "LR") and whether arcs whose arc item is null or zero
// take part ("BLANK" or "NOBLANK").

#include <string>

#include "RegionChecks.h"
#include "bkedit/framework/BatchToolForm.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Lists.h"

namespace bkedit {

class FrmArcToRoute : public BatchToolForm {
 public:
  FrmArcToRoute();

  // The grid's columns after the input's (kInputColumn), in their order. They are class
  // members, not names at file scope: the unity build compiles several forms
  // as one unit.
  static constexpr GridColumn kRouteSystemColumn = NextColumn(kInputColumn);
  static constexpr GridColumn kArcItemColumn = NextColumn(kRouteSystemColumn);
  static constexpr GridColumn kRouteItemColumn = NextColumn(kArcItemColumn);
  static constexpr GridColumn kMeasureItemColumn = NextColumn(kRouteItemColumn);
  static constexpr GridColumn kStartNodeColumn = NextColumn(kMeasureItemColumn);
  static constexpr GridColumn kCreateRoutesColumn = NextColumn(kStartNodeColumn);

  // The arc attribute items (and relate items) into the In item list and
  // the numeric ones into the measure list. With firstOnly nothing changes
  // and the result is the sixth item and the fifth numeric item.
  std::pair<std::string, std::string> FillRouteItemLists(const std::string& coverage, bool firstOnly);
  // The items of an existing route system's table into the Out item list.
  void FillRouteTableItemList(const std::string& coverage, const std::string& routeSystem);
  // The texts of kCreateRoutesColumn: arcs whose item is null or zero take part, or not.
  static std::string IncludeText();
  static std::string ExcludeText();

  platform::ui::Label LblInCov{this, "LblInCov"};
  platform::ui::TextBox txtInCov{this, "txtInCov"};
  platform::ui::CommandButton cmdGetInCov{this, "cmdGetInCov"};
  platform::ui::Label lblOutSubclass{this, "lblOutSubclass"};
  platform::ui::TextBox txtOutSubclass{this, "txtOutSubclass"};
  platform::ui::Label lblInItem{this, "lblInItem"};
  platform::ui::ComboBox cboInItem{this, "cboInItem"};
  platform::ui::Label lblOutItem{this, "lblOutItem"};
  platform::ui::TextBox txtOutitem{this, "txtOutitem"};
  platform::ui::ComboBox cboOutitem{this, "cboOutitem"};
  platform::ui::CheckBox chkBlank{this, "chkBlank"};
  platform::ui::Label lblMeasure{this, "lblMeasure"};
  platform::ui::ComboBox cboMeasure{this, "cboMeasure"};
  platform::ui::Label lblStart{this, "lblStart"};
  platform::ui::Frame fraStart{this, "fraStart"};
  platform::ui::OptionButton optUL{this, "optUL"};
  platform::ui::OptionButton optUR{this, "optUR"};
  platform::ui::OptionButton optLL{this, "optLL"};
  platform::ui::OptionButton optLR{this, "optLR"};

 protected:
  bool CheckField(GridColumn column) override;
  bool CheckCells(GridColumn column, int firstRow, int lastRow, std::string& text, bool refill) override;
  void ShowRowInDialog(const TextList& cells) override;
  std::optional<TextList> RowForDataset(const std::string& path, bool first) override;
  bool RewriteArguments(TextList& arguments) override;
  bool LoadScriptRows(const std::string& file) override;

 private:
  bool RouteSystemExists(const std::string& coverage, const std::string& routeSystem);
  void ShowOutItemList(bool list);
  void EnableOutItemControls();
  void OnInItemClick();
  std::string StartWord() const;

};

}  // namespace bkedit
