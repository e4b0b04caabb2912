#pragma once
// The automation face of the batch grid (ctlBatch::Object()) and the list
// object its members hand out.

#include <string>
#include <vector>

#include "platform/com/Call.h"
#include "platform/com/Object.h"

namespace platform::batchgrid {

class ctlBatch;
using TextList = std::vector<std::string>;

// Dispatch ids of the grid's members. Those reached by id are the control's
// published ids; the members called only by name have ids of their own.
enum BatchGridDispId : com::DispId {
  kDispRows = 0x68030003,
  kDispCurrentColumn = 0x68030004,
  kDispCurrentRow = 0x68030005,
  kDispToolname = 0x68030008,
  kDispDefvalues = 0x68030009,
  kDispColcaptions = 0x6803000B,
  kDispColcount = 0x6803000C,
  kDispLastSelectedRow = 0x6803000D,
  kDispFirstSelectedRow = 0x6803000E,
  kDispLastSelectedColumn = 0x6803000F,
  kDispFirstSelectedColumn = 0x68030010,
  kDispPendingCount = 0x68030031,
  kDispSelectRow = 0x6003001F,
  kDispHighlightRange = 0x60030020,
  kDispGetRowValues = 0x60030021,
  kDispAddRow = 0x60030022,
  kDispSetCurrentCell = 0x60030024,
  kDispRowCount = 0x60030025,
  kDispGetNewRowValues = 0x60030026,
  kDispSetCell = 0x60030027,
  kDispGetCell = 0x60030028,
  kDispInitGrid = 0x6003002A,
  kDispGetAllArguments = 0x6003002D,
  kDispGetRowArguments = 0x6003002E,
  kDispCheckOutputColumn = 0x60030030,
  // Called by name.
  kDispColCountByName = 0x60040001,
  kDispColLocks = 0x60040002,
  kDispGetLastRow = 0x60040003,
  kDispGetDefValColl = 0x60040004,
  kDispGetSelectedRowText = 0x60040005,
  kDispSetCellValue = 0x60040006,
  kDispHighLightCells = 0x60040007,
  kDispHighLightRow = 0x60040008,
  kDispReturnCmdsCollection = 0x60040009,
  kDispGridCanInitialize = 0x6004000A,
  kDispColwidth = 0x6004000B,
  kDispColrequired = 0x6004000C,
  // Standard control properties.
  kDispVisible = 0x60050001,
  kDispLeft = 0x60050002,
  kDispTop = 0x60050003,
  kDispWidth = 0x60050004,
  kDispHeight = 0x60050005,
};

// A 1-based list of texts (class name "Collection": Item 0, Add 1, Count 2,
// Remove 3), as the grid's list members return them.
class TextCollection : public com::Object {
 public:
  explicit TextCollection(TextList items);
  static const com::MemberTable& Members();
  const TextList& Items() const { return items_; }

 private:
  TextList items_;
};

com::Ptr<com::IDispatch> MakeTextCollection(TextList items);
// The texts of any collection with Count and Item (1-based); empty for nothing.
TextList TextsOf(const com::Ptr<com::IDispatch>& collection);

// Forwards calls to its grid; once the grid is gone every call is run-time
// error 424.
class BatchGridObject : public com::Object {
 public:
  explicit BatchGridObject(ctlBatch* grid);
  static const com::MemberTable& Members();
  ctlBatch& Grid();
  void Detach() noexcept { grid_ = nullptr; }

 private:
  ctlBatch* grid_;
};

}  // namespace platform::batchgrid
