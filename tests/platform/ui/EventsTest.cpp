// The event semantics the system's forms rely on: Click from code, Change
// only on a real change, focus and validation order, the key sequence and
// swallowed keys, default and cancel buttons, the mouse sequence.

#include "UiTest.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/rt/Error.h"

namespace platform::ui::testing {
namespace {

class Events : public Form {
 public:
  Log log;
  Events() : Form("Events") {
    for (Control* c : Controls()) Watch(*c);
    Text1.Change = [this] { log.push_back("Text1.Change " + Text1.Text()); };
    Text2.Change = [this] { log.push_back("Text2.Change " + Text2.Text()); };
    List1.Click = [this] { log.push_back("List1.Click " + std::to_string(List1.ListIndex())); };
    for (auto& o : Option1) o.Click = [this, i = o.Index()] { log.push_back("Option1.Click " + std::to_string(i)); };
    Check1.Click = [this] { log.push_back("Check1.Click " + std::to_string(Check1.Value())); };
    List1.AddItem("alpha");
    List1.AddItem("beta");
    Text3.SetContainer(Frame1);
    Option1[2].SetContainer(Frame1);
    Cancel_Cmd.SetCancel(true);
  }

  TextBox Text1{this, "Text1"};
  TextBox Text2{this, "Text2"};
  CommandButton Command1{this, "Command1"};
  CommandButton Cancel_Cmd{this, "Cancel_Cmd"};
  Label Label1{this, "Label1"};
  ListBox List1{this, "List1"};
  ControlArray<OptionButton> Option1{this, "Option1", 3};
  CheckBox Check1{this, "Check1"};
  Frame Frame1{this, "Frame1"};
  TextBox Text3{this, "Text3"};

  int swallowAscii = -1;  // KeyPress sets this KeyAscii to 0
  int swallowCode = -1;   // KeyDown sets this KeyCode to 0
  bool cancelValidate = false;
  bool previewSwallows = false;

 protected:
  void Form_KeyPress(int& ascii) override {
    log.push_back("Form.KeyPress " + std::to_string(ascii));
    if (previewSwallows) ascii = 0;
  }

 private:
  void Watch(Control& c) {
    std::string n = c.Name() + (c.Index() >= 0 ? "(" + std::to_string(c.Index()) + ")" : "");
    c.GotFocus = [this, n] { log.push_back(n + ".GotFocus"); };
    c.LostFocus = [this, n] { log.push_back(n + ".LostFocus"); };
    c.Validate = [this, n](bool& cancel) {
      log.push_back(n + ".Validate");
      cancel = cancelValidate;
    };
    c.MouseDown = [this, n](int b, int, double, double) { log.push_back(n + ".MouseDown " + std::to_string(b)); };
    c.MouseUp = [this, n](int b, int, double, double) { log.push_back(n + ".MouseUp " + std::to_string(b)); };
    c.Click = [this, n] { log.push_back(n + ".Click"); };
    c.KeyDown = [this, n](int& code, int) {
      log.push_back(n + ".KeyDown " + std::to_string(code));
      if (code == swallowCode) code = 0;
    };
    c.KeyPress = [this, n](int& ascii) {
      log.push_back(n + ".KeyPress " + std::to_string(ascii));
      if (ascii == swallowAscii) ascii = 0;
    };
    c.KeyUp = [this, n](int& code, int) { log.push_back(n + ".KeyUp " + std::to_string(code)); };
  }
};

class EventSemantics : public UiTest {
 protected:
  void SetUp() override {
    form.Show();
    form.log.clear();
  }
  Events& form = Forms::Get<Events>();
};

TEST_F(EventSemantics, SettingListIndexInCodeRaisesClickWhenItChanges) {
  form.List1.SetListIndex(1);
  form.List1.SetListIndex(1);
  form.List1.SetListIndex(-1);
  EXPECT_EQ(form.log, (Log{"List1.Click 1", "List1.Click -1"}));
  EXPECT_THROW(form.List1.SetListIndex(2), platform::rt::RuntimeError);
}

TEST_F(EventSemantics, SettingAnOptionInCodeRaisesClickAndClearsItsGroupOnly) {
  form.Option1[0].SetValue(true);
  form.Option1[2].SetValue(true);  // in the frame: a group of its own
  form.Option1[1].SetValue(true);
  form.Option1[1].SetValue(true);
  EXPECT_EQ(form.log, (Log{"Option1.Click 0", "Option1.Click 2", "Option1.Click 1"}));
  EXPECT_FALSE(form.Option1[0].Value());
  EXPECT_TRUE(form.Option1[1].Value());
  EXPECT_TRUE(form.Option1[2].Value());
}

TEST_F(EventSemantics, ChangeComesOnlyWhenTheTextReallyChangesAndMayReEnter) {
  // A converter pair: each box writes the other, until a box gets the text it holds.
  int changes1 = 0, changes2 = 0;
  form.Text1.Change = [&] {
    ++changes1;
    form.Text2.SetText(std::to_string(std::stoi(form.Text1.Text()) * 2));
  };
  form.Text2.Change = [&] {
    ++changes2;
    form.Text1.SetText(std::to_string(std::stoi(form.Text2.Text()) / 2));
  };
  form.Text1.SetText("3");
  EXPECT_EQ(form.Text2.Text(), "6");
  EXPECT_EQ(changes1, 1);
  EXPECT_EQ(changes2, 1);
  form.Text2.SetText("6");  // the same text: no Change
  EXPECT_EQ(changes2, 1);
  form.Text2.SetText("7");  // Text1 gets "3", which it holds: the pair stops
  EXPECT_EQ(changes2, 2);
  EXPECT_EQ(changes1, 1);
}

TEST_F(EventSemantics, AClickThatMovesTheFocusRaisesValidateLostFocusGotFocusThenTheMouseEvents) {
  user.Focus(form.Text1);
  form.log.clear();
  EXPECT_TRUE(user.Click(form.Command1));
  EXPECT_EQ(form.log, (Log{"Text1.Validate", "Text1.LostFocus", "Command1.GotFocus", "Command1.MouseDown 1",
                           "Command1.MouseUp 1", "Command1.Click"}));
  EXPECT_EQ(form.ActiveControl(), &form.Command1);
}

TEST_F(EventSemantics, ValidateCancelKeepsTheFocusAndTheClickDoesNotHappen) {
  user.Focus(form.Text1);
  form.cancelValidate = true;
  form.log.clear();
  EXPECT_FALSE(user.Click(form.Command1));
  EXPECT_EQ(form.log, (Log{"Text1.Validate"}));
  EXPECT_EQ(form.ActiveControl(), &form.Text1);

  // A control that does not cause validation takes the focus without it.
  form.Command1.SetCausesValidation(false);
  form.log.clear();
  EXPECT_TRUE(user.Click(form.Command1));
  EXPECT_EQ(form.log.front(), "Text1.LostFocus");
}

TEST_F(EventSemantics, SetFocusInCodeRaisesTheSameFocusEvents) {
  form.Text1.SetFocus();
  form.log.clear();
  form.Text2.SetFocus();
  EXPECT_EQ(form.log, (Log{"Text1.Validate", "Text1.LostFocus", "Text2.GotFocus"}));
}

TEST_F(EventSemantics, AKeyRaisesKeyDownKeyPressKeyUpAndTypesTheCharacter) {
  user.Type(form.Text1, "aB");
  EXPECT_EQ(form.Text1.Text(), "aB");
  Log keys;
  for (auto& l : form.log)
    if (l.rfind("Text1.Key", 0) == 0) keys.push_back(l);
  EXPECT_EQ(keys, (Log{"Text1.KeyDown 65", "Text1.KeyPress 97", "Text1.KeyUp 65", "Text1.KeyDown 66",
                       "Text1.KeyPress 66", "Text1.KeyUp 66"}));
}

TEST_F(EventSemantics, ASwallowedKeyChangesNoText) {
  user.Type(form.Text1, "abc");
  form.swallowAscii = 'x';
  user.Type(form.Text1, "x");
  EXPECT_EQ(form.Text1.Text(), "abc");
  EXPECT_EQ(form.log.back(), "Text1.KeyUp 88");  // KeyUp still comes

  // A swallowed KeyDown stops what the key itself does (Delete deletes nothing).
  user.Press(form.Text1, vbKeyHome);
  form.swallowCode = vbKeyDelete;
  user.Press(form.Text1, vbKeyDelete);
  EXPECT_EQ(form.Text1.Text(), "abc");
  form.swallowCode = -1;
  user.Press(form.Text1, vbKeyDelete);
  EXPECT_EQ(form.Text1.Text(), "bc");
  user.Press(form.Text1, vbKeyBack);  // at the start: nothing to remove
  EXPECT_EQ(form.Text1.Text(), "bc");
}

TEST_F(EventSemantics, KeyPreviewGivesTheFormTheKeyFirst) {
  form.SetKeyPreview(true);
  form.previewSwallows = true;
  user.Type(form.Text1, "q");
  EXPECT_EQ(form.Text1.Text(), "");
  EXPECT_EQ(std::count(form.log.begin(), form.log.end(), "Text1.KeyPress 113"), 0);
  EXPECT_EQ(std::count(form.log.begin(), form.log.end(), "Form.KeyPress 113"), 1);
}

TEST_F(EventSemantics, EnterClicksTheDefaultButtonAndEscTheCancelButton) {
  user.Press(form.Text1, vbKeyReturn);  // no default button yet: the text box gets the key
  EXPECT_EQ(form.log.back(), "Text1.KeyUp 13");
  form.Command1.SetDefault(true);
  form.log.clear();
  user.Press(form.Text1, vbKeyReturn);
  user.Press(form.Text1, vbKeyEscape);
  EXPECT_EQ(form.log, (Log{"Command1.Click", "Cancel_Cmd.Click"}));
  EXPECT_EQ(form.ActiveControl(), &form.Text1);
}

// Esc leaves every dialog the way its close box does: the cancel button,
// else a button captioned Cancel or Close, else a lone OK (a window of
// messages); a form with other buttons only gives its control the key.
class EscForm : public Form {
 public:
  EscForm() : Form("EscForm") {
    for (CommandButton* b : {&Button1, &Button2}) b->Click = [this, b] { clicked = b->Caption(); };
    Button1.Move(120, 600, 1215, 375);
    Button2.Move(1440, 600, 1215, 375);
  }
  TextBox Text1{this, "Text1"};
  CommandButton Button1{this, "Button1"};
  CommandButton Button2{this, "Button2"};
  std::string clicked;
};

TEST(EscKey, ClicksTheButtonTheFormIsLeftBy) {
  struct Case {
    const char* first;
    const char* second;  // nullptr: the form has one button
    std::string clicked;  // "" for none
  };
  const Case cases[] = {{"OK", "Cancel", "Cancel"}, {"Get References", "Close", "Close"},
                        {"OK", nullptr, "OK"},      {"&Close", "Help", "&Close"},
                        {"OK", "Help", ""},         {"Go", nullptr, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " " + (c.second ? c.second : ""));
    ScriptedUser user;
    auto& form = Forms::Get<EscForm>();
    form.Button1.SetCaption(c.first);
    form.Button2.SetCaption(c.second ? c.second : "");
    form.Button2.SetVisible(c.second != nullptr);
    form.Show();
    user.Press(form.Text1, vbKeyEscape);
    EXPECT_EQ(form.clicked, c.clicked);
    Forms::DiscardAll();
  }
}

// A focused control that its own click disables (the browser's Up at the
// top) or that code hides passes the focus to the next control in tab
// order, so that the keys go somewhere and the focus shows.
TEST_F(EventSemantics, AFocusedControlThatIsDisabledOrHiddenPassesTheFocusOn) {
  form.Command1.Click = [this] {
    form.log.push_back("Command1.Click");
    form.Command1.SetEnabled(false);
  };
  user.Click(form.Command1);
  EXPECT_EQ(form.ActiveControl(), &form.Cancel_Cmd);
  EXPECT_EQ(std::vector<std::string>(form.log.end() - 3, form.log.end()),
            (Log{"Command1.Click", "Command1.LostFocus", "Cancel_Cmd.GotFocus"}));
  form.Cancel_Cmd.Click = [this] { form.Frame1.SetVisible(false); };
  user.Click(form.Text3);
  user.Press(form.Text3, vbKeyEscape);  // Esc clicks Cancel: the frame round the focus goes
  EXPECT_NE(form.ActiveControl(), &form.Text3);
  ASSERT_NE(form.ActiveControl(), nullptr);
  EXPECT_TRUE(form.ActiveControl()->IsReachable());
}

// A list whose Click sends the focus on to the next field (the watershed
// chooser's lists): a click does, but the arrow keys walk the list.
TEST_F(EventSemantics, TheArrowKeysWalkAListWhoseClickMovesTheFocusOn) {
  form.List1.AddItem("gamma");
  form.List1.Click = [this] { form.Text2.SetFocus(); };
  user.Focus(form.List1);
  user.Press(form.List1, vbKeyDown);
  user.Press(form.List1, vbKeyDown);
  EXPECT_EQ(form.List1.ListIndex(), 1);
  EXPECT_EQ(form.ActiveControl(), &form.List1);
  user.Press(form.List1, vbKeyEnd);
  EXPECT_EQ(form.List1.ListIndex(), 2);
  EXPECT_EQ(form.ActiveControl(), &form.List1);
  user.ClickEntry(form.List1, 0);
  EXPECT_EQ(form.ActiveControl(), &form.Text2);
}

TEST_F(EventSemantics, AClickOnALabelRaisesTheMouseEventsWithoutAFocusMove) {
  user.Focus(form.Text1);
  form.log.clear();
  user.Click(form.Label1);
  EXPECT_EQ(form.log, (Log{"Label1.MouseDown 1", "Label1.MouseUp 1", "Label1.Click"}));
  user.Click(form.Label1, vbRightButton);
  EXPECT_EQ(form.log.back(), "Label1.MouseUp 2");  // no Click for the right button
}

TEST_F(EventSemantics, ADisabledFrameDisablesWhatItHolds) {
  form.Frame1.SetEnabled(false);
  EXPECT_TRUE(form.Text3.Enabled());
  EXPECT_FALSE(form.Text3.IsReachable());
  EXPECT_THROW(user.Click(form.Text3), UserActionError);
  EXPECT_THROW(form.Text3.SetFocus(), platform::rt::RuntimeError);
  form.Text2.SetEnabled(false);
  EXPECT_THROW(user.Type(form.Text2, "x"), UserActionError);
}

TEST_F(EventSemantics, ACheckBoxClickChecksAndClearsAGrayedBox) {
  user.Focus(form.Check1);
  form.log.clear();
  user.Click(form.Check1);
  form.Check1.SetValue(vbGrayed);
  user.Click(form.Check1);
  form.Check1.SetValue(vbUnchecked);
  EXPECT_EQ(form.log, (Log{"Check1.MouseDown 1", "Check1.MouseUp 1", "Check1.Click 1",
                           "Check1.Click 2", "Check1.MouseDown 1", "Check1.MouseUp 1", "Check1.Click 0"}));
  EXPECT_THROW(form.Check1.SetValue(3), platform::rt::RuntimeError);
}

TEST_F(EventSemantics, TabMovesTheFocusInTabOrderPastWhatCannotTakeIt) {
  user.Focus(form.Command1);
  user.Press(form.Command1, vbKeyTab);
  EXPECT_EQ(form.ActiveControl(), &form.Cancel_Cmd);
  user.Press(form.Cancel_Cmd, vbKeyTab);  // past the label
  EXPECT_EQ(form.ActiveControl(), &form.List1);
}

// A form that opens with a value in its first box (a default a person may
// take or type over), and another box behind it.
class DefaultValue : public Form {
 public:
  DefaultValue() : Form("DefaultValue") {
    Width_Txt.SetText("3");
    Rate_Txt.SetText("0.5");
  }
  TextBox Width_Txt{this, "Width_Txt"};
  TextBox Rate_Txt{this, "Rate_Txt"};
};

TEST_F(UiTest, AFormOpensWithTheDefaultOfItsFirstBoxSelectedSoTypingReplacesIt) {
  auto& form = Forms::Get<DefaultValue>();
  form.Show();
  ASSERT_EQ(form.ActiveControl(), &form.Width_Txt);
  EXPECT_EQ(form.Width_Txt.SelStart(), 0);
  EXPECT_EQ(form.Width_Txt.SelLength(), 1);
  // The keys go to the box that has the focus: they replace the "3".
  user.Type(form.Width_Txt, "4,5");
  EXPECT_EQ(form.Width_Txt.Text(), "4,5");
  // Tab leaves the next box's default selected too; a click puts the caret
  // after the text, so that what is typed then is added.
  user.Press(form.Width_Txt, vbKeyTab);
  EXPECT_EQ(form.Rate_Txt.SelLength(), 3);
  user.Click(form.Width_Txt);
  user.Type(form.Width_Txt, "0");
  EXPECT_EQ(form.Width_Txt.Text(), "4,50");
}

}  // namespace
}  // namespace platform::ui::testing
