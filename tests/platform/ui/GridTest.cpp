// The grid: cells by row and column and by flat index, rows added and
// removed, the current cell and its events, cell geometry in twips.

#include "UiTest.h"

#include "platform/rt/Error.h"

namespace platform::ui::testing {
namespace {

class GridForm : public Form {
 public:
  Log log;
  GridForm() : Form("GridForm") {
    Grid.SetCols(3);
    Grid.EnterCell = [this] { log.push_back("Enter " + Cell()); };
    Grid.LeaveCell = [this] { log.push_back("Leave " + Cell()); };
    Grid.Click = [this] { log.push_back("Click " + Cell()); };
    Grid.MouseUp = [this](int, int, double, double) {
      // An editor placed over the current cell, as the table editors do.
      Editor.Move(Grid.Left() + Grid.CellLeft(), Grid.Top() + Grid.CellTop(), Grid.CellWidth(), Grid.CellHeight());
      Editor.SetText("");
      Editor.SetVisible(true);
      Editor.SetFocus();
    };
    Editor.SetVisible(false);
  }
  std::string Cell() const { return std::to_string(Grid.Row()) + "," + std::to_string(Grid.Col()); }
  MSFlexGrid Grid{this, "Grid"};
  TextBox Editor{this, "Editor"};
};

class GridTest : public UiTest {
 protected:
  GridForm& form = Forms::Get<GridForm>();
  MSFlexGrid& grid = form.Grid;
};

TEST_F(GridTest, TheFlatIndexIsRowTimesColsPlusCol) {
  grid.SetRows(3);
  for (int i = 0; i < 9; ++i) grid.SetTextArray(i, std::to_string(i));
  EXPECT_EQ(grid.TextMatrix(2, 1), "7");
  EXPECT_EQ(grid.TextMatrix(1, 0), "3");
  grid.SetTextMatrix(0, 2, "head");
  EXPECT_EQ(grid.TextArray(2), "head");
  EXPECT_THROW(grid.TextArray(9), platform::rt::RuntimeError);
  EXPECT_THROW(grid.TextMatrix(3, 0), platform::rt::RuntimeError);
  grid.SetCols(2);  // the cells that remain keep their text, by row and column
  EXPECT_EQ(grid.TextMatrix(2, 1), "7");
  EXPECT_EQ(grid.TextArray(5), "7");
}

TEST_F(GridTest, AddItemSplitsAtTabsAndRemoveItemKeepsTheFixedRowsAndOneMore) {
  grid.AddItem("a\tb\tc\textra");
  grid.AddItem("first", 1);
  EXPECT_EQ(grid.Rows(), 4);
  EXPECT_EQ(grid.TextMatrix(1, 0), "first");
  EXPECT_EQ(grid.TextMatrix(3, 2), "c");
  grid.RemoveItem(1);
  grid.RemoveItem(1);
  EXPECT_EQ(grid.TextMatrix(1, 1), "b");
  try {
    grid.RemoveItem(1);
    FAIL() << "no error";
  } catch (const platform::rt::RuntimeError& e) {
    EXPECT_EQ(e.number(), platform::rt::kCannotRemoveLastRow);
  }
}

TEST_F(GridTest, CellGeometryAddsTheWidthsAndHeightsBeforeTheCell) {
  grid.SetRows(4);
  grid.SetColWidth(0, 1400);
  grid.SetColWidth(1, 1900);
  grid.SetRowHeight(0, 300);
  grid.SetRow(3);
  grid.SetCol(2);
  EXPECT_DOUBLE_EQ(grid.CellLeft(), 1400 + 1900);
  EXPECT_DOUBLE_EQ(grid.CellTop(), 300 + 240 + 240);
  EXPECT_DOUBLE_EQ(grid.CellWidth(), 960);
  EXPECT_DOUBLE_EQ(grid.CellHeight(), 240);
  grid.SetCellAlignment(flexAlignRightCenter);
  EXPECT_EQ(grid.CellAlignment(), flexAlignRightCenter);
  grid.SetRow(2);
  EXPECT_EQ(grid.CellAlignment(), flexAlignGeneral);
  EXPECT_THROW(grid.SetColWidth(3, 100), platform::rt::RuntimeError);
}

TEST_F(GridTest, ChangingTheCurrentCellRaisesLeaveThenEnter) {
  grid.SetRows(3);
  grid.SetRow(2);
  grid.SetRow(2);
  EXPECT_EQ(form.log, (Log{"Leave 1,1", "Enter 2,1"}));
  EXPECT_THROW(grid.SetCol(3), platform::rt::RuntimeError);
}

TEST_F(GridTest, AClickedCellGetsAnEditorPlacedOverItAndTypingGoesThere) {
  grid.SetRows(3);
  grid.Move(240, 840, 4800, 2000);
  form.Show();
  user.TypeIntoCell(grid, 2, 2, "0.25");
  EXPECT_EQ(form.log, (Log{"Leave 1,1", "Enter 2,2", "Click 2,2"}));
  EXPECT_EQ(form.ActiveControl(), &form.Editor);
  EXPECT_EQ(form.Editor.Text(), "0.25");
  EXPECT_DOUBLE_EQ(form.Editor.Left(), 240 + 2 * 960);
  EXPECT_DOUBLE_EQ(form.Editor.Top(), 840 + 2 * 240);

  // Arrow keys move among the cells that are not fixed.
  user.Press(grid, vbKeyUp);
  user.Press(grid, vbKeyUp);
  EXPECT_EQ(form.Cell(), "1,2");
  EXPECT_THROW(user.ClickCell(grid, 5, 0), UserActionError);
}

// The keys of a results grid: PageDown and PageUp by the rows the grid
// shows below its headings, Ctrl+End and Ctrl+Home to the last and first
// cell, End and Home along the row; never onto a heading.
TEST_F(GridTest, PagingKeysMoveByTheRowsShownAndCtrlEndToTheLastCell) {
  grid.SetRows(21);
  grid.SetFixedRows(1);
  grid.SetFixedCols(1);
  // A heading row and five rows of 240 twips fit in 1440 (and a part of one).
  grid.Move(0, 0, 2880, 1500);
  form.Show();
  user.ClickCell(grid, 1, 1);
  struct Step {
    int key, shift, row, col;
  };
  const Step steps[] = {{vbKeyPageDown, 0, 6, 1},    {vbKeyPageDown, 0, 11, 1}, {vbKeyPageUp, 0, 6, 1},
                        {vbKeyEnd, vbCtrlMask, 20, 2}, {vbKeyPageDown, 0, 20, 2}, {vbKeyHome, 0, 20, 1},
                        {vbKeyHome, vbCtrlMask, 1, 1}, {vbKeyPageUp, 0, 1, 1},    {vbKeyEnd, 0, 1, 2}};
  for (const Step& s : steps) {
    user.Press(grid, s.key, s.shift);
    EXPECT_EQ(form.Cell(), std::to_string(s.row) + "," + std::to_string(s.col)) << s.key << " " << s.shift;
  }
}

}  // namespace
}  // namespace platform::ui::testing
