#pragma once
// A server library loaded with dlopen, and its four entry points.

#include <filesystem>
#include <string>

#include "platform/com/Guid.h"
#include "platform/com/HResult.h"

namespace platform::com {

class ServerLibrary {
 public:
  // Loads the library. RuntimeError kErrorLoadingLibrary naming the file and
  // the loader's reason when it cannot be loaded.
  explicit ServerLibrary(const std::filesystem::path& file);
  // Unloads it (the caller has made sure nothing of it is in use).
  ~ServerLibrary();
  ServerLibrary(const ServerLibrary&) = delete;
  ServerLibrary& operator=(const ServerLibrary&) = delete;

  const std::filesystem::path& file() const { return file_; }

  // An exported symbol; RuntimeError kEntryPointNotFound naming it and the
  // file when it is missing.
  void* Symbol(const char* name) const;

  HResult GetClassObject(const Guid& clsid, const Guid& iid, void** out) const;
  HResult CanUnloadNow() const;
  // The library's DllRegisterServer / DllUnregisterServer, whose changes of
  // the default registry reach its file in one write, or not at all when the
  // entry point fails (kSelfRegClass when that write fails).
  // A failure's reason, as far as it is known, is then RegistrationFailure().
  HResult RegisterServer() const;
  HResult UnregisterServer() const;

 private:
  std::filesystem::path file_;
  void* handle_ = nullptr;
};

// Why the last registration or unregistration of this thread failed (the
// registry's error: its file and the cause, such as a full disk); empty when
// nothing said why. An entry point's answer is a code only: the library's
// code and ServerLibrary note the reason here, before they answer.
std::string RegistrationFailure();
void NoteRegistrationFailure(const std::string& reason);

}  // namespace platform::com
