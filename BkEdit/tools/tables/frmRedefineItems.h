#pragma once
// frmRedefineItems: adds a redefined item to INFO tables, one row per run:
// the table and the item definition ("1;CODE;4;4;C; ": starting column,
// name, width, display width, type and, for F and N, decimal places). Its
// tool class only hands it the interpreter; the form shows itself.

#include <map>
#include <string>
#include <vector>

#include "bkedit/framework/BatchToolForm.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Lists.h"

namespace bkedit {

class frmRedefineItems : public BatchToolForm {
 public:
  frmRedefineItems();

  // The grid's columns after the input's (kInputColumn), in their order.
  static constexpr GridColumn kDefinitionColumn = NextColumn(kInputColumn);


  platform::ui::Label lblInTab{this, "lblInTab"};
  platform::ui::TextBox txtInTab{this, "txtInTab"};
  platform::ui::CommandButton cmdGetInTab{this, "cmdGetInTab"};
  platform::ui::CommandButton cmdShowItems{this, "cmdShowItems"};
  platform::ui::Frame fraDefinition{this, "fraDefinition"};
  platform::ui::Label lblItemName{this, "lblItemName"};
  platform::ui::TextBox txtItemName{this, "txtItemName"};
  platform::ui::Label lblItemType{this, "lblItemType"};
  platform::ui::ComboBox cboItemType{this, "cboItemType"};
  platform::ui::Label lblItemWidth{this, "lblItemWidth"};
  platform::ui::TextBox txtItemWidth{this, "txtItemWidth"};
  platform::ui::Label lblItemOutput{this, "lblItemOutput"};
  platform::ui::TextBox txtItemOutput{this, "txtItemOutput"};
  platform::ui::Label lblItemDecimal{this, "lblItemDecimal"};
  platform::ui::TextBox txtItemDecimal{this, "txtItemDecimal"};
  platform::ui::Label lblItemColumn{this, "lblItemColumn"};
  platform::ui::TextBox txtItemColumn{this, "txtItemColumn"};

 protected:
  bool CheckField(GridColumn column) override;
  bool CheckCells(GridColumn column, int firstRow, int lastRow, std::string& text, bool refill) override;
  void ShowRowInDialog(const TextList& cells) override;
  std::optional<TextList> RowForDataset(const std::string& path, bool first) override;
  void OnDropFiles(const TextList& files) override;
  void OnLoadValues() override;
  void OnBeforeRowsRead() override;
  std::optional<TableRow> TableRowScript(const TextList& cells) override;
  std::optional<TextList> CellsFromSavedRow(const std::string& workspaceLine, const std::string& script) override;

 private:
  char TypeLetter() const;
  void ChooseType(char letter, bool defaults);
  void ApplyTypeDefaults();
  void SetTypeControls();
  bool CheckItemFields();
  void WriteDefinitionToGrid();
  void LoadTableItems(const std::string& table);
  bool TableHoldsItem(const std::string& name) const;
  void ShowItems();

  std::vector<platform::ui::TextBox*> itemFields_;
  std::map<platform::ui::TextBox*, std::string> itemChecked_;  // field -> text when last checked
  std::vector<std::string> tableItems_;
  bool showing_ = false;
};

}  // namespace bkedit
