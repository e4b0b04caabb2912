// The results displays against the scripted engine, on unload files the
// engine writes as the table manager would; and the readers of listings and
// unloaded lines they share with the editors.

#include <filesystem>
#include <fstream>

#include "GridCells.h"
#include "HillslopeTestSupport.h"
#include "platform/files/Paths.h"
#include "platform/rt/Locale.h"
#include "hillslope/Display_AggSP_frm.h"
#include "hillslope/Display_SPResults_frm.h"
#include "hillslope/SP_frm3.h"
#include "hillslope/TableText.h"
#include "shell/Export_frm.h"

namespace tributa {
namespace {

using varnell::testing::GridRow;

using platform::ui::Forms;

// ParseListing takes the interpreter's listed records: the heading row fixes where each column
// starts, the TYPE column gives the key and the next two columns give the values. The blank line
// and the message are skipped, but a numbered record with a blank key is kept with key "". Empty
// input, or a heading with no records under it, gives no records.
TEST(TableTextTest, ListingColumnsByTheHeading) {
  const std::vector<std::string> lines = {
      "Record  TYPE              RATE    WEIGHT",
      "     1  high ground      0.100     1.000",
      "     2  low                 12       0.5",
      "     3  wide         123456.500     2.000",  // a number wider than its column
      "",
      "Some message of the interpreter",
      "    10                   7.000     8.000",  // a blank key
  };
  const std::vector<ListedRecord> records = ParseListing(lines, 2);
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0].key, "high ground");
  EXPECT_EQ(records[0].values, (std::vector<std::string>{"0.100", "1.000"}));
  EXPECT_EQ(records[1].key, "low");
  EXPECT_EQ(records[1].values, (std::vector<std::string>{"12", "0.5"}));
  EXPECT_EQ(records[2].key, "wide");
  EXPECT_EQ(records[2].values, (std::vector<std::string>{"123456.500", "2.000"}));
  EXPECT_EQ(records[3].key, "");
  EXPECT_EQ(records[3].values, (std::vector<std::string>{"7.000", "8.000"}));
  EXPECT_TRUE(ParseListing({}, 2).empty());
  EXPECT_TRUE(ParseListing({"Record  TYPE  RATE  WEIGHT"}, 2).empty());
}

// Numbers pass through bare, other text is put in single quotes, and text holding an apostrophe is
// put in double quotes. Text holding both kinds of quote gives "" and a reason naming the class
// value. The earlier calls leave the reason empty.
TEST(TableTextTest, SelectionValues) {
  std::string why;
  EXPECT_EQ(SelectionValue("12", &why), "12");
  EXPECT_EQ(SelectionValue("-0.5", &why), "-0.5");
  EXPECT_EQ(SelectionValue("high ground", &why), "'high ground'");
  EXPECT_EQ(SelectionValue("12a", &why), "'12a'");
  EXPECT_EQ(SelectionValue("", &why), "''");
  EXPECT_EQ(SelectionValue("it's", &why), "\"it's\"");
  EXPECT_EQ(why, "");
  EXPECT_EQ(SelectionValue("it's \"x\"", &why), "");
  EXPECT_NE(why.find("Class value"), std::string::npos);
}

TEST(TableTextTest, UnloadedFieldsAndRounding) {
  // Commas inside double quotes do not split a field. The quotes, and any doubled quotes inside
  // them, stay in the field as written.
  EXPECT_EQ(UnloadedFields("a,b,,d"), (std::vector<std::string>{"a", "b", "", "d"}));
  EXPECT_EQ(UnloadedFields("\"Alder, Creek\",1995"), (std::vector<std::string>{"\"Alder, Creek\"", "1995"}));
  EXPECT_EQ(UnloadedFields("\"say \"\"hi\"\", ok\",2"), (std::vector<std::string>{"\"say \"\"hi\"\", ok\"", "2"}));
  // Asking past the last field gives an empty string rather than failing.
  EXPECT_EQ(FieldAt({"a"}, 3), "");

  const struct {
    const char* field;
    int decimals;
    const char* shown;
  } cases[] = {
      {"2.5", 0, "2"},          {"3.5", 0, "4"},       {"-2.5", 0, "-2"},       {"1234.5", 0, "1234"},
      {"0.125", 2, "0.12"},     {"0.135", 2, "0.14"},  {"12.345678", 2, "12.35"}, {"7", 2, "7"},
      {"16777217", 0, "1.677722E+07"},  // beyond a single's 24 bits
      {"n/a", 2, "n/a"},        {"", 0, ""},           {" 4.5 ", 0, "4"},        {"1e60", 0, "1e60"},
  };
  for (const auto& c : cases) EXPECT_EQ(RoundedField(c.field, c.decimals), c.shown) << c.field;
}

// Runs the display forms against the scripted engine. SetUp names the two per-kind tables and the
// combined run, and the forms then read and unload those names.
class ResultsTest : public testing::HillslopeTest {
 protected:
  void SetUp() override {
    HillslopeTest::SetUp();
    FireSpTable = "FireSP_tbl";
    ThSpTable = "THSP_tbl";
    AggSpName = "Hillsp";
  }

  // An unloaded line of the model's results: fields 0 to 13 in order.
  static std::string Line(const std::string& ws, const std::string& year, const std::string& area,
                          const std::string& sp, const std::string& mean, const std::string& min,
                          const std::string& max, const std::string& sd, const std::string& roads = "x13") {
    return "1,2," + std::string("f2,") + min + "," + max + ",f5," + mean + "," + sd + "," + sp + ",f9," + year + "," +
           ws + "," + area + "," + roads;
  }

  // The engine accepts the command once and writes the file as it runs it, so the form can only
  // read content produced by its own unload.
  void Unloads(const std::string& command, const std::string& file, const std::string& content) {
    engine_->On(command).Times(1).WriteFile(file, content);
  }

  // Leaves a file in the workspace as an earlier run would have, before the form loads.
  void WriteOld(const std::string& name, const std::string& content) {
    std::ofstream(dir_ / "ws" / name) << content;
  }
};

// Each kind's table in its own block under a title row; row 1 stays empty.
// A short line leaves the later columns empty; the last field of a line is
// read like any other.
TEST_F(ResultsTest, HillslopeResultsShowEveryKindThatRan) {
  // Fire and harvest both ran, so both tables are unloaded, fire first.
  FlagFire = FlagTH = true;
  // Only fields 0 to 6 are in the second line, so that row fills mean, min and max and leaves the
  // rest empty. The third line has fields 0 to 12, so the area comes from "last".
  Unloads("tables", "D:\\ws\\FireSP_tbl.txt",
          Line("\"Alder, Creek\"", "1995", "2.5", "120.75", "0.48", "0.1", "3.25", "0.2") + "\r\n" +
              "1,2,f2,0.3,0.9,f5,0.6\r\n" + "0,1,2,3,4,5,6,7,8,9,10,11,last\r\n");
  Unloads("tables", "D:\\ws\\THSP_tbl.txt", Line("Birch", "2001", "1", "40", "0.4", "0", "1", "0.3") + "\r\n");
  Display_SPResults_frm& display = Forms::Get<Display_SPResults_frm>();
  display.Show();
  const auto& grid = display.MSFlexGrid1;
  EXPECT_EQ(display.Caption(), "Display Sediment Production (SP) Results");
  EXPECT_EQ(GridRow(grid, 0),
            (std::vector<std::string>{"Watershed", "Year", "Area (km2)", "SP (total Mg/yr)", "Mean (Mg/ha yr)",
                                      "Min (Mg/ha yr)", "Max (Mg/ha yr)", "Std Dev (Mg/ha yr)"}));
  // One heading row, the empty row 1, then a title row and the data rows for each table: 1 + 1 +
  // (1 + 3) + (1 + 1) = 8.
  ASSERT_EQ(grid.Rows(), 8);
  EXPECT_EQ(GridRow(grid, 1), std::vector<std::string>(8, ""));
  // A table's title row puts its name in column 1, under Year.
  EXPECT_EQ(GridRow(grid, 2), (std::vector<std::string>{"", "FireSP_tbl", "", "", "", "", "", ""}));
  EXPECT_EQ(GridRow(grid, 3),
            (std::vector<std::string>{"\"Alder, Creek\"", "1995", "2.5", "120.75", "0.48", "0.1", "3.25", "0.2"}));
  EXPECT_EQ(GridRow(grid, 4), (std::vector<std::string>{"", "", "", "", "0.6", "0.3", "0.9", ""}));
  EXPECT_EQ(GridRow(grid, 5), (std::vector<std::string>{"11", "10", "last", "8", "6", "3", "4", "7"}));
  EXPECT_EQ(GridRow(grid, 6), (std::vector<std::string>{"", "THSP_tbl", "", "", "", "", "", ""}));
  EXPECT_EQ(GridRow(grid, 7), (std::vector<std::string>{"Birch", "2001", "1", "40", "0.4", "0", "1", "0.3"}));
  EXPECT_EQ(grid.ColWidth(7), 1600);

  // For each table four strings are pushed before "tables" runs. Here the unload names the file
  // relative to the workspace set first.
  std::vector<std::string> expected = {"workspace D:\\ws\\"};
  for (const char* table : {"FireSP_tbl", "THSP_tbl"}) {
    for (const std::string& line : {std::string("select ") + table, std::string("&sv junk = [show number total]"),
                                    std::string("unload ") + table + ".txt delimited init", std::string("q")}) {
      expected.push_back("PushString: " + line);
    }
    expected.push_back("tables");
  }
  EXPECT_EQ(Lines(), expected);
}

// A table the interpreter could not unload shows no results, not the file
// an earlier run left.
TEST_F(ResultsTest, HillslopeResultsNeverShowAnOldFile) {
  // Only harvest ran, so only THSP_tbl is asked for, and the engine fails it.
  FlagTH = true;
  WriteOld("THSP_tbl.txt", Line("Old", "1980", "1", "1", "1", "1", "1", "1") + "\r\n");
  engine_->On("tables").Fail("Table THSP_tbl does not exist");
  // The failure brings two message boxes, first the severity and then the engine's message, and
  // each is answered in that order.
  user_.AnswerNextBox(platform::ui::vbOK, "Severity = 2:  tables");
  user_.AnswerNextBox(platform::ui::vbOK, "THSP_tbl does not exist");
  Display_SPResults_frm& display = Forms::Get<Display_SPResults_frm>();
  display.Show();
  const auto& grid = display.MSFlexGrid1;
  // The heading, the empty row, the title row and one "No results" row. The old file is deleted,
  // not read.
  ASSERT_EQ(grid.Rows(), 4);
  EXPECT_EQ(grid.TextMatrix(2, 1), "THSP_tbl");
  EXPECT_EQ(grid.TextMatrix(3, 0), "No results");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "ws" / "THSP_tbl.txt"));
  EXPECT_TRUE(user_.Pending().empty());

  // Export opens the dialog for a table the user names.
  user_.Click(display.Export_Cmd);
  Export_frm& dialog = Forms::Get<Export_frm>();
  EXPECT_TRUE(dialog.Visible());
  EXPECT_EQ(dialog.Tag(), "Display_SPResults_frm");
  EXPECT_EQ(dialog.Export_From_Txt.Text(), "");
  EXPECT_EQ(dialog.Path_txt.Text(), "D:\\ws");
  // Cancel unloads the results form, not merely hides it.
  user_.Click(display.Cancel_Cmd);
  EXPECT_FALSE(Forms::IsLoaded<Display_SPResults_frm>());
}

TEST_F(ResultsTest, CombinedResultsAreRounded) {
  // A road cover is named, so the combined grid gets an eighth column for the road total.
  RoadCover = "roads";
  // The line order is Line(ws, year, area, sp, mean, min, max, sd, roads). Area, SP and road total
  // are rounded to 0 decimals and mean, min and max to 2, while the std dev is not shown.
  Unloads("tables", "D:\\ws\\Hillsp_tbl.txt",
          Line("Alder", "1995", "2.5", "2.5", "0.125", "0.135", "12.345678", "9", "3.5") + "\r\n" +
              Line("Birch", "1996", "3.5", "3.5", "n/a", "0", "1", "9", "16777217") + "\r\n" +
              "0,1,2,3,4,5,6,7,8,9,10,11,12,2.5\r\n" + "0,1,2,3,4,5,6.255\r\n");
  Display_AggSP_frm& display = Forms::Get<Display_AggSP_frm>();
  display.Show();
  const auto& grid = display.MSFlexGrid1;
  ASSERT_EQ(grid.Cols(), 8);
  EXPECT_EQ(GridRow(grid, 0), (std::vector<std::string>{
                                  "Watershed", "Year", "Area \n(km2)", "Mean \n(Mg/ha/yr)", "Min \n(Mg/ha/yr)",
                                  "Max \n(Mg/ha/yr)", "Hillslope SP \n(total Mg/yr)", "Total SP with roads (Mg/yr)"}));
  EXPECT_EQ(grid.RowHeight(0), 600);
  ASSERT_EQ(grid.Rows(), 6);
  EXPECT_EQ(GridRow(grid, 1), std::vector<std::string>(8, ""));
  EXPECT_EQ(GridRow(grid, 2), (std::vector<std::string>{"Alder", "1995", "2", "0.12", "0.14", "12.35", "2", "4"}));
  EXPECT_EQ(GridRow(grid, 3), (std::vector<std::string>{"Birch", "1996", "4", "n/a", "0", "1", "4", "1.677722E+07"}));
  EXPECT_EQ(GridRow(grid, 4), (std::vector<std::string>{"11", "10", "12", "6", "3", "4", "8", "2"}));
  EXPECT_EQ(GridRow(grid, 5), (std::vector<std::string>{"", "", "", "6.26", "3", "4", "", ""}));
  EXPECT_EQ(display.Table_info_lbl.Caption(),
            "A more detailed table of results can be found in text format at D:\\ws\\Hillsp_tbl.txt");
  EXPECT_EQ(display.Table_info2_lbl.Caption(), "Column headings for the data table are listed in Hillsp_cols.txt");
  EXPECT_EQ(display.Grid_info_lbl.Caption(),
            "Yearly hillslope sediment production grids can be found at D:\\ws\\Hillspyyyy");
  // Here the unload names the full path. After "tables", the column file is copied in only if it
  // is missing, then its headings are listed into it.
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         "workspace D:\\ws\\",
                         "PushString: select Hillsp",
                         "PushString: &sv junk = [show number total]",
                         "PushString: unload D:\\ws\\Hillsp_tbl.txt delimited init",
                         "PushString: q",
                         "tables",
                         "&if [exists Hillsp_cols.txt  -file] &then; ; &else; &sys copy " +
                             platform::files::AppPath() + "\\data\\test.txt Hillsp_cols.txt",
                         "PushString: listoutput note These are the column headings for data table Hillsp_tbl.txt",
                         "PushString: listoutput note All values are given in Mg/ha/yr except sediment production "
                         "totals (Mg/yr)",
                         "PushString: items Hillsp",
                         "PushString: listoutput screen",
                         "listoutput Hillsp_cols.txt init",
                     }));
}

// In a "," locale the per-kind results show their numbers with ",".
TEST_F(ResultsTest, HillslopeResultsShowTheLocalesSeparator) {
  // Only the fire table is unloaded, so its data row is again row 3.
  FlagFire = true;
  FlagTH = false;
  Unloads("tables", "D:\\ws\\FireSP_tbl.txt",
          Line("Alder", "1995", "2.5", "120.75", "0.48", "0.1", "3.25", "0.2") + "\r\n");
  // While the scoped locale lives, the display shows its numbers with a comma as the decimal
  // separator.
  platform::rt::ScopedLocale comma(platform::rt::Locale{',', '.', 1031});
  Display_SPResults_frm& display = Forms::Get<Display_SPResults_frm>();
  display.Show();
  EXPECT_EQ(GridRow(display.MSFlexGrid1, 3),
            (std::vector<std::string>{"Alder", "1995", "2,5", "120,75", "0,48", "0,1", "3,25", "0,2"}));
}

// In a "," locale the rounded numbers show with ","; the file keeps ".".
TEST_F(ResultsTest, CombinedResultsShowTheLocalesSeparator) {
  RoadCover = "roads";
  // The unload content keeps full stops. Only the rounded text shown in the grid takes the comma.
  Unloads("tables", "D:\\ws\\Hillsp_tbl.txt",
          Line("Alder", "1995", "2.5", "2.5", "0.125", "0.135", "12.345678", "9", "3.5") + "\r\n");
  platform::rt::ScopedLocale comma(platform::rt::Locale{',', '.', 1031});
  Display_AggSP_frm& display = Forms::Get<Display_AggSP_frm>();
  display.Show();
  EXPECT_EQ(GridRow(display.MSFlexGrid1, 2),
            (std::vector<std::string>{"Alder", "1995", "2", "0,12", "0,14", "12,35", "2", "4"}));
}

// Without a road layer seven columns, and the road total is not read.
TEST_F(ResultsTest, CombinedResultsWithoutRoads) {
  // With no road cover the form stores "#" in RoadCover and drops the road column, so "n/a" in
  // field 13 is never read.
  RoadCover = "";
  // The stale two-field file is overwritten by the unload before the form reads it.
  WriteOld("Hillsp_tbl.txt", "old,old\r\n");
  Unloads("tables", "D:\\ws\\Hillsp_tbl.txt", Line("Alder", "1995", "0.5", "1.5", "1", "1", "1", "1", "n/a") + "\r\n");
  Display_AggSP_frm& display = Forms::Get<Display_AggSP_frm>();
  display.Show();
  const auto& grid = display.MSFlexGrid1;
  EXPECT_EQ(RoadCover, "#");
  ASSERT_EQ(grid.Cols(), 7);
  ASSERT_EQ(grid.Rows(), 3);
  // Area 0.5 rounds to 0 and SP 1.5 to 2, both half to even.
  EXPECT_EQ(GridRow(grid, 2), (std::vector<std::string>{"Alder", "1995", "0", "1", "1", "1", "2"}));

  // No table unloaded this time: the old file is gone, and so are its rows.
  platform::ui::Unload(display);
  engine_->On("tables").Fail("Table Hillsp does not exist");
  user_.AnswerNextBox(platform::ui::vbOK, "Severity = 2:  tables");
  user_.AnswerNextBox(platform::ui::vbOK, "Hillsp does not exist");
  Display_AggSP_frm& again = Forms::Get<Display_AggSP_frm>();
  again.Show();
  // The heading, the empty row and one "No results" row: the file the first show read is gone once
  // this unload fails.
  ASSERT_EQ(again.MSFlexGrid1.Rows(), 3);
  EXPECT_EQ(again.MSFlexGrid1.TextMatrix(2, 0), "No results");
  user_.Click(again.Cancel_Cmd);
  EXPECT_FALSE(Forms::IsLoaded<Display_AggSP_frm>());
  EXPECT_TRUE(user_.Pending().empty());
}

}  // namespace
}  // namespace tributa
