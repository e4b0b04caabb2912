#pragma once
// frmVmac: runs the user's Vmac scripts in the interpreter ("&RUN <script>"),
// one script per row. The form shows itself from VaskInit.

#include <string>

#include "bkedit/framework/BatchToolForm.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"

namespace bkedit {

class frmVmac : public BatchToolForm {
 public:
  frmVmac();

  // Script paths from the host: the first in the field, the others as rows.
  void PrePopulateTool(const TextList& scripts);

  platform::ui::Label lblInVmac{this, "lblInVmac"};
  platform::ui::TextBox txtInVmac{this, "txtInVmac"};
  platform::ui::CommandButton cmdGetInVmac{this, "cmdGetInVmac"};
  platform::ui::CommonDialog cdlVmac{this, "cdlVmac"};

 protected:
  bool CheckField(GridColumn column) override;
  bool CheckCells(GridColumn column, int firstRow, int lastRow, std::string& text, bool refill) override;
  void ShowRowInDialog(const TextList& cells) override;
  std::optional<TextList> RowForDataset(const std::string& path, bool first) override;
  std::optional<TextList> RowForFile(const std::string& path, bool first) override;
  bool LoadScriptRows(const std::string& file) override;

 private:
  void OnBrowseScript();
  // Why the script cannot run as it stands (bytes that are not UTF-8 text),
  // in the engine's words; nothing when it can, or when it cannot be read
  // (the file check says so).
  static std::optional<std::string> ScriptProblem(const std::string& script);
};

// The script path with ".vmac" added unless it already ends in it (letter
// case ignored); blank text stays blank.
std::string WithVmacExtension(const std::string& path);

}  // namespace bkedit
