/*
 * A one-based list of variants reachable through dispatch, with Item, Add, Count and Remove mapped
 * onto its members. Any index outside 1 to Count raises subscript out of range rather than
 * touching items_.
 */
#include "platform/host/Collection.h"

#include "platform/rt/Error.h"

namespace platform::host {

using com::Arguments;
using com::CallKind;
using com::Variant;

Collection::Collection() : Object("Collection", MemberList()) {}

const com::MemberTable& Collection::MemberList() {
  using enum CallKind;
  static const com::MemberTable table = com::MemberTable::Of<Collection>({
      {0, "Item", Method | PropertyGet, 1, 0,
       [](Collection& self, Arguments& args) -> Variant { return self.Item(args.Long(0)); }},
      {1, "Add", Method, 1, 0,
       [](Collection& self, Arguments& args) -> Variant {
         self.Add(args[0]);
         return {};
       }},
      {2, "Count", Method | PropertyGet, 0, 0,
       [](Collection& self, Arguments&) -> Variant { return self.Count(); }},
      {3, "Remove", Method, 1, 0,
       [](Collection& self, Arguments& args) -> Variant {
         self.Remove(args.Long(0));
         return {};
       }},
  });
  return table;
}

// Index 1 is the first item: with three items, Item(3) reads items_[2], while Item(0) and Item(4)
// raise.
const Variant& Collection::Item(int32_t index) const {
  if (index < 1 || index > Count()) platform::rt::Raise(platform::rt::kSubscriptOutOfRange);
  return items_[index - 1];
}

void Collection::Remove(int32_t index) {
  if (index < 1 || index > Count()) platform::rt::Raise(platform::rt::kSubscriptOutOfRange);
  // Later items move down one place: removing 2 of 4 makes the old third item number 2.
  items_.erase(items_.begin() + (index - 1));
}

com::Ptr<Collection> MakeCollection() { return com::Make<Collection>(); }

Collection* AsCollection(const com::Ptr<com::IDispatch>& object) {
  // Null when the object behind the pointer is not a Collection.
  return dynamic_cast<Collection*>(com::ObjectOf(object.get()));
}

}  // namespace platform::host
