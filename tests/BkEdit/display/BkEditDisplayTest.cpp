// The tool forms on the screen: a person's clicks and keys on the widgets of
// a tool form that the tool class started as the host starts it (the display
// shows the forms, the scripted user answers the boxes).

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QWindow>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "TempFolder.h"

#include "ToolFormOnScreen.h"
#include "bkedit/framework/RunMessages.h"
#include "platform/files/Paths.h"
#include "platform/host/HelpCalls.h"
#include "frmBuild.h"

namespace bkedit::testing {
namespace {

// A click on the feature class's text, or on its arrow, drops its list.
TEST_F(ToolFormOnScreenTest, AClickOnBuildsFeatureClassDropsItsList) {
  StartTool("BkBuild", {"C:\\data\\roads"}, "frmBuild", [&](ui::Form& f) {
    auto& form = dynamic_cast<frmBuild&>(f);
    QWidget* window = Window(form);
    auto* combo = qobject_cast<QComboBox*>(display_->WidgetOf(form.cboFeatureClass));
    ASSERT_NE(combo, nullptr);
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    const QRect arrow =
        combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, combo);
    struct Case {
      const char* where;
      QPoint at;  // in the combo
    } cases[] = {{"text", QPoint(8, combo->height() / 2)}, {"arrow", arrow.center()}};
    for (const Case& c : cases) {
      const QPoint at = combo->mapTo(window, c.at);
      EXPECT_EQ(window->childAt(at), combo) << c.where << ": " << window->childAt(at)->objectName().toStdString();
      ClickAt(window, at);
      EXPECT_TRUE(combo->view()->isVisible()) << c.where;
      combo->hidePopup();
    }
    EXPECT_EQ(form.ActiveControl(), &form.cboFeatureClass);
    user_.Click(form.cmdCancel);
  });
}

// The message window's text is read, selected and copied: a drag of the
// mouse selects, Shift and an arrow key extend the selection, Ctrl+C copies
// it, Ctrl+A selects all; typing changes nothing.
TEST_F(ToolFormOnScreenTest, TheMessageWindowsTextIsSelectedByMouseAndKeysAndCopied) {
  const std::string text = "Row: 1 failed:\r\nCannot build roads";
  ui::FormRef<frmOutInfo> window;
  window->rtbErrors.SetText(text);
  window->Show();
  Window(*window);
  auto* edit = qobject_cast<QPlainTextEdit*>(display_->WidgetOf(window->rtbErrors));
  ASSERT_NE(edit, nullptr);
  EXPECT_TRUE(edit->isReadOnly());
  auto at = [&](int position) {
    QTextCursor cursor(edit->document());
    cursor.setPosition(position);
    return edit->cursorRect(cursor).center();
  };
  QTest::mousePress(edit->viewport(), Qt::LeftButton, {}, at(0));
  QTest::mouseMove(edit->viewport(), at(6));
  QTest::mouseRelease(edit->viewport(), Qt::LeftButton, {}, at(6));
  display_->Refresh();
  EXPECT_EQ(window->rtbErrors.SelText(), "Row: 1");
  EXPECT_EQ(edit->textCursor().selectedText(), "Row: 1") << "the selection shows";
  QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "Row: 1");
  QTest::keyClick(edit, Qt::Key_Right, Qt::ShiftModifier);
  QTest::keyClick(edit, Qt::Key_Right, Qt::ShiftModifier);
  display_->Refresh();
  EXPECT_EQ(window->rtbErrors.SelText(), "Row: 1 f");
  QTest::keyClick(edit, Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_EQ(window->rtbErrors.SelText(), "Row: 1 ");
  QTest::keyClicks(edit, "x");
  EXPECT_EQ(window->rtbErrors.Text(), text);
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), text);
}

// The place a test leaves its pictures: build*/snapshots.
std::filesystem::path Snapshot(const std::string& name) {
  const auto folder = std::filesystem::path(VARNELL_BIN_DIR).parent_path() / "snapshots";
  std::filesystem::create_directories(folder);
  return folder / name;
}

// Saves a picture the display took (the bytes of a PNG file) as Snapshot(name).
void SavePicture(const std::string& png, const std::string& name) {
  EXPECT_FALSE(png.empty()) << name;
  std::ofstream(Snapshot(name), std::ios::binary | std::ios::trunc) << png;
}

// Define Table's "Decimal places" is disabled for a character item: it looks
// disabled (grey, not white as a box that can be typed in), and a click on it
// leaves the focus where it was, so what is typed next goes there.
TEST_F(ToolFormOnScreenTest, DefineTablesDisabledDecimalPlacesLooksDisabledAndTakesNoFocus) {
  StartTool("BkDefineTable", {}, "frmDefineTable", [&](ui::Form& f) {
    QWidget* window = Window(f);
    ui::Control* decimals = f.FindControl("txtDecimals");
    ui::Control* name = f.FindControl("txtItemName");
    ASSERT_TRUE(decimals && name);
    ASSERT_FALSE(decimals->Enabled());
    QWidget* box = display_->WidgetOf(*decimals);
    const QColor inside = box->grab().toImage().pixelColor(box->width() / 2, box->height() / 2);
    EXPECT_EQ(inside, QColor(192, 192, 192)) << inside.name().toStdString();
    QTest::mouseClick(display_->WidgetOf(*name), Qt::LeftButton);
    display_->Refresh();
    ASSERT_EQ(f.ActiveControl(), name);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 2, box->height() / 2));
    display_->Refresh();
    EXPECT_EQ(f.ActiveControl(), name);
    EXPECT_EQ(window->focusWidget(), display_->WidgetOf(*name));
    SavePicture(display_->Snapshot(f), "disabled-box.png");
    user_.Click(*dynamic_cast<ui::CommandButton*>(f.FindControl("cmdCancel")));
  });
}

// Tab walks Dissolve's dialog view over the controls a person types in,
// chooses or clicks: each stop's widget is shown, inside the window, and has
// the focus; the parameters' panel and the batch button's arrow (picture
// boxes that draw no focus) are no stops.
TEST_F(ToolFormOnScreenTest, EveryTabStopOfDissolveIsSeen) {
  StartTool("BkDissolve", {}, "frmDissolve", [&](ui::Form& f) {
    QWidget* window = Window(f);
    std::set<std::string> stops;
    for (int i = 0; i < 30; ++i) {
      QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, Qt::Key_Tab);
      display_->Refresh();
      ui::Control* at = f.ActiveControl();
      ASSERT_NE(at, nullptr);
      stops.insert(at->Name());
      QWidget* w = display_->WidgetOf(*at);
      ASSERT_NE(w, nullptr) << at->Name();
      const QRect inWindow(w->mapTo(window, QPoint(0, 0)), w->size());
      EXPECT_TRUE(w->isVisible() && window->rect().intersects(inWindow)) << at->Name() << " is not seen";
      EXPECT_EQ(window->focusWidget(), w) << at->Name();
    }
    EXPECT_EQ(stops, (std::set<std::string>{"txtInCov", "cmdGetInCov", "cboFeatureClass", "cboDissolveItem", "txtOutCov",
                                            "cmdGetOutCov", "cmdOK", "cmdCancel", "cmdHelp", "cmdBatch"}));
    user_.Click(*dynamic_cast<ui::CommandButton*>(f.FindControl("cmdCancel")));
  });
}

// A tool form shrunk by the person keeps the size of its layout, so that no
// option is cut off; made larger, it takes the size.
TEST_F(ToolFormOnScreenTest, AToolFormIsNeverShrunkBelowItsLayout) {
  StartTool("BkBuild", {"C:\\data\\roads"}, "frmBuild", [&](ui::Form& f) {
    QWidget* window = Window(f);
    const QSize layout = window->size();
    const double width = f.Width(), height = f.Height();
    struct Case {
      QSize asked, kept;
    } cases[] = {{layout / 2, layout}, {layout + QSize(60, 40), layout + QSize(60, 40)}};
    for (const Case& c : cases) {
      window->windowHandle()->resize(c.asked);
      QTest::qWait(200);
      display_->Refresh();
      QTest::qWait(100);
      display_->Refresh();
      EXPECT_EQ(window->size(), c.kept);
    }
    EXPECT_EQ(f.Width(), width + 60 * 15);
    EXPECT_EQ(f.Height(), height + 40 * 15);
    user_.Click(dynamic_cast<frmBuild&>(f).cmdCancel);
  });
}

// After a failed run the message window shows the run's lines from its
// first line, and what a person highlights anywhere in it (after line ends
// of CR LF, across one) is what Ctrl+C and the menu's Copy copy; the box
// that offers the window shows the error's icon.
TEST_F(ToolFormOnScreenTest, TheMessageWindowCopiesWhatIsHighlighted) {
  const std::vector<std::string> lines = {"Building roads", "Row: 2 failed:", "3 polygons built", "done"};
  const std::string text = "Building roads\r\nRow: 2 failed:\r\n3 polygons built\r\ndone";
  struct Case {
    const char* shown;   // what the drag goes over, as the window shows it
    const char* copied;  // what the clipboard then holds
    bool menu;           // copied with the menu's Copy, else Ctrl+C
  } cases[] = {
      {"3 polygons bu", "3 polygons bu", false},
      {"Row: 2 fa", "Row: 2 fa", true},
      {"failed:\n3 poly", "failed:\r\n3 poly", false},
      {"done", "done", true},
  };
  std::string shownText;
  user_.AnswerNextBox(ui::vbYes, "error").OnModal("frmOutInfo", [&](ui::Form& f) {
    auto& window = dynamic_cast<frmOutInfo&>(f);
    Window(window);
    shownText = window.rtbErrors.Text();
    auto* edit = qobject_cast<QPlainTextEdit*>(display_->WidgetOf(window.rtbErrors));
    ASSERT_NE(edit, nullptr);
    auto at = [&](int position) {
      QTextCursor cursor(edit->document());
      cursor.setPosition(position);
      return edit->cursorRect(cursor).center();
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.shown);
      const int from = static_cast<int>(edit->toPlainText().indexOf(QString::fromUtf8(c.shown)));
      ASSERT_GE(from, 0);
      const int to = from + static_cast<int>(QString::fromUtf8(c.shown).size());
      QTest::mousePress(edit->viewport(), Qt::LeftButton, {}, at(from));
      QTest::mouseMove(edit->viewport(), at(to));
      QTest::mouseRelease(edit->viewport(), Qt::LeftButton, {}, at(to));
      display_->Refresh();
      EXPECT_EQ(window.rtbErrors.SelText(), c.copied);
      if (c.shown == std::string("3 polygons bu")) {
        SavePicture(display_->Snapshot(window), "message-window-selection.png");
      }
      QGuiApplication::clipboard()->clear();
      if (c.menu) {
        user_.ChooseNextPopupItem("mnuCopy");
        QTest::mouseClick(edit->viewport(), Qt::RightButton, {}, at(to));
      } else {
        QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
      }
      EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), c.copied);
    }
    // Shift+End from the start of the third line takes that line.
    const int third = static_cast<int>(edit->toPlainText().indexOf("3 polygons"));
    QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, at(third));
    QTest::keyClick(edit, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "3 polygons built");
    QTest::mouseClick(display_->WidgetOf(window.cmdOK), Qt::LeftButton);
  });
  ShowBatchMessages("Build", RunStatus::Failed, lines, false, {}, 0);
  EXPECT_EQ(shownText, text) << "the window's text starts with the first line";
  ASSERT_FALSE(user_.Boxes().empty());
  EXPECT_EQ(user_.Boxes().front().Title, "Execution Error");
  EXPECT_EQ(user_.Boxes().front().Icon, ui::vbCritical);
  EXPECT_TRUE(user_.Pending().empty());
}

// Help on the screen (benchkit puts the help system's screen viewer in
// place): a click on Help, where the host's help file is not installed,
// says so, where it was looked for and which topic was asked for.
TEST_F(ToolFormOnScreenTest, HelpSaysWhereTheHelpFileWasLookedFor) {
  platform::host::ClearHelpCalls();
  auto previous = platform::host::SetHelpViewer(platform::host::ShowHelpOnScreen);
  StartTool("BkBuild", {}, "frmBuild", [&](ui::Form& f) {
    auto& form = dynamic_cast<frmBuild&>(f);
    Window(form);
    user_.AnswerNextBox(ui::vbOK, "The help file Benchkit.hlp is not installed.");
    QTest::mouseClick(display_->WidgetOf(form.cmdHelp), Qt::LeftButton);
    EXPECT_TRUE(user_.Pending().empty()) << "the box was shown";
    user_.Click(form.cmdCancel);
  });
  platform::host::SetHelpViewer(previous);
  ASSERT_FALSE(user_.Boxes().empty());
  const std::string prompt = user_.Boxes().back().Prompt;
  // By drive paths where a drive reaches them; a folder of the machine that no
  // drive holds is not named.
  for (const auto& folder : platform::host::HelpFolders()) {
    if (const auto shown = platform::files::WindowsForm(folder.string()))
      EXPECT_NE(prompt.find(*shown), std::string::npos) << folder;
    else
      EXPECT_EQ(prompt.find(folder.string()), std::string::npos) << folder;
  }
  EXPECT_NE(prompt.find("topic 1040000"), std::string::npos) << prompt;
  ASSERT_EQ(platform::host::RecordedHelpCalls().size(), 1u);
  EXPECT_EQ(platform::host::RecordedHelpCalls()[0].data, 1040000u);
}

// The help file is there but no viewer can open it (no xdg-open): the
// person is told so, with the file's name.
TEST_F(ToolFormOnScreenTest, HelpSaysWhenNoViewerCouldOpenTheHelpFile) {
  namespace fs = std::filesystem;
  const varnell::testing::TempFolder here("help-here");
  const varnell::testing::TempFolder noPrograms("no-viewer");
  std::ofstream(here / "Benchkit.hlp") << "help";
  const fs::path before = fs::current_path();
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  fs::current_path(here.Path());
  setenv("PATH", noPrograms.Path().c_str(), 1);
  platform::host::ClearHelpCalls();
  auto previous = platform::host::SetHelpViewer(platform::host::ShowHelpOnScreen);
  StartTool("BkBuild", {}, "frmBuild", [&](ui::Form& f) {
    auto& form = dynamic_cast<frmBuild&>(f);
    Window(form);
    user_.AnswerNextBox(ui::vbOK, "No viewer could open the help file");
    QTest::mouseClick(display_->WidgetOf(form.cmdHelp), Qt::LeftButton);
    EXPECT_TRUE(user_.Pending().empty()) << "no box was shown";
    user_.Click(form.cmdCancel);
  });
  platform::host::SetHelpViewer(previous);
  setenv("PATH", path.c_str(), 1);
  fs::current_path(before);
  ASSERT_FALSE(user_.Boxes().empty());
  EXPECT_NE(user_.Boxes().back().Prompt.find(platform::files::ToWindows(here / "Benchkit.hlp")), std::string::npos)
      << user_.Boxes().back().Prompt;
}

}  // namespace
}  // namespace bkedit::testing
