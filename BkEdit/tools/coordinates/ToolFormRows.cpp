/*
 * Lays out the batch tool forms' dataset rows and reads which dataset a drag-and-drop onto a
 * dataset box delivers.
 */
#include "ToolFormRows.h"

#include "bkedit/framework/BatchToolFormServices.h"
#include "bkedit/framework/CatalogSelection.h"

namespace bkedit {

namespace ui = platform::ui;

void LayDatasetRow(ui::Label& label, const char* caption, TextId text, ui::TextBox& box, ui::CommandButton& browse,
                   double top, double boxWidth) {
  // The label sits 30 twips below the box's top, so its text lines up with the box's text. With
  // the default width of 3540, the browse button's left is 1620 + 3540 + 60 = 5220.
  Lay(label, caption, text, 120, top + 30, 1455, 255);
  box.Move(1620, top, boxWidth, 315);
  browse.Move(1620 + boxWidth + 60, top, 330, 315);
  browse.SetStyle(1);
}

std::optional<DroppedDataset> FirstDroppedDataset(ui::DataObject& data, const std::string& kinds) {
  // Catalog names take precedence over plain files. If the drop carries names but none is of the
  // kinds, the result is empty even when files are also present.
  long format = ui::RegisterClipboardFormat("Varnell Names");
  if (data.GetFormat(format)) {
    Ptr<IDispatch> names = GetInputCatalogObject(data, format);
    auto kept = Routines().FilterNames(names, kinds);
    if (!kept || kept->Count() <= 0) return std::nullopt;
    // The filtered collection is indexed from 1.
    Ptr<IDispatch> first = kept->Item(1).ToObject();
    return DroppedDataset{GetCatalogObjectPath(first), false};
  }
  if (data.Files().empty()) return std::nullopt;
  return DroppedDataset{data.Files().front(), true};
}

}  // namespace bkedit
