// Fuzzes the registry file reader, as the programs meet it: a registry file
// holding any text is read or refused with a RegistryError, never a crash;
// what is read writes back to a text that reads as the same tree (every
// string round-trips).

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "common/FuzzFolder.h"
#include "platform/files/WholeFile.h"
#include "platform/registry/Registry.h"

namespace {

using fuzz::fs::path;
using platform::registry::Registry;
using platform::registry::RegistryError;

// The file's text after the registry has read it and written it back: a key
// made and deleted again leaves the tree as it was read, and each change
// writes the whole tree.
std::string WrittenBack(const path& file) {
  Registry registry(file);
  (void)registry.SubKeys("HKEY_CURRENT_USER");
  registry.SetString("HKEY_CURRENT_USER\\FuzzWritesBack", "", "x");
  registry.DeleteKey("HKEY_CURRENT_USER\\FuzzWritesBack");
  return platform::files::ReadTextFile(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 16384) return 0;
  static const path& root = fuzz::PrivateFolder("registry");
  const path file = root / "registry.txt";
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
  std::string written;
  try {
    written = WrittenBack(file);
  } catch (const RegistryError&) {  // default: refused input
    return 0;
  }
  std::ofstream(file, std::ios::binary | std::ios::trunc) << written;
  std::string again;
  try {
    again = WrittenBack(file);
  } catch (const RegistryError&) {
    __builtin_trap();  // the registry wrote a file it cannot read
  }
  if (again != written) __builtin_trap();
  return 0;
}
