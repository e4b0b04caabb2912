#pragma once
// Collection: the language's 1-based list of values as an automation object
// (Item is the default member, id 0; Add 1; Count 2; Remove 3). The tool
// library passes lists of catalog names in it; the caller owns it.

#include <cstdint>
#include <vector>

#include "platform/com/Object.h"

namespace platform::host {

class Collection : public com::Object {
 public:
  Collection();
  static const com::MemberTable& MemberList();

  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  // Item 1 .. Count; run-time error 9 outside.
  const com::Variant& Item(int32_t index) const;
  void Add(com::Variant item) { items_.push_back(std::move(item)); }
  // Run-time error 9 outside 1 .. Count.
  void Remove(int32_t index);
  void Clear() { items_.clear(); }
  const std::vector<com::Variant>& Items() const { return items_; }

 private:
  std::vector<com::Variant> items_;
};

com::Ptr<Collection> MakeCollection();
// The Collection behind an object reference, or null when it is something else.
Collection* AsCollection(const com::Ptr<com::IDispatch>& object);

}  // namespace platform::host
