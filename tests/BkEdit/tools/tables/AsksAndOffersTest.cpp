// The forms on the embedded engine: an emptied output box is said at OK and
// leaves the focus free; a tool asks before it deletes a person's data;
// Generalize offers only the method the engine performs.

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "OneBoxFixture.h"
#include "platform/ui/Ui.h"

namespace bkedit::testing {
namespace {

using ::testing::HasSubstr;

class AsksAndOffersTest : public OneBoxFixture {
 protected:
  static ui::TextBox& Box(BatchToolForm& form, const char* name) {
    return dynamic_cast<ui::TextBox&>(*form.FindControl(name));
  }
};

// An output box emptied and left (for the next field) is no refused entry:
// no box, and the focus goes where the user went, so a weed tolerance typed
// next lands in its own box. OK then says what is missing (Generalize needs
// an output) in one box and marks the output box; nothing runs.
TEST_F(AsksAndOffersTest, AnEmptiedOutputBoxLetsTheFocusGoAndIsSaidAtOk) {
  UseVmacEngine();
  const Tool generalize{"BkGeneralizeLines", "frmGeneralize", Input::Lines, false};
  std::string focusAfterLeaving, weed, focusAfterOk;
  std::vector<std::string> boxesAfterLeaving;
  Seen s = Start(generalize, {"C:\\data\\good\\roads"}, [&](BatchToolForm& form, ui::ScriptedUser& user) {
    ui::TextBox& output = Box(form, "txtOutCov");
    ASSERT_EQ(output.Text(), "C:\\data\\good\\roads");
    user.SetText(output, "");
    user.Click(Box(form, "txtWeed"));
    for (const auto& b : user.Boxes()) boxesAfterLeaving.push_back(b.Prompt);
    focusAfterLeaving = form.ActiveControl() ? form.ActiveControl()->Name() : "";
    user.Type(Box(form, "txtWeed"), "2");
    weed = Box(form, "txtWeed").Text();
    user.AnswerNextBox(ui::vbOK);
    user.Click(form.cmdOK);
    focusAfterOk = form.ActiveControl() ? form.ActiveControl()->Name() : "";
  }, 0);
  EXPECT_EQ(boxesAfterLeaving, std::vector<std::string>{});
  EXPECT_EQ(focusAfterLeaving, "txtWeed");
  EXPECT_EQ(weed, "2");
  EXPECT_EQ(s.boxes, std::vector<std::string>{"Output cover must be given."});
  EXPECT_EQ(focusAfterOk, "txtOutCov");
  EXPECT_TRUE(s.loaded && s.visible);
}

// Delete feature class asks before it deletes an attribute table as it does
// before it deletes geometry: No keeps the table.
TEST_F(AsksAndOffersTest, DeletingAttributesAsksFirst) {
  UseVmacEngine();
  ui::ScriptedUser user;
  std::string question;
  bool loaded = false;
  user.OnModal("frmDropFeatures", [&](ui::Form& f) {
    auto& form = dynamic_cast<BatchToolForm&>(f);
    user.AnswerNextBox(ui::vbNo);
    user.Click(form.cmdOK);
    if (!user.Boxes().empty()) question = user.Boxes().back().Prompt;
    loaded = form.IsLoaded();
    if (loaded) user.Click(form.cmdCancel);
  });
  auto tool = CreateToolLibraryClass("BkDeleteFeatureClass").As<platform::host::IToolboxTool>();
  ASSERT_TRUE(tool);
  tool->put_Modality(ui::vbModal);
  tool->ExecuteTool(platform::com::Variant(Names({"C:\\data\\good\\soils"})));
  platform::ui::Forms::DiscardAll();
  SaveToolSetting(GetProcessKey(), "Settings", "ToolCurrentlyRunning", "0");
  EXPECT_THAT(question, ::testing::StartsWith("These feature classes will lose their attribute tables:\r\n"
                                              "C:\\data\\good\\soils "));
  EXPECT_THAT(question, ::testing::EndsWith("\r\nDelete them all the same?"));
  EXPECT_TRUE(fs::exists(root_ / "data" / "good" / "soils" / "pat.tdf"));
  EXPECT_TRUE(loaded);
}

// The files of a dataset folder, each with its bytes.
std::map<std::string, std::string> FilesOf(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& f : fs::directory_iterator(folder)) {
    std::ifstream in(f.path(), std::ios::binary);
    files[f.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

// One rule over every tool that replaces or deletes a person's data: OK
// asks first, in one Yes/No box naming what is lost; No runs nothing, the
// dataset stays byte for byte and the form stays open for another choice.
// Clean and Generalize in place, Clean regions in place, Transform into a
// coverage with features, Delete feature class of geometry and of
// attributes. Each tool is started as the host starts it, on the embedded
// engine.
TEST_F(AsksAndOffersTest, EveryToolThatReplacesOrDeletesAPersonsDataAsksFirst) {
  UseVmacEngine();
  struct Case {
    const char* className;
    const char* formName;
    const char* input;
    std::function<void(BatchToolForm&, ui::ScriptedUser&)> set;  // the choices before OK
    std::string question;                                         // the whole question
    const char* kept;                                             // the dataset No keeps
    int opening = 0;                                              // the boxes the tool shows as it opens
  };
  const Case cases[] = {
      {"BkClean", "frmClean", "C:\\data\\good\\roads", [](BatchToolForm&, ui::ScriptedUser&) {},
       "These coverages will be changed in place:\r\nC:\\data\\good\\roads\r\nClean them all the same?", "roads"},
      {"BkGeneralizeLines", "frmGeneralize", "C:\\data\\good\\roads",
       [](BatchToolForm& form, ui::ScriptedUser& user) { user.SetText(Box(form, "txtWeed"), "2"); },
       "These coverages will be changed in place:\r\nC:\\data\\good\\roads\r\nGeneralize them all the same?", "roads"},
      {"BkCleanRegions", "FrmRegionClean", "C:\\data\\good\\soils", [](BatchToolForm&, ui::ScriptedUser&) {},
       "These coverages will be changed in place:\r\nC:\\data\\good\\soils\r\nClean them all the same?", "soils",
       2},
      {"BkTransform", "frmTransform", "C:\\data\\good\\roads",
       [](BatchToolForm& form, ui::ScriptedUser& user) { user.SetText(Box(form, "txtOutCov"), "C:\\data\\good\\soils"); },
       "These coverages will be replaced by the transformed input:\r\nC:\\data\\good\\soils\r\n"
       "Replace them all the same?",
       "soils"},
      {"BkDeleteFeatureClass", "frmDropFeatures", "C:\\data\\good\\roads",
       [](BatchToolForm& form, ui::ScriptedUser& user) {
         user.Choose(dynamic_cast<ui::ComboBox&>(*form.FindControl("cboFeatures")), "Line");
         user.Choose(dynamic_cast<ui::OptionButton&>(*form.FindControl("optApplies", 1)), "Attributes and geometry");
       },
       "These feature classes will lose their geometry with their attributes:\r\nC:\\data\\good\\roads Line\r\n"
       "Delete them all the same?",
       "roads"},
      {"BkDeleteFeatureClass", "frmDropFeatures", "C:\\data\\good\\soils", [](BatchToolForm&, ui::ScriptedUser&) {},
       "These feature classes will lose their attribute tables:\r\nC:\\data\\good\\soils Polygon\r\n"
       "Delete them all the same?",
       "soils"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.className) + " " + c.question);
    const fs::path kept = root_ / "data" / "good" / c.kept;
    const auto before = FilesOf(kept);
    ui::ScriptedUser user;
    for (int k = 0; k < c.opening; ++k) user.AnswerNextBox(ui::vbOK);
    std::string question;
    bool stayed = false, ran = true;
    user.OnModal(c.formName, [&](ui::Form& f) {
      auto& form = dynamic_cast<BatchToolForm&>(f);
      user.ClearBoxes();
      c.set(form, user);
      user.AnswerNextBox(ui::vbNo);
      user.Click(form.cmdOK);
      ran = !user.Pending().empty();
      if (!user.Boxes().empty()) question = user.Boxes().back().Prompt;
      stayed = form.IsLoaded() && form.Visible();
      if (form.IsLoaded()) user.Click(form.cmdCancel);
    });
    auto tool = CreateToolLibraryClass(c.className).As<platform::host::IToolboxTool>();
    ASSERT_TRUE(tool);
    tool->put_Modality(ui::vbModal);
    tool->ExecuteTool(platform::com::Variant(Names({c.input})));
    platform::ui::Forms::DiscardAll();
    SaveToolSetting(GetProcessKey(), "Settings", "ToolCurrentlyRunning", "0");
    EXPECT_EQ(question, c.question);
    EXPECT_FALSE(ran) << "the answer No was not asked for";
    EXPECT_TRUE(stayed);
    EXPECT_EQ(FilesOf(kept), before);
  }
}

// What the boxes say, case by case, on the embedded engine: a dataset of
// another kind says what it is; a name too long is said of the name, not of
// the path; a workspace given with a trailing backslash opens Define table
// with a table path in it and no box.
TEST_F(AsksAndOffersTest, TheBoxesSayWhatIsWrongWithWhatWasGiven) {
  UseVmacEngine();
  struct Case {
    Tool tool;
    std::vector<std::string> inputs;
    const char* box;    // the field typed into
    const char* typed;  // what is typed, then Enter
    std::string said;   // the one box, "" for none
    std::string left;   // what the box holds after
  };
  const Case cases[] = {
      {{"BkBuild", "frmBuild", Input::Polygons, true}, {}, "txtInCov", "C:\\data\\good\\surf",
       "C:\\data\\good\\surf is not a valid coverage. It is a TIN.", ""},
      {{"BkBuild", "frmBuild", Input::Polygons, true}, {}, "txtInCov", "C:\\data\\good\\elev",
       "C:\\data\\good\\elev is not a valid coverage. It is a grid.", ""},
      {{"BkClean", "frmClean", Input::Lines, false}, {"C:\\data\\good\\roads"}, "txtOutCov",
       "C:\\data\\good\\abcdefghijklmnopq",
       "Invalid entry.\r\nInvalid coverage name 'abcdefghijklmnopq': it is longer than 13 characters, the most a "
       "coverage name can have: its item ABCDEFGHIJKLMNOPQ# would be longer than 16 characters, the most an item name "
       "can have",
       ""},
      {{"BkDefineTable", "frmDefineTable", Input::Workspace, false}, {"C:\\data\\good\\"}, "txtOutINFOFile", "", "",
       "C:\\data\\good\\newtable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tool.className) + " " + c.typed);
    std::string left = "?";
    Seen s = Start(c.tool, c.inputs, [&](BatchToolForm& form, ui::ScriptedUser& user) {
      ui::TextBox& box = Box(form, c.box);
      if (*c.typed) {
        if (!c.said.empty()) user.AnswerNextBox(ui::vbOK);
        user.SetText(box, c.typed);
        user.Press(box, ui::vbKeyReturn);
      }
      left = box.Text();
    }, 0);
    EXPECT_TRUE(s.atStart.empty()) << s.atStart[0];
    EXPECT_EQ(s.boxes, c.said.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.said});
    EXPECT_EQ(left, c.left);
  }
}

// Generalize offers only what the embedded engine performs: it removes
// points, not curves; "Remove curves" stays disabled in either view.
TEST_F(AsksAndOffersTest, GeneralizeOffersOnlyTheMethodTheEnginePerforms) {
  UseVmacEngine();
  const Tool generalize{"BkGeneralizeLines", "frmGeneralize", Input::Lines, false};
  std::vector<bool> enabled;
  Start(generalize, {"C:\\data\\good\\roads"}, [&](BatchToolForm& form, ui::ScriptedUser& user) {
    auto& points = dynamic_cast<ui::OptionButton&>(*form.FindControl("optSimple", 0));
    auto& curves = dynamic_cast<ui::OptionButton&>(*form.FindControl("optSimple", 1));
    enabled = {points.Enabled(), points.Value(), curves.Enabled()};
    user.Click(form.cmdBatch);
    user.Click(form.cmdBatch);
    enabled.push_back(curves.Enabled());
  });
  EXPECT_EQ(enabled, (std::vector<bool>{true, true, false, false}));
}

}  // namespace
}  // namespace bkedit::testing
