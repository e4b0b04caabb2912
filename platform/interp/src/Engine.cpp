/*
 * Builds the interpreter engine chosen by name and loads the command libraries found beside this
 * code. MakeEngine gives a VmacEngine for an empty name or "vmac" and nullptr for any other name.
 * LoadVmacExtensions opens each matching shared library in name order and calls its entry point
 * with the engine so it can register its commands. Failures are written to the console and
 * recorded on the engine.
 */
#include "platform/interp/Engine.h"

#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iostream>
#include <string>

#include "platform/interp/VmacEngine.h"
#include "platform/rt/Text.h"

namespace platform::interp {

std::unique_ptr<Engine> MakeEngine(std::string_view name) {
  // Names are compared in lower case, so "VMAC" and "Vmac" also select the VmacEngine.
  const std::string key = rt::LCase(name);
  if (key.empty() || key == "vmac") {
    auto engine = std::make_unique<VmacEngine>();
    engine->KeepRelatesInSettings();
    LoadVmacExtensions(*engine);
    return engine;
  }
  return nullptr;
}

std::vector<std::string> LoadVmacExtensions(VmacEngine& engine, const std::filesystem::path& where) {
  namespace fs = std::filesystem;
  std::vector<std::string> loaded;
  std::error_code ec;
  fs::path folder = where;
  // With no folder given, dladdr finds the file of the shared object that contains MakeEngine, and
  // that file's folder is searched. If it cannot be found, nothing is loaded.
  if (folder.empty()) {
    Dl_info self{};
    if (!dladdr(reinterpret_cast<void*>(&MakeEngine), &self) || !self.dli_fname) return loaded;
    folder = fs::absolute(self.dli_fname, ec).parent_path();
  }
  std::vector<fs::path> candidates;
  // An error while reading the folder ends the scan quietly and keeps the entries found so far.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {  // lists: the program's own
    std::string name = it->path().filename().string();
    // The name must be at least 11 characters so that "lib" and "_vmac.so" do not overlap. For
    // example, "libroads_vmac.so" matches and "lib_vmac.txt" does not.
    if (name.size() > 10 && name.rfind("lib", 0) == 0 && name.compare(name.size() - 8, 8, "_vmac.so") == 0)
      candidates.push_back(it->path());
  }
  // Sorting makes the load order, and so the order in which commands are registered, the same on
  // every run whatever order the directory lists.
  std::sort(candidates.begin(), candidates.end());
  for (const auto& path : candidates) {
    // Kept loaded for the life of the process: the engine holds its handlers.
    auto fail = [&](const char* reason) {
      std::string text = path.filename().string() + ": " + (reason && *reason ? reason : "no reason given");
      std::cerr << "Cannot load the command library " << text << "\n";
      engine.NoteLibraryFailure(std::move(text));
    };
    // Clearing any earlier error first means the dlerror call after a failed dlopen reports this
    // library's reason.
    dlerror();
    // RTLD_NOW resolves every symbol at load time, so a missing symbol fails here and not in the
    // middle of a command. RTLD_GLOBAL makes the library's symbols visible to libraries loaded
    // after it.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!handle) {
      fail(dlerror());
      continue;
    }
    using Extension = void (*)(VmacEngine*);
    auto extension = reinterpret_cast<Extension>(dlsym(handle, "VarnellVmacExtension"));
    // A library without the entry point is reported as a failure and is left out of the returned
    // list.
    if (!extension) {
      fail("it does not export VarnellVmacExtension");
      continue;
    }
    // The returned list holds only the file names of libraries whose entry point ran.
    extension(&engine);
    loaded.push_back(path.filename().string());
  }
  return loaded;
}

}  // namespace platform::interp
