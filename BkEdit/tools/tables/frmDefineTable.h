#pragma once
// frmDefineTable: creates new, empty INFO tables, one row per run: the output
// table and its item definitions ("ID,8,8,I;NAME,25,25,C;"). The dialog edits
// the definitions one item at a time (a scroll bar over the list, new and
// remove buttons); every change of the list is written back into the grid.

#include <string>
#include <vector>

#include "bkedit/framework/BatchToolForm.h"
#include "platform/ui/Controls.h"

namespace bkedit {

class frmDefineTable : public BatchToolForm {
 public:
  frmDefineTable();

  // The grid's columns, in their order.
  static constexpr GridColumn kOutputTableColumn = kFirstColumn;
  static constexpr GridColumn kDefinitionsColumn = NextColumn(kOutputTableColumn);

  platform::ui::Label lblOutINFOFile{this, "lblOutINFOFile"};
  platform::ui::TextBox txtOutINFOFile{this, "txtOutINFOFile"};
  platform::ui::CommandButton cmdGetOutINFOFile{this, "cmdGetOutINFOFile"};
  platform::ui::Frame fraDefinition{this, "fraDefinition"};
  platform::ui::CommandButton cmdInsert{this, "cmdInsert"};
  platform::ui::CommandButton cmdRemove{this, "cmdRemove"};
  platform::ui::Label lblIndex{this, "lblIndex"};
  platform::ui::Label lblIndexValue{this, "lblIndexValue"};
  platform::ui::HScrollBar hscIndex{this, "hscIndex"};
  platform::ui::Label lblCount{this, "lblCount"};
  platform::ui::Frame fraTypes{this, "fraTypes"};
  platform::ui::ControlArray<platform::ui::OptionButton> optType{this, "optType", 6};
  platform::ui::Label lblItemName{this, "lblItemName"};
  platform::ui::TextBox txtItemName{this, "txtItemName"};
  platform::ui::Label lblItemWidth{this, "lblItemWidth"};
  platform::ui::TextBox txtItemWidth{this, "txtItemWidth"};
  platform::ui::Label lblDisplayWidth{this, "lblDisplayWidth"};
  platform::ui::TextBox txtDisplayWidth{this, "txtDisplayWidth"};
  platform::ui::Label lblDecimals{this, "lblDecimals"};
  platform::ui::TextBox txtDecimals{this, "txtDecimals"};

  // The item list (one definition per item, without ";").
  const std::vector<std::string>& Items() const { return items_; }

 protected:
  bool CheckField(GridColumn column) override;
  bool CheckCells(GridColumn column, int firstRow, int lastRow, std::string& text, bool refill) override;
  void ShowRowInDialog(const TextList& cells) override;
  std::optional<TextList> RowForDataset(const std::string& path, bool first) override;
  void OnLoadValues() override;
  void OnBeforeRowsRead() override;
  std::optional<TableRow> TableRowScript(const TextList& cells) override;
  std::optional<TextList> CellsFromSavedRow(const std::string& workspaceLine, const std::string& script) override;

 private:
  char TypeLetter() const;
  void ChooseType(int option);
  void SetDecimalState();
  void InsertNewItem();
  void RemoveItem();
  void ShowCurrentItem();
  void ShowItem(int position);
  void StoreCurrentItem();
  bool CheckItemFields();
  bool NameTaken(const std::string& name, int exceptPosition) const;
  std::string FreeName(std::string name, int exceptPosition) const;
  void MoveScroll(int position);
  void UpdateCount();
  void WriteItemsToGrid();

  std::vector<std::string> items_;
  int lastShown_ = 0;
  bool moving_ = false;   // the form moves the scroll bar: no check, no store
  bool showing_ = false;  // the fields are being filled from an item
  std::vector<platform::ui::TextBox*> itemFields_;
  std::vector<std::string> itemChecked_;
};

}  // namespace bkedit
