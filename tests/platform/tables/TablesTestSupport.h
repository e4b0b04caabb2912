#pragma once
// A workspace in a private folder and a host that answers the table manager
// the way the interpreter does, recording what it is told.

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/Paths.h"
#include "platform/interp/VmacEngine.h"
#include "platform/tables/Host.h"
#include "platform/tables/VmacCommands.h"
#include "platform/workspace/Workspace.h"

namespace platform::tables::testing {

namespace fs = std::filesystem;
namespace ws = platform::workspace;

class TestHost : public Host {
 public:
  explicit TestHost(fs::path workspace) : workspace_(std::move(workspace)) {}

  std::deque<std::string> queue;
  std::vector<std::pair<int, std::string>> messages;
  std::map<std::string, std::string> variables;
  std::vector<std::string> directives;

  std::optional<std::string> NextQueuedLine() override {
    if (queue.empty()) return std::nullopt;
    std::string line = queue.front();
    queue.pop_front();
    return line;
  }
  // "&sv name = value" and "&type text".
  int RunDirective(std::string_view statement) override {
    std::string text = Expand(statement);
    directives.push_back(text);
    std::istringstream in(text);
    std::string word, name;
    in >> word;
    if (word == "&sv" || word == "&s") {
      in >> name;
      std::string rest;
      std::getline(in, rest);
      size_t b = rest.find_first_not_of(" =");
      variables[name] = b == std::string::npos ? "" : rest.substr(b, rest.find_last_not_of(' ') - b + 1);
      return 0;
    }
    if (word == "&type") {
      std::string rest;
      std::getline(in, rest);
      Emit(0, rest.empty() ? rest : rest.substr(1));
      return 0;
    }
    Emit(2, "Unknown directive " + word);
    return 2;
  }
  // "<number> <op> <number>" with op one of gt, lt, eq, >, <, =.
  std::optional<bool> Condition(std::string_view expression) override {
    std::istringstream in(Expand(expression));
    double a = 0, b = 0;
    std::string op;
    if (!(in >> a >> op >> b)) {
      Emit(2, "Bad condition");
      return std::nullopt;
    }
    if (op == "gt" || op == ">") return a > b;
    if (op == "lt" || op == "<") return a < b;
    return a == b;
  }
  std::string Expand(std::string_view text) override {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
      size_t close = text[i] == '%' ? text.find('%', i + 1) : std::string_view::npos;
      if (close != std::string_view::npos) {
        out += variables[std::string(text.substr(i + 1, close - i - 1))];
        i = close;
      } else {
        out += text[i];
      }
    }
    return out;
  }
  void SetVariable(std::string_view name, std::string_view value) override { variables[std::string(name)] = value; }
  void Emit(int severity, std::string_view text) override { messages.emplace_back(severity, std::string(text)); }
  fs::path CurrentWorkspace() override { return workspace_; }

  // The texts of the messages of one severity.
  std::vector<std::string> Texts(int severity = 0) const {
    std::vector<std::string> out;
    for (const auto& [s, t] : messages)
      if (s == severity) out.push_back(t);
    return out;
  }

 private:
  fs::path workspace_;
};

class TablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (fs::temp_directory_path() / "varnell-tables-XXXXXX").string();
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    root_ = templ;
    fs::create_directories(root_ / "c");
    platform::files::DriveMap map;
    map.SetDrive('C', root_ / "c");
    platform::files::SetDriveMap(map);
    workspace_ = root_ / "c" / "ws";
    ws::Workspace::Create(workspace_);
    host_ = std::make_unique<TestHost>(workspace_);
  }
  void TearDown() override {
    platform::files::SetDriveMap(platform::files::DriveMap());
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  ws::Workspace Space() const { return ws::Workspace(workspace_); }

  // A table from item definitions ("ID 4 5 B 0") and records of values.
  void MakeTable(const std::string& name, const std::vector<std::string>& items,
                 const std::vector<std::vector<std::string>>& records) {
    ws::InfoTable table;
    for (const auto& definition : items) {
      std::istringstream in(definition);
      ws::Item item;
      in >> item.name >> item.width >> item.outputWidth >> item.type >> item.decimals;
      table.items.push_back(item);
    }
    table.records = records;
    Space().WriteInfoTable(name, table);
  }

  // The parcels fixture: four records of ID, TYPE, AREA and YEAR.
  void MakeParcels() {
    MakeTable("parcels", {"ID 4 5 B 0", "TYPE 8 8 C 0", "AREA 8 12 F 3", "YEAR 4 5 I 0"},
              {{"1", "high", "100.500", "2001"},
               {"2", "low", "20.250", "2003"},
               {"3", "high", "5.000", "2005"},
               {"4", "mid", "0.000", "1999"}});
  }

  ws::InfoTable Read(const std::string& name) const { return Space().ReadInfoTable(name); }

  // One column of a table as texts.
  std::vector<std::string> Column(const std::string& table, const std::string& item) const {
    ws::InfoTable t = Read(table);
    int index = t.FindItem(item);
    EXPECT_GE(index, 0) << item;
    std::vector<std::string> out;
    if (index < 0) return out;
    for (const auto& r : t.records) out.push_back(r[static_cast<size_t>(index)]);
    return out;
  }

  std::string FileText(const fs::path& file) const {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path root_;
  fs::path workspace_;
  std::unique_ptr<TestHost> host_;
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
