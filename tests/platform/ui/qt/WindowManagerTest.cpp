// Windows as a window manager stacks and destroys them: a form brought to
// the front is in front of the other windows, and a window that goes away by
// any means ends as its Cancel does. The stacking test needs a window
// manager (the test platform_ui_qt_wm_tests starts one); without one it is
// skipped, unless EXPECT_WINDOW_MANAGER is set.

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <xcb/xcb.h>

#include "platform/ui/Ui.h"
#include "platform/ui/qt/QtDisplay.h"

namespace platform::ui::qt {
namespace {

xcb_connection_t* XConnection() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

xcb_window_t RootWindow() {
  return xcb_setup_roots_iterator(xcb_get_setup(XConnection())).data->root;
}

// The windows a property of the root window names (WINDOW or ATOM list).
std::vector<xcb_window_t> RootWindows(const char* property) {
  xcb_connection_t* c = XConnection();
  auto atomCookie = xcb_intern_atom(c, 1, static_cast<uint16_t>(std::char_traits<char>::length(property)), property);
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(xcb_intern_atom_reply(c, atomCookie, nullptr),
                                                                       &std::free);
  if (!atom || atom->atom == XCB_ATOM_NONE) return {};
  auto cookie = xcb_get_property(c, 0, RootWindow(), atom->atom, XCB_ATOM_WINDOW, 0, 4096);
  std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(xcb_get_property_reply(c, cookie, nullptr),
                                                                        &std::free);
  if (!reply || reply->format != 32) return {};
  const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
  return std::vector<xcb_window_t>(ids, ids + xcb_get_property_value_length(reply.get()) / 4);
}

bool WindowManagerRuns() { return XConnection() && !RootWindows("_NET_SUPPORTING_WM_CHECK").empty(); }

// Waits, handling events, until the condition holds or five seconds pass.
bool WaitFor(const std::function<bool()>& holds) {
  for (int i = 0; i < 250; ++i) {
    if (holds()) return true;
    QTest::qWait(20);
  }
  return holds();
}

// Destroys a window as another program can (xdotool windowclose does this).
void DestroyFromOutside(QWidget* window) {
  xcb_destroy_window(XConnection(), static_cast<xcb_window_t>(window->winId()));
  xcb_flush(XConnection());
}

class Wm_Menu : public Form {
 public:
  Wm_Menu() : Form("Wm_Menu") {
    SetCaption("Menu");
    Move(0, 0, 6000, 4500);
    Go_Cmd.SetCaption("Go");
    Go_Cmd.Move(300, 300, 1215, 375);
  }
  CommandButton Go_Cmd{this, "Go_Cmd"};
};

class Wm_Page1 : public Form {
 public:
  Wm_Page1() : Form("Wm_Page1") {
    SetCaption("Page 1");
    Move(0, 0, 7000, 5000);
  }
};

class Wm_Page2 : public Form {
 public:
  Wm_Page2() : Form("Wm_Page2") {
    SetCaption("Page 2");
    Move(0, 0, 5000, 3000);
  }
};

// A dialog whose Cancel gives its caller back its input.
class Wm_Dialog : public Form {
 public:
  Wm_Dialog() : Form("Wm_Dialog") {
    SetCaption("Copy");
    Move(0, 0, 4500, 2400);
    Cancel_Cmd.SetCaption("Cancel");
    Cancel_Cmd.Move(2400, 1200, 1215, 375);
    Cancel_Cmd.Click = [this] {
      cancelled = true;
      if (Form* caller = Forms::Find("Wm_Menu")) caller->SetEnabled(true);
      Unload(*this);
    };
  }
  CommandButton Cancel_Cmd{this, "Cancel_Cmd"};
  static inline bool cancelled = false;
};

class WindowManagerTest : public ::testing::Test {
 protected:
  void TearDown() override {
    Forms::DiscardAll();
    display_.reset();
  }
  QtDisplay& Display(QtDisplay::Role role) {
    display_ = std::make_unique<QtDisplay>(role, 15);
    return *display_;
  }
  std::unique_ptr<QtDisplay> display_;
};

// The road wizard's way back to the menu: page 2 goes, the menu is enabled
// and brought to the front, while page 1 (disabled) stays shown. On the
// screen the menu is then over page 1 and is the active window, so a click
// lands on it and not on the dead page.
TEST_F(WindowManagerTest, AFormBroughtToTheFrontIsInFrontOfTheOtherWindows) {
  if (!WindowManagerRuns()) {
    if (std::getenv("EXPECT_WINDOW_MANAGER")) FAIL() << "no window manager runs on this display";
    GTEST_SKIP() << "no window manager on this display";
  }
  auto& display = Display(QtDisplay::Role::DisplayOnly);
  auto& menu = Forms::Get<Wm_Menu>();
  auto& page1 = Forms::Get<Wm_Page1>();
  auto& page2 = Forms::Get<Wm_Page2>();
  menu.Show();
  menu.SetEnabled(false);
  page1.Show();
  display.Refresh();
  page1.SetEnabled(false);
  page2.Show();
  display.Refresh();
  for (Form* f : std::initializer_list<Form*>{&menu, &page1, &page2})
    ASSERT_TRUE(QTest::qWaitForWindowExposed(display.WindowOf(*f))) << f->Name();
  auto idOf = [&](Form& f) { return static_cast<xcb_window_t>(display.WindowOf(f)->winId()); };
  auto place = [&](Form& f) {
    const std::vector<xcb_window_t> stack = RootWindows("_NET_CLIENT_LIST_STACKING");
    return std::find(stack.begin(), stack.end(), idOf(f)) - stack.begin();
  };
  ASSERT_TRUE(WaitFor([&] { return place(page2) > place(page1) && place(page1) > place(menu); }));

  Unload(page2);
  menu.SetEnabled(true);
  menu.ZOrder(vbBringToFront);
  display.Refresh();
  auto active = [&] {
    const std::vector<xcb_window_t> shown = RootWindows("_NET_ACTIVE_WINDOW");
    return shown.empty() ? xcb_window_t{0} : shown.front();
  };
  EXPECT_TRUE(WaitFor([&] { return place(menu) > place(page1) && active() == idOf(menu); }))
      << "menu at " << place(menu) << ", page 1 at " << place(page1);
}

// A dialog destroyed by another program (not closed: its window is gone)
// ends as its Cancel does, so its caller takes input again; modal or not.
// A box of the program's own ends as Esc ends it.
TEST_F(WindowManagerTest, AWindowDestroyedFromOutsideEndsAsItsCancelDoes) {
  auto& display = Display(QtDisplay::Role::Backend);
  for (bool modal : {false, true}) {
    SCOPED_TRACE(modal ? "modal" : "modeless");
    Wm_Dialog::cancelled = false;
    auto& caller = Forms::Get<Wm_Menu>();
    caller.Show();
    caller.SetEnabled(false);
    auto& dialog = Forms::Get<Wm_Dialog>();
    if (modal) {
      QTimer::singleShot(0, [&] {
        QWidget* window = display.WindowOf(dialog);
        if (window && QTest::qWaitForWindowExposed(window)) DestroyFromOutside(window);
      });
      // Fails rather than waits for ever when the dialog stays.
      QTimer guard;
      guard.setSingleShot(true);
      QObject::connect(&guard, &QTimer::timeout, [] {
        ADD_FAILURE() << "the dialog stayed after its window was destroyed";
        if (Form* open = Forms::Find("Wm_Dialog")) Unload(*open);
      });
      guard.start(10000);
      dialog.Show(vbModal);  // returns once the dialog is gone
    } else {
      dialog.Show();
      display.Refresh();
      QWidget* window = display.WindowOf(dialog);
      ASSERT_TRUE(window && QTest::qWaitForWindowExposed(window));
      DestroyFromOutside(window);
      EXPECT_TRUE(WaitFor([] { return !Forms::IsLoaded<Wm_Dialog>(); }));
    }
    EXPECT_TRUE(Wm_Dialog::cancelled);
    EXPECT_FALSE(Forms::IsLoaded<Wm_Dialog>());
    EXPECT_TRUE(caller.Enabled());
    Forms::DiscardAll();
    display.Refresh();
  }

  QTimer destroyer;
  QObject::connect(&destroyer, &QTimer::timeout, [] {
    if (QWidget* box = QApplication::activeModalWidget(); box && box->isVisible()) DestroyFromOutside(box);
  });
  destroyer.start(300);
  EXPECT_EQ(MsgBox("Replace the table?", vbYesNo + vbQuestion, "Flow"), vbNo);
  EXPECT_EQ(MsgBox("Stop the run?", vbOKCancel, "Flow"), vbCancel);
}

// The window a window is kept above (its WM_TRANSIENT_FOR), or 0.
xcb_window_t TransientFor(QWidget* window) {
  xcb_connection_t* c = XConnection();
  auto cookie = xcb_get_property(c, 0, static_cast<xcb_window_t>(window->winId()), XCB_ATOM_WM_TRANSIENT_FOR,
                                 XCB_ATOM_WINDOW, 0, 1);
  std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(xcb_get_property_reply(c, cookie, nullptr),
                                                                        &std::free);
  if (!reply || xcb_get_property_value_length(reply.get()) < 4) return 0;
  return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

// Asks the window manager to raise a window, as a click on it does.
void RaiseFromOutside(QWidget* window) {
  const uint32_t above = XCB_STACK_MODE_ABOVE;
  xcb_configure_window(XConnection(), static_cast<xcb_window_t>(window->winId()), XCB_CONFIG_WINDOW_STACK_MODE, &above);
  xcb_flush(XConnection());
}

class Wm_Modal : public Form {
 public:
  Wm_Modal() : Form("Wm_Modal") {
    SetCaption("Select a climate file");
    Move(0, 0, 4500, 3000);
    Cancel_Cmd.SetCaption("Cancel");
    Cancel_Cmd.Move(2400, 1800, 1215, 375);
    Cancel_Cmd.Click = [this] { Unload(*this); };
  }
  CommandButton Cancel_Cmd{this, "Cancel_Cmd"};
};

// Every kind of modal window the programs show (a form shown modally by its
// owner or over the window in front, a message box, the open dialog) is kept
// above the window it blocks, which is drawn disabled while it is open, and
// stays above when a person clicks that window (the window manager raises
// it); the window takes input again once it is gone.
TEST_F(WindowManagerTest, AModalWindowStaysAboveTheWindowItBlocksWhichIsDrawnDisabled) {
  if (!WindowManagerRuns()) {
    if (std::getenv("EXPECT_WINDOW_MANAGER")) FAIL() << "no window manager runs on this display";
    GTEST_SKIP() << "no window manager on this display";
  }
  auto& display = Display(QtDisplay::Role::Backend);
  auto& page = Forms::Get<Wm_Page1>();
  page.Show();
  display.Refresh();
  QWidget* pageWindow = display.WindowOf(page);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(pageWindow));
  auto stackPlace = [](QWidget* w) {
    const std::vector<xcb_window_t> stack = RootWindows("_NET_CLIENT_LIST_STACKING");
    return std::find(stack.begin(), stack.end(), static_cast<xcb_window_t>(w->winId())) - stack.begin();
  };
  struct Kind {
    const char* name;
    std::function<void()> open;  // returns once the window is gone
  };
  const Kind kinds[] = {
      {"a form shown modally by its owner", [&] { Forms::Get<Wm_Modal>().Show(vbModal, &page); }},
      {"a form shown modally", [&] { Forms::Get<Wm_Modal>().Show(vbModal); }},
      {"a message box", [&] { MsgBox("The folder of the climate files is missing.", vbOKOnly, "Hillslope"); }},
      {"the open dialog",
       [&] {
         FileDialogRequest request;
         request.Filter = "All files (*.*)|*.*";
         CurrentBackend().FileDialog(request);
       }},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    bool checked = false;
    QTimer::singleShot(0, [&] {
      QWidget* modal = nullptr;
      WaitFor([&] {
        modal = QApplication::activeModalWidget();
        return modal && modal->isVisible() && QTest::qWaitForWindowExposed(modal);
      });
      if (!modal) {
        ADD_FAILURE() << "no modal window came";
        return;
      }
      EXPECT_EQ(TransientFor(modal), static_cast<xcb_window_t>(pageWindow->winId()));
      EXPECT_FALSE(pageWindow->isEnabled());
      RaiseFromOutside(pageWindow);
      QTest::qWait(200);
      EXPECT_TRUE(WaitFor([&] { return stackPlace(modal) > stackPlace(pageWindow); }));
      checked = true;
      // Esc ends it, as a person leaves it.
      QTest::keyClick(modal->focusWidget() ? modal->focusWidget() : modal, Qt::Key_Escape);
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
      if (QWidget* open = QApplication::activeModalWidget()) open->close();
      for (const char* name : {"Wm_Modal", "frmFileDialog"})
        if (Form* form = Forms::Find(name)) Unload(*form);
    });
    guard.start(15000);
    kind.open();
    EXPECT_TRUE(checked);
    display.Refresh();
    EXPECT_TRUE(pageWindow->isEnabled());
  }
}

// A window a modal form opens without blocking (the reference list a help
// window shows) is in front of it, active, and takes the person's clicks
// (a click of the X server's own, as a mouse gives): the modal window blocks
// only the windows behind it. The modal window destroyed from outside
// meanwhile ends, and the window it opened still takes clicks.
class Wm_Refs : public Form {
 public:
  Wm_Refs() : Form("Wm_Refs") {
    SetCaption("References");
    Move(7500, 4500, 4000, 2400);
    Close_Cmd.SetCaption("Close");
    Close_Cmd.Move(2400, 1200, 1215, 375);
    Close_Cmd.Click = [this] {
      closed = true;
      Hide();
    };
  }
  CommandButton Close_Cmd{this, "Close_Cmd"};
  static inline bool closed = false;
};

TEST_F(WindowManagerTest, AWindowAModalWindowOpensTakesClicks) {
  if (!WindowManagerRuns()) {
    if (std::getenv("EXPECT_WINDOW_MANAGER")) FAIL() << "no window manager runs on this display";
    GTEST_SKIP() << "no window manager on this display";
  }
  auto& display = Display(QtDisplay::Role::Backend);
  auto& page = Forms::Get<Wm_Page1>();
  page.Show();
  display.Refresh();
  // Shows the reference list; false when it is not the active window.
  auto showRefs = [&] {
    auto& refs = Forms::Get<Wm_Refs>();
    refs.Show();
    display.Refresh();
    QWidget* window = display.WindowOf(refs);
    return window && QTest::qWaitForWindowExposed(window) && window->isEnabled() && WaitFor([&] {
             const std::vector<xcb_window_t> active = RootWindows("_NET_ACTIVE_WINDOW");
             return !active.empty() && active.front() == static_cast<xcb_window_t>(window->winId());
           });
  };
  // Clicks the list's Close as a mouse does; true when it closed the list.
  auto clickClose = [&] {
    Wm_Refs::closed = false;
    QWidget* button = display.WidgetOf(Forms::Get<Wm_Refs>().Close_Cmd);
    const QPoint at = button->mapToGlobal(button->rect().center());
    const std::string click =
        "xdotool mousemove " + std::to_string(at.x()) + " " + std::to_string(at.y()) + " click 1";
    return std::system(click.c_str()) == 0 && WaitFor([] { return Wm_Refs::closed; });
  };
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [] {
    for (const char* name : {"Wm_Refs", "Wm_Modal"})
      if (Form* form = Forms::Find(name)) Unload(*form);
  });
  for (bool destroyed : {false, true}) {
    SCOPED_TRACE(destroyed ? "the modal window destroyed from outside" : "the modal window open");
    bool shown = false, clicked = false;
    QTimer::singleShot(0, [&] {
      shown = showRefs();
      if (destroyed) DestroyFromOutside(display.WindowOf(Forms::GetByName("Wm_Modal")));
      else clicked = clickClose();
      if (!destroyed) Unload(Forms::GetByName("Wm_Modal"));
    });
    guard.start(15000);
    Forms::Get<Wm_Modal>().Show(vbModal, &page);  // returns once the modal form is gone
    guard.stop();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(Forms::IsLoaded<Wm_Modal>());
    if (destroyed) clicked = Forms::Get<Wm_Refs>().Visible() && clickClose();
    EXPECT_TRUE(clicked);
    if (Form* refs = Forms::Find("Wm_Refs")) Unload(*refs);
    display.Refresh();
  }
}

}  // namespace
}  // namespace platform::ui::qt

namespace platform::ui::qt {
namespace {

// A page's modeless dialog (the data-directory dialog, shown with its page
// as owner) stays in front of the page when a person brings the page
// forward, and goes when the page is cancelled: never left behind it.
TEST_F(WindowManagerTest, AModelessDialogStaysInFrontOfItsPageAndClosesWithIt) {
  if (!WindowManagerRuns()) {
    if (std::getenv("VARNELL_EXPECT_WM")) FAIL() << "no window manager runs on this display";
    GTEST_SKIP() << "no window manager on this display";
  }
  auto& display = Display(QtDisplay::Role::DisplayOnly);
  auto& page = Forms::Get<Wm_Page1>();
  page.Show();
  auto& dialog = Forms::Get<Wm_Dialog>();
  dialog.Show(vbModeless, &page);
  display.Refresh();
  QWidget* pageWindow = display.WindowOf(page);
  QWidget* dialogWindow = display.WindowOf(dialog);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(pageWindow));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialogWindow));
  EXPECT_EQ(TransientFor(dialogWindow), static_cast<xcb_window_t>(pageWindow->winId()));
  auto stackPlace = [](QWidget* w) {
    const std::vector<xcb_window_t> stack = RootWindows("_NET_CLIENT_LIST_STACKING");
    return std::find(stack.begin(), stack.end(), static_cast<xcb_window_t>(w->winId())) - stack.begin();
  };
  RaiseFromOutside(pageWindow);
  QTest::qWait(200);
  EXPECT_TRUE(WaitFor([&] { return stackPlace(dialogWindow) > stackPlace(pageWindow); }));
  // The page cancelled (unloaded): its dialog is off the screen too.
  Unload(page);
  display.Refresh();
  EXPECT_FALSE(dialog.Visible());
  EXPECT_TRUE(WaitFor([&] { return !dialogWindow->isVisible(); }));
}

}  // namespace
}  // namespace platform::ui::qt
