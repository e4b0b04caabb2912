#pragma once
// Type information as static tables: a library's identity, its interfaces
// with their members, and its classes. Registering a server writes the
// library and interface keys under HKEY_CLASSES_ROOT\TypeLib and \Interface.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/com/Guid.h"
#include "platform/com/HResult.h"
#include "platform/com/Interfaces.h"

namespace platform::registry {
class Registry;
}

namespace platform::com {

struct MemberInfo {
  DispId id;
  std::string name;
  CallKind kind;
  std::vector<std::string> params{};  // parameter names in order
  std::string helpString{};
  uint32_t helpContext = 0;
};

struct InterfaceInfo {
  Guid iid;
  std::string name;
  bool dispatch = true;  // a dispatch interface (late-bound calls)
  std::string helpString{};
  uint32_t helpContext = 0;
  std::vector<MemberInfo> members{};
};

struct CoClassInfo {
  Guid clsid;
  std::string name;
  std::string helpString{};
  Guid defaultInterface{};
  bool creatable = true;
};

struct TypeLibrary {
  Guid libid;
  std::string name;
  uint16_t majorVersion = 1;
  uint16_t minorVersion = 0;
  uint32_t localeId = 0;
  std::string helpString{};
  std::string helpFile{};
  uint32_t helpContext = 0;
  std::vector<InterfaceInfo> interfaces{};
  std::vector<CoClassInfo> classes{};

  const InterfaceInfo* FindInterface(const Guid& iid) const;
  std::string VersionText() const;  // "1.0"
};

// Writes, for a library in file `file`:
//   TypeLib\{libid}\<version>               "" = help string (else name)
//   TypeLib\{libid}\<version>\FLAGS         "" = "0"
//   TypeLib\{libid}\<version>\HELPDIR       "" = the file's folder
//   TypeLib\{libid}\<version>\<locale hex>\win32   "" = the file
//   Interface\{iid}                         "" = name
//   Interface\{iid}\ProxyStubClsid32        "" = the automation marshaller
//   Interface\{iid}\TypeLib                 "" = {libid}, "Version" = version
// kSelfRegTypeLib when the registry cannot be written.
HResult RegisterTypeLibrary(platform::registry::Registry& registry, const TypeLibrary& library,
                            const std::filesystem::path& file);
// Removes the version key (and the library key when no version is left) and
// the interface keys that name this library. kSelfRegTypeLib on failure; a
// library that is not registered is no failure.
HResult UnregisterTypeLibrary(platform::registry::Registry& registry,
                              const TypeLibrary& library);

}  // namespace platform::com
