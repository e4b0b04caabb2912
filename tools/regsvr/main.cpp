// regsvr: registers or unregisters an in-process server library in the
// registry file (VARNELL_REGISTRY) by calling its DllRegisterServer or
// DllUnregisterServer.
//
//   regsvr LIBRARY       register
//   regsvr -u LIBRARY    unregister
//
// Exit status: 0 done, 1 usage or a wrong setting, 3 the library does not load, 4 the entry
// point is missing, 5 the entry point reported a failure.

#include <cstring>
#include <iostream>
#include <ostream>

#include "platform/com/HResult.h"
#include "platform/com/Library.h"
#include "platform/rt/Error.h"
#include "platform/rt/Options.h"
#include "platform/rt/Settings.h"

namespace com = platform::com;

namespace {

void PrintUsage(std::ostream& out) {
  out << "usage: regsvr [-u] LIBRARY\n"
         "       regsvr --help\n"
         "  regsvr LIBRARY      registers the library's classes (it calls its DllRegisterServer)\n"
         "  regsvr -u LIBRARY   unregisters them (it calls its DllUnregisterServer)\n"
         "LIBRARY is the shared library's file (build/lib/libvask.so). The registry file is\n"
         "VARNELL_REGISTRY, else the user's default registry file.\n"
         "Exit status: 0 done, 1 usage or a setting that is wrong (docs/settings.md), 3 the library\n"
         "does not load, 4 the entry point is missing, 5 the entry point reported a failure.\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::cout << "regsvr: registers an in-process server library in the registry file, or unregisters it.\n";
    PrintUsage(std::cout);
    return 0;
  }
  bool unregister = false;
  const char* file = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-u") == 0 && !unregister && !file) {
      unregister = true;
    } else if (platform::rt::IsOptionWord(argv[i]) && std::strcmp(argv[i], "-u") != 0) {
      platform::rt::SayUnknownOption(std::cerr, "regsvr", argv[i]);
      file = nullptr;
      break;
    } else if (!file && argv[i][0] != '\0' && std::strcmp(argv[i], "-u") != 0) {
      file = argv[i];
    } else {
      file = nullptr;
      break;
    }
  }
  if (!file) {
    PrintUsage(std::cerr);
    return 1;
  }

  if (!platform::rt::SettingsUsable("regsvr", std::cerr)) return 1;
  const char* entry = unregister ? "DllUnregisterServer" : "DllRegisterServer";
  try {
    com::ServerLibrary library(file);
    com::HResult result = unregister ? library.UnregisterServer() : library.RegisterServer();
    if (com::Failed(result)) {
      std::cerr << entry << " in " << library.file().string() << " failed with code "
                << com::FormatHResult(result) << ".\n";
      // The entry point answers with a code only; the reason it noted (the
      // registry's file and what went wrong) says why.
      if (const std::string reason = com::RegistrationFailure(); !reason.empty()) std::cerr << "regsvr: " << reason << "\n";
      return 5;
    }
    std::cout << entry << " in " << library.file().string() << " succeeded.\n";
    return 0;
  } catch (const platform::rt::RuntimeError& error) {
    std::cerr << "regsvr: " << error.description() << "\n";
    return error.number() == platform::rt::kEntryPointNotFound ? 4 : 3;
  }
}
