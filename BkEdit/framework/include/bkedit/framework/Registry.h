#pragma once
// Registry operations of the tool library, over the host's registry objects.
// A key path is "\HKEY_CURRENT_USER\Software\..." (a backslash, the root key's
// name, then each subkey after a backslash). None of them raises an error:
// each returns 0 for success and 1 for failure where it has a result.

#include <string>
#include <string_view>

namespace bkedit {

// The data of the first value whose name equals `name` without regard to case;
// the default when there is none or the key cannot be opened.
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
// type) and every subkey of the source into it; failed steps are skipped.
void CopyRegistryKey(std::string_view sourcePath, std::string_view targetPath);

}  // namespace bkedit
