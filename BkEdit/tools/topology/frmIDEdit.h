#pragma once
// frmIDEdit: runs "IDEdit" on coverages, one row per run: the coverage and
// one of its feature classes ("Poly", "Line", "Point", "Anno" or
// "Anno.<subclass>").

#include <string>

#include "bkedit/framework/CoverageClassForm.h"

namespace bkedit {

class frmIDEdit : public CoverageClassForm {
 public:
  frmIDEdit();

  // The grid's columns after the input's (kInputColumn), in their order.
  static constexpr GridColumn kFeatureColumn = NextColumn(kInputColumn);

  // The feature classes of a coverage, in list order.
  TextList FeatureClasses(const std::string& coveragePath);

 protected:
  bool CheckField(GridColumn column) override;
  bool CheckCells(GridColumn column, int firstRow, int lastRow, std::string& text, bool refill) override;
  void ShowRowInDialog(const TextList& cells) override;
  std::optional<TextList> RowForDataset(const std::string& path, bool first) override;
  std::optional<TextList> RowForFile(const std::string& path, bool first) override;
  bool CheckClassCells(int firstRow, int lastRow);
  void OnParametersResized(double w) override;

 private:
  // Without firstOnly: refills the list (first entry selected) and gives "";
  // with it: the first class, the list untouched.
  std::string FillFeatureClassList(const std::string& coveragePath, bool firstOnly);
  TextList GetAnnotationSubclasses(const std::string& coveragePath);

  std::string listed_;  // the coverage whose classes the list holds
};

}  // namespace bkedit
