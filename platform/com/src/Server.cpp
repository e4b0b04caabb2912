/*
 * Server side of object creation. A ServerModule holds a library's class entries and an optional
 * type library, and hands out a new ClassFactory on each request. It counts the locks that
 * objects, factories and LockServer hold, and CanUnloadNow answers kOk only when that count is
 * zero. Registration writes the type library and class keys into the default registry inside one
 * Batch, committed only after every write has succeeded. Failures are recorded with
 * NoteRegistrationFailure and returned as self-registration codes, and no exception leaves these
 * entry points.
 */
#include "platform/com/Server.h"

#include <dlfcn.h>

#include <exception>

#include "ClassNames.h"
#include "platform/com/Library.h"
#include "platform/registry/Registry.h"
#include "platform/rt/Error.h"

namespace platform::com {

namespace {

class ClassFactory final : public IClassFactory {
 public:
  // The factory holds a module lock while it exists, so the library does not report that it can
  // unload between GetClassObject and CreateInstance.
  ClassFactory(ClassEntry entry, ServerModule* module)
      : entry_(std::move(entry)), module_(module) {
    if (module_) module_->Lock();
  }

  HResult QueryInterface(const Guid& iid, void** out) noexcept override {
    if (!out) return kPointer;
    // Answers only for IUnknown and IClassFactory, both through the same pointer.
    if (iid == IUnknown::kIid || iid == IClassFactory::kIid) {
      AddRef();
      *out = static_cast<IClassFactory*>(this);
      return kOk;
    }
    *out = nullptr;
    return kNoInterface;
  }
  uint32_t AddRef() noexcept override { return ++refs_; }
  uint32_t Release() noexcept override {
    uint32_t left = --refs_;
    if (left == 0) delete this;
    return left;
  }

  // A null result from create gives kFail; otherwise QueryInterface adds the reference handed back
  // through out.
  HResult CreateInstance(const Guid& iid, void** out) noexcept override {
    if (!out) return kPointer;
    *out = nullptr;
    try {
      Ptr<Object> object = entry_.create();
      if (!object) return kFail;
      return object->QueryInterface(iid, out);
    } catch (...) {  // boundary: server entry
      return kFail;
    }
  }

  // Without a module there is no count to change, but the call still succeeds.
  HResult LockServer(bool lock) noexcept override {
    if (module_) lock ? module_->Lock() : module_->Unlock();
    return kOk;
  }

 private:
  // Private, so only Release can delete the factory.
  ~ClassFactory() {
    if (module_) module_->Unlock();
  }

  std::atomic<uint32_t> refs_{0};
  ClassEntry entry_;
  ServerModule* module_;
};

}  // namespace

// Worked example: a class with a ProgID and a type library gives seven values (the description,
// the InprocServer32 path, ThreadingModel, ProgID, the ProgID's description, ProgID\CLSID and
// TypeLib). A class with no ProgID and a null libid gives three.
std::vector<RegistryText> ClassRegistration(const ClassEntry& entry, const std::filesystem::path& file,
                                            const Guid& libid) {
  const std::string clsid = entry.clsid.ToString();
  const std::string key = detail::kClassesRoot + "CLSID\\" + clsid;
  std::vector<RegistryText> values = {
      {key, "", entry.description},
      {key + "\\InprocServer32", "", file.string()},
      {key + "\\InprocServer32", "ThreadingModel", "Apartment"},
  };
  if (!entry.progId.empty()) {
    values.push_back({key + "\\ProgID", "", entry.progId});
    values.push_back({detail::kClassesRoot + entry.progId, "", entry.description});
    values.push_back({detail::kClassesRoot + entry.progId + "\\CLSID", "", clsid});
  }
  if (!libid.IsNull()) values.push_back({key + "\\TypeLib", "", libid.ToString()});
  return values;
}

HResult RegisterClass(platform::registry::Registry& registry, const ClassEntry& entry,
                      const std::filesystem::path& file, const Guid& libid) {
  try {
    // Values are written in list order, and the first refusal stops the loop.
    for (const RegistryText& text : ClassRegistration(entry, file, libid))
      registry.SetString(text.key, text.name, text.value);
    return kOk;
  } catch (const platform::rt::Error& e) {
    NoteRegistrationFailure(e.what());
    return kSelfRegClass;  // the registry or the identifier refused
  }
}

HResult UnregisterClass(platform::registry::Registry& registry, const ClassEntry& entry) {
  try {
    // The ProgID key lies outside the class key, so it is deleted separately.
    registry.DeleteKey(detail::kClassesRoot + "CLSID\\" + entry.clsid.ToString());
    if (!entry.progId.empty()) registry.DeleteKey(detail::kClassesRoot + entry.progId);
    return kOk;
  } catch (const platform::rt::Error& e) {
    NoteRegistrationFailure(e.what());
    return kSelfRegClass;  // the registry or the identifier refused
  }
}

Ptr<IClassFactory> MakeClassFactory(ClassEntry entry, ServerModule* module) {
  return Ptr<IClassFactory>(new ClassFactory(std::move(entry), module));
}

// typeLibrary may be null; the module only points at it and does not own it.
ServerModule::ServerModule(const TypeLibrary* typeLibrary, std::vector<ClassEntry> classes)
    : typeLibrary_(typeLibrary), classes_(std::move(classes)) {}

void ServerModule::Lock() noexcept { ++locks_; }
void ServerModule::Unlock() noexcept { --locks_; }
long ServerModule::LockCount() const noexcept { return locks_; }

// A class that is not in the list gives kClassNotAvailable; a class that is makes a new factory,
// whose reference for the caller comes from QueryInterface.
HResult ServerModule::GetClassObject(const Guid& clsid, const Guid& iid, void** out) noexcept {
  if (!out) return kPointer;
  *out = nullptr;
  for (const ClassEntry& entry : classes_) {
    if (entry.clsid != clsid) continue;
    try {
      Ptr<IClassFactory> factory = MakeClassFactory(entry, this);
      return factory->QueryInterface(iid, out);
    } catch (...) {  // boundary: server entry
      return kFail;
    }
  }
  return kClassNotAvailable;
}

HResult ServerModule::CanUnloadNow() const noexcept { return locks_ == 0 ? kOk : kFalse; }

HResult ServerModule::RegisterServer() noexcept {
  try {
    auto& registry = platform::registry::Registry::Default();
    // One write: a registration stopped half way leaves the registry as it was.
    platform::registry::Registry::Batch batch(registry);
    const std::filesystem::path file = File();
    // Stays default-constructed without a type library, and ClassRegistration checks it with
    // IsNull before writing a TypeLib key.
    Guid libid;
    if (typeLibrary_) {
      // The type library is registered before the classes; any early return skips Commit.
      if (HResult result = RegisterTypeLibrary(registry, *typeLibrary_, file); Failed(result)) {
        return result;
      }
      libid = typeLibrary_->libid;
    }
    for (const ClassEntry& entry : classes_) {
      if (HResult result = RegisterClass(registry, entry, file, libid); Failed(result)) {
        return result;
      }
    }
    batch.Commit();
    return kOk;
  } catch (...) {  // boundary: server entry
    NoteRegistrationFailure(platform::rt::DescribeCurrentException());
    // The code depends on whether a type library exists, not on which step threw.
    return typeLibrary_ ? kSelfRegTypeLib : kSelfRegClass;
  }
}

HResult ServerModule::UnregisterServer() noexcept {
  try {
    auto& registry = platform::registry::Registry::Default();
    // Removal uses the same single batch as registration.
    platform::registry::Registry::Batch batch(registry);
    if (typeLibrary_) {
      if (HResult result = UnregisterTypeLibrary(registry, *typeLibrary_); Failed(result)) {
        return result;
      }
    }
    for (const ClassEntry& entry : classes_) {
      if (HResult result = UnregisterClass(registry, entry); Failed(result)) return result;
    }
    batch.Commit();
    return kOk;
  } catch (...) {  // boundary: server entry
    NoteRegistrationFailure(platform::rt::DescribeCurrentException());
    return typeLibrary_ ? kSelfRegTypeLib : kSelfRegClass;
  }
}

std::filesystem::path ServerModule::File() const {
  Dl_info info{};
  // dladdr maps the module's address to the shared object that contains it; an empty path is
  // returned when none is found.
  if (dladdr(static_cast<const void*>(this), &info) == 0 || !info.dli_fname) return {};
  std::error_code error;
  std::filesystem::path file = std::filesystem::weakly_canonical(info.dli_fname, error);
  // weakly_canonical resolves symbolic links and dot components; on error, the loader's own name
  // is returned unchanged.
  return error ? std::filesystem::path(info.dli_fname) : file;
}

}  // namespace platform::com
