// The display backend: forms as widgets where the model puts them, pictures
// of forms, and a person's clicks and keys on the widgets raising the same
// events as the scripted user's.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <set>
#include <sstream>

#include "JpegFiles.h"
#include "platform/ui/Ui.h"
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
    for (Control* c : Controls()) Watch(*c);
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
  std::unique_ptr<QtDisplay> display_;
};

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
  EXPECT_EQ(grid->columnWidth(0), 40);  // 600 twips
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

}  // namespace
}  // namespace platform::ui::qt

// Qt's application object lives for the whole run and goes before exit.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
