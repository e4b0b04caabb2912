#pragma once
// A workspace in a private folder, and the embedded engine that runs the
// table commands in it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "TempFolder.h"
#include "TestTables.h"
#include "platform/files/Paths.h"
#include "platform/interp/VmacEngine.h"
#include "platform/tables/VmacCommands.h"
#include "platform/workspace/Workspace.h"

namespace platform::tables::testing {

namespace fs = std::filesystem;
namespace ws = platform::workspace;

class TablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root_ / "c");
    platform::files::DriveMap map;
    map.SetDrive('C', root_ / "c");
    platform::files::SetDriveMap(map);
    workspace_ = root_ / "c" / "ws";
    ws::Workspace::Create(workspace_);
  }
  void TearDown() override {
    platform::files::SetDriveMap(platform::files::DriveMap());
  }

  ws::Workspace Space() const { return ws::Workspace(workspace_); }

  // A table from item definitions ("ID 4 5 B 0") and records of values.
  void MakeTable(const std::string& name, const std::vector<std::string>& items,
                 const std::vector<std::vector<std::string>>& records) {
    std::vector<ws::Item> defined;
    for (const auto& definition : items) {
      std::istringstream in(definition);
      ws::Item item;
      in >> item.name >> item.width >> item.outputWidth >> item.type >> item.decimals;
      defined.push_back(item);
    }
    ws::Table table(std::move(defined));
    table.SetRecords(records);
    varnell::testing::WriteTable(Space(), name, table);
  }

  // The parcels fixture: four records of ID, TYPE, AREA and YEAR.
  void MakeParcels() {
    MakeTable("parcels", {"ID 4 5 B 0", "TYPE 8 8 C 0", "AREA 8 12 F 3", "YEAR 4 5 I 0"},
              {{"1", "high", "100.500", "2001"},
               {"2", "low", "20.250", "2003"},
               {"3", "high", "5.000", "2005"},
               {"4", "mid", "0.000", "1999"}});
  }

  ws::Table Read(const std::string& name) const { return Space().ReadInfoTable(name); }

  // One column of a table as texts.
  std::vector<std::string> Column(const std::string& table, const std::string& item) const {
    ws::Table t = Read(table);
    int index = t.FindItem(item);
    EXPECT_GE(index, 0) << item;
    std::vector<std::string> out;
    if (index < 0) return out;
    for (const auto& r : t.Records()) out.push_back(r[static_cast<size_t>(index)]);
    return out;
  }

  std::string FileText(const fs::path& file) const {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  varnell::testing::TempFolder temp_{"tables"};
  fs::path root_ = temp_.Path();
  fs::path workspace_;
};

// Table commands as the user runs them: on the embedded engine with the
// table commands registered, in the fixture's workspace.
class EngineTablesTest : public TablesTest {
 protected:
  void SetUp() override {
    TablesTest::SetUp();
    RegisterTableCommands(engine_);
    ASSERT_EQ(engine_.Execute("workspace C:\\ws").severity, 0);
  }
  // Queues the lines, then runs the command line; its messages are added to
  // messages_. The result is its severity.
  int Execute(const std::string& line, const std::vector<std::string>& queued = {}) {
    PushLines(queued);
    auto result = engine_.Execute(line);
    messages_.insert(messages_.end(), result.messages.begin(), result.messages.end());
    return result.severity;
  }
  void PushLines(const std::vector<std::string>& lines) {
    for (const auto& l : lines) engine_.PushString(l);
  }
  std::string Var(const std::string& name) { return engine_.GetVariable(name).value_or("undefined"); }

  interp::VmacEngine engine_;
  std::vector<std::string> messages_;
};

}  // namespace platform::tables::testing
