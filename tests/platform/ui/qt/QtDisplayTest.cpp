// The display backend: forms as widgets where the model puts them, pictures
// of forms, and a person's clicks and keys on the widgets raising the same
// events as the scripted user's.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QScrollBar>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWindow>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>
#include <set>
#include <stdexcept>
#include <sstream>

#include "JpegFiles.h"
#include "PosixLocale.h"
#include "TempFolder.h"
#include "platform/files/Paths.h"
#include "platform/host/DatasetBrowser.h"
#include "platform/host/Names.h"
#include "platform/rt/Error.h"
#include "platform/ui/Ui.h"
#include "platform/workspace/Workspace.h"
#include "platform/ui/qt/QtDisplay.h"

namespace platform::ui::qt {
namespace {

using Log = std::vector<std::string>;

class Tq_frm : public Form {
 public:
  Tq_frm() : Form("Tq_frm") {
    SetCaption("Display test");
    Move(0, 0, 6000, 4500);
    Go_Cmd.SetCaption("&Go");
    Go_Cmd.Move(300, 600, 1215, 375);
    Go_Cmd.SetTabIndex(1);
    Off_Cmd.SetCaption("Off");
    Off_Cmd.Move(1800, 600, 1215, 375);
    Off_Cmd.SetEnabled(false);
    Off_Cmd.SetTabIndex(2);
    Name_Lbl.SetCaption("&Name && place");
    Name_Lbl.Move(300, 150, 1500, 255);
    Hidden_Lbl.SetVisible(false);
    Hidden_Lbl.Move(3000, 150, 900, 255);
    Box_Frame.SetCaption("Kind");
    Box_Frame.Move(1500, 1200, 3000, 1500);
    Name_Txt.SetContainer(Box_Frame);
    Name_Txt.Move(150, 300, 1500, 285);
    Name_Txt.SetTabIndex(0);
    Wet_Chk.SetCaption("Wet");
    Wet_Chk.SetContainer(Box_Frame);
    Wet_Chk.Move(150, 750, 1200, 255);
    Wet_Chk.SetTabIndex(3);
    Kind_Lst.Move(300, 2850, 1200, 900);
    Kind_Lst.SetTabIndex(4);
    Kind_Lst.AddItem("one");
    Kind_Lst.AddItem("two");
    Kind_Lst.AddItem("three");
    Cells_Grd.Move(1800, 2850, 3600, 1005);
    Cells_Grd.SetTabIndex(5);
    Cells_Grd.SetRows(3);
    Cells_Grd.SetCols(3);
    Cells_Grd.SetColWidth(0, 600);
    Cells_Grd.SetTextMatrix(0, 1, "Year");
    Cells_Grd.SetTextMatrix(1, 1, "1996");
    Files_Lvw.Move(300, 3900, 3000, 420);
    Files_Lvw.SetTabIndex(6);
    Files_Lvw.SetView(lvwReport);
    Files_Lvw.ColumnHeaders().Add(-1, "", "Name", 1500);
    Files_Lvw.ColumnHeaders().Add(-1, "", "Type", 900);
    Files_Lvw.ListItems().Add(-1, "", "roads").SetSubItems(1, "ARC");
    Files_Lvw.ListItems().Add(-1, "", "streams").SetSubItems(1, "LINE");
    Notes_Rtb.Move(3600, 3900, 1800, 300);
    Notes_Rtb.SetTabIndex(7);
    Notes_Rtb.SetText("Field notes");
    mnuEdit.SetVisible(false);
    mnuEdit.SetCaption("Edit");
    mnuCopy.SetParentMenu(&mnuEdit);
    mnuCopy.SetCaption("&Copy");
    mnuPaste.SetParentMenu(&mnuEdit);
    mnuPaste.SetCaption("Paste");
    mnuPaste.SetEnabled(false);
    for (Control* c : Controls()) Watch(*c);
    Notes_Rtb.MouseUp = [this](int b, int, double, double) {
      log.push_back("Notes_Rtb.MouseUp " + std::to_string(b));
      if (b == vbRightButton) PopupMenu(mnuEdit);
    };
    Files_Lvw.ItemClick = [this](ListItem& item) { log.push_back("Files_Lvw.ItemClick " + item.Text); };
  }
  CommandButton Go_Cmd{this, "Go_Cmd"};
  CommandButton Off_Cmd{this, "Off_Cmd"};
  Label Name_Lbl{this, "Name_Lbl"};
  Label Hidden_Lbl{this, "Hidden_Lbl"};
  Frame Box_Frame{this, "Box_Frame"};
  TextBox Name_Txt{this, "Name_Txt"};
  CheckBox Wet_Chk{this, "Wet_Chk"};
  ListBox Kind_Lst{this, "Kind_Lst"};
  MSFlexGrid Cells_Grd{this, "Cells_Grd"};
  ListView Files_Lvw{this, "Files_Lvw"};
  RichTextBox Notes_Rtb{this, "Notes_Rtb"};
  Menu mnuEdit{this, "mnuEdit"};
  Menu mnuCopy{this, "mnuCopy"};
  Menu mnuPaste{this, "mnuPaste"};
  Log log;

 private:
  void Watch(Control& c) {
    std::string n = c.Name();
    c.Click = [this, n] { log.push_back(n + ".Click"); };
    c.GotFocus = [this, n] { log.push_back(n + ".GotFocus"); };
    c.LostFocus = [this, n] { log.push_back(n + ".LostFocus"); };
    c.Validate = [this, n](bool&) { log.push_back(n + ".Validate"); };
    c.MouseDown = [this, n](int b, int, double, double) { log.push_back(n + ".MouseDown " + std::to_string(b)); };
    c.MouseUp = [this, n](int b, int, double, double) { log.push_back(n + ".MouseUp " + std::to_string(b)); };
    c.KeyDown = [this, n](int& k, int s) { log.push_back(n + ".KeyDown " + std::to_string(k) + " " + std::to_string(s)); };
    c.KeyPress = [this, n](int& a) { log.push_back(n + ".KeyPress " + std::to_string(a)); };
    c.KeyUp = [this, n](int& k, int s) { log.push_back(n + ".KeyUp " + std::to_string(k) + " " + std::to_string(s)); };
  }
};

// Closes whatever modal window is still open after the time given, so that
// a test whose dialog was not answered fails instead of waiting for ever.
class ModalGuard {
 public:
  explicit ModalGuard(int milliseconds = 10000) {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [] {
      if (QWidget* open = QApplication::activeModalWidget()) {
        ADD_FAILURE() << "a dialog was left open: " << open->windowTitle().toStdString();
        open->close();
      }
    });
    timer_.start(milliseconds);
  }

 private:
  QTimer timer_;
};

class QtDisplayTest : public ::testing::Test {
 protected:
  void TearDown() override {
    Forms::DiscardAll();
    display_.reset();
  }
  QtDisplay& Display(QtDisplay::Role role = QtDisplay::Role::DisplayOnly) {
    display_ = std::make_unique<QtDisplay>(role, 15);
    return *display_;
  }
  // A fresh form on the screen, its log started empty.
  Tq_frm& FreshForm() {
    Forms::DiscardAll();
    auto& f = Forms::Get<Tq_frm>();
    f.Show();
    f.Name_Txt.Change = [&f] { f.log.push_back("Name_Txt.Change " + f.Name_Txt.Text()); };
    f.Kind_Lst.Click = [&f] { f.log.push_back("Kind_Lst.Click " + std::to_string(f.Kind_Lst.ListIndex())); };
    f.Cells_Grd.EnterCell = [&f] {
      f.log.push_back("Cells_Grd.EnterCell " + std::to_string(f.Cells_Grd.Row()) + " " + std::to_string(f.Cells_Grd.Col()));
    };
    f.Cells_Grd.LeaveCell = [&f] { f.log.push_back("Cells_Grd.LeaveCell"); };
    if (display_) display_->Refresh();
    f.log.clear();
    return f;
  }
  // The form's window shown and made the active window, so that keys reach
  // it; null when it does not come to the screen.
  QWidget* ActiveWindowOf(Form& f) {
    QWidget* window = display_ ? display_->WindowOf(f) : nullptr;
    if (!window || !QTest::qWaitForWindowExposed(window)) return nullptr;
    window->activateWindow();
    return QTest::qWaitForWindowActive(window) ? window : nullptr;
  }
  std::unique_ptr<QtDisplay> display_;
};

// The application object takes the C library's locale from the desktop (a
// comma for the decimal point in much of Europe); the workspace files and the
// interpreter's number text must keep the point while the display runs.
TEST_F(QtDisplayTest, TheDesktopsNumberFormatLeavesTheCLibrarysNumbers) {
  varnell::testing::CommaProcessLocale desktop;
  if (!desktop.Active()) GTEST_FAIL() << "localedef could not make a comma locale (scripts/setup installs the locales package it needs)";
  char text[16];
  std::snprintf(text, sizeof text, "%.2f", 2.5);
  ASSERT_STREQ(text, "2,50");  // the desktop's format is in force
  Display();
  std::snprintf(text, sizeof text, "%.2f", 2.5);
  EXPECT_STREQ(text, "2.50");
}

TEST_F(QtDisplayTest, WidgetsStandWhereTheModelPutsThem) {
  auto& display = Display();
  auto& f = FreshForm();
  // 15 twips a pixel; the client area is the form less 2 x 60 twips across
  // and 2 x 60 + 345 down.
  QWidget* window = display.WindowOf(f);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->size(), QSize(392, 269));
  struct Case {
    Control* control;
    QRect rect;
  } cases[] = {
      {&f.Go_Cmd, {20, 40, 81, 25}},        {&f.Off_Cmd, {120, 40, 81, 25}},   {&f.Name_Lbl, {20, 10, 100, 17}},
      {&f.Box_Frame, {100, 80, 200, 100}},  {&f.Name_Txt, {10, 20, 100, 19}},  {&f.Wet_Chk, {10, 50, 80, 17}},
      {&f.Kind_Lst, {20, 190, 80, 60}},     {&f.Cells_Grd, {120, 190, 240, 67}},
  };
  for (auto& c : cases) {
    QWidget* w = display.WidgetOf(*c.control);
    ASSERT_NE(w, nullptr) << c.control->Name();
    EXPECT_EQ(w->geometry(), c.rect) << c.control->Name();
  }
  // Controls in a frame are children of the frame's widget.
  EXPECT_EQ(display.WidgetOf(f.Name_Txt)->parentWidget(), display.WidgetOf(f.Box_Frame));
  EXPECT_EQ(display.WidgetOf(f.Go_Cmd)->parentWidget(), window);
  // A move in the model moves the widget at the next refresh.
  f.Go_Cmd.Move(450, 750);
  display.Refresh();
  EXPECT_EQ(display.WidgetOf(f.Go_Cmd)->geometry(), QRect(30, 50, 81, 25));
  // So does a control put into a frame.
  f.Go_Cmd.SetContainer(f.Box_Frame);
  display.Refresh();
  EXPECT_EQ(display.WidgetOf(f.Go_Cmd)->parentWidget(), display.WidgetOf(f.Box_Frame));
}

TEST_F(QtDisplayTest, WidgetsShowCaptionsStatesListsAndCells) {
  auto& display = Display();
  auto& f = FreshForm();
  EXPECT_EQ(qobject_cast<QPushButton*>(display.WidgetOf(f.Go_Cmd))->text(), "&Go");  // Alt+G underlined
  EXPECT_EQ(qobject_cast<QLabel*>(display.WidgetOf(f.Name_Lbl))->text(), "Name & place");
  EXPECT_EQ(qobject_cast<QGroupBox*>(display.WidgetOf(f.Box_Frame))->title(), "Kind");
  EXPECT_FALSE(display.WidgetOf(f.Off_Cmd)->isEnabled());
  EXPECT_TRUE(display.WidgetOf(f.Go_Cmd)->isEnabled());
  EXPECT_TRUE(display.WidgetOf(f.Hidden_Lbl)->isHidden());
  EXPECT_FALSE(display.WidgetOf(f.Name_Lbl)->isHidden());
  auto* list = qobject_cast<QListWidget*>(display.WidgetOf(f.Kind_Lst));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 3);
  EXPECT_EQ(list->item(2)->text(), "three");
  auto* grid = qobject_cast<QTableWidget*>(display.WidgetOf(f.Cells_Grd));
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->rowCount(), 3);
  EXPECT_EQ(grid->columnCount(), 3);
  // The fixed column is drawn by the heading column beside the cells.
  QTableView* headingColumn = nullptr;
  for (QTableView* view : grid->findChildren<QTableView*>())
    if (!view->isColumnHidden(0) && view->isRowHidden(0)) headingColumn = view;
  ASSERT_NE(headingColumn, nullptr);
  EXPECT_EQ(headingColumn->columnWidth(0), 40);  // 600 twips
  EXPECT_EQ(grid->columnWidth(1), 64);  // 960 twips by default
  EXPECT_EQ(grid->rowHeight(2), 16);    // 240 twips
  EXPECT_EQ(grid->item(1, 1)->text(), "1996");

  // Changes of the model show at the next refresh.
  f.Off_Cmd.SetEnabled(true);
  f.Go_Cmd.SetCaption("Go &on");
  f.Name_Txt.SetText("Lyre Creek");
  f.Wet_Chk.SetValue(vbChecked);
  f.Kind_Lst.RemoveItem(0);
  f.Cells_Grd.SetTextMatrix(2, 2, "0.5");
  f.Cells_Grd.SetRow(2);
  f.Cells_Grd.SetCol(2);
  display.Refresh();
  EXPECT_TRUE(display.WidgetOf(f.Off_Cmd)->isEnabled());
  EXPECT_EQ(qobject_cast<QPushButton*>(display.WidgetOf(f.Go_Cmd))->text(), "Go &on");
  EXPECT_EQ(qobject_cast<QLineEdit*>(display.WidgetOf(f.Name_Txt))->text(), "Lyre Creek");
  EXPECT_TRUE(qobject_cast<QCheckBox*>(display.WidgetOf(f.Wet_Chk))->isChecked());
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->item(0)->text(), "two");
  EXPECT_EQ(grid->item(2, 2)->text(), "0.5");
  EXPECT_EQ(grid->currentRow(), 2);
  EXPECT_EQ(grid->currentColumn(), 2);

  // An unloaded form takes its window with it.
  QPointer<QWidget> window = display.WindowOf(f);
  ASSERT_FALSE(window.isNull());
  Unload(f);
  display.Refresh();
  EXPECT_TRUE(window.isNull());
}

TEST_F(QtDisplayTest, PicturesShowTheirPixels) {
  auto& display = Display();
  auto& f = FreshForm();
  Image img{&f, "Photo_Img"};
  // A 16 x 8 JPEG of one red colour.
  std::string bytes = varnell::testing::FlatJpeg(16, 8, 0xC00000);
  img.SetPicture(PictureFromBytes(bytes));
  display.Refresh();
  auto* label = qobject_cast<QLabel*>(display.WidgetOf(img));
  ASSERT_NE(label, nullptr);
  QImage shown = label->pixmap().toImage();
  ASSERT_EQ(shown.size(), QSize(16, 8));
  QColor c = shown.pixelColor(8, 4);
  EXPECT_NEAR(c.red(), 0xC0, 8);
  EXPECT_LE(c.green(), 8);
  EXPECT_LE(c.blue(), 8);

  // What code draws into a picture box shows in place of its picture.
  PictureBox box{&f, "Arrow_Pic"};
  box.SetPicture(PictureFromBytes(bytes));
  display.Refresh();
  auto* boxLabel = qobject_cast<QLabel*>(display.WidgetOf(box));
  ASSERT_NE(boxLabel, nullptr);
  EXPECT_NEAR(boxLabel->pixmap().toImage().pixelColor(8, 4).red(), 0xC0, 8);
  box.SetDrawing(PictureFromBytes(varnell::testing::FlatJpeg(16, 8, 0x0000C0)));
  display.Refresh();
  QColor drawn = boxLabel->pixmap().toImage().pixelColor(8, 4);
  EXPECT_LE(drawn.red(), 8);
  EXPECT_NEAR(drawn.blue(), 0xC0, 8);
}

TEST_F(QtDisplayTest, SnapshotActionSavesAPictureOfTheForm) {
  auto& display = Display();
  auto& f = FreshForm();
  std::filesystem::path dir = std::filesystem::path(VARNELL_BIN_DIR) / ".." / "snapshots";
  std::filesystem::create_directories(dir);
  std::filesystem::path file = dir / "display-test.png";
  std::filesystem::remove(file);
  std::ostringstream out, err;
  SessionPlayer player(out, err);
  std::istringstream session("type Tq_frm.Name_Txt Lyre\nsnapshot Tq_frm " + file.string() + "\nprint Tq_frm.Name_Txt\n");
  ASSERT_EQ(player.Play(session), 0) << err.str();
  EXPECT_EQ(out.str(), "Tq_frm.Name_Txt:\nLyre\n");
  QImage picture(QString::fromStdString(file.string()));
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.size() / picture.devicePixelRatio(), display.WindowOf(f)->size());
  std::set<QRgb> colours;
  for (int y = 0; y < picture.height(); y += 3)
    for (int x = 0; x < picture.width(); x += 3) colours.insert(picture.pixel(x, y));
  EXPECT_GT(colours.size(), 2u);  // not blank: background, text, frames
  // A form that is not loaded has no picture.
  std::istringstream bad("snapshot Nothing_frm " + file.string() + "\n");
  EXPECT_EQ(player.Play(bad), 1);
}

// The same action by the scripted user and through Qt, on two fresh forms:
// the same events in the same order.
TEST_F(QtDisplayTest, ActionsOnWidgetsRaiseTheScriptedUsersEvents) {
  auto& display = Display();
  ScriptedUser user;
  struct Case {
    const char* name;
    std::function<void(Tq_frm&)> scripted;
    std::function<void(Tq_frm&)> qt;
    Log expected;
  };
  auto widget = [&](Control& c) { return display.WidgetOf(c); };
  auto cellCentre = [&](MSFlexGrid& g, int row, int col) {
    auto* t = qobject_cast<QTableWidget*>(widget(g));
    return QPoint(t->columnViewportPosition(col) + t->columnWidth(col) / 2,
                  t->rowViewportPosition(row) + t->rowHeight(row) / 2);
  };
  Case cases[] = {
      {"button",
       [&](Tq_frm& f) { user.Click(f.Go_Cmd); },
       [&](Tq_frm& f) { QTest::mouseClick(widget(f.Go_Cmd), Qt::LeftButton); },
       {"Name_Txt.Validate", "Name_Txt.LostFocus", "Go_Cmd.GotFocus", "Go_Cmd.MouseDown 1", "Go_Cmd.MouseUp 1",
        "Go_Cmd.Click"}},
      {"typing",
       [&](Tq_frm& f) { user.Type(f.Name_Txt, "aB"); },
       [&](Tq_frm& f) { QTest::keyClicks(widget(f.Name_Txt), "aB"); },
       {"Name_Txt.KeyDown 65 0", "Name_Txt.KeyPress 97", "Name_Txt.Change a", "Name_Txt.KeyUp 65 0",
        "Name_Txt.KeyDown 66 1", "Name_Txt.KeyPress 66", "Name_Txt.Change aB", "Name_Txt.KeyUp 66 1"}},
      {"list",
       [&](Tq_frm& f) { user.Choose(f.Kind_Lst, "two"); },
       [&](Tq_frm& f) {
         auto* l = qobject_cast<QListWidget*>(widget(f.Kind_Lst));
         QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(1)).center());
       },
       {"Name_Txt.Validate", "Name_Txt.LostFocus", "Kind_Lst.GotFocus", "Kind_Lst.MouseDown 1", "Kind_Lst.Click 1",
        "Kind_Lst.MouseUp 1"}},
      {"grid cell",
       [&](Tq_frm& f) { user.ClickCell(f.Cells_Grd, 2, 1); },
       [&](Tq_frm& f) {
         auto* t = qobject_cast<QTableWidget*>(widget(f.Cells_Grd));
         QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, cellCentre(f.Cells_Grd, 2, 1));
       },
       {"Name_Txt.Validate", "Name_Txt.LostFocus", "Cells_Grd.GotFocus", "Cells_Grd.LeaveCell",
        "Cells_Grd.EnterCell 2 1", "Cells_Grd.MouseDown 1", "Cells_Grd.MouseUp 1", "Cells_Grd.Click"}},
      {"list view",
       [&](Tq_frm& f) { user.Choose(f.Files_Lvw, "streams"); },
       [&](Tq_frm& f) {
         auto* t = qobject_cast<QTreeWidget*>(widget(f.Files_Lvw));
         QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(t->topLevelItem(1)).center());
       },
       {"Name_Txt.Validate", "Name_Txt.LostFocus", "Files_Lvw.GotFocus", "Files_Lvw.MouseDown 1",
        "Files_Lvw.ItemClick streams", "Files_Lvw.Click", "Files_Lvw.MouseUp 1"}},
      {"disabled button",
       [&](Tq_frm& f) { EXPECT_THROW(user.Click(f.Off_Cmd), UserActionError); },
       [&](Tq_frm& f) { QTest::mouseClick(widget(f.Off_Cmd), Qt::LeftButton); },
       {}},
  };
  for (auto& c : cases) {
    auto& a = FreshForm();
    c.scripted(a);
    Log scripted = a.log;
    auto& b = FreshForm();
    c.qt(b);
    EXPECT_EQ(b.log, scripted) << c.name;
    EXPECT_EQ(scripted, c.expected) << c.name;
  }
}

// Colours: each widget shows its control's (the platform's system colours
// unless the form sets its own), fixed grid cells in the button face.
TEST_F(QtDisplayTest, WidgetsShowTheModelsColours) {
  auto& display = Display();
  auto& f = FreshForm();
  f.Name_Lbl.SetBackColor(RGB(0, 128, 0));
  f.Name_Lbl.SetForeColor(RGB(255, 255, 0));
  display.Refresh();
  const QColor buttonFace(192, 192, 192), white(255, 255, 255), black(0, 0, 0);
  EXPECT_EQ(display.WindowOf(f)->palette().color(QPalette::Window), buttonFace);
  QWidget* label = display.WidgetOf(f.Name_Lbl);
  EXPECT_EQ(label->palette().color(QPalette::Window), QColor(0, 128, 0));
  EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(255, 255, 0));
  EXPECT_EQ(display.WidgetOf(f.Name_Txt)->palette().color(QPalette::Base), white);
  EXPECT_EQ(display.WidgetOf(f.Name_Txt)->palette().color(QPalette::Text), black);
  EXPECT_EQ(display.WidgetOf(f.Go_Cmd)->palette().color(QPalette::Button), buttonFace);
  // Drawn: the bottom right corner of the label, below its text, is green.
  QImage shown = label->grab().toImage();
  EXPECT_EQ(QColor(shown.pixel(shown.width() - 2, shown.height() - 2)), QColor(0, 128, 0));

  // An image is windowless: what lies under it shows through.
  Image logo{&f, "Logo_Img"};
  logo.Move(300, 150, 1500, 255);  // over the label
  display.Refresh();
  EXPECT_FALSE(display.WidgetOf(logo)->autoFillBackground());
  QImage window = display.WindowOf(f)->grab().toImage();
  EXPECT_EQ(QColor(window.pixel(20 + label->width() - 2, 10 + label->height() - 2)), QColor(0, 128, 0));

  auto* grid = qobject_cast<QTableWidget*>(display.WidgetOf(f.Cells_Grd));
  EXPECT_EQ(grid->item(0, 1)->background().color(), buttonFace);  // fixed row
  EXPECT_EQ(grid->item(1, 0)->background().color(), buttonFace);  // fixed column
  EXPECT_EQ(grid->item(1, 1)->background().style(), Qt::NoBrush);  // the grid's own
  f.Cells_Grd.SetBackColorFixed(RGB(255, 0, 0));
  display.Refresh();
  EXPECT_EQ(grid->item(0, 1)->background().color(), QColor(255, 0, 0));
}

// A list view in report view shows its columns and items as a real list.
TEST_F(QtDisplayTest, AListViewShowsItsColumnsAndItems) {
  auto& display = Display();
  auto& f = FreshForm();
  auto* tree = qobject_cast<QTreeWidget*>(display.WidgetOf(f.Files_Lvw));
  ASSERT_NE(tree, nullptr);
  ASSERT_EQ(tree->columnCount(), 2);
  EXPECT_FALSE(tree->isHeaderHidden());
  EXPECT_EQ(tree->headerItem()->text(0), "Name");
  EXPECT_EQ(tree->headerItem()->text(1), "Type");
  EXPECT_EQ(tree->columnWidth(0), 100);  // 1500 twips
  EXPECT_EQ(tree->columnWidth(1), 60);
  ASSERT_EQ(tree->topLevelItemCount(), 2);
  EXPECT_EQ(tree->topLevelItem(1)->text(0), "streams");
  EXPECT_EQ(tree->topLevelItem(1)->text(1), "LINE");
  EXPECT_EQ(tree->currentItem(), nullptr);
  f.Files_Lvw.ListItems().Remove(1);
  f.Files_Lvw.ListItems().Item(1).Selected = true;
  f.Files_Lvw.ListItems().Add(-1, "", "wells").SetSubItems(1, "POINT");
  display.Refresh();
  ASSERT_EQ(tree->topLevelItemCount(), 2);
  EXPECT_EQ(tree->topLevelItem(0)->text(0), "streams");
  EXPECT_EQ(tree->topLevelItem(1)->text(1), "POINT");
  EXPECT_EQ(tree->currentItem(), tree->topLevelItem(0));
}

// The control with the model's focus has Qt's; Qt's tab chain is the
// model's tab order.
TEST_F(QtDisplayTest, QtFocusAndTabOrderFollowTheModel) {
  auto& display = Display();
  ScriptedUser user;
  auto& f = FreshForm();
  QWidget* window = display.WindowOf(f);
  EXPECT_EQ(window->focusWidget(), display.WidgetOf(f.Name_Txt));  // first in tab order
  user.Click(f.Go_Cmd);
  display.Refresh();
  EXPECT_EQ(window->focusWidget(), display.WidgetOf(f.Go_Cmd));
  user.Press(f.Go_Cmd, vbKeyTab);  // past the disabled Off_Cmd
  display.Refresh();
  EXPECT_EQ(window->focusWidget(), display.WidgetOf(f.Wet_Chk));

  f.Kind_Lst.SetTabIndex(0);  // now first
  f.Name_Txt.SetTabIndex(4);
  display.Refresh();
  std::vector<Control*> order = {&f.Kind_Lst, &f.Go_Cmd, &f.Off_Cmd, &f.Wet_Chk, &f.Name_Txt,
                                 &f.Cells_Grd, &f.Files_Lvw, &f.Notes_Rtb};
  std::vector<QWidget*> expected, chain;
  for (Control* c : order) expected.push_back(display.WidgetOf(*c));
  std::set<QWidget*> stops(expected.begin(), expected.end());
  QWidget* w = expected.front();
  do {
    if (stops.count(w)) chain.push_back(w);
    w = w->nextInFocusChain();
  } while (w != expected.front() && chain.size() < expected.size());
  EXPECT_EQ(chain, expected);
}

// A right click on the notes raises MouseUp, whose pop-up of the hidden Edit
// menu shows as a QMenu; its Copy is chosen as the scripted user chooses it
// and copies to the desktop's clipboard.
TEST_F(QtDisplayTest, APopupMenuIsChosenOnTheScreen) {
  Log scripted;
  {
    ScriptedUser user;
    auto& f = FreshForm();
    f.mnuCopy.Click = [&f] { f.log.push_back("mnuCopy.Click"); };
    user.ChooseNextPopupItem("mnuCopy");
    user.Click(f.Notes_Rtb, vbRightButton);
    scripted = f.log;
  }
  EXPECT_EQ(scripted, (Log{"Name_Txt.Validate", "Name_Txt.LostFocus", "Notes_Rtb.GotFocus", "Notes_Rtb.MouseDown 2",
                           "Notes_Rtb.MouseUp 2", "mnuCopy.Click"}));
  auto& display = Display(QtDisplay::Role::Backend);
  auto& f = FreshForm();
  f.mnuCopy.Click = [&f] {
    f.log.push_back("mnuCopy.Click");
    Clipboard::SetText(f.Notes_Rtb.Text());
  };
  QStringList offered;
  bool pasteEnabled = true;
  QTimer::singleShot(50, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    for (QAction* a : menu->actions()) {
      offered << a->text();
      if (a->text() == "Paste") pasteEnabled = a->isEnabled();
    }
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().front()).center());
  });
  QTest::mouseClick(display.WidgetOf(f.Notes_Rtb), Qt::RightButton);
  EXPECT_EQ(f.log, scripted);
  EXPECT_EQ(offered, (QStringList{"&Copy", "Paste"}));
  EXPECT_FALSE(pasteEnabled);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "Field notes");
}

// While the display runs, the clipboard is the desktop's: what the model
// puts there Qt reads, and the other way round; registered formats ride
// along. Without the display it is the process's own again.
TEST_F(QtDisplayTest, TheClipboardIsTheDesktopsWhileTheDisplayRuns) {
  QClipboard* desktop = QGuiApplication::clipboard();
  Clipboard::SetText("process only");
  Display();
  Clipboard::Clear();
  Clipboard::SetText("Lyre Creek 2.5");
  EXPECT_EQ(desktop->text(), "Lyre Creek 2.5");
  long names = RegisterClipboardFormat("Varnell Names");
  Clipboard::SetText("W:\\work\\roads", names);
  EXPECT_EQ(desktop->text(), "Lyre Creek 2.5");  // the text stays beside it
  EXPECT_EQ(Clipboard::GetText(names), "W:\\work\\roads");
  desktop->setText("typed elsewhere");
  EXPECT_EQ(Clipboard::GetText(), "typed elsewhere");
  EXPECT_TRUE(Clipboard::GetFormat(vbCFText));
  EXPECT_FALSE(Clipboard::GetFormat(names));
  Clipboard::Clear();
  EXPECT_FALSE(Clipboard::GetFormat(vbCFText));
  EXPECT_EQ(Clipboard::GetText(), "");
  display_.reset();
  EXPECT_EQ(Clipboard::GetText(), "process only");
}

// The pointer is the hourglass while the program says so; the default
// button is Qt's default.
TEST_F(QtDisplayTest, HourglassAndDefaultButtonShow) {
  auto& display = Display();
  auto& f = FreshForm();
  f.Go_Cmd.SetDefault(true);
  Screen().SetMousePointer(vbHourglass);
  display.Refresh();
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  EXPECT_TRUE(qobject_cast<QPushButton*>(display.WidgetOf(f.Go_Cmd))->isDefault());
  EXPECT_FALSE(qobject_cast<QPushButton*>(display.WidgetOf(f.Off_Cmd))->isDefault());
  Screen().SetMousePointer(vbDefault);
  display.Refresh();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  // A form's (or control's) own pointer shows over its window (widget).
  f.SetMousePointer(vbHourglass);
  f.Name_Txt.SetMousePointer(vbIbeam);
  display.Refresh();
  EXPECT_EQ(display.WindowOf(f)->cursor().shape(), Qt::WaitCursor);
  EXPECT_EQ(display.WidgetOf(f.Name_Txt)->cursor().shape(), Qt::IBeamCursor);
  f.SetMousePointer(vbDefault);
  display.Refresh();
  EXPECT_EQ(display.WindowOf(f)->cursor().shape(), Qt::ArrowCursor);
}

// Check boxes and options wrap their captions beside the mark when they are
// high enough for two lines, as the platform's do; a control one line high
// shows its caption as given.
class Marks_frm : public Form {
 public:
  Marks_frm() : Form("Marks_frm") {
    Move(0, 0, 6000, 3000);
    // 160 pixels wide; 33 pixels high holds two lines, 17 one.
    Tall_Chk.Move(120, 120, 2400, 495);
    Low_Chk.Move(120, 720, 2400, 255);
    Tall_Opt.Move(120, 1320, 2400, 495);
    Lines_Chk.Move(120, 1920, 2400, 495);
    Tall_Chk.SetCaption(kLong);
    Low_Chk.SetCaption(kLong);
    Tall_Opt.SetCaption(kLong);
    Lines_Chk.SetCaption("Clip first\nthen &merge");
  }
  static constexpr const char* kLong = "Clip the activity layer to the watershed boundary first";
  CheckBox Tall_Chk{this, "Tall_Chk"};
  CheckBox Low_Chk{this, "Low_Chk"};
  OptionButton Tall_Opt{this, "Tall_Opt"};
  CheckBox Lines_Chk{this, "Lines_Chk"};
};

TEST_F(QtDisplayTest, MarkCaptionsWrapWhenTheControlHoldsTwoLines) {
  auto& display = Display();
  auto& f = Forms::Get<Marks_frm>();
  f.Show();
  display.Refresh();
  auto text = [&display](Control& c) { return qobject_cast<QAbstractButton*>(display.WidgetOf(c))->text(); };
  for (Control* c : {static_cast<Control*>(&f.Tall_Chk), static_cast<Control*>(&f.Tall_Opt)}) {
    SCOPED_TRACE(c->Name());
    auto* button = qobject_cast<QAbstractButton*>(display.WidgetOf(*c));
    ASSERT_NE(button, nullptr);
    const QStringList lines = text(*c).split('\n');
    EXPECT_GE(lines.size(), 2);
    EXPECT_EQ(lines.join(' '), Marks_frm::kLong);  // broken at blanks only
    // Each line fits beside the mark: 160 pixels less the mark.
    for (const QString& line : lines) EXPECT_LT(button->fontMetrics().horizontalAdvance(line), 160 - 12) << line.toStdString();
  }
  EXPECT_EQ(text(f.Low_Chk), Marks_frm::kLong);
  EXPECT_EQ(text(f.Lines_Chk), "Clip first\nthen &merge");
  // Made high enough, it wraps at the next refresh.
  f.Low_Chk.Move(120, 720, 2400, 495);
  display.Refresh();
  EXPECT_TRUE(text(f.Low_Chk).contains('\n'));
}

// The folder, file, drive and check-box lists of a form, on two drives.
class Lists_frm : public Form {
 public:
  Lists_frm() : Form("Lists_frm") {
    SetCaption("");
    Move(0, 0, 7200, 5400);
    Drive1.Move(120, 120, 3000, 315);
    Dir1.Move(120, 555, 3000, 2400);
    File1.Move(3240, 555, 2400, 2400);
    Checks_Lst.Move(120, 3075, 3000, 900);
    Checks_Lst.SetStyle(vbListBoxCheckbox);
    Checks_Lst.AddItem("roads");
    Checks_Lst.AddItem("streams");
    Kind_Cbo.Move(3240, 120, 2400, 315);
    Kind_Cbo.SetStyle(vbComboDropdownList);
    Kind_Cbo.AddItem("fire");
    Kind_Cbo.AddItem("harvest");
    Dir1.Click = [this] { log.push_back("Dir1.Click " + std::to_string(Dir1.ListIndex())); };
    Dir1.Change = [this] {
      log.push_back("Dir1.Change " + Dir1.Path());
      File1.SetPath(Dir1.Path());
    };
    Drive1.Change = [this] {
      log.push_back("Drive1.Change " + Drive1.Drive());
      Dir1.SetPath(Drive1.Drive());
    };
    Kind_Cbo.Click = [this] { log.push_back("Kind_Cbo.Click " + Kind_Cbo.Text()); };
    Checks_Lst.ItemCheck = [this](int i) { log.push_back("Checks_Lst.ItemCheck " + std::to_string(i)); };
  }
  DriveListBox Drive1{this, "Drive1"};
  DirListBox Dir1{this, "Dir1"};
  FileListBox File1{this, "File1"};
  ListBox Checks_Lst{this, "Checks_Lst"};
  ComboBox Kind_Cbo{this, "Kind_Cbo"};
  Log log;
};

class QtListsTest : public QtDisplayTest {
 protected:
  void SetUp() override {
    for (const char* folder : {"v/empty", "w/data/alpha", "w/data/flow shed", "w/data/Zeta"})
      std::filesystem::create_directories(root_ / folder);
    for (const char* file : {"w/data/b.cli", "w/data/A.txt"}) std::ofstream(root_ / file) << "x";
    platform::files::DriveMap map = platform::files::DriveMap::Empty();
    map.SetDrive('V', root_ / "v");
    map.SetDrive('W', root_ / "w");
    platform::files::SetDriveMap(map);
  }
  void TearDown() override {
    QtDisplayTest::TearDown();
    platform::files::SetDriveMap(platform::files::DriveMap());
  }
  // The folder list's items from the top, each with its depth and text.
  static std::vector<std::string> Folders(QTreeWidget* tree) {
    std::vector<std::string> shown;
    std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* item, int depth) {
      shown.push_back(std::string(2 * depth, ' ') + item->text(0).toStdString());
      for (int k = 0; k < item->childCount(); ++k) walk(item->child(k), depth + 1);
    };
    for (int k = 0; k < tree->topLevelItemCount(); ++k) walk(tree->topLevelItem(k), 0);
    return shown;
  }
  static QTreeWidgetItem* Folder(QTreeWidget* tree, const char* text) {
    auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
  }
  varnell::testing::TempFolder temp_{"qt-lists"};
  std::filesystem::path root_ = temp_.Path();
};

// The folder list shows the drive's root, the folders down to the open one
// and its sub-folders; a click highlights a folder (Click), a double-click
// or Enter opens it (Change), arrows move the highlight, as on the platform.
TEST_F(QtListsTest, TheFolderListShowsItsFoldersAndTakesClicksAndKeys) {
  auto& display = Display();
  Forms::DiscardAll();
  auto& f = Forms::Get<Lists_frm>();
  f.Dir1.SetPath("W:\\data");
  f.Show();
  display.Refresh();
  f.log.clear();
  auto* tree = qobject_cast<QTreeWidget*>(display.WidgetOf(f.Dir1));
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(Folders(tree), (std::vector<std::string>{"W:\\", "  data", "    alpha", "    flow shed", "    Zeta"}));
  EXPECT_EQ(tree->currentItem(), Folder(tree, "data"));  // the open folder, ListIndex -1
  auto click = [&](const char* folder) {
    QTreeWidgetItem* item = Folder(tree, folder);
    ASSERT_NE(item, nullptr) << folder;
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
  };
  auto key = [&](Qt::Key k) { QTest::keyClick(tree, k); };
  struct Case {
    const char* what;
    std::function<void()> act;
    int listIndex;
    std::string path;
    const char* current;
    Log log;
  } cases[] = {
      {"click a sub-folder", [&] { click("flow shed"); }, 1, "W:\\data", "flow shed", {"Dir1.Click 1"}},
      {"click the root", [&] { click("W:\\"); }, -2, "W:\\data", "W:\\", {"Dir1.Click -2"}},
      {"Down twice", [&] { key(Qt::Key_Down); key(Qt::Key_Down); }, 0, "W:\\data", "alpha",
       {"Dir1.Click -1", "Dir1.Click 0"}},
      {"a letter", [&] { QTest::keyClicks(tree, "z"); }, 2, "W:\\data", "Zeta", {"Dir1.Click 2"}},
      {"Enter opens", [&] { key(Qt::Key_Return); }, -1, "W:\\data\\Zeta", "Zeta", {"Dir1.Change W:\\data\\Zeta"}},
      {"double-click opens",
       [&] {  // as the window system gives it: a click, then the double-click and its release
         const QPoint at = tree->visualItemRect(Folder(tree, "data")).center();
         QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
         QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
         QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, at);
       },
       -1, "W:\\data", "data", {"Dir1.Click -2", "Dir1.Change W:\\data"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    f.log.clear();
    c.act();
    display.Refresh();
    EXPECT_EQ(f.Dir1.ListIndex(), c.listIndex);
    EXPECT_EQ(f.Dir1.Path(), c.path);
    ASSERT_NE(tree->currentItem(), nullptr);
    EXPECT_EQ(tree->currentItem()->text(0).toStdString(), c.current);
    // The focus events of the first click aside.
    Log events;
    for (auto& e : f.log)
      if (e.rfind("Dir1.", 0) == 0) events.push_back(e);
    EXPECT_EQ(events, c.log);
  }
  // The highlighted folder is the one a dialog's OK takes.
  click("flow shed");
  EXPECT_EQ(f.Dir1.List(f.Dir1.ListIndex()), "W:\\data\\flow shed");
}

// The drive list and a list-only combo drop their lists at a click and take
// the entry clicked there; the file list and a list of check boxes show
// their entries and take clicks.
TEST_F(QtListsTest, DriveFileAndCheckListsShowTheirEntriesAndTakeClicks) {
  auto& display = Display();
  Forms::DiscardAll();
  auto& f = Forms::Get<Lists_frm>();
  f.Drive1.SetDrive("w");
  f.Show();
  display.Refresh();
  f.log.clear();
  // A drop-down entry is clicked once its list shows.
  auto pick = [&](Control& control, const char* entry) {
    bool shown = false;
    QTimer::singleShot(50, [&] {
      QWidget* popup = QApplication::activePopupWidget();
      auto* view = popup ? popup->findChild<QAbstractItemView*>() : nullptr;
      if (!view) return;
      shown = true;
      auto found = view->model()->match(view->model()->index(0, 0), Qt::DisplayRole, entry, 1, Qt::MatchExactly);
      if (!found.isEmpty()) QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(found.front()).center());
    });
    QTest::mouseClick(display.WidgetOf(control), Qt::LeftButton);
    QTest::qWait(300);
    display.Refresh();
    return shown;
  };
  EXPECT_TRUE(pick(f.Drive1, "v:"));
  EXPECT_EQ(f.Drive1.Drive(), "v:");
  EXPECT_EQ(f.Dir1.Path(), "V:\\");
  EXPECT_EQ(qobject_cast<QComboBox*>(display.WidgetOf(f.Drive1))->currentText(), "v:");
  EXPECT_TRUE(pick(f.Kind_Cbo, "harvest"));
  EXPECT_EQ(f.Kind_Cbo.Text(), "harvest");
  Log expected = {"Drive1.Change v:", "Dir1.Change V:\\", "Kind_Cbo.Click harvest"};
  EXPECT_EQ(f.log, expected);

  // The file list: the folder's files, a click makes one current.
  f.File1.SetPath("W:\\data");
  display.Refresh();
  auto* files = qobject_cast<QListWidget*>(display.WidgetOf(f.File1));
  ASSERT_NE(files, nullptr);
  ASSERT_EQ(files->count(), 2);
  EXPECT_EQ(files->item(0)->text(), "A.txt");
  EXPECT_EQ(files->item(1)->text(), "b.cli");
  QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(files->item(1)).center());
  EXPECT_EQ(f.File1.FileName(), "b.cli");

  // The check boxes show each entry's state; a click on a box checks it.
  auto* checks = qobject_cast<QListWidget*>(display.WidgetOf(f.Checks_Lst));
  ASSERT_NE(checks, nullptr);
  EXPECT_EQ(checks->item(1)->checkState(), Qt::Unchecked);
  f.log.clear();
  const QRect second = checks->visualItemRect(checks->item(1));
  QTest::mouseClick(checks->viewport(), Qt::LeftButton, {}, QPoint(second.left() + 4, second.center().y()));
  display.Refresh();
  EXPECT_TRUE(f.Checks_Lst.Selected(1));
  EXPECT_EQ(checks->item(1)->checkState(), Qt::Checked);
  EXPECT_EQ(f.log, (Log{"Checks_Lst.ItemCheck 1"}));
  // A click on the text beside the box makes the entry current only.
  const QRect first = checks->visualItemRect(checks->item(0));
  QTest::mouseClick(checks->viewport(), Qt::LeftButton, {}, QPoint(first.right() - 4, first.center().y()));
  display.Refresh();
  EXPECT_EQ(f.Checks_Lst.ListIndex(), 0);
  EXPECT_FALSE(f.Checks_Lst.Selected(0));
  EXPECT_EQ(checks->item(0)->checkState(), Qt::Unchecked);
}

// A window without a caption is titled with the program's name.
TEST_F(QtDisplayTest, AWindowWithoutCaptionIsTitledWithTheProgramsName) {
  auto& display = Display();
  const std::string title = App().Title;
  App().Title = "Tributa";
  auto& f = Forms::Get<Marks_frm>();  // its caption is the form's name, as a form starts
  f.Show();
  display.Refresh();
  EXPECT_EQ(display.WindowOf(f)->windowTitle(), "Tributa");
  f.SetCaption("");
  display.Refresh();
  EXPECT_EQ(display.WindowOf(f)->windowTitle(), "Tributa");
  f.SetCaption("Marks");
  display.Refresh();
  EXPECT_EQ(display.WindowOf(f)->windowTitle(), "Marks");
  App().Title = title;
}

// Disabled controls show their text in the platform's grey, enabled ones
// in their colour; the back colour stays.
TEST_F(QtDisplayTest, DisabledControlsLookDisabled) {
  auto& display = Display();
  auto& f = FreshForm();
  f.Name_Lbl.SetEnabled(false);
  f.Name_Txt.SetEnabled(false);
  f.Kind_Lst.SetEnabled(false);
  display.Refresh();
  const QColor grey(128, 128, 128), black(0, 0, 0), face(192, 192, 192);
  struct Case {
    Control* control;
    QPalette::ColorRole back, text;
    QColor backColour;
    bool enabled;
  } cases[] = {
      {&f.Off_Cmd, QPalette::Button, QPalette::ButtonText, face, false},
      {&f.Go_Cmd, QPalette::Button, QPalette::ButtonText, face, true},
      {&f.Name_Lbl, QPalette::Window, QPalette::WindowText, face, false},
      {&f.Name_Txt, QPalette::Base, QPalette::Text, face, false},
      {&f.Kind_Lst, QPalette::Base, QPalette::Text, face, false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.control->Name());
    QWidget* w = display.WidgetOf(*c.control);
    EXPECT_EQ(w->isEnabled(), c.enabled);
    EXPECT_EQ(w->palette().color(QPalette::Active, c.text), black);
    EXPECT_EQ(w->palette().color(QPalette::Disabled, c.text), grey);
    EXPECT_EQ(w->palette().color(QPalette::Disabled, c.back), c.backColour);
    // Drawn: a disabled control's text has no black pixel, an enabled one's has.
    QImage shown = w->grab().toImage();
    int dark = 0;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x) dark += QColor(shown.pixel(x, y)).lightness() < 40;
    if (c.enabled) {
      EXPECT_GT(dark, 0);
    } else if (c.control != &f.Name_Txt && c.control != &f.Kind_Lst) {  // a box's frame may be dark
      EXPECT_EQ(dark, 0);
    }
    // A disabled box is filled grey, not white as one that can be typed in.
    if (c.back == QPalette::Base) {
      EXPECT_EQ(QColor(shown.pixel(shown.width() / 2, shown.height() / 2)), c.backColour);
    }
    EXPECT_TRUE(c.enabled || !w->hasFocus());
  }
  // A click on a disabled control moves no focus: what is typed next goes
  // where the focus was.
  QTest::mouseClick(display.WidgetOf(f.Go_Cmd), Qt::LeftButton);
  display.Refresh();
  ASSERT_EQ(f.ActiveControl(), &f.Go_Cmd);
  for (Control* off : std::initializer_list<Control*>{&f.Name_Txt, &f.Kind_Lst, &f.Off_Cmd}) {
    QWidget* w = display.WidgetOf(*off);
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
    display.Refresh();
    EXPECT_EQ(f.ActiveControl(), &f.Go_Cmd) << off->Name();
    EXPECT_EQ(display.WindowOf(f)->focusWidget(), display.WidgetOf(f.Go_Cmd)) << off->Name();
  }
  QTest::keyClicks(display.WindowOf(f)->focusWidget(), "3");
  EXPECT_EQ(f.Name_Txt.Text(), "");
}

// Only the box with the focus draws its selection, as the desktop draws
// it: a box the person leaves keeps its selection in the model, unseen,
// and shows it again when the focus comes back.
TEST_F(QtDisplayTest, OnlyTheFocusedBoxShowsItsSelection) {
  auto& display = Display();
  struct Case {
    Control* box;
    std::function<QString(QWidget*)> selected;
  };
  auto& f = FreshForm();
  f.Name_Txt.SetText("Lyre Creek");
  display.Refresh();
  const Case cases[] = {
      {&f.Name_Txt, [](QWidget* w) { return qobject_cast<QLineEdit*>(w)->selectedText(); }},
      {&f.Notes_Rtb, [](QWidget* w) { return qobject_cast<QPlainTextEdit*>(w)->textCursor().selectedText(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box->Name());
    QWidget* w = display.WidgetOf(*c.box);
    QTest::mouseClick(w, Qt::LeftButton);
    QTest::keyClick(display.WindowOf(f)->focusWidget(), Qt::Key_A, Qt::ControlModifier);
    display.Refresh();
    const QString all = QString::fromStdString(UserActions::ReadText(*c.box));
    EXPECT_EQ(c.selected(w), all);
    QTest::mouseClick(display.WidgetOf(f.Go_Cmd), Qt::LeftButton);
    display.Refresh();
    ASSERT_EQ(f.ActiveControl(), &f.Go_Cmd);
    EXPECT_EQ(c.selected(w), "") << "drawn without the focus";
    QTest::keyClick(display.WindowOf(f)->focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    if (c.box == &f.Notes_Rtb) UserActions().Focus(f.Notes_Rtb);
    display.Refresh();
    ASSERT_EQ(f.ActiveControl(), c.box);
    EXPECT_EQ(c.selected(w), all) << "shown again with the focus";
  }
}

// A list tabbed to with no entry highlighted shows its focus mark on the
// first entry, selecting none.
TEST_F(QtDisplayTest, AListTabbedToShowsItsFocusMark) {
  auto& display = Display();
  auto& f = FreshForm();
  auto* list = qobject_cast<QListWidget*>(display.WidgetOf(f.Kind_Lst));
  ASSERT_NE(list, nullptr);
  QWidget* window = ActiveWindowOf(f);
  ASSERT_NE(window, nullptr);
  QTest::mouseClick(display.WidgetOf(f.Wet_Chk), Qt::LeftButton);  // tab order: Wet_Chk 3, Kind_Lst 4
  display.Refresh();
  const QImage without = list->grab().toImage();
  QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
  display.Refresh();
  QApplication::processEvents();
  ASSERT_EQ(f.ActiveControl(), &f.Kind_Lst);
  EXPECT_EQ(f.Kind_Lst.ListIndex(), -1);
  EXPECT_EQ(list->currentRow(), 0);
  EXPECT_TRUE(list->selectedItems().isEmpty());
  EXPECT_NE(list->grab().toImage(), without) << "no focus mark";
  QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
  display.Refresh();
  EXPECT_EQ(list->currentRow(), -1) << "the mark stays after the focus left";
}

// An empty list that Tab comes to shows its focus mark too; an entry
// chosen where the focus mark stood shows chosen, and stays so when the
// focus goes on to the list it fills (Flowshift's coverage and item lists).
TEST_F(QtDisplayTest, AnEmptyListShowsTheFocusAndAChosenEntryStaysShown) {
  auto& display = Display();
  auto& f = FreshForm();
  auto* list = qobject_cast<QListWidget*>(display.WidgetOf(f.Kind_Lst));
  ASSERT_NE(list, nullptr);
  QWidget* window = ActiveWindowOf(f);
  ASSERT_NE(window, nullptr);

  f.Kind_Lst.Clear();
  QTest::mouseClick(display.WidgetOf(f.Wet_Chk), Qt::LeftButton);  // tab order: Wet_Chk 3, Kind_Lst 4
  display.Refresh();
  QApplication::processEvents();
  const QImage without = list->grab().toImage();
  QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
  display.Refresh();
  QApplication::processEvents();
  ASSERT_EQ(f.ActiveControl(), &f.Kind_Lst);
  EXPECT_NE(list->grab().toImage(), without) << "no focus mark on the empty list";

  for (const char* entry : {"one", "two"}) f.Kind_Lst.AddItem(entry);
  display.Refresh();
  ASSERT_EQ(list->currentRow(), 0);  // the focus mark, nothing chosen
  ASSERT_TRUE(list->selectedItems().isEmpty());
  f.Kind_Lst.SetListIndex(0);
  display.Refresh();
  EXPECT_TRUE(list->item(0)->isSelected()) << "the chosen entry is not shown chosen";
  QTest::mouseClick(display.WidgetOf(f.Wet_Chk), Qt::LeftButton);
  display.Refresh();
  ASSERT_NE(f.ActiveControl(), &f.Kind_Lst);
  EXPECT_TRUE(list->item(0)->isSelected()) << "the chosen entry is not shown chosen after the focus left";
  f.Kind_Lst.SetListIndex(-1);
  display.Refresh();
  EXPECT_TRUE(list->selectedItems().isEmpty());
}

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

// Options and check boxes are painted in their colour (the form's, by
// default) over their whole place: no band of another colour beside their
// caption.
TEST_F(QtDisplayTest, OptionsAndCheckBoxesArePaintedInTheirColour) {
  auto& display = Display();
  auto& f = FreshForm();
  OptionButton dry{&f, "Dry_Opt"};
  dry.SetCaption("Dry");
  dry.Move(300, 2400, 1500, 255);
  display.Refresh();
  const QColor face(192, 192, 192);
  for (Control* c : {static_cast<Control*>(&f.Wet_Chk), static_cast<Control*>(&dry)}) {
    SCOPED_TRACE(c->Name());
    QImage shown = display.WidgetOf(*c)->grab().toImage();
    // Beyond the caption, at the right end, and along the foot.
    for (int y = 0; y < shown.height(); ++y) EXPECT_EQ(QColor(shown.pixel(shown.width() - 2, y)), face) << y;
    for (int x = 0; x < shown.width(); x += 5) EXPECT_EQ(QColor(shown.pixel(x, shown.height() - 1)), face) << x;
  }
}

// A graphical button shows its picture.
TEST_F(QtDisplayTest, AGraphicalButtonShowsItsPicture) {
  auto& display = Display();
  auto& f = FreshForm();
  f.Go_Cmd.SetStyle(1);
  f.Go_Cmd.SetCaption("");
  f.Go_Cmd.SetPicture(PictureFromBytes(varnell::testing::FlatJpeg(16, 16, 0xFFFF00)));
  display.Refresh();
  auto* button = qobject_cast<QPushButton*>(display.WidgetOf(f.Go_Cmd));
  ASSERT_FALSE(button->icon().isNull());
  QColor middle = button->icon().pixmap(16, 16).toImage().pixelColor(8, 8);
  EXPECT_NEAR(middle.red(), 255, 8);
  EXPECT_NEAR(middle.green(), 255, 8);
  EXPECT_LE(middle.blue(), 8);
  // A standard button shows its caption only.
  EXPECT_TRUE(qobject_cast<QPushButton*>(display.WidgetOf(f.Off_Cmd))->icon().isNull());
}

// A click puts the caret where it lands in the text, and the keys typed
// then go there: after the text "100" a click at its end and "5" give
// "1005"; a click before its first character gives "5100".
TEST_F(QtDisplayTest, AClickPutsTheCaretWhereItLandsInTheText) {
  auto& display = Display();
  struct Case {
    bool atEnd;
    const char* text;
  } cases[] = {{true, "1005"}, {false, "5100"}};
  for (const Case& c : cases) {
    auto& f = FreshForm();
    f.Name_Txt.SetText("100");
    display.Refresh();
    auto* line = qobject_cast<QLineEdit*>(display.WidgetOf(f.Name_Txt));
    ASSERT_NE(line, nullptr);
    QPoint at(c.atEnd ? line->width() - 3 : 1, line->height() / 2);
    QTest::mouseClick(line, Qt::LeftButton, {}, at);
    QTest::keyClicks(line, "5");
    EXPECT_EQ(f.Name_Txt.Text(), c.text) << (c.atEnd ? "at the end" : "at the start");
  }
}

// Keys on the screen: Shift+Tab goes back in the tab order; Enter clicks the
// default button and Esc the cancel button from a text box; Ctrl+A selects
// the box's text so that what is typed next replaces it.
TEST_F(QtDisplayTest, KeysOnTheScreenMoveBackSelectAllAndAnswerTheButtons) {
  auto& display = Display();
  auto& f = FreshForm();
  f.Go_Cmd.SetDefault(true);
  f.Off_Cmd.SetEnabled(true);
  f.Off_Cmd.SetCancel(true);
  display.Refresh();
  QWidget* window = display.WindowOf(f);
  auto* line = qobject_cast<QLineEdit*>(display.WidgetOf(f.Name_Txt));
  ASSERT_NE(line, nullptr);

  // Tab order: Name_Txt 0, Go_Cmd 1, Off_Cmd 2, Wet_Chk 3.
  QTest::mouseClick(display.WidgetOf(f.Wet_Chk), Qt::LeftButton);
  display.Refresh();
  QTest::keyClick(window->focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
  display.Refresh();
  EXPECT_EQ(f.ActiveControl(), &f.Off_Cmd);
  EXPECT_EQ(window->focusWidget(), display.WidgetOf(f.Off_Cmd));
  QTest::keyClick(window->focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
  QTest::keyClick(window->focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
  display.Refresh();
  EXPECT_EQ(f.ActiveControl(), &f.Name_Txt);
  QTest::keyClick(window->focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);  // round to the last
  display.Refresh();
  EXPECT_EQ(f.ActiveControl(), &f.Notes_Rtb);

  // "3", Ctrl+A, "5" gives "5".
  f.Name_Txt.SetText("");
  QTest::mouseClick(line, Qt::LeftButton);
  QTest::keyClicks(line, "3");
  QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
  display.Refresh();
  EXPECT_EQ(line->selectedText(), "3");
  QTest::keyClicks(line, "5");
  EXPECT_EQ(f.Name_Txt.Text(), "5");

  f.log.clear();
  QTest::keyClick(line, Qt::Key_Return);
  QTest::keyClick(line, Qt::Key_Escape);
  EXPECT_EQ(f.log, (Log{"Go_Cmd.Click", "Off_Cmd.Click"}));
  EXPECT_EQ(f.Name_Txt.Text(), "5");
}

// A long text set into a narrow box shows its start, with the caret there,
// as the platform shows it; typing at the end still shows what is typed.
TEST_F(QtDisplayTest, ALongTextInANarrowBoxShowsItsStart) {
  auto& display = Display();
  auto& f = FreshForm();
  f.Name_Txt.SetText("29.3772032902468 kg per metre of road and year, rates depending on length");
  display.Refresh();
  auto* line = qobject_cast<QLineEdit*>(display.WidgetOf(f.Name_Txt));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->cursorPosition(), 0);
  EXPECT_FALSE(line->hasSelectedText());
  // The first character stands at the box's left edge: the view is not
  // scrolled to the end.
  EXPECT_LT(line->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(), line->width() / 4);
  QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(line->width() - 3, line->height() / 2));
  display.Refresh();
  EXPECT_GT(line->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(), line->width() / 2);
}

// The host's dataset browser comes to the screen in place of a file dialog:
// a double-click opens the workspace, a click chooses the coverage, OK.
TEST_F(QtDisplayTest, TheDatasetBrowserIsUsedOnTheScreen) {
  namespace fs = std::filesystem;
  const varnell::testing::TempFolder root("qt-browser");
  platform::workspace::Workspace::Create(root / "ws");
  platform::workspace::Coverage::Create(root / "ws" / "roads");
  fs::create_directories(root / "ws" / "More");
  platform::files::DriveMap map = platform::files::DriveMap::Empty();
  map.SetDrive('C', root);
  platform::files::SetDriveMap(map);
  auto& display = Display(QtDisplay::Role::Backend);
  const fs::path picture = fs::path(VARNELL_BIN_DIR).parent_path() / "snapshots" / "dataset-browser.png";
  fs::create_directories(picture.parent_path());
  std::vector<std::string> seen;
  QTimer::singleShot(0, [&] {
    auto& form = Forms::Get<platform::host::frmDatasetBrowser>();
    display.Refresh();
    auto* list = qobject_cast<QListWidget*>(display.WidgetOf(form.lstContents));
    if (!list || list->count() != 1) {
      ADD_FAILURE() << "the browser shows " << (list ? list->count() : -1) << " entries";
      form.Hide();
      return;
    }
    seen.push_back(form.txtFolder.Text());
    // The person's double-click on the workspace and click on the coverage
    // (the display maps mouse events on lists to these actions).
    UserActions person;
    person.ClickEntry(form.lstContents, 0);
    person.DoubleClick(form.lstContents);
    display.Refresh();
    seen.push_back(form.txtFolder.Text());
    for (int i = 0; i < form.lstContents.ListCount(); ++i) seen.push_back(form.lstContents.List(i));
    if (list->count() == 2)
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    EXPECT_TRUE(display.Snapshot(form, picture.string()));
    if (form.txtName.Text() != "roads") {
      ADD_FAILURE() << "the click chose \"" << form.txtName.Text() << "\"";
      person.Click(form.cmdCancel);
      return;
    }
    QTest::mouseClick(display.WidgetOf(form.cmdOK), Qt::LeftButton);
  });
  auto isCoverage = [](const platform::com::Ptr<platform::com::IDispatch>& name, const std::string& type) {
    auto dataset = name.As<platform::host::IDatasetName>();
    return type == "COVERAGE" && dataset && dataset->get_Type() == platform::host::kDatasetFeatureDataset;
  };
  auto names = platform::host::BrowseForDatasets({"Input coverage", "COVERAGE", false, "C:\\", isCoverage});
  EXPECT_EQ(seen, (std::vector<std::string>{"C:\\", "C:\\ws", "More  (folder)", "roads  (coverage)"}));
  ASSERT_EQ(names->Count(), 1);
  EXPECT_EQ(platform::host::NamePath(names->Item(1).ObjectValue()), "C:\\ws\\roads");
  Forms::DiscardAll();
  platform::files::SetDriveMap(platform::files::DriveMap());
}

// The browser's location box takes the focus with its path selected: a
// folder typed there and Enter open that folder.
TEST_F(QtDisplayTest, AFolderTypedIntoTheBrowsersLocationReplacesThePathShown) {
  namespace fs = std::filesystem;
  const varnell::testing::TempFolder root("qt-lookin");
  platform::workspace::Workspace::Create(root / "ws");
  platform::workspace::Coverage::Create(root / "ws" / "roads");
  fs::create_directories(root / "mine" / "deep");
  platform::files::DriveMap map = platform::files::DriveMap::Empty();
  map.SetDrive('W', root);
  platform::files::SetDriveMap(map);
  auto& display = Display(QtDisplay::Role::Backend);
  std::string opened, focused;
  ModalGuard guard;
  QTimer::singleShot(0, [&] {
    auto& form = Forms::Get<platform::host::frmDatasetBrowser>();
    display.Refresh();
    QWidget* window = display.WindowOf(form);
    focused = form.ActiveControl() ? form.ActiveControl()->Name() : "";
    QTest::keyClicks(window->focusWidget(), "W:\\ws");
    QTest::keyClick(window->focusWidget(), Qt::Key_Return);
    display.Refresh();
    opened = form.txtFolder.Text();
    QTest::mouseClick(display.WidgetOf(form.cmdCancel), Qt::LeftButton);
  });
  platform::host::BrowseForDatasets({"Input coverage", "COVERAGE", false, "W:\\mine\\deep", nullptr});
  EXPECT_EQ(focused, "txtFolder");
  EXPECT_EQ(opened, "W:\\ws");
  Forms::DiscardAll();
  platform::files::SetDriveMap(platform::files::DriveMap());
}

class Open_frm : public Form {
 public:
  Open_frm() : Form("Open_frm") {}
  CommonDialog cdlOpen{this, "cdlOpen"};
};

// The open dialog on the screen shows the drive paths the program works
// with (never the machine's folders), its file types by the program's own
// descriptions, and the files of the chosen type; a click on a file and
// OK give its drive path.
TEST_F(QtDisplayTest, TheOpenDialogShowsDrivePathsAndTheProgramsFileTypes) {
  namespace fs = std::filesystem;
  const varnell::testing::TempFolder root("qt-open");
  fs::create_directories(root / "w" / "runs");
  for (const char* name : {"a.vmac", "b.txt", "C.VMAC"}) std::ofstream(root / "w" / name) << "x";
  platform::files::DriveMap map = platform::files::DriveMap::Empty();
  map.SetDrive('C', root);
  platform::files::SetDriveMap(map);
  auto& display = Display(QtDisplay::Role::Backend);
  auto& owner = Forms::Get<Open_frm>();
  owner.cdlOpen.Filter = "Vmac files (*.vmac)| *.VMAC";
  owner.cdlOpen.InitDir = "C:\\w";
  owner.cdlOpen.Flags = cdlOFNFileMustExist;
  QStringList folders, files;
  QString type, title;
  ModalGuard guard;
  QTimer::singleShot(0, [&] {
    Form* form = Forms::Find("frmFileDialog");
    QWidget* dialog = form ? display.WindowOf(*form) : nullptr;
    if (!dialog) {
      ADD_FAILURE() << "no dialog";
      if (form) form->Hide();
      return;
    }
    display.Refresh();
    title = dialog->windowTitle();
    for (QTreeWidget* tree : dialog->findChildren<QTreeWidget*>())
      for (QTreeWidgetItemIterator it(tree); *it; ++it) folders << (*it)->text(0);
    for (QComboBox* combo : dialog->findChildren<QComboBox*>())
      if (combo->objectName() == "cboTypes") type = combo->currentText();
    auto* list = dialog->findChild<QListWidget*>("filFiles");
    for (int i = 0; list && i < list->count(); ++i) files << list->item(i)->text();
    if (list && list->count() > 0)
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    QTest::mouseClick(dialog->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
  });
  owner.cdlOpen.ShowOpen();
  EXPECT_EQ(title, "Open");
  EXPECT_EQ(folders, (QStringList{"C:\\", "w", "runs"}));
  EXPECT_EQ(type, "Vmac files (*.vmac)");
  EXPECT_EQ(files, (QStringList{"a.vmac", "C.VMAC"}));
  EXPECT_EQ(owner.cdlOpen.FileName(), "C:\\w\\a.vmac");
  Forms::DiscardAll();
  platform::files::SetDriveMap(platform::files::DriveMap());
}

// A person's clicks select in the browser as on the platform: a double-click
// opens the workspace with nothing selected, a click selects one coverage
// (also after another), Ctrl+click adds one, Shift+click a run; the name box
// names exactly the selection, and OK gives the tool what it names.
TEST_F(QtDisplayTest, TheDatasetBrowserSelectsWhatThePersonClicks) {
  namespace fs = std::filesystem;
  const varnell::testing::TempFolder root("qt-select");
  platform::workspace::Workspace::Create(root / "ws");
  for (const char* name : {"a", "b", "c"}) platform::workspace::Coverage::Create(root / "ws" / name);
  platform::files::DriveMap map = platform::files::DriveMap::Empty();
  map.SetDrive('C', root);
  platform::files::SetDriveMap(map);
  auto& display = Display(QtDisplay::Role::Backend);
  auto isCoverage = [](const platform::com::Ptr<platform::com::IDispatch>& name, const std::string& type) {
    auto dataset = name.As<platform::host::IDatasetName>();
    return type == "COVERAGE" && dataset && dataset->get_Type() == platform::host::kDatasetFeatureDataset;
  };
  struct Step {
    int row;                        // -1: the double-click on the workspace
    Qt::KeyboardModifiers keys;
    std::string name;               // the name box after it
    std::vector<int> selected;
  };
  struct Case {
    bool several;
    std::vector<Step> steps;
    std::vector<std::string> chosen;
  } cases[] = {
      {true,
       {{-1, {}, "", {}},
        {0, {}, "a", {0}},
        {1, {}, "b", {1}},  // a click without Ctrl: the one clicked alone
        {0, Qt::ControlModifier, "\"a\" \"b\"", {0, 1}},
        {2, Qt::ShiftModifier, "\"a\" \"b\" \"c\"", {0, 1, 2}},
        {1, Qt::ControlModifier, "\"a\" \"c\"", {0, 2}}},
       {"C:\\ws\\a", "C:\\ws\\c"}},
      // One dataset: Ctrl changes nothing, a click takes the place of the last.
      {false, {{-1, {}, "", {}}, {2, {}, "c", {2}}, {0, Qt::ControlModifier, "a", {0}}}, {"C:\\ws\\a"}},
      {true, {{-1, {}, "", {}}, {1, {}, "b", {1}}}, {"C:\\ws\\b"}},
  };
  for (const Case& c : cases) {
    QTimer::singleShot(0, [&] {
      auto& form = Forms::Get<platform::host::frmDatasetBrowser>();
      display.Refresh();
      auto* list = qobject_cast<QListWidget*>(display.WidgetOf(form.lstContents));
      for (const Step& step : c.steps) {
        const int row = step.row < 0 ? 0 : step.row;
        if (!list || row >= list->count()) {
          ADD_FAILURE() << "the browser shows no entry " << row;
          break;
        }
        const QPoint at = list->visualItemRect(list->item(row)).center();
        if (step.row < 0) {  // as the window system gives it: a click, the double-click and its release
          QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
          QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
          QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
        } else {
          QTest::mouseClick(list->viewport(), Qt::LeftButton, step.keys, at);
        }
        std::vector<int> selected;
        for (int i = 0; i < form.lstContents.ListCount(); ++i)
          if (form.lstContents.Selected(i)) selected.push_back(i);
        EXPECT_EQ(form.txtName.Text(), step.name) << "after a click on row " << step.row;
        EXPECT_EQ(selected, step.selected) << "after a click on row " << step.row;
      }
      EXPECT_EQ(form.txtFolder.Text(), "C:\\ws");
      QTest::mouseClick(display.WidgetOf(form.cmdOK), Qt::LeftButton);
      if (form.Visible()) form.Hide();
    });
    auto names = platform::host::BrowseForDatasets({"Input coverages", "COVERAGE", c.several, "C:\\", isCoverage});
    std::vector<std::string> chosen;
    for (int i = 1; i <= names->Count(); ++i) chosen.push_back(platform::host::NamePath(names->Item(i).ObjectValue()));
    EXPECT_EQ(chosen, c.chosen) << (c.several ? "several" : "one");
  }
  Forms::DiscardAll();
  platform::files::SetDriveMap(platform::files::DriveMap());
}

// A window whose Activate does long work (as the processing window runs a
// tool's commands there): shown from a person's click, it is on the screen,
// drawn, before the work starts, and what DoEvents shows meanwhile is drawn.
class Busy_frm : public Form {
 public:
  Busy_frm() : Form("Busy_frm") {
    SetCaption("Processing...");
    Move(0, 0, 4800, 1275);
    Message_Lbl.Move(120, 120, 4440, 255);
    Message_Lbl.SetCaption("Processing request...");
  }
  Label Message_Lbl{this, "Message_Lbl"};
  QtDisplay* display = nullptr;
  std::vector<std::string> seen;  // what the screen showed at each step of the work

 protected:
  void Form_Activate() override {
    Look();
    Message_Lbl.SetCaption("Processing: 50%");
    DoEvents();
    Look();
    Unload(*this);
  }

 private:
  void Look() {
    QWidget* window = display->WindowOf(*this);
    auto* label = qobject_cast<QLabel*>(display->WidgetOf(Message_Lbl));
    const bool shown = window && window->isVisible() && window->windowHandle() && window->windowHandle()->isExposed();
    seen.push_back(std::string(shown ? "shown" : "not shown") + ": " + (label ? label->text().toStdString() : ""));
  }
};

TEST_F(QtDisplayTest, AWindowShownFromAnEventIsDrawnWhileItsActivateWorks) {
  auto& display = Display(QtDisplay::Role::Backend);
  auto& f = FreshForm();
  std::vector<std::string> seen;
  f.Go_Cmd.Click = [&] {
    auto& busy = Forms::Get<Busy_frm>();
    busy.display = &display;
    busy.Show(vbModal);
    // Unloaded in its own Activate, it stays in memory until the click returns.
    seen = busy.seen;
  };
  QWidget* go = display.WidgetOf(f.Go_Cmd);
  ASSERT_NE(go, nullptr);
  QTest::mouseClick(go, Qt::LeftButton);
  EXPECT_EQ(seen, (std::vector<std::string>{"shown: Processing request...", "shown: Processing: 50%"}));
  EXPECT_FALSE(Forms::IsLoaded<Busy_frm>());
}

// A person resizes a window (the window manager's resize, a spontaneous
// event): the form takes the size and its Resize code runs, and the size
// stands when the screen is brought up to date again.
class Sizable_frm : public Form {
 public:
  Sizable_frm() : Form("Sizable_frm") {
    SetCaption("Results");
    Move(0, 0, 4800, 3600);
    Rows_Grd.Move(120, 120, 4440, 2700);
  }
  MSFlexGrid Rows_Grd{this, "Rows_Grd"};

 protected:
  // The grid fills the form less 120 twips each side, as the results forms' own code does.
  void Form_Resize() override { Rows_Grd.Move(120, 120, ScaleWidth() - 240, ScaleHeight() - 240); }
};

TEST_F(QtDisplayTest, AWindowResizedByAPersonKeepsItsSizeAndRunsTheFormsResize) {
  auto& display = Display();
  Forms::DiscardAll();
  auto& f = Forms::Get<Sizable_frm>();
  f.Show();
  display.Refresh();
  QWidget* window = display.WindowOf(f);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  // 4800 x 3600 twips less the borders and caption bar: 312 x 209 pixels.
  ASSERT_EQ(window->size(), QSize(312, 209));
  window->windowHandle()->resize(412, 309);
  QTRY_COMPARE_WITH_TIMEOUT(f.Width(), 6300.0, 2000);  // 412 x 15 + 120
  EXPECT_EQ(f.Height(), 5100.0);                       // 309 x 15 + 465
  // The grid follows the scale size, which is the window's client area (the
  // outer size less 120 across and 465 down): (6300 - 120) - 240 by
  // (5100 - 465) - 240.
  EXPECT_EQ(f.Rows_Grd.Width(), 5940.0);
  EXPECT_EQ(f.Rows_Grd.Height(), 4395.0);
  display.Refresh();
  QTest::qWait(150);
  display.Refresh();
  EXPECT_EQ(window->size(), QSize(412, 309));
  EXPECT_EQ(display.WidgetOf(f.Rows_Grd)->size(), QSize(396, 293));
}

// A window whose form lays its controls out again may be made larger by a
// person, never smaller than its layout; a window whose form has no layout
// of its own keeps its size, so its controls never stand in empty space or
// are cut off.
TEST_F(QtDisplayTest, OnlyAFormThatLaysItselfOutIsResizedAndNeverBelowItsLayout) {
  auto& display = Display();
  struct Case {
    const char* name;
    std::function<Form&()> show;
    QSize asked, kept;  // the size the person drags to, the client size that stands
  };
  const Case cases[] = {
      {"laid out, made smaller", [&]() -> Form& { return Forms::Get<Sizable_frm>(); }, {200, 150}, {312, 209}},
      {"laid out, made larger", [&]() -> Form& { return Forms::Get<Sizable_frm>(); }, {412, 309}, {412, 309}},
      {"no layout, made larger", [&]() -> Form& { return Forms::Get<Tq_frm>(); }, {500, 400}, {392, 269}},
      {"no layout, made smaller", [&]() -> Form& { return Forms::Get<Tq_frm>(); }, {200, 150}, {392, 269}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Forms::DiscardAll();
    Form& f = c.show();
    f.Show();
    display.Refresh();
    QWidget* window = display.WindowOf(f);
    ASSERT_TRUE(window && QTest::qWaitForWindowExposed(window));
    window->windowHandle()->resize(c.asked);
    QTest::qWait(200);
    display.Refresh();
    QTest::qWait(100);
    display.Refresh();
    EXPECT_EQ(window->size(), c.kept);
    EXPECT_EQ(display.ToPixels(f.Width() - 2 * Form::kBorderTwips), c.kept.width());
    EXPECT_EQ(display.ToPixels(f.Height() - 2 * Form::kBorderTwips - Form::kCaptionTwips), c.kept.height());
  }
}

// The focused button, browse button (a graphical one) and option draw their
// focus frame: each looks otherwise with the focus than without.
class Focus_frm : public Form {
 public:
  Focus_frm() : Form("Focus_frm") {
    SetCaption("Focus");
    Move(0, 0, 4800, 2400);
    Name_Txt.Move(120, 120, 2400, 315);
    Name_Txt.SetTabIndex(0);
    Run_Cmd.Move(120, 600, 1215, 375);
    Run_Cmd.SetCaption("Run");
    Run_Cmd.SetTabIndex(1);
    Browse_Cmd.Move(2640, 120, 375, 315);
    Browse_Cmd.SetStyle(1);
    Browse_Cmd.SetTabIndex(2);
    Kind_Opt.Move(120, 1140, 2400, 255);
    Kind_Opt.SetCaption("Attributes only");
    Kind_Opt.SetTabIndex(3);
  }
  TextBox Name_Txt{this, "Name_Txt"};
  CommandButton Run_Cmd{this, "Run_Cmd"};
  CommandButton Browse_Cmd{this, "Browse_Cmd"};
  OptionButton Kind_Opt{this, "Kind_Opt"};
};

TEST_F(QtDisplayTest, TheFocusedButtonOrOptionDrawsItsFocusFrame) {
  auto& display = Display();
  Forms::DiscardAll();
  auto& f = Forms::Get<Focus_frm>();
  f.Show();
  display.Refresh();
  QWidget* window = ActiveWindowOf(f);
  ASSERT_NE(window, nullptr);
  UserActions person;
  for (Control* c : std::initializer_list<Control*>{&f.Run_Cmd, &f.Browse_Cmd, &f.Kind_Opt}) {
    QWidget* w = display.WidgetOf(*c);
    ASSERT_NE(w, nullptr);
    person.Focus(f.Name_Txt);
    display.Refresh();
    QApplication::processEvents();
    const QImage without = w->grab().toImage();
    person.Focus(*c);
    display.Refresh();
    QApplication::processEvents();
    ASSERT_EQ(window->focusWidget(), w) << c->Name();
    const QImage with = w->grab().toImage();
    EXPECT_NE(with, without) << c->Name() << " looks the same with the focus";
  }
}

// A dialog that disables its caller while it is open; its way out (a
// Cancel button, a Close button, the cancel button of another caption, or
// none) enables the caller again.
class Leave_frm : public Form {
 public:
  Leave_frm() : Form("Leave_frm") {
    Move(0, 0, 4500, 2400);
    Out_Cmd.Move(2400, 1200, 1215, 375);
    Other_Cmd.Move(120, 1200, 1215, 375);
    Other_Cmd.SetCaption("Cancel");  // a page put aside: never the way out
    Other_Cmd.SetLeft(-10000);
    Other_Cmd.Click = [] { ADD_FAILURE() << "the page put aside was clicked"; };
    Out_Cmd.Click = [this] {
      left = true;
      if (Form* caller = Forms::Find("Tq_frm")) caller->SetEnabled(true);
      Unload(*this);
    };
  }
  CommandButton Out_Cmd{this, "Out_Cmd"};
  CommandButton Other_Cmd{this, "Other_Cmd"};
  bool left = false;
};

// Closing a window by its close box does what its Cancel (or Close) button
// does, so a caller it disabled is usable again; a form without such a
// button is unloaded.
TEST_F(QtDisplayTest, TheCloseBoxDoesWhatTheCancelButtonDoes) {
  auto& display = Display();
  struct Case {
    const char* caption;
    bool cancel;     // the cancel button (Esc)
    bool leaves;     // the close box clicks it
  } cases[] = {{"Cancel", false, true}, {"&Close", false, true}, {"Stop", true, true}, {"OK", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    auto& caller = FreshForm();
    caller.SetEnabled(false);
    auto& dialog = Forms::Get<Leave_frm>();
    dialog.Out_Cmd.SetCaption(c.caption);
    dialog.Out_Cmd.SetCancel(c.cancel);
    dialog.Show();
    display.Refresh();
    QWidget* window = display.WindowOf(dialog);
    ASSERT_TRUE(window && QTest::qWaitForWindowExposed(window));
    window->close();  // the close box
    display.Refresh();
    EXPECT_FALSE(Forms::IsLoaded<Leave_frm>());
    EXPECT_EQ(caller.Enabled(), c.leaves);
    EXPECT_FALSE(display.WindowOf(caller)->isEnabled() && !c.leaves);
    Forms::DiscardAll();
  }
}

TEST_F(QtDisplayTest, MessageBoxIsAnsweredOnTheScreen) {
  Display(QtDisplay::Role::Backend);
  QString text;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    text = box->text();
    QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
  });
  EXPECT_EQ(MsgBox("Overwrite the results?", vbYesNo + vbQuestion, "Flow"), vbNo);
  EXPECT_EQ(text, "Overwrite the results?");
}

// An error that no handler of the program takes reaches the person at the
// screen as a box titled with the program's title, and the program goes on:
// the next click runs its handler.
TEST_F(QtDisplayTest, AnUnexpectedErrorFromAClickIsShownInABox) {
  auto& display = Display(QtDisplay::Role::Backend);
  const std::string title = App().Title;
  App().Title = "Tributa";
  struct Case {
    const char* name;
    std::function<void()> raise;
    QString expected;
  };
  const Case cases[] = {
      {"run-time error", [] { platform::rt::Raise(platform::rt::kTypeMismatch); }, "Run-time error 13:\nType mismatch"},
      {"error of a library", [] { throw platform::workspace::WorkspaceError("roads.aat: bad count"); },
       "roads.aat: bad count"},
      {"error of the standard library", [] { (void)std::string("ab").at(5); }, ""},
      {"not an exception", [] { throw 7; }, "An unexpected error occurred."},
  };
  for (const Case& c : cases) {
    auto& f = FreshForm();
    f.Go_Cmd.Click = c.raise;
    QString boxTitle, text;
    int boxes = 0;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      ++boxes;
      boxTitle = box->windowTitle();
      text = box->text();
      QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    answer.start(10);
    QTest::mouseClick(display.WidgetOf(f.Go_Cmd), Qt::LeftButton);
    answer.stop();
    EXPECT_EQ(boxes, 1) << c.name;
    EXPECT_EQ(boxTitle, "Tributa") << c.name;
    if (!c.expected.isEmpty()) EXPECT_EQ(text, c.expected) << c.name;
    else EXPECT_FALSE(text.isEmpty()) << c.name;  // the library's own words
    f.Go_Cmd.Click = [&f] { f.log.push_back("Go_Cmd.Click"); };
    QTest::mouseClick(display.WidgetOf(f.Go_Cmd), Qt::LeftButton);
    ASSERT_FALSE(f.log.empty()) << c.name;
    EXPECT_EQ(f.log.back(), "Go_Cmd.Click") << c.name;
  }
  App().Title = title;
}

}  // namespace
}  // namespace platform::ui::qt
