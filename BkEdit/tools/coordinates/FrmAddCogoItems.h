#pragma once
// FrmAddCogoItems: runs "AddCogoAtt", one row per line coverage, which
// gets the COGO items in its arc attribute table. A coverage that holds them
// already is refused everywhere.

#include <string>

#include "bkedit/framework/BatchToolForm.h"
#include "platform/ui/Controls.h"

namespace bkedit {

class FrmAddCogoItems : public BatchToolForm {
 public:
  FrmAddCogoItems();

  platform::ui::Label lblInCov{this, "lblInCov"};
  platform::ui::TextBox txtInCov{this, "txtInCov"};
  platform::ui::CommandButton cmdGetInCov{this, "cmdGetInCov"};

  // The one box that names the dropped files this form could not use: no
  // coverages (A), no line coverages (B), coverages with COGO items (C).
  static std::string DropReport(const TextList& a, const TextList& b, const TextList& c);

 protected:
  bool CheckField(GridColumn column) override;
  bool CheckCells(GridColumn column, int firstRow, int lastRow, std::string& text, bool refill) override;
  void ShowRowInDialog(const TextList& cells) override;
  std::optional<TextList> RowForDataset(const std::string& path, bool first) override;
  void OnDropFiles(const TextList& files) override;

 private:
  void WarnCogo(const std::string& name);
  bool RefuseCogo(const std::string& name);
};

}  // namespace bkedit
