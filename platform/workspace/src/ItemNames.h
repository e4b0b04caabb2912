#pragma once
// The check that an item's name is its table's once, shared by the reader of
// a table's head (Item.cpp) and a table made from items (Table.cpp).

#include <span>
#include <string>
#include <unordered_set>

#include "platform/workspace/Item.h"

namespace platform::workspace {

// An item's name is a table's once, whatever the case of its letters: the
// rule of the reader and of a table made from items. `earlier` are the items
// before it; WorkspaceError "item x defined twice" otherwise. Among a few
// items the names are compared in turn (vmacnames::SameItemName); beyond
// them `keys` keeps the case-folded keys of the earlier ones (start it
// empty and pass it for every item of the table).
void CheckNameOnce(std::unordered_set<std::string>& keys, std::span<const Item> earlier, const Item& item);

}  // namespace platform::workspace
