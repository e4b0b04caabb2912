#pragma once
// Plugs the table manager and the table commands into a Vmac engine:
// "tables", "info" and the commands of Commands.h become engine commands, and
// [show number total|select] and [show record <n> item <item>] answer from the
// running table manager.

namespace platform::interp {
class VmacEngine;
}

namespace platform::tables {

// Registers the commands in the engine. The tables they read stay with the
// engine for its later commands (read again only when their files change).
void RegisterTableCommands(platform::interp::VmacEngine& engine);

}  // namespace platform::tables
