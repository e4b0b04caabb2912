// The grid on the screen: headings, marked cells and long texts.

#include "QtDisplayFixture.h"

namespace platform::ui::qt {
namespace {

// A grid that marks cells (as the batch grid marks a failed run).
class Marked_Grd : public MSFlexGrid {
 public:
  using MSFlexGrid::MSFlexGrid;
  bool CellMarked(int row, int col) const override { return row == marked && col > 0; }
  int marked = -1;
};

class Grid_frm : public Form {
 public:
  Grid_frm() : Form("Grid_frm") {
    Move(0, 0, 6000, 4500);
    Runs_Grd.Move(120, 120, 4500, 2400);  // 300 x 160 pixels
    Runs_Grd.SetRows(31);
    Runs_Grd.SetCols(3);
    Runs_Grd.SetColWidth(1, 600);  // 40 pixels: "Dangle length" takes two lines
    Runs_Grd.SetRowHeight(0, 480);  // 32 pixels: two lines of the font
    Runs_Grd.SetTextMatrix(0, 1, "Dangle length");
    Runs_Grd.SetTextMatrix(0, 2, "Fuzzy");
    for (int r = 1; r < 31; ++r) Runs_Grd.SetTextMatrix(r, 0, std::to_string(r));
    Runs_Grd.SetBackColorFixed(RGB(255, 0, 0));
    Runs_Grd.SetRow(30);  // the current cell at the foot before the form shows
  }
  Marked_Grd Runs_Grd{this, "Runs_Grd"};
};

// The grid's fixed row and column are headings that stay while the cells
// scroll; a form opens with them and the first rows in view; a heading too
// wide for its column wraps onto the second line of its row; marked cells
// show in the highlight colours.
TEST_F(QtDisplayTest, GridHeadingsStayInViewAndMarkedCellsShow) {
  auto& display = Display();
  auto& f = Forms::Get<Grid_frm>();
  f.Show();
  display.Refresh();
  auto* grid = qobject_cast<QTableWidget*>(display.WidgetOf(f.Runs_Grd));
  ASSERT_NE(grid, nullptr);
  // What the grid shows on the screen, in the grid's own coordinates.
  auto picture = [&] { return grid->grab().toImage(); };
  auto red = [](QImage image, int x, int y) { return QColor(image.pixel(x, y)) == QColor(255, 0, 0); };
  // 16-pixel rows: row 1 lies under the 32-pixel heading row, at the top of the cells.
  EXPECT_EQ(grid->rowAt(0), 1);
  QImage opened = picture();
  EXPECT_TRUE(red(opened, 150, 4));   // the heading row, at the top
  EXPECT_TRUE(red(opened, 4, 60));    // the heading column, at the left
  EXPECT_FALSE(red(opened, 150, 40));  // the first row's cells
  // Scrolled to the foot: the headings stay.
  grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
  grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
  QImage scrolled = picture();
  EXPECT_GT(grid->rowAt(0), 1);
  EXPECT_TRUE(red(scrolled, 150, 4));
  EXPECT_TRUE(red(scrolled, 4, 60));

  // The heading wraps: its second line (pixels 17 to 31 of the row) has
  // text in it; "Fuzzy" fits on the first.
  grid->horizontalScrollBar()->setValue(0);
  QImage headings = picture();
  auto darkIn = [&](const QImage& image, int x0, int x1, int y0, int y1) {
    int dark = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) dark += QColor(image.pixel(x, y)).lightness() < 100;
    return dark;
  };
  // The rows of the heading row that hold text, in the first and second
  // columns (one line of the font is 13 to 16 pixels high).
  auto textRows = [&](int x0, int x1) {
    int first = -1, last = -1;
    for (int y = 1; y < 31; ++y)
      if (darkIn(headings, x0, x1, y, y + 1) > 0) {
        if (first < 0) first = y;
        last = y;
      }
    return first < 0 ? 0 : last - first + 1;
  };
  const int col1 = 64 + 1;  // after column 0, 960 twips
  const int line = grid->fontMetrics().height();
  EXPECT_GT(textRows(col1, col1 + 38), line);       // "Dangle" over "length"
  EXPECT_GT(textRows(col1 + 41, col1 + 100), 0);    // "Fuzzy" on one line
  EXPECT_LE(textRows(col1 + 41, col1 + 100), line);

  // Marked cells (a failed run) in pale red with dark red text: not in the
  // highlight colours (navy, white text) of the selection.
  f.Runs_Grd.marked = 2;
  display.Refresh();
  EXPECT_EQ(grid->item(2, 1)->background().color(), QColor(255, 204, 204));
  EXPECT_EQ(grid->item(2, 1)->foreground().color(), QColor(128, 0, 0));
  EXPECT_NE(grid->item(2, 1)->background().color(), grid->palette().color(QPalette::Highlight));
  EXPECT_EQ(grid->item(3, 1)->background().style(), Qt::NoBrush);
  // A current cell moved to the foot comes into view.
  grid->verticalScrollBar()->setValue(0);
  f.Runs_Grd.SetRow(29);
  display.Refresh();
  EXPECT_TRUE(grid->viewport()->rect().intersects(grid->visualItemRect(grid->item(29, 1))));
}

// A heading wider than its column is never cut: the column widens on the
// screen until the heading fits on one line, or on the lines of a heading
// row high enough for two.
class Heads_frm : public Form {
 public:
  Heads_frm() : Form("Heads_frm") {
    Move(0, 0, 9000, 3000);
    Heads_Grd.Move(120, 120, 8000, 1500);
    Heads_Grd.SetRows(3);
    Heads_Grd.SetCols(4);
    Heads_Grd.SetFixedCols(0);
    const char* const heads[] = {"Years to Hydrologic Recovery", "Sum Change in Flow", "Fuzzy tolerance", "Id"};
    for (int c = 0; c < 4; ++c) Heads_Grd.SetTextMatrix(0, c, heads[c]);
  }
  MSFlexGrid Heads_Grd{this, "Heads_Grd"};
};

TEST_F(QtDisplayTest, AGridHeadingWiderThanItsColumnIsNotCut) {
  auto& display = Display();
  for (int lines : {1, 2}) {
    SCOPED_TRACE(std::to_string(lines) + " line(s) in the heading row");
    Forms::DiscardAll();
    auto& f = Forms::Get<Heads_frm>();
    f.Heads_Grd.SetRowHeight(0, 240 * lines);
    f.Show();
    display.Refresh();
    auto* grid = qobject_cast<QTableWidget*>(display.WidgetOf(f.Heads_Grd));
    ASSERT_NE(grid, nullptr);
    const QFontMetrics metrics = grid->fontMetrics();
    // The heading rows' view: the one that shows row 0 and column 1.
    QTableView* headings = nullptr;
    for (QTableView* view : grid->findChildren<QTableView*>())
      if (!view->isRowHidden(0) && !view->isColumnHidden(1)) headings = view;
    ASSERT_NE(headings, nullptr);
    for (int c = 0; c < 4; ++c) {
      const QString text = QString::fromStdString(f.Heads_Grd.TextMatrix(0, c));
      const int width = headings->columnWidth(c);
      const QRect needed = metrics.boundingRect(QRect(0, 0, width - 4, 1000), Qt::TextWordWrap, text);
      EXPECT_LE(needed.width(), width - 4) << text.toStdString();
      EXPECT_LE(needed.height(), 16 * lines) << text.toStdString();
      EXPECT_EQ(grid->columnWidth(c), width) << "the cells' column keeps the heading's width";
    }
    // "Id" fits the 960 twips (64 pixels) it has.
    EXPECT_EQ(headings->columnWidth(3), 64);
  }
}

// A long text in a grid cell shows its start: on one line from the left,
// and, wrapped in a row lower than its lines, from its first line. What the
// cell draws is compared with what it draws holding the text's first hundred
// characters only: the part its first words take is the same picture.
class Long_frm : public Form {
 public:
  Long_frm() : Form("Long_frm") {
    Move(0, 0, 6000, 3000);
    Rates_Grd.Move(120, 120, 5000, 1500);
    Rates_Grd.SetRows(2);
    Rates_Grd.SetCols(2);
    Rates_Grd.SetFixedCols(0);
    Rates_Grd.SetColWidth(0, 600);
    Rates_Grd.SetColWidth(1, 3000);
    Rates_Grd.SetRowHeight(1, 480);
  }
  MSFlexGrid Rates_Grd{this, "Rates_Grd"};
};

TEST_F(QtDisplayTest, ALongTextInAGridCellShowsItsStart) {
  auto& display = Display();
  const std::string text =
      "Place the table in textfiles\\roaderosion.txt: one study a line with five fields each ended by a comma "
      "(location; traffic and slope; erosion rate; kg/m2 yr; reference)";
  for (bool wrap : {false, true}) {
    SCOPED_TRACE(wrap ? "wrapped" : "one line");
    Forms::DiscardAll();
    auto& f = Forms::Get<Long_frm>();
    f.Rates_Grd.SetWordWrap(wrap);
    f.Show();
    auto cell = [&](const std::string& shown) {
      f.Rates_Grd.SetTextMatrix(1, 1, shown);
      display.Refresh();
      auto* grid = qobject_cast<QTableWidget*>(display.WidgetOf(f.Rates_Grd));
      const QRect place = grid->visualItemRect(grid->item(1, 1));
      return grid->viewport()->grab(place).toImage();
    };
    // The first hundred characters also take more lines than the row holds.
    const QImage whole = cell(text), start = cell(text.substr(0, 100));
    auto* grid = qobject_cast<QTableWidget*>(display.WidgetOf(f.Rates_Grd));
    const int words = grid->fontMetrics().horizontalAdvance("Place the table");
    ASSERT_LT(words + 4, whole.width());
    int differing = 0, inked = 0;
    for (int y = 0; y < whole.height(); ++y)
      for (int x = 0; x < words + 2; ++x) {
        differing += whole.pixel(x, y) != start.pixel(x, y);
        inked += QColor(start.pixel(x, y)).lightness() < 128;
      }
    EXPECT_GT(inked, 20) << "the first words are drawn";
    EXPECT_EQ(differing, 0) << "the cell shows its text's first words where its start alone shows them";
  }
}

// A person reads every text a grid holds: a text cut at its cell's edge is
// read whole in the cell's tip (a text that fits has none), and a row line
// dragged down makes the row higher, so that a wrapped citation shows whole.
TEST_F(QtDisplayTest, ACutCellTextIsReadInItsTipAndARowLineDragsTheRowHigher) {
  auto& display = Display();
  auto& f = Forms::Get<Grid_frm>();
  const std::string citation = "Jones, J. A. and Grant, G. E. 1996. Peak flow responses to clear-cutting and roads.";
  f.Runs_Grd.SetTextMatrix(2, 2, citation);
  f.Runs_Grd.SetTextMatrix(3, 2, "3");
  f.Show();
  display.Refresh();
  auto* grid = dynamic_cast<QTableWidget*>(display.WidgetOf(f.Runs_Grd));
  ASSERT_NE(grid, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(display.WindowOf(f)));
  EXPECT_EQ(grid->item(2, 2)->toolTip().toStdString(), citation);
  EXPECT_EQ(grid->item(3, 2)->toolTip().toStdString(), "");

  // Row 2's bottom line, in the cells' viewport: the drag takes it 40 pixels down.
  QWidget* cells = grid->viewport();
  const int before = grid->rowHeight(2);
  const QPoint line(200, grid->rowViewportPosition(2) + before);
  QTest::mousePress(cells, Qt::LeftButton, {}, line);
  QMouseEvent move(QEvent::MouseMove, QPointF(line + QPoint(0, 40)), cells->mapToGlobal(QPointF(line + QPoint(0, 40))),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(cells, &move);
  QTest::mouseRelease(cells, Qt::LeftButton, {}, line + QPoint(0, 40));
  display.Refresh();
  EXPECT_EQ(grid->rowHeight(2), before + 40);
  EXPECT_EQ(f.Runs_Grd.Row(), 30) << "the drag clicked no cell";
}

}  // namespace
}  // namespace platform::ui::qt
