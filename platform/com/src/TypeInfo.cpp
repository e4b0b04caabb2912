/*
 * Writes and removes the registry entries that describe a type library and its interfaces under
 * the classes root. RegisterTypeLibrary writes a version key holding a display text, flags, a help
 * folder and a per-locale file path, then one key per interface naming it, its marshaller and its
 * owning library. UnregisterTypeLibrary removes that version key, then the library key once no
 * version remains, then only those interface keys that still name this library. Both functions
 * turn a platform::rt::Error into a noted failure and kSelfRegTypeLib; any other exception passes
 * through.
 */
#include "platform/com/TypeInfo.h"

#include <cstdio>
#include <exception>

#include "ClassNames.h"
#include "platform/com/Library.h"
#include "platform/registry/Registry.h"
#include "platform/rt/Error.h"

namespace platform::com {

namespace {

// The automation marshaller that serves interfaces described by a type library.
const std::string kAutomationMarshaller = "{00020424-0000-0000-C000-000000000046}";

// Lower-case hex without leading zeros, e.g. 10 -> "a" and 255 -> "ff". Nine chars fit the eight
// digits of any 32-bit value plus the terminator.
std::string Hex(uint32_t value) {
  char text[9];
  std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(value));
  return text;
}

std::string LibraryKey(const TypeLibrary& library) {
  return detail::kClassesRoot + "TypeLib\\" + library.libid.ToString();
}

std::string InterfaceKey(const InterfaceInfo& info) {
  return detail::kClassesRoot + "Interface\\" + info.iid.ToString();
}

}  // namespace

// Linear scan that returns the first interface with this iid, or nullptr when none has it.
const InterfaceInfo* TypeLibrary::FindInterface(const Guid& iid) const {
  for (const InterfaceInfo& info : interfaces) {
    if (info.iid == iid) return &info;
  }
  return nullptr;
}

// Major 1, minor 10 gives "1.a". Registering and unregistering both build the version key from
// this, so the key deleted is the one written.
std::string TypeLibrary::VersionText() const { return Hex(majorVersion) + "." + Hex(minorVersion); }

HResult RegisterTypeLibrary(platform::registry::Registry& registry, const TypeLibrary& library,
                            const std::filesystem::path& file) {
  try {
    const std::string versionKey = LibraryKey(library) + "\\" + library.VersionText();
    // The version key's default value is the help string, or the library name when the help string
    // is empty.
    registry.SetString(versionKey, "", library.helpString.empty() ? library.name : library.helpString);
    registry.SetString(versionKey + "\\FLAGS", "", "0");
    registry.SetString(versionKey + "\\HELPDIR", "", file.parent_path().string());
    // The locale id also goes in hex, so locale 0 gives "<version>\0\win32", whose default value
    // is the full file path.
    registry.SetString(versionKey + "\\" + Hex(library.localeId) + "\\win32", "", file.string());
    for (const InterfaceInfo& info : library.interfaces) {
      const std::string key = InterfaceKey(info);
      registry.SetString(key, "", info.name);
      registry.SetString(key + "\\ProxyStubClsid32", "", kAutomationMarshaller);
      registry.SetString(key + "\\TypeLib", "", library.libid.ToString());
      // The same TypeLib subkey holds the libid as its default value and the version text as its
      // "Version" value.
      registry.SetString(key + "\\TypeLib", "Version", library.VersionText());
    }
    return kOk;
  } catch (const platform::rt::Error& e) {
    NoteRegistrationFailure(e.what());
    return kSelfRegTypeLib;  // the registry or the identifier refused
  }
}

HResult UnregisterTypeLibrary(platform::registry::Registry& registry,
                              const TypeLibrary& library) {
  try {
    const std::string libraryKey = LibraryKey(library);
    registry.DeleteKey(libraryKey + "\\" + library.VersionText());
    // Removing the library key only when it has no subkeys left keeps other registered versions of
    // the same libid.
    if (registry.KeyExists(libraryKey) && registry.SubKeys(libraryKey).empty()) {
      registry.DeleteKey(libraryKey);
    }
    for (const InterfaceInfo& info : library.interfaces) {
      const std::string key = InterfaceKey(info);
      // Leave an interface that another library has taken over since.
      auto owner = registry.GetString(key + "\\TypeLib", "");
      // A key with no TypeLib value, or one naming another libid, is kept.
      if (owner && Guid::Parse(*owner) == library.libid) registry.DeleteKey(key);
    }
    return kOk;
  } catch (const platform::rt::Error& e) {
    NoteRegistrationFailure(e.what());
    return kSelfRegTypeLib;  // the registry or the identifier refused
  }
}

}  // namespace platform::com
