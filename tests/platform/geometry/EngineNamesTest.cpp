// The one rule of names in the engine: every command that names a new
// dataset, table, workspace or item takes and refuses what the forms' checks
// (vmacnames) take and refuse, with one message, and finds an item whatever
// the case of its letters.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "CoverageFixtures.h"
#include "TestTables.h"
#include "ItemNameCases.h"
#include "NewDatasets.h"
#include "VmacWorkspaceFixture.h"
#include "platform/files/WholeFile.h"
#include "vmacnames/VmacNames.h"

using varnell::testing::NewGrid;

// A named namespace: the test sources compile together (unity batches).
namespace geotest {
namespace engine_names {

using platform::interp::CommandResult;
using varnell::testing::Joined;
using varnell::testing::Win;
using vmacnames::NameKind;

void WriteText(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

const std::string kUtm = "Projection UTM\nZone 10\nDatum WGS84\nUnits METERS\nParameters\n";
const std::vector<std::string> kToFeet = {"OUTPUT", "PROJECTION UTM", "ZONE 10", "DATUM WGS84", "UNITS FEET", "PARAMETERS", "END"};

class EngineNames : public varnell::testing::VmacWorkspaceTest {
 protected:
  void SetUp() override {
    VmacWorkspaceTest::SetUp();
    if (HasFatalFailure()) return;
    MakePolygonCover(w / "act", {{Box(0, 0, 10, 10)}, {Box(10, 0, 20, 10)}}, {{ws::Item{"TYPE", 8, 8, 'C', 0}, {"fire", "harvest"}}});
    MakeLineCover(w / "roads", {{{1, 5}, {19, 5}}});
    MakeLineCover(w / "rivers", {{{1, 2}, {19, 2}}});
    WriteText(w / "roads" / "prj.tdf", kUtm);
    ws::Grid elev;
    elev.ncols = 20;
    elev.nrows = 10;
    elev.cells.assign(200, 5.0);
    NewGrid(w / "elev", elev);
    WriteText(w / "elev" / "prj.tdf", kUtm);
    WriteText(w / "gen.txt", "1\n0 0\n10 0\nEND\nEND\n");
    ws::Table t;
    t.AddItem(ws::Item{"ID", 4, 5, 'B', 0});
    t.AddItem(ws::Item{"VAL", 4, 5, 'B', 0});
    t.SetRecords({{"1", "7"}, {"2", "8"}});
    varnell::testing::WriteTable(ws::Workspace(w.Folder()), "t", t);
  }
  ws::Workspace Space() { return ws::Workspace(w.Folder()); }
  std::string TableText(const std::string& name) { return platform::files::ReadWholeFile(*Space().FindInfoTable(name)); }
};

// A new name as the user types it: in quotes where it holds a blank, ";" or a quote.
struct NameCase {
  std::string name;
  std::string quote;
  std::string Typed(const std::string& text) const { return quote + text + quote; }
};

// The forms' answer for a new name of each kind.
bool FormsTake(NameKind kind, const std::string& name) {
  switch (kind) {
    case NameKind::Coverage: return !vmacnames::CheckCoverName("Output", name);
    case NameKind::Grid: return !vmacnames::CheckGridName("Output", name);
    case NameKind::InfoTable: return !vmacnames::CheckInfoTableName("Output", name);
    case NameKind::Workspace: return !vmacnames::CheckFolderPath("Output", name);
    case NameKind::Item:
    case NameKind::Relate: break;
  }
  return false;
}

TEST_F(EngineNames, EveryCommandThatNamesANewDatasetGoesByTheFormsRule) {
  const std::vector<NameCase> names = {
      {"c_d", ""},    {"c d", "'"},     {"r;kill", "'"}, {"o'brien", "\""},  {"r\xc3\xa9seau", ""},
      {"abcdefghijklmnopq", ""},  // 17 characters: a table and a workspace, not a grid nor a coverage
      {"abcdefghijklm", ""},      // 13 characters: the longest coverage name ("ABCDEFGHIJKLM-ID")
      {"abcdefghijklmn", ""},     // 14: its item "ABCDEFGHIJKLMN-ID" would be no item name
      {"abcdefghijklmnopqrstuvwxyz", ""},
      {"a.b", ""},    {"9lives", ""},
  };
  struct Command {
    const char* what;
    NameKind kind;
    std::function<CommandResult(const NameCase&)> run;
  };
  const std::string folder = Win(w.Folder());
  const std::vector<Command> commands = {
      {"copy", NameKind::Coverage, [&](const NameCase& n) { return Run("copy act " + n.Typed(n.name)); }},
      {"clip", NameKind::Coverage, [&](const NameCase& n) { return Run("clip roads act " + n.Typed(n.name) + " line"); }},
      {"intersect", NameKind::Coverage,
       [&](const NameCase& n) { return Run("intersect roads act " + n.Typed(n.name) + " line # join"); }},
      {"buffer", NameKind::Coverage,
       [&](const NameCase& n) { return Run("buffer roads " + n.Typed(n.name) + " # # 1 # line round full"); }},
      {"generate", NameKind::Coverage,
       [&](const NameCase& n) { return WithInput({"input " + folder + "\\gen.txt", "lines", "quit"}, "generate " + n.Typed(n.name)); }},
      {"dissolve", NameKind::Coverage, [&](const NameCase& n) { return Run("dissolve act " + n.Typed(n.name) + " TYPE poly"); }},
      {"generalize", NameKind::Coverage, [&](const NameCase& n) { return Run("generalize roads " + n.Typed(n.name) + " 0.1"); }},
      {"clean", NameKind::Coverage, [&](const NameCase& n) { return Run("clean roads " + n.Typed(n.name) + " # # line"); }},
      {"append", NameKind::Coverage,
       [&](const NameCase& n) { return WithInput({"roads", "rivers", "end"}, "append " + n.Typed(n.name) + " line all"); }},
      {"reselect", NameKind::Coverage,
       [&](const NameCase& n) { return WithInput({"reselect TYPE = 'fire'; ;", "n; n; "}, "reselect act " + n.Typed(n.name) + " poly"); }},
      {"project cover", NameKind::Coverage,
       [&](const NameCase& n) { return WithInput(kToFeet, "project cover roads " + n.Typed(n.name)); }},
      {"gridclip", NameKind::Grid, [&](const NameCase& n) { return Run("gridclip elev " + n.Typed(n.name) + " cover act"); }},
      {"project grid", NameKind::Grid, [&](const NameCase& n) { return WithInput(kToFeet, "project grid elev " + n.Typed(n.name)); }},
      {"copyinfo", NameKind::InfoTable, [&](const NameCase& n) { return Run("copyinfo t " + n.Typed(n.name)); }},
      {"additem", NameKind::InfoTable, [&](const NameCase& n) { return Run("additem t " + n.Typed(n.name) + " NEW 4 5 B"); }},
      {"dropitem", NameKind::InfoTable, [&](const NameCase& n) { return Run("dropitem t " + n.Typed(n.name) + " VAL"); }},
      {"joinitem", NameKind::InfoTable, [&](const NameCase& n) { return Run("joinitem t t " + n.Typed(n.name) + " ID"); }},
      {"pullitems", NameKind::InfoTable, [&](const NameCase& n) { return Run("pullitems t " + n.Typed(n.name) + " ID"); }},
      {"statistics", NameKind::InfoTable,
       [&](const NameCase& n) { return WithInput({"sum VAL", "end", "n", "n"}, "statistics t " + n.Typed(n.name)); }},
      {"tables define", NameKind::InfoTable,
       [&](const NameCase& n) { return WithInput({"define " + n.Typed(n.name), "ID 4 5 B", "", "q"}, "tables"); }},
      {"createworkspace", NameKind::Workspace,
       [&](const NameCase& n) { return Run("createworkspace " + n.Typed(folder + "\\" + n.name)); }},
  };
  for (const Command& command : commands) {
    for (const NameCase& n : names) {
      SCOPED_TRACE(std::string(command.what) + " [" + n.name + "]");
      const bool taken = FormsTake(command.kind, n.name);
      CommandResult r = command.run(n);
      const bool made = command.kind == NameKind::InfoTable ? Space().HasInfoTable(n.name) : fs::exists(w / n.name);
      EXPECT_EQ(r.severity == 0, taken) << Joined(r);
      EXPECT_EQ(made, taken) << Joined(r);
      if (!taken) {
        // The one message, with the name as it was meant.
        auto why = vmacnames::NewNameProblem(command.kind, n.name);
        ASSERT_TRUE(why.has_value());
        EXPECT_NE(Joined(r).find(*why), std::string::npos) << Joined(r);
      }
      if (made) {
        if (command.kind == NameKind::InfoTable)
          fs::remove(*Space().FindInfoTable(n.name));
        else
          fs::remove_all(w / n.name);
      }
    }
  }
}

// The names as the engine's messages show them, worked out by hand.
TEST_F(EngineNames, ARefusedDatasetNameIsNamedInOneMessage) {
  const struct {
    std::string line;
    std::string message;
  } cases[] = {
      {"copy act 'c d'", "Invalid coverage name 'c d': it holds a blank, which a coverage name cannot hold"},
      {"generate 'g h'", "Invalid coverage name 'g h': it holds a blank, which a coverage name cannot hold"},
      {"buffer act 'b c' # # 1", "Invalid coverage name 'b c': it holds a blank, which a coverage name cannot hold"},
      {"copy act 'r;kill'", "Invalid coverage name 'r;kill': it holds \";\", which a coverage name cannot hold"},
      {"copy act abcdefghijklmnopqrstuvwxyz",
       "Invalid coverage name 'abcdefghijklmnopqrstuvwxyz': it is longer than 13 characters, the most a coverage name "
       "can have: its item ABCDEFGHIJKLMNOPQRSTUVWXYZ# would be longer than 16 characters, the most an item name can "
       "have"},
      {"gridclip elev elevation2020x cover act",
       "Invalid grid name 'elevation2020x': it is longer than 13 characters, the most a grid name can have"},
      {"copyinfo t \"o'brien\"", "Invalid table name \"o'brien\": it holds \"'\", which a table name cannot hold"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    CommandResult r = Run(c.line);
    EXPECT_EQ(r.severity, 2);
    ASSERT_FALSE(r.messages.empty());
    EXPECT_EQ(r.messages.back(), c.message);
  }
}

// The forms' table of item names through every engine command that makes an
// item: each is made or refused as the forms take or refuse it, and a refused
// one leaves the table as it was.
TEST_F(EngineNames, EveryCommandThatMakesAnItemGoesByTheFormsRule) {
  struct Command {
    const char* what;
    std::string table;  // the table it adds to ("roads.aat" for the arc table)
    std::function<CommandResult(const std::string&)> run;
  };
  const std::vector<Command> commands = {
      {"additem", "t", [&](const std::string& item) { return Run("additem t t " + item + " 4 5 B"); }},
      {"tables additem", "t", [&](const std::string& item) { return WithInput({"sel t", "additem " + item + " 4 5 B", "q"}, "tables"); }},
      {"tables redefine", "t", [&](const std::string& item) { return WithInput({"sel t", "redefine", "1 " + item + " 4 4 C", "", "q"}, "tables"); }},
      {"tables define", "d", [&](const std::string& item) { return WithInput({"define d", item + " 4 5 B", "", "q"}, "tables"); }},
      {"arcgradient", "roads.aat", [&](const std::string& item) { return Run("arcgradient roads elev " + item); }},
  };
  for (const Command& command : commands) {
    for (const auto& c : varnell::testing::kItemNameCases) {
      SCOPED_TRACE(std::string(command.what) + " [" + c.name + "]");
      const bool existed = Space().HasInfoTable(command.table);
      const std::string before = existed ? TableText(command.table) : "";
      // Typed in quotes where a blank or ";" would part it.
      const std::string name = c.name;
      const bool parts = name.find_first_of(" ;") != std::string::npos;
      CommandResult r = command.run(parts ? "'" + name + "'" : name);
      EXPECT_EQ(r.severity == 0, c.taken) << Joined(r);
      if (c.taken) {
        ASSERT_TRUE(Space().HasInfoTable(command.table));
        EXPECT_GE(Space().ReadInfoTable(command.table).FindItem(c.name), 0);
        if (command.table == "d") {
          ASSERT_EQ(Run("killinfo d").severity, 0);
        } else if (!vmacnames::IsFeatureTableItem(command.table, c.name)) {  // a standard item stays
          Push({"sel " + command.table, "dropitem " + command.table + " " + c.name, "q"});
          ASSERT_EQ(Run("tables").severity, 0);
        }
      } else {
        EXPECT_EQ(Space().HasInfoTable(command.table), existed);
        if (existed) {
          EXPECT_EQ(TableText(command.table), before);
        }
      }
    }
  }
}

// A relate takes the item names the engine makes and the forms take, by
// the same rule: the item it relates from as an item of a table, its own
// name as the relate of "<relate>//<item>" in the forms.
TEST_F(EngineNames, ARelateTakesTheNamesTheFormsAndAdditemTake) {
  for (const auto& c : varnell::testing::kItemNameCases) {
    SCOPED_TRACE(c.name);
    const std::string name = c.name;
    const std::string typed = name.find_first_of(" ;") != std::string::npos ? "'" + name + "'" : name;
    CommandResult added = Run("additem t t " + typed + " 4 5 B");
    EXPECT_EQ(added.severity == 0, c.taken) << Joined(added);
    // From the item as named, to the item the table holds.
    CommandResult from = Run("relate add r1 t info " + typed + " ID linear");
    EXPECT_EQ(from.severity == 0, c.taken) << Joined(from);
    if (!c.taken) {
      EXPECT_NE(Joined(from).find(*vmacnames::NewNameProblem(NameKind::Item, name)), std::string::npos) << Joined(from);
    }
    if (c.taken) {
      CommandResult to = Run("relate add r2 t info ID " + typed + " linear");
      EXPECT_EQ(to.severity, 0) << Joined(to);
      ASSERT_EQ(Run("dropitem t t " + typed).severity, 0);
    }
    // The relate's own name, as the forms take "<relate>//ID".
    const bool relateTaken = !vmacnames::CheckRelateItemName("Item", name + "//ID");
    CommandResult relate = Run("relate add " + typed + " t info ID ID linear");
    EXPECT_EQ(relate.severity == 0, relateTaken) << Joined(relate);
    if (relateTaken) {
      EXPECT_EQ(Run("relate drop " + typed).severity, 0);
    }
  }
  // "höhe" as additem made it, found whatever the case of its letters.
  ASSERT_EQ(Run("additem t t h\xc3\xb6he 4 5 B").severity, 0);
  CommandResult r = Run("relate add r1 t info h\xc3\xb6he H\xc3\x96HE linear");
  EXPECT_EQ(r.severity, 0) << Joined(r);
  ASSERT_EQ(Run("relate add st\xc3\xa4" "dte t info ID ID linear").severity, 0);
  EXPECT_EQ(Run("relate drop ST\xc3\x84" "DTE").severity, 0);
  EXPECT_EQ(Run("relate drop st\xc3\xa4" "dte").severity, 2);
}

// The standard items of a feature table, worked out by hand, in any letter
// case: dropitem, the table manager's dropitem and the forms' rule refuse
// each alike, and the table keeps every byte; any other item is dropped.
TEST_F(EngineNames, TheStandardItemsOfAFeatureTableAreNeverDropped) {
  const struct {
    std::string table;
    std::vector<std::string> own;
  } tables[] = {
      {"roads.aat", {"fnode#", "TNODE#", "lpoly#", "RPOLY#", "Length", "roads#", "ROADS-ID"}},
      {"act.pat", {"area", "PERIMETER", "ACT#", "act-id"}},
  };
  for (const auto& t : tables) {
    for (const std::string& item : t.own) {
      SCOPED_TRACE(t.table + " " + item);
      const std::string before = TableText(t.table);
      EXPECT_TRUE(vmacnames::IsFeatureTableItem(t.table, item));
      const std::string message = vmacnames::DropItemProblem(t.table, item).value_or("(none)");
      EXPECT_NE(message.find("cannot be dropped"), std::string::npos);
      CommandResult r = Run("dropitem " + t.table + " " + t.table + " " + item);
      EXPECT_EQ(r.severity, 2);
      EXPECT_NE(Joined(r).find(message), std::string::npos) << Joined(r);
      // Dropped with another item, neither goes.
      r = Run("dropitem " + t.table + " " + t.table + " " + t.own.front() + " " + item);
      EXPECT_EQ(r.severity, 2);
      r = WithInput({"sel " + t.table, "dropitem " + t.table + " " + item, "q"}, "tables");
      EXPECT_NE(Joined(r).find(message), std::string::npos) << Joined(r);
      r = Run("dropitem " + t.table + " " + Win(w.Folder()) + "\\" + t.table + " " + item);
      EXPECT_EQ(r.severity, 2);
      EXPECT_EQ(TableText(t.table), before);
    }
  }
  // Another coverage's items, as a join brings them, and any other item go.
  EXPECT_FALSE(vmacnames::IsFeatureTableItem("roads.aat", "ACT-ID"));
  EXPECT_FALSE(vmacnames::IsFeatureTableItem("t", "FNODE#"));
  ASSERT_EQ(Run("additem roads.aat roads.aat RIVERS# 4 5 B").severity, 0);
  ASSERT_EQ(Run("additem roads.aat roads.aat RIVERS-ID 4 5 B").severity, 0);
  CommandResult r = Run("dropitem roads.aat roads.aat rivers# rivers-id");
  EXPECT_EQ(r.severity, 0) << Joined(r);
  EXPECT_LT(Space().ReadInfoTable("roads.aat").FindItem("RIVERS#"), 0);
  r = Run("dropitem act.pat act.pat TYPE");
  EXPECT_EQ(r.severity, 0) << Joined(r);
  EXPECT_LT(Space().ReadInfoTable("act.pat").FindItem("TYPE"), 0);
}

// An item is found by the one case fold of item names: "höhe" is "HÖHE", as
// "label" is "LABEL".
TEST_F(EngineNames, AnItemIsFoundWhateverTheCaseOfItsLetters) {
  ASSERT_EQ(Run("additem t t h\xc3\xb6he 4 5 B").severity, 0);
  CommandResult r = Run("additem t t H\xc3\x96HE 4 5 B");
  EXPECT_EQ(r.severity, 2);
  EXPECT_NE(Joined(r).find("already exists"), std::string::npos) << Joined(r);
  EXPECT_EQ(Space().ReadInfoTable("t").Items().size(), 3u);

  // Define table makes HÖHE; Copy items asks for höhe.
  Push({"define d", "ID 4 5 B", "H\xc3\x96HE 4 5 B", "", "q"});
  ASSERT_EQ(Run("tables").severity, 0);
  r = Run("pullitems d p h\xc3\xb6he");
  EXPECT_EQ(r.severity, 0) << Joined(r);
  ws::Table p = Space().ReadInfoTable("p");
  ASSERT_EQ(p.Items().size(), 1u);
  EXPECT_EQ(p.Items()[0].name, "H\xc3\x96HE");
}

}  // namespace engine_names
}  // namespace geotest
