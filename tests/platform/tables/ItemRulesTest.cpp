// The rules of an item: its definition (one rule, for every place that
// defines or redefines one), a redefined item as a view on its record's
// bytes, and a date kept without the blanks around it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "TablesTestSupport.h"
#include "TestTables.h"

namespace platform::tables::testing {
namespace {

using ::testing::HasSubstr;

TEST(ItemDefinition, OneRuleJudgesEveryDefinition) {
  struct Case {
    ws::Item item;
    const char* problem;  // a part of the reason, or "" for a definition that holds
  };
  const Case cases[] = {
      // N: the storage width holds 0 with its decimals, "0.000" (decimals + 2).
      {{"X", 4, 5, 'N', 3}, "an N item of 3 decimals is stored in 5 characters at least (as 0.000), not 4"},
      {{"A", 3, 4, 'N', 2}, "an N item of 2 decimals is stored in 4 characters at least (as 0.00), not 3"},
      {{"X", 4, 7, 'N', 4}, "stored in 6 characters at least (as 0.0000), not 4"},
      {{"X", 5, 5, 'N', 3}, ""},
      {{"X", 4, 4, 'N', 2}, ""},
      {{"X", 1, 1, 'N', 0}, ""},
      // Digits: 15 at most (numbers compute exactly to 15 digits), N besides its point.
      {{"I", 15, 15, 'I', 0}, ""},
      {{"I", 16, 16, 'I', 0}, "an integer item holds at most 15 characters"},
      {{"I", 17, 17, 'I', 0}, "not 17"},
      {{"N", 16, 16, 'N', 3}, ""},
      {{"N", 16, 16, 'N', 0}, "a numeric item holds at most 15 characters besides its point"},
      {{"N", 17, 17, 'N', 2}, "not 17"},
      // A character item's bytes and every shown width are bounded.
      {{"C", 320, 320, 'C', 0}, ""},
      {{"C", 321, 8, 'C', 0}, "a character item is at most 320 bytes wide, not 321"},
      {{"C", 20000000, 8, 'C', 0}, "not 20000000"},
      {{"C", 8, 320, 'C', 0}, ""},
      {{"C", 8, 321, 'C', 0}, "the shown width is at most 320, not 321"},
      {{"C", 8, 0, 'C', 0}, "the shown width must be at least 1, not 0"},
      {{"C", 0, 8, 'C', 0}, "the storage width must be at least 1, not 0"},
      // The widths of the binary types and of dates.
      {{"B", 2, 5, 'B', 0}, ""},
      {{"B", 4, 5, 'B', 0}, ""},
      {{"B", 3, 5, 'B', 0}, "a binary item is 2 or 4 bytes wide, not 3"},
      {{"F", 4, 12, 'F', 3}, ""},
      {{"F", 8, 18, 'F', 15}, ""},
      {{"F", 6, 12, 'F', 3}, "a floating-point item is 4 or 8 bytes wide, not 6"},
      {{"F", 8, 18, 'F', 16}, "an item shows at most 15 decimals, not 16"},
      {{"D", 8, 10, 'D', 0}, ""},
      {{"D", 10, 10, 'D', 0}, "a date item is 8 bytes wide (YYYYMMDD), not 10"},
      // Decimals, type letters, names, start columns.
      {{"I", 4, 5, 'I', 2}, "only N and F items have decimals"},
      {{"N", 8, 8, 'N', -1}, "the decimals cannot be negative"},
      {{"Q", 4, 5, 'Q', 0}, "unknown type letter Q (the types are C, I, B, F, N and D)"},
      {{"", 4, 5, 'B', 0}, "An item needs a name"},
      {{"A B", 4, 5, 'B', 0}, "the name holds a blank, comma or semicolon"},
      {{"R", 4, 5, 'B', 0, -1}, "the start column cannot be negative"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item.name + " " + c.item.Definition());
    const std::optional<std::string> why = ws::DefinitionProblem(c.item);
    if (*c.problem == 0) {
      EXPECT_EQ(why, std::nullopt);
      EXPECT_NO_THROW(c.item.Check());
    } else {
      ASSERT_TRUE(why.has_value());
      EXPECT_THAT(*why, HasSubstr(c.problem));
      if (!c.item.name.empty()) {
        EXPECT_THAT(*why, HasSubstr("Item " + c.item.name + ": "));
      }
      EXPECT_THROW(c.item.Check(), ws::WorkspaceError);
    }
  }
}

class ItemRulesTest : public EngineTablesTest {
 protected:
  int Tables(const std::vector<std::string>& lines) { return Execute("tables", lines); }
  // A table "days" of a date DAY and a number N, with YEAR (I 4) and MONTH
  // (I 2) redefined over the date and CODE (C 4) over the number.
  void MakeDays() {
    ws::Table table({{"DAY", 8, 10, 'D', 0}, {"N", 4, 5, 'I', 0}, {"YEAR", 4, 4, 'I', 0, 1}, {"MONTH", 2, 2, 'I', 0, 5},
                     {"CODE", 4, 4, 'C', 0, 9}});
    table.SetRecords({{"20240229", "1234", "0", "0", ""}, {"20240301", "7", "0", "0", ""}});
    varnell::testing::WriteTable(Space(), "days", table);
  }
  std::string TableFile(const std::string& name) { return FileText(workspace_ / "info" / (name + ".tdf")); }
  // Every value of a record as shown.
  std::vector<std::string> Record(const std::string& name, size_t row) {
    const ws::Table table = Read(name);
    std::vector<std::string> out;
    for (size_t i = 0; i < table.ItemCount(); ++i) out.push_back(table.Shown(row, i));
    return out;
  }
};

// Every place that defines or redefines an item goes by the one rule, in
// its words; a definition that holds is taken by each.
TEST_F(ItemRulesTest, EveryPlaceThatDefinesAnItemGoesByTheOneRule) {
  MakeParcels();
  const std::string why = "Item X: an N item of 3 decimals is stored in 5 characters at least (as 0.000), not 4";
  const std::string before = TableFile("parcels");
  struct Case {
    const char* place;
    std::string line;
    std::vector<std::string> queued;
  };
  const Case cases[] = {
      {"additem statement", "tables", {"additem parcels X 4 5 N 3", "q"}},
      {"additem command", "additem parcels parcels X 4 5 N 3", {}},
      {"additem command to a new table", "additem parcels parcels2 X 4 5 N 3", {}},
      // The table left out: the statement's current table, the command's
      // table in place. X is the item, never a table X.
      {"additem statement on the selected table", "tables", {"sel parcels; additem X 4 5 N 3", "q"}},
      {"additem command in place", "additem parcels X 4 5 N 3", {}},
      {"define", "tables", {"define fresh", "ID 4 5 B", "X 4 5 N 3", "", "q"}},
      {"define, one answer per field", "tables", {"DEFINE fresh;X;4;5;N;3;;;[unquote ''];quit"}},
      {"redefine", "tables", {"sel parcels; redefine", "1 X 4 5 N 3", "", "q"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.place);
    messages_.clear();
    EXPECT_EQ(Execute(c.line, c.queued), 2);
    ASSERT_FALSE(messages_.empty());
    EXPECT_THAT(messages_.front(), HasSubstr(why));
    EXPECT_EQ(TableFile("parcels"), before);
    EXPECT_FALSE(Space().FindInfoTable("fresh").has_value());
    EXPECT_FALSE(Space().FindInfoTable("parcels2").has_value());
  }
  // A table read from a file, and a table made from items.
  try {
    ws::Table::Parse("INFO 1\nITEMS 1\nX 4 5 N 3 0\nRECORDS 0\n", "t.tdf");
    ADD_FAILURE() << "read";
  } catch (const ws::WorkspaceError& e) {
    EXPECT_EQ(std::string(e.what()), "t.tdf, line 3: " + why);
  }
  EXPECT_THROW(ws::Table({{"X", 4, 5, 'N', 3}}), ws::WorkspaceError);
  // The same item one character wider is taken everywhere, and holds its values.
  messages_.clear();
  EXPECT_EQ(Tables({"additem parcels X 5 5 N 3", "sel parcels; calc X = 9.999; redefine", "25 Y 5 5 N 3", "", "q"}), 0)
      << (messages_.empty() ? "" : messages_.front());
  EXPECT_EQ(Column("parcels", "X"), (std::vector<std::string>{"9.999", "9.999", "9.999", "9.999"}));
  EXPECT_EQ(Tables({"define fresh", "X 5 5 N 3", "", "q"}), 0);
}

// The names in front of an additem's item are counted from where its two
// widths stand: the statement names a table or takes the current one, the
// command names a table and its output or changes the table in place.
TEST_F(ItemRulesTest, AdditemTakesTheItemNameWhereTheWidthsSayItIs) {
  struct Case {
    const char* line;
    std::vector<std::string> queued;
    const char* table;  // the table that gains X (N, 5 wide, shown in 5)
    int decimals;
    int position;       // where X stands among the table's items
  };
  // parcels holds ID, TYPE, AREA and YEAR.
  const Case cases[] = {
      {"tables", {"sel parcels; additem X 5 5 N 3", "q"}, "parcels", 3, 4},
      {"tables", {"sel parcels; additem X 5 5 N 3 ID", "q"}, "parcels", 3, 1},
      {"tables", {"sel parcels; additem x 5 5 n", "q"}, "parcels", 0, 4},
      {"tables", {"additem parcels X 5 5 N 3", "q"}, "parcels", 3, 4},
      {"tables", {"sel other; additem parcels X 5 5 N 3 $recno", "q"}, "parcels", 3, 0},
      {"additem parcels X 5 5 N 3", {}, "parcels", 3, 4},
      {"additem parcels X 5 5 N # TYPE", {}, "parcels", 0, 2},
      {"additem parcels parcels X 5 5 N 3", {}, "parcels", 3, 4},
      {"additem parcels p2 X 5 5 N 3", {}, "p2", 3, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line + (c.queued.empty() ? std::string() : " " + c.queued.front()));
    MakeParcels();
    MakeTable("other", {"K 4 5 B 0"}, {});
    std::filesystem::remove(workspace_ / "info" / "p2.tdf");
    messages_.clear();
    EXPECT_EQ(Execute(c.line, c.queued), 0) << (messages_.empty() ? "" : messages_.front());
    const ws::Table gained = Read(c.table);
    ASSERT_EQ(gained.ItemCount(), 5u);
    ASSERT_EQ(gained.FindItem("X"), c.position);
    const ws::Item& x = gained.Items()[static_cast<size_t>(c.position)];
    EXPECT_EQ(x.Definition(), ws::Item({"X", 5, 5, 'N', c.decimals}).Definition());
    EXPECT_EQ(Read("other").ItemCount(), 1u);
    EXPECT_FALSE(Space().FindInfoTable("X").has_value());
  }
}

// Integers compute exactly to 15 digits; a 16-digit item would hold values
// it cannot read back.
TEST_F(ItemRulesTest, IntegersAreExactToTheirLastDigit) {
  MakeParcels();
  EXPECT_EQ(Tables({"additem parcels BIG 15 15 I; sel parcels; calc BIG = 999999999999999", "q"}), 0);
  EXPECT_EQ(Column("parcels", "BIG")[0], "999999999999999");
  messages_.clear();
  EXPECT_EQ(Tables({"sel parcels; calc BIG = 12345678901234567", "q"}), 2);
  EXPECT_THAT(messages_.front(), HasSubstr("Item BIG cannot hold 12345678901234568"));
  EXPECT_EQ(Tables({"additem parcels HUGE 17 17 I", "q"}), 2);
}

// A value stored through a redefined item is judged by every item it lies
// on; refused, it leaves the record (and the file) as it was.
TEST_F(ItemRulesTest, ARedefinedItemIsJudgedByTheItemsItLiesOn) {
  MakeDays();
  const std::string before = TableFile("days");
  struct Case {
    const char* statement;
    const char* message;
  };
  const Case refused[] = {
      {"calc MONTH = 13",
       "Item MONTH cannot take 13: Item DAY would hold 20241329 (a date YYYYMMDD, such as 20240229) in record 1"},
      {"calc YEAR = 2023", "Item YEAR cannot take 2023: Item DAY would hold 20230229 (a date YYYYMMDD"},
      {"calc CODE = 'zz'", "Item CODE cannot take zz: Item N would hold 'zz  ' (-999 to 9999) in record 1"},
      // Numbers stay right-aligned in their digits: what is written is what is read.
      {"calc CODE = '0042'", "Item CODE cannot take 0042: Item N would keep '0042' as '  42' in record 1"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.statement);
    messages_.clear();
    EXPECT_EQ(Tables({std::string("sel days; ") + c.statement, "q"}), 2);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_THAT(messages_[0], HasSubstr(c.message));
    EXPECT_EQ(TableFile("days"), before);
  }
  // What the items on the bytes hold is taken, and every item shows the bytes.
  messages_.clear();
  EXPECT_EQ(Tables({"sel days; resel DAY = 20240301; calc YEAR = 2023; calc CODE = '  42'", "q"}), 0)
      << (messages_.empty() ? "" : messages_.front());
  EXPECT_EQ(Record("days", 0), (std::vector<std::string>{"20240229", "1234", "2024", "2", "1234"}));
  EXPECT_EQ(Record("days", 1), (std::vector<std::string>{"20230301", "42", "2023", "3", "  42"}));
  // Through the ordinary item: the redefined items follow, and are judged too.
  EXPECT_EQ(Tables({"sel days; calc DAY = 19991231", "q"}), 0);
  EXPECT_EQ(Record("days", 0), (std::vector<std::string>{"19991231", "1234", "1999", "12", "1234"}));
}

// Adding, dropping or moving an item moves the redefined items with their
// bytes, or is refused naming the one it would split.
TEST_F(ItemRulesTest, RedefinedItemsMoveWithTheirBytes) {
  MakeDays();
  EXPECT_EQ(Tables({"additem days KEY 4 5 b # $recno; additem days X 2 2 c DAY", "q"}), 0)
      << (messages_.empty() ? "" : messages_.front());
  ws::Table table = Read("days");
  // KEY (4 bytes) went in front, X (2) after DAY: YEAR and MONTH moved by 4, CODE by 6.
  EXPECT_EQ(table.Items()[table.FindItem("YEAR")].start, 5);
  EXPECT_EQ(table.Items()[table.FindItem("MONTH")].start, 9);
  EXPECT_EQ(table.Items()[table.FindItem("CODE")].start, 15);
  EXPECT_EQ(Record("days", 1)[table.FindItem("YEAR")], "2024");
  EXPECT_EQ(Record("days", 1)[table.FindItem("CODE")], "   7");
  // An item dropped under a redefined item's bytes is refused; one added
  // before them moves them.
  messages_.clear();
  EXPECT_EQ(Tables({"sel days; redefine", "7 SPAN 4 4 C", "", "q"}), 0);
  EXPECT_EQ(Tables({"additem days Y 2 2 c KEY", "q"}), 0);  // 2 bytes before SPAN: columns 7 to 10 go to 9 to 12
  EXPECT_EQ(Read("days").Items()[Read("days").FindItem("SPAN")].start, 9);
  messages_.clear();
  EXPECT_EQ(Tables({"dropitem days DAY", "q"}), 2);
  ASSERT_FALSE(messages_.empty());
  EXPECT_THAT(messages_[0], HasSubstr("Item DAY cannot be dropped: the redefined item"));
  // Dropped together, the redefined items go first.
  messages_.clear();
  EXPECT_EQ(Tables({"dropitem days DAY YEAR MONTH SPAN", "q"}), 0) << (messages_.empty() ? "" : messages_.front());
  table = Read("days");
  EXPECT_EQ(table.FindItem("DAY"), -1);
  EXPECT_EQ(table.Items()[table.FindItem("CODE")].start, 9);
  EXPECT_EQ(Record("days", 1)[table.FindItem("CODE")], "   7");
}

// unload without items writes the ordinary items, which add from reads back
// into a copy of the table.
TEST_F(ItemRulesTest, UnloadAndAddFromCarryTheSameItems) {
  MakeDays();
  EXPECT_EQ(Tables({"copy days copy nodata; sel days; unload days.txt delimited init; sel copy; add from days.txt", "q"}), 0)
      << (messages_.empty() ? "" : messages_.front());
  EXPECT_EQ(FileText(workspace_ / "days.txt"), "20240229,1234\r\n20240301,7\r\n");
  EXPECT_EQ(Read("copy").Records(), Read("days").Records());
}

// A date is a date without the blanks around it, in every reader and every store.
TEST_F(ItemRulesTest, DatesAreKeptWithoutTheirPaddingBlanks) {
  MakeTable("d", {"D 8 10 D 0", "V 4 5 B 0"}, {{"20240229", "1"}, {"20240301", "2"}});
  {
    std::ofstream out(workspace_ / "dates.txt");
    out << "\" 20240101\",3\n 20240229 ,4\n";
  }
  messages_.clear();
  EXPECT_EQ(Tables({"sel d; resel V = 2; calc D = ' 20240102'; sel d; add from dates.txt", "q"}), 0)
      << (messages_.empty() ? "" : messages_.front());
  EXPECT_EQ(Column("d", "D"), (std::vector<std::string>{"20240229", "20240102", "20240101", "20240229"}));
  // A file written by hand with a blank before a date.
  {
    std::ofstream out(workspace_ / "info" / "d.tdf", std::ios::trunc);
    out << "INFO 1\nITEMS 2\nD 8 10 D 0\nV 4 5 B 0\nRECORDS 2\n 20240229\t1\n20240229 \t2\n";
  }
  EXPECT_EQ(Tables({"sel d; resel D = 20240229; &sv n = [show number select]; statistics D s", "end", "q"}), 0)
      << (messages_.empty() ? "" : messages_.front());
  EXPECT_EQ(Var("n"), "2");
  EXPECT_EQ(Column("s", "frequency"), (std::vector<std::string>{"2"}));
}

// MERGE stores through the same members: a value whose bytes a redefined
// item of the target cannot hold fails the merge, the target as it was.
TEST_F(ItemRulesTest, AMergeRefusedForARedefinedItemChangesNothing) {
  ws::Table target({{"K", 4, 5, 'B', 0}, {"T", 8, 8, 'C', 0}, {"TD", 8, 10, 'D', 0, 5}});
  target.SetRecords({{"1", "20240101", ""}});
  varnell::testing::WriteTable(Space(), "target", target);
  MakeTable("source", {"K 4 5 B 0", "T 8 8 C 0"}, {{"2", "20240202"}, {"3", "notadate"}});
  const std::string before = TableFile("target");
  messages_.clear();
  EXPECT_EQ(Execute("info", {"VASK", "SELECT SOURCE", "MERGE INTO TARGET ON K", "Q STOP"}), 2);
  ASSERT_FALSE(messages_.empty());
  EXPECT_THAT(messages_[0], HasSubstr("Item T cannot take notadate: Item TD would hold notadate (a date YYYYMMDD"));
  EXPECT_EQ(TableFile("target"), before);
  // With dates only, the merge takes them, and the redefined item shows them.
  MakeTable("source", {"K 4 5 B 0", "T 8 8 C 0"}, {{"2", "20240202"}});
  EXPECT_EQ(Execute("info", {"VASK", "SELECT SOURCE", "MERGE INTO TARGET ON K", "Q STOP"}), 0);
  EXPECT_EQ(Column("target", "TD"), (std::vector<std::string>{"20240101", "20240202"}));
}

// Item names in quotes, as [quote] gives them, name the item in every
// command and statement that takes names; a quoted path may hold blanks.
TEST_F(ItemRulesTest, QuotedNamesAndPathsAreTakenWithoutTheirQuotes) {
  MakeParcels();
  MakeTable("j", {"ID 4 5 B 0", "X 4 5 B 0"}, {{"1", "7"}});
  fs::create_directories(workspace_ / "my dir");
  messages_.clear();
  EXPECT_EQ(Execute("pullitems parcels p2 'ID' \"AREA\""), 0) << (messages_.empty() ? "" : messages_.front());
  EXPECT_EQ(Read("p2").Items().size(), 2u);
  EXPECT_EQ(Execute("pullitems parcels p3", {"'TYPE' 'YEAR'", "end"}), 0);
  EXPECT_EQ(Read("p3").Items()[1].name, "YEAR");
  EXPECT_EQ(Execute("joinitem parcels j out 'ID' 'TYPE'"), 0) << (messages_.empty() ? "" : messages_.front());
  EXPECT_EQ(Column("out", "X"), (std::vector<std::string>{"7", "0", "0", "0"}));
  EXPECT_EQ(Execute("dropitem parcels parcels 'YEAR'"), 0);
  EXPECT_EQ(Tables({"dropitem out 'X'", "sel parcels; unload 'C:\\ws\\my dir\\u.txt' 'ID' delimited init", "q"}), 0)
      << (messages_.empty() ? "" : messages_.front());
  EXPECT_EQ(Read("parcels").FindItem("YEAR"), -1);
  EXPECT_EQ(Read("out").FindItem("X"), -1);
  EXPECT_EQ(FileText(workspace_ / "my dir" / "u.txt"), "1\r\n2\r\n3\r\n4\r\n");
}

// A value that rounds to zero is shown without a sign, in F items as in N items.
TEST_F(ItemRulesTest, ZeroIsShownWithoutASign) {
  MakeTable("z", {"F 8 12 F 2", "N 8 12 N 2"}, {{"-0.001", "-0.001"}});
  EXPECT_EQ(Tables({"sel z; &sv f = [show record 1 item F]; &sv n = [show record 1 item N]", "q"}), 0);
  EXPECT_EQ(Var("f"), "0.00");
  EXPECT_EQ(Var("n"), "0.00");
  // The value itself is kept whole: it is no zero.
  EXPECT_EQ(Read("z").Number(0, 0), -0.001);
}

}  // namespace
}  // namespace platform::tables::testing
