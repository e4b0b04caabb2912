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
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>

#include "../tools/topology/TopologyTest.h"
#include "bkedit/framework/RunMessages.h"
#include "platform/host/HelpCalls.h"
#include "frmBuild.h"
#include "platform/ui/qt/QtDisplay.h"

namespace bkedit::testing {
namespace {

using platform::ui::qt::QtDisplay;

class ToolFormOnScreenTest : public TopologyTest {
 protected:
  void SetUp() override {
    TopologyTest::SetUp();
    display_ = std::make_unique<QtDisplay>(QtDisplay::Role::DisplayOnly, 15);
  }
  void TearDown() override {
    ui::Forms::DiscardAll();
    display_.reset();
    TopologyTest::TearDown();
  }
  // The form's window on the screen, drawn.
  QWidget* Window(ui::Form& form) {
    display_->Refresh();
    QWidget* window = display_->WindowOf(form);
    EXPECT_TRUE(window && QTest::qWaitForWindowExposed(window));
    return window;
  }
  // A click where a person clicks: on whatever widget lies at that point of
  // the window (a control drawn over another takes the click).
  void ClickAt(QWidget* window, QPoint at) {
    QWidget* hit = window->childAt(at);
    if (!hit) hit = window;
    QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(window, at));
    display_->Refresh();
  }
  std::unique_ptr<QtDisplay> display_;
};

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
  for (const auto& folder : platform::host::HelpFolders())
    EXPECT_NE(prompt.find(folder.string()), std::string::npos) << folder;
  EXPECT_NE(prompt.find("topic 1040000"), std::string::npos) << prompt;
  ASSERT_EQ(platform::host::RecordedHelpCalls().size(), 1u);
  EXPECT_EQ(platform::host::RecordedHelpCalls()[0].data, 1040000u);
}

}  // namespace
}  // namespace bkedit::testing
