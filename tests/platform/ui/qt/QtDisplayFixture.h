/*
 * Gives the display tests a shared form, a dialog guard and a fixture. Tq_frm holds one control of
 * each kind, placed in twips, and writes each control's events to its log. QtDisplayTest::Display
 * builds the QtDisplay that turns forms into widgets, and FreshForm shows a new Tq_frm with its
 * log emptied. ActiveWindowOf is used before real key presses. A ModalGuard made before a blocking
 * dialog call lets a stuck test fail instead of hang.
 */
#pragma once
// The display tests' fixture: a form of every kind of control, a guard
// against a dialog left open, and a display made for each test.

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

// A 6000 x 4500 twip form. Tab indices 0 to 7 put Name_Txt first, so it takes the focus when the
// form is shown. Off_Cmd starts disabled, so a tab past Go_Cmd lands on Wet_Chk.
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
    // "&&" is a literal ampersand; the label's widget shows "Name & place".
    Name_Lbl.SetCaption("&Name && place");
    Name_Lbl.Move(300, 150, 1500, 255);
    Hidden_Lbl.SetVisible(false);
    Hidden_Lbl.Move(3000, 150, 900, 255);
    Box_Frame.SetCaption("Kind");
    Box_Frame.Move(1500, 1200, 3000, 1500);
    // After SetContainer, Move is relative to the frame: 150, 300 twips is 10, 20 pixels inside
    // Box_Frame's widget.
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
    // Hidden as a menu bar entry, so Edit only appears through PopupMenu. Copy and Paste are its
    // items, and Paste is offered disabled.
    mnuEdit.SetVisible(false);
    mnuEdit.SetCaption("Edit");
    mnuCopy.SetParentMenu(&mnuEdit);
    mnuCopy.SetCaption("&Copy");
    mnuPaste.SetParentMenu(&mnuEdit);
    mnuPaste.SetCaption("Paste");
    mnuPaste.SetEnabled(false);
    // Watch runs first. Notes_Rtb.MouseUp is then reassigned, so its own handler replaces Watch's;
    // it logs the same text and pops up mnuEdit on a right button.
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
  // Each handler captures the control's name by copy and the form through this. Entries read
  // "Name.Event args"; Validate leaves its bool as it is.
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
  // One shot from construction, default 10 s. If a modal widget is still active at timeout, it is
  // closed so the blocking call returns and the test goes on to its expectations. The guard must
  // live across that call, since the QTimer stops with it.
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
  // Forms are discarded before the display they were shown on is destroyed.
  void TearDown() override {
    Forms::DiscardAll();
    display_.reset();
  }
  // Replaces any earlier display. The 15 is twips per pixel: a 6000 twip form less 2 x 60 twips of
  // border gives 5880 / 15 = 392 pixels across.
  QtDisplay& Display(QtDisplay::Role role = QtDisplay::Role::DisplayOnly) {
    display_ = std::make_unique<QtDisplay>(role, 15);
    return *display_;
  }
  // A fresh form on the screen, its log started empty.
  Tq_frm& FreshForm() {
    // Discarding first makes Forms::Get build a new Tq_frm, so neither state nor log carries over
    // from an earlier case.
    Forms::DiscardAll();
    auto& f = Forms::Get<Tq_frm>();
    f.Show();
    // These handlers replace or add to Watch's with richer entries: the text after each change,
    // the list index, the grid's row and column. They capture f by reference.
    f.Name_Txt.Change = [&f] { f.log.push_back("Name_Txt.Change " + f.Name_Txt.Text()); };
    f.Kind_Lst.Click = [&f] { f.log.push_back("Kind_Lst.Click " + std::to_string(f.Kind_Lst.ListIndex())); };
    f.Cells_Grd.EnterCell = [&f] {
      f.log.push_back("Cells_Grd.EnterCell " + std::to_string(f.Cells_Grd.Row()) + " " + std::to_string(f.Cells_Grd.Col()));
    };
    f.Cells_Grd.LeaveCell = [&f] { f.log.push_back("Cells_Grd.LeaveCell"); };
    if (display_) display_->Refresh();
    // Cleared after Show and Refresh, so focus events from showing the form are not in the log a
    // test compares.
    f.log.clear();
    return f;
  }
  // The form's window shown and made the active window, so that keys reach
  // it; null when it does not come to the screen.
  QWidget* ActiveWindowOf(Form& f) {
    // Null when there is no display or window, or when the window is not exposed or not made
    // active within QTest's wait.
    QWidget* window = display_ ? display_->WindowOf(f) : nullptr;
    if (!window || !QTest::qWaitForWindowExposed(window)) return nullptr;
    window->activateWindow();
    return QTest::qWaitForWindowActive(window) ? window : nullptr;
  }
  std::unique_ptr<QtDisplay> display_;
};

}  // namespace
}  // namespace platform::ui::qt
