// The display backend: forms as widgets where the model puts them, pictures
// of forms, and a person's clicks and keys on the widgets raising the same
// events as the scripted user's.

#include "QtDisplayFixture.h"
#include "TempFolder.h"
#include "platform/workspace/AtomicFile.h"

namespace platform::ui::qt {
namespace {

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
  // Without a picture writer, the program saves no pictures.
  std::istringstream unsaved("snapshot Tq_frm " + file.string() + "\n");
  EXPECT_EQ(player.Play(unsaved), 1);
  EXPECT_FALSE(std::filesystem::exists(file));
  player.SetPictureWriter(platform::workspace::WriteFileOfNoDataset);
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
  // The picture goes through a text file's door: never into a dataset or an
  // info folder, never over a read-only file (whoever the user is); each is
  // refused, named, and left as it was.
  varnell::testing::TempFolder ws{"snapshot"};
  const std::filesystem::path cover = ws.Path() / "roads";
  std::filesystem::create_directories(cover);
  std::filesystem::create_directories(ws.Path() / "info");
  for (const char* name : {"tic.tdf", "bnd.tdf"}) std::ofstream(cover / name) << "kept";
  std::ofstream(ws.Path() / "info" / "arc.dir") << "kept";
  std::ofstream(ws.Path() / "kept.png") << "kept";
  const auto readOnly = std::filesystem::perms::owner_read | std::filesystem::perms::group_read;
  std::filesystem::permissions(cover / "tic.tdf", readOnly);
  std::filesystem::permissions(ws.Path() / "kept.png", readOnly);
  for (const std::filesystem::path& target :
       {cover / "tic.tdf", cover / "bnd.tdf", ws.Path() / "info" / "arc.dir", ws.Path() / "kept.png"}) {
    std::ostringstream told, refused;
    SessionPlayer doorPlayer(told, refused);
    doorPlayer.SetPictureWriter(platform::workspace::WriteFileOfNoDataset);
    std::istringstream over("snapshot Tq_frm " + target.string() + "\n");
    EXPECT_EQ(doorPlayer.Play(over), 1) << target << ": " << refused.str();
    EXPECT_NE(refused.str().find(target.filename().string()), std::string::npos) << refused.str();
    std::ifstream kept(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept") << target;
  }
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

  // A locked box (a total shown) looks read, on the button face, not like a
  // white field to fill; unlocked it is white again.
  f.Name_Txt.SetLocked(true);
  display.Refresh();
  EXPECT_EQ(display.WidgetOf(f.Name_Txt)->palette().color(QPalette::Base), buttonFace);
  QImage box = display.WidgetOf(f.Name_Txt)->grab().toImage();
  EXPECT_EQ(QColor(box.pixel(box.width() / 2, box.height() / 2)), buttonFace);
  f.Name_Txt.SetLocked(false);
  display.Refresh();
  EXPECT_EQ(display.WidgetOf(f.Name_Txt)->palette().color(QPalette::Base), white);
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

}  // namespace
}  // namespace platform::ui::qt

namespace platform::ui::qt {
namespace {

// A form that opens with a default in its first box (the road width's "3")
// shows it selected, so that what a person types replaces it.
class Default_frm : public Form {
 public:
  Default_frm() : Form("Default_frm") {
    SetCaption("Default");
    Move(0, 0, 4800, 1800);
    Width_Txt.Move(120, 120, 1215, 315);
    Width_Txt.SetText("3");
    Ok_Cmd.Move(120, 600, 1215, 375);
    Ok_Cmd.SetCaption("OK");
  }
  TextBox Width_Txt{this, "Width_Txt"};
  CommandButton Ok_Cmd{this, "Ok_Cmd"};
};

TEST_F(QtDisplayTest, TypingIntoTheBoxAFormOpensWithReplacesItsDefault) {
  auto& display = Display();
  Forms::DiscardAll();
  auto& f = Forms::Get<Default_frm>();
  f.Show();
  display.Refresh();
  QWidget* window = ActiveWindowOf(f);
  ASSERT_NE(window, nullptr);
  auto* line = qobject_cast<QLineEdit*>(display.WidgetOf(f.Width_Txt));
  ASSERT_NE(line, nullptr);
  ASSERT_EQ(window->focusWidget(), line);
  EXPECT_EQ(line->selectedText(), "3");
  QTest::keyClicks(line, "4,5");
  EXPECT_EQ(f.Width_Txt.Text(), "4,5");
}

}  // namespace
}  // namespace platform::ui::qt

namespace platform::ui::qt {
namespace {

// The default button (Enter's) shows whether it has the focus: focused, it
// looks otherwise than when the focus is in a box of its form.
TEST_F(QtDisplayTest, AFocusedDefaultButtonLooksFocused) {
  auto& display = Display();
  Forms::DiscardAll();
  auto& f = Forms::Get<Default_frm>();
  f.Ok_Cmd.SetDefault(true);
  f.Show();
  display.Refresh();
  QWidget* window = ActiveWindowOf(f);
  ASSERT_NE(window, nullptr);
  QWidget* button = display.WidgetOf(f.Ok_Cmd);
  UserActions person;
  person.Focus(f.Width_Txt);
  display.Refresh();
  QApplication::processEvents();
  const QImage without = button->grab().toImage();
  person.Focus(f.Ok_Cmd);
  display.Refresh();
  QApplication::processEvents();
  ASSERT_EQ(window->focusWidget(), button);
  EXPECT_NE(button->grab().toImage(), without);
}

}  // namespace
}  // namespace platform::ui::qt
