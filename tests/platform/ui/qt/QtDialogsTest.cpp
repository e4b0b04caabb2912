// The dialogs on the screen: the dataset browser, the open dialog and the
// message box.

#include <fstream>

#include "NewDatasets.h"
#include "QtDisplayFixture.h"

using varnell::testing::NewCoverage;

namespace platform::ui::qt {
namespace {

// The host's dataset browser comes to the screen in place of a file dialog:
// a double-click opens the workspace, a click chooses the coverage, OK.
TEST_F(QtDisplayTest, TheDatasetBrowserIsUsedOnTheScreen) {
  namespace fs = std::filesystem;
  const varnell::testing::TempFolder root("qt-browser");
  platform::workspace::Workspace::Create(root / "ws");
  NewCoverage(root / "ws" / "roads");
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
    const std::string png = display.Snapshot(form);
    EXPECT_FALSE(png.empty());
    std::ofstream(picture, std::ios::binary | std::ios::trunc) << png;  // the test's own picture, for a person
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
  NewCoverage(root / "ws" / "roads");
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
  for (const char* name : {"a", "b", "c"}) NewCoverage(root / "ws" / name);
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
