// Message boxes: button sets, icons and flags, results, the program's title,
// the scripted user's log and its failures.

#include "UiTest.h"

#include "platform/rt/Error.h"

namespace platform::ui::testing {
namespace {

using MessageBoxes = UiTest;

// Checks that message boxes go to the scripted user, who answers them in the order queued and logs
// each box's title, prompt, buttons, icon, flags and result. A box given no title takes
// App().Title. An answer its button set cannot give, a box with no queued answer, or a prompt
// lacking the queued text throws UnexpectedDialog. With no scripted user at all, every box throws.
TEST_F(MessageBoxes, TheScriptedUserAnswersAndLogsEveryBox) {
  App().Title = "Tributa";
  // The second answer also names text that the next box's prompt must contain.
  user.AnswerNextBox(vbNo).AnswerNextBox(vbOK, "not numeric");
  EXPECT_EQ(MsgBox("Overwrite?", vbYesNo + vbQuestion + vbMsgBoxSetForeground, "Save"), vbNo);
  EXPECT_EQ(MsgBox("The value you have entered is not numeric, please try again."), vbOK);
  ASSERT_EQ(user.Boxes().size(), 2u);
  const BoxRecord& first = user.Boxes()[0];
  EXPECT_EQ(first.Title, "Save");
  EXPECT_EQ(first.Prompt, "Overwrite?");
  EXPECT_EQ(first.Buttons, vbYesNo);
  EXPECT_EQ(first.Icon, vbQuestion);
  EXPECT_EQ(first.Flags & vbMsgBoxSetForeground, vbMsgBoxSetForeground);
  EXPECT_EQ(first.Result, vbNo);
  EXPECT_EQ(user.Boxes()[1].Title, "Tributa");  // no title: the program's
}

TEST_F(MessageBoxes, EveryButtonSetTakesItsOwnAnswersOnly) {
  struct Case {
    int buttons;
    int answer;
    bool allowed;
  };
  const Case cases[] = {
      {vbOKOnly, vbOK, true},          {vbOKOnly, vbCancel, false},     {vbOKCancel, vbCancel, true},
      {vbAbortRetryIgnore, vbIgnore, true}, {vbAbortRetryIgnore, vbOK, false}, {vbYesNoCancel, vbCancel, true},
      {vbYesNo, vbCancel, false},      {vbRetryCancel, vbRetry, true},  {vbRetryCancel, vbAbort, false},
  };
  // Each case queues one answer; allowed cases also pass an icon, a help button, a help file and a
  // context, which do not change which answers are accepted.
  for (const Case& c : cases) {
    user.AnswerNextBox(c.answer);
    if (c.allowed)
      EXPECT_EQ(MsgBox("text", c.buttons + vbCritical + vbMsgBoxHelpButton, "t", "help.hlp", 7), c.answer);
    else
      EXPECT_THROW(MsgBox("text", c.buttons, "t"), UnexpectedDialog) << c.buttons << " " << c.answer;
  }
  // A buttons value outside the known sets is a runtime error, not an unexpected dialog.
  EXPECT_THROW(MsgBox("text", 6), platform::rt::RuntimeError);
}

TEST_F(MessageBoxes, AnUnexpectedBoxFailsWithItsTitleAndText) {
  try {
    MsgBox("Vask TDE failed to initialize.", vbCritical, "VASK TDE");
    // Reached only if MsgBox returned instead of throwing.
    FAIL() << "no failure";
  } catch (const UnexpectedDialog& e) {
    EXPECT_NE(std::string(e.what()).find("\"VASK TDE\": Vask TDE failed to initialize."), std::string::npos) << e.what();
  }
  user.AnswerNextBox(vbOK, "numeric");
  EXPECT_THROW(MsgBox("Choose a road gradient field."), UnexpectedDialog);
  // Both failed boxes are still logged.
  EXPECT_EQ(user.Boxes().size(), 2u);
}

// A plain TEST has no fixture, so no scripted user exists.
TEST(HeadlessBackend, WithoutAScriptedUserEveryDialogIsUnexpected) {
  EXPECT_THROW(MsgBox("Hello"), UnexpectedDialog);
}

}  // namespace
}  // namespace platform::ui::testing
