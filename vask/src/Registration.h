#pragma once
// Registry removal of the server's classes, and the registration of the
// embedded interpreter as the local workstation.

#include <filesystem>
#include <string_view>

#include "platform/registry/Registry.h"

namespace vask {

// The key an installation of the workstation writes, and its value naming the
// installation folder. Tools run locally only when it names a folder.
inline constexpr std::string_view kWorkstationKey = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Varnell\\Tessaly\\Workstation\\8.0";
inline constexpr std::string_view kWorkstationFolder = "SourceDir";

// Registers the interpreter that the server embeds as the local workstation,
// as its installer would: "SourceDir" becomes `installFolder` (a Linux path,
// which every drive map reads alike), unless it already names a folder that
// exists (another installation, or this one).
void RegisterLocalWorkstation(platform::registry::Registry& registry, const std::filesystem::path& installFolder);
// Removes "SourceDir" when it names `installFolder`.
void UnregisterLocalWorkstation(platform::registry::Registry& registry, const std::filesystem::path& installFolder);

}  // namespace vask
