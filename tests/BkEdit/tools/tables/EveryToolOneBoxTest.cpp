// Every tool refuses an input in one way: one box naming the input and the
// reason, the field marked, the tool still open and usable. A table over the
// tools as the host starts them on the embedded engine: a dataset whose table
// cannot be read, a read-only dataset (handed over or typed), OK with the
// required input empty, a run that fails; and every output box.

#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "OneBoxFixture.h"
#include "bkedit/framework/BatchToolForm.h"
#include "bkedit/framework/StepWizardForm.h"
#include "bkedit/framework/ToolTable.h"
#include "platform/interp/Engine.h"
#include "platform/ui/Ui.h"

namespace bkedit::testing {
namespace {

namespace fs = std::filesystem;
namespace ui = platform::ui;

// What is typed into an output box, and a fragment of the one box it gives
// in a box that names a new coverage and in one that names a new INFO table
// ("" for none).
struct OutputEntry {
  std::string typed;
  std::string coverageBox;
  std::string tableBox;
};
std::vector<OutputEntry> OutputEntries() {
  const std::string longest(32, 't'), tooLong(33, 't');
  return {
      {"C:\\data\\good\\info\\out1", "Cannot make C:\\data\\good\\info\\out1: it would lie in the info folder of good",
       "Cannot make C:\\data\\good\\info\\out1: it would lie in the info folder of good"},
      {"C:\\data\\good\\roads\\out1", "Cannot make C:\\data\\good\\roads\\out1: it would lie in coverage roads",
       "Cannot make C:\\data\\good\\roads\\out1: it would lie in coverage roads"},
      {"C:\\data\\rows\\out1", "You do not have WRITE access to C:\\data\\rows.",
       "You do not have WRITE access to C:\\data\\rows."},
      {"C:\\data\\good\\roads", "A coverage named C:\\data\\good\\roads already exists.", ""},
      {"C:\\data\\good\\dflow.tmp", "Invalid coverage name 'dflow.tmp'", "C:\\data\\good\\dflow.tmp already exists."},
      {"C:\\data\\good\\abcdefghijklm", "", ""},
      {"C:\\data\\good\\abcdefghijklmn", "Invalid coverage name 'abcdefghijklmn': it ", ""},
      {"C:\\data\\good\\" + longest, "Invalid coverage name", ""},
      {"C:\\data\\good\\" + tooLong, "Invalid coverage name", "Invalid table name '" + tooLong + "': it "},
  };
}

// Types each entry into an output box in turn, Enter after it: one box with
// the expected fragment and the entry gone, or no box and the entry kept.
// existingTaken: an existing table may be named (joined into).
void TypeOutputEntries(ui::ScriptedUser& user, ui::TextBox& box, bool table, bool existingTaken) {
  for (const OutputEntry& e : OutputEntries()) {
    SCOPED_TRACE(e.typed);
    std::string expected = table ? e.tableBox : e.coverageBox;
    if (existingTaken && table && e.typed.ends_with("dflow.tmp")) expected.clear();
    user.ClearBoxes();
    if (!expected.empty()) user.AnswerNextBox(ui::vbOK);
    user.SetText(box, e.typed);
    user.Press(box, ui::vbKeyReturn);
    if (expected.empty()) {
      EXPECT_TRUE(user.Boxes().empty()) << user.Boxes()[0].Prompt;
      EXPECT_EQ(box.Text(), e.typed);
    } else {
      ASSERT_EQ(user.Boxes().size(), 1u);
      EXPECT_THAT(user.Boxes()[0].Prompt, ::testing::HasSubstr(expected));
      EXPECT_NE(box.Text(), e.typed);  // its fallback back (Generalize's: the last output it took)
    }
    user.SetText(box, "");
    user.Press(box, ui::vbKeyReturn);
  }
}

class EveryToolOneBoxTest : public OneBoxFixture {};

void Nothing(BatchToolForm&, ui::ScriptedUser&) {}
void ClickOK(BatchToolForm& form, ui::ScriptedUser& user) { user.Click(form.cmdOK); }


// A dataset whose table the engine cannot read, handed over by the host: one
// box with the table manager's reason, which names the table; no row is made
// of it, and the tool stays open, its input field empty, until Cancel.
TEST_F(EveryToolOneBoxTest, ADamagedTableFromTheHostIsOneBoxWithItsReason) {
  UseVmacEngine();
  for (const Tool& tool : kTools) {
    if (tool.input == Input::Workspace) continue;  // a folder has no table
    SCOPED_TRACE(tool.className);
    const std::string bad = DatasetOf(tool.input, "bad");
    Seen s = Start(tool, {bad}, Nothing);
    ASSERT_EQ(s.atStart.size(), 1u);
    EXPECT_THAT(s.atStart[0], ::testing::StartsWith("Table " + bad));
    EXPECT_THAT(s.atStart[0], ::testing::HasSubstr("cannot be read: "));
    EXPECT_TRUE(s.loaded && s.visible);
    EXPECT_NE(s.input, bad);
    EXPECT_TRUE(s.unloadedByCancel);
  }
}

// A damaged dataset typed into the tool's input box (not handed over by the
// host), or a read-only one into the box of a tool that changes its input,
// then OK: one box with the reason, the box emptied, the tool still open.
TEST_F(EveryToolOneBoxTest, ARefusedDatasetTypedIntoTheInputBoxIsOneBoxWithItsReason) {
  UseVmacEngine();
  for (const Tool& tool : kTools) {
    if (tool.input == Input::Workspace) continue;
    for (const auto& [copy, reason] : {std::pair<std::string, std::string>{"bad", "cannot be read: "},
                                       {"ro", "You do not have WRITE access to C:\\data\\ro\\"}}) {
      if (copy == "ro" && !tool.changesInput) continue;
      SCOPED_TRACE(std::string(tool.className) + " " + copy);
      const std::string typed = DatasetOf(tool.input, copy);
      std::string left = "?";
      Seen s = Start(tool, {}, [&](BatchToolForm& form, ui::ScriptedUser& user) {
        // New COGO coverages takes its input as the coverage whose tics it copies.
        if (auto* tics = form.FindControl("optTic")) user.Choose(*tics, "");
        ui::TextBox* box = nullptr;
        for (const char* name : {"txtInCov", "TxtInCov", "txtInTab", "txtInTable", "txtInDataset", "txtINFO", "txtTicCov"})
          if (!box) box = dynamic_cast<ui::TextBox*>(form.FindControl(name));
        ASSERT_NE(box, nullptr);
        user.SetText(*box, typed);
        user.Press(*box, ui::vbKeyReturn);
        if (user.Boxes().empty()) user.Click(form.cmdOK);
        left = box->Text();
      });
      ASSERT_EQ(s.boxes.size(), 1u) << ::testing::PrintToString(s.boxes);
      EXPECT_THAT(s.boxes[0], ::testing::HasSubstr(reason));
      EXPECT_NE(left, typed);
      EXPECT_TRUE(s.loaded && s.visible);
      EXPECT_TRUE(s.unloadedByCancel);
    }
  }
}

// The embedded engine behind a switch: once armed, every line the run sends
// (all but the checks' requests, which begin with "&") fails.
class FailingRuns : public platform::interp::Engine {
 public:
  FailingRuns() : inner_(platform::interp::MakeEngine("vmac")) {}
  bool armed = false;
  platform::interp::CommandResult Execute(std::string_view line) override {
    if (armed && !line.starts_with("&")) return {2, {"The run failed here"}};
    return inner_->Execute(line);
  }
  void PushString(std::string_view line) override { inner_->PushString(line); }
  std::optional<std::string> GetVariable(std::string_view name) override { return inner_->GetVariable(name); }
  std::optional<std::string> GetProperty(std::string_view name) override { return inner_->GetProperty(name); }
  std::optional<std::vector<std::string>> GetList(platform::interp::ListKind kind, std::string_view arguments) override {
    return inner_->GetList(kind, arguments);
  }

 private:
  std::unique_ptr<platform::interp::Engine> inner_;
};

// A run that fails in the engine: one box, "An error was generated ...",
// answered No, and the tool stays open and usable (it closes only when a run
// is below failure). Each tool on a good input from the host, a new output
// and what else it needs; the engine fails every line of the run. Add XY,
// Adjust, Transform and the two COGO calculations are left out: the fixture
// holds no points, links, COGO items or empty coverage to transform into.
TEST_F(EveryToolOneBoxTest, AFailedRunIsOneBoxAndTheToolStaysUsable) {
  std::ofstream(root_ / "data" / "good" / "rows.txt", std::ios::binary) << "1,2,3\r\n";
  auto engine = std::make_shared<FailingRuns>();
  hook_.reset();
  hook_ = std::make_unique<platform::interp::ScopedEngine>(engine);
  const std::map<std::string, std::vector<std::pair<std::string, std::string>>> fills = {
      {"BkAddFromAscii", {{"txtAscii", "C:\\data\\good\\rows.txt"}}},
      {"BkCopyItems", {{"lstItems", ""}}},
      {"BkCreateCenterlines", {{"txtMax", "10"}}},
      {"BkDissolveRegions", {{"txtSubclass", "parts"}}},
      {"BkFindBuildingConflicts", {{"txtDistance", "10"}}},
      {"BkGeneralizeLines", {{"txtWeed", "10"}}},
      {"BkJoinTables", {{"txtJoinTable", "C:\\data\\good\\dflow.tmp"}}},
      {"BkLineCovToRegions", {{"txtInSub", "parts"}}},
      {"BkLineCovToRoutes", {{"txtOutSubclass", "main"}}},
      {"BkPolyCovToRegions", {{"txtOutSub", "parts"}}},
      {"BkSimplifyBuildings", {{"txtTolerance", "10"}}},
  };
  const std::set<std::string> leftOut = {"BkAddXY", "BkAdjust", "BkTransform", "BkCalculateCogoAttributes",
                                         "BkCalculateLegalArea"};
  int n = 0;
  for (const Tool& tool : kTools) {
    if (leftOut.count(tool.className)) continue;
    SCOPED_TRACE(tool.className);
    engine->armed = false;
    const std::string out = "C:\\data\\good\\out" + std::to_string(++n);
    const std::vector<std::string> input = {DatasetOf(tool.input, "good")};
    const Seen opened = Start(tool, input, Nothing);
    Seen s = Start(
        tool, input,
        [&](BatchToolForm& form, ui::ScriptedUser& user) {
          for (const char* name : {"txtOutCov", "TxtOutCov", "txtOutTab", "txtOutTable", "txtOutINFOFile"})
            if (auto* box = dynamic_cast<ui::TextBox*>(form.FindControl(name))) user.SetText(*box, out);
          if (auto fill = fills.find(tool.className); fill != fills.end())
            for (const auto& [name, value] : fill->second) {
              ui::Control* control = form.FindControl(name);
              ASSERT_NE(control, nullptr) << name;
              if (auto* box = dynamic_cast<ui::TextBox*>(control)) {
                user.SetText(*box, value);
              } else {  // a list of items to tick: its first
                user.ClickEntry(*control, 0);
                user.Press(*control, ui::vbKeySpace);
              }
            }
          engine->armed = true;
          user.AnswerNextBox(ui::vbNo);
          user.Click(form.cmdOK);
          engine->armed = false;
        },
        opened.saidNotRun + static_cast<int>(opened.atStart.size()));
    ASSERT_EQ(s.boxes.size(), 1u) << ::testing::PrintToString(s.boxes);
    EXPECT_THAT(s.boxes[0], ::testing::StartsWith(GetString(texts::kAnErrorWasGeneratedByHead)));
    EXPECT_TRUE(s.loaded && s.visible);
    EXPECT_TRUE(s.unloadedByCancel);
  }
}

// OK with the required input empty: one box naming the field, the field takes
// the focus, nothing runs, and the tool stays open.
TEST_F(EveryToolOneBoxTest, OkWithARequiredFieldEmptyIsOneBoxAndMarksTheField) {
  UseVmacEngine();
  for (const Tool& tool : kTools) {
    SCOPED_TRACE(tool.className);
    Seen s = Start(tool, {}, ClickOK);
    EXPECT_TRUE(s.atStart.empty());
    ASSERT_EQ(s.boxes.size(), 1u);
    EXPECT_THAT(s.boxes[0], ::testing::EndsWith(" must be given."));
    EXPECT_THAT(s.focused, ::testing::StartsWith("txt"));
    EXPECT_TRUE(s.loaded && s.visible);
    EXPECT_TRUE(s.unloadedByCancel);
  }
  EXPECT_TRUE(Commands().empty());
}

// A read-only input of a tool that writes into it: refused in one box, "no
// WRITE access" (as it comes from the host, or at OK), where before the checks
// that followed asked about the emptied field ("... of ?."); each step shows
// at most one box.
TEST_F(EveryToolOneBoxTest, AReadOnlyInputOfAToolThatChangesItIsOneBoxAtOk) {
  UseVmacEngine();
  for (const Tool& tool : kTools) {
    if (!tool.changesInput) continue;
    SCOPED_TRACE(tool.className);
    Seen s = Start(tool, {DatasetOf(tool.input, "ro")}, ClickOK);
    EXPECT_LE(s.atStart.size(), 1u);
    EXPECT_LE(s.boxes.size(), 1u) << ::testing::PrintToString(s.boxes);
    std::vector<std::string> all = s.atStart;
    all.insert(all.end(), s.boxes.begin(), s.boxes.end());
    EXPECT_EQ(std::count_if(all.begin(), all.end(),
                            [](const std::string& box) {
                              return box.find("You do not have WRITE access to C:\\data\\ro\\") != std::string::npos;
                            }),
              1);
    EXPECT_TRUE(s.loaded && s.visible);
    EXPECT_TRUE(s.unloadedByCancel);
  }
}

// Every output box refuses, where it is typed, what the engine would refuse,
// in the engine's words: an output inside an info folder or inside a
// coverage, in a workspace no one may write, an existing dataset, and a name
// the engine cannot make (a coverage's derived names: 13 characters pass, 14
// do not; a table's name: 32 and 33). One box each, the refused text gone.
TEST_F(EveryToolOneBoxTest, EveryOutputBoxRefusesWhatTheEngineWouldRefuseWhereItIsTyped) {
  UseVmacEngine();
  struct Box {
    const char* className;
    const char* formName;
    const char* box;
    bool table;      // it names a new INFO table
    bool mayExist;   // an existing table may be named (joined into)
  };
  const Box boxes[] = {
      {"BkNewCogoCoverages", "FrmNewCogoCoverages", "txtOutCov", false, false},
      {"BkCalculateCogoAttributes", "FrmCreateCogoCovers", "txtOutCov", false, false},
      {"BkGeneralizeLines", "frmGeneralize", "txtOutCov", false, false},
      {"BkFindBuildingConflicts", "FrmFindConflicts", "TxtOutCov", false, false},
      {"BkDissolve", "frmDissolve", "txtOutCov", false, false},
      {"BkSimplifyBuildings", "frmBuildingSimplify", "txtOutCov", false, false},
      {"BkCreateCenterlines", "frmCenterlines", "txtOutCov", false, false},
      {"BkClean", "frmClean", "txtOutCov", false, false},
      {"BkDissolveRegions", "frmRegionDissolve", "txtOutCov", false, false},
      {"BkRegionToPolyCov", "FrmRegionToPoly", "TxtOutCov", false, false},
      {"BkCleanRegions", "FrmRegionClean", "TxtOutCov", false, false},
      {"BkPolyCovToRegions", "FrmPolyToRegion", "TxtOutCov", false, false},
      {"BkLineCovToRegions", "FrmArcToRegion", "TxtOutCov", false, false},
      {"BkAdjust", "frmAdjust", "txtOutDataset", false, false},
      {"BkCopyItems", "frmExtractItems", "txtOutTab", true, false},
      {"BkDefineTable", "frmDefineTable", "txtOutINFOFile", true, false},
      {"BkJoinTables", "frmJoinItems", "txtOutTable", true, true},
      {"BkRegionToPolyCov", "FrmRegionToPoly", "txtOutTable", true, false},
  };
  // One start of each tool: every entry is typed into its box in turn.
  for (const Box& b : boxes) {
    SCOPED_TRACE(std::string(b.formName) + "." + b.box);
    Tool tool{b.className, b.formName, Input::Workspace, false};
    Start(tool, {}, [&](BatchToolForm& form, ui::ScriptedUser& user) {
      auto* box = dynamic_cast<ui::TextBox*>(form.FindControl(b.box));
      ASSERT_NE(box, nullptr);
      TypeOutputEntries(user, *box, b.table, b.mayExist);
    });
  }
}

// The wizards' output boxes refuse as every other does: the Project wizard's
// (on its output step, projecting roads to geographic coordinates) and the
// Append wizard's (appending the lines of roads and a copy of it).
TEST_F(EveryToolOneBoxTest, TheWizardsOutputBoxesRefuseWhatTheEngineWouldRefuse) {
  UseVmacEngine();
  fs::copy(root_ / "data" / "good" / "roads", root_ / "data" / "good" / "roads2", fs::copy_options::recursive);
  struct Wizard {
    const char* className;
    const char* formName;
    const char* box;
    std::vector<std::string> inputs;
    std::function<void(StepWizardForm&, ui::ScriptedUser&)> toOutput;
  };
  auto next = [](StepWizardForm& w, ui::ScriptedUser& user) { user.Click(w.cmdNav[kNavNext]); };
  const Wizard wizards[] = {
      {"BkProjectWizard", "frmProjectWizard", "txtOutDataset", {"C:\\data\\good\\roads"},
       [&](StepWizardForm& w, ui::ScriptedUser& user) {
         next(w, user);
         user.Choose(*w.FindControl("lstCandidates"), "Geographic");
         while (w.CurrentStep() < 6 && w.CurrentStep() > 0) {
           const int before = w.CurrentStep();
           if (before == 5) user.ClickEntry(*w.FindControl("lstDatums"), 0);
           next(w, user);
           if (w.CurrentStep() == before) break;
         }
       }},
      {"BkAppendWizard", "frmMapJoinWiz", "txtOutCov", {"C:\\data\\good\\roads", "C:\\data\\good\\roads2"},
       [&](StepWizardForm& w, ui::ScriptedUser& user) {
         next(w, user);
         ui::Control& options = *w.FindControl("lstAppendOptions");
         user.Choose(options, "Line");
         user.Press(options, ui::vbKeySpace);
         next(w, user);
       }},
  };
  for (const Wizard& wizard : wizards) {
    SCOPED_TRACE(wizard.formName);
    ui::ScriptedUser user;
    bool reached = false;
    user.OnModal(wizard.formName, [&](ui::Form& f) {
      auto& w = dynamic_cast<StepWizardForm&>(f);
      wizard.toOutput(w, user);
      auto* box = dynamic_cast<ui::TextBox*>(w.FindControl(wizard.box));
      ASSERT_NE(box, nullptr);
      reached = box->IsReachable();
      ASSERT_TRUE(reached) << "step " << w.CurrentStep();
      TypeOutputEntries(user, *box, false, false);
      user.Click(w.cmdNav[kNavCancel]);
    });
    auto started = CreateToolLibraryClass(wizard.className).As<platform::host::IBenchkitTool>();
    ASSERT_TRUE(started);
    started->put_Modality(ui::vbModal);
    started->Execute(platform::com::Variant(Names(wizard.inputs)));
    platform::ui::Forms::DiscardAll();
    SaveToolSetting(GetProcessKey(), "Settings", "ToolCurrentlyRunning", "0");
    EXPECT_TRUE(reached);
  }
}

// A default is a value the tool takes. Clean on a coverage that stores no
// fuzzy tolerance (roads) leaves the field empty, the engine's own default,
// where it put 0 and refused it at OK; Generalize offers the input as its
// output only where the engine generalizes it in place: for a coverage with
// polygons (soils) the output is left to the user, and typed it is refused
// where it is typed, in the engine's words, as is a read-only coverage.
TEST_F(EveryToolOneBoxTest, TheDefaultsOfCleanAndGeneralizeAreValuesTheyTake) {
  UseVmacEngine();
  const Tool clean{"BkClean", "frmClean", Input::Lines, false};
  std::string fuzzy = "?";
  Seen s = Start(clean, {"C:\\data\\good\\roads"}, [&](BatchToolForm& form, ui::ScriptedUser& user) {
    fuzzy = dynamic_cast<ui::TextBox&>(*form.FindControl("txtFuzzy")).Text();
    auto& output = dynamic_cast<ui::TextBox&>(*form.FindControl("txtOutCov"));
    user.SetText(output, "C:\\data\\good\\clean1");
    user.AnswerNextBox(ui::vbNo, "Clean was successfully executed.");
    user.Click(form.cmdOK);
  }, 0);
  EXPECT_EQ(fuzzy, "");
  EXPECT_TRUE(s.atStart.empty());
  // Into a new coverage: nothing of the person's is replaced, so nothing is
  // asked; the run offers its messages (the engine's counts).
  EXPECT_EQ(s.boxes, std::vector<std::string>{"Clean was successfully executed. Would you like to see the output?"});
  EXPECT_FALSE(s.loaded);  // it ran, and the form closed
  EXPECT_TRUE(fs::exists(root_ / "data" / "good" / "clean1" / "arc.geo"));

  const Tool generalize{"BkGeneralizeLines", "frmGeneralize", Input::Lines, false};
  struct Case {
    std::string input;
    std::string offered;  // the output offered
    std::string typed;    // then typed as the output
    std::string refusal;  // its one box
  } cases[] = {
      {"C:\\data\\good\\roads", "C:\\data\\good\\roads", "", ""},
      {"C:\\data\\good\\soils", "", "C:\\data\\good\\soils",
       "Coverage soils has polygons made of its arcs; generalize it into a new coverage"},
      {"C:\\data\\ro\\roads", "", "C:\\data\\ro\\roads",
       "You do not have WRITE access to C:\\data\\ro\\roads."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    std::string offered = "?", left = "?";
    s = Start(generalize, {c.input}, [&](BatchToolForm& form, ui::ScriptedUser& user) {
      auto& output = dynamic_cast<ui::TextBox&>(*form.FindControl("txtOutCov"));
      offered = output.Text();
      if (c.typed.empty()) return;
      user.SetText(output, c.typed);
      user.Press(output, ui::vbKeyReturn);
      left = output.Text();
    });
    EXPECT_TRUE(s.atStart.empty());
    EXPECT_EQ(offered, c.offered);
    if (c.typed.empty()) continue;
    ASSERT_EQ(s.boxes.size(), 1u) << ::testing::PrintToString(s.boxes);
    EXPECT_THAT(s.boxes[0], ::testing::HasSubstr(c.refusal));
    EXPECT_NE(left, c.typed);
  }
}

}  // namespace
}  // namespace bkedit::testing
