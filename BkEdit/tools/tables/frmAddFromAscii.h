#pragma once
// frmAddFromAscii: appends the records of comma-separated text files to INFO
// tables, one row per run: the table and the text file. Each file is checked
// against its table's items before it is accepted; each row runs the table
// manager's "Add from" on its table.

#include <string>

#include "bkedit/framework/BatchToolForm.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"

namespace bkedit {

class frmAddFromAscii : public BatchToolForm {
 public:
  frmAddFromAscii();

  // The grid's columns after the input's (kInputColumn), in their order.
  static constexpr GridColumn kFileColumn = NextColumn(kInputColumn);

  platform::ui::Label lblINFO{this, "lblINFO"};
  platform::ui::TextBox txtINFO{this, "txtINFO"};
  platform::ui::CommandButton cmdGetINFO{this, "cmdGetINFO"};
  platform::ui::Label lblAscii{this, "lblAscii"};
  platform::ui::TextBox txtAscii{this, "txtAscii"};
  platform::ui::CommandButton cmdGetAscii{this, "cmdGetAscii"};
  platform::ui::CommonDialog CommonDialog1{this, "CommonDialog1"};

  // Runs the check of a text file against a table and shows why a file is
  // refused; true when it is refused.
  static bool ReportAsciiCheck(const std::string& table, const std::string& file);

 protected:
  bool CheckField(GridColumn column) override;
  bool CheckCells(GridColumn column, int firstRow, int lastRow, std::string& text, bool refill) override;
  void ShowRowInDialog(const TextList& cells) override;
  std::optional<TextList> RowForDataset(const std::string& path, bool first) override;
  std::optional<TableRow> TableRowScript(const TextList& cells) override;
  std::optional<TextList> CellsFromSavedRow(const std::string& workspaceLine, const std::string& script) override;
  int32_t RunTables(TablesJob& job, const std::vector<TextList>& rows) override;
  void OnDropFiles(const TextList& files) override;

 private:
  void WarnIfAttributeTable(const std::string& table);
  void BrowseAscii();
  bool WarnIfReadOnly(const std::string& table);
  void OnAsciiDrop(platform::ui::DataObject& data, int& effect);

  std::string acceptedTable_;  // the table the file field was last checked for
};

}  // namespace bkedit
