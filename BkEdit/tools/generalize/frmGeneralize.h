#pragma once
// frmGeneralize: runs "Generalize" once per row on a line coverage: its lines
// simplified within a weed tolerance by removing points or curves, with an
// optional check of the output lines. The output defaults to the input; a run
// that changes a coverage in place is confirmed first and locks it for writing.

#include <optional>
#include <string>

#include "bkedit/framework/BatchToolForm.h"
#include "platform/ui/Controls.h"

namespace bkedit {

class frmGeneralize : public BatchToolForm {
 public:
  frmGeneralize();

  // The batch grid's columns, in their order.
  static constexpr GridColumn kOutputColumn = NextColumn(kInputColumn);
  static constexpr GridColumn kWeedToleranceColumn = NextColumn(kOutputColumn);
  static constexpr GridColumn kSimplificationColumn = NextColumn(kWeedToleranceColumn);
  static constexpr GridColumn kCheckErrorsColumn = NextColumn(kSimplificationColumn);

  platform::ui::Label lblInCov{this, "lblInCov"};
  platform::ui::TextBox txtInCov{this, "txtInCov"};
  platform::ui::CommandButton cmdGetInCov{this, "cmdGetInCov"};
  platform::ui::Label lblWeed{this, "lblWeed"};
  platform::ui::TextBox txtWeed{this, "txtWeed"};
  platform::ui::ControlArray<platform::ui::Label> lblUnits{this, "lblUnits", 1};
  platform::ui::Label lblSimple{this, "lblSimple"};
  platform::ui::ControlArray<platform::ui::OptionButton> optSimple{this, "optSimple", 2};
  platform::ui::CheckBox chkError{this, "chkError"};
  platform::ui::Label lblOutCov{this, "lblOutCov"};
  platform::ui::TextBox txtOutCov{this, "txtOutCov"};
  platform::ui::CommandButton cmdGetOutCov{this, "cmdGetOutCov"};

 protected:
  bool CheckField(GridColumn column) override;
  bool CheckCells(GridColumn column, int firstRow, int lastRow, std::string& text, bool refill) override;
  void ShowRowInDialog(const TextList& cells) override;
  std::optional<TextList> RowForDataset(const std::string& path, bool first) override;
  void RewriteLocks(TextList& locks, const TextList& arguments) override;
  bool ConfirmRun(const TextList& arguments) override;
  void OnFieldKeyPress(GridColumn column, int keyAscii) override;
  void OnParametersResized(double w) override;
  // "Remove curves" is offered only when the interpreter in use performs it
  // (the embedded engine removes points only): otherwise it stays disabled,
  // its tip saying why, whatever enables the parameters.
  void KeepWhatTheInterpreterPerforms() override;
  void OnParametersEnabled() override;

 private:
  bool curvesPerformed_ = true;
  std::string MethodWord() const { return optSimple[0].Value() ? "Pointremove" : "Bendsimplify"; }
  std::string CheckWord() const { return chkError.Value() == platform::ui::vbChecked ? "ErrorCheck" : "NoErrorCheck"; }
  void SetUnits(const std::string& path);
  // Why the engine would not generalize the coverage in place (one with
  // polygons), in its words; nothing when it would.
  static std::optional<std::string> InPlaceProblem(const std::string& coverage);
  // The coverage may be offered as its own output: the engine generalizes it
  // in place, and it may be written.
  static bool GeneralizesInPlace(const std::string& coverage);

  bool checkingInput_ = false;
  std::string lastGoodOutput_;  // the output as it last passed its check
};

}  // namespace bkedit
