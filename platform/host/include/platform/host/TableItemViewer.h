#pragma once
// The host's item viewer: a modal dialog (frmTableItems) that lists the items
// of an INFO table in a report view, one row per item: its name, width,
// display width, type, decimal places and the column of the record where it
// starts ("redefined" follows for a redefined item). Close (or Esc) closes it.

#include <cstdint>
#include <string>

#include "platform/com/Ptr.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Lists.h"
#include "platform/workspace/Table.h"

namespace platform::host {

class TableItemViewer {
 public:
  // Shows the items of the table (a Windows-form path) in the dialog, titled
  // with the text, or "Items of <table name>" when it is empty. The
  // interpreter object and the two numbers (the tool forms pass 0 and 2) are
  // not used by this host. A table that does not exist or cannot be read is a
  // run-time error of the source "TableItemViewer", for the caller's handler.
  void ShowItems(const com::Ptr<com::IDispatch>& vask, const std::string& text, const std::string& table,
                 int32_t first, int32_t second);
};

class frmTableItems : public platform::ui::Form {
 public:
  frmTableItems();

  platform::ui::Label lblTable{this, "lblTable"};
  platform::ui::ListView lvwItems{this, "lvwItems"};
  platform::ui::CommandButton cmdClose{this, "cmdClose"};

  // Fills the label with the table's path and the list with its items.
  void ShowTable(const std::string& path, const workspace::Table& table);
};

}  // namespace platform::host
