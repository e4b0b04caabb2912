#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "PosixLocale.h"
#include "TablesTestSupport.h"
#include "platform/workspace/AtomicFile.h"

namespace platform::tables::testing {
namespace {

enum class Manager { Tables, Info };

class ManagerTest : public EngineTablesTest {
 protected:
  // Queues the lines and runs "tables" (or "info") on the engine; `rest`
  // follows the command on its line.
  int Run(const std::vector<std::string>& lines, Manager mode = Manager::Tables, const std::string& rest = {}) {
    std::string line = mode == Manager::Info ? "info" : "tables";
    if (!rest.empty()) line += "; " + rest;
    return Execute(line, lines);
  }
  std::vector<std::string> Items(const std::string& table) {
    std::vector<std::string> out;
    const ws::Table read = Read(table);
    for (const auto& item : read.Items()) out.push_back(item.name + " " + item.Definition());
    return out;
  }
  // The records of a table as they are shown (F items with their decimals).
  std::vector<std::vector<std::string>> Shown(const std::string& table) {
    ws::Table t = Read(table);
    std::vector<std::vector<std::string>> out(t.Records().size());
    for (size_t r = 0; r < t.Records().size(); ++r)
      for (size_t i = 0; i < t.Items().size(); ++i) out[r].push_back(t.Shown(r, i));
    return out;
  }
  // One numeric column of a table as stored.
  std::vector<double> Numbers(const std::string& table, const std::string& item) {
    std::vector<double> out;
    for (const auto& text : Column(table, item)) out.push_back(std::stod(text));
    return out;
  }
};

TEST_F(ManagerTest, SelectsAndCalculatesOnTheSelectedRecords) {
  MakeParcels();
  EXPECT_EQ(Run({"select parcels", "reselect TYPE = 'high'", "calc AREA = AREA * 2", "q"}), 0);
  EXPECT_EQ(Column("parcels", "AREA"), (std::vector<std::string>{"201.000", "20.250", "10.000", "0.000"}));
  // The rest of the command's own line comes first.
  EXPECT_EQ(Run({}, Manager::Tables, "sel parcels; resel ID = 4; calc TYPE = 'none'; quit"), 0);
  EXPECT_EQ(Column("parcels", "TYPE"), (std::vector<std::string>{"high", "low", "high", "none"}));
}

// A changed table is written in the compact form: the head as text, then
// each item's values (numbers as 8 bytes; texts as a length width, the
// lengths, the bytes). Every reader takes it, and a second run reads it back.
TEST_F(ManagerTest, WritesChangedTablesCompactlyForEveryReader) {
  MakeParcels();
  ASSERT_EQ(Run({"sel parcels; calc AREA = AREA + 1; q"}), 0);
  const std::string head = "INFO 2\nITEMS 4\nID 4 5 B 0\nTYPE 8 8 C 0\nAREA 8 12 F 3\nYEAR 4 5 I 0\nRECORDS 4\n";
  std::string file = FileText(workspace_ / "info" / "parcels.tdf");
  EXPECT_EQ(file.substr(0, head.size()), head);
  EXPECT_EQ(file.size(), head.size() + 32 + (1 + 4 + 14) + 32 + 32);
  EXPECT_EQ(file.substr(head.size() + 32, 19), std::string("\x01\x04\x03\x04\x03highlowhighmid", 19));
  EXPECT_EQ(Column("parcels", "AREA"), (std::vector<std::string>{"101.500", "21.250", "6.000", "1.000"}));
  ASSERT_EQ(Run({"sel parcels; resel TYPE = 'high'; calc AREA = AREA * 2; q"}), 0);
  EXPECT_EQ(Shown("parcels"), (std::vector<std::vector<std::string>>{{"1", "high", "203.000", "2001"},
                                                                    {"2", "low", "21.250", "2003"},
                                                                    {"3", "high", "12.000", "2005"},
                                                                    {"4", "mid", "1.000", "1999"}}));
}

// What a command writes reaches the disk in an order that leaves every table
// whole: each table's content is flushed while it is still a temporary, and
// the folder it is renamed into is flushed once, after the last rename, before
// the command ends; a directive that reads the workspace finds them flushed.
TEST_F(ManagerTest, FlushesEachTableBeforeItsRenameAndTheFolderOnceAfter) {
  MakeParcels();
  static std::vector<std::string> flushed;
  flushed.clear();
  ws::SetSyncHook([](const fs::path& path) {
    std::string name = path.filename().string();
    if (fs::is_directory(path)) flushed.push_back(name + " folder");
    else if (ws::IsTemporaryName(name)) flushed.push_back(name.substr(1, name.find(".tmp-") - 1) + " temporary");
    else flushed.push_back(name + " other");
  });
  int severity = Run({"sel parcels; calc AREA = AREA + 1; statistics TYPE sums.tmp; sum AREA; end",
                      "&sv n = [exists sums.tmp -info]", "calc AREA = AREA * 2; q"});
  ws::SetSyncHook(nullptr);
  EXPECT_EQ(severity, 0);
  EXPECT_EQ(flushed, (std::vector<std::string>{"sums.tmp.tdf temporary", "parcels.tdf temporary", "info folder",
                                               "parcels.tdf temporary", "info folder"}));
  EXPECT_EQ(Column("parcels", "AREA"), (std::vector<std::string>{"203.000", "42.500", "12.000", "2.000"}));
  EXPECT_EQ(Column("sums.tmp", "sum-AREA"), (std::vector<std::string>{"107.500", "21.250", "1.000"}));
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
  for (const auto& [name, value] : expected) EXPECT_EQ(Var(name), value) << name;
}

TEST_F(ManagerTest, AddsAndDropsItems) {
  MakeParcels();
  EXPECT_EQ(Run({"additem parcels flow 8 9 f 4 ID", "additem parcels key 4 5 b # $recno", "dropitem parcels YEAR", "q"}), 0);
  EXPECT_EQ(Items("parcels"), (std::vector<std::string>{"key 4,5,B,0", "ID 4,5,B,0", "flow 8,9,F,4", "TYPE 8,8,C,0",
                                                        "AREA 8,12,F,3"}));
  EXPECT_EQ(Column("parcels", "flow"), (std::vector<std::string>{"0.0000", "0.0000", "0.0000", "0.0000"}));
  // A width beyond what the item's type allows is refused, whatever else the line holds.
  EXPECT_EQ(Run({"additem parcels wide 2000000000 8 c; additem parcels fine 1 1 c", "q"}), 2);
  EXPECT_EQ(messages_, (std::vector<std::string>{"Item wide: a character item is at most 320 bytes wide, not 2000000000"}));
  messages_.clear();
  // A taken name is refused (an error); a missing item to drop is a warning.
  EXPECT_EQ(Run({"additem parcels ID 4 5 b", "dropitem parcels nosuch", "q"}), 2);
  EXPECT_EQ(messages_, (std::vector<std::string>{"Item ID already exists", "Item nosuch not found in parcels"}));
}

TEST_F(ManagerTest, DefinesTablesInBothAnswerForms) {
  EXPECT_EQ(Run({"define dflow.tmp", "ws 4 5 b", "Frequency 4 5 b; Year 4 5 i", "Sum-Area 8 18 f 3; Sum-Flow 8 18 f 2",
                 "Unit 8 9 c; Comma 1 1 c; ; q"}),
            0);
  EXPECT_EQ(Items("dflow.tmp"), (std::vector<std::string>{"ws 4,5,B,0", "Frequency 4,5,B,0", "Year 4,5,I,0",
                                                           "Sum-Area 8,18,F,3", "Sum-Flow 8,18,F,2", "Unit 8,9,C,0",
                                                           "Comma 1,1,C,0"}));
  EXPECT_TRUE(Read("dflow.tmp").Records().empty());
  // One answer per field, ended by empty answers.
  EXPECT_EQ(Run({"DEFINE parcels;ID;8;8;I;NAME;25;25;C;AREA;8;12;F;3;;;[unquote ''];quit"}), 0);
  EXPECT_EQ(Items("parcels"), (std::vector<std::string>{"ID 8,8,I,0", "NAME 25,25,C,0", "AREA 8,12,F,3"}));
  // A redefined item over the first four characters of NAME.
  EXPECT_EQ(Run({"SELECT parcels;REDEFINE;9;CODE;4;4;C;;[unquote ''];quit"}), 0);
  auto table = Read("parcels");
  ASSERT_EQ(table.Items().size(), 4u);
  EXPECT_EQ(table.Items()[3].name, "CODE");
  EXPECT_EQ(table.Items()[3].start, 9);
  // A starting column is a whole number from 1 on; one past the record, however
  // large, is refused by name (the record is 8 + 25 + 8 = 41 bytes).
  const struct {
    const char* start;
    const char* message;
  } bad_starts[] = {{"0", "Bad starting column '0'"},
                    {"99999999999", "Bad starting column '99999999999'"},
                    {"2147483647", "Item WIDE reaches past the record length 41"},
                    {"40", "Item WIDE reaches past the record length 41"}};
  for (const auto& c : bad_starts) {
    SCOPED_TRACE(c.start);
    messages_.clear();
    EXPECT_EQ(Run({std::string("SELECT parcels;REDEFINE;") + c.start + ";WIDE;4;4;C;;[unquote ''];quit"}), 2);
    EXPECT_EQ(messages_, (std::vector<std::string>{c.message}));
    EXPECT_EQ(Read("parcels").Items().size(), 4u);
  }
  messages_.clear();
  // Defining over an existing table is refused.
  EXPECT_EQ(Run({"define parcels", "X 4 5 b", "", "q"}), 2);
  EXPECT_EQ(messages_, (std::vector<std::string>{"Table parcels already exists"}));
}

TEST_F(ManagerTest, ListsAHeadingThenOneLinePerRecord) {
  MakeParcels();
  EXPECT_EQ(Run({"sel parcels; resel TYPE = 'high'; list TYPE AREA", "asel; list ID YEAR; q"}), 0);
  EXPECT_EQ(messages_, (std::vector<std::string>{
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

// Windows paths are written with escaped backslashes; a record holding
// several of them lists, calculates and is written back as it was.
TEST_F(ManagerTest, RecordsWithSeveralEscapedValuesListAndWriteBackWhole) {
  const std::vector<std::vector<std::string>> records{{R"(C:\data\roads)", "1", R"(E:\)"},
                                                      {R"(\\srv\gis\forest roads)", "2", R"(F:\x)"}};
  MakeTable("paths", {"DIR 24 24 C 0", "ID 4 5 B 0", "OUT 8 8 C 0"}, records);
  EXPECT_EQ(Run({"sel paths; list DIR OUT; calc ID = ID + 10; q"}), 0);
  EXPECT_EQ(messages_, (std::vector<std::string>{R"(Record  DIR                       OUT)",
                                                      R"(     1  C:\data\roads             E:\)",
                                                      R"(     2  \\srv\gis\forest roads    F:\x)"}));
  EXPECT_EQ(Read("paths").Records(), (std::vector<std::vector<std::string>>{{R"(C:\data\roads)", "11", R"(E:\)"},
                                                                          {R"(\\srv\gis\forest roads)", "12", R"(F:\x)"}}));
  // A second run reads what the first wrote.
  messages_.clear();
  EXPECT_EQ(Run({"sel paths; resel ID = 12; list OUT DIR; q"}), 0);
  EXPECT_EQ(messages_, (std::vector<std::string>{R"(Record  OUT       DIR)", R"(     2  F:\x      \\srv\gis\forest roads)"}));
}

TEST_F(ManagerTest, UnloadsDelimitedOrInCommaSeparatedColumnsAppendingUnlessInit) {
  MakeParcels();
  fs::path file = workspace_ / "out.txt";
  EXPECT_EQ(Run({"sel parcels; resel ID < 3; unload out.txt ID TYPE AREA delimited init; q"}), 0);
  EXPECT_EQ(FileText(file), "1,high,100.500\r\n2,low,20.250\r\n");
  EXPECT_EQ(Run({"sel parcels; resel ID = 4; calc TYPE = 'a,b'; unload out.txt delimited; q"}), 0);
  EXPECT_EQ(FileText(file), "1,high,100.500\r\n2,low,20.250\r\n4,\"a,b\",0.000,1999\r\n");
  EXPECT_EQ(Run({"sel parcels; resel ID < 3; unload C:\\ws\\fixed.txt ID TYPE AREA init; q"}), 0);
  EXPECT_EQ(FileText(workspace_ / "fixed.txt"), "    1,high    ,     100.500\r\n    2,low     ,      20.250\r\n");
  // A missing item writes nothing.
  EXPECT_EQ(Run({"sel parcels; unload bad.txt ID NOSUCH delimited init; q"}), 2);
  EXPECT_FALSE(fs::exists(workspace_ / "bad.txt"));
}

// Numbers reach listings, unloads, [show] and character items in plain
// decimal notation, never with an exponent.
TEST_F(ManagerTest, NumbersAreWrittenWithoutExponents) {
  MakeTable("pts", {"X 4 12 F 0", "Y 8 18 F 0", "Z 8 20 F 0", "C 16 16 C 0"},
            {{"12345678", "0.00005", "100000000000000000", "0.00005"}, {"4500000", "1e15", "7", ""}});
  EXPECT_EQ(Run({"sel pts; resel C = Y; &sv n = [show number select]; asel; calc C = Y",
                 "unload out.txt delimited init; list Y C; &sv y = [show record 2 item Y]; q"}),
            0);
  EXPECT_EQ(Var("n"), "1");  // "0.00005" is the text of 0.00005
  EXPECT_EQ(Var("y"), "1000000000000000");
  EXPECT_EQ(FileText(workspace_ / "out.txt"),
            "12345680,0.00005,100000000000000000,0.00005\r\n4500000,1000000000000000,7,1000000000000000\r\n");
  EXPECT_EQ(messages_, (std::vector<std::string>{"Record" + std::string(19, ' ') + "Y  C",
                                                      "     1" + std::string(13, ' ') + "0.00005  0.00005",
                                                      "     2    1000000000000000  1000000000000000"}));
}

// What unload writes, in each form the programs send, add from reads back
// into a table of the same items: the same records, values as shown, also
// values holding line ends, quotes of both kinds, commas and blanks at
// either end, and in a comma locale.
TEST_F(ManagerTest, UnloadedRecordsAddBackUnchanged) {
  const std::vector<std::string> items{"NAME 12 6 C 0", "ID 4 5 B 0", "CODE 6 3 I 0", "AREA 8 6 F 3", "RATE 4 8 F 2",
                                       "COST 8 8 N 2"};
  const std::vector<std::vector<std::string>> records{
      {"north fork", "1", "12", "100.500", "0.25", "3.10"},
      {"a,b \"c\"", "-2", "123456", "123456.789", "-1.50", "0.00"},
      {" indented", "32000", "0", "0.000", "0.00", "-7.25"},
      {"", "4", "7", "5.000", "2.00", "1.00"}};
  std::vector<std::vector<std::string>> values = records;
  for (const char* name : {"two\nlines", "cr\r\nlf,\"q\"", "o'brien", "'single'", " both \t", "\ttab", "\"\"", "\"a\"\n", "\n"})
    values.push_back({name, "5", "-1", "-0.500", "1.25", "10.50"});
  struct Case {
    const char* unload;
    const char* tail;  // what the statement adds after the file name
  };
  const Case cases[] = {{"plain", "init"}, {"delimited", "delimited init"}, {"items", "NAME ID CODE AREA RATE COST init"}};
  for (const bool comma : {false, true}) {
    std::optional<varnell::testing::CommaProcessLocale> locale;
    if (comma) {
      locale.emplace();
      ASSERT_TRUE(locale->Active());
    }
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.unload) + (comma ? " in a comma locale" : ""));
      MakeTable("src", items, values);
      MakeTable("dst", items, {});
      EXPECT_EQ(Run({std::string("sel src; unload out.txt ") + c.tail, "sel dst; add from out.txt; q"}), 0)
          << (messages_.empty() ? "" : messages_.back());
      EXPECT_EQ(Read("dst").Records(), values);
    }
  }
  // The road preparation's join list: "<new id>,<unloaded line>" into a table
  // with the relate item first.
  MakeTable("src", items, records);
  EXPECT_EQ(Run({"sel src; unload unload.txt init; q"}), 0);
  std::istringstream unloaded(FileText(workspace_ / "unload.txt"));
  std::ofstream join(workspace_ / "join.txt", std::ios::binary);
  std::string line;
  for (int id = 1; std::getline(unloaded, line); ++id) join << id << "," << line << "\n";
  join.close();
  EXPECT_EQ(Run({"copy src joined nodata", "additem joined NEW# 4 5 b # $recno", "sel joined; add from join.txt; q"}), 0);
  auto joined = Read("joined");
  ASSERT_EQ(joined.Records().size(), records.size());
  for (size_t r = 0; r < records.size(); ++r) {
    EXPECT_EQ(joined.Records()[r][0], std::to_string(r + 1));
    const std::vector<std::string> record = joined.Record(r);
    EXPECT_EQ(std::vector<std::string>(record.begin() + 1, record.end()), records[r]);
  }
}

TEST_F(ManagerTest, UnloadInitReplacesTheFileAsAWhole) {
  MakeParcels();
  std::ofstream(workspace_ / "out.txt", std::ios::binary) << "an older export\r\n";
  EXPECT_EQ(Run({"sel parcels; resel ID = 2; unload out.txt ID TYPE delimited init; q"}), 0);
  EXPECT_EQ(FileText(workspace_ / "out.txt"), "2,low\r\n");
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(workspace_)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"info", "out.txt"}));  // no temporary left
}

TEST_F(ManagerTest, AddsRecordsFromADelimitedFile) {
  MakeParcels();
  std::ofstream(workspace_ / "new.txt", std::ios::binary) << "5,new,1.5,2010\r\n6,\"x,y\",2,2011\n";
  EXPECT_EQ(Run({"sel parcels; add from new.txt; &sv t = [show number total]; q"}), 0);
  EXPECT_EQ(Var("t"), "6");
  EXPECT_EQ(Column("parcels", "TYPE"), (std::vector<std::string>{"high", "low", "high", "mid", "new", "x,y"}));
  // Blanks around unquoted values are padding; quotes keep what they hold.
  std::ofstream(workspace_ / "pad.txt", std::ios::binary) << "  7,   padded  ,  3.25 , 2012\n8, \"  kept \" ,0,2013\n";
  EXPECT_EQ(Run({"sel parcels; add from pad.txt; q"}), 0);
  auto padded = Read("parcels");
  ASSERT_EQ(padded.Records().size(), 8u);
  EXPECT_EQ(padded.Records()[6], (std::vector<std::string>{"7", "padded", "3.250", "2012"}));
  EXPECT_EQ(padded.Records()[7][1], "  kept ");
  MakeParcels();
  std::ofstream(workspace_ / "new.txt", std::ios::binary) << "5,new,1.5,2010\r\n6,\"x,y\",2,2011\n";
  EXPECT_EQ(Run({"sel parcels; add from new.txt; q"}), 0);
  // A line that does not fit adds nothing at all.
  std::ofstream(workspace_ / "bad.txt", std::ios::binary) << "7,ok,1,2012\n8,short\n";
  EXPECT_EQ(Run({"sel parcels; add from bad.txt; q"}), 2);
  EXPECT_EQ(Read("parcels").Records().size(), 6u);
  EXPECT_NE(messages_.at(0).find("Line 2 of bad.txt has 2 values for 4 items"), std::string::npos);
}

TEST_F(ManagerTest, PurgesTheSelectedRecordsOnlyWhenConfirmed) {
  MakeParcels();
  EXPECT_EQ(Run({"sel parcels; resel YEAR lt 2003; purge; n; q"}), 0);
  EXPECT_EQ(Read("parcels").Records().size(), 4u);
  EXPECT_EQ(Run({"select parcels", "reselect YEAR lt 2003", "purge; y; ", "&sv n = [show number total]", "q"}), 0);
  EXPECT_EQ(Var("n"), "2");
  EXPECT_EQ(Column("parcels", "ID"), (std::vector<std::string>{"2", "3"}));
}

// Purging at the start, in the middle and at the end keeps every other
// record whole: its texts, whole numbers and fractions.
TEST_F(ManagerTest, PurgeKeepsTheOtherRecordsWhole) {
  struct Case {
    const char* selection;
    std::vector<std::vector<std::string>> left;
  };
  const std::vector<std::vector<std::string>> all{{"north fork", "1", "11", "0.125"},
                                                  {"south fork", "2", "22", "2.500"},
                                                  {"east", "3", "33", "30.750"},
                                                  {"west", "4", "44", "400.000"},
                                                  {"upper", "5", "55", "5000.001"}};
  const Case cases[] = {
      {"ID = 1", {all[1], all[2], all[3], all[4]}},
      {"ID = 3 or ID = 4", {all[0], all[1], all[4]}},
      {"ID = 5", {all[0], all[1], all[2], all[3]}},
      {"ID = 2 or ID = 4", {all[0], all[2], all[4]}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selection);
    MakeTable("sheds", {"NAME 12 12 C 0", "ID 4 5 B 0", "CODE 4 5 I 0", "AREA 8 12 F 3"}, all);
    EXPECT_EQ(Run({"sel sheds", std::string("resel ") + c.selection, "purge", "y", "q"}), 0);
    EXPECT_EQ(Read("sheds").Records(), c.left);
  }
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
  for (const auto& item : sums.Items()) names.push_back(item.name + " " + item.Definition());
  EXPECT_EQ(names, (std::vector<std::string>{"ws 8,8,C,0", "frequency 4,5,B,0", "sum-flow 8,18,F,4", "sum-area 8,18,F,3",
                                             "mean-area 8,18,F,6", "max-flow 8,18,F,4"}));
  EXPECT_EQ(Shown("sums.tmp"), (std::vector<std::vector<std::string>>{{"a", "2", "0.9000", "4.500", "2.250000", "0.7000"},
                                                                      {"b", "3", "0.4003", "19.250", "6.416667", "0.3000"},
                                                                      {"c", "1", "1.0001", "0.001", "0.001000", "1.0001"}}));
  // The sums and means keep their whole value: 0.2 + 0.7, 19.25 / 3.
  EXPECT_NEAR(Numbers("sums.tmp", "sum-flow")[0], 0.9, 1e-15);
  EXPECT_NEAR(Numbers("sums.tmp", "mean-area")[1], 19.25 / 3, 1e-14);
  EXPECT_NEAR(Numbers("total.tmp", "sum-flow").at(0), 2.3004, 1e-15);
  EXPECT_NEAR(Numbers("grand.tmp", "sum-sum-flow").at(0), 2.3004, 1e-15);
  EXPECT_NEAR(Numbers("grand.tmp", "sum-sum-area").at(0), Numbers("total.tmp", "sum-area").at(0), 1e-13);
  EXPECT_EQ(Shown("grand.tmp")[0][1], "2.3004");
  EXPECT_EQ(Column("grand.tmp", "frequency"), (std::vector<std::string>{"3"}));
}

// F items keep their binary value: the decimals are how it is shown. Small
// shares add up whole; a typed 0.005 stays 0.005; 4-byte items hold single
// precision. N items, numbers kept as text, keep their decimals.
TEST_F(ManagerTest, FloatingItemsKeepTheirValueAndShowTheirDecimals) {
  MakeTable("acts", {"ws 4 5 I 0", "area 8 12 F 3", "share 8 9 F 2", "effect 8 8 F 2", "cost 8 8 N 2"},
            {{"1", "400", "0", "0", "0"}, {"1", "10000000", "0", "0", "0"}, {"2", "1200", "0", "0", "0"},
             {"2", "1200", "0", "0", "0"}, {"2", "1200", "0", "0", "0"}, {"2", "1200", "0", "0", "0"},
             {"2", "1200", "0", "0", "0"}});
  EXPECT_EQ(Run({"sel acts", "calc share = area / 10000000 * 100", "calc effect = 0.005", "calc cost = 0.005",
                 "statistics ws sums.tmp; sum share; end", "&sv s = [show record 3 item share]",
                 "&sv e = [show record 1 item effect]", "resel ws = 2; list share effect cost", "q"}),
            0);
  // Shares of 10,000,000 m2 in percent: 400 m2 are 0.004, 1200 m2 0.012.
  auto share = Numbers("acts", "share");
  const double expected[] = {0.004, 100, 0.012, 0.012, 0.012, 0.012, 0.012};
  ASSERT_EQ(share.size(), 7u);
  for (size_t r = 0; r < share.size(); ++r) EXPECT_NEAR(share[r], expected[r], 1e-12) << r;
  EXPECT_EQ(Column("acts", "effect"), std::vector<std::string>(7, "0.005"));
  EXPECT_EQ(Column("acts", "cost"), std::vector<std::string>(7, "0.01"));
  // Watershed 1: 100.004; watershed 2: five times 0.012 = 0.06 (0.05 when
  // each share was rounded to 0.01 first).
  auto sums = Numbers("sums.tmp", "sum-share");
  ASSERT_EQ(sums.size(), 2u);
  EXPECT_NEAR(sums[0], 100.004, 1e-9);
  EXPECT_NEAR(sums[1], 0.06, 1e-12);
  EXPECT_EQ(Run({"sel sums.tmp; list; q"}), 0);
  EXPECT_EQ(Var("s"), "0.01");
  EXPECT_EQ(Var("e"), "0.01");
  EXPECT_EQ(messages_, (std::vector<std::string>{"Record      share    effect      cost",
                                                       "     3       0.01      0.01      0.01",
                                                       "     4       0.01      0.01      0.01",
                                                       "     5       0.01      0.01      0.01",
                                                       "     6       0.01      0.01      0.01",
                                                       "     7       0.01      0.01      0.01",
                                                       "Record     ws  frequency           sum-share",
                                                       "     1      1          2              100.00",
                                                       "     2      2          5                0.06"}));
  // A thousandth, ten times, into an item of two decimals: 0.01 in full, 0
  // when each step was rounded.
  MakeTable("tiny", {"part 8 9 F 2", "total 8 9 F 2"}, {{"0", "0"}});
  std::vector<std::string> lines{"sel tiny"};
  for (int i = 0; i < 10; ++i) lines.push_back("calc part = part + 0.001");
  lines.push_back("calc total = part * 1000; &sv t = [show record 1 item total]");
  lines.push_back("q");
  EXPECT_EQ(Run(lines), 0);
  EXPECT_NEAR(Numbers("tiny", "total").at(0), 10, 1e-9);
  EXPECT_EQ(Var("t"), "10.00");
  // Single precision: 0.1 is 13421773 / 2^27 in four bytes, ten of it
  // 134217730 / 2^27 exactly; 0.005 is 0.004999999888... and shows as 0.00.
  MakeTable("single", {"f4 4 8 F 3", "f8 8 18 F 0", "g4 4 8 F 2"}, {{"0", "0", "0"}});
  EXPECT_EQ(Run({"sel single; calc f4 = 0.1; calc f8 = f4 * 10; calc g4 = 0.005; &sv g = [show record 1 item g4]",
                 "resel f4 = 0.1 and g4 = 0.005 and 0.005 = g4 and f8 > 1; &sv n = [show number select]; q"}),
            0);
  EXPECT_EQ(Read("single").Records()[0], (std::vector<std::string>{"0.100", "1.0000000149011612", "0.005"}));
  EXPECT_EQ(Var("g"), "0.00");
  EXPECT_EQ(Var("n"), "1");  // literals compare in the item's single precision
}

// A value a binary item cannot hold, or an integer item (digits kept as
// text, the sign among them) has not the width for, fails the statement and
// changes nothing.
TEST_F(ManagerTest, NumberItemsRefuseValuesTheyCannotHold) {
  struct Case {
    const char* statement;
    const char* error;
  };
  const Case cases[] = {
      {"calc big = 3000000000000000", "Item big cannot hold 3000000000000000"},
      {"calc big = 2147483647 + 1", "Item big cannot hold 2147483648"},
      {"calc small = ID * 40000", "Item small cannot hold 40000"},
      {"calc small = 0 - 32769", "Item small cannot hold -32769"},
      {"calc f4 = 1e39", "Item f4 cannot hold"},
      {"add from big.txt", "Line 2 of big.txt: Item big cannot hold 3000000000000000"},
      {"calc code = 123456789012345", "Item code cannot hold 123456789012345 (-9999999 to 99999999) in record 1"},
      {"calc code = 0 - 12345678", "Item code cannot hold -12345678 (-9999999 to 99999999)"},
      {"calc code = 99999999.5", "Item code cannot hold 99999999.5 (-9999999 to 99999999)"},  // rounds to 100000000
      {"add from wide.txt", "Line 1 of wide.txt: Item code cannot hold 123456789012345 (-9999999 to 99999999)"},
  };
  const std::vector<std::vector<std::string>> records{{"1", "5", "6", "1.5", "12"}, {"2", "7", "8", "2.5", "-3"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    MakeTable("codes", {"ID 4 5 B 0", "big 4 12 B 0", "small 2 6 B 0", "f4 4 8 F 0", "code 8 8 I 0"}, records);
    std::ofstream(workspace_ / "big.txt", std::ios::binary) << "3,2147483647,-32768,0,99999999\n4,3000000000000000,0,0,0\n";
    std::ofstream(workspace_ / "wide.txt", std::ios::binary) << "3,5,6,1.5,123456789012345\n";
    messages_.clear();
    EXPECT_EQ(Run({std::string("sel codes; ") + c.statement + "; calc ID = 9", "q"}), 2);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find(c.error), std::string::npos) << messages_[0];
    EXPECT_EQ(Read("codes").Records(), records);
  }
  // The limits themselves are held.
  MakeTable("codes", {"big 4 12 B 0", "small 2 6 B 0", "code 8 8 I 0", "one 1 1 I 0"}, {{"0", "0", "0", "0"}});
  EXPECT_EQ(Run({"sel codes; calc big = 0 - 2147483648; calc small = 32767; calc code = 0 - 9999999; calc one = 9; q"}), 0);
  EXPECT_EQ(Read("codes").Records()[0], (std::vector<std::string>{"-2147483648", "32767", "-9999999", "9"}));
  EXPECT_EQ(Run({"sel codes; calc code = 99999999; q"}), 0);
  EXPECT_EQ(Run({"sel codes; calc one = 0 - 1; q"}), 2);
  EXPECT_EQ(messages_.back(), "Statement \"calc one = 0 - 1\": Item one cannot hold -1 (0 to 9) in record 1");
  EXPECT_EQ(Read("codes").Records()[0], (std::vector<std::string>{"-2147483648", "32767", "99999999", "9"}));
}

// An N item keeps its number as text with its decimals: a value whose text
// is wider than the item (the point and the sign among its characters) is
// refused as for an I item, naming item and record, and changes nothing.
TEST_F(ManagerTest, NItemsRefuseValuesWiderThanTheirWidth) {
  struct Case {
    const char* statement;
    const char* error;
  };
  const Case cases[] = {
      {"calc n62 = 12345.678", "Item n62 cannot hold 12345.678 (-99.99 to 999.99) in record 1"},
      {"calc n62 = 999.999", "Item n62 cannot hold 999.999 (-99.99 to 999.99) in record 1"},  // shown 1000.00
      {"calc n62 = 123456789.5", "Item n62 cannot hold 123456789.5 (-99.99 to 999.99) in record 1"},
      {"calc n62 = 0 - 100", "Item n62 cannot hold -100 (-99.99 to 999.99) in record 1"},
      {"calc n83 = 0 - 12345.679", "Item n83 cannot hold -12345.679 (-999.999 to 9999.999) in record 1"},
      {"add from wide.txt", "Line 1 of wide.txt: Item n62 cannot hold 12345.68 (-99.99 to 999.99)"},
  };
  const std::vector<std::vector<std::string>> records{{"1.50", "2.000"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    MakeTable("ns", {"n62 6 8 N 2", "n83 8 10 N 3"}, records);
    std::ofstream(workspace_ / "wide.txt", std::ios::binary) << "12345.68,0\n";
    messages_.clear();
    EXPECT_EQ(Run({std::string("sel ns; ") + c.statement, "q"}), 2);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find(c.error), std::string::npos) << messages_[0];
    EXPECT_EQ(Read("ns").Records(), records);
  }
  // The widest values are held.
  EXPECT_EQ(Run({"sel ns; calc n62 = 999.99; calc n83 = 0 - 999.999; q"}), 0);
  EXPECT_EQ(Read("ns").Records()[0], (std::vector<std::string>{"999.99", "-999.999"}));
  EXPECT_EQ(Run({"sel ns; calc n62 = 0 - 99.99; calc n83 = 9999.999; q"}), 0);
  EXPECT_EQ(Read("ns").Records()[0], (std::vector<std::string>{"-99.99", "9999.999"}));
}

// A character value longer than its item is cut at the item's width, never
// inside a UTF-8 character: one that does not fit whole is left out, with a
// warning; wherever values are cut (add from, calc, merge).
TEST_F(ManagerTest, CharacterValuesAreCutBeforeACharacterThatDoesNotFit) {
  MakeTable("names", {"NAME 8 8 C 0", "ID 4 5 B 0"}, {});
  // Å, ö: 2 bytes; 日, 本, 語, €: 3 bytes; 😀: 4 bytes.
  std::ofstream(workspace_ / "names.txt", std::ios::binary)
      << "Ångström,1\n日本語,2\nAshworth Lane,3\nnaïve,4\na😀😀,5\n😀😀,6\n";
  EXPECT_EQ(Run({"sel names; add from names.txt; q"}), 1);
  EXPECT_EQ(Column("names", "NAME"), (std::vector<std::string>{"Ångstr", "日本", "Ashworth", "naïve", "a😀", "😀😀"}));
  EXPECT_EQ(messages_, (std::vector<std::string>{"Item NAME holds 8 bytes: the value of record 1 was cut before a "
                                                       "character that did not fit whole (3 values in all)"}));
  messages_.clear();
  EXPECT_EQ(Run({"sel names; resel ID = 4; calc NAME = '€€€'; sel names; resel ID = 3; calc NAME = 'Ash'; q"}), 1);
  EXPECT_EQ(Column("names", "NAME"), (std::vector<std::string>{"Ångstr", "日本", "Ash", "€€", "a😀", "😀😀"}));
  EXPECT_EQ(messages_, (std::vector<std::string>{"Item NAME holds 8 bytes: the value of record 4 was cut before a "
                                                       "character that did not fit whole"}));
  // A redefined item over the first two bytes of NAME holds whole characters.
  EXPECT_EQ(Run({"sel names; redefine; 1;INI;2;2;C;;", "q"}), 0);
  EXPECT_EQ(Column("names", "INI"), (std::vector<std::string>{"Å", "", "As", "", "a", ""}));
  // Merging into a narrower item.
  messages_.clear();
  MakeTable("short.tbl", {"ID 4 5 B 0", "NAME 4 4 C 0"}, {});
  EXPECT_EQ(Run({"VASK", "SELECT NAMES", "MERGE INTO SHORT.TBL ON ID", "Q STOP"}, Manager::Info), 1);
  EXPECT_EQ(Column("short.tbl", "NAME"), (std::vector<std::string>{"Ång", "日", "Ash", "€", "a", "😀"}));
  EXPECT_EQ(messages_, (std::vector<std::string>{"6 records added, 0 records updated", "Item NAME holds 4 bytes: the value of record 2 was cut before a "
                                                       "character that did not fit whole (3 values in all)"}));
}

TEST_F(ManagerTest, MalformedStatementsReportAndChangeNothingThenGoOn) {
  MakeParcels();
  int severity = Run({"sel parcels", "calc AREA = AREA * 2; bogus statement; calc AREA = AREA + 1",
                      "reselect NOSUCH > 1", "calc AREA = (AREA", "calc NOSUCH = 1", "calc AREA = AREA / (ID - 2)",
                      "calc YEAR = 1", "q"});
  EXPECT_EQ(severity, 2);
  auto errors = messages_;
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
  EXPECT_EQ(messages_, (std::vector<std::string>{"No table is selected", "Table nosuch does not exist",
                                                        "No table is selected"}));
}

TEST_F(ManagerTest, CopiesAndKillsTables) {
  MakeParcels();
  EXPECT_EQ(Run({"copy parcels p2 nodata; copy parcels p3; kill p3; copy parcels p2; q"}), 2);
  EXPECT_TRUE(Read("p2").Records().empty());
  EXPECT_EQ(Read("p2").Items().size(), 4u);
  EXPECT_FALSE(Space().HasInfoTable("p3"));
  EXPECT_EQ(messages_, (std::vector<std::string>{"Table p2 already exists"}));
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
  EXPECT_EQ(Var(".junk"), "4");
  EXPECT_EQ(Var("n"), "3");  // out.tmp is selected: one record per TYPE
  EXPECT_FALSE(Space().HasInfoTable("out2.tmp"));
  EXPECT_EQ(Var("a"), "yes");
  EXPECT_EQ(Var("b"), "no");
}

TEST_F(ManagerTest, InfoMergesOnKeyItemsUpdatingWithU) {
  MakeTable("results.tbl", {"ws 8 8 C 0", "Year 4 5 I 0", "Sum-Flow 8 18 F 2", "Unit 8 9 C 0", "Comma 1 1 C 0"},
            {{"A", "2001", "1.00", "pct", ""}, {"A", "2000", "3.00", "pct", ""}});
  MakeTable("dflow2001.tmp", {"ws 8 8 C 0", "frequency 4 5 B 0", "year 4 5 I 0", "sum-flow 8 18 F 4", "unit 8 9 C 0",
                              "comma 1 1 I 0"},
            {{"A", "2", "2001", "5.1234", "pct", "0"}, {"B", "1", "2001", "7.0000", "pct", "0"}});
  EXPECT_EQ(Run({"VASK", "SELECT DFLOW2001.TMP", "MERGE INTO RESULTS.TBL ON ws,YEAR U", "Q STOP"}, Manager::Info), 0);
  EXPECT_EQ(Shown("results.tbl"), (std::vector<std::vector<std::string>>{{"A", "2001", "5.12", "pct", "0"},
                                                                         {"A", "2000", "3.00", "pct", ""},
                                                                         {"B", "2001", "7.00", "pct", "0"}}));
  EXPECT_EQ(Column("results.tbl", "Sum-Flow")[0], "5.1234");  // the whole value, shown with two decimals
  // Without U a key already there is left alone.
  MakeTable("dflow2002.tmp", {"ws 8 8 C 0", "year 4 5 I 0", "sum-flow 8 18 F 4"}, {{"A", "2001", "9"}});
  EXPECT_EQ(Run({"VASK", "SELECT DFLOW2002.TMP", "MERGE INTO RESULTS.TBL ON ws, YEAR", "Q STOP"}, Manager::Info), 0);
  EXPECT_EQ(Read("results.tbl").Records()[0][2], "5.1234");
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
  EXPECT_EQ(messages_, (std::vector<std::string>{"Record     ID", "     1      1"}));
}

TEST_F(ManagerTest, LeavesLinesAfterQuitQueued) {
  MakeParcels();
  EXPECT_EQ(Run({"sel parcels; q", "sel other"}), 0);
  // The next command that reads input takes it.
  messages_.clear();
  EXPECT_EQ(Run({}), 2);
  EXPECT_EQ(messages_, (std::vector<std::string>{"Table other does not exist"}));
}

// Statements are separated at ";" outside quotes and brackets; a line that
// ends with ";" gives no empty statement after it; an empty statement (";;"
// or a blank line) is an empty answer.
TEST_F(ManagerTest, SeparatesStatementsAtSemicolonsOutsideQuotesAndBrackets) {
  MakeParcels();
  EXPECT_EQ(Run({"sel parcels;", "&sv a = 1; &sv b = 2 ;&sv c = 3", "resel ID = 1; calc TYPE = 'a;b'; &sv u = [unquote ';']",
                 "statistics sums.tmp; sum AREA;;q"}),
            0);
  EXPECT_EQ(Var("a") + Var("b") + Var("c"), "123");
  EXPECT_EQ(Column("parcels", "TYPE"), (std::vector<std::string>{"a;b", "low", "high", "mid"}));
  EXPECT_EQ(Var("u"), ";");
  EXPECT_EQ(Column("sums.tmp", "sum-AREA"), (std::vector<std::string>{"100.500"}));
  EXPECT_EQ(Run({"sel sums.tmp", "statistics sums2.tmp; sum sum-AREA", "   ", "q"}), 0);
  EXPECT_EQ(Column("sums2.tmp", "sum-sum-AREA"), (std::vector<std::string>{"100.500"}));
}

}  // namespace
}  // namespace platform::tables::testing
