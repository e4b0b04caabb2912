/*
 * Declares the Clean form. Its column constants chain from kInputColumn in grid order, and its
 * public controls are the dialog's fields. The protected overrides are the hooks the batch
 * framework calls to check fields and cells, build rows, adjust locks and confirm runs. The
 * private helpers share the reading of a coverage, and checkingInput_ links the input check in
 * CheckField to the key-press handler.
 */
#pragma once
// frmClean: runs "Clean" on line and polygon coverages, one row per run:
// input coverage, output coverage (the input itself by default), dangle
// length, fuzzy tolerance and the feature class ("Poly" or "Line").

#include <string>

#include "bkedit/framework/BatchToolForm.h"
#include "platform/ui/Controls.h"

namespace bkedit {

class frmClean : public BatchToolForm {
 public:
  frmClean();

  // The grid's columns after the input's (kInputColumn), in their order.
  static constexpr GridColumn kOutputColumn = NextColumn(kInputColumn);
  static constexpr GridColumn kDangleColumn = NextColumn(kOutputColumn);
  static constexpr GridColumn kFuzzyColumn = NextColumn(kDangleColumn);
  static constexpr GridColumn kFeatureClassColumn = NextColumn(kFuzzyColumn);

  platform::ui::Label lblInCov{this, "lblInCov"};
  platform::ui::TextBox txtInCov{this, "txtInCov"};
  platform::ui::CommandButton cmdGetInCov{this, "cmdGetInCov"};
  platform::ui::Label lblOutCov{this, "lblOutCov"};
  platform::ui::TextBox txtOutCov{this, "txtOutCov"};
  platform::ui::CommandButton cmdGetOutCov{this, "cmdGetOutCov"};
  platform::ui::Label lblDangle{this, "lblDangle"};
  platform::ui::TextBox txtDangle{this, "txtDangle"};
  platform::ui::Label lblFuzzy{this, "lblFuzzy"};
  platform::ui::TextBox txtFuzzy{this, "txtFuzzy"};
  // Index 0 shows the units beside the dangle box and index 1 beside the fuzzy box.
  platform::ui::ControlArray<platform::ui::Label> lblUnits{this, "lblUnits", 2};
  platform::ui::Label lblFeatureClass{this, "lblFeatureClass"};
  platform::ui::Frame fraFeatureClass{this, "fraFeatureClass"};
  // Index 0 stands for Poly and index 1 for Line; FeatureClassWord reads only index 0 and treats
  // anything else as Line.
  platform::ui::ControlArray<platform::ui::OptionButton> optFeatureClass{this, "optFeatureClass", 2};

 protected:
  bool CheckField(GridColumn column) override;
  bool CheckCells(GridColumn column, int firstRow, int lastRow, std::string& text, bool refill) override;
  void ShowRowInDialog(const TextList& cells) override;
  std::optional<TextList> RowForDataset(const std::string& path, bool first) override;
  void RewriteLocks(TextList& locks, const TextList& arguments) override;
  bool ConfirmRun(const TextList& arguments) override;
  void OnOutputBrowsed() override;
  void OnFieldKeyPress(GridColumn column, int keyAscii) override;
  void OnParametersResized(double w) override;

 private:
  bool CheckInput();
  bool IsPointOnly(const std::string& path);
  std::string FeatureClassWord() const;
  // Returns an empty text when the stored value is not one the tool takes.
  std::string Tolerance(const std::string& path, StoredTolerance tolerance);
  void SetUnits(const std::string& path);

  // Set only while CheckField checks the input; during that time key presses on the input do not
  // clear the units.
  bool checkingInput_ = false;
};

}  // namespace bkedit
