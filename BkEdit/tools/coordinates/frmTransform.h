#pragma once
// frmTransform: runs "Transform" on coverages, one row per run: the input
// coverage, an existing output coverage whose tics give the new coordinates,
// and the kind of transformation ("Affine", "Projective" or "Similarity").

#include <string>

#include "bkedit/framework/BatchToolForm.h"
#include "platform/ui/Controls.h"

namespace bkedit {

class frmTransform : public BatchToolForm {
 public:
  frmTransform();

  // The batch grid's columns, in their order.
  static constexpr GridColumn kOutputColumn = NextColumn(kInputColumn);
  static constexpr GridColumn kTransformationColumn = NextColumn(kOutputColumn);

  platform::ui::Label lblInCov{this, "lblInCov"};
  platform::ui::TextBox txtInCov{this, "txtInCov"};
  platform::ui::CommandButton cmdGetInCov{this, "cmdGetInCov"};
  platform::ui::Label lblOutCov{this, "lblOutCov"};
  platform::ui::TextBox txtOutCov{this, "txtOutCov"};
  platform::ui::CommandButton cmdGetOutCov{this, "cmdGetOutCov"};
  platform::ui::Frame FraTransformation{this, "FraTransformation"};
  platform::ui::ControlArray<platform::ui::OptionButton> optTransformation{this, "optTransformation", 3};
  platform::ui::Label lblTransformation{this, "lblTransformation"};

  // The word of the chosen transformation.
  std::string TransformationWord() const;

 protected:
  bool CheckField(GridColumn column) override;
  bool CheckCells(GridColumn column, int firstRow, int lastRow, std::string& text, bool refill) override;
  void ShowRowInDialog(const TextList& cells) override;
  std::optional<TextList> RowForDataset(const std::string& path, bool first) override;
  void OnDropFiles(const TextList& files) override;
  bool ConfirmRun(const TextList& arguments) override;

 private:
  void OnBrowseExistingOutput();
  void OnOutputDrop(platform::ui::DataObject& data);
};

}  // namespace bkedit
