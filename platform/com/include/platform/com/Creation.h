#pragma once
// Class creation by ProgID or class identifier.
//
// A class is looked up first among the classes the program registered
// in-process (stand-ins of the platform, without a library file), then in the
// registry: HKEY_CLASSES_ROOT\<ProgID>\CLSID gives the identifier,
// HKEY_CLASSES_ROOT\CLSID\{...}\InprocServer32 the library (a Linux path, or
// a Windows path mapped through the drive map). The library is loaded once
// and stays loaded until FreeUnusedLibraries finds that DllCanUnloadNow
// allows unloading it.

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/com/Guid.h"
#include "platform/com/Interfaces.h"
#include "platform/com/Ptr.h"
#include "platform/com/Server.h"

namespace platform::com {

// Creates an object from "Varnell.Vask" or "{16F99912-974E-11D0-89E5-080009A874FA}".
// Any failure (class not registered, library that does not load, missing
// entry point, class the library does not make) raises RuntimeError
// kCannotCreateObject whose description names the class and the cause.
Ptr<IDispatch> CreateObject(std::string_view progIdOrClassId);
// The same for a class identifier, asking for interface `iid`.
Ptr<IUnknown> CreateInstance(const Guid& clsid, const Guid& iid = IUnknown::kIid);
template <class T>
Ptr<T> CreateInstance(const Guid& clsid) {
  return CreateInstance(clsid, T::kIid).template As<T>();
}

// The class identifier of a ProgID (case-insensitive), nullopt when unknown.
std::optional<Guid> ClassIdFromProgId(std::string_view progId);

// Makes a class of the program creatable by its identifier and ProgID, ahead
// of the registry. Registering the same identifier again replaces it.
void RegisterLocalClass(ClassEntry entry);
bool UnregisterLocalClass(const Guid& clsid);

// Registers the server library `file` (its DllRegisterServer, in one write of
// the registry), loaded as the classes made from it load it, so that they find
// it loaded. RuntimeError kErrorLoadingLibrary or kEntryPointNotFound when it
// cannot be loaded or does not export the entry point.
HResult RegisterServerLibrary(const std::filesystem::path& file);

// Unloads every loaded server library whose DllCanUnloadNow answers kOk.
void FreeUnusedLibraries();
// The server libraries loaded now.
std::vector<std::filesystem::path> LoadedServerLibraries();

}  // namespace platform::com
