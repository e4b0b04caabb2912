#pragma once
// An in-process server: a shared library whose ServerModule lists its
// classes and type library and answers the four exported entry points.
//
//   static ServerModule module(&kTypeLibrary, {
//       ClassEntry::Of<Counter>(kCounterClassId, "Test.Counter", "Test counter"),
//   });
//   VARNELL_COM_SERVER_EXPORTS(module)
//
// Objects of the server pass &module to Object's constructor, so that the
// library stays loaded while they live.

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/com/Guid.h"
#include "platform/com/HResult.h"
#include "platform/com/Object.h"
#include "platform/com/TypeInfo.h"

namespace platform::registry {
class Registry;
}

namespace platform::com {

// A creatable class: identifier, ProgID ("" for none), the description
// written as the class key's default value, and the function that makes an
// instance.
struct ClassEntry {
  Guid clsid;
  std::string progId;
  std::string description;
  std::function<Ptr<Object>()> create;

  template <class T>
  static ClassEntry Of(Guid clsid, std::string progId, std::string description) {
    return ClassEntry{clsid, std::move(progId), std::move(description),
                      [] { return Ptr<Object>(Make<T>()); }};
  }
};

// A value of the registry: its key, its name ("" for the key's default)
// and its text.
struct RegistryText {
  std::string key, name, value;
};

// The standard keys of an in-process server class in file `file`, as
// RegisterClass writes them (keys under HKEY_CLASSES_ROOT):
//   CLSID\{clsid}                     "" = description
//   CLSID\{clsid}\InprocServer32      "" = file, "ThreadingModel" = "Apartment"
//   CLSID\{clsid}\ProgID              "" = ProgID
//   CLSID\{clsid}\TypeLib             "" = {libid}          (when `libid` is set)
//   <ProgID>                          "" = description
//   <ProgID>\CLSID                    "" = {clsid}
std::vector<RegistryText> ClassRegistration(const ClassEntry& entry, const std::filesystem::path& file,
                                            const Guid& libid = {});

// Writes ClassRegistration. kSelfRegClass when the registry cannot be
// written.
HResult RegisterClass(platform::registry::Registry& registry, const ClassEntry& entry,
                      const std::filesystem::path& file, const Guid& libid = {});
// Deletes the CLSID\{clsid} and <ProgID> key trees. kSelfRegClass on failure;
// keys that do not exist are no failure.
HResult UnregisterClass(platform::registry::Registry& registry, const ClassEntry& entry);

class ServerModule {
 public:
  ServerModule(const TypeLibrary* typeLibrary, std::vector<ClassEntry> classes);
  ServerModule(const ServerModule&) = delete;
  ServerModule& operator=(const ServerModule&) = delete;

  const TypeLibrary* typeLibrary() const { return typeLibrary_; }
  const std::vector<ClassEntry>& classes() const { return classes_; }

  // Objects, class factories and LockServer hold locks; the library may be
  // unloaded only while there is none.
  void Lock() noexcept;
  void Unlock() noexcept;
  long LockCount() const noexcept;

  // The entry points.
  // A class factory for `clsid` (kClassNotAvailable for another class).
  HResult GetClassObject(const Guid& clsid, const Guid& iid, void** out) noexcept;
  // kOk while no lock is held, else kFalse.
  HResult CanUnloadNow() const noexcept;
  // The type library (kSelfRegTypeLib on failure), then every class
  // (kSelfRegClass), into the default registry, naming this module's file.
  HResult RegisterServer() noexcept;
  // The reverse, in the same order and with the same codes.
  HResult UnregisterServer() noexcept;

  // The file of the library (or program) this module lives in.
  std::filesystem::path File() const;

 private:
  const TypeLibrary* typeLibrary_;
  std::vector<ClassEntry> classes_;
  std::atomic<long> locks_{0};
};

// A class factory for one class entry; holds a lock on `module` (if any)
// while it lives.
Ptr<IClassFactory> MakeClassFactory(ClassEntry entry, ServerModule* module);

// The entry points' types, as a client finds them in a loaded library.
extern "C" {
using DllGetClassObjectFunction = HResult (*)(const Guid* clsid, const Guid* iid, void** out);
using DllCanUnloadNowFunction = HResult (*)();
using DllRegisterServerFunction = HResult (*)();
using DllUnregisterServerFunction = HResult (*)();
}

}  // namespace platform::com

// Defines the four exported entry points of a server library over `module`.
#define VARNELL_COM_SERVER_EXPORTS(module)                                              \
  extern "C" ::platform::com::HResult DllGetClassObject(                                \
      const ::platform::com::Guid* clsid, const ::platform::com::Guid* iid, void** out) { \
    if (!clsid || !iid || !out) return ::platform::com::kPointer;                       \
    return (module).GetClassObject(*clsid, *iid, out);                                  \
  }                                                                                     \
  extern "C" ::platform::com::HResult DllCanUnloadNow() { return (module).CanUnloadNow(); } \
  extern "C" ::platform::com::HResult DllRegisterServer() {                             \
    return (module).RegisterServer();                                                   \
  }                                                                                     \
  extern "C" ::platform::com::HResult DllUnregisterServer() {                           \
    return (module).UnregisterServer();                                                 \
  }
