/*
 * Tests drive the copy and export dialogs as a person would, through a scripted interpreter whose
 * rules answer each command line; they check the exact lines sent, the message boxes shown and
 * which form is left enabled or visible. Each dialog runs its checks in order: it refuses unsafe
 * texts before sending anything, tests the target's existence, does the work, and tests again to
 * report. Boxes must be expected with AnswerNextBox before the click that raises them, in the
 * order they appear.
 */
#include "CallerForms.h"
#include "ShellTestSupport.h"
#include "shell/Copy_frm.h"
#include "shell/Export_frm.h"
#include "shell/Tributa_frm.h"

namespace tributa {
namespace {

using platform::ui::Forms;
using platform::ui::vbOK;

// Each test starts with the main menu shown and the copy dialog opened from its button, so the
// menu is disabled until the dialog closes.
class CopyTest : public testing::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    menu_ = &Forms::Get<Tributa_frm>();
    menu_->Show();
    user_.Click(menu_->Copy_Cmd);
  }
  // Types both paths as a person would and clicks OK.
  void Copy(const std::string& from, const std::string& to) {
    Copy_frm& dialog = Forms::Get<Copy_frm>();
    // Clearing first means a second Copy in the same test replaces the earlier paths instead of
    // appending to them.
    user_.SetText(dialog.Copy_path_from_txt, "");
    user_.Type(dialog.Copy_path_from_txt, from);
    user_.SetText(dialog.Copy_Path_To_txt, "");
    user_.Type(dialog.Copy_Path_To_txt, to);
    user_.Click(dialog.OK_Cmd);
  }
  // The existence test for the target, whose answer lands in junkto; the same line is sent before
  // and after the copy.
  static std::string TargetTest(const std::string& target) {
    return "&if [exists " + target + " -cover] &then; &sv junkto = true; &else; &sv junkto = false";
  }
  Tributa_frm* menu_ = nullptr;
};

// The copy is sent only if the source exists; otherwise junk is set to false, and the dialog reads
// that as a missing source.
const std::string kCopyLine =
    "&if [exists C:\\a\\roads -cover] &then;copy C:\\a\\roads C:\\b\\roads2; &else; &sv junk = false";

TEST_F(CopyTest, CopiesAndReportsWhenTheTargetIsThereAfterwards) {
  // The first rule answers once: the target is absent before the copy. Every later test falls
  // through to the second rule and finds it there, which is what the success box reports.
  engine_->On(TargetTest("C:\\b\\roads2")).Set("junkto", "false").Times(1);
  engine_->On(TargetTest("C:\\b\\roads2")).Set("junkto", "true");
  engine_->On("&sv junk = true").Set("junk", "true");
  user_.AnswerNextBox(vbOK, "Coverage is copied to: C:\\b\\roads2");
  Copy("C:\\a\\roads", "C:\\b\\roads2");
  // Four lines: the target test, junk preset to true, the guarded copy, and the target test again
  // that decides the report.
  EXPECT_EQ(Commands(), (std::vector<std::string>{TargetTest("C:\\b\\roads2"), "&sv junk = true", kCopyLine,
                                                  TargetTest("C:\\b\\roads2")}));
  EXPECT_FALSE(Forms::Get<Copy_frm>().Visible());
  EXPECT_TRUE(menu_->Enabled());
}

TEST_F(CopyTest, ReportsWhatTheTestsFound) {
  struct Case {
    const char* name;
    std::function<void(platform::interp::ScriptedEngine&)> rules;
    std::vector<std::string> boxes;
    size_t commands;
  };
  const Case cases[] = {
      {"target exists",
       [](auto& e) { e.On(TargetTest("C:\\b\\roads2")).Set("junkto", "true"); },
       {"Coverage already exists: C:\\b\\roads2"},
       1},
      {"source missing",
       [](auto& e) {
         e.On(TargetTest("C:\\b\\roads2")).Set("junkto", "false");
         e.On("&sv junk = true").Set("junk", "true");
         e.On(kCopyLine).Set("junk", "false");
       },
       {"Coverage does not exists: C:\\a\\roads"},
       3},
      // The copy itself fails: the gateway's boxes, then no false success.
      {"copy fails",
       [](auto& e) {
         e.On(TargetTest("C:\\b\\roads2")).Set("junkto", "false");
         e.On("&sv junk = true").Set("junk", "true");
         e.On(kCopyLine).Fail("cannot write C:\\b\\roads2");
       },
       {"Severity = 2:  " + kCopyLine, "Vask returns the following message: cannot write C:\\b\\roads2",
        "Coverage was not copied to: C:\\b\\roads2"},
       4},
      {"no interpreter answer",
       [](auto&) {},
       {"The interpreter is not available; nothing was copied."},
       1},
  };
  // TearDown and SetUp give each case a fresh engine and a freshly opened dialog, so rules and
  // boxes from one case do not reach the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    c.rules(*engine_);
    for (const std::string& box : c.boxes) user_.AnswerNextBox(vbOK, box);
    Copy("C:\\a\\roads", "C:\\b\\roads2");
    EXPECT_EQ(user_.Boxes().size(), c.boxes.size());
    // The counts trace where each path stops: 1 when the target exists or nothing answers, 3 when
    // the source is missing (no retest), and 4 when the copy fails and the target is tested again.
    EXPECT_EQ(Commands().size(), c.commands);
    EXPECT_TRUE(menu_->Enabled());
  }
}

TEST_F(CopyTest, RefusesNamesThatWouldChangeTheCommand) {
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\my data\\roads", "Copy From: \"C:\\my data\\roads\" holds a blank"},
      {"roads;kill x", "Copy From: \"roads;kill x\" holds \";\""},
      {"[show x]", "Copy From: \"[show x]\" holds \"[\""},
  };
  // None of these refusals sends a line; the dialog stays open so the person can correct the path.
  for (const auto& [source, reason] : cases) {
    user_.AnswerNextBox(vbOK, reason);
    Copy(source, "C:\\b\\roads2");
    EXPECT_TRUE(Forms::Get<Copy_frm>().Visible()) << source;
  }
  // The target is checked by its coverage name, the last part of the path, so the message names
  // "roads 2" as well as the whole path.
  user_.AnswerNextBox(vbOK, "Copy To: \"C:\\b\\roads 2\" has the coverage name \"roads 2\": it holds a blank");
  Copy("C:\\a\\roads", "C:\\b\\roads 2");
  // The log stays empty and the menu stays disabled: the refused dialog never closed.
  EXPECT_TRUE(engine_->Log().empty());
  EXPECT_FALSE(menu_->Enabled());
}

class ExportTest : public testing::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    testing::RegisterCallerForms();
  }
  // The tag is set after Show, as a caller would set it once the dialog is up.
  Export_frm& Open(const std::string& tag) {
    Export_frm& dialog = Forms::Get<Export_frm>();
    dialog.Show();
    dialog.SetTag(tag);
    return dialog;
  }
  // Sets the texts directly rather than typing them, since these tests do not depend on
  // keystrokes.
  void Fill(Export_frm& dialog, const std::string& path, const std::string& table, const std::string& file) {
    dialog.Path_txt.SetText(path);
    dialog.Export_From_Txt.SetText(table);
    dialog.Export_To_Txt.SetText(file);
  }
  // The existence test for the export file; its answer is read from junk2, separate from junk,
  // which the unload uses.
  static std::string FileTest(const std::string& file) {
    return "&if [exists " + file + " -file] &then; &sv junk2 = true; &else; &sv junk2 = false";
  }
};

TEST_F(ExportTest, UnloadsTheTableAndReportsTheFileWhenItIsThere) {
  Tributa_frm& menu = Forms::Get<Tributa_frm>();
  menu.Show();
  user_.Click(menu.Export_Cmd);
  Export_frm& dialog = Forms::Get<Export_frm>();
  EXPECT_EQ(dialog.Export_To_Txt.Text(), "");
  Fill(dialog, "C:\\ws", "results.tbl", "results.txt");
  // Absent at first so the export goes ahead, then present on the later test, which gives the
  // "Table Created" box.
  engine_->On(FileTest("results.txt")).Set("junk2", "false").Times(1);
  engine_->On(FileTest("results.txt")).Set("junk2", "true");
  engine_->On("tables").Set("junk", "true");
  user_.AnswerNextBox(vbOK, "Table Created: results.txt");
  user_.Click(dialog.OK_Cmd);
  EXPECT_EQ(Commands(), (std::vector<std::string>{"w C:\\ws", FileTest("results.txt"), "tables",
                                                  FileTest("results.txt")}));
  // The unload lines are queued before "tables" runs them: junk is preset to true, and the guarded
  // unload sets it to false only when the INFO table is missing.
  EXPECT_EQ(testing::PushedBefore(*engine_, "tables"),
            (std::vector<std::string>{"&sv junk = true", "select results.tbl",
                                      "&if [exists results.tbl -info] &then;unload results.txt delimited; &else; "
                                      "&sv junk = false",
                                      "q"}));
  EXPECT_FALSE(dialog.Visible());
  EXPECT_TRUE(menu.Enabled());

  // Opened again, it shows the texts of the first use.
  user_.Click(menu.Export_Cmd);
  // The dialog keeps its texts across a close, so a second export starts from the first one's
  // names.
  EXPECT_EQ(dialog.Export_To_Txt.Text(), "results.txt");
  EXPECT_EQ(dialog.Export_From_Txt.Text(), "results.tbl");
}

TEST_F(ExportTest, ReportsAMissingTableAFailedUnloadAndAnExistingFile) {
  struct Case {
    const char* name;
    std::function<void(platform::interp::ScriptedEngine&)> rules;
    std::string box;
    bool exported;  // "tables" was sent
  };
  const Case cases[] = {
      {"table missing",
       [](auto& e) {
         e.On(FileTest("out.txt")).Set("junk2", "false");
         e.On("tables").Set("junk", "false");
       },
       "Table does not exist: results.tbl", true},
      {"unload failed",
       [](auto& e) {
         e.On(FileTest("out.txt")).Set("junk2", "false");
         e.On("tables").Set("junk", "true").Fail("cannot write out.txt");
       },
       "Table was not exported to: out.txt", true},
      {"file exists",
       [](auto& e) { e.On(FileTest("out.txt")).Set("junk2", "true"); },
       "File already exists: out.txt", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    c.rules(*engine_);
    Export_frm& dialog = Open("Display_SPResults_frm");
    Fill(dialog, "C:\\ws", "results.tbl", "out.txt");
    // A failed unload first raises the gateway's two boxes (severity with the line, then the
    // interpreter's message), and only then the dialog's own report.
    if (std::string(c.name) == "unload failed") {
      user_.AnswerNextBox(vbOK, "Severity = 2:  tables");
      user_.AnswerNextBox(vbOK, "cannot write out.txt");
    }
    user_.AnswerNextBox(vbOK, c.box);
    user_.Click(dialog.OK_Cmd);
    const auto commands = Commands();
    // "tables" is sent only after the file test finds no file, so an existing file stops the
    // export with no unload.
    EXPECT_EQ(std::count(commands.begin(), commands.end(), "tables"), c.exported ? 1 : 0);
    EXPECT_TRUE(user_.Pending().empty());
    // A file that exists keeps the dialog open; otherwise it closes and,
    // for the hillslope display, nothing else is shown.
    EXPECT_EQ(dialog.Visible(), !c.exported);
    // With the tag Display_SPResults_frm, closing the dialog leaves the main menu unloaded.
    EXPECT_FALSE(Forms::IsLoaded<Tributa_frm>());
  }
}

// A workspace the interpreter refuses stops the export before anything is
// tested or unloaded: the gateway's boxes say why, and the dialog stays.
TEST_F(ExportTest, ARefusedWorkspaceStopsTheExport) {
  engine_->On("w C:\\nosuch").Fail("C:\\nosuch is not a workspace");
  Export_frm& dialog = Open("Tributa_frm");
  Fill(dialog, "C:\\nosuch", "results.tbl", "x9.txt");
  // The gateway's boxes for the refused workspace; no dialog box follows, because nothing else is
  // sent after it.
  user_.AnswerNextBox(vbOK, "Severity = 2:  w C:\\nosuch");
  user_.AnswerNextBox(vbOK, "C:\\nosuch is not a workspace");
  user_.Click(dialog.OK_Cmd);
  EXPECT_EQ(Commands(), (std::vector<std::string>{"w C:\\nosuch"}));
  EXPECT_TRUE(user_.Pending().empty());
  EXPECT_TRUE(dialog.Visible());
}

TEST_F(ExportTest, ReturnsToTheCumulativeDisplay) {
  // With the tag Acc_frm, Cancel shows the registered cumulative display form again.
  Export_frm& dialog = Open("Acc_frm");
  user_.Click(dialog.Cancel_Cmd);
  ASSERT_NE(Forms::Find("Acc_frm"), nullptr);
  EXPECT_TRUE(Forms::Find("Acc_frm")->Visible());
}

TEST_F(ExportTest, RefusesTextsThatWouldChangeTheCommands) {
  const std::tuple<const char*, const char*, const char*, const char*> cases[] = {
      {"C:\\my ws", "results.tbl", "out.txt", "Input pathname to files: \"C:\\my ws\" holds a blank"},
      {"C:\\ws", "results.tbl;q", "out.txt", "Input info table name: \"results.tbl;q\" holds \";\""},
      {"C:\\ws", "results.tbl", "out file.txt", "Export file name: \"out file.txt\" holds a blank"},
      {"C:\\ws", "results.tbl", "%x%.txt", "Export file name: \"%x%.txt\" holds \"%\""},
  };
  Export_frm& dialog = Open("Tributa_frm");
  for (const auto& [path, table, file, reason] : cases) {
    Fill(dialog, path, table, file);
    user_.AnswerNextBox(vbOK, reason);
    user_.Click(dialog.OK_Cmd);
    EXPECT_TRUE(dialog.Visible());
  }
  // Every case is refused before any line reaches the interpreter, so the log stays empty across
  // all four.
  EXPECT_TRUE(engine_->Log().empty());
}

}  // namespace
}  // namespace tributa
