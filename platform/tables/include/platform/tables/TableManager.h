#pragma once
// The interactive table manager ("tables") and the INFO manager ("info").
// Both read their input from the rest of the command's own line, then from
// the queued lines in order, one statement at a time (statements are separated
// by ";"; empty statements are allowed), until "q", "quit" or "Q STOP", or
// until the input runs out. Interpreter directives inside the input ("&sv",
// "&s", "&type", "&if ... &then ...; &else ...", "&do ... &end") run in order
// with the statements. The statements are described in docs/tables.md.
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

namespace platform::tables {

// What lasts between commands of one interpreter: where listings go, and the
// precision settings.
struct TablesState {
  // The file that listings are written to; none: they are the command's messages.
  std::optional<std::filesystem::path> listFile;
  std::string precisionNew = "SINGLE";
  std::string precisionDerived = "HIGHEST";
};

enum class ManagerMode { Tables, Info };

class Store;

// The table manager of one interpreter. Its sessions share the tables they
// have read: a table is read again only when its file has changed since.
// Changed tables are written back at the end of each session, and before a
// directive that may look at the workspace runs.
class TableManager {
 public:
  TableManager();
  ~TableManager();
  TableManager(const TableManager&) = delete;
  TableManager& operator=(const TableManager&) = delete;

  // Runs one session; the result is the highest severity of its statements.
  int Run(Host& host, TablesState& state, std::string_view restOfLine, ManagerMode mode = ManagerMode::Tables);

  // With write-back off, changed tables stay in memory until Flush: for a
  // caller that measures the statements alone.
  void SetWriteBack(bool on) { writeBack_ = on; }
  void Flush();

 private:
  std::unique_ptr<Store> store_;
  bool writeBack_ = true;
};

// Runs one session with a table manager of its own.
int RunTableManager(Host& host, TablesState& state, std::string_view restOfLine, ManagerMode mode = ManagerMode::Tables);

// Splits a line into statements at ";" outside quotes and brackets. A line that
// ends with ";" gives no empty statement after it; a blank line gives one empty
// statement.
std::vector<std::string> SplitStatements(std::string_view line);

}  // namespace platform::tables
