#pragma once
// Registry operations of the tool library, over the host's registry objects.
// A key path is "\HKEY_CURRENT_USER\Software\..." (a backslash, the root key's
// name, then each subkey after a backslash). A key or value that is not there
// is a default read or a result of 1 (a path that names no key is none
// there); a registry that cannot be read or written — its lock held by
// another process, a damaged file, a refused write — raises its error
// (platform::rt::RuntimeError, 75, naming the file and why), so that a tool
// never takes a setting it did not get as one it did.

#include <string>
#include <string_view>

namespace bkedit {

// The data of the first value whose name equals `name` without regard to case;
// the default when there is none or no such key.
std::string GetRegistryValue(std::string_view keyPath, std::string_view name,
                             std::string_view defaultValue);

// Sets the data of the first value whose name contains the fragment (without
// regard to case); 1 when no name contains it.
int SetRegistryValueMatching(std::string_view keyPath, std::string_view nameFragment,
                             std::string_view data);

// Adds a string value.
int AddRegistryValue(std::string_view keyPath, std::string_view name, std::string_view data);

// Removes the first value whose name equals `name` without regard to case;
// 1 when there is none.
int DeleteRegistryValue(std::string_view keyPath, std::string_view name);

// Renames a value: reads its data ("" when absent), deletes it and adds the
// data under the new name; 1 when either step failed.
int ReplaceRegistryValue(std::string_view keyPath, std::string_view name,
                         std::string_view newName);

// Adds a subkey under an existing key.
int CreateRegistryKey(std::string_view parentPath, std::string_view name);

// Removes the key, with everything below it, from its parent.
int DeleteRegistryKey(std::string_view keyPath);

// Creates the target under its parent and copies every value (name, data,
// type) and every subkey of the source into it; nothing when the source or
// the target's parent is not there.
void CopyRegistryKey(std::string_view sourcePath, std::string_view targetPath);

}  // namespace bkedit
