#pragma once
// frmDropFeatures: runs "DropFeatures" once per row: a feature class of a
// coverage loses its attributes, or its attributes and geometry. Which of the
// two a class allows depends on what else the coverage holds.

#include <string>

#include "bkedit/framework/BatchToolForm.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Lists.h"

namespace bkedit {

class frmDropFeatures : public BatchToolForm {
 public:
  frmDropFeatures();

  // The grid's columns after the input's (kInputColumn), in their order.
  static constexpr GridColumn kClassColumn = NextColumn(kInputColumn);
  static constexpr GridColumn kAppliesToColumn = NextColumn(kClassColumn);

  // The class entries of a coverage, in the tool's order; also sets the
  // coverage flags. Without firstOnly the list is refilled with them and its
  // first entry chosen. Returns the first entry, or "".
  std::string ListFeatureClasses(const std::string& coveragePath, bool firstOnly);
  // Enables and chooses the options the class entry allows.
  void UpdateDeleteOptions(const std::string& entry);

  platform::ui::Label lblInCov{this, "lblInCov"};
  platform::ui::TextBox txtInCov{this, "txtInCov"};
  platform::ui::CommandButton cmdGetInCov{this, "cmdGetInCov"};
  platform::ui::Label lblFeatures{this, "lblFeatures"};
  platform::ui::ComboBox cboFeatures{this, "cboFeatures"};
  platform::ui::Frame fraApplies{this, "fraApplies"};
  platform::ui::Label lblApplies{this, "lblApplies"};
  platform::ui::ControlArray<platform::ui::OptionButton> optApplies{this, "optApplies", 2};

 protected:
  bool CheckField(GridColumn column) override;
  bool CheckCells(GridColumn column, int firstRow, int lastRow, std::string& text, bool refill) override;
  void ShowRowInDialog(const TextList& cells) override;
  std::optional<TextList> RowForDataset(const std::string& path, bool first) override;
  void OnDropFiles(const TextList& files) override;
  bool RowCommand(int row, std::string& arguments, std::string& followUp) override;
  void OnRowLoaded(TextList& cells) override;
  void OnParametersResized(double w) override;
  bool ConfirmRun(const TextList& arguments) override;

 private:
  std::string ChoiceText(int option) const;
  void WarnNoClass(const std::string& path);
  void OnFeaturesClick();
  void OnAppliesClick(int index);

  TextList classes_;  // the class entries of the coverage last examined
  bool hasPolygons_ = false, hasRegions_ = false, hasRoutes_ = false, hasArcTable_ = false, hasNodeTable_ = false;
};

}  // namespace bkedit
