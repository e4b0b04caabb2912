// The batch grid on its own: design properties, rows counted with the caption
// row, argument strings with required and optional cells, the user's keys
// and the events they raise, and the members by dispatch id and by name.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/batchgrid/BatchGridObject.h"
#include "platform/batchgrid/ctlBatch.h"
#include "platform/com/Call.h"
#include "platform/rt/Error.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/ScriptedUser.h"
#include "platform/ui/SessionPlayer.h"

namespace platform::batchgrid {
namespace {

using Log = std::vector<std::string>;
using com::Variant;
using ui::ScriptedUser;

// The cells are reached by a GridColumn: a bare column number does not compile
// where a column is meant.
static_assert(std::is_invocable_v<decltype(&ctlBatch::GetCell), const ctlBatch&, int, GridColumn>);
static_assert(!std::is_invocable_v<decltype(&ctlBatch::GetCell), const ctlBatch&, int, int>);
static_assert(std::is_invocable_v<decltype(&ctlBatch::SetCell), ctlBatch&, int, GridColumn, std::string>);
static_assert(!std::is_invocable_v<decltype(&ctlBatch::SetCell), ctlBatch&, int, int, std::string>);

// Puts "|" between items with none at either end, so an empty list gives "" and empty cells show
// as adjacent bars: {"a", "", "b"} gives "a||b". Every expected row string in the tests is written
// in this form.
std::string Join(const TextList& list) {
  std::string out;
  for (std::size_t i = 0; i < list.size(); ++i) out += (i ? "|" : "") + list[i];
  return out;
}

// The test grid's columns.
constexpr GridColumn kInputColumn{1};
// Numbering starts at 1 because column 0 holds the row numbers, as the tests below show.
constexpr GridColumn kOutputColumn{2};
constexpr GridColumn kToleranceColumn{3};
constexpr GridColumn kClassColumn{4};

// Hosts a four-column grid and a text box. Every grid event appends one line to log, so a test
// checks the order of events by comparing log with a list. The text box gives the user somewhere
// to click outside the grid.
class GridForm : public ui::Form {
 public:
  Log log;
  GridForm() : Form("GridForm") {
    Grid.Setcolcount(4);
    // Each setting holds one CRLF-separated item per column, in column order.
    Grid.Setcolcaptions("Input\r\nOutput\r\nTolerance\r\nClass");
    // Output defaults to "<optional>" and Class to "Poly"; Input and Tolerance start empty.
    Grid.Setdefvalues("\r\n<optional>\r\n\r\nPoly");
    Grid.Settoolname("Clean");
    // Widths are percentages of the width left after the row numbers. With SetWidth(4360), 40
    // gives 1600 and 10 gives 400, so 4000 is shared out and the row numbers take 360.
    Grid.Setcolwidth("40\r\n30\r\n20\r\n10");
    // Input and Class are required: an empty or blank cell in either makes GetRowArguments return
    // nothing. Output and Tolerance are sent as "#" when empty or "<optional>".
    Grid.Setcolrequired("y\r\nn\r\nn\r\ny");
    Grid.Setcollocks("sw\r\n\r\n\r\n");
    Grid.SetWidth(4360);
    Grid.RowSelected = [this](const TextList& cells) { log.push_back("RowSelected " + Join(cells)); };
    Grid.ColumnsSelected = [this](GridColumn a, GridColumn b) {
      log.push_back("ColumnsSelected " + std::to_string(ColumnNumber(a)) + "," + std::to_string(ColumnNumber(b)));
    };
    Grid.GridReset = [this] { log.push_back("GridReset"); };
    Grid.SaveRequested = [this] { log.push_back("SaveRequested"); };
    Grid.LoadRequested = [this] { log.push_back("LoadRequested"); };
    // Logged as first row, last row, first column, last column.
    Grid.CellsEdited = [this](int r1, int r2, GridColumn c1, GridColumn c2) {
      log.push_back("CellsEdited " + std::to_string(r1) + "," + std::to_string(r2) + "," +
                    std::to_string(ColumnNumber(c1)) + "," + std::to_string(ColumnNumber(c2)));
    };
    Grid.RowsAdded = [this](int n) { log.push_back("RowsAdded " + std::to_string(n)); };
    Grid.RowRemoved = [this](int r) { log.push_back("RowRemoved " + std::to_string(r)); };
    Other.Move(0, 3000);
  }
  // Declared after the constructor but, like every member, built before its body runs. Members are
  // built in declaration order, so log already exists when the handlers are set.
  ctlBatch Grid{this, "ctlBatch1"};
  ui::TextBox Other{this, "Other"};
};

class BatchGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    grid.InitGrid();
    form.Show();
    // Drops any events raised by InitGrid and Show, so each test's log starts empty.
    form.log.clear();
  }
  void TearDown() override { ui::Forms::DiscardAll(); }
  ScriptedUser user;
  GridForm& form = ui::Forms::Get<GridForm>();
  // Binds to form.Grid, so it must stay declared after form: members are initialised in
  // declaration order.
  ctlBatch& grid = form.Grid;
};

TEST_F(BatchGridTest, InitGridMakesTheCaptionRowAndOneRowAtTheDefaults) {
  EXPECT_EQ(grid.Rows(), 2);
  EXPECT_EQ(grid.RowCount(), 2);
  EXPECT_EQ(grid.GetLastRow(), 2);
  // Five columns, counting the row numbers' column 0.
  EXPECT_EQ(grid.Cols(), 5);
  EXPECT_EQ(grid.TextMatrix(0, 1), "Input");
  EXPECT_EQ(grid.TextMatrix(0, 4), "Class");
  EXPECT_EQ(Join(grid.GetRowValues(1)), "|<optional>||Poly");
  EXPECT_EQ(Join(grid.GetNewRowValues()), "|<optional>||Poly");
  EXPECT_EQ(grid.CurrentRow(), 1);
  EXPECT_EQ(grid.ColWidth(1), 1600);  // 40% of the width without the row numbers
  EXPECT_EQ(grid.ColWidth(4), 400);
  // Two cells for four columns: the last two take their defaults.
  grid.AddRow({"a", "b"});
  EXPECT_EQ(grid.Rows(), 3);
  EXPECT_EQ(Join(grid.GetRowValues(2)), "a|b||Poly");  // missing cells take the defaults
  EXPECT_EQ(grid.TextMatrix(2, 0), "2");
  // More cells than columns is refused rather than cut short.
  EXPECT_THROW(grid.AddRow({"1", "2", "3", "4", "5"}), rt::RuntimeError);
  // Only rows 0 to 2 exist, because Rows() counts the caption row.
  EXPECT_THROW(grid.GetCell(3, kInputColumn), rt::RuntimeError);
  EXPECT_THROW(grid.GetCell(1, ColumnAt(5)), rt::RuntimeError);
  // Captions can change after InitGrid, and the caption row shows the new text at once.
  grid.Setcolcaptions("A\r\nB\r\nC\r\nD");
  EXPECT_EQ(grid.TextMatrix(0, 2), "B");
}

// A list of cells is stored as given. Tabs and CRLFs inside a cell split nothing, unlike the
// dispatch AddRow, which splits its one string at tabs.
TEST_F(BatchGridTest, AnAddedRowKeepsEachCellWhateverItHolds) {
  // Columns: Input, Output, Tolerance, Class (default "Poly").
  struct Case {
    TextList cells;
    TextList row;  // what the grid holds afterwards
  };
  const Case cases[] = {
      {{"C:\\a\tb", "C:\\out"}, {"C:\\a\tb", "C:\\out", "", "Poly"}},
      {{"\t", "", "\t"}, {"\t", "", "\t", "Poly"}},
      {{"first\r\nsecond", "x"}, {"first\r\nsecond", "x", "", "Poly"}},
      {{"a\tb\tc\td", "e"}, {"a\tb\tc\td", "e", "", "Poly"}},  // not more cells than columns
      {{"", "", "", "Line\t"}, {"", "", "", "Line\t"}},
  };
  // Row 1 is the row InitGrid made, so each added row lands one below the last.
  int row = 1;
  for (const Case& c : cases) {
    grid.AddRow(c.cells);
    ++row;
    EXPECT_EQ(grid.GetRowValues(row), c.row) << "row " << row;
  }
  // Rows() counts the caption row, hence one more than the last data row.
  EXPECT_EQ(grid.Rows(), row + 1);
}

// Cells are trimmed and joined with spaces, and an optional cell that is empty or "<optional>"
// becomes "#". In the third case, "  C:\data\soils " becomes "C:\data\soils", "<optional>" becomes
// "#" and " 2 " becomes "2".
TEST_F(BatchGridTest, ArgumentStringsSendOptionalCellsAsHashAndNothingForAnEmptyRequiredCell) {
  struct Case {
    std::vector<std::string> cells;
    std::optional<std::string> args;
  } cases[] = {
      {{"C:\\data\\soils", "<optional>", "0.5", "Poly"}, "C:\\data\\soils # 0.5 Poly"},
      {{"C:\\data\\soils", "C:\\out\\a", "", "Line"}, "C:\\data\\soils C:\\out\\a # Line"},
      {{"  C:\\data\\soils ", "<optional>", " 2 ", "Poly"}, "C:\\data\\soils # 2 Poly"},
      {{"", "<optional>", "1", "Poly"}, std::nullopt},
      {{"C:\\a", "<optional>", "1", " "}, std::nullopt},
  };
  for (const auto& c : cases) {
    // Rewrites all four cells of row 1 for each case; GridColumn comes only from ColumnAt, not
    // from a bare int.
    for (int k = 1; k <= 4; ++k) grid.SetCell(1, ColumnAt(k), c.cells[k - 1]);
    EXPECT_EQ(grid.GetRowArguments(kInputColumn, kClassColumn, 1), c.args) << Join(c.cells);
  }
  // The empty required cell becomes current.
  EXPECT_EQ(grid.CurrentColumn(), kClassColumn);
  // The range now ends at Tolerance, so the blank Class cell left by the last case is no longer
  // checked.
  EXPECT_EQ(grid.GetRowArguments(kInputColumn, kToleranceColumn, 1), "C:\\a # 1");
}

// Each row yields one string, with missing cells taken from the defaults: the row added with only
// "C:\d" gives "C:\d # # Poly". "0,5" passes through as written.
TEST_F(BatchGridTest, AllArgumentsAreInRowOrderOrNothingWhenAnyRowCannotRun) {
  grid.SetCell(1, kInputColumn, "C:\\a");
  grid.AddRow({"C:\\b", "C:\\c", "0,5", "Line"});
  grid.AddRow({"C:\\d"});
  auto all = grid.GetAllArguments(kInputColumn, kClassColumn);
  ASSERT_TRUE(all);
  EXPECT_EQ(Join(*all), "C:\\a # # Poly|C:\\b C:\\c 0,5 Line|C:\\d # # Poly");
  grid.SetCell(2, kInputColumn, "");
  // A single row without input spoils the whole result, and that row's empty required cell becomes
  // current.
  EXPECT_FALSE(grid.GetAllArguments(kInputColumn, kClassColumn));
  EXPECT_EQ(grid.CurrentRow(), 2);
  EXPECT_EQ(grid.CurrentColumn(), kInputColumn);
  // Cells are joined by the given separator and rows are kept apart. Here the empty Input gives
  // "#" rather than refusing the row, as GetAllArguments does.
  EXPECT_EQ(Join(grid.ReturnCmdsCollection(kInputColumn, kOutputColumn, "\r\n")), "C:\\a\r\n#|#\r\nC:\\c|C:\\d\r\n#");
}

// "#" and "<optional>" name no output. The comparison ignores case, so "c:\OUT\a" clashes with
// "C:\out\a".
TEST_F(BatchGridTest, CheckOutputColumnRefusesTwoRowsWritingOneOutput) {
  grid.SetCell(1, kOutputColumn, "C:\\out\\a");
  grid.AddRow({"C:\\x", "#"});
  grid.AddRow({"C:\\y", "<optional>"});
  EXPECT_TRUE(grid.CheckOutputColumn(kOutputColumn));
  grid.AddRow({"C:\\z", "c:\\OUT\\a"});
  EXPECT_FALSE(grid.CheckOutputColumn(kOutputColumn));
}

TEST_F(BatchGridTest, TypingIntoACellReplacesItsTextAndEndingTheEditRaisesCellsEdited) {
  grid.AddRow({"C:\\b"});
  form.log.clear();
  // Clicking into row 2 raises RowSelected with the row's values before the typed text replaces
  // the cell. Raising CellsEdited and counting a pending edit both wait until the edit ends.
  user.TypeIntoCell(grid, 2, 3, "0.25");
  EXPECT_EQ(grid.GetCell(2, kToleranceColumn), "0.25");
  EXPECT_EQ(form.log, (Log{"RowSelected C:\\b|<optional>||Poly"}));
  EXPECT_EQ(grid.PendingCount(), 0);
  user.Press(grid, ui::vbKeyBack);
  // Backspace drops the "5" and Enter ends the edit: "0.25" becomes "0.2", then "0.26". Each ended
  // edit adds one to PendingCount.
  user.Type(grid, "6\n");
  EXPECT_EQ(grid.GetCell(2, kToleranceColumn), "0.26");
  EXPECT_EQ(form.log.back(), "CellsEdited 2,2,3,3");
  EXPECT_EQ(grid.PendingCount(), 1);
  // A new edit replaces the text; leaving the grid ends it.
  user.TypeIntoCell(grid, 2, 3, "7");
  user.Click(form.Other);
  EXPECT_EQ(grid.GetCell(2, kToleranceColumn), "7");
  EXPECT_EQ(form.log.back(), "CellsEdited 2,2,3,3");
  EXPECT_EQ(grid.PendingCount(), 2);
  // Reading the row sets PendingCount back to 0.
  grid.GetRowValues(2);
  EXPECT_EQ(grid.PendingCount(), 0);
}

TEST_F(BatchGridTest, ASelectionOfRowsIsWrittenTogether) {
  grid.AddRow({"C:\\b"});
  grid.AddRow({"C:\\c"});
  user.ClickCell(grid, 1, 3);
  // Shift+Down twice extends the selection from row 1 to row 3.
  user.Press(grid, ui::vbKeyDown, ui::vbShiftMask);
  user.Press(grid, ui::vbKeyDown, ui::vbShiftMask);
  EXPECT_EQ(grid.FirstSelectedRow(), 1);
  EXPECT_EQ(grid.LastSelectedRow(), 3);
  form.log.clear();
  // The typed text goes into every selected row of the current column, and one CellsEdited covers
  // the whole range.
  user.Type(grid, "5\n");
  EXPECT_EQ(grid.GetCell(1, kToleranceColumn), "5");
  EXPECT_EQ(grid.GetCell(3, kToleranceColumn), "5");
  EXPECT_EQ(form.log, (Log{"CellsEdited 1,3,3,3"}));
  grid.SetCurrentCell(kClassColumn, "Line");  // code writes every selected row as well
  EXPECT_EQ(grid.GetCell(2, kClassColumn), "Line");
  // SelectRow narrows the selection to row 2 alone, so row 1 keeps "Line".
  grid.SelectRow(2);
  grid.SetCurrentCell(kClassColumn, "Poly");
  EXPECT_EQ(grid.GetCell(1, kClassColumn), "Line");
  EXPECT_EQ(grid.GetCell(2, kClassColumn), "Poly");
  // Delete clears every selected cell. SelectRow selected all four columns, so CellsEdited spans
  // columns 1 to 4.
  user.Press(grid, ui::vbKeyDelete);
  EXPECT_EQ(Join(grid.GetRowValues(2)), "|||");
  EXPECT_EQ(form.log.back(), "CellsEdited 2,2,1,4");
}

TEST_F(BatchGridTest, KeysAddRemoveResetSelectColumnsAndAskForSaveAndLoad) {
  user.ClickCell(grid, 1, 2);
  // Ctrl+N adds a row and makes it current, raising RowsAdded and then RowSelected for the new
  // row.
  user.Press(grid, 'N', ui::vbCtrlMask);
  EXPECT_EQ(grid.Rows(), 3);
  EXPECT_EQ(grid.CurrentRow(), 2);
  user.Press(grid, ui::vbKeyRight, ui::vbShiftMask);
  // Ctrl+Space selects every data row of the selected columns and reports their first and last
  // column.
  user.Press(grid, ui::vbKeySpace, ui::vbCtrlMask);
  EXPECT_EQ(grid.FirstSelectedRow(), 1);
  EXPECT_EQ(grid.LastSelectedRow(), 2);
  // Ctrl+S and Ctrl+O only raise their requests.
  user.Press(grid, 'S', ui::vbCtrlMask);
  user.Press(grid, 'O', ui::vbCtrlMask);
  // The first Ctrl+Delete removes row 2. With one data row left, the second resets the grid
  // instead, raising GridReset and then RowSelected.
  user.Press(grid, ui::vbKeyDelete, ui::vbCtrlMask);
  user.Press(grid, ui::vbKeyDelete, ui::vbCtrlMask);
  EXPECT_EQ(form.log, (Log{"RowsAdded 1", "RowSelected |<optional>||Poly", "ColumnsSelected 1,2", "SaveRequested",
                           "LoadRequested", "RowRemoved 2", "RowSelected |<optional>||Poly", "GridReset",
                           "RowSelected |<optional>||Poly"}));
  EXPECT_EQ(grid.Rows(), 2);
  grid.AddRow({"x"});
  form.log.clear();
  // Ctrl+R resets however many rows there are, and raises only GridReset.
  user.Press(grid, 'R', ui::vbCtrlMask);
  EXPECT_EQ(grid.Rows(), 2);
  EXPECT_EQ(form.log, (Log{"GridReset"}));
}

TEST_F(BatchGridTest, ARowAddedByTheKeysHoldsTheFirstColumnsDefaultToo) {
  // Defaults set after InitGrid apply to rows added later, by Insert (row 2) and by Ctrl+N (row 3)
  // alike.
  grid.Setdefvalues("Line\r\n<optional>\r\n\r\nPoly");
  user.ClickCell(grid, 1, 2);
  user.Press(grid, ui::vbKeyInsert);
  user.Press(grid, 'N', ui::vbCtrlMask);
  EXPECT_EQ(Join(grid.GetRowValues(2)), "Line|<optional>||Poly");
  EXPECT_EQ(Join(grid.GetRowValues(3)), "Line|<optional>||Poly");
}

// SelectRow makes the row current with all four columns selected. The log holds only AddRow's
// RowsAdded.
TEST_F(BatchGridTest, CodeThatMovesTheCurrentRowRaisesNoRowSelected) {
  grid.AddRow({"C:\\b"});
  grid.SelectRow(2);
  EXPECT_EQ(grid.CurrentRow(), 2);
  EXPECT_EQ(grid.FirstSelectedColumn(), kInputColumn);
  EXPECT_EQ(grid.LastSelectedColumn(), kClassColumn);
  EXPECT_EQ(form.log, (Log{"RowsAdded 1"}));
  // Row 3 does not exist, so selecting it throws.
  EXPECT_THROW(grid.SelectRow(3), rt::RuntimeError);
}

TEST_F(BatchGridTest, MarksGoWhenTheirCellIsWritten) {
  grid.AddRow({"C:\\b"});
  // Marks the rectangle of rows 1 to 2 and columns Input to Output.
  grid.HighLightCells(1, kInputColumn, 2, kOutputColumn);
  EXPECT_TRUE(grid.IsHighlighted(2, kOutputColumn));
  // Writing a cell clears only that cell's mark.
  grid.SetCell(2, kOutputColumn, "x");
  EXPECT_FALSE(grid.IsHighlighted(2, kOutputColumn));
  EXPECT_TRUE(grid.IsHighlighted(1, kOutputColumn));
  // Marks move up with their rows: row 2's Input mark stays, and its Output mark was cleared by
  // the write.
  grid.RemoveRow(1);
  EXPECT_TRUE(grid.IsHighlighted(1, kInputColumn));  // row 2 moved up
  EXPECT_FALSE(grid.IsHighlighted(1, kOutputColumn));
}

// A failed run's row is marked for whoever shows the grid (a display, a
// session's "print"), through the grid's CellMarked.
TEST_F(BatchGridTest, AMarkedRowIsMarkedForTheDisplayAndPrint) {
  grid.AddRow({"C:\\b"});
  grid.HighLightRow(2);
  // Viewed through the base grid, CellMarked takes plain int columns.
  const ui::MSFlexGrid& shown = grid;
  for (int c = 1; c <= 4; ++c) {
    EXPECT_TRUE(shown.CellMarked(2, c)) << c;
    EXPECT_FALSE(shown.CellMarked(1, c)) << c;
  }
  // HighLightRow marks only the four data columns.
  EXPECT_FALSE(shown.CellMarked(2, 0));  // the row numbers' column
  std::ostringstream out, err;
  ui::SessionPlayer player(out, err);
  std::istringstream session("print " + form.Name() + "." + grid.Name() + "\n");
  // Play returns 0 when the session ran; err is shown if it did not.
  ASSERT_EQ(player.Play(session), 0) << err.str();
  EXPECT_NE(out.str().find("\nmarked: row 2\n"), std::string::npos) << out.str();
}

TEST_F(BatchGridTest, MembersAnswerByDispatchIdAndByName) {
  auto g = grid.Object();
  using com::Call;
  EXPECT_EQ(Call(g, kDispRows).ToLong(), 2);
  EXPECT_EQ(Call(g, kDispColcount).ToLong(), 4);
  EXPECT_EQ(Call(g, kDispToolname).ToString(), "Clean");
  // The dispatch AddRow takes one string and splits it at tabs into the four cells.
  Call(g, kDispAddRow, {"C:\\b\tC:\\c\t1\tLine"});
  EXPECT_EQ(Call(g, kDispRowCount).ToLong(), 3);
  // By dispatch, rows and columns are plain ints: row 2, column 2.
  EXPECT_EQ(Call(g, kDispGetCell, {2, 2}).ToString(), "C:\\c");
  EXPECT_EQ(Join(TextsOf(Call(g, kDispGetRowValues, {int32_t(2)}).ToObject())), "C:\\b|C:\\c|1|Line");
  EXPECT_TRUE(Call(g, kDispGetAllArguments, {1, 4}).IsNothing());  // row 1 has no input
  Call(g, "SetCellValue", {1, 1, "C:\\a"});
  EXPECT_EQ(Join(TextsOf(Call(g, kDispGetAllArguments, {1, 4}).ToObject())), "C:\\a # # Poly|C:\\b C:\\c 1 Line");
  // Arguments are first column, last column, row; Input to Output of row 2 gives "C:\b C:\c".
  EXPECT_EQ(Join(TextsOf(Call(g, kDispGetRowArguments, {1, 2, 2}).ToObject())), "C:\\b C:\\c");
  EXPECT_EQ(Call(g, "ColCount").ToLong(), 4);
  EXPECT_EQ(Call(g, "ColLocks").ToString(), "sw\r\n\r\n\r\n");
  EXPECT_EQ(Call(g, "GetLastRow").ToLong(), 3);
  EXPECT_EQ(Join(TextsOf(Call(g, "GetDefValColl").ToObject())), "|<optional>||Poly");
  // With one column there is nothing to separate, so each row gives its lone cell.
  EXPECT_EQ(Join(TextsOf(Call(g, "ReturnCmdsCollection", {1, 1, "\r\n"}).ToObject())), "C:\\a|C:\\b");
  Call(g, "HighLightCells", {2, 1, 2, 1});
  EXPECT_TRUE(grid.IsHighlighted(2, kInputColumn));
  // Output column 2 holds "<optional>" and "C:\c", so no two rows write one output.
  EXPECT_TRUE(Call(g, kDispCheckOutputColumn, {2}).ToBool());
  EXPECT_TRUE(Call(g, "GridCanInitialize").ToBool());
  Call(g, kDispSelectRow, {2});
  EXPECT_EQ(Call(g, kDispCurrentRow).ToLong(), 2);
  // Setting the property replaces the defaults, and GetNewRowValues shows the new ones at once.
  com::PutProperty(g, "defvalues", Variant("d1\r\nd2\r\nd3\r\nd4"));
  EXPECT_EQ(Join(TextsOf(Call(g, kDispGetNewRowValues).ToObject())), "d1|d2|d3|d4");
  // The face outlives its control, and then refuses every call.
  ui::Forms::DiscardAll();
  EXPECT_THROW(Call(g, kDispRows), rt::RuntimeError);
}

}  // namespace
}  // namespace platform::batchgrid
