/*
 * A string list exposed through late binding: the member table maps each dispatch id to a lambda
 * calling Count, Item, Add or Clear. One class entry serves both the exported in-process server
 * module and RegisterVaskStrings, so either way the object is made with the same class id and
 * name. StringArrayOf lets the server reach a list's vector directly, bypassing dispatch calls.
 */
#include "platform/strings/VaskStrings.h"

#include <utility>

#include "platform/com/Creation.h"
#include "platform/com/DispatchError.h"
#include "platform/com/Server.h"

namespace platform::strings {

using com::Arguments;
using com::Variant;

namespace {

com::ClassEntry VaskStringsEntry() {
  return com::ClassEntry::Of<VaskStrings>(kVaskStringsClassId, "", kVaskStringsClassName);
}

// The library is also an in-process server, so that a process that does not
// load it can create the list through the registry.
com::ServerModule& Module() {
  // Built once, on first use; every VaskStrings points to this module through its constructor.
  static com::ServerModule module(nullptr, {VaskStringsEntry()});
  return module;
}

}  // namespace

VaskStrings::VaskStrings() : Object(kVaskStringsClassName, Members(), &Module()) {}

int32_t VaskStrings::Count() const { return static_cast<int32_t>(strings_.size()); }

const std::string& VaskStrings::Item(int32_t index) const {
  // Negative and too-large indexes raise error code 0 with the class name as source; index 5 of a
  // list of 3 reads "Invalid index 5: the list holds 3 items."
  if (index < 0 || index >= Count()) {
    throw com::DispatchError(0, "Invalid index " + std::to_string(index) + ": the list holds " +
                                    std::to_string(strings_.size()) + " items.",
                             kVaskStringsClassName);
  }
  return strings_[static_cast<size_t>(index)];
}

void VaskStrings::Add(std::string text) { strings_.push_back(std::move(text)); }

void VaskStrings::Clear() { strings_.clear(); }

const com::MemberTable& VaskStrings::Members() {
  using enum com::CallKind;
  // Built once and shared by every object; each lambda reads its arguments through Arguments,
  // starting at 0.
  static const com::MemberTable table = com::MemberTable::Of<VaskStrings>({
      {kDispIdCount, "count", Method | PropertyGet, 0, 0,
       [](VaskStrings& self, Arguments&) -> Variant { return self.Count(); }},
      // The index comes as a 16-bit integer or a single; it is rounded like
      // any conversion to a whole number.
      {kDispIdItem, "item", Method | PropertyGet, 1, 0,
       [](VaskStrings& self, Arguments& args) -> Variant { return self.Item(args.Long(0)); }},
      {kDispIdAdd, "add", Method, 1, 0,
       [](VaskStrings& self, Arguments& args) -> Variant {
         self.Add(args.String(0));
         return {};
       }},
      {kDispIdClear, "clear", Method, 0, 0,
       [](VaskStrings& self, Arguments&) -> Variant {
         self.Clear();
         return {};
       }},
  });
  return table;
}

void* VaskStrings::FindInterface(const com::Guid& iid) noexcept {
  // Its own interface id yields the object's IDispatch view; every other id goes to the base
  // class.
  if (iid == kVaskStringsInterfaceId) return static_cast<com::IDispatch*>(this);
  return Object::FindInterface(iid);
}

std::vector<std::string>* StringArrayOf(com::IDispatch* list) {
  com::Object* object = com::ObjectOf(list);
  // The name is checked first; the dynamic_cast then turns away any other class that reports the
  // same name.
  if (object == nullptr || object->ClassName() != kVaskStringsClassName) return nullptr;
  auto* strings = dynamic_cast<VaskStrings*>(object);
  return strings ? &strings->Strings() : nullptr;
}

void RegisterVaskStrings() { com::RegisterLocalClass(VaskStringsEntry()); }

}  // namespace platform::strings

// Exports the module, so the library can act as an in-process server.
VARNELL_COM_SERVER_EXPORTS(platform::strings::Module())
