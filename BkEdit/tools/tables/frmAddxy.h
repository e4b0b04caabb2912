#pragma once
// frmAddxy: runs "ADDXY" once per row: the coordinates of a coverage's point
// or node features become the items X-COORD and Y-COORD of their attribute
// table. The class list holds only the point and node classes the coverage
// offers.

#include <string>

#include "bkedit/framework/CoverageClassForm.h"

namespace bkedit {

class frmAddxy : public CoverageClassForm {
 public:
  frmAddxy();

  // The grid's columns after the input's (kInputColumn), in their order.
  static constexpr GridColumn kFeatureClassColumn = NextColumn(kInputColumn);

  // The coverage's point or node class ("Point" before "Node"). firstOnly:
  // returns it and leaves the form alone; otherwise the list gets it, chosen,
  // and "" is returned. A coverage with neither is refused with a message.
  std::string AssignFeatures(const std::string& coveragePath, bool firstOnly);

 protected:
  bool CheckField(GridColumn column) override;
  bool CheckCells(GridColumn column, int firstRow, int lastRow, std::string& text, bool refill) override;
  void ShowRowInDialog(const TextList& cells) override;
  std::optional<TextList> RowForDataset(const std::string& path, bool first) override;
  void OnDropFiles(const TextList& files) override;

 private:
  // The classes found: fill mode fills the list; the first class, or "".
  std::string IdentifyClasses(const std::string& path, bool fill);
  void WarnIfCoordinateItems(const std::string& path);
  void WarnNoClass(const std::string& path);
};

}  // namespace bkedit
