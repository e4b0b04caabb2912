// The folder, file, drive and check-box lists on the screen.

#include "QtDisplayFixture.h"
#include <QDeadlineTimer>

namespace platform::ui::qt {
namespace {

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
  // A drop-down entry is clicked once its list shows. The list opens at the
  // press; the click on the entry is repeated until the list closes, since a
  // combo's list may pass over a release that comes too soon after it opened
  // (a busy machine decides when that is).
  auto pick = [&](Control& control, const char* entry) {
    QTest::mouseClick(display.WidgetOf(control), Qt::LeftButton);
    QWidget* popup = QApplication::activePopupWidget();
    if (!popup || !QTest::qWaitForWindowExposed(popup->windowHandle())) return false;
    auto* view = popup->findChild<QAbstractItemView*>();
    if (!view) return false;
    const auto found = view->model()->match(view->model()->index(0, 0), Qt::DisplayRole, entry, 1, Qt::MatchExactly);
    if (found.isEmpty()) return false;
    QDeadlineTimer deadline(10000);
    while (popup->isVisible() && !deadline.hasExpired()) {
      QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(found.front()).center());
      QTest::qWait(100);
    }
    display.Refresh();
    return !popup->isVisible();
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

}  // namespace
}  // namespace platform::ui::qt
