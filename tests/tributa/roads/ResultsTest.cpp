// The road result windows and the totals as the PNW page shows them.

#include <fstream>

#include "FlowTestSupport.h"
#include "GridCells.h"
#include "platform/workspace/DelimitedRecords.h"
#include "roads/ReadBack.h"
#include "roads/RoadResults.h"
#include "roads/SPRE_PNW_frm.h"

namespace tributa {
namespace {

using varnell::testing::GridRow;

using platform::ui::Forms;

TEST(RoadResults, RowsAsTheGridShowsThem) {
  struct Case {
    const char* line;
    std::array<std::string, 3> row;
  };
  const Case cases[] = {
      {"WS1,1234.5678,98.7654", {"WS1", "1235", "98.77"}},
      {"2.5x,10.5,7", {"2.5x", "10", "7"}},          // 10.5 to the even 10
      {"A,11.5,1.999", {"A", "12", "2.00"}},          // rounded as the totals are
      {"B,7,8,9,10", {"B", "7", "8"}},                // the rest is lost
      {"C,25.25", {"C", "25", "25.25"}},              // the last field repeated
      {"D,none,5", {"D", "none", "5"}},               // a length that is no number stays
      // Only numbers are cut: class values are shown as the table holds them.
      {"Rd.12Axy,40.75,3.14159", {"Rd.12Axy", "41", "3.14"}},
      {"v1.2.3,1,2", {"v1.2.3", "1", "2"}},
      {"1.5e3,1,2", {"1.5e3", "1", "2"}},            // text, though it reads as a number
      {"-0.125,1,2", {"-0.12", "1", "2"}},
      {"12.345,1,2", {"12.34", "1", "2"}},           // a number class is cut like the totals
      {"\"x, y\",3,4.567", {"x, y", "3", "4.57"}},     // a quoted value keeps its comma
      {"\"Rd \"\"A\"\".5\",2,2", {"Rd \"A\".5", "2", "2"}},
      // The total of this sediment shows 290.43: so does its row.
      {"WS2,10,290.42999", {"WS2", "10", "290.43"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(ResultRow(c.line), c.row);
  }
}

TEST(RoadResults, TotalsRounding) {
  // kg -> Mg: whole above 10, else two decimals; m -> km: one decimal above
  // 10, else two.
  EXPECT_EQ(TotalSpMg(7456), 7.46);
  EXPECT_EQ(TotalSpMg(123400), 123);
  EXPECT_EQ(TotalSpMg(10000), 10);
  EXPECT_EQ(TotalSpMg(10500), 10);  // 10.5 to the even 10
  EXPECT_EQ(TotalSpMg(4), 0);       // 0.004
  EXPECT_EQ(TotalLengthKm(12340), 12.3);
  EXPECT_EQ(TotalLengthKm(3456), 3.46);
  EXPECT_EQ(TotalLengthKm(10000), 10);
  EXPECT_EQ(TotalLengthKm(10050), 10);  // 10.05 to the even 10.0
}

class DisplayTest : public testing::FlowTest {};

TEST_F(DisplayTest, FillsTheGridFromTheSummaryFile) {
  SumItem = "WS_ID";
  SumTable = "SPpnw";
  std::ofstream(dir_ / "ws" / "SPpnw.txt") << "WS1,1234.5678,98.7654\r\nWS2,0.4,0\r\n";
  SPRE_Display_frm& display = Forms::Get<SPRE_Display_frm>();
  const auto& grid = display.MSFlexGrid1;
  ASSERT_EQ(grid.Rows(), 3);
  EXPECT_EQ(GridRow(grid, 0), (std::vector<std::string>{"WS_ID", "Length (m)", "Sediment production (Kg/yr)"}));
  EXPECT_EQ(GridRow(grid, 1), (std::vector<std::string>{"WS1", "1235", "98.77"}));
  EXPECT_EQ(GridRow(grid, 2), (std::vector<std::string>{"WS2", "0", "0"}));
  EXPECT_EQ(grid.ColWidth(1), 2500);
}

TEST_F(DisplayTest, EmptyOrMissingFile) {
  SumItem = "CLASS";
  SumTable = "empty";
  std::ofstream(dir_ / "ws" / "empty.txt") << "";
  EXPECT_EQ(Forms::Get<SPRE_Display_frm>().MSFlexGrid1.Rows(), 1);
  platform::ui::Unload(Forms::Get<SPRE_Display_frm>());

  SumTable = "missing";
  user_.AnswerNextBox(platform::ui::vbOK, "missing.txt could not be read");
  EXPECT_EQ(Forms::Get<SPRE_Display_frm>().MSFlexGrid1.Rows(), 1);
  EXPECT_TRUE(user_.Pending().empty());
}

TEST_F(DisplayTest, ReferenceListFromTheProgramFolder) {
  Rd_Erosion_Refs_frm& refs = Forms::Get<Rd_Erosion_Refs_frm>();
  refs.Show();
  EXPECT_EQ(refs.RichTextBox1.Text().rfind("References for road erosion studies", 0), 0u) << refs.RichTextBox1.Text();
  // Close hides the list; no fixed-rate help is open to go back to.
  user_.Click(refs.Close_Cmd);
  EXPECT_FALSE(refs.Visible());
  EXPECT_TRUE(Forms::IsLoaded<Rd_Erosion_Refs_frm>());
}

// A line the table manager unloads is read back by the manager's own reader
// of such lines: each value as it was unloaded (DelimitedText), whatever it
// holds: a comma, a quote, blanks at either end.
TEST(RoadResults, UnloadedLinesReadBackAsTheyWereUnloaded) {
  const std::vector<std::vector<std::string>> records{
      {"WS1", "1234.5678", "98.7654"},
      {"North fork, upper", "say \"hi\"", ""},
      {"  leading", "trailing  ", "x"},
  };
  for (const auto& record : records) {
    std::string line;
    for (const auto& value : record) line += (line.empty() ? "" : ",") + platform::workspace::DelimitedText(value);
    SCOPED_TRACE(line);
    EXPECT_EQ(UnloadedValues(line), record);
  }
  // Blanks around quotes are no part of the value; an unquoted value is
  // given as written, blanks included (as the table manager reads it).
  EXPECT_EQ(UnloadedValues("  12 ,abc  , \"x, y\" "), (std::vector<std::string>{"  12 ", "abc  ", "x, y"}));
}

}  // namespace
}  // namespace tributa
