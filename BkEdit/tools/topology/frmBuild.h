#pragma once
// frmBuild: runs "Build" on coverages, one row per run: the coverage and the
// feature class whose topology is built ("Poly", "Line", "Point", "Node" or
// an annotation subclass such as "Anno.roads").

#include <string>

#include "bkedit/framework/CatalogSelection.h"
#include "bkedit/framework/CoverageClassForm.h"

namespace bkedit {

class frmBuild : public CoverageClassForm {
 public:
  frmBuild();

  // The grid's columns after the input's (kInputColumn), in their order.
  static constexpr GridColumn kFeatureColumn = NextColumn(kInputColumn);

  // The feature classes of a coverage: without firstOnly the list is
  // refilled with them and "" returned; with it the list stays and the
  // coverage's default class is returned.
  std::string AssignFeatures(const std::string& coveragePath, bool firstOnly);

 protected:
  bool CheckField(GridColumn column) override;
  bool CheckCells(GridColumn column, int firstRow, int lastRow, std::string& text, bool refill) override;
  void ShowRowInDialog(const TextList& cells) override;
  std::optional<TextList> RowForDataset(const std::string& path, bool first) override;
  void KeepWhatTheInterpreterPerforms() override;

 private:
  // The coverage's types are asked of `types`, the coverage at `path`.
  TextList FeatureClasses(const std::string& path, CoverageTypes& types);
  static bool PointsWithoutTopology(CoverageTypes& types);
  int DefaultIndex(const std::string& path, CoverageTypes& types);
  void OnFeatureClassClick();
};

}  // namespace bkedit
