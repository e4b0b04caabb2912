#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <future>
#include <memory>
#include <thread>

#include "HeldElsewhere.h"
#include "NewDatasets.h"
#include "TablesTestSupport.h"
#include "platform/interp/Engine.h"
#include "platform/interp/VmacEngine.h"
#include "platform/interp/tsvaskapi.h"
#include "platform/tables/VmacCommands.h"
#include "platform/workspace/AtomicFile.h"
#include "platform/workspace/DatasetUpdate.h"

using varnell::testing::InPlace;
using varnell::testing::NewCoverage;
using varnell::testing::NewGrid;

namespace platform::tables::testing {
namespace {

class VmacCommandsTest : public TablesTest {
 protected:
  void SetUp() override {
    TablesTest::SetUp();
    RegisterTableCommands(engine_);
    ASSERT_EQ(engine_.Execute("workspace C:\\ws").severity, 0);
  }
  interp::CommandResult Run(const std::string& line, std::vector<std::string> queued = {}) {
    for (const auto& q : queued) engine_.PushString(q);
    return engine_.Execute(line);
  }
  std::string Var(const std::string& name) { return engine_.GetVariable(name).value_or("undefined"); }
  interp::VmacEngine engine_;
};

TEST_F(VmacCommandsTest, TablesConsumesTheQueuedLines) {
  MakeParcels();
  auto result = Run("tables", {"select parcels", "reselect YEAR lt 2003", "purge; y; ", "&sv junk = [show number total]", "q"});
  EXPECT_EQ(result.severity, 0) << (result.messages.empty() ? "" : result.messages[0]);
  EXPECT_EQ(Var("junk"), "2");
  EXPECT_EQ(Column("parcels", "ID"), (std::vector<std::string>{"2", "3"}));
  // The rest of the line feeds it too, and the read-back idiom of the export works.
  result = Run("tables; sel parcels; &sv n = [show number select]; quit");
  EXPECT_EQ(Var("n"), "2");
  result = Run("tables", {"&sv junk = true", "select parcels",
                          "&if [exists parcels -info] &then;unload p.txt delimited; &else; &sv junk = false", "q"});
  EXPECT_EQ(result.severity, 0);
  EXPECT_EQ(Var("junk"), "true");
  EXPECT_EQ(FileText(workspace_ / "p.txt"), "2,low,20.250,2003\r\n3,high,5.000,2005\r\n");
}

TEST_F(VmacCommandsTest, CommandsTakeTheirInputFromTheLine) {
  MakeParcels();
  auto result = Run("statistics parcels bytype.tmp TYPE; sum AREA; end; n; n;");
  EXPECT_EQ(result.severity, 0) << (result.messages.empty() ? "" : result.messages[0]);
  EXPECT_EQ(Column("bytype.tmp", "frequency"), (std::vector<std::string>{"2", "1", "1"}));
  result = Run("pullitems parcels pull.tmp", {"ID;YEAR;end"});
  EXPECT_EQ(result.severity, 0);
  EXPECT_EQ(Column("pull.tmp", "YEAR"), (std::vector<std::string>{"2001", "2003", "2005", "1999"}));
  result = Run("&if [exists pull.tmp -info] &then; killinfo pull.tmp");
  EXPECT_EQ(result.severity, 0);
  EXPECT_FALSE(Space().HasInfoTable("pull.tmp"));
}

TEST_F(VmacCommandsTest, ReselectTakesTheQueuedExpressionAndAnswers) {
  auto cover = NewCoverage(workspace_ / "wsheds");
  ws::Table pat({{"WSHEDS#", 4, 5, 'B', 0, 0}, {"basin", 4, 5, 'I', 0, 0}});
  pat.SetRecords({{"1", "0"}, {"2", "12"}, {"3", "14"}});
  cover.WriteTable(InPlace(cover), "pat", pat);
  auto result = Run("reselect wsheds tmp_WS", {"reselect basin = '12'; ;", "n; n; "});
  EXPECT_EQ(result.severity, 0) << (result.messages.empty() ? "" : result.messages.back());
  EXPECT_EQ(Column("tmp_WS.pat", "basin"), (std::vector<std::string>{"12"}));
  result = Run("tables", {"select tmp_WS.pat", "additem tmp_WS.pat area_WS 4 12 f 3", "calc area_WS = basin * 2; q"});
  EXPECT_EQ(result.severity, 0) << (result.messages.empty() ? "" : result.messages.back());
  EXPECT_EQ(Column("tmp_WS.pat", "area_WS"), (std::vector<std::string>{"24.000"}));
}

TEST_F(VmacCommandsTest, AYearOfTheFlowModelRunsThroughTheEngine) {
  MakeTable("calc2005.tmp", {"basin 4 5 I 0", "area 8 18 F 3", "flow 8 9 F 4"},
            {{"1", "2.000", "0.5000"}, {"2", "1.000", "0.2500"}, {"1", "3.000", "1.0000"}});
  MakeTable("results.tbl", {"basin 4 5 I 0", "Frequency 4 5 B 0", "Year 4 5 I 0", "Sum-Area 8 18 F 3",
                            "Sum-Flow 8 18 F 2", "Unit 8 9 C 0", "Comma 1 1 C 0"}, {});
  auto result = Run("tables", {"select calc2005.tmp", "&sv .junk = [show number total]",
                               "&if %.junk% gt 0 &then; statistics basin dflow2005.tmp ; sum area; sum flow; end; select dflow2005.tmp",
                               "additem dflow2005.tmp year 4 5 i frequency  ; additem dflow2005.tmp unit 8 9 c; additem dflow2005.tmp comma 1 1 i",
                               "calc year = 2005", "calc unit = 'pct'; q"});
  EXPECT_EQ(result.severity, 0) << (result.messages.empty() ? "" : result.messages.back());
  result = Run("info", {"VASK", "SELECT DFLOW2005.TMP", "MERGE INTO RESULTS.TBL ON basin,YEAR U", "Q STOP"});
  EXPECT_EQ(result.severity, 0) << (result.messages.empty() ? "" : result.messages.back());
  EXPECT_EQ(Read("results.tbl").Records(), (std::vector<std::vector<std::string>>{
                                             {"1", "2", "2005", "5.000", "1.50", "pct", "0"},
                                             {"2", "1", "2005", "1.000", "0.25", "pct", "0"}}));
  // The cumulative step: a year's block runs only when its table was made.
  result = Run("tables", {"select results.tbl", "reselect year = 2005",
                          "&if [show number select] > 0 &then; statistics basin Accum2005.tmp; sum sum-flow; end; ",
                          "&if [exists Accum2005.tmp -INFO] &then; &do;sel Accum2005.tmp; additem Accum2005.tmp year 4 5 i; "
                          "calc year = 2005; &sv junk = true; &end",
                          "q"});
  EXPECT_EQ(result.severity, 0) << (result.messages.empty() ? "" : result.messages.back());
  EXPECT_EQ(Var("junk"), "true");
  EXPECT_EQ(Column("Accum2005.tmp", "sum-sum-flow"), (std::vector<std::string>{"1.50", "0.25"}));
}

TEST_F(VmacCommandsTest, ListingLinesAreTheMessages) {
  MakeParcels();
  auto result = Run("&fullscreen &nopaging; list parcels TYPE");
  EXPECT_EQ(result.messages, (std::vector<std::string>{"Record  TYPE", "     1  high", "     2  low", "     3  high",
                                                        "     4  mid"}));
}

// A listing pads values by characters: "Ñu" (three bytes) takes two
// columns of TYPE's eight, as "ab" does.
TEST_F(VmacCommandsTest, ListingsPadValuesByCharacters) {
  MakeTable("names", {"TYPE 8 8 C 0", "ID 4 5 B 0"}, {{"Ñu", "1"}, {"ab", "2"}, {"ÑÑÑÑ", "3"}});
  auto result = Run("list names TYPE ID");
  EXPECT_EQ(result.messages, (std::vector<std::string>{"Record  TYPE         ID", "     1  Ñu            1",
                                                        "     2  ab            2", "     3  ÑÑÑÑ          3"}));
}

// An item's name is a name of the workspace: it holds no "/" or "\" and is
// not "." or "..". Refused wherever an item is made, and nothing is written.
TEST_F(VmacCommandsTest, ItemNamesFollowTheWorkspaceNameRule) {
  for (const std::string name : {"KG/HA", "..", ".", "a\\b", "/x"}) {
    SCOPED_TRACE(name);
    MakeParcels();
    const fs::path file = Space().FindInfoTable("parcels").value();
    const std::string before = FileText(file);
    ASSERT_FALSE(before.empty());
    for (const std::string& line : {"additem parcels parcels2 " + name + " 4 5 b",
                                   "additem parcels " + name + " 4 5 b"}) {
      auto result = Run(line);
      EXPECT_EQ(result.severity, 2) << line;
      ASSERT_FALSE(result.messages.empty()) << line;
      EXPECT_NE(result.messages.back().find("Invalid item name '" + name + "'"), std::string::npos)
          << result.messages.back();
    }
    auto result = Run("tables", {"sel parcels", "additem parcels " + name + " 4 5 b", "q"});
    EXPECT_EQ(result.severity, 2);
    EXPECT_EQ(FileText(file), before);
    EXPECT_FALSE(Space().HasInfoTable("parcels2"));
  }
  // A dot is no separator, but no character of an item name either (the
  // forms' rule): refused too.
  EXPECT_EQ(Run("additem parcels a.b 4 5 b").severity, 2);
}

// A statement echoed in a message keeps its division signs, also where a
// drive maps the root folder "/" (as C: does by default): "/" is no path.
TEST_F(VmacCommandsTest, AnEchoedStatementKeepsItsDivisionSigns) {
  platform::files::DriveMap map;
  map.SetDrive('C', root_ / "c");
  map.SetDrive('R', "/");
  platform::files::SetDriveMap(map);
  MakeParcels();
  auto result = Run("tables", {"sel parcels", "calc AREA = AREA / (NOSUCH - 2) / ID", "q"});
  EXPECT_EQ(result.severity, 2);
  ASSERT_FALSE(result.messages.empty());
  EXPECT_NE(result.messages.back().find("AREA / (NOSUCH - 2) / ID"), std::string::npos) << result.messages.back();
  EXPECT_EQ(result.messages.back().find("R:\\"), std::string::npos) << result.messages.back();
}

// A quoted path is read the same in every command: copy, copyinfo and
// killinfo take "C:\nw 2\gap" as createworkspace does. (A new workspace's
// own name holds no blank, so this one is made beforehand.)
TEST_F(VmacCommandsTest, QuotedPathsReadTheSameInEveryCommand) {
  MakeParcels();
  NewCoverage(workspace_ / "soils");
  ws::Workspace::Create(root_ / "c" / "nw 2");
  ASSERT_TRUE(fs::is_directory(root_ / "c" / "nw 2" / "info"));
  const std::string lines[] = {
      "copy soils \"C:\\nw 2\\gap\"",
      "copy 'C:\\ws\\soils' 'C:\\nw 2\\gap2'",
      "copyinfo parcels \"C:\\nw 2\\p2\"",
  };
  for (const std::string& line : lines) {
    auto result = Run(line);
    EXPECT_EQ(result.severity, 0) << line << ": " << (result.messages.empty() ? "" : result.messages[0]);
  }
  EXPECT_TRUE(fs::is_directory(root_ / "c" / "nw 2" / "gap"));
  EXPECT_TRUE(fs::is_directory(root_ / "c" / "nw 2" / "gap2"));
  EXPECT_TRUE(ws::Workspace(root_ / "c" / "nw 2").HasInfoTable("p2"));
  EXPECT_EQ(Run("killinfo \"C:\\nw 2\\p2\"").severity, 0);
  EXPECT_FALSE(ws::Workspace(root_ / "c" / "nw 2").HasInfoTable("p2"));
}

// A refused path or name is shown as the user typed it: a Linux path whole
// (not its folder), a quoted path's folder without the opening quote, a
// quoted item name in quotes it does not hold.
TEST_F(VmacCommandsTest, RefusalsShowThePathOrNameAsTyped) {
  MakeParcels();
  NewCoverage(workspace_ / "soils");
  const struct {
    const char* line;
    const char* message;
  } cases[] = {
      {"kill /etc/passwd", "Not a path of a mapped drive: '/etc/passwd'"},
      {"kill /etc/passwd all", "Not a path of a mapped drive: '/etc/passwd'"},
      {"copy /etc/passwd x", "Not a path of a mapped drive: '/etc/passwd'"},
      {"killinfo /etc/passwd", "Not a path of a mapped drive: '/etc/passwd'"},
      {"copyinfo /etc/passwd x", "Not a path of a mapped drive: '/etc/passwd'"},
      {"additem /etc/passwd x 4 5 b", "Not a path of a mapped drive: '/etc/passwd'"},
      {"tables; sel /etc/passwd; q", "Not a path of a mapped drive: '/etc/passwd'"},
      {"copy soils \"C:\\nw 9\\gap\"", "the folder C:\\nw 9 does not exist"},
      {"copy soils 'C:\\nw 9\\gap'", "the folder C:\\nw 9 does not exist"},
      {"additem parcels parcels 'c\\d' 4 5 b", "Invalid item name \"'c\\d'\": "},
      {"additem parcels parcels \"c\\d\" 4 5 b", "Invalid item name '\"c\\d\"': "},
  };
  for (const auto& c : cases) {
    auto result = Run(c.line);
    EXPECT_EQ(result.severity, 2) << c.line;
    ASSERT_FALSE(result.messages.empty()) << c.line;
    EXPECT_NE(result.messages.back().find(c.message), std::string::npos) << c.line << ": " << result.messages.back();
  }
}

TEST_F(VmacCommandsTest, AFailingStatementReportsSeverityTwoAndKeepsEarlierWork) {
  MakeParcels();
  auto result = Run("tables", {"sel parcels", "calc AREA = 1", "calc AREA = NOSUCH", "q"});
  EXPECT_EQ(result.severity, 2);
  ASSERT_FALSE(result.messages.empty());
  EXPECT_NE(result.messages.back().find("item NOSUCH not found"), std::string::npos) << result.messages.back();
  EXPECT_EQ(Column("parcels", "AREA"), (std::vector<std::string>{"1.000", "1.000", "1.000", "1.000"}));
}

// The lines the tables fuzz target (fuzz/tables) once ran out of memory on:
// a NUL cut the name short where the system read it, so copy took the
// workspace folder itself for the coverage and copied it into its own
// staging folder. Refused with severity 2; nothing is made or removed.
TEST_F(VmacCommandsTest, CopyLinesHoldingANulAreRefusedAndLeaveTheFilesAlone) {
  MakeParcels();
  NewCoverage(workspace_ / "soils");
  auto files = [this] {
    std::vector<std::string> all;
    for (const auto& entry : fs::recursive_directory_iterator(root_)) all.push_back(entry.path().string());
    std::sort(all.begin(), all.end());
    return all;
  };
  const std::vector<std::string> before = files();
  using namespace std::string_literals;
  for (const std::string& line : {"copy \0 newcov"s, "copy \0soils newcov"s, "copy soils \0"s, "copy soils new\0cov"s}) {
    SCOPED_TRACE(line.size());
    const auto result = Run(line);
    EXPECT_EQ(result.severity, 2);
    EXPECT_FALSE(result.messages.empty());
    EXPECT_EQ(files(), before);
  }
  EXPECT_EQ(Run("copy soils newcov").severity, 0);
  EXPECT_TRUE(fs::is_directory(workspace_ / "newcov"));
}

TEST_F(VmacCommandsTest, AMalformedLineIsReportedAndTheManagerGoesOnWithTheNextLine) {
  struct Case {
    const char* statement;
    const char* named;  // a part of the message that names the fault
  };
  const Case cases[] = {
      {"frobnicate AREA", "frobnicate AREA"},
      {"calc AREA = (AREA +", "AREA +"},
      {"reselect NOSUCH = 1", "NOSUCH"},
      {"calc AREA = AREA / 0", "AREA / 0"},
  };
  for (const Case& c : cases) {
    MakeParcels();
    // The rest of the failing line is dropped; the next queued lines run; what
    // follows the quit stays queued for the next command.
    auto result = Run("tables", {"sel parcels", std::string(c.statement) + "; calc AREA = 7",
                                 "calc YEAR = 1; &sv went = on", "q", "&sv left = queued"});
    EXPECT_EQ(result.severity, 2) << c.statement;
    ASSERT_FALSE(result.messages.empty()) << c.statement;
    EXPECT_NE(result.messages.back().find(c.named), std::string::npos) << result.messages.back();
    EXPECT_EQ(Column("parcels", "AREA"), (std::vector<std::string>{"100.500", "20.250", "5.000", "0.000"}));
    EXPECT_EQ(Column("parcels", "YEAR"), (std::vector<std::string>{"1", "1", "1", "1"})) << c.statement;
    EXPECT_EQ(Var("went"), "on");
    EXPECT_EQ(Run("tables").severity, 0);
    EXPECT_EQ(Var("left"), "queued") << c.statement;
    engine_.DeleteVariable("went");
    engine_.DeleteVariable("left");
  }
  // On the command's own line too, and inside a branch of an &if.
  MakeParcels();
  auto result = Run("tables; sel parcels; nosuch; calc AREA = 7", {"&if 1 = 1 &then; calc AREA = Q; calc AREA = 8", "calc YEAR = 2; q"});
  EXPECT_EQ(result.severity, 2);
  EXPECT_EQ(result.messages.size(), 2u);
  EXPECT_EQ(Column("parcels", "AREA"), (std::vector<std::string>{"100.500", "20.250", "5.000", "0.000"}));
  EXPECT_EQ(Column("parcels", "YEAR"), (std::vector<std::string>{"2", "2", "2", "2"}));
}

// Parentheses, signs and "not" nest to a bound, and so does a long chain of
// operators: deeper is refused as "&if" and "[calc]" refuse it, never a crash,
// and the table is left as it was.
TEST_F(VmacCommandsTest, DeepExpressionsAreRefusedAndChangeNothing) {
  auto repeat = [](const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  };
  const std::string deep = repeat("(", 3000) + "1" + repeat(")", 3000);
  const std::string statements[] = {
      "calc AREA = " + deep,
      "reselect ID = " + deep,
      "reselect " + repeat("(", 3000) + "ID = 1" + repeat(")", 3000),
      "reselect " + repeat("not ", 3000) + "ID = 1",
      "calc AREA = " + repeat("- ", 5000) + "1",
      "calc AREA = 1" + repeat(" + ID", 2500),
      "reselect ID = 1" + repeat(" or ID = 1", 1500),
  };
  for (const std::string& statement : statements) {
    SCOPED_TRACE(statement.substr(0, 40));
    MakeParcels();
    auto result = Run("tables", {"sel parcels", statement, "q"});
    EXPECT_EQ(result.severity, 2);
    ASSERT_FALSE(result.messages.empty());
    EXPECT_NE(result.messages.back().find("Expression nested too deeply"), std::string::npos) << result.messages.back();
    EXPECT_EQ(Column("parcels", "AREA"), (std::vector<std::string>{"100.500", "20.250", "5.000", "0.000"}));
  }
  // Within the bound they compute: 50 parentheses, 4 - (-1) = 5, and ID + 99 * 1.
  MakeParcels();
  auto result = Run("tables", {"sel parcels", "calc AREA = " + repeat("(", 50) + "ID" + repeat(")", 50) +
                                   " + " + repeat("- ", 3) + "1" + repeat(" + 1", 99) + "; q"});
  EXPECT_EQ(result.severity, 0) << (result.messages.empty() ? "" : result.messages.back());
  EXPECT_EQ(Column("parcels", "AREA"), (std::vector<std::string>{"99.000", "100.000", "101.000", "102.000"}));
}

// Parentheses, signs and "not" nest 200 deep, as in &if and [calc]; a chain
// of numbers folds into one value, whatever its length, while a chain over
// items builds a tree at most 1000 deep.
TEST_F(VmacCommandsTest, ExpressionsNestAsDeepAsTheInterpretersOwn) {
  auto repeat = [](const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  };
  struct Case {
    std::string statement;
    std::vector<std::string> area;  // empty: refused as nested too deeply
  };
  const std::vector<std::string> kept{"100.500", "20.250", "5.000", "0.000"};
  const Case cases[] = {
      {"calc AREA = " + repeat("(", 200) + "ID" + repeat(")", 200), {"1.000", "2.000", "3.000", "4.000"}},
      {"calc AREA = " + repeat("(", 201) + "ID" + repeat(")", 201), {}},
      {"calc AREA = " + repeat("- ", 200) + "ID", {"1.000", "2.000", "3.000", "4.000"}},
      {"calc AREA = " + repeat("- ", 201) + "ID", {}},
      {"reselect " + repeat("not ", 200) + "ID = 1", kept},
      {"reselect " + repeat("not ", 201) + "ID = 1", {}},
      {"calc AREA = 1" + repeat(" + 1", 3000), {"3001.000", "3001.000", "3001.000", "3001.000"}},
      {"calc AREA = ID" + repeat(" + ID", 999), {"1000.000", "2000.000", "3000.000", "4000.000"}},
      {"calc AREA = ID" + repeat(" + ID", 1000), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement.substr(0, 40));
    MakeParcels();
    auto result = Run("tables", {"sel parcels", c.statement, "q"});
    if (c.area.empty()) {
      EXPECT_EQ(result.severity, 2);
      ASSERT_FALSE(result.messages.empty());
      EXPECT_NE(result.messages.back().find("Expression nested too deeply"), std::string::npos);
      EXPECT_EQ(Column("parcels", "AREA"), kept);
    } else {
      EXPECT_EQ(result.severity, 0) << (result.messages.empty() ? "" : result.messages.back());
      EXPECT_EQ(Column("parcels", "AREA"), c.area);
    }
  }
}

// A record's value that [show record] gives is text in the table manager's
// statements and in the directives among them: it is shown as it is, and the
// function it seems to hold never runs.
TEST_F(VmacCommandsTest, ARecordsValueIsTextNeverCode) {
  MakeTable("notes", {"NOTE 40 40 C 0"}, {{"[open precious.txt s -write]"}, {"Plot [A] north"}});
  std::ofstream(workspace_ / "precious.txt", std::ios::binary) << "precious\r\n";
  struct Case {
    std::string statement;
    std::string message;
  };
  const Case cases[] = {
      {"listoutput note [show record 1 item NOTE]", "[open precious.txt s -write]"},
      {"listoutput note [show record 2 item NOTE]", "Plot [A] north"},
      {"&type [show record 1 item NOTE]", "[open precious.txt s -write]"},
      {"&type [show record 2 item NOTE]", "Plot [A] north"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    auto result = Run("tables", {"sel notes", c.statement, "q"});
    EXPECT_EQ(result.severity, 0);
    EXPECT_NE(std::find(result.messages.begin(), result.messages.end(), c.message), result.messages.end())
        << (result.messages.empty() ? "" : result.messages.back());
    EXPECT_EQ(FileText(workspace_ / "precious.txt"), "precious\r\n");
  }
}

// A function's result in a table statement is one value of the item's type,
// never read as an expression: its operators, quotes and "&" are text.
TEST_F(VmacCommandsTest, AResultIsOneValueInATableStatement) {
  struct Case {
    std::string statement;
    std::string message;  // a refusal's, or "" for none
    std::vector<std::string> codes, labels;
  };
  const std::vector<std::string> labels = {"it's", "50% off & 'q'", "CODE + 100"};
  const Case cases[] = {
      {"calc CODE = [value m]", "Item CODE takes numbers, not 'CODE + 100'", {"7", "8", "9"}, labels},
      {"calc LABEL = [value m]", "", {"7", "8", "9"}, {"CODE + 100", "CODE + 100", "CODE + 100"}},
      {"calc CODE = [value n] * 2", "", {"82", "82", "82"}, labels},
      {"calc LABEL = [show record 2 item LABEL]", "", {"7", "8", "9"}, {labels[1], labels[1], labels[1]}},
      {"resel LABEL = [quote [show record 1 item LABEL]]; calc CODE = 1", "", {"1", "8", "9"}, labels},
      {"resel LABEL = [show record 2 item LABEL]; calc CODE = 2", "", {"7", "2", "9"}, labels},
      {"resel LABEL = [value m]; calc CODE = 3", "", {"7", "8", "3"}, labels},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    MakeTable("plots", {"CODE 4 5 B 0", "LABEL 20 20 C 0"}, {{"7", labels[0]}, {"8", labels[1]}, {"9", labels[2]}});
    engine_.SetVariable("m", "CODE + 100");
    engine_.SetVariable("n", "41");
    auto result = Run("tables", {"sel plots", c.statement, "q"});
    if (c.message.empty()) {
      EXPECT_EQ(result.severity, 0) << (result.messages.empty() ? "" : result.messages.back());
    } else {
      EXPECT_EQ(result.severity, 2);
      EXPECT_THAT(result.messages, ::testing::Contains(c.message));
    }
    EXPECT_EQ(Column("plots", "CODE"), c.codes);
    EXPECT_EQ(Column("plots", "LABEL"), c.labels);
  }
  // Any value is stored as it is and found again; one in quotes as [quote]
  // puts it stands for what it quotes.
  for (const std::string v : {"it's", "say \"hi\"", "it's \"x\"", "  both ends", "50% off & 'q'", "[open k s -write]",
                              "a;b", "'abc'"}) {
    SCOPED_TRACE(v);
    MakeTable("plots", {"CODE 4 5 B 0", "LABEL 20 20 C 0"}, {{"1", "x"}, {"2", "y"}});
    engine_.SetVariable("v", v);
    auto result = Run("tables", {"sel plots", "resel CODE = 2", "calc LABEL = [quote [value v]]", "asel",
                                 "resel LABEL = [quote [value v]]", "calc CODE = 5", "q"});
    EXPECT_EQ(result.severity, 0) << (result.messages.empty() ? "" : result.messages.back());
    EXPECT_EQ(Column("plots", "LABEL"), (std::vector<std::string>{"x", v}));
    EXPECT_EQ(Column("plots", "CODE"), (std::vector<std::string>{"1", "5"}));
  }
  // A command's word holding a quote is one word: the item name arrives
  // whole (not the usage), and the name rule refuses its quote.
  engine_.SetVariable("a", "o'brien");
  auto added = Run("additem plots plots [value a] 4 5 B");
  EXPECT_EQ(added.severity, 2);
  EXPECT_THAT(added.messages,
              ::testing::Contains("Invalid item name \"o'brien\": it holds \"'\", which an item name cannot hold"));
}

// A number a message shows is in plain decimal notation, as the files write
// numbers: never "6.805646932770577e+38".
TEST_F(VmacCommandsTest, NumbersInMessagesHaveNoExponent) {
  struct Case {
    const char* statement;
    const char* shown;
  };
  const Case cases[] = {
      // Twice the largest single: 2 * 340282346638528859811704183484516925440,
      // in the 16 digits that read back as the double.
      {"calc f4 = 340282346638528859811704183484516925440 * 2", "cannot hold 680564693277057700000000000000000000000 "},
      {"calc f4 = 0 - 1e39", "cannot hold -1000000000000000000000000000000000000000 "},
      {"calc big = 1e20", "cannot hold 100000000000000000000 "},
      {"calc big = 123456789e11", "cannot hold 12345678900000000000 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    MakeTable("codes", {"big 4 12 B 0", "f4 4 8 F 0"}, {{"0", "0"}});
    auto result = Run("tables", {"sel codes", c.statement, "q"});
    EXPECT_EQ(result.severity, 2);
    ASSERT_FALSE(result.messages.empty());
    EXPECT_NE(result.messages.back().find(c.shown), std::string::npos) << result.messages.back();
    EXPECT_EQ(result.messages.back().find("e+"), std::string::npos) << result.messages.back();
  }
}

TEST_F(VmacCommandsTest, TheTableManagerGoesOnThroughTheInterpreterApi) {
  MakeParcels();
  auto engine = std::make_shared<interp::VmacEngine>();
  RegisterTableCommands(*engine);
  interp::ScopedEngine hook(engine);
  ASSERT_EQ(TS_Initialize(), 0);
  auto execute = [](std::string line, TS_Result** result) { return TS_Execute(line.data(), result); };
  TS_Result* result = nullptr;
  ASSERT_EQ(execute("w C:\\ws", &result), 0);
  for (std::string line : {"sel parcels", "calc AREA = NOSUCH * 2", "calc YEAR = 3", "q"})
    ASSERT_EQ(TS_PushString(line.data()), 0);
  EXPECT_EQ(execute("tables", &result), 2);
  ASSERT_EQ(result->messageCount, 1);
  EXPECT_NE(std::string(result->messages[0]->text).find("NOSUCH"), std::string::npos) << result->messages[0]->text;
  EXPECT_EQ(Column("parcels", "YEAR"), (std::vector<std::string>{"3", "3", "3", "3"}));
  EXPECT_EQ(Column("parcels", "AREA"), (std::vector<std::string>{"100.500", "20.250", "5.000", "0.000"}));
  TS_Exit(0);
}

TEST_F(VmacCommandsTest, DirectivesInTheSessionSeeTheTablesAsChangedSoFar) {
  MakeParcels();
  std::ofstream(workspace_ / "count.vmac") << "&sv .items = [iteminfo parcels -info NEWITEM -exists]\n";
  auto result = Run("tables", {"sel parcels", "additem parcels NEWITEM 4 5 I; calc NEWITEM = 7",
                               "&sv def = [iteminfo parcels -info NEWITEM -definition]",
                               "&if [iteminfo parcels -info NEWITEM -exists] &then &sv seen = yes", "&r count",
                               "&sv n = [show number total]; calc NEWITEM = 8; q"});
  EXPECT_EQ(result.severity, 0) << (result.messages.empty() ? "" : result.messages.back());
  EXPECT_EQ(Var("def"), "4,5,I,0");
  EXPECT_EQ(Var("seen"), "yes");
  EXPECT_EQ(Var(".items"), ".TRUE.");
  EXPECT_EQ(Var("n"), "4");
  EXPECT_EQ(Column("parcels", "NEWITEM"), (std::vector<std::string>{"8", "8", "8", "8"}));
  // A command of a script run from the session's input leaves the session working.
  std::ofstream(workspace_ / "copyit.vmac") << "copyinfo parcels parcels2.tmp\n";
  result = Run("tables", {"sel parcels", "&r copyit", "sel parcels2.tmp", "calc NEWITEM = 9; q"});
  EXPECT_EQ(result.severity, 0) << (result.messages.empty() ? "" : result.messages.back());
  EXPECT_EQ(Column("parcels2.tmp", "NEWITEM"), (std::vector<std::string>{"9", "9", "9", "9"}));
}

TEST_F(VmacCommandsTest, InfoMergesIntoTheResultsTable) {
  MakeTable("results.tbl", {"ws 8 8 C 0", "Year 4 5 I 0", "Sum-Flow 8 18 F 2"}, {});
  MakeTable("dflow2001.tmp", {"ws 8 8 C 0", "year 4 5 I 0", "sum-flow 8 18 F 4"}, {{"A", "2001", "1.5"}});
  auto result = Run("info", {"VASK", "SELECT DFLOW2001.TMP", "MERGE INTO RESULTS.TBL ON ws,YEAR U", "Q STOP"});
  EXPECT_EQ(result.severity, 0) << (result.messages.empty() ? "" : result.messages[0]);
  EXPECT_EQ(Read("results.tbl").Records(), (std::vector<std::vector<std::string>>{{"A", "2001", "1.50"}}));
}

// The engine keeps the tables it read. A table another program rewrote or
// replaced since, even with the same size and time, is read anew; one that
// changed under pending changes is not overwritten.
TEST_F(VmacCommandsTest, TablesChangedByAnotherProgramAreReadAnewAndNeverOverwritten) {
  MakeTable("t", {"V 4 5 I 0"}, {{"1"}});
  const fs::path file = workspace_ / "info" / "t.tdf";
  const std::string head = "INFO 1\nITEMS 1\nV 4 5 I 0\nRECORDS 1\n";
  // The other program writes the text form, the same size each time.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << head << "1\n";
  ASSERT_EQ(Run("tables; sel t; &sv a = [show record 1 item V]; q").severity, 0);
  EXPECT_EQ(Var("a"), "1");

  // Rewritten in place, then replaced by a rename: the same size and time each time.
  const auto time = fs::last_write_time(file);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << head << "2\n";
  fs::last_write_time(file, time);
  ASSERT_EQ(Run("tables; sel t; &sv a = [show record 1 item V]; q").severity, 0);
  EXPECT_EQ(Var("a"), "2");
  std::ofstream(workspace_ / "other.tdf", std::ios::binary) << head << "3\n";
  fs::last_write_time(workspace_ / "other.tdf", time);
  fs::rename(workspace_ / "other.tdf", file);
  ASSERT_EQ(Run("tables; sel t; calc V = V * 10; q").severity, 0);
  EXPECT_EQ(Column("t", "V"), (std::vector<std::string>{"30"}));

  // Copied over in place by another program, without the hold, while the
  // session goes on changing its copy: the copy stays, the session's change
  // is refused. (&sys copy never writes into an info folder.)
  std::ofstream(workspace_ / "copy.tdf", std::ios::binary) << head << "77\n";
  engine_.RegisterFunction("copybyhand", [&](interp::VmacEngine&, const std::vector<std::string>&) {
    fs::copy_file(workspace_ / "copy.tdf", file, fs::copy_options::overwrite_existing);
    return std::string("0");
  });
  auto result = Run("tables", {"sel t", "calc V = 40", "&sv copied = [copybyhand]", "calc V = V + 1", "q"});
  EXPECT_EQ(result.severity, 2);
  ASSERT_FALSE(result.messages.empty());
  EXPECT_NE(result.messages.back().find("changed by another program"), std::string::npos) << result.messages.back();
  EXPECT_EQ(Column("t", "V"), (std::vector<std::string>{"77"}));
  // The next command reads it as it is.
  ASSERT_EQ(Run("tables; sel t; calc V = V + 1; q").severity, 0);
  EXPECT_EQ(Column("t", "V"), (std::vector<std::string>{"78"}));
}


// An engine of its own, on the fixture's workspace (for another process or thread).
std::unique_ptr<interp::VmacEngine> OtherEngine() {
  auto engine = std::make_unique<interp::VmacEngine>();
  RegisterTableCommands(*engine);
  EXPECT_EQ(engine->Execute("workspace C:\\ws").severity, 0);
  return engine;
}

// Runs a line `runs` times in each of `processes` processes started
// together, process p the line lines[p % lines.size()]; gives each run's
// severity and last message but the notes of a wait, "<severity> <text>".
std::vector<std::string> InProcesses(int processes, int runs, const std::vector<std::string>& lines, const fs::path& folder) {
  int gate[2];
  EXPECT_EQ(::pipe(gate), 0);
  std::vector<pid_t> children;
  for (int p = 0; p < processes; ++p) {
    pid_t pid = ::fork();
    if (pid == 0) {
      ::close(gate[1]);
      char c;
      (void)::read(gate[0], &c, 1);  // all start when the gate closes
      auto engine = OtherEngine();
      std::ofstream out(folder / ("runs-" + std::to_string(p)));
      const std::string& line = lines[static_cast<size_t>(p) % lines.size()];
      for (int r = 0; r < runs; ++r) {
        auto result = engine->Execute(line);
        // A run that waited its turn says so first; that is no outcome.
        auto& messages = result.messages;
        messages.erase(std::remove_if(messages.begin(), messages.end(),
                                      [](const std::string& m) { return m.rfind("Waiting for ", 0) == 0; }),
                       messages.end());
        out << result.severity << " " << (messages.empty() ? "" : messages.back()) << "\n";
      }
      out.close();
      ::_exit(0);
    }
    children.push_back(pid);
  }
  ::close(gate[0]);
  ::close(gate[1]);
  std::vector<std::string> outcomes;
  for (size_t p = 0; p < children.size(); ++p) {
    int status = 0;
    EXPECT_EQ(::waitpid(children[p], &status, 0), children[p]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::ifstream in(folder / ("runs-" + std::to_string(p)));
    for (std::string l; std::getline(in, l);) outcomes.push_back(l);
  }
  return outcomes;
}

std::vector<std::string> InProcesses(int processes, int runs, const std::string& line, const fs::path& folder) {
  return InProcesses(processes, runs, std::vector<std::string>{line}, folder);
}

// Two and four processes add 1 to one table at once: every run either
// counts or is refused at severity 2 naming the table; none is lost.
TEST_F(VmacCommandsTest, ProcessesUpdatingOneTableAtOnceLoseNoUpdate) {
  for (int processes : {2, 4}) {
    SCOPED_TRACE(std::to_string(processes) + " processes");
    MakeTable("t", {"N 8 9 I 0"}, {{"0"}});
    const int runs = 8;
    auto outcomes = InProcesses(processes, runs, "tables; sel t; calc N = N + 1; q", root_);
    ASSERT_EQ(outcomes.size(), static_cast<size_t>(processes * runs));
    int counted = 0;
    for (const auto& o : outcomes) {
      if (o.rfind("0 ", 0) == 0) {
        ++counted;
      } else {
        EXPECT_EQ(o.rfind("2 Table t ", 0), 0u) << o;
      }
    }
    EXPECT_EQ(Column("t", "N"), (std::vector<std::string>{std::to_string(counted)}));
    EXPECT_GT(counted, 0);
  }
}

// Seven processes add 1 to one table 50 times each: each waits its turn
// from its read to its write-back, so every run counts and none is refused.
TEST_F(VmacCommandsTest, SevenProcessesIncrementingOneTableAreAllCounted) {
  MakeTable("cnt", {"N 8 9 I 0"}, {{"0"}});
  const int processes = 7, runs = 50;
  auto outcomes = InProcesses(processes, runs, "tables; sel cnt; calc N = N + 1; q", root_);
  ASSERT_EQ(outcomes.size(), static_cast<size_t>(processes * runs));
  for (const auto& o : outcomes) EXPECT_EQ(o, "0 ") << o;
  EXPECT_EQ(Column("cnt", "N"), (std::vector<std::string>{"350"}));
}

// Sessions that need the tables of two coverages, taken in opposite orders
// in half of the processes: each waits its turn, none is refused, and every
// run counts once in each table. A joinitem writing one table back from the
// other beside them refuses nothing and loses none of their counts.
TEST_F(VmacCommandsTest, SessionsTakingTwoDatasetsInOppositeOrdersAreAllCounted) {
  const std::string forward = "tables; sel strm.aat; calc HITS = HITS + 1; sel strm2.aat; calc HITS = HITS + 1; q";
  const std::string backward = "tables; sel strm2.aat; calc HITS = HITS + 1; sel strm.aat; calc HITS = HITS + 1; q";
  struct Case {
    int processes, runs;
    std::vector<std::string> lines;
    std::string strm, strm2;  // HITS at the end
  };
  const std::vector<Case> cases{
      {2, 15, {forward, backward}, "30", "30"},
      {4, 8, {forward, backward}, "32", "32"},
      {2, 15, {forward, "joinitem strm2.aat strm.aat strm2.aat ID"}, "15", "15"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines[1]);
    SCOPED_TRACE(std::to_string(c.processes) + " processes");
    for (const char* cover : {"strm", "strm2"}) {
      fs::remove_all(workspace_ / cover);
      NewCoverage(workspace_ / cover);
      MakeTable(std::string(cover) + ".aat", {"ID 4 5 B 0", "HITS 8 9 I 0"}, {{"1", "0"}});
    }
    auto outcomes = InProcesses(c.processes, c.runs, c.lines, root_);
    ASSERT_EQ(outcomes.size(), static_cast<size_t>(c.processes * c.runs));
    for (const auto& o : outcomes) EXPECT_EQ(o, "0 ");
    EXPECT_EQ(Column("strm.aat", "HITS"), (std::vector<std::string>{c.strm}));
    EXPECT_EQ(Column("strm2.aat", "HITS"), (std::vector<std::string>{c.strm2}));
  }
}

using varnell::testing::HeldElsewhere;

// Every command that deletes a dataset or a table waits for another's
// update of it, and is refused when that goes on past the wait: nothing is
// deleted under it.
TEST_F(VmacCommandsTest, DeletingCommandsWaitForAnUpdateOfTheDataset) {
  struct Case {
    std::string line;
    std::string held;     // the dataset folder held, relative to the workspace
    std::string checked;  // what must still be there, relative to the workspace
  };
  const std::vector<Case> cases{
      {"kill roads", "roads", "roads"},
      {"kill roads all", "roads", "roads"},
      {"kill elev", "elev", "elev"},
      {"killinfo t", "info", "info/t.tdf"},
      {"killinfo roads.aat", "roads", "roads/aat.tdf"},
      {"killinfo lakes.aat", "lakes", "info/lakes.aat.tdf"},
      {"tables; kill t; q", "info", "info/t.tdf"},
  };
  ws::SetDatasetHoldWait(0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    for (const char* dataset : {"roads", "lakes", "elev"}) fs::remove_all(workspace_ / dataset);
    // A stand-alone table made before its coverage, which then came in under
    // that name (a door refuses to make a coverage beside such a table).
    MakeTable("lakes.aat", {"V 4 5 I 0"}, {{"1"}});
    NewCoverage(workspace_ / "lakes0");
    fs::rename(workspace_ / "lakes0", workspace_ / "lakes");
    NewCoverage(workspace_ / "roads");
    ws::Grid grid;
    grid.ncols = grid.nrows = 1;
    grid.cells = {1.0};
    NewGrid(workspace_ / "elev", grid);
    MakeTable("t", {"V 4 5 I 0"}, {{"1"}});
    MakeTable("roads.aat", {"V 4 5 I 0"}, {{"1"}});
    interp::CommandResult result;
    {
      HeldElsewhere other(workspace_ / c.held);
      result = Run(c.line);
    }
    EXPECT_EQ(result.severity, 2);
    ASSERT_FALSE(result.messages.empty());
    EXPECT_NE(result.messages.back().find("being updated by another process"), std::string::npos) << result.messages.back();
    EXPECT_TRUE(fs::exists(workspace_ / c.checked));
    // Once the other is done, the command deletes it.
    EXPECT_EQ(Run(c.line).severity, 0);
    EXPECT_FALSE(fs::exists(workspace_ / c.checked));
  }
  ws::SetDatasetHoldWait(120);
}

// A command that waits for another's hold on its dataset says once, as the
// wait starts, which one it waits for; then it goes on when the other is
// done, or is refused when that takes longer than the wait.
TEST_F(VmacCommandsTest, ACommandThatWaitsForADatasetSaysWhichOnce) {
  struct Case {
    std::string line;
    std::string held;     // the folder held, relative to the workspace
    std::string waiting;  // the message
  };
  const std::vector<Case> cases{
      {"kill roads", "roads", "Waiting for roads: another process is updating it"},
      {"killinfo t", "info", "Waiting for t: another process is updating it"},
      {"tables; sel roads.aat; calc V = 2; q", "roads", "Waiting for roads.aat: another process is updating it"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    for (bool released : {false, true}) {
      fs::remove_all(workspace_ / "roads");
      NewCoverage(workspace_ / "roads");
      MakeTable("roads.aat", {"V 4 5 I 0"}, {{"1"}});
      MakeTable("t", {"V 4 5 I 0"}, {{"1"}});
      auto other = std::make_unique<HeldElsewhere>(workspace_ / c.held);
      std::thread done;
      if (released) {
        done = std::thread([&other] {
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
          other.reset();
        });
      } else {
        ws::SetDatasetHoldWait(0.05);
      }
      auto result = Run(c.line);
      ws::SetDatasetHoldWait(120);
      if (done.joinable()) done.join();
      other.reset();
      ASSERT_FALSE(result.messages.empty());
      EXPECT_EQ(result.messages.front(), c.waiting);
      EXPECT_EQ(std::count(result.messages.begin(), result.messages.end(), c.waiting), 1);
      if (released) {
        EXPECT_EQ(result.severity, 0);
        EXPECT_EQ(result.messages.size(), 1u);
      } else {
        EXPECT_EQ(result.severity, 2);
        ASSERT_EQ(result.messages.size(), 2u);
        EXPECT_NE(result.messages.back().find("being updated by another process"), std::string::npos)
            << result.messages.back();
      }
    }
  }
}

// A hand-written table with more record lines than its RECORDS line says is
// refused naming the file and the line, and left as it is.
TEST_F(VmacCommandsTest, ATextTableWithMoreRecordsThanItsHeadSaysIsRefused) {
  const std::string text = "INFO 1\nITEMS 1\nKEY 4 5 I 0\nRECORDS 1\n1\n2\n3\n";
  std::ofstream(workspace_ / "info" / "t.tdf", std::ios::binary) << text;
  auto result = Run("tables; sel t; calc KEY = KEY * 10; q");
  EXPECT_EQ(result.severity, 2);
  ASSERT_FALSE(result.messages.empty());
  EXPECT_NE(result.messages.back().find("t.tdf, line 6: more records than RECORDS says"), std::string::npos)
      << result.messages.back();
  EXPECT_EQ(FileText(workspace_ / "info" / "t.tdf"), text);
}

// A character value longer than its item reads the same from either form
// of the file: cut at the width, with a warning naming item and record.
TEST_F(VmacCommandsTest, AValueLongerThanItsItemIsCutInEitherForm) {
  using namespace std::string_literals;
  const std::string head = "ITEMS 1\nNAME 2 2 C 0\nRECORDS 1\n";
  for (const std::string& text : {"INFO 1\n" + head + "abcdef\n", "INFO 2\n" + head + "\x01\x06"s + "abcdef"}) {
    SCOPED_TRACE(text.substr(0, 6));
    std::ofstream(workspace_ / "info" / "t.tdf", std::ios::binary | std::ios::trunc) << text;
    auto result = Run("tables; sel t; &sv v = [show record 1 item NAME]; q");
    EXPECT_EQ(result.severity, 1);
    EXPECT_EQ(Var("v"), "ab");
    ASSERT_FALSE(result.messages.empty());
    EXPECT_NE(result.messages.front().find("item NAME holds 2 bytes: the value of record 1 was cut"), std::string::npos)
        << result.messages.front();
  }
}

// The moment a lost update needs: another update of the table runs between
// this one's check that the file is still the one it read and its
// replacement of the file (here right when its new content is flushed).
// That other update is refused (it waits for none here), or, had it been
// let through, this one would have been refused: the count is right either way.
std::atomic<bool> interleaved{false};
std::function<void()> between;

TEST_F(VmacCommandsTest, AnUpdateBetweenAnotherUpdatesCheckAndItsWriteIsRefused) {
  MakeTable("t", {"N 8 9 I 0"}, {{"0"}});
  ws::SetDatasetHoldWait(0);
  interp::CommandResult other;
  between = [&] {
    std::thread([&] { other = OtherEngine()->Execute("tables; sel t; calc N = N + 10; q"); }).join();
  };
  interleaved = false;
  ws::SetSyncHook([](const fs::path& flushed) {
    if (flushed.filename().string().rfind(".t.tdf.tmp-", 0) == 0 && !interleaved.exchange(true)) between();
  });
  auto result = Run("tables; sel t; calc N = N + 1; q");
  ws::SetSyncHook(nullptr);
  ws::SetDatasetHoldWait(120);
  ASSERT_TRUE(interleaved);
  int expected = (result.severity == 0 ? 1 : 0) + (other.severity == 0 ? 10 : 0);
  EXPECT_EQ(Column("t", "N"), (std::vector<std::string>{std::to_string(expected)}));
  EXPECT_EQ(result.severity, 0);
  ASSERT_EQ(other.severity, 2);
  EXPECT_EQ(other.messages.back(), "Table t is being updated by another process; try again");
}


// Hand-written text tables on the engine: a backslash before a character
// that is no escape stands for itself and stays so when the table is written
// back; a character value longer than its item is cut at the width with a
// warning; a table without items holds a bounded number of records.
TEST_F(VmacCommandsTest, HandWrittenTextTablesReadAsWrittenWithinTheirBounds) {
  const fs::path info = workspace_ / "info";
  std::ofstream(info / "paths.tdf", std::ios::binary)
      << "INFO 1\nITEMS 2\nPATH 20 20 C 0\nN 4 5 B 0\nRECORDS 3\nC:\\data\\x\t1\na\\\\b\\tc\t2\n100\\%\t3\n";
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass ? "written back" : "as written by hand");
    auto r = Run("tables; sel paths; &sv a = [show record 1 item PATH]; &sv b = [show record 2 item PATH]; "
                 "&sv c = [show record 3 item PATH]; calc N = N + 1; q");
    ASSERT_EQ(r.severity, 0) << (r.messages.empty() ? "" : r.messages.back());
    EXPECT_EQ(Var("a"), "C:\\data\\x");
    EXPECT_EQ(Var("b"), "a\\b\tc");
    EXPECT_EQ(Var("c"), "100\\%");
  }
  EXPECT_EQ(Column("paths", "N"), (std::vector<std::string>{"3", "4", "5"}));
  EXPECT_EQ(Column("paths", "PATH")[0], "C:\\data\\x");

  std::ofstream(info / "long.tdf", std::ios::binary) << "INFO 1\nITEMS 1\nNAME 4 4 C 0\nRECORDS 3\nabcdefgh\nxy\nlonger\n";
  auto r = Run("tables; sel long; &sv v = [show record 1 item NAME]; q");
  EXPECT_EQ(r.severity, 1);
  ASSERT_FALSE(r.messages.empty());
  EXPECT_EQ(r.messages[0], "Table long: item NAME holds 4 bytes: the value of record 1 was cut to that width (2 values in all)");
  EXPECT_EQ(Var("v"), "abcd");
  EXPECT_EQ(Read("long").Records(), (std::vector<std::vector<std::string>>{{"abcd"}, {"xy"}, {"long"}}));

  std::ofstream(info / "none.tdf", std::ios::binary) << "INFO 2\nITEMS 0\nRECORDS 100000000\n";
  r = Run("tables; sel none; &sv n = [show number total]; q");
  EXPECT_EQ(r.severity, 2);
  ASSERT_FALSE(r.messages.empty());
  EXPECT_NE(r.messages.back().find("line 3: 100000000 records in a table without items; such a table holds at most 1000000"),
            std::string::npos)
      << r.messages.back();
  EXPECT_THROW(Read("none"), ws::WorkspaceError);
  std::ofstream(info / "none.tdf", std::ios::binary | std::ios::trunc) << "INFO 2\nITEMS 0\nRECORDS 3\n";
  ASSERT_EQ(Run("tables; sel none; &sv n = [show number total]; q").severity, 0);
  EXPECT_EQ(Var("n"), "3");
}

}  // namespace
}  // namespace platform::tables::testing
