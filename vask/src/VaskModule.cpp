// The server module: class factories, type library, string resources and the
// four exported entry points.

#include "VaskModule.h"

#include <string>

#include "BNKi18nInit.h"
#include "Registration.h"
#include "Vask.h"
#include "platform/com/Library.h"
#include "platform/registry/Registry.h"
#include "platform/rt/Error.h"

namespace vask {

namespace com = platform::com;

namespace {

// The server's only resource string, found by id 5010 when Command is entered again while busy.
const platform::strings::ResourceString kStrings[] = {
    {kReentrancyText, "Re-entrancy is not supported in the Command method."},
};

// Every list method has the same shape: two parameters, Arguments and List, and a help context of
// 5000 plus its dispatch id, so GetFile (id 3) gets 5003.
com::MemberInfo ListMember(com::DispId id, const char* name, const char* help) {
  return {id, name, com::CallKind::Method, {"Arguments", "List"}, help,
          static_cast<uint32_t>(5000 + id)};
}

// Built once, on first use, by TypeLibrary() below. The IVask members follow dispatch ids 1 to 14
// in the same order as the dispatch table in Vask::Members().
com::TypeLibrary MakeTypeLibrary() {
  using com::CallKind;
  com::TypeLibrary library;
  library.libid = kLibraryId;
  library.name = "Varnell";
  library.majorVersion = 1;
  library.minorVersion = 0;
  // 0x0409 is the standard locale id of US English.
  library.localeId = 0x0409;
  library.helpString = "Varnell Vask automation server";
  library.helpFile = "tde.hlp";
  library.helpContext = 10001;
  // The members written out in full also use help context 5000 plus id: GetProperty, id 7, gives
  // 5007. IBNKi18nInit has no members.
  library.interfaces = {
      com::InterfaceInfo{
          kIVaskId, "IVask", true, "Dispatch interface for Varnell Vask Automation Server", 5000,
          {
              ListMember(kGetTidevaultDB, "GetTidevaultDB", "Get a list of Tidevault databases."),
              ListMember(kGetCover, "GetCover", "Get a list of Tessaly coverages."),
              ListMember(kGetFile, "GetFile", "Get a list of files."),
              ListMember(kGetGrid, "GetGrid", "Get a list of Tessaly grids."),
              ListMember(kGetItem, "GetItem", "Get a list of Tessaly item."),
              ListMember(kGetLibrary, "GetLibrary", "Get a list of Tessaly libraries."),
              {kGetProperty, "GetProperty", CallKind::Method, {"Property"},
               "Get an Tessaly show property.", 5007},
              ListMember(kGetStack, "GetStack", "Get a list of Tessaly stacks."),
              ListMember(kGetTin, "GetTin", "Get a list of Tessaly tins."),
              ListMember(kGetUnique, "GetUnique", "Get a list of unique Tessaly items."),
              {kGetVariable, "GetVariable", CallKind::Method, {"Variable"},
               "Get an the value of an vmac variable.", 5011},
              {kPushString, "PushString", CallKind::Method, {"String"},
               "Push a string into Tessaly's string buffer.", 5012},
              {kCommand, "Command", CallKind::Method, {"String", "Output"},
               "Execute an Tessaly command.", 5013},
              ListMember(kGetImage, "GetImage", "Get a list of images."),
          }},
      com::InterfaceInfo{kIBNKi18nInitId, "IBNKi18nInit", true, "", 0, {}},
  };
  // Each class names the interface that its FindInterface answers with IDispatch.
  library.classes = {
      {kVaskClassId, "Vask", "Varnell Vask Automation Server", kIVaskId, true},
      {kBNKi18nInitClassId, "BNKi18nInit", "", kIBNKi18nInitId, true},
  };
  return library;
}

}  // namespace

// Function-local statics are built on their first call, so the resources, type library and module
// exist before any entry point uses them, whichever entry point comes first.
const platform::strings::StringResources& Resources() {
  static const platform::strings::StringResources resources{"vask", kStrings};
  return resources;
}

const com::TypeLibrary& TypeLibrary() {
  static const com::TypeLibrary library = MakeTypeLibrary();
  return library;
}

// The module holds the type library and the factories of both classes. The constructors of Vask
// and BNKi18nInit call Lock() on this same object.
com::ServerModule& Module() {
  // The standard registration names each class by its ProgID.
  static com::ServerModule module(
      &TypeLibrary(),
      {com::ClassEntry::Of<Vask>(kVaskClassId, com::kVaskProgId, com::kVaskProgId),
       com::ClassEntry::Of<BNKi18nInit>(kBNKi18nInitClassId, "vask.BNKi18nInit",
                                        "vask.BNKi18nInit")});
  return module;
}

// The folder the server is installed in: the one above its library's folder
// (build/ of build/lib/libvask.so), which holds the interpreter too.
std::filesystem::path InstallFolder() { return Module().File().parent_path().parent_path(); }

// The classes are registered first, and a failure there is returned unchanged before the
// workstation value is touched. Any exception from the registry becomes kSelfRegClass, because no
// exception may leave this noexcept entry point.
com::HResult RegisterServer() noexcept {
  if (com::HResult result = Module().RegisterServer(); com::Failed(result)) return result;
  try {
    RegisterLocalWorkstation(platform::registry::Registry::Default(), InstallFolder());
  } catch (...) {  // boundary: server entry
    com::NoteRegistrationFailure(platform::rt::DescribeCurrentException());
    return com::kSelfRegClass;
  }
  return com::kOk;
}

// Unregistration: the local workstation when it is this installation, the type
// library and the classes, then the class and ProgID key trees once more,
// whatever they hold.
com::HResult UnregisterServer() noexcept {
  // The module's own unregistration decides the result. If it fails, the workstation value and
  // keys are left alone.
  if (com::HResult result = Module().UnregisterServer(); com::Failed(result)) return result;
  try {
    auto& registry = platform::registry::Registry::Default();
    UnregisterLocalWorkstation(registry, InstallFolder());
    const std::string classes = "HKEY_CLASSES_ROOT\\CLSID\\";
    // Without a class root there is nothing left to delete, and the answer is still success.
    if (!registry.KeyExists(classes)) return com::kOk;
    // Whole trees are deleted again, whatever the module's unregistration left in them.
    registry.DeleteKey(classes + kVaskClassId.ToString());
    registry.DeleteKey(classes + kBNKi18nInitClassId.ToString());
    registry.DeleteKey("HKEY_CLASSES_ROOT\\Varnell.Vask");
    registry.DeleteKey("HKEY_CLASSES_ROOT\\Vask.BNKi18nInit");
  } catch (...) {  // boundary: server entry
    // The outcome of these deletions does not change the answer.
  }
  // Success, even when a deletion above threw.
  return com::kOk;
}

}  // namespace vask

extern "C" {

__attribute__((visibility("default"))) platform::com::HResult DllGetClassObject(
    const platform::com::Guid* clsid, const platform::com::Guid* iid, void** out) {
  // Null pointers are rejected before any dereference. Otherwise the module looks up the factory
  // for the class id.
  if (!clsid || !iid || !out) return platform::com::kPointer;
  return vask::Module().GetClassObject(*clsid, *iid, out);
}

__attribute__((visibility("default"))) platform::com::HResult DllCanUnloadNow() {
  // The module alone decides whether the library may be unloaded.
  return vask::Module().CanUnloadNow();
}

__attribute__((visibility("default"))) platform::com::HResult DllRegisterServer() {
  // The exported names only forward. The work and the exception handling live in
  // vask::RegisterServer and vask::UnregisterServer.
  return vask::RegisterServer();
}

__attribute__((visibility("default"))) platform::com::HResult DllUnregisterServer() {
  return vask::UnregisterServer();
}

}  // extern "C"
