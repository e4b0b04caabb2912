// Fuzzes the registry file reader: any text is read or refused with a
// RegistryError, never a crash; what is read writes back to a text that reads
// as the same tree (every string round-trips).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "RegistryFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 16384) return 0;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  using namespace platform::registry;
  Tree tree;
  try {
    tree = ParseRegistry(text, "registry.txt");
  } catch (const RegistryError&) {
    return 0;
  }
  std::string written = FormatRegistry(tree);
  std::string again;
  try {
    again = FormatRegistry(ParseRegistry(written, "written.txt"));
  } catch (const RegistryError&) {
    __builtin_trap();  // the registry wrote a file it cannot read
  }
  if (again != written) __builtin_trap();
  return 0;
}
