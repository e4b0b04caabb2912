#pragma once
// The registry's tree in memory and its text file form (see docs/registry.md).

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/registry/Registry.h"
#include "platform/rt/CaseFold.h"

namespace platform::registry {

inline constexpr std::array<const char*, 3> kHiveNames = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER",
                                                         "HKEY_LOCAL_MACHINE"};
inline constexpr std::array<const char*, 3> kHiveShortNames = {"HKCR", "HKCU", "HKLM"};

// A name folded for comparison without regard to case.
inline std::string Fold(std::string_view name) { return rt::FoldCase(name); }
// Fold(name) into `folded`, whose room is used again, when the name is ASCII
// (where only A to Z fold); false, with `folded` undefined, when it is not.
bool FoldInto(std::string_view name, std::string& folded);

// How deep a key may lie below its hive (the depth the workstation's own
// registry allows): a deeper key path, in a call or in the file, is refused.
inline constexpr size_t kMaxKeyDepth = 512;

struct KeyPath {
  size_t hive = 0;
  std::vector<std::string> names;  // below the hive, as written
};

// "HKCU\Software\x", "\HKEY_CURRENT_USER\Software\x\" ...; throws RegistryError.
KeyPath ParseKeyPath(std::string_view text);

struct Key {
  std::string name;
  std::vector<std::pair<std::string, Value>> values;        // in the order created; changed only below
  std::map<std::string, std::unique_ptr<Key>> children;     // by folded name
  // Folded value name -> index in values, for a key of many values (kIndexed
  // or more, once reached); a key of fewer is searched in order, which makes
  // nothing for each value.
  std::unordered_map<std::string, size_t> positions;
  static constexpr size_t kIndexed = 16;

  const Value* Get(std::string_view valueName) const;
  // Sets or adds a value, keeping an existing name's case; true when it changed.
  bool Set(std::string_view valueName, Value value);
  bool Erase(std::string_view valueName);
  // The child key of that name (compared without regard to case), made with
  // the name as given when there is none; `folded` is room for its fold.
  Key& Child(std::string_view childName, std::string& folded);

 private:
  // The index in values of the value of that name, or values.size().
  size_t Position(std::string_view valueName) const;
};

struct Tree {
  std::array<Key, 3> hives;

  Tree();
  const Key* Find(const KeyPath& path) const;
  Key* Find(const KeyPath& path);
  Key& Create(const KeyPath& path);
  bool Remove(const KeyPath& path);
};

// Throws RegistryError naming `file` and the line.
Tree ParseRegistry(std::string_view text, const std::filesystem::path& file);
std::string FormatRegistry(const Tree& tree);

// A quoted, escaped string ("a\"b") and its reverse, for the file and the tool.
std::string Quote(std::string_view text);

}  // namespace platform::registry
