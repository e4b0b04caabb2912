#pragma once
// frmJoinItems: runs "JoinItem" once per row: the items of a join table are
// joined to an input table through a relate item and written, after a start
// item, to an output table (which may be the input table itself). The relate
// and start item lists follow both tables and the join method.

#include <string>
#include <utility>

#include "bkedit/framework/BatchToolForm.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Lists.h"

namespace bkedit {

class frmJoinItems : public BatchToolForm {
 public:
  frmJoinItems();

  // The grid's columns after the input's (kInputColumn), in their order.
  static constexpr GridColumn kJoinTableColumn = NextColumn(kInputColumn);
  static constexpr GridColumn kOutputTableColumn = NextColumn(kJoinTableColumn);
  static constexpr GridColumn kRelateItemColumn = NextColumn(kOutputTableColumn);
  static constexpr GridColumn kStartItemColumn = NextColumn(kRelateItemColumn);
  static constexpr GridColumn kMethodColumn = NextColumn(kStartItemColumn);

  // The item lists of an input table, a join table and a method ("Linear",
  // "Ordered", "Link"). firstOnly: nothing on the form changes, and the
  // start item (the input's last item) and the relate item (the first input
  // item the join table also holds; for "Link" the join table's first
  // non-character item) are returned. Otherwise both lists are refilled and
  // two empty texts returned.
  std::pair<std::string, std::string> FillJoinItemLists(const std::string& input, const std::string& join,
                                                        const std::string& method, bool firstOnly);

  platform::ui::Label lblInTable{this, "lblInTable"};
  platform::ui::TextBox txtInTable{this, "txtInTable"};
  platform::ui::CommandButton cmdGetInTable{this, "cmdGetInTable"};
  platform::ui::Label lblJoinTable{this, "lblJoinTable"};
  platform::ui::TextBox txtJoinTable{this, "txtJoinTable"};
  platform::ui::CommandButton cmdGetJoinTable{this, "cmdGetJoinTable"};
  platform::ui::Label lblRelateItem{this, "lblRelateItem"};
  platform::ui::ComboBox cboRelateItem{this, "cboRelateItem"};
  platform::ui::Label lblStartItem{this, "lblStartItem"};
  platform::ui::ComboBox cboStartItem{this, "cboStartItem"};
  platform::ui::Label lblType{this, "lblType"};
  platform::ui::ControlArray<platform::ui::OptionButton> optType{this, "optType", 3};
  platform::ui::Label lblOutTable{this, "lblOutTable"};
  platform::ui::TextBox txtOutTable{this, "txtOutTable"};
  platform::ui::CommandButton cmdGetOutTable{this, "cmdGetOutTable"};

 protected:
  bool CheckField(GridColumn column) override;
  bool CheckCells(GridColumn column, int firstRow, int lastRow, std::string& text, bool refill) override;
  void ShowRowInDialog(const TextList& cells) override;
  std::optional<TextList> RowForDataset(const std::string& path, bool first) override;
  void OnDropFiles(const TextList& files) override;
  void OnParametersResized(double w) override;

 private:
  std::string Method() const;
  // Fills the lists for the fields and chooses the last start entry and the
  // first relate entry; false (and the message) when a join table is given
  // and the lists offer no relate item.
  bool RefillForFields(bool warn);
  void WarnNoRelateItem();
  void ChooseLast(platform::ui::ComboBox& list);
  void ChooseFirst(platform::ui::ComboBox& list);
  void OnMethodClick(int index);
  void BrowseJoin();
  void BrowseOutput();
  void OnJoinDrop(platform::ui::DataObject& data, int& effect);
  // After a join table was chosen or dropped: the lists, or the message and
  // an empty join field.
  void TakeJoinTable(const std::string& path);

  bool showing_ = false;  // a row is being shown: option clicks do not refill
};

}  // namespace bkedit
