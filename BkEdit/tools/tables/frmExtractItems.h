#pragma once
// frmExtractItems: copies chosen items of INFO tables, in the order the user
// arranges, into new INFO tables: one "PULLITEMS" per row, the input and the
// output table, with the item names and "end" as the lines the command reads
// ("A;B;end"). The items are a list with a check box per item, moved with
// the up and down buttons; a check box shows only the checked items.

#include <string>
#include <vector>

#include "bkedit/framework/BatchToolForm.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Lists.h"

namespace bkedit {

class frmExtractItems : public BatchToolForm {
 public:
  frmExtractItems();

  // The grid's columns after the input's (kInputColumn), in their order.
  static constexpr GridColumn kOutputTableColumn = NextColumn(kInputColumn);
  static constexpr GridColumn kItemsColumn = NextColumn(kOutputTableColumn);


  platform::ui::Label lblInTab{this, "lblInTab"};
  platform::ui::TextBox txtInTab{this, "txtInTab"};
  platform::ui::CommandButton cmdGetInTab{this, "cmdGetInTab"};
  platform::ui::CommandButton cmdShowTable{this, "cmdShowTable"};
  platform::ui::Label lblItems{this, "lblItems"};
  platform::ui::ListBox lstItems{this, "lstItems"};
  platform::ui::CommandButton cmdUp{this, "cmdUp"};
  platform::ui::CommandButton cmdDown{this, "cmdDown"};
  platform::ui::CheckBox chkSelected{this, "chkSelected"};
  platform::ui::Label lblOutTab{this, "lblOutTab"};
  platform::ui::TextBox txtOutTab{this, "txtOutTab"};
  platform::ui::CommandButton cmdGetOutTab{this, "cmdGetOutTab"};

  // The items in the order the user arranged.
  const TextList& ItemOrder() const { return order_; }

 protected:
  bool CheckField(GridColumn column) override;
  bool CheckCells(GridColumn column, int firstRow, int lastRow, std::string& text, bool refill) override;
  void ShowRowInDialog(const TextList& cells) override;
  std::optional<TextList> RowForDataset(const std::string& path, bool first) override;
  void OnDropFiles(const TextList& files) override;
  bool RowCommand(int row, std::string& arguments, std::string& followUp) override;
  std::optional<TextList> CellsFromSavedRow(const std::string& rowLine, const std::string& answers) override;
  void OnGridRowRemoved(int row) override;
  void OnOutputBrowsed() override;
  void OnSelectionDone() override;

 private:
  void FillItemList(const std::string& table);
  void RebuildList(const TextList& entries, const std::vector<bool>& checked, const std::string& current);
  std::string CheckedItemsCell() const;
  void WriteItemsCell();
  void UpdateButtons();
  void Move(int step);
  void OnListClick();
  void OnViewClick();
  void UpdateViewerButton();
  char& ViewFlag(int row);
  std::vector<std::string> CheckedEntries() const;

  TextList order_;              // the item order
  std::string acceptedInput_;   // the last input the dialog check accepted
  std::vector<char> viewFlags_; // "only the checked items", per grid row
  TextList refused_;            // further selected names that are no tables
  bool rebuilding_ = false;     // the form rebuilds the list itself
  bool showingRow_ = false;     // a row is shown: the view box does nothing
};

}  // namespace bkedit
