// Windows on the screen: drawn while their work runs, resized by a person,
// closed by their close box, and an unexpected error shown in a box.

#include "QtDisplayFixture.h"

namespace platform::ui::qt {
namespace {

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
// does, so a caller it disabled is usable again, and so does the close box of
// a window whose one button is OK (as a message box's); a form without such a
// button is unloaded.
TEST_F(QtDisplayTest, TheCloseBoxDoesWhatTheCancelButtonDoes) {
  auto& display = Display();
  struct Case {
    const char* caption;
    bool cancel;     // the cancel button (Esc)
    bool leaves;     // the close box clicks it
  } cases[] = {{"Cancel", false, true}, {"&Close", false, true}, {"Stop", true, true}, {"OK", false, true}, {"Next", false, false}};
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
