#pragma once
// The host's registry object library: registry keys reached by path, with
// their name, full path, parent, values and subkeys, and the operations that
// add and remove values and subkeys. Works on the process's registry
// (platform::registry::Registry::Default()).
//
// A key path is "\HKEY_CURRENT_USER\Software\Varnell" (the leading "\" may be
// left out; HKCU, HKLM and HKCR are accepted). Names compare without regard to
// case.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::host {

// Value types as the registry numbers them.
inline constexpr int kRegString = 1;
inline constexpr int kRegDword = 4;

struct RegistryValueData {
  std::string name;
  std::string data;  // a number's decimal text for kRegDword
  int type = kRegString;
};

class RegistryKey {
 public:
  // The existing key at the path; nullopt when it is missing or the path
  // names no hive.
  static std::optional<RegistryKey> Open(std::string_view path);

  // The last name of the path ("Settings"), in its stored case.
  std::string Name() const;
  // "\HKEY_CURRENT_USER\Software\Varnell", in stored case with the long hive name.
  std::string FullPath() const;
  // The key above; nullopt for a hive.
  std::optional<RegistryKey> Parent() const;
  bool Exists() const;

  // Values in the order they were created; empty for a key that vanished.
  std::vector<RegistryValueData> Values() const;
  std::vector<std::string> SubKeyNames() const;

  // The following throw platform::rt::RuntimeError (75) when the key no
  // longer exists or the registry cannot be written.
  void AddValue(std::string_view name, std::string_view data, int type = kRegString);
  // false when the key has no value of that name.
  bool RemoveValue(std::string_view name);
  RegistryKey AddSubKey(std::string_view name);
  // Removes the subkey with everything below it; false when there is none.
  bool RemoveSubKey(std::string_view name);

 private:
  explicit RegistryKey(std::string path) : path_(std::move(path)) {}
  void RequireExists() const;
  std::string path_;  // canonical, without the leading "\"
};

// Changes made through RegistryKey while this lives reach the registry's file
// together, in one write, when Commit is called; when it goes without Commit
// (an error on the way) none of them is written. Errors are raised as
// RegistryKey's are.
class RegistryChanges {
 public:
  RegistryChanges();
  ~RegistryChanges();
  RegistryChanges(const RegistryChanges&) = delete;
  RegistryChanges& operator=(const RegistryChanges&) = delete;
  void Commit();

 private:
  struct Open;
  std::unique_ptr<Open> open_;
};

}  // namespace platform::host
