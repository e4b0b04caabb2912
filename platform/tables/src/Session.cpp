// The table manager's sessions over the host's input.

#include "Session.h"

namespace platform::tables {

TableManager::TableManager() : store_(std::make_unique<Store>()) {}
TableManager::~TableManager() = default;

int TableManager::Run(Host& host, TablesState& state, std::string_view restOfLine, ManagerMode mode) {
  store_->SetHost(host);
  Input input(host, restOfLine);
  Session session(host, state, *store_, input, mode);
  int severity = session.Run();
  if (writeBack_) {
    try {
      store_->EndSession();
    } catch (const CommandError& e) {
      session.Fail(e.what());
      severity = 2;
    }
  }
  return severity;
}

void TableManager::Flush() { store_->Flush(); }

int RunTableManager(Host& host, TablesState& state, std::string_view restOfLine, ManagerMode mode) {
  TableManager manager;
  return manager.Run(host, state, restOfLine, mode);
}

}  // namespace platform::tables
