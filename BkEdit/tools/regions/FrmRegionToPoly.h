#pragma once
// FrmRegionToPoly: runs "Regionpoly" on region coverages, one row per run:
// the input coverage, the new output polygon coverage, the region subclass
// and the output INFO table, which the tool requires when the subclass's
// regions overlap and which is optional otherwise.

#include <string>

#include "bkedit/framework/BatchToolForm.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Lists.h"

namespace bkedit {

class FrmRegionToPoly : public BatchToolForm {
 public:
  FrmRegionToPoly();

  // The grid's columns after the input's (kInputColumn), in their order. They are class
  // members, not names at file scope: the unity build compiles several forms
  // as one unit.
  static constexpr GridColumn kOutputColumn = NextColumn(kInputColumn);
  static constexpr GridColumn kSubclassColumn = NextColumn(kOutputColumn);
  static constexpr GridColumn kOutputTableColumn = NextColumn(kSubclassColumn);

  // The region subclasses of a coverage (in capitals, without "region."):
  // with firstOnly the first of them, the form untouched; else the list is
  // refilled and its first entry chosen.
  std::string FillRegionSubclassList(const std::string& coverage, bool firstOnly);
  // A stored subclass name as the list shows it: in capitals when it holds
  // only ASCII, as stored otherwise.
  static std::string SubclassShown(const std::string& stored);
  // The table field and kOutputTableColumn follow the overlap of the chosen subclass:
  // emptied (a table must be given) when its regions overlap, "<optional>"
  // when an empty field is not needed. False when a table is needed and
  // none is given, or the regions could not be read (said in a box).
  bool UpdateOutputTableRequirement();

  platform::ui::Label LblInCov{this, "LblInCov"};
  platform::ui::TextBox txtInCov{this, "txtInCov"};
  platform::ui::CommandButton cmdGetInCov{this, "cmdGetInCov"};
  platform::ui::Label lblSubclass{this, "lblSubclass"};
  platform::ui::ComboBox cboSubclass{this, "cboSubclass"};
  platform::ui::Label LblOutCov{this, "LblOutCov"};
  platform::ui::TextBox TxtOutCov{this, "TxtOutCov"};
  platform::ui::CommandButton cmdGetOutCov{this, "cmdGetOutCov"};
  platform::ui::Label lblOutTable{this, "lblOutTable"};
  platform::ui::TextBox txtOutTable{this, "txtOutTable"};
  platform::ui::CommandButton cmdGetOutTable{this, "cmdGetOutTable"};

 protected:
  bool CheckField(GridColumn column) override;
  bool CheckCells(GridColumn column, int firstRow, int lastRow, std::string& text, bool refill) override;
  void ShowRowInDialog(const TextList& cells) override;
  std::optional<TextList> RowForDataset(const std::string& path, bool first) override;
  bool RewriteArguments(TextList& arguments) override;
  void OnParametersResized(double w) override;

 private:
  // The overlap of a coverage's subclass, or nothing when its regions cannot
  // be read (said in a box).
  std::optional<bool> Overlap(const std::string& coverage, const std::string& subclass);
  bool OutputFolderIsWorkspace(const std::string& output);
  void OnSubclassClick();
  void OnBrowseTable();
};

}  // namespace bkedit
