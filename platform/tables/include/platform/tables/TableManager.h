#pragma once
// The interactive table manager ("tables") and the INFO manager ("info").
// Both read their input from the rest of the command's own line, then from
// the queued lines in order, one statement at a time (statements are separated
// by ";"; empty statements are allowed), until "q", "quit" or "Q STOP", or
// until the input runs out. Interpreter directives inside the input ("&sv",
// "&s", "&type", "&if ... &then ...; &else ...", "&do ... &end") run in order
// with the statements: the engine reads the input and runs the directives,
// and hands each table statement to the manager (VmacCommands.h). The
// statements are described in docs/tables.md.
//
// A statement that fails (unknown statement, bad expression, missing item or
// table) gives a message of severity 2 naming it, changes nothing, and the
// manager goes on with the next queued line.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tables/Host.h"
#include "platform/workspace/TextAppend.h"

namespace platform::tables {

// What lasts between commands of one interpreter: where listings go, and the
// precision settings.
struct TablesState {
  // The file that listings are written to, opened through its door; none:
  // they are the command's messages.
  std::shared_ptr<workspace::TextAppend> listFile;
  std::string precisionNew = "SINGLE";
  std::string precisionDerived = "HIGHEST";
};

enum class ManagerMode { Tables, Info };

}  // namespace platform::tables
