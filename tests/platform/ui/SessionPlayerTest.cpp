// The session player on a small test form: a modal form played by the lines
// that follow, boxes answered and printed, and bad lines that stop the run
// with their line number.

#include "UiTest.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>

namespace platform::ui::testing {
namespace {

class Session_frm : public Form {
 public:
  Session_frm() : Form("Session_frm") {
    SetCaption("Session");
    Kind_Combo.SetStyle(vbComboDropdownList);
    Kind_Combo.AddItem("fire");
    Kind_Combo.AddItem("harvest");
    Kind_Combo.Click = [this] { Result_Lbl.SetCaption("kind " + Kind_Combo.Text()); };
    Grid.SetCols(3);
    Grid.KeyPress = [this](int& ascii) { Grid.SetText(Grid.Text() + static_cast<char>(ascii)); };
    Locked_Cmd.SetEnabled(false);
    Go_Cmd.Click = [this] {
      if (Name_Txt.Text().empty()) {
        MsgBox("Enter a name.", vbExclamation, "Session");
        return;
      }
      Forms::GetByName("Session_dlg").Show(vbModal, this);
      Result_Lbl.SetCaption(Result_Lbl.Caption() + " (back)");
    };
    Quit_Cmd.Click = [] {
      if (MsgBox("Quit?", vbYesNo + vbQuestion, "Session") == vbYes) End();
    };
  }
  TextBox Name_Txt{this, "Name_Txt"};
  CommandButton Go_Cmd{this, "Go_Cmd"};
  CommandButton Locked_Cmd{this, "Locked_Cmd"};
  ComboBox Kind_Combo{this, "Kind_Combo"};
  MSFlexGrid Grid{this, "Grid"};
  CheckBox Done_Chk{this, "Done_Chk"};
  Label Result_Lbl{this, "Result_Lbl"};
  CommandButton Quit_Cmd{this, "Quit_Cmd"};
};
VARNELL_REGISTER_FORM(Session_frm)

class Session_dlg : public Form {
 public:
  Session_dlg() : Form("Session_dlg") {
    SetCaption("Answer");
    OK_Cmd.SetDefault(true);
    OK_Cmd.Click = [this] {
      Forms::Get<Session_frm>().Result_Lbl.SetCaption(Answer_Txt.Text());
      Unload(*this);
    };
  }
  TextBox Answer_Txt{this, "Answer_Txt"};
  CommandButton OK_Cmd{this, "OK_Cmd"};
};
VARNELL_REGISTER_FORM(Session_dlg)

class SessionPlayerTest : public ::testing::Test {
 protected:
  void TearDown() override { Forms::DiscardAll(); }
  int Play(const std::string& session) {
    SessionPlayer player(out, err);
    Forms::Get<Session_frm>().Show();
    std::istringstream in(session);
    return player.Play(in);
  }
  std::ostringstream out, err;
};

TEST_F(SessionPlayerTest, PlaysASessionThroughAModalFormToTheEnd) {
  int status = Play(
      "# a whole session\n"
      "answer OK\n"
      "click Session_frm.Go_Cmd\n"
      "expect-box Enter a name\n"
      "type Session_frm.Name_Txt Ada\n"
      "click Session_frm.Go_Cmd\n"
      "  # the modal form is played by the lines that follow\n"
      "type Session_dlg.Answer_Txt 42 and more\n"
      "key Session_dlg.Answer_Txt Enter\n"
      "expect Session_dlg unloaded\n"
      "print Session_frm.Result_Lbl\n"
      "choose Session_frm.Kind_Combo harvest\n"
      "cell Session_frm.Grid 1 2 x1\n"
      "print Session_frm.Grid\n"
      "check Session_frm.Done_Chk 1\n"
      "set Session_frm.Name_Txt Bea\r\n"
      "print Session_frm.Name_Txt\n"
      "answer Yes\n"
      "click Session_frm.Quit_Cmd\n"
      "click Session_frm.Go_Cmd\n");  // never played: the program has ended
  EXPECT_EQ(status, 0) << err.str();
  EXPECT_EQ(err.str(), "");
  EXPECT_EQ(out.str(),
            "box \"Session\" [OK]: Enter a name. -> OK\n"
            "Session_frm.Result_Lbl:\n42 and more (back)\n"
            "Session_frm.Grid:\n\t\t\n\t\tx1\n"
            "Session_frm.Name_Txt:\nBea\n"
            "box \"Session\" [Yes/No]: Quit? -> Yes\n");
  EXPECT_TRUE(Forms::Loaded().empty());
}

// A session file saved with a UTF-8 byte-order mark plays from its first line.
TEST_F(SessionPlayerTest, ASessionSavedWithAByteOrderMarkPlaysItsFirstLine) {
  const auto file = std::filesystem::temp_directory_path() / ("session-bom-" + std::to_string(::getpid()) + ".txt");
  std::ofstream(file, std::ios::binary) << "\xEF\xBB\xBFset Session_frm.Name_Txt Ada\nprint Session_frm.Name_Txt\n";
  SessionPlayer player(out, err);
  Forms::Get<Session_frm>().Show();
  EXPECT_EQ(player.PlayFile(file), 0) << err.str();
  std::filesystem::remove(file);
  EXPECT_EQ(out.str(), "Session_frm.Name_Txt:\nAda\n");
}

// A long line is typed whole, key by key, in time linear in its length
// (each key once copied the box's whole text): 1 MB of digits.
TEST_F(SessionPlayerTest, AMegabyteTypedIntoABoxArrivesWhole) {
  std::string digits(1 << 20, '0');
  for (size_t i = 0; i < digits.size(); ++i) digits[i] = static_cast<char>('0' + i % 10);
  EXPECT_EQ(Play("type Session_frm.Name_Txt " + digits + "\n"), 0) << err.str();
  EXPECT_EQ(Forms::Get<Session_frm>().Name_Txt.Text(), digits);
}

TEST_F(SessionPlayerTest, ABadLineStopsTheRunWithItsLineNumber) {
  struct Case {
    const char* session;
    const char* report;
  };
  const Case cases[] = {
      {"click Session_frm.Nope",
       "session:1: the form Session_frm has no control Nope; its controls are Name_Txt, Go_Cmd, Locked_Cmd, "
       "Kind_Combo, Grid, Done_Chk, Result_Lbl, Quit_Cmd\n"},
      {"\nclick Nowhere.Go_Cmd", "session:2: no form is named Nowhere"},
      {"expect Session_dlg visible", "session:1: expected Session_dlg visible, but it is unloaded"},
      {"frobnicate Session_frm", "session:1: unknown action \"frobnicate\""},
      {"key Session_frm.Name_Txt Hyper", "session:1: unknown key \"Hyper\""},
      {"click Session_frm.Locked_Cmd", "session:1: Session_frm.Locked_Cmd is disabled"},
      {"check Session_frm.Done_Chk x", "session:1: bad check value \"x\""},
      {"click Session_frm.Go_Cmd", "session:1: unexpected message box \"Session\": Enter a name."},
      {"set Session_frm.Name_Txt Ada\nclick Session_frm.Go_Cmd\n# nothing for the dialog\n",
       "session:2: the session ended while the modal form Session_dlg is open"},
      {"set Session_frm.Name_Txt Ada\nclick Session_frm.Go_Cmd\nclick Session_frm.Quit_Cmd\n",
       "session:3: the form Session_frm is behind the modal form Session_dlg"},
      {"answer OK\nexpect Session_frm visible", "session:2: the session ended while still waiting for a message box"},
      // An answer left when the program ends fails too, naming the last line played.
      {"answer Yes\nanswer OK\nclick Session_frm.Quit_Cmd\n",
       "session:3: the session ended while still waiting for a message box to answer OK\n"},
      {"file /tmp/x.txt\nanswer Yes\n# the program ends\nclick Session_frm.Quit_Cmd\n\n",
       "session:4: the session ended while still waiting for a file dialog to choose /tmp/x.txt\n"},
      {"answer Maybe", "session:1: unknown answer \"Maybe\""},
      {"snapshot Session_frm /tmp/never.png", "session:1: snapshot needs a display: play the session on the screen"},
      {"snapshot Session_frm", "session:1: missing picture file"},
      // A session file's control bytes are echoed escaped, never as themselves.
      {"frobnicate\x1b[2J\x07 Session_frm", "session:1: unknown action \"frobnicate\\x1B[2J\\x07\""},
      {"key Session_frm.Name_Txt \x9b" "31m", "session:1: unknown key \"\\x9B31m\""},
  };
  for (const Case& c : cases) {
    out.str("");
    err.str("");
    EXPECT_EQ(Play(c.session), 1) << c.session;
    EXPECT_EQ(err.str().rfind(c.report, 0), 0u) << c.session << "\n -> " << err.str();
    Forms::DiscardAll();
  }
}

// A value holding a line end or a tab is printed on its line and in its
// column: each field escaped on its own, the columns after it in place.
TEST_F(SessionPlayerTest, AValueHoldingALineEndKeepsItsLineAndColumn) {
  auto& form = Forms::Get<Session_frm>();
  form.Grid.SetTextMatrix(1, 1, "a\nb\tc");
  form.Grid.SetTextMatrix(1, 2, "after");
  form.Kind_Combo.AddItem("two\nlines");
  EXPECT_EQ(Play("print Session_frm.Grid\nlist Session_frm.Kind_Combo\n"), 0) << err.str();
  EXPECT_EQ(out.str(),
            "Session_frm.Grid:\n\t\t\n\ta\\x0Ab\\x09c\tafter\n"
            "Session_frm.Kind_Combo:\nfire\nharvest\ntwo\\x0Alines\n");
}

TEST_F(SessionPlayerTest, AModalFormShownAtStartIsPlayedByTheFirstLines) {
  SessionPlayer player(out, err);
  std::istringstream in("type Session_dlg.Answer_Txt 7\nclick Session_dlg.OK_Cmd\nprint Session_frm.Result_Lbl\n");
  int status = player.Play(in, "start", [] {
    Forms::Get<Session_frm>().Show();
    Forms::Get<Session_dlg>().Show(vbModal);
  });
  EXPECT_EQ(status, 0) << err.str();
  EXPECT_EQ(out.str(), "Session_frm.Result_Lbl:\n7\n");
}

// A program may show boxes before its first form (refusing its input, a
// server that did not start): the session's first lines answer them.
TEST_F(SessionPlayerTest, TheFirstAnswerLinesAnswerTheBoxesShownAtStart) {
  struct Case {
    std::string session;
    int status;
    std::string output;  // the start's record, then what the session printed
  };
  const Case cases[] = {
      {"# two boxes before the form\nanswer No\n\nanswer OK\nexpect-box loaded\nprint Session_frm.Result_Lbl\n", 0,
       "box \"Start\" [Yes/No]: Go on? -> No\nbox \"Start\" [OK]: The form is loaded. -> OK\n"
       "Session_frm.Result_Lbl:\nno\n"},
      // An answer after the first action stays for a box of a later line.
      {"answer No\nanswer OK\nanswer Yes\nclick Session_frm.Quit_Cmd\n", 0,
       "box \"Start\" [Yes/No]: Go on? -> No\nbox \"Start\" [OK]: The form is loaded. -> OK\n"
       "box \"Session\" [Yes/No]: Quit? -> Yes\n"},
      // A box no first line answers stops the run.
      {"answer Yes\nprint Session_frm.Result_Lbl\n", 1,
       "box \"Start\" [Yes/No]: Go on? -> Yes\nbox \"Start\" [OK]: The form is loaded.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.session);
    out.str("");
    err.str("");
    {
      SessionPlayer player(out, err);
      std::istringstream in(c.session);
      int status = player.Play(in, "start", [] {
        bool on = MsgBox("Go on?", vbYesNo, "Start") == vbYes;
        Forms::Get<Session_frm>().Result_Lbl.SetCaption(on ? "yes" : "no");
        MsgBox("The form is loaded.", vbOKOnly, "Start");
        Forms::Get<Session_frm>().Show();
      });
      EXPECT_EQ(status, c.status) << err.str();
    }
    EXPECT_EQ(out.str(), c.output);
    Forms::DiscardAll();
  }
}

// A form with nothing to take the focus (a splash screen) gets the key itself.
class Splash_frm : public Form {
 public:
  Splash_frm() : Form("Splash_frm") {}
  void Form_KeyPress(int& ascii) override { pressed += static_cast<char>(ascii); }
  Label Title_Lbl{this, "Title_Lbl"};
  std::string pressed;
};
VARNELL_REGISTER_FORM(Splash_frm)

TEST_F(SessionPlayerTest, AKeyOnAFormWithoutFocusGoesToTheForm) {
  SessionPlayer player(out, err);
  Forms::Get<Splash_frm>().Show();
  std::istringstream in("key Splash_frm Space\nkey Splash_frm a\n");
  EXPECT_EQ(player.Play(in), 0) << err.str();
  EXPECT_EQ(Forms::Get<Splash_frm>().pressed, " a");
}

TEST_F(SessionPlayerTest, AMissingSessionFileIsReported) {
  SessionPlayer player(out, err);
  EXPECT_EQ(player.PlayFile("/nonexistent/session.txt"), 1);
  EXPECT_NE(err.str().find("cannot read"), std::string::npos);
}

}  // namespace
}  // namespace platform::ui::testing

namespace platform::ui::testing {
namespace {

// "type" acts as a person who tabs to the box first (the Tab key selects the
// whole text, so the typed text replaces it); typing on in the box that has
// the focus goes on at the caret; a click puts the caret after the text.
TEST_F(SessionPlayerTest, TypedTextReplacesOrFollowsTheTextABoxHolds) {
  struct Case {
    const char* lines;
    const char* text;
  } cases[] = {
      {"set Session_frm.Name_Txt 100\ntype Session_frm.Name_Txt 500\n", "500"},
      {"type Session_frm.Name_Txt 12\ntype Session_frm.Name_Txt 3\n", "123"},
      {"set Session_frm.Name_Txt 100\nclick Session_frm.Name_Txt\ntype Session_frm.Name_Txt 5\n", "1005"},
      {"set Session_frm.Name_Txt 100\nkey Session_frm.Quit_Cmd Tab\nkey Session_frm.Name_Txt 7\n", "7"},
      {"set Session_frm.Name_Txt 100\ntype Session_frm.Name_Txt \n", "100"},
  };
  for (const Case& c : cases) {
    out.str("");
    ASSERT_EQ(Play(std::string(c.lines) + "print Session_frm.Name_Txt\n"), 0) << c.lines << err.str();
    EXPECT_EQ(out.str(), std::string("Session_frm.Name_Txt:\n") + c.text + "\n") << c.lines;
    Forms::DiscardAll();
  }
}

// The typed or set text runs to the end of the line after the one blank
// that ends the box's name: blanks at its start and end are typed too.
TEST_F(SessionPlayerTest, TypedTextRunsToTheEndOfTheLineBlanksAndAll) {
  struct Case {
    const char* line;
    const char* text;
  } cases[] = {
      {"type Session_frm.Name_Txt  x y \n", " x y "},
      {"type Session_frm.Name_Txt   \n", "  "},
      {"type Session_frm.Name_Txt  \r\n", " "},
      {"set Session_frm.Name_Txt a b  \n", "a b  "},
      {"cell Session_frm.Grid 1 2 x \n", nullptr},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Play("set Session_frm.Name_Txt 100\n" + std::string(c.line)), 0) << c.line << err.str();
    auto& form = Forms::Get<Session_frm>();
    if (c.text) {
      EXPECT_EQ(form.Name_Txt.Text(), c.text) << c.line;
    } else {
      EXPECT_EQ(form.Grid.TextMatrix(1, 2), "x ") << c.line;
    }
    Forms::DiscardAll();
  }
}

TEST_F(SessionPlayerTest, ControlsListsAFormsControls) {
  Forms::Get<Session_dlg>();
  ASSERT_EQ(Play("type Session_dlg.Answer_Txt ok\ncontrols Session_dlg\n"), 1);
  EXPECT_NE(err.str().find("Session_dlg is not shown"), std::string::npos) << err.str();
  out.str("");
  Forms::Get<Session_dlg>();
  ASSERT_EQ(Play("controls Session_dlg\n"), 0) << err.str();
  EXPECT_EQ(out.str(), "Session_dlg:\nAnswer_Txt\tTextBox\t\nOK_Cmd\tCommandButton\t\n");
}

TEST_F(SessionPlayerTest, ListPrintsTheEntriesOfAListAndRefusesOtherControls) {
  EXPECT_EQ(Play("choose Session_frm.Kind_Combo harvest\nlist Session_frm.Kind_Combo\n"), 0) << err.str();
  EXPECT_EQ(out.str(), "Session_frm.Kind_Combo:\nfire\nharvest\n");
  EXPECT_NE(Play("list Session_frm.Name_Txt\n"), 0);
  EXPECT_NE(err.str().find("is no list"), std::string::npos) << err.str();
}

// A grid whose program marks cells (as the batch grid marks a failed run).
class Marked_Grid : public MSFlexGrid {
 public:
  using MSFlexGrid::MSFlexGrid;
  bool CellMarked(int row, int col) const override { return marks.count({row, col}) != 0; }
  std::set<std::pair<int, int>> marks;
};

class Marks_frm : public Form {
 public:
  Marks_frm() : Form("Marks_frm") {
    Runs.SetRows(4);
    Runs.SetCols(3);
    for (int r = 1; r < 4; ++r)
      for (int c = 1; c < 3; ++c) Runs.SetTextMatrix(r, c, "r" + std::to_string(r) + "c" + std::to_string(c));
  }
  Marked_Grid Runs{this, "Runs"};
};
VARNELL_REGISTER_FORM(Marks_frm)

// "print" shows the marked cells after the grid's rows: a whole row (beside
// the headings) by its number, else the columns marked in it.
TEST_F(SessionPlayerTest, PrintShowsTheCellsAGridMarked) {
  const std::string rows = "Marks_frm.Runs:\n\t\t\n\tr1c1\tr1c2\n\tr2c1\tr2c2\n\tr3c1\tr3c2\n";
  struct Case {
    std::set<std::pair<int, int>> marks;
    std::string after;
  } cases[] = {
      {{}, ""},
      {{{2, 1}, {2, 2}}, "marked: row 2\n"},
      {{{1, 2}, {3, 1}, {3, 2}}, "marked: row 1 columns 2\nmarked: row 3\n"},
      {{{0, 1}, {2, 0}}, ""},  // headings are never marked
  };
  for (const auto& c : cases) {
    out.str("");
    Forms::Get<Marks_frm>().Show();
    Forms::Get<Marks_frm>().Runs.marks = c.marks;
    SessionPlayer player(out, err);
    std::istringstream in("print Marks_frm.Runs\n");
    ASSERT_EQ(player.Play(in), 0) << err.str();
    EXPECT_EQ(out.str(), rows + c.after);
    Forms::DiscardAll();
  }
}

}  // namespace
}  // namespace platform::ui::testing
