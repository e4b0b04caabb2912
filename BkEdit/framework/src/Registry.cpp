#include "bkedit/framework/Registry.h"

#include <exception>
#include <optional>
#include <vector>

#include "TextUtil.h"
#include "bkedit/framework/PathText.h"
#include "platform/host/RegistryObjects.h"
#include "platform/rt/Error.h"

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

std::string GetRegistryValue(std::string_view keyPath, std::string_view name,
                             std::string_view defaultValue) {
  try {
    if (auto key = RegistryKey::Open(keyPath))
      if (auto value = FindValue(*key, name)) return value->data;
  } catch (const platform::rt::Error&) {
    // A key or value that cannot be read gives the default.
  }
  return std::string(defaultValue);
}

int SetRegistryValueMatching(std::string_view keyPath, std::string_view nameFragment,
                             std::string_view data) {
  try {
    auto key = RegistryKey::Open(keyPath);
    if (!key) return 1;
    for (auto& value : key->Values()) {
      if (detail::IContains(value.name, nameFragment)) {
        key->AddValue(value.name, data, value.type);
        return 0;
      }
    }
  } catch (const platform::rt::Error&) {
    // A value that cannot be written: nothing is changed, as when none matches.
  }
  return 1;
}

int AddRegistryValue(std::string_view keyPath, std::string_view name, std::string_view data) {
  try {
    auto key = RegistryKey::Open(keyPath);
    if (!key) return 1;
    key->AddValue(name, data);
    return 0;
  } catch (const platform::rt::Error&) {
    return 1;  // 1: the value could not be written
  }
}

int DeleteRegistryValue(std::string_view keyPath, std::string_view name) {
  try {
    auto key = RegistryKey::Open(keyPath);
    if (!key) return 1;
    auto value = FindValue(*key, name);
    if (!value) return 1;
    return key->RemoveValue(value->name) ? 0 : 1;
  } catch (const platform::rt::Error&) {
    return 1;  // 1: the value could not be removed
  }
}

int ReplaceRegistryValue(std::string_view keyPath, std::string_view name,
                         std::string_view newName) {
  std::string data = GetRegistryValue(keyPath, name, "");
  int deleted = DeleteRegistryValue(keyPath, name);
  int added = AddRegistryValue(keyPath, newName, data);
  return deleted == 0 && added == 0 ? 0 : 1;
}

int CreateRegistryKey(std::string_view parentPath, std::string_view name) {
  try {
    auto parent = RegistryKey::Open(parentPath);
    if (!parent) return 1;
    parent->AddSubKey(name);
    return 0;
  } catch (const platform::rt::Error&) {
    return 1;  // 1: the key could not be made
  }
}

int DeleteRegistryKey(std::string_view keyPath) {
  try {
    auto key = RegistryKey::Open(keyPath);
    if (!key) return 1;
    auto parent = key->Parent();
    if (!parent) return 1;
    return parent->RemoveSubKey(key->Name()) ? 0 : 1;
  } catch (const platform::rt::Error&) {
    return 1;  // 1: the key could not be removed
  }
}

void CopyRegistryKey(std::string_view sourcePath, std::string_view targetPath) {
  auto source = RegistryKey::Open(sourcePath);
  if (!source) return;
  // Subkeys are listed before the target is made, so that a target inside the
  // source is not copied into itself.
  std::vector<std::string> subkeys = source->SubKeyNames();
  try {
    CreateRegistryKey(GetParentPath(targetPath), GetLeafName(targetPath));
  } catch (const platform::rt::Error&) {
    // A target that cannot be made: opening it below finds none and copies nothing.
  }
  auto target = RegistryKey::Open(targetPath);
  if (!target) return;
  for (const auto& value : source->Values()) {
    try {
      target->AddValue(value.name, value.data, value.type);
    } catch (const platform::rt::Error&) {
      // A value that cannot be copied is left out; the others are copied.
    }
  }
  for (const auto& sub : subkeys) {
    std::string from = source->FullPath() + "\\" + sub;
    if (detail::SameText(from, target->FullPath())) continue;
    CopyRegistryKey(from, target->FullPath() + "\\" + sub);
  }
}

}  // namespace bkedit
