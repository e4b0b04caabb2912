/*
 * Runs the tool runners against the scripted engine and a scripted user, then checks the returned
 * status, the engine's log of pushes and executes, and the shared state that Runner() returns.
 * Other tests cover the pieces a run uses: the severity kept over batch rows, rounded progress,
 * numbers in the locale's form and the precision clause. They also cover the output form on an
 * error, its copy menu, and which exceptions the host callbacks keep to themselves.
 */
#include <gmock/gmock.h>

#include <new>

#include "RunFixture.h"
#include "bkedit/framework/RunMessages.h"
#include "bkedit/framework/frmProcessing.h"
#include "platform/ui/Clipboard.h"
#include "platform/files/Paths.h"
#include "platform/rt/Error.h"
#include "platform/rt/Locale.h"
#include "platform/ui/Backend.h"

namespace bkedit::testing {
namespace {

using ::testing::ElementsAre;
using platform::ui::ScriptedUser;

class RunnersTest : public RunFixture {};

// The caption starts empty and ends as the command word. Each row's follow-up text, the empty one
// too, is pushed just before that row's command, so two rows give the precision line and then two
// push and execute pairs. The run log gives each row a Row header, its command and a blank line.
TEST_F(RunnersTest, LocalRunSendsPrecisionLineThenFollowUpAndCommandPerRow) {
  ScriptedUser user;
  std::string caption;
  const int32_t result = ExecuteToolJobEx("Clean", vask_, messages_, {"W:\\a W:\\b", "W:\\c W:\\d"},
                                          TextList{"y", ""}, caption, false, {}, TextList{}, 0, 0);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(caption, "Clean");
  EXPECT_THAT(engine_->Log(),
              ElementsAre("Execute: Precision Single Highest", "PushString: y", "Execute: Clean W:\\a W:\\b",
                          "PushString: ", "Execute: Clean W:\\c W:\\d"));
  EXPECT_THAT(Runner().runLog, ElementsAre("Row: 1 succeeded:", "Clean W:\\a W:\\b", "", "Row: 2 succeeded:",
                                           "Clean W:\\c W:\\d", ""));
}

TEST_F(RunnersTest, OneRowLogHasNoHeaderAndKeepsThePrecisionMessages) {
  engine_->On("Precision*").Message("precision set");
  engine_->On("Build *").Fail("no such coverage");
  ScriptedUser user;
  // The failing row brings up a box whose prompt holds Build, and answering No lets the call
  // return 2. With one row the log has no Row header, only the command, the engine's messages and
  // a blank line.
  user.AnswerNextBox(platform::ui::vbNo, "Build");
  std::string caption = "Build";
  EXPECT_EQ(ExecuteToolJob("Build", vask_, messages_, {"W:\\x poly"}, std::nullopt, caption, false, {},
                           std::nullopt, 0, 0),
            2);
  EXPECT_THAT(Runner().runLog, ElementsAre("Build W:\\x poly", "precision set", "no such coverage", ""));
}

TEST_F(RunnersTest, RunStatusKeepsTheHighestSeverity) {
  struct Case {
    std::vector<int> severities;
    int32_t status;
    int32_t failedRow;
  } cases[] = {
      {{2, 0, 1}, 2, 1},  // an error followed by a warning stays an error
      {{1, 0, 1}, 1, 3},
      {{0, 0, 0}, 0, 1},
      {{-1, 0, 0}, 2, 1},  // the interpreter did not start: an error
  };
  int index = 0;
  for (const auto& c : cases) {
    // A new word per case keeps the rules scripted for earlier cases, such as Tool1 r1, from
    // matching this case's rows; rows of severity 0 get no rule and succeed.
    const std::string word = "Tool" + std::to_string(++index);
    TextList rows;
    for (size_t i = 0; i < c.severities.size(); ++i) {
      rows.push_back("r" + std::to_string(i + 1));
      if (c.severities[i] != 0) engine_->On(word + " r" + std::to_string(i + 1)).Severity(c.severities[i]);
    }
    auto& state = Runner();
    state = RunnerState{};
    // failedRow starts at 1, and the all-zero case leaves it there. In the second case the warning
    // on row 3 equals the kept severity 1 and moves failedRow to 3. In the first case the same
    // warning is below the error on row 1, which stays.
    state.failedRow = 1;
    state.rowCount = static_cast<int32_t>(rows.size());
    state.arguments = rows;
    state.commandWord = word;
    // Each row's share of the progress, for three rows 100/3, about 33.3.
    state.step = 100.0f / static_cast<float>(rows.size());
    RunBatchRows(vask_, messages_);
    EXPECT_EQ(state.runStatus, c.status) << word;
    EXPECT_EQ(state.failedRow, c.failedRow) << word;
  }
}

TEST_F(RunnersTest, ProgressRoundsHalvesToEven) {
  float percent = 0;
  std::vector<int32_t> shown;
  // Eighths fall on exact halves: 12.5 gives 12, 37.5 gives 38 and 62.5 gives 62, each to its even
  // neighbour. Thirds give 33.3 and 66.7, which round the usual way.
  for (int i = 0; i < 8; ++i) shown.push_back(RoundedPercent(percent += 100.0f / 8));
  EXPECT_THAT(shown, ElementsAre(12, 25, 38, 50, 62, 75, 88, 100));
  percent = 0;
  shown.clear();
  for (int i = 0; i < 3; ++i) shown.push_back(RoundedPercent(percent += 100.0f / 3));
  EXPECT_THAT(shown, ElementsAre(33, 67, 100));
}

TEST_F(RunnersTest, LogConvertsOnlyNumbersToTheLocaleSeparator) {
  platform::rt::ScopedLocale comma(platform::rt::Locale{',', '.', 1031});
  // 0.25 and 12.5 stand as words and take the comma; v1.5 inside the path and the full stop after
  // 12.5 stay as they are.
  EXPECT_EQ(LocalizeNumbers("Clean W:\\d\\v1.5\\roads.pat 0.25 12.5."), "Clean W:\\d\\v1.5\\roads.pat 0,25 12,5.");
  // A number after = is converted, while the 1.5 in 1.5.txt is part of a file name and is left.
  EXPECT_EQ(LocalizeNumbers("Tolerance=0.001 file 1.5.txt"), "Tolerance=0,001 file 1.5.txt");
}

TEST_F(RunnersTest, PrecisionLineFollowsTheSettings) {
  struct Case {
    const char* precisionNew;
    const char* derived;
    const char* line;
  } cases[] = {
      {"Single", "Highest", "Precision Single Highest"},
      {"single", "Lowest", "Precision Double Lowest"},
      {"Single", "Medium", "Precision Single "},
  };
  // The match is case-sensitive, so lowercase single gives Double; Medium leaves the second word
  // empty but keeps the blank before it.
  for (const auto& c : cases) {
    SaveToolSetting(GetProcessKey(), kSectionSettings, kPrecisionNew, c.precisionNew);
    SaveToolSetting(GetProcessKey(), kSectionSettings, kPrecisionDerived, c.derived);
    EXPECT_EQ(GetPrecisionClause(), c.line);
  }
}

// A row whose workspace fails runs no script; the rows after it run all the same.
TEST_F(RunnersTest, TablesRunGoesOnAfterAFailedWorkspaceAndTestsTheInfoFolder) {
  // Only ws1 has an info folder, so only the rows for ws2 and ws3 run createworkspace before
  // workspace.
  std::filesystem::create_directories(dir_ / "ws1" / "info");
  auto map = platform::files::CurrentDriveMap();
  map.SetDrive('T', dir_);
  platform::files::SetDriveMap(map);
  // In the log, row 2's workspace call is followed directly by row 3's createworkspace.
  engine_->On("workspace T:\\ws2").Fail("cannot open");
  ScriptedUser user;
  user.AnswerNextBox(platform::ui::vbNo, "DEFINE");
  std::string caption;
  const int32_t result = ExecuteTablesJob("DEFINE", vask_, messages_, {"T:\\ws1", "T:\\ws2", "T:\\ws3"},
                                          TextList{"s1", "s2", "s3"}, caption, false, {}, std::nullopt);
  EXPECT_EQ(result, 2);
  EXPECT_THAT(engine_->Log(), ElementsAre("Execute: workspace T:\\ws1", "PushString: s1", "Execute: tables ",
                                          "Execute: createworkspace T:\\ws2", "Execute: workspace T:\\ws2",
                                          "Execute: createworkspace T:\\ws3", "Execute: workspace T:\\ws3",
                                          "PushString: s3", "Execute: tables "));
  EXPECT_EQ(Runner().failedRow, 2);
  EXPECT_THAT(Runner().succeededRows, ElementsAre(1, 3));
}

TEST_F(RunnersTest, WizardRunQueuesPreLinesAndStopsAtTheFirstError) {
  engine_->On("Project two").Fail("bad projection");
  ScriptedUser user;
  user.AnswerNextBox(platform::ui::vbNo, "Wizard");
  std::string caption = "Wizard";
  const int32_t result = ExecuteWizardJob(vask_, {"Project one", "Project two", "Project three"},
                                          TextList{"a;;b", "", "c"}, caption, false, std::nullopt, 0, 0);
  EXPECT_EQ(result, 2);
  EXPECT_THAT(engine_->Log(), ElementsAre("Execute: Precision Single Highest", "PushString: a", "PushString: ",
                                          "PushString: b", "Execute: Project one", "Execute: Project two"));
  EXPECT_THAT(MessageItems(Runner().wizardMessages), ElementsAre("bad projection"));
}

TEST_F(RunnersTest, ErrorExitUnloadsOnlyWhenAsked) {
  struct Case {
    ToolErrorExit exit;
    ToolErrorKind kind;
    const char* text;
    bool unloaded;
  } cases[] = {
      {ToolErrorExit::KeepForm, ToolErrorKind{3}, "while running 'Tool'.", false},
      {ToolErrorExit::UnloadForm, ToolErrorKind::Running, "Unloading the tool.", true},
      {ToolErrorExit::KeepForm, ToolErrorKind::Starting, "while starting 'Tool'.", true},
  };
  // The third case passes KeepForm yet expects the form unloaded, because the error came while
  // starting; its prompt still has no Unloading text.
  for (const auto& c : cases) {
    platform::ui::FormRef<frmOutInfo> form;
    form->SetCaption("Tool");
    ScriptedUser user;
    user.AnswerNextBox(platform::ui::vbOK, c.text);
    HandleToolError(*form, c.exit, c.kind);
    EXPECT_EQ(form.IsLoaded(), !c.unloaded);
    if (c.exit == ToolErrorExit::KeepForm) {
      // Only KeepForm cases are checked, since the UnloadForm prompt is the one that names
      // Unloading.
      EXPECT_EQ(user.Boxes().back().Prompt.find("Unloading"), std::string::npos);
    }
    platform::ui::Forms::DiscardAll();
  }
}

}  // namespace
}  // namespace bkedit::testing

namespace bkedit::testing {
namespace {

// The error window's Copy (a right click on the messages) puts the messages
// on the clipboard: all of them when nothing is selected, else the part
// selected; the messages can be selected with Ctrl+A although they cannot
// be edited.
TEST_F(RunnersTest, TheErrorWindowCopiesItsMessages) {
  namespace ui = platform::ui;
  // The text opens with a line break, so a selection from 2 of length 6 skips the CR and LF at 0
  // and 1 and takes Row: 1.
  const std::string messages = "\r\nRow: 1 failed:\r\nBuild C:\\d\\a Poly\r\nCoverage a has no arcs\r\n";
  ui::Clipboard::SetText("before");
  ScriptedUser user;
  std::vector<std::string> copied;
  // Runs when the form is shown modally below, so these checks happen inside that modal loop.
  user.OnModal("frmOutInfo", [&](ui::Form& f) {
    auto& window = static_cast<frmOutInfo&>(f);
    user.ChooseNextPopupItem("mnuCopy");
    user.Click(window.rtbErrors, ui::vbRightButton);
    copied.push_back(ui::Clipboard::GetText());
    user.Press(window.rtbErrors, 'A', ui::vbCtrlMask);
    EXPECT_EQ(window.rtbErrors.SelText(), messages);
    window.rtbErrors.SetSelStart(2);
    window.rtbErrors.SetSelLength(6);
    user.ChooseNextPopupItem("mnuCopy");
    user.Click(window.rtbErrors, ui::vbRightButton);
    copied.push_back(ui::Clipboard::GetText());
    user.Press(window.rtbErrors, ui::vbKeyReturn);  // OK is the default button
  });
  ui::FormRef<frmOutInfo> window;
  window->rtbErrors.SetText(messages);
  window->Show(ui::vbModal);
  EXPECT_EQ(copied, (std::vector<std::string>{messages, "Row: 1"}));
  // Pressing Return in the handler chose OK, so the form is unloaded by the time Show returns.
  EXPECT_FALSE(ui::Forms::IsLoaded<frmOutInfo>());
  EXPECT_TRUE(user.Pending().empty());
}

// The host application's calls after a run: an error of the catalog or of
// the workspace ends them quietly; out of memory and the scripted user's
// signals are not its errors and go on to the caller.
TEST_F(RunnersTest, HostCallsTakeOnlyTheHostsErrors) {
  enum class Raised { kRuntimeError, kOutOfMemory, kUnexpectedDialog };
  auto raise = [](Raised what) {
    if (what == Raised::kRuntimeError) throw platform::rt::RuntimeError(platform::rt::kPathNotFound, "Path not found");
    if (what == Raised::kOutOfMemory) throw std::bad_alloc();
    throw platform::ui::UnexpectedDialog("unexpected message box \"Planted\"");
  };
  struct Case {
    const char* call;
    Raised raised;
    const char* outcome;
  };
  const Case cases[] = {
      {"refresh", Raised::kRuntimeError, "quiet"},
      {"refresh", Raised::kOutOfMemory, "out of memory"},
      {"refresh", Raised::kUnexpectedDialog, "signal"},
      {"workspace", Raised::kRuntimeError, "quiet"},
      {"workspace", Raised::kOutOfMemory, "out of memory"},
      {"workspace", Raised::kUnexpectedDialog, "signal"},
  };
  // The host's callbacks are shared; a copy is kept and put back after the cases.
  RunnerHost& host = CurrentRunnerHost();
  const RunnerHost before = host;
  for (const Case& c : cases) {
    // Both callbacks are replaced on each pass and raise that case's exception, taking c by
    // reference while the call runs within the pass.
    host.RefreshCatalogObject = [&](const std::string&, int32_t) -> bool { raise(c.raised); return true; };
    host.SetWorkspace = [&](const std::string&) { raise(c.raised); };
    // Stays quiet when the host call swallows the runtime error; the other two kinds are expected
    // to reach the handlers below.
    std::string outcome = "quiet";
    try {
      if (std::string(c.call) == "refresh")
        RefreshCatalog({"W:\\roads"}, 1, 4);
      else
        SyncHostWorkspace();
    } catch (const std::bad_alloc&) {
      outcome = "out of memory";
    } catch (const platform::ui::ScriptedUserSignal&) {
      outcome = "signal";
    }
    EXPECT_EQ(outcome, c.outcome) << c.call << ", raised " << static_cast<int>(c.raised);
  }
  host = before;
}

}  // namespace
}  // namespace bkedit::testing
