#pragma once
// The registry: keys under HKEY_CLASSES_ROOT, HKEY_CURRENT_USER and
// HKEY_LOCAL_MACHINE holding string and 32-bit values, kept in one text file.
//
// Every read sees the file's current content; every write re-reads the file
// under an exclusive lock, writes a temporary file and renames it over the old
// one, so that two processes never lose each other's writes and a crash leaves
// the last good file. Names compare without regard to case and keep their case.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/rt/Error.h"

namespace platform::registry {

using Value = std::variant<std::string, uint32_t>;

// A registry file that cannot be read or written, a malformed file (its path
// and line in the message), or a key path that names no hive.
class RegistryError : public platform::rt::Error {
 public:
  RegistryError(std::filesystem::path file, int line, const std::string& message);
  explicit RegistryError(const std::string& message);
  const std::filesystem::path& file() const { return file_; }
  int line() const { return line_; }  // 0 when no line is concerned

 private:
  std::filesystem::path file_;
  int line_ = 0;
};

// A text that names no key: no hive, a control character in a name, deeper
// than a registry holds. The registry itself was not read: to a caller that
// looks a key up, no key of that path is there. Every other RegistryError
// (the file that cannot be read or is damaged, a lock not got, a refused
// write) is one the caller hands on.
class KeyPathError : public RegistryError {
 public:
  explicit KeyPathError(const std::string& message) : RegistryError(message) {}
};

// A registry failure where the caller expects a run-time error: throws
// platform::rt::RuntimeError(rt::kPathFileAccessError, error.what(), "Registry").
[[noreturn]] void RaiseRuntimeError(const RegistryError& error);

// How long a write waits for another process's write of the same file
// before it is refused (10 seconds unless set; 0 refuses at once).
void SetWriteLockWait(double seconds);

class Registry {
 public:
  explicit Registry(std::filesystem::path file);
  ~Registry();
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;

  // The process's registry: VARNELL_REGISTRY, else
  // $XDG_CONFIG_HOME/varnell/registry.txt, else ~/.config/varnell/registry.txt.
  static Registry& Default();
  // Points Default() at another file (tests and tools).
  static void SetDefaultFile(std::filesystem::path file);
  // The default file's path from the environment.
  static std::filesystem::path DefaultFilePath();

  const std::filesystem::path& file() const;

  // Keys: "HKEY_CLASSES_ROOT\CLSID\{...}", also the short hives HKCR, HKCU, HKLM;
  // a leading or trailing "\" is allowed. A path naming no hive throws
  // RegistryError. A hive itself always exists.
  bool KeyExists(std::string_view key) const;
  // Creates the key and any missing parent.
  void CreateKey(std::string_view key);
  // Deletes the key with all its subkeys and values; false when it did not exist.
  // A hive cannot be deleted (RegistryError).
  bool DeleteKey(std::string_view key);
  // name "" is the key's default value. Creates the key when missing.
  void SetString(std::string_view key, std::string_view name, std::string_view value);
  void SetDword(std::string_view key, std::string_view name, uint32_t value);
  void SetValue(std::string_view key, std::string_view name, const Value& value);
  std::optional<Value> GetValue(std::string_view key, std::string_view name) const;
  // A string value's text, a number's decimal text; nullopt when missing.
  std::optional<std::string> GetString(std::string_view key, std::string_view name) const;
  // false when the value (or the key) did not exist.
  bool DeleteValue(std::string_view key, std::string_view name);
  // Names of the direct subkeys, sorted without regard to case; empty for a
  // missing key.
  std::vector<std::string> SubKeys(std::string_view key) const;
  // Value names in the order they were created ("" for the default value).
  std::vector<std::string> ValueNames(std::string_view key) const;
  // The value's name as stored (the case it was created in), found as GetValue
  // finds it; nullopt when the value or the key is missing.
  std::optional<std::string> StoredValueName(std::string_view key, std::string_view name) const;
  // The key's full path in stored case with the long hive name; nullopt when missing.
  std::optional<std::string> CanonicalKey(std::string_view key) const;

  // Changes that reach the file together or not at all (a library's
  // registration). While a Batch lives, this thread's changes of the
  // registry are made in memory, under the writers' lock from the first
  // change that changes something on, and this thread's reads see them;
  // Commit writes the file once. A Batch that ends without Commit (an error
  // on the way) writes nothing, and the file stays as it was. Other threads'
  // calls on the same Registry wait until the Batch ends. Batches nest: an
  // inner one commits with the outer one, and an inner one that ends without
  // Commit makes the outer Commit fail. A change that changes nothing takes
  // no lock and writes nothing (a read-only file refuses it all the same).
  class Batch {
   public:
    explicit Batch(Registry& registry);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    // Writes the changes (the outermost Batch). RegistryError when the file
    // cannot be written, or when a change of the batch failed; nothing is
    // written then.
    void Commit();

   private:
    Registry& registry_;
    bool ended_ = false;
  };

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform::registry
