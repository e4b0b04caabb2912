#pragma once
// frmRegionDissolve: runs "RegionDissolve" on polygon coverages, one row per
// run: the input coverage, the output coverage, the new region subclass, the
// dissolve item (or all items, sent as "#ALL") and the feature class whose
// features are dissolved ("Poly" or "Region.<subclass>").

#include <string>

#include "RegionChecks.h"
#include "bkedit/framework/BatchToolForm.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Lists.h"

namespace bkedit {

class frmRegionDissolve : public BatchToolForm {
 public:
  frmRegionDissolve();

  // The grid's columns after the input's (kInputColumn), in their order. They are class
  // members, not names at file scope: the unity build compiles several forms
  // as one unit.
  static constexpr GridColumn kOutputColumn = NextColumn(kInputColumn);
  static constexpr GridColumn kSubclassColumn = NextColumn(kOutputColumn);
  static constexpr GridColumn kDissolveItemColumn = NextColumn(kSubclassColumn);
  static constexpr GridColumn kFeatureClassColumn = NextColumn(kDissolveItemColumn);

  // The items of a coverage's feature class and the relate items, with the
  // all-items entry first when there are more than four items: with
  // firstOnly the first entry, the form untouched; else the dissolve item
  // list is refilled and its first entry shown.
  std::string AssignItems(const std::string& coverage, const std::string& featureClass, bool firstOnly);
  // The all-items entry of the list and the grid.
  static std::string AllItems();

  platform::ui::Label lblInCov{this, "lblInCov"};
  platform::ui::TextBox txtInCov{this, "txtInCov"};
  platform::ui::CommandButton cmdGetInCov{this, "cmdGetInCov"};
  platform::ui::Label lblFeatureClass{this, "lblFeatureClass"};
  platform::ui::ComboBox cboFeatureClass{this, "cboFeatureClass"};
  platform::ui::Label lblDissolveItem{this, "lblDissolveItem"};
  platform::ui::ComboBox cboDissolveItem{this, "cboDissolveItem"};
  platform::ui::Label lblOutCov{this, "lblOutCov"};
  platform::ui::TextBox txtOutCov{this, "txtOutCov"};
  platform::ui::CommandButton cmdGetOutCov{this, "cmdGetOutCov"};
  platform::ui::Label lblSubclass{this, "lblSubclass"};
  platform::ui::TextBox txtSubclass{this, "txtSubclass"};

 protected:
  bool CheckField(GridColumn column) override;
  bool CheckCells(GridColumn column, int firstRow, int lastRow, std::string& text, bool refill) override;
  void ShowRowInDialog(const TextList& cells) override;
  std::optional<TextList> RowForDataset(const std::string& path, bool first) override;
  bool RewriteArguments(TextList& arguments) override;
  bool IsListEntry(GridColumn column, const std::string& word) const override;
  void OnParametersResized(double w) override;

 private:
  void FillFeatureClasses(const std::string& coverage);
  void OnFeatureClassClick();

};

}  // namespace bkedit
