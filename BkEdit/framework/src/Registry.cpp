#include "bkedit/framework/Registry.h"

#include <optional>
#include <vector>

#include "TextUtil.h"
#include "bkedit/framework/PathText.h"
#include "platform/host/RegistryObjects.h"

namespace bkedit {

using platform::host::RegistryKey;
using platform::host::RegistryValueData;

namespace {

std::optional<RegistryValueData> FindValue(const RegistryKey& key, std::string_view name) {
  for (auto& value : key.Values())
    if (detail::SameText(value.name, name)) return value;
  return std::nullopt;
}

}  // namespace

// A key or value that is not there gives the default, and a write that has no
// key or value to act on answers 1. A registry that cannot be read or written
// (another process holds its lock, the file is damaged, the write is
// refused) is no absence: its error goes on to the caller, so that no tool
// takes a setting it did not get, nor a refused write for a done one.

std::string GetRegistryValue(std::string_view keyPath, std::string_view name,
                             std::string_view defaultValue) {
  if (auto key = RegistryKey::Open(keyPath))
    if (auto value = FindValue(*key, name)) return value->data;
  return std::string(defaultValue);
}

int SetRegistryValueMatching(std::string_view keyPath, std::string_view nameFragment,
                             std::string_view data) {
  auto key = RegistryKey::Open(keyPath);
  if (!key) return 1;
  for (auto& value : key->Values()) {
    if (detail::IContains(value.name, nameFragment)) {
      key->AddValue(value.name, data, value.type);
      return 0;
    }
  }
  return 1;
}

int AddRegistryValue(std::string_view keyPath, std::string_view name, std::string_view data) {
  auto key = RegistryKey::Open(keyPath);
  if (!key) return 1;
  key->AddValue(name, data);
  return 0;
}

int DeleteRegistryValue(std::string_view keyPath, std::string_view name) {
  auto key = RegistryKey::Open(keyPath);
  if (!key) return 1;
  auto value = FindValue(*key, name);
  if (!value) return 1;
  return key->RemoveValue(value->name) ? 0 : 1;
}

int ReplaceRegistryValue(std::string_view keyPath, std::string_view name,
                         std::string_view newName) {
  std::string data = GetRegistryValue(keyPath, name, "");
  int deleted = DeleteRegistryValue(keyPath, name);
  int added = AddRegistryValue(keyPath, newName, data);
  return deleted == 0 && added == 0 ? 0 : 1;
}

int CreateRegistryKey(std::string_view parentPath, std::string_view name) {
  auto parent = RegistryKey::Open(parentPath);
  if (!parent) return 1;
  parent->AddSubKey(name);
  return 0;
}

int DeleteRegistryKey(std::string_view keyPath) {
  auto key = RegistryKey::Open(keyPath);
  if (!key) return 1;
  auto parent = key->Parent();
  if (!parent) return 1;
  return parent->RemoveSubKey(key->Name()) ? 0 : 1;
}

void CopyRegistryKey(std::string_view sourcePath, std::string_view targetPath) {
  auto source = RegistryKey::Open(sourcePath);
  if (!source) return;
  // Subkeys are listed before the target is made, so that a target inside the
  // source is not copied into itself.
  std::vector<std::string> subkeys = source->SubKeyNames();
  // A target whose parent is not there is not made, and nothing is copied.
  CreateRegistryKey(GetParentPath(targetPath), GetLeafName(targetPath));
  auto target = RegistryKey::Open(targetPath);
  if (!target) return;
  for (const auto& value : source->Values()) target->AddValue(value.name, value.data, value.type);
  for (const auto& sub : subkeys) {
    std::string from = source->FullPath() + "\\" + sub;
    if (detail::SameText(from, target->FullPath())) continue;
    CopyRegistryKey(from, target->FullPath() + "\\" + sub);
  }
}

}  // namespace bkedit
