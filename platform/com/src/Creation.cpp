/*
 * Creates objects from a ProgID or a class identifier. Classes registered in the process with
 * RegisterLocalClass are tried first. Otherwise the InprocServer32 value under the class key names
 * a shared library, which is loaded once per normalised absolute path, kept in a process-wide map,
 * asked for a class factory, and that factory makes the instance. One mutex guards all class
 * state, and library code runs outside it because that code may register classes. Every failure on
 * the creation path is reported as kCannotCreateObject with the name and the cause.
 */
#include "platform/com/Creation.h"

#include <cctype>
#include <map>
#include <memory>
#include <mutex>

#include "ClassNames.h"
#include "platform/com/Library.h"
#include "platform/files/Paths.h"
#include "platform/registry/Registry.h"
#include "platform/rt/Error.h"
#include "platform/rt/Text.h"

namespace platform::com {

namespace rt = platform::rt;

namespace {

// Process-wide class state. Never destroyed: libraries stay mapped until the
// process ends, so that objects released during exit still find their code.
struct ClassState {
  // Guards both containers, and is held only for lookups and updates, never while library code
  // runs.
  std::mutex mutex;
  std::vector<ClassEntry> localClasses;
  // Keyed by the absolute, lexically normalised path, so different spellings of one file share a
  // single load.
  std::map<std::string, std::shared_ptr<ServerLibrary>> libraries;  // by file
};

ClassState& State() {
  // Allocated with new and never deleted, so no static destruction order at exit can remove it
  // while objects are still being released.
  static ClassState* state = new ClassState;
  return *state;
}

// The description is the default text followed by the quoted name and the cause, for example `"X":
// the class is not registered`.
[[noreturn]] void CannotCreate(std::string_view name, const std::string& cause) {
  throw rt::RuntimeError(rt::kCannotCreateObject,
                         rt::DefaultDescription(rt::kCannotCreateObject) + " \"" +
                             std::string(name) + "\": " + cause);
}

// Returns a copy, so the caller can use the entry after the lock is released.
std::optional<ClassEntry> FindLocalClass(const Guid& clsid) {
  ClassState& state = State();
  std::lock_guard lock(state.mutex);
  for (const ClassEntry& entry : state.localClasses) {
    if (entry.clsid == clsid) return entry;
  }
  return std::nullopt;
}

// Matches a drive letter followed by a colon, as in "C:\lib\x.so", or a path starting with two
// backslashes. Such registry values are converted to a native path before loading.
bool IsWindowsPath(const std::string& path) {
  bool drive = path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) &&
               path[1] == ':';
  return drive || path.starts_with("\\\\");
}

std::shared_ptr<ServerLibrary> LoadLibrary(const std::filesystem::path& file) {
  ClassState& state = State();
  const std::string key = std::filesystem::absolute(file).lexically_normal().string();
  {
    std::lock_guard lock(state.mutex);
    auto found = state.libraries.find(key);
    if (found != state.libraries.end()) return found->second;
  }
  // Loaded outside the lock: the library's initialisers may register classes.
  auto library = std::make_shared<ServerLibrary>(key);
  std::lock_guard lock(state.mutex);
  return state.libraries.emplace(key, library).first->second;
}

Ptr<IUnknown> CreateNamed(const Guid& clsid, const Guid& iid, std::string_view name) {
  void* out = nullptr;
  if (auto local = FindLocalClass(clsid)) {
    // Local classes get a factory with no module, so they never raise a server lock count.
    Ptr<IClassFactory> factory = MakeClassFactory(*local, nullptr);
    HResult result = factory->CreateInstance(iid, &out);
    if (Failed(result) || !out) CannotCreate(name, "the class failed with " + FormatHResult(result));
    // Takes over the reference that QueryInterface added inside CreateInstance.
    return Ptr<IUnknown>::Adopt(static_cast<IUnknown*>(out));
  }

  const std::string classKey = detail::kClassesRoot + "CLSID\\" + clsid.ToString();
  std::optional<std::string> server;
  try {
    // Reads the unnamed value of InprocServer32, which holds the library path written by
    // ClassRegistration.
    server = platform::registry::Registry::Default().GetString(classKey + "\\InprocServer32", "");
  } catch (const platform::rt::Error& error) {
    CannotCreate(name, error.what());
  }
  // An empty value counts as not registered, the same as a missing one.
  if (!server || server->empty()) {
    CannotCreate(name, "class " + clsid.ToString() + " is not registered");
  }

  std::filesystem::path file = *server;
  if (IsWindowsPath(*server)) {
    try {
      file = platform::files::ToNative(*server);
    } catch (const platform::rt::Error& error) {
      CannotCreate(name, "server path " + *server + ": " + error.what());
    }
  }
  std::shared_ptr<ServerLibrary> library;
  try {
    library = LoadLibrary(file);
    HResult result = library->GetClassObject(clsid, IClassFactory::kIid, &out);
    if (Failed(result) || !out) {
      CannotCreate(name, "library " + library->file().string() + " does not make class " +
                             clsid.ToString() + " (" + FormatHResult(result) + ")");
    }
  } catch (const rt::RuntimeError& error) {
    // Errors already turned into kCannotCreateObject by CannotCreate inside this try pass through
    // unchanged. Others, such as a load failure or a missing entry point, are wrapped with the
    // class name.
    if (error.number() == rt::kCannotCreateObject) throw;
    CannotCreate(name, error.description());
  }
  auto factory = Ptr<IClassFactory>::Adopt(static_cast<IClassFactory*>(out));
  // out is reused for the instance; clearing it keeps the check below from seeing the factory
  // pointer.
  out = nullptr;
  HResult result = factory->CreateInstance(iid, &out);
  if (Failed(result) || !out) {
    CannotCreate(name, "library " + library->file().string() + " failed to make class " +
                           clsid.ToString() + " (" + FormatHResult(result) + ")");
  }
  return Ptr<IUnknown>::Adopt(static_cast<IUnknown*>(out));
}

}  // namespace

// Local classes are searched first, then the ProgID\CLSID key in the registry.
std::optional<Guid> ClassIdFromProgId(std::string_view progId) {
  // A ProgID is one key name: nothing that would walk the registry elsewhere.
  if (progId.empty() || progId.find('\\') != std::string_view::npos) return std::nullopt;
  {
    ClassState& state = State();
    std::lock_guard lock(state.mutex);
    for (const ClassEntry& entry : state.localClasses) {
      // ProgIDs compare without regard to letter case.
      if (!entry.progId.empty() && rt::SameText(entry.progId, progId)) return entry.clsid;
    }
  }
  // A registry error is not caught here; CreateObject turns it into kCannotCreateObject.
  auto text =
      platform::registry::Registry::Default().GetString(detail::kClassesRoot + std::string(progId) + "\\CLSID", "");
  if (!text) return std::nullopt;
  return Guid::Parse(*text);
}

Ptr<IDispatch> CreateObject(std::string_view progIdOrClassId) {
  std::optional<Guid> clsid;
  // Text starting with '{' is read only as a class identifier, never as a ProgID.
  if (progIdOrClassId.starts_with('{')) {
    clsid = Guid::Parse(progIdOrClassId);
    if (!clsid) CannotCreate(progIdOrClassId, "malformed class identifier");
  } else {
    try {
      clsid = ClassIdFromProgId(progIdOrClassId);
    } catch (const platform::rt::Error& error) {
      CannotCreate(progIdOrClassId, error.what());
    }
    if (!clsid) CannotCreate(progIdOrClassId, "the class is not registered");
  }
  Ptr<IUnknown> unknown = CreateNamed(*clsid, IDispatch::kIid, progIdOrClassId);
  // IDispatch was asked for, so the pointer is one.
  return Ptr<IDispatch>::Adopt(static_cast<IDispatch*>(unknown.detach()));
}

Ptr<IUnknown> CreateInstance(const Guid& clsid, const Guid& iid) {
  return CreateNamed(clsid, iid, clsid.ToString());
}

// The library stays in the map after registering, so a later creation reuses the same load.
HResult RegisterServerLibrary(const std::filesystem::path& file) { return LoadLibrary(file)->RegisterServer(); }

// A duplicate class identifier replaces the earlier entry in its place instead of adding a second
// one.
void RegisterLocalClass(ClassEntry entry) {
  ClassState& state = State();
  std::lock_guard lock(state.mutex);
  for (ClassEntry& existing : state.localClasses) {
    if (existing.clsid == entry.clsid) {
      existing = std::move(entry);
      return;
    }
  }
  state.localClasses.push_back(std::move(entry));
}

bool UnregisterLocalClass(const Guid& clsid) {
  ClassState& state = State();
  std::lock_guard lock(state.mutex);
  // True only when at least one entry was removed.
  return std::erase_if(state.localClasses,
                       [&](const ClassEntry& entry) { return entry.clsid == clsid; }) > 0;
}

void FreeUnusedLibraries() {
  ClassState& state = State();
  std::map<std::string, std::shared_ptr<ServerLibrary>> loaded;
  {
    std::lock_guard lock(state.mutex);
    // The map is copied so that CanUnloadNow can be called without holding the lock.
    loaded = state.libraries;
  }
  // Libraries are asked and unloaded outside the lock: their code may create
  // or register classes.
  for (auto it = loaded.begin(); it != loaded.end();) {
    HResult answer = kFalse;
    try {
      // Symbol throws a RuntimeError when the library has no DllCanUnloadNow export.
      answer = it->second->CanUnloadNow();
    } catch (const rt::RuntimeError&) {  // default: optional part
      answer = kFalse;  // no DllCanUnloadNow: keep it
    }
    // After this loop, loaded holds only the libraries that answered kOk, which are the ones to
    // drop.
    it = answer == kOk ? std::next(it) : loaded.erase(it);
  }
  {
    std::lock_guard lock(state.mutex);
    for (const auto& [file, library] : loaded) {
      auto found = state.libraries.find(file);
      // An entry is dropped only if the same instance is still stored, so a library loaded again
      // under that path in the meantime stays.
      if (found != state.libraries.end() && found->second == library) state.libraries.erase(found);
    }
  }
  // The last references go here; a library still in use by a creation under
  // way is unloaded when that finishes.
}

std::vector<std::filesystem::path> LoadedServerLibraries() {
  ClassState& state = State();
  std::lock_guard lock(state.mutex);
  std::vector<std::filesystem::path> files;
  for (const auto& [file, library] : state.libraries) files.emplace_back(file);
  return files;
}

}  // namespace platform::com
