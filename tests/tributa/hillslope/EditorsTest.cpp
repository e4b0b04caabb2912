// The rates-table and recovery-table editors against the scripted engine:
// what they list, the lines each write sends, and the entries they refuse.

#include "GridCells.h"
#include "HillslopeTestSupport.h"
#include "platform/rt/Locale.h"
#include "platform/ui/Clipboard.h"
#include "hillslope/Enter_SP_frm.h"
#include "hillslope/Enter_SP_rec_frm.h"
#include "hillslope/SP_frm3.h"

namespace tributa {
namespace {

using varnell::testing::GridRow;

using platform::ui::Clipboard;
using platform::ui::Forms;
using platform::ui::vbCtrlMask;
using platform::ui::vbKeyBack;
using platform::ui::vbKeyDelete;
using platform::ui::vbKeyReturn;
using platform::ui::vbOK;

// Listing lines as the interpreter prints them: the record number in 6
// columns, then each item two blanks on, a character key left-aligned in
// its width of 12, the numbers right-aligned in widths of 12.
std::string Listed(int record, const std::string& key, const std::vector<std::string>& numbers, bool numericKey = false) {
  std::string number = std::to_string(record);
  std::string line = std::string(6 - number.size(), ' ') + number + "  ";
  line += numericKey ? std::string(12 - key.size(), ' ') + key : key + std::string(12 - key.size(), ' ');
  for (const std::string& n : numbers) line += "  " + std::string(12 - n.size(), ' ') + n;
  return line;
}

class EditorsTest : public testing::HillslopeTest {
 protected:
  void SetUp() override {
    HillslopeTest::SetUp();
    FlagFire = FlagFireCF = true;
    Forms::Get<SP_frm3>();
    RatesTable = "sp_Firetmp_rates";
    CtrlItem = "CF";
    RecoveryTable = "sp_Firetmp_hyd";
    ClassItem = "SEV";
  }

  void RatesListing(const std::vector<std::string>& records) {
    auto& rule = engine_->On("&fullscreen &nopaging; list sp_Firetmp_rates CF backgrd_sp begin_sp");
    rule.Message("Record  CF              BACKGRD_SP      BEGIN_SP");
    for (const std::string& r : records) rule.Message(r);
  }
  void RecoveryListing(const std::vector<std::string>& records) {
    auto& rule = engine_->On("&fullscreen &nopaging; list sp_Firetmp_hyd SEV hyd_rec weight lulc");
    rule.Message("Record  SEV                HYD_REC        WEIGHT          LULC");
    for (const std::string& r : records) rule.Message(r);
  }

  Enter_SP_frm& Rates() {
    Enter_SP_frm& editor = Forms::Get<Enter_SP_frm>();
    editor.Show();
    engine_->ClearLog();
    return editor;
  }
  Enter_SP_rec_frm& Recovery() {
    Enter_SP_rec_frm& editor = Forms::Get<Enter_SP_rec_frm>();
    editor.Show();
    engine_->ClearLog();
    return editor;
  }

  void Enter(Enter_SP_frm& editor, const std::string& text) {
    user_.Type(editor.In_TextBox, text);
    user_.Press(editor.In_TextBox, vbKeyReturn);
  }

  static std::vector<std::string> RateWrite(const std::string& key, const std::string& calc) {
    return {"workspace D:\\ws", "PushString: Select sp_Firetmp_rates", "PushString: reselect CF = " + key,
            "PushString: " + calc, "PushString: q", "tables"};
  }
  static std::vector<std::string> RecoveryWrite(const std::string& key, const std::string& years,
                                                const std::string& weight, const std::string& code) {
    return {"workspace D:\\ws",
            "PushString: Select sp_Firetmp_hyd",
            "PushString: reselect SEV = " + key,
            "PushString: calc hyd_rec = " + years,
            "PushString: calc weight = " + weight,
            "PushString: calc lulc = " + code,
            "PushString: q",
            "tables"};
  }
};

// A key with a blank in it keeps its columns; a numeric key is read from
// its right-aligned column.
TEST_F(EditorsTest, RatesEditorListsTheTable) {
  RatesListing({Listed(1, "high ground", {"0.100000", "1.000000"}), Listed(2, "12", {"0.250000", "2.000000"}, true)});
  Enter_SP_frm& editor = Rates();
  const auto& grid = editor.MSFlexGrid1;
  EXPECT_EQ(editor.Caption(), "Enter Sediment Production Rates in Mg/ha yr");
  ASSERT_EQ(grid.Rows(), 3);
  EXPECT_EQ(GridRow(grid, 0), (std::vector<std::string>{"CF", "Background SP Mg/ha yr", "Erosion weight"}));
  EXPECT_EQ(GridRow(grid, 1), (std::vector<std::string>{"high ground", "0.100000", "1.000000"}));
  EXPECT_EQ(GridRow(grid, 2), (std::vector<std::string>{"12", "0.250000", "2.000000"}));
  EXPECT_EQ(grid.ColWidth(0), 1400);
  EXPECT_EQ(grid.LeftTwips(), 240);
  EXPECT_EQ(grid.TopTwips(), 840);
  // Ready for typing: the edit box over the first value cell.
  EXPECT_TRUE(editor.In_TextBox.Visible());
  EXPECT_EQ(editor.In_TextBox.LeftTwips(), grid.LeftTwips() + grid.ColWidth(0));
  EXPECT_EQ(editor.In_TextBox.TopTwips(), grid.TopTwips() + grid.RowHeight(0));
}

// Enter writes the cell and walks down its column, then to the first record
// of the next column, and from the last cell to OK, writing each value once.
TEST_F(EditorsTest, RatesEditorWritesEachCellOnce) {
  RatesListing({Listed(1, "high ground", {"0.100000", "1.000000"}), Listed(2, "12", {"0.250000", "2.000000"}, true)});
  Enter_SP_frm& editor = Rates();
  auto& grid = editor.MSFlexGrid1;
  // The box lies over the edited cell: the grid at (240, 840), column 0
  // 1400 wide, column 1 1900, rows 240 high.
  const auto box = [&editor] {
    const auto& b = editor.In_TextBox;
    return std::vector<double>{b.LeftTwips(), b.TopTwips(), b.WidthTwips(), b.HeightTwips()};
  };
  user_.ClickCell(grid, 1, 1);
  EXPECT_TRUE(editor.In_TextBox.Visible());
  EXPECT_EQ(box(), (std::vector<double>{1640, 1080, 1900, 240}));

  Enter(editor, "0.5");
  EXPECT_EQ(Lines(), RateWrite("'high ground'", "calc backgrd_sp = 0.5"));
  EXPECT_EQ(grid.TextMatrix(1, 1), "0.5");
  EXPECT_EQ(grid.Row(), 2);
  EXPECT_EQ(box(), (std::vector<double>{1640, 1320, 1900, 240}));

  engine_->ClearLog();
  Enter(editor, "3");
  EXPECT_EQ(Lines(), RateWrite("12", "calc backgrd_sp = 3"));
  EXPECT_EQ(grid.Row(), 1);  // the first record of the next column
  EXPECT_EQ(grid.Col(), 2);
  EXPECT_EQ(box(), (std::vector<double>{3540, 1080, 1800, 240}));

  // An empty box writes nothing and moves on.
  engine_->ClearLog();
  user_.Press(editor.In_TextBox, vbKeyReturn);
  EXPECT_TRUE(engine_->Log().empty());
  EXPECT_EQ(grid.Row(), 2);

  engine_->ClearLog();
  Enter(editor, "1.5");
  EXPECT_EQ(Lines(), RateWrite("12", "calc begin_sp = 1.5"));  // once, though the box then loses the focus
  EXPECT_EQ(grid.TextMatrix(2, 2), "1.5");
  EXPECT_FALSE(editor.In_TextBox.Visible());
  EXPECT_EQ(editor.ActiveControl(), &editor.OK_Cmd);

  engine_->ClearLog();
  user_.Click(editor.OK_Cmd);
  EXPECT_TRUE(Commands().empty());
  EXPECT_FALSE(Forms::IsLoaded<Enter_SP_frm>());
  EXPECT_TRUE(Forms::Get<SP_frm3>().Enabled());
  EXPECT_TRUE(user_.Pending().empty());
}

// With one record, Enter in the first column goes to the second column of
// the same record.
TEST_F(EditorsTest, RatesEditorWithOneRecord) {
  RatesListing({Listed(1, "granite", {"0.100000", "1.000000"})});
  Enter_SP_frm& editor = Rates();
  auto& grid = editor.MSFlexGrid1;
  user_.ClickCell(grid, 1, 1);
  Enter(editor, "2");
  EXPECT_EQ(grid.Row(), 1);
  EXPECT_EQ(grid.Col(), 2);
  EXPECT_TRUE(editor.In_TextBox.Visible());
  Enter(editor, "4");
  EXPECT_EQ(GridRow(grid, 1), (std::vector<std::string>{"granite", "2", "4"}));
  EXPECT_EQ(editor.ActiveControl(), &editor.OK_Cmd);
}

// A text that is no number is refused and the box stays on its cell with
// the text; a write the interpreter refuses leaves the cell as it was.
TEST_F(EditorsTest, RatesEditorRefusals) {
  RatesListing({Listed(1, "granite", {"0.100000", "1.000000"}), Listed(2, "o'brien", {"0.100000", "1.000000"})});
  Enter_SP_frm& editor = Rates();
  auto& grid = editor.MSFlexGrid1;
  user_.ClickCell(grid, 1, 1);
  user_.AnswerNextBox(vbOK, "The value you have entered is not numeric, please try again.");
  Enter(editor, "1;calc x = 2");
  EXPECT_TRUE(engine_->Log().empty());
  EXPECT_EQ(grid.Row(), 1);
  EXPECT_EQ(editor.In_TextBox.Text(), "1;calc x = 2");
  EXPECT_EQ(grid.TextMatrix(1, 1), "0.100000");
  // Leaving the box for another cell is refused the same way.
  user_.AnswerNextBox(vbOK, "The value you have entered is not numeric, please try again.");
  user_.ClickCell(grid, 2, 2);
  EXPECT_EQ(editor.ActiveControl(), &editor.In_TextBox);

  engine_->On("tables").Fail("Item backgrd_sp not found");
  user_.SetText(editor.In_TextBox, "7");
  user_.AnswerNextBox(vbOK, "Severity = 2:  tables");
  user_.AnswerNextBox(vbOK, "Item backgrd_sp not found");
  user_.Press(editor.In_TextBox, vbKeyReturn);
  EXPECT_EQ(grid.TextMatrix(1, 1), "0.100000");
  EXPECT_EQ(grid.Row(), 1);

  // A key no literal can hold (both quotes) is not sent.
  TearDown();
  SetUp();
  RatesListing({Listed(1, "o'brien \"x\"", {"0.100000", "1.000000"})});
  Enter_SP_frm& quoted = Rates();
  user_.ClickCell(quoted.MSFlexGrid1, 1, 1);
  user_.AnswerNextBox(vbOK, "Class value: \"o'brien \"x\"\" holds both quotes");
  Enter(quoted, "1");
  EXPECT_TRUE(Commands().empty());
  EXPECT_EQ(quoted.MSFlexGrid1.TextMatrix(1, 1), "0.100000");
  EXPECT_TRUE(user_.Pending().empty());
}

// The user's decimal comma is read, and the interpreter gets a full stop.
TEST_F(EditorsTest, RatesEditorInACommaLocale) {
  platform::rt::ScopedLocale comma(platform::rt::Locale{',', '.', 1031});
  RatesListing({Listed(1, "granite", {"0.100000", "1.000000"})});
  Enter_SP_frm& editor = Rates();
  user_.ClickCell(editor.MSFlexGrid1, 1, 2);
  Enter(editor, "2,5");
  EXPECT_EQ(Lines(), RateWrite("'granite'", "calc begin_sp = 2.5"));
  EXPECT_EQ(editor.MSFlexGrid1.TextMatrix(1, 2), "2,5");
}

// In a "," locale both editors show the listed numbers as the typed ones
// are shown, with the comma, and what they show is read back as listed.
TEST_F(EditorsTest, EditorsShowListedAndTypedNumbersWithOneSeparator) {
  platform::rt::ScopedLocale comma(platform::rt::Locale{',', '.', 1031});
  RatesListing({Listed(1, "granite", {"0.100000", "1.000000"})});
  Enter_SP_frm& rates = Rates();
  user_.ClickCell(rates.MSFlexGrid1, 1, 2);
  Enter(rates, "0,5");
  EXPECT_EQ(GridRow(rates.MSFlexGrid1, 1), (std::vector<std::string>{"granite", "0,100000", "0,5"}));

  RecoveryListing({Listed(1, "clear cut", {"6", "0.100", "0"})});
  Enter_SP_rec_frm& recovery = Recovery();
  auto& grid = recovery.MSFlexGrid1;
  user_.ClickCell(grid, 1, 1);
  user_.Press(grid, vbKeyDelete);
  user_.Type(grid, "8\r");
  EXPECT_EQ(GridRow(grid, 1), (std::vector<std::string>{"clear cut", "8", "0,100", ""}));
  user_.Click(recovery.OK_Cmd);
  EXPECT_EQ(Lines(), RecoveryWrite("'clear cut'", "8", "0.1", "1"));
}

TEST_F(EditorsTest, EditorsCancelDeletesTheirTable) {
  RatesListing({Listed(1, "granite", {"0.100000", "1.000000"})});
  user_.Click(Rates().Cancel_cmd);
  EXPECT_EQ(Commands(), std::vector<std::string>{"&IF [EXISTS sp_Firetmp_rates -INFO] &THEN; killinfo sp_Firetmp_rates"});
  EXPECT_FALSE(Forms::IsLoaded<Enter_SP_frm>());

  RecoveryEntered = true;
  RecoveryListing({});
  user_.Click(Recovery().Cancel_cmd);
  EXPECT_EQ(Commands(), std::vector<std::string>{"&IF [EXISTS sp_Firetmp_hyd -INFO] &THEN; killinfo sp_Firetmp_hyd"});
  EXPECT_FALSE(Forms::IsLoaded<Enter_SP_rec_frm>());
  EXPECT_TRUE(RecoveryEntered);
  EXPECT_TRUE(Forms::Get<SP_frm3>().Enabled());
}

TEST_F(EditorsTest, RecoveryEditorListsTheTable) {
  RecoveryListing({Listed(1, "clear cut", {"6", "0.100", "0"}), Listed(2, "3", {"6", "0.100", "0"}, true)});
  Enter_SP_rec_frm& editor = Recovery();
  const auto& grid = editor.MSFlexGrid1;
  EXPECT_EQ(editor.Caption(), "Enter the number of years to recovery.");
  ASSERT_EQ(grid.Rows(), 3);
  EXPECT_EQ(GridRow(grid, 0),
            (std::vector<std::string>{"SEV", "Years to Recovery", "Begin SP Mg/ha yr", "Management or Cover"}));
  EXPECT_EQ(GridRow(grid, 1), (std::vector<std::string>{"clear cut", "6", "0.100", ""}));
  EXPECT_EQ(GridRow(grid, 2), (std::vector<std::string>{"3", "6", "0.100", ""}));
  EXPECT_EQ(Entries(editor.LULC_Combo),
            (std::vector<std::string>{"20yearforest", "5yearforest", "shrub", "tallgrass", "shortgrass",
                                      "lowseverityfire", "highseverityfire"}));
  EXPECT_EQ(LulcNames[6], "highseverityfire");
  EXPECT_EQ(editor.LULC_Combo.Text(), "Select land use.");
}

// OK writes every row; a row whose land cover was never chosen gets the
// code of "20yearforest", 1.
TEST_F(EditorsTest, RecoveryEditorWritesEveryRow) {
  RecoveryListing({Listed(1, "clear cut", {"6", "0.100", "0"}), Listed(2, "3", {"6", "0.100", "0"}, true)});
  Enter_SP_rec_frm& editor = Recovery();
  auto& grid = editor.MSFlexGrid1;
  // Typing edits the cell; Backspace takes the last character; Enter goes
  // one column right, into the land cover, where a key opens the box.
  user_.ClickCell(grid, 1, 1);
  user_.Type(grid, "2");
  EXPECT_EQ(grid.TextMatrix(1, 1), "62");
  user_.Press(grid, vbKeyBack);
  user_.Press(grid, vbKeyBack);
  user_.Type(grid, "15");
  user_.Press(grid, vbKeyReturn);
  EXPECT_EQ(grid.Col(), 2);
  user_.Press(grid, vbKeyDelete);
  user_.Type(grid, "2.25\r");
  EXPECT_EQ(grid.Col(), 3);
  EXPECT_FALSE(editor.LULC_Combo.Visible());
  user_.Type(grid, "x");
  EXPECT_TRUE(editor.LULC_Combo.Visible());
  EXPECT_EQ(editor.LULC_Combo.LeftTwips(), grid.LeftTwips() + grid.CellLeft());
  EXPECT_EQ(editor.LULC_Combo.TopTwips(), grid.TopTwips() + grid.CellTop());
  EXPECT_EQ(grid.TextMatrix(1, 3), "");
  user_.Choose(editor.LULC_Combo, "shrub");
  EXPECT_EQ(GridRow(grid, 1), (std::vector<std::string>{"clear cut", "15", "2.25", "shrub 12"}));
  // The box chosen from later still writes to the row it was placed on.
  user_.ClickCell(grid, 2, 1);
  user_.Choose(editor.LULC_Combo, "highseverityfire");
  EXPECT_EQ(grid.TextMatrix(1, 3), "highseverityfire 17");
  EXPECT_EQ(grid.TextMatrix(2, 3), "");

  user_.Click(editor.OK_Cmd);
  std::vector<std::string> expected = RecoveryWrite("'clear cut'", "15", "2.25", "17");
  for (const std::string& line : RecoveryWrite("3", "6", "0.1", "1")) expected.push_back(line);
  EXPECT_EQ(Lines(), expected);
  EXPECT_TRUE(RecoveryEntered);
  EXPECT_FALSE(Forms::IsLoaded<Enter_SP_rec_frm>());
  EXPECT_TRUE(user_.Pending().empty());
}

// Every cell must hold a number before anything is written; the cell that
// does not is made current and the editor stays.
TEST_F(EditorsTest, RecoveryEditorRefusesCellsThatAreNoNumbers) {
  const struct {
    int col;
    const char* text;
    const char* message;
  } cases[] = {
      {1, "", "Years to Recovery of clear cut: \"\" is not a number. Nothing was written."},
      {2, "1; calc lulc = 99", "Begin SP Mg/ha yr of clear cut: \"1; calc lulc = 99\" is not a number."},
      {2, "0.5.1", "Begin SP Mg/ha yr of clear cut"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TearDown();
    SetUp();
    RecoveryListing({Listed(1, "clear cut", {"6", "0.100", "0"})});
    Enter_SP_rec_frm& editor = Recovery();
    auto& grid = editor.MSFlexGrid1;
    user_.ClickCell(grid, 1, c.col);
    user_.Press(grid, vbKeyDelete);
    user_.Type(grid, c.text);
    user_.ClickCell(grid, 1, c.col == 1 ? 2 : 1);
    user_.AnswerNextBox(vbOK, c.message);
    user_.Click(editor.OK_Cmd);
    EXPECT_TRUE(Commands().empty());
    EXPECT_TRUE(Forms::IsLoaded<Enter_SP_rec_frm>());
    EXPECT_EQ(grid.Col(), c.col);
    EXPECT_FALSE(RecoveryEntered);
    EXPECT_TRUE(user_.Pending().empty());
  }
}

// The step counts as done only when the interpreter took every row.
TEST_F(EditorsTest, RecoveryEditorSetsItsFlagOnlyWhenEveryWriteIsTaken) {
  RecoveryListing({Listed(1, "low", {"6", "0.100", "0"}), Listed(2, "high", {"6", "0.100", "0"})});
  Enter_SP_rec_frm& editor = Recovery();
  engine_->On("tables").Times(1).Fail("Cannot open sp_Firetmp_hyd");
  user_.AnswerNextBox(vbOK, "Severity = 2:  tables");
  user_.AnswerNextBox(vbOK, "Cannot open sp_Firetmp_hyd");
  user_.Click(editor.OK_Cmd);
  EXPECT_EQ(Commands().size(), 4u);  // both rows were still written
  EXPECT_FALSE(RecoveryEntered);
  EXPECT_TRUE(user_.Pending().empty());
}

// The type column is the rows' key: no key, paste or delete changes it.
// The clipboard works in the other columns; the land-cover column takes
// only the name of a land cover.
TEST_F(EditorsTest, RecoveryEditorClipboardAndTheKeyColumn) {
  RecoveryListing({Listed(1, "low", {"6", "0.100", "0"}), Listed(2, "high", {"6", "0.100", "0"})});
  Enter_SP_rec_frm& editor = Recovery();
  auto& grid = editor.MSFlexGrid1;
  user_.ClickCell(grid, 1, 1);
  grid.SetCol(0);  // the grid's current cell after some keyboard moves
  Clipboard::SetText("9");
  user_.Press(grid, platform::ui::vbKeyV, vbCtrlMask);
  user_.Press(grid, vbKeyDelete);
  user_.Type(grid, "z");
  user_.Press(grid, platform::ui::vbKeyX, vbCtrlMask);
  EXPECT_EQ(grid.TextMatrix(1, 0), "low");
  EXPECT_EQ(Clipboard::GetText(), "low");  // copying it is allowed

  grid.SetCol(1);
  user_.Press(grid, platform::ui::vbKeyX, vbCtrlMask);
  EXPECT_EQ(Clipboard::GetText(), "6");
  EXPECT_EQ(grid.TextMatrix(1, 1), "");
  user_.ClickCell(grid, 2, 1);
  user_.Press(grid, platform::ui::vbKeyC, vbCtrlMask);
  user_.ClickCell(grid, 1, 1);
  user_.Press(grid, platform::ui::vbKeyV, vbCtrlMask);
  EXPECT_EQ(grid.TextMatrix(1, 1), "6");

  grid.SetCol(3);
  Clipboard::SetText(" 1; calc weight = 0");
  user_.AnswerNextBox(vbOK, "\" 1; calc weight = 0\" is not a land cover: choose one from the list.");
  user_.Press(grid, platform::ui::vbKeyV, vbCtrlMask);
  EXPECT_EQ(grid.TextMatrix(1, 3), "");
  Clipboard::SetText("tallgrass 13");
  user_.Press(grid, platform::ui::vbKeyV, vbCtrlMask);
  EXPECT_EQ(grid.TextMatrix(1, 3), "tallgrass 13");
  grid.SetRow(2);
  Clipboard::SetText("ShortGrass");
  user_.Press(grid, platform::ui::vbKeyV, vbCtrlMask);
  EXPECT_EQ(grid.TextMatrix(2, 3), "shortgrass 14");
  user_.Press(grid, vbKeyDelete);  // back to no choice

  engine_->ClearLog();
  user_.Click(editor.OK_Cmd);
  std::vector<std::string> expected = RecoveryWrite("'low'", "6", "0.1", "13");
  for (const std::string& line : RecoveryWrite("'high'", "6", "0.1", "1")) expected.push_back(line);
  EXPECT_EQ(Lines(), expected);
  EXPECT_TRUE(user_.Pending().empty());
}

}  // namespace
}  // namespace tributa
