#pragma once
// FrmPolyToRegion: runs "Polyregion" on polygon coverages, one row per run:
// the input coverage, the output coverage (the input itself by default) and
// the name of the region subclass made from the input's polygons.

#include <string>

#include "bkedit/framework/BatchToolForm.h"
#include "platform/ui/Controls.h"

namespace bkedit {

class FrmPolyToRegion : public BatchToolForm {
 public:
  FrmPolyToRegion();

  // The grid's columns after the input's (kInputColumn), in their order. They are class
  // members, not names at file scope: the unity build compiles several forms
  // as one unit.
  static constexpr GridColumn kOutputColumn = NextColumn(kInputColumn);
  static constexpr GridColumn kSubclassColumn = NextColumn(kOutputColumn);

  platform::ui::Label LblInCov{this, "LblInCov"};
  platform::ui::TextBox txtInCov{this, "txtInCov"};
  platform::ui::CommandButton cmdGetInCov{this, "cmdGetInCov"};
  platform::ui::Label lblOutSubclass{this, "lblOutSubclass"};
  platform::ui::TextBox txtOutSub{this, "txtOutSub"};
  platform::ui::Label LblOutCov{this, "LblOutCov"};
  platform::ui::TextBox TxtOutCov{this, "TxtOutCov"};
  platform::ui::CommandButton cmdGetOutCov{this, "cmdGetOutCov"};

 protected:
  bool CheckField(GridColumn column) override;
  bool CheckCells(GridColumn column, int firstRow, int lastRow, std::string& text, bool refill) override;
  void ShowRowInDialog(const TextList& cells) override;
  std::optional<TextList> RowForDataset(const std::string& path, bool first) override;

 private:
  bool CheckSubclass();
};

}  // namespace bkedit
