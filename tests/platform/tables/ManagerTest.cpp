#include <gtest/gtest.h>

#include "TablesTestSupport.h"
#include "platform/tables/TableManager.h"

namespace platform::tables::testing {
namespace {

class ManagerTest : public TablesTest {
 protected:
  // Queues the lines and runs "tables" (or "info").
  int Run(std::vector<std::string> lines, ManagerMode mode = ManagerMode::Tables, std::string rest = {}) {
    for (auto& l : lines) host_->queue.push_back(l);
    return RunTableManager(*host_, state_, rest, mode);
  }
  std::vector<std::string> Items(const std::string& table) {
    std::vector<std::string> out;
    for (const auto& item : Read(table).items) out.push_back(item.name + " " + item.Definition());
    return out;
  }
  TablesState state_;
};

TEST_F(ManagerTest, SelectsAndCalculatesOnTheSelectedRecords) {
  MakeParcels();
  EXPECT_EQ(Run({"select parcels", "reselect TYPE = 'high'", "calc AREA = AREA * 2", "q"}), 0);
  EXPECT_EQ(Column("parcels", "AREA"), (std::vector<std::string>{"201.000", "20.250", "10.000", "0.000"}));
  // The rest of the command's own line comes first.
  EXPECT_EQ(Run({}, ManagerMode::Tables, "sel parcels; resel ID = 4; calc TYPE = 'none'; quit"), 0);
  EXPECT_EQ(Column("parcels", "TYPE"), (std::vector<std::string>{"high", "low", "high", "none"}));
}

TEST_F(ManagerTest, SelectionStatementsAndShow) {
  MakeParcels();
  EXPECT_EQ(Run({"sel parcels; resel YEAR gt 2001; &sv n1 = [show number select]",
                 "asel ID = 1; &sv n2 = [show number select]; nsel; &sv n3 = [show number select]",
                 "aselect; &sv n4 = [show number select]; &sv t = [show number total]",
                 "&sv r = [show record 2 item TYPE]; &sv a = [show record 1 item AREA]; q"}),
            0);
  std::map<std::string, std::string> expected{{"n1", "2"}, {"n2", "3"}, {"n3", "1"}, {"n4", "4"},
                                              {"t", "4"},  {"r", "low"}, {"a", "100.500"}};
  for (const auto& [name, value] : expected) EXPECT_EQ(host_->variables[name], value) << name;
}

TEST_F(ManagerTest, AddsAndDropsItems) {
  MakeParcels();
  EXPECT_EQ(Run({"additem parcels flow 8 9 f 4 ID", "additem parcels key 4 5 b # $recno", "dropitem parcels YEAR", "q"}), 0);
  EXPECT_EQ(Items("parcels"), (std::vector<std::string>{"key 4,5,B,0", "ID 4,5,B,0", "flow 8,9,F,4", "TYPE 8,8,C,0",
                                                        "AREA 8,12,F,3"}));
  EXPECT_EQ(Column("parcels", "flow"), (std::vector<std::string>{"0.0000", "0.0000", "0.0000", "0.0000"}));
  // A taken name is refused; a missing item to drop is a warning.
  EXPECT_EQ(Run({"additem parcels ID 4 5 b", "dropitem parcels nosuch", "q"}), 2);
  EXPECT_EQ(host_->Texts(2), (std::vector<std::string>{"Item ID already exists"}));
  EXPECT_EQ(host_->Texts(1), (std::vector<std::string>{"Item nosuch not found in parcels"}));
}

TEST_F(ManagerTest, DefinesTablesInBothAnswerForms) {
  EXPECT_EQ(Run({"define dflow.tmp", "ws 4 5 b", "Frequency 4 5 b; Year 4 5 i", "Sum-Area 8 18 f 3; Sum-Flow 8 18 f 2",
                 "Unit 8 9 c; Comma 1 1 c; ; q"}),
            0);
  EXPECT_EQ(Items("dflow.tmp"), (std::vector<std::string>{"ws 4,5,B,0", "Frequency 4,5,B,0", "Year 4,5,I,0",
                                                           "Sum-Area 8,18,F,3", "Sum-Flow 8,18,F,2", "Unit 8,9,C,0",
                                                           "Comma 1,1,C,0"}));
  EXPECT_TRUE(Read("dflow.tmp").records.empty());
  // One answer per field, ended by empty answers.
  EXPECT_EQ(Run({"DEFINE parcels;ID;8;8;I;NAME;25;25;C;AREA;8;12;F;3;;;[unquote ''];quit"}), 0);
  EXPECT_EQ(Items("parcels"), (std::vector<std::string>{"ID 8,8,I,0", "NAME 25,25,C,0", "AREA 8,12,F,3"}));
  // A redefined item over the first four characters of NAME.
  EXPECT_EQ(Run({"SELECT parcels;REDEFINE;9;CODE;4;4;C;;[unquote ''];quit"}), 0);
  auto table = Read("parcels");
  ASSERT_EQ(table.items.size(), 4u);
  EXPECT_EQ(table.items[3].name, "CODE");
  EXPECT_EQ(table.items[3].start, 9);
  // Defining over an existing table is refused.
  EXPECT_EQ(Run({"define parcels", "X 4 5 b", "", "q"}), 2);
  EXPECT_EQ(host_->Texts(2), (std::vector<std::string>{"Table parcels already exists"}));
}

TEST_F(ManagerTest, ListsAHeadingThenOneLinePerRecord) {
  MakeParcels();
  EXPECT_EQ(Run({"sel parcels; resel TYPE = 'high'; list TYPE AREA", "asel; list ID YEAR; q"}), 0);
  EXPECT_EQ(host_->Texts(), (std::vector<std::string>{
                                "Record  TYPE              AREA",
                                "     1  high           100.500",
                                "     3  high             5.000",
                                "Record     ID   YEAR",
                                "     1      1   2001",
                                "     2      2   2003",
                                "     3      3   2005",
                                "     4      4   1999",
                            }));
}

TEST_F(ManagerTest, UnloadsDelimitedOrInColumnsAppendingUnlessInit) {
  MakeParcels();
  fs::path file = workspace_ / "out.txt";
  EXPECT_EQ(Run({"sel parcels; resel ID < 3; unload out.txt ID TYPE AREA delimited init; q"}), 0);
  EXPECT_EQ(FileText(file), "1,high,100.500\r\n2,low,20.250\r\n");
  EXPECT_EQ(Run({"sel parcels; resel ID = 4; calc TYPE = 'a,b'; unload out.txt delimited; q"}), 0);
  EXPECT_EQ(FileText(file), "1,high,100.500\r\n2,low,20.250\r\n4,\"a,b\",0.000,1999\r\n");
  EXPECT_EQ(Run({"sel parcels; resel ID < 3; unload C:\\ws\\fixed.txt ID TYPE AREA init; q"}), 0);
  EXPECT_EQ(FileText(workspace_ / "fixed.txt"), "    1high         100.500\r\n    2low           20.250\r\n");
  // A missing item writes nothing.
  EXPECT_EQ(Run({"sel parcels; unload bad.txt ID NOSUCH delimited init; q"}), 2);
  EXPECT_FALSE(fs::exists(workspace_ / "bad.txt"));
}

TEST_F(ManagerTest, AddsRecordsFromADelimitedFile) {
  MakeParcels();
  std::ofstream(workspace_ / "new.txt", std::ios::binary) << "5,new,1.5,2010\r\n6,\"x,y\",2,2011\n";
  EXPECT_EQ(Run({"sel parcels; add from new.txt; &sv t = [show number total]; q"}), 0);
  EXPECT_EQ(host_->variables["t"], "6");
  EXPECT_EQ(Column("parcels", "TYPE"), (std::vector<std::string>{"high", "low", "high", "mid", "new", "x,y"}));
  // A line that does not fit adds nothing at all.
  std::ofstream(workspace_ / "bad.txt", std::ios::binary) << "7,ok,1,2012\n8,short\n";
  EXPECT_EQ(Run({"sel parcels; add from bad.txt; q"}), 2);
  EXPECT_EQ(Read("parcels").records.size(), 6u);
  EXPECT_NE(host_->Texts(2).at(0).find("Line 2 of bad.txt has 2 values for 4 items"), std::string::npos);
}

TEST_F(ManagerTest, PurgesTheSelectedRecordsOnlyWhenConfirmed) {
  MakeParcels();
  EXPECT_EQ(Run({"sel parcels; resel YEAR lt 2003; purge; n; q"}), 0);
  EXPECT_EQ(Read("parcels").records.size(), 4u);
  EXPECT_EQ(Run({"select parcels", "reselect YEAR lt 2003", "purge; y; ", "&sv n = [show number total]", "q"}), 0);
  EXPECT_EQ(host_->variables["n"], "2");
  EXPECT_EQ(Column("parcels", "ID"), (std::vector<std::string>{"2", "3"}));
}

TEST_F(ManagerTest, StatisticsSumsAddUp) {
  MakeTable("acts", {"ws 8 8 C 0", "flow 8 9 F 4", "area 8 12 F 3"},
            {{"b", "0.1000", "10.000"},
             {"a", "0.2000", "1.500"},
             {"b", "0.3000", "2.250"},
             {"c", "1.0001", "0.001"},
             {"a", "0.7000", "3.000"},
             {"b", "0.0003", "7.000"}});
  EXPECT_EQ(Run({"sel acts", "statistics ws sums.tmp ; sum flow; sum area; mean area; max flow; end",
                 "statistics total.tmp; sum flow; sum area; end", "sel sums.tmp",
                 "statistics grand.tmp; sum sum-flow; sum sum-area; end; q"}),
            0);
  auto sums = Read("sums.tmp");
  std::vector<std::string> names;
  for (const auto& item : sums.items) names.push_back(item.name + " " + item.Definition());
  EXPECT_EQ(names, (std::vector<std::string>{"ws 8,8,C,0", "frequency 4,5,B,0", "sum-flow 8,18,F,4", "sum-area 8,18,F,3",
                                             "mean-area 8,18,F,6", "max-flow 8,18,F,4"}));
  EXPECT_EQ(sums.records, (std::vector<std::vector<std::string>>{{"a", "2", "0.9000", "4.500", "2.250000", "0.7000"},
                                                                 {"b", "3", "0.4003", "19.250", "6.416667", "0.3000"},
                                                                 {"c", "1", "1.0001", "0.001", "0.001000", "1.0001"}}));
  EXPECT_EQ(Column("total.tmp", "sum-flow"), (std::vector<std::string>{"2.3004"}));
  EXPECT_EQ(Column("grand.tmp", "sum-sum-flow"), Column("total.tmp", "sum-flow"));
  EXPECT_EQ(Column("grand.tmp", "sum-sum-area"), Column("total.tmp", "sum-area"));
  EXPECT_EQ(Column("grand.tmp", "frequency"), (std::vector<std::string>{"3"}));
}

TEST_F(ManagerTest, MalformedStatementsReportAndChangeNothingThenGoOn) {
  MakeParcels();
  int severity = Run({"sel parcels", "calc AREA = AREA * 2; bogus statement; calc AREA = AREA + 1",
                      "reselect NOSUCH > 1", "calc AREA = (AREA", "calc NOSUCH = 1", "calc AREA = AREA / (ID - 2)",
                      "calc YEAR = 1", "q"});
  EXPECT_EQ(severity, 2);
  auto errors = host_->Texts(2);
  ASSERT_EQ(errors.size(), 5u);
  EXPECT_EQ(errors[0], "Unknown statement: bogus statement");
  EXPECT_NE(errors[1].find("item NOSUCH not found"), std::string::npos) << errors[1];
  EXPECT_NE(errors[2].find("missing ')'"), std::string::npos) << errors[2];
  EXPECT_EQ(errors[3], "Item NOSUCH not found");
  EXPECT_NE(errors[4].find("division by zero in record 2"), std::string::npos) << errors[4];
  // The first calc ran, the rest of its line did not, the division changed nothing, the last calc ran.
  EXPECT_EQ(Column("parcels", "AREA"), (std::vector<std::string>{"201.000", "40.500", "10.000", "0.000"}));
  EXPECT_EQ(Column("parcels", "YEAR"), (std::vector<std::string>{"1", "1", "1", "1"}));
}

TEST_F(ManagerTest, StatementsNeedATable) {
  EXPECT_EQ(Run({"reselect a = 1", "select nosuch", "list", "q"}), 2);
  EXPECT_EQ(host_->Texts(2), (std::vector<std::string>{"No table is selected", "Table nosuch does not exist",
                                                        "No table is selected"}));
}

TEST_F(ManagerTest, CopiesAndKillsTables) {
  MakeParcels();
  EXPECT_EQ(Run({"copy parcels p2 nodata; copy parcels p3; kill p3; copy parcels p2; q"}), 2);
  EXPECT_TRUE(Read("p2").records.empty());
  EXPECT_EQ(Read("p2").items.size(), 4u);
  EXPECT_FALSE(Space().HasInfoTable("p3"));
  EXPECT_EQ(host_->Texts(2), (std::vector<std::string>{"Table p2 already exists"}));
}

TEST_F(ManagerTest, RunsDirectivesAndConditionsInOrder) {
  MakeParcels();
  EXPECT_EQ(Run({"sel parcels", "&sv .junk = [show number total]",
                 "&if %.junk% gt 0 &then; statistics TYPE out.tmp ; sum AREA; end; select out.tmp",
                 "&sv n = [show number total]",
                 "&if 0 gt 1 &then; statistics TYPE out2.tmp; sum AREA; end",
                 "&if 1 gt 0 &then; &sv a = yes; &else; &sv a = no", "&if 1 gt 2 &then &sv b = yes; &else &sv b = no",
                 "q"}),
            0);
  EXPECT_EQ(host_->variables[".junk"], "4");
  EXPECT_EQ(host_->variables["n"], "3");  // out.tmp is selected: one record per TYPE
  EXPECT_FALSE(Space().HasInfoTable("out2.tmp"));
  EXPECT_EQ(host_->variables["a"], "yes");
  EXPECT_EQ(host_->variables["b"], "no");
}

TEST_F(ManagerTest, InfoMergesOnKeyItemsUpdatingWithU) {
  MakeTable("results.tbl", {"ws 8 8 C 0", "Year 4 5 I 0", "Sum-Flow 8 18 F 2", "Unit 8 9 C 0", "Comma 1 1 C 0"},
            {{"A", "2001", "1.00", "pct", ""}, {"A", "2000", "3.00", "pct", ""}});
  MakeTable("dflow2001.tmp", {"ws 8 8 C 0", "frequency 4 5 B 0", "year 4 5 I 0", "sum-flow 8 18 F 4", "unit 8 9 C 0",
                              "comma 1 1 I 0"},
            {{"A", "2", "2001", "5.1234", "pct", "0"}, {"B", "1", "2001", "7.0000", "pct", "0"}});
  EXPECT_EQ(Run({"VASK", "SELECT DFLOW2001.TMP", "MERGE INTO RESULTS.TBL ON ws,YEAR U", "Q STOP"}, ManagerMode::Info), 0);
  auto results = Read("results.tbl");
  EXPECT_EQ(results.records, (std::vector<std::vector<std::string>>{{"A", "2001", "5.12", "pct", "0"},
                                                                    {"A", "2000", "3.00", "pct", ""},
                                                                    {"B", "2001", "7.00", "pct", "0"}}));
  // Without U a key already there is left alone.
  MakeTable("dflow2002.tmp", {"ws 8 8 C 0", "year 4 5 I 0", "sum-flow 8 18 F 4"}, {{"A", "2001", "9"}});
  EXPECT_EQ(Run({"VASK", "SELECT DFLOW2002.TMP", "MERGE INTO RESULTS.TBL ON ws, YEAR", "Q STOP"}, ManagerMode::Info), 0);
  EXPECT_EQ(Read("results.tbl").records[0][2], "5.12");
}

TEST_F(ManagerTest, ListOutputGoesToAFileUntilScreen) {
  MakeParcels();
  EXPECT_EQ(Run({"listoutput list.txt init", "listoutput note These are the items", "items parcels",
                 "listoutput screen", "sel parcels; resel ID = 1; list ID; q"}),
            0);
  EXPECT_EQ(FileText(workspace_ / "list.txt"),
            "These are the items\r\n"
            "Column  Item name         Width  Output  Type  Decimals\r\n"
            "     1  ID                    4       5  B            0\r\n"
            "     5  TYPE                  8       8  C            0\r\n"
            "    13  AREA                  8      12  F            3\r\n"
            "    21  YEAR                  4       5  I            0\r\n");
  EXPECT_EQ(host_->Texts(), (std::vector<std::string>{"Record     ID", "     1      1"}));
}

TEST_F(ManagerTest, LeavesLinesAfterQuitQueued) {
  MakeParcels();
  EXPECT_EQ(Run({"sel parcels; q", "sel other"}), 0);
  EXPECT_EQ(host_->queue, (std::deque<std::string>{"sel other"}));
}

TEST(SplitStatements, SeparatesAtSemicolonsOutsideQuotesAndBrackets) {
  EXPECT_EQ(SplitStatements("a; b ;c"), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(SplitStatements("sel x;"), (std::vector<std::string>{"sel x"}));
  EXPECT_EQ(SplitStatements("sum length;;n;n;"), (std::vector<std::string>{"sum length", "", "n", "n"}));
  EXPECT_EQ(SplitStatements("calc u = 'a;b'; [unquote ';']"), (std::vector<std::string>{"calc u = 'a;b'", "[unquote ';']"}));
  EXPECT_EQ(SplitStatements("   "), (std::vector<std::string>{""}));
}

}  // namespace
}  // namespace platform::tables::testing
