#include "platform/com/Library.h"

#include <dlfcn.h>

#include <optional>

#include "platform/com/Server.h"
#include "platform/registry/Registry.h"
#include "platform/rt/Error.h"

namespace platform::com {

namespace rt = platform::rt;

ServerLibrary::ServerLibrary(const std::filesystem::path& file)
    : file_(std::filesystem::absolute(file)) {
  // An absolute path, so that the loader never searches its own folders and
  // the library later finds its own file under this name.
  handle_ = dlopen(file_.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* reason = dlerror();
    throw rt::RuntimeError(rt::kErrorLoadingLibrary,
                           "Cannot load library " + file_.string() + ": " +
                               (reason ? reason : "unknown reason"));
  }
}

ServerLibrary::~ServerLibrary() {
  if (handle_) dlclose(handle_);
}

void* ServerLibrary::Symbol(const char* name) const {
  dlerror();
  void* symbol = dlsym(handle_, name);
  if (!symbol) {
    throw rt::RuntimeError(rt::kEntryPointNotFound, "Library " + file_.string() +
                                                    " does not export " + name);
  }
  return symbol;
}

HResult ServerLibrary::GetClassObject(const Guid& clsid, const Guid& iid, void** out) const {
  auto function = reinterpret_cast<DllGetClassObjectFunction>(Symbol("DllGetClassObject"));
  return function(&clsid, &iid, out);
}

HResult ServerLibrary::CanUnloadNow() const {
  return reinterpret_cast<DllCanUnloadNowFunction>(Symbol("DllCanUnloadNow"))();
}

namespace {

// Calls a registration entry point of a library as one change of the
// registry: all it writes reaches the file in one write when it succeeds,
// and nothing when it fails or the process stops on the way. A library that
// writes the registry its own way (no default file) answers for itself.
HResult AsOneWrite(HResult (*entry)()) {
  NoteRegistrationFailure("");
  std::optional<platform::registry::Registry::Batch> batch;
  try {
    batch.emplace(platform::registry::Registry::Default());
  } catch (const platform::registry::RegistryError&) {  // default: optional part
    return entry();
  }
  HResult result = entry();
  if (Failed(result)) return result;
  try {
    batch->Commit();
  } catch (const platform::registry::RegistryError& e) {
    NoteRegistrationFailure(e.what());
    return kSelfRegClass;
  }
  return result;
}

thread_local std::string t_registrationFailure;

}  // namespace

std::string RegistrationFailure() { return t_registrationFailure; }

void NoteRegistrationFailure(const std::string& reason) { t_registrationFailure = reason; }

HResult ServerLibrary::RegisterServer() const {
  return AsOneWrite(reinterpret_cast<DllRegisterServerFunction>(Symbol("DllRegisterServer")));
}

HResult ServerLibrary::UnregisterServer() const {
  return AsOneWrite(reinterpret_cast<DllUnregisterServerFunction>(Symbol("DllUnregisterServer")));
}

}  // namespace platform::com
