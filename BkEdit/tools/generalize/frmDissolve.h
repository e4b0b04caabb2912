#pragma once
// frmDissolve: runs "Dissolve" once per row: the features of one class of a
// coverage ("Poly", "Line", the net entry or "Region.<subclass>") merged by
// the values of a dissolve item, or of all items, into a new coverage. The
// item list offers the items reached through the relates the form holds.

#include <string>

#include "bkedit/framework/BatchToolForm.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Lists.h"

namespace bkedit {

class frmDissolve : public BatchToolForm {
 public:
  frmDissolve();

  // The batch grid's columns, in their order.
  static constexpr GridColumn kOutputColumn = NextColumn(kInputColumn);
  static constexpr GridColumn kDissolveItemColumn = NextColumn(kOutputColumn);
  static constexpr GridColumn kFeatureClassColumn = NextColumn(kDissolveItemColumn);

  // Refills the dissolve-item list for the input coverage and feature class.
  void AssignItems();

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

 protected:
  bool CheckField(GridColumn column) override;
  bool CheckCells(GridColumn column, int firstRow, int lastRow, std::string& text, bool refill) override;
  void ShowRowInDialog(const TextList& cells) override;
  std::optional<TextList> RowForDataset(const std::string& path, bool first) override;
  bool RewriteArguments(TextList& arguments) override;
  bool IsListEntry(GridColumn column, const std::string& word) const override;
  void OnRowLoaded(TextList& cells) override;
  void OnRelatesLoaded() override;
  void OnParametersResized(double w) override;

 private:
  // The classes of a coverage into the list (its first one selected, which
  // refills the items); their number.
  int FillFeatureClasses(const std::string& path);
  // The number of the coverage's classes, and its first one.
  int CountFeatureClasses(const std::string& path, std::string& first);
  std::string ClassFilter() const;
  void NoFeatureClass(const std::string& path);
  static bool Select(platform::ui::ComboBox& list, const std::string& entry);
  static std::string AllItems();  // the all-items entry, sent as "#ALL"
  static std::string NetEntry();  // the net entry, sent as "NET"

  std::string shownInput_;  // the input the lists were made for
};

}  // namespace bkedit
