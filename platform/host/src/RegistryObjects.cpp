/*
 * Wraps keys of the default registry as RegistryKey objects, each holding a path with no leading
 * or trailing backslashes, and provides RegistryChanges, which keeps one registry batch open while
 * it lives. Every call goes through Registry::Default(). Failures to read or write the registry
 * become runtime errors through RaiseRuntimeError, while a path text that names no key
 * (KeyPathError) counts as an absent key. Methods that change a key call RequireExists first, so
 * on a key that is gone they fail with a path/file access error.
 */
#include "platform/host/RegistryObjects.h"

#include <cstdlib>

#include "platform/registry/Registry.h"
#include "platform/rt/Error.h"
#include "platform/rt/Numbers.h"

namespace platform::host {

using platform::registry::Registry;
using platform::registry::RegistryError;

namespace {

Registry& Reg() { return Registry::Default(); }

// Trims every leading and trailing backslash, e.g. "\A\B\" becomes "A\B"; backslashes inside the
// path stay.
std::string_view StripSlashes(std::string_view path) {
  while (!path.empty() && path.front() == '\\') path.remove_prefix(1);
  while (!path.empty() && path.back() == '\\') path.remove_suffix(1);
  return path;
}

}  // namespace

std::optional<RegistryKey> RegistryKey::Open(std::string_view path) {
  try {
    // The path is kept in the form CanonicalKey returns; an empty result means no key is there.
    auto canonical = Reg().CanonicalKey(StripSlashes(path));
    if (!canonical) return std::nullopt;
    return RegistryKey(*canonical);
  } catch (const platform::registry::KeyPathError&) {  // default: not there
    return std::nullopt;  // a text that names no key: no key of that path is there
  } catch (const RegistryError& e) {
    platform::registry::RaiseRuntimeError(e);  // the registry could not be read: not an absent key
  }
}

std::string RegistryKey::Name() const {
  // Name and Parent split at the last backslash: for "A\B\C" the name is "C" and the parent is
  // "A\B". A top-level "A" is its own name and has no parent.
  size_t at = path_.rfind('\\');
  return at == std::string::npos ? path_ : path_.substr(at + 1);
}

// The stored path has no leading backslash, so one is added for messages, e.g. "\A\B".
std::string RegistryKey::FullPath() const { return "\\" + path_; }

std::optional<RegistryKey> RegistryKey::Parent() const {
  size_t at = path_.rfind('\\');
  if (at == std::string::npos) return std::nullopt;
  return RegistryKey(path_.substr(0, at));
}

bool RegistryKey::Exists() const {
  try {
    return Reg().KeyExists(path_);
  } catch (const platform::registry::KeyPathError&) {  // default: not there
    return false;  // a text that names no key
  } catch (const RegistryError& e) {
    platform::registry::RaiseRuntimeError(e);
  }
}

void RegistryKey::RequireExists() const {
  if (!Exists())
    throw platform::rt::RuntimeError(platform::rt::kPathFileAccessError,
                                     "The registry key " + FullPath() + " does not exist.",
                                     "Registry");
}

std::vector<RegistryValueData> RegistryKey::Values() const {
  std::vector<RegistryValueData> values;
  try {
    for (const auto& name : Reg().ValueNames(path_)) {
      auto value = Reg().GetValue(path_, name);
      // A name for which GetValue gives no value is left out of the list.
      if (!value) continue;
      // Values are held as text: a string keeps its text with kRegString, and any other value is
      // taken as a uint32_t and written in decimal with kRegDword.
      if (auto* text = std::get_if<std::string>(&*value))
        values.push_back({name, *text, kRegString});
      else
        values.push_back({name, std::to_string(std::get<uint32_t>(*value)), kRegDword});
    }
  } catch (const RegistryError& e) {
    platform::registry::RaiseRuntimeError(e);  // the registry could not be read (a key that goes has no values)
  }
  return values;
}

std::vector<std::string> RegistryKey::SubKeyNames() const {
  try {
    return Reg().SubKeys(path_);
  } catch (const RegistryError& e) {
    platform::registry::RaiseRuntimeError(e);  // the registry could not be read (a key that goes has none)
  }
}

void RegistryKey::AddValue(std::string_view name, std::string_view data, int type) {
  RequireExists();
  try {
    // For kRegDword, data that ReadWhole cannot read as a uint32_t is stored as 0; any other type
    // stores the data as a string.
    if (type == kRegDword)
      Reg().SetDword(path_, name, platform::rt::ReadWhole<uint32_t>(data).value_or(0));
    else
      Reg().SetString(path_, name, data);
  } catch (const RegistryError& e) {
    platform::registry::RaiseRuntimeError(e);
  }
}

bool RegistryKey::RemoveValue(std::string_view name) {
  RequireExists();
  try {
    return Reg().DeleteValue(path_, name);
  } catch (const RegistryError& e) {
    platform::registry::RaiseRuntimeError(e);
  }
}

RegistryKey RegistryKey::AddSubKey(std::string_view name) {
  RequireExists();
  // The child path is this key's path, a backslash and the name without its outer backslashes: "A"
  // with "\B\" gives "A\B".
  std::string child = path_ + "\\" + std::string(StripSlashes(name));
  try {
    Reg().CreateKey(child);
    // If the canonical lookup finds nothing, the path built above is used as it stands.
    return RegistryKey(Reg().CanonicalKey(child).value_or(child));
  } catch (const RegistryError& e) {
    platform::registry::RaiseRuntimeError(e);
  }
}

bool RegistryKey::RemoveSubKey(std::string_view name) {
  RequireExists();
  try {
    return Reg().DeleteKey(path_ + "\\" + std::string(StripSlashes(name)));
  } catch (const RegistryError& e) {
    platform::registry::RaiseRuntimeError(e);
  }
}

// The batch lives as long as the RegistryChanges that owns it through open_, and the defaulted
// destructor releases it.
struct RegistryChanges::Open {
  explicit Open(Registry& registry) : batch(registry) {}
  Registry::Batch batch;
};

RegistryChanges::RegistryChanges() {
  try {
    open_ = std::make_unique<Open>(Reg());
  } catch (const RegistryError& e) {
    platform::registry::RaiseRuntimeError(e);
  }
}

RegistryChanges::~RegistryChanges() = default;

// open_ is set by the constructor; a failed Commit is raised as a runtime error.
void RegistryChanges::Commit() {
  try {
    open_->batch.Commit();
  } catch (const RegistryError& e) {
    platform::registry::RaiseRuntimeError(e);
  }
}

}  // namespace platform::host
