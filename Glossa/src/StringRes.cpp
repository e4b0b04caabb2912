// The StringRes class and the library's server module and entry points.

#include "glossa/StringRes.h"

#include "glossa/StringTable.h"
#include "platform/com/Server.h"
#include "platform/com/TypeInfo.h"

namespace glossa {

namespace com = platform::com;

namespace {

// Describes one dispatch interface, _StringRes, whose single method GetString takes "id", and one
// class, StringRes, that implements it. This dispatch id must equal the one in Members below.
com::TypeLibrary MakeTypeLibrary() {
  com::TypeLibrary library;
  library.libid = kLibraryId;
  library.name = "Glossa";
  library.helpString = "Glossa";
  library.interfaces = {com::InterfaceInfo{
      kStringResInterfaceId,
      "_StringRes",
      true,
      "",
      0,
      {{kGetStringDispId, "GetString", com::CallKind::Method, {"id"}, "", 0}}}};
  library.classes = {{kStringResClassId, "StringRes", "", kStringResInterfaceId, true}};
  return library;
}

// The library is built once on first use and shared by Module.
const com::TypeLibrary& TypeLibrary() {
  static const com::TypeLibrary library = MakeTypeLibrary();
  return library;
}

// Created on first call, the module registers StringRes under kStringResClassId with the name
// "Glossa.StringRes".
com::ServerModule& Module() {
  static com::ServerModule module(
      &TypeLibrary(),
      {com::ClassEntry::Of<StringRes>(kStringResClassId, "Glossa.StringRes", "Glossa.StringRes")});
  return module;
}

}  // namespace

StringRes::StringRes() : Object("StringRes", Members(), &Module()) {}

std::string StringRes::GetString(int32_t id) const { return LoadString(id); }

const com::MemberTable& StringRes::Members() {
  static const com::MemberTable table = com::MemberTable::Of<StringRes>({
      {kGetStringDispId, "GetString", com::CallKind::Method, 1, 0,
       [](StringRes& self, com::Arguments& args) -> com::Variant {
         // The single argument is read with Long(0). A number without a text lets LoadString's
         // ResourceNotFound error leave the call.
         return self.GetString(args.Long(0));
       }},
  });
  return table;
}

void* StringRes::FindInterface(const com::Guid& iid) noexcept {
  // Only _StringRes is answered here, as the IDispatch view. Any other id goes to the base Object.
  if (iid == kStringResInterfaceId) return static_cast<com::IDispatch*>(this);
  return Object::FindInterface(iid);
}

}  // namespace glossa

VARNELL_COM_SERVER_EXPORTS(glossa::Module())
