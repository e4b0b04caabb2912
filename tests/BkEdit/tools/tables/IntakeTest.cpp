// The one intake: every way an input reaches a tool (typed, the host's
// selection as benchkit's --input gives it, the browser, a drop, a saved
// batch row) meets the same checks, in every tool, the wizards included.

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "OneBoxFixture.h"
#include "bkedit/framework/StepWizardForm.h"
#include "platform/host/Names.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Ui.h"

namespace bkedit::testing {
namespace {

class IntakeTest : public OneBoxFixture {};

// Every way an input reaches a tool.
enum class Way { Typed, Host, Browse, Drop, SavedRow };
const char* WayName(Way way) {
  switch (way) {
    case Way::Typed: return "typed";
    case Way::Host: return "the host's selection";
    case Way::Browse: return "browse";
    case Way::Drop: return "drop";
    case Way::SavedRow: return "a saved batch row";
  }
  return "";
}

// A drop of catalog names, as the host's tree drags them.
ui::DataObject DroppedNames(const std::vector<std::string>& paths) {
  std::vector<Ptr<IDispatch>> names;
  for (const std::string& path : paths) names.push_back(platform::host::NameForPath(path));
  ui::DataObject data;
  data.SetData(platform::host::PackageNames(names), ui::RegisterClipboardFormat(platform::host::kNamesClipboardFormat));
  return data;
}

// Whether a box says that a table of the dataset cannot be read.
bool SaysUnreadable(const std::vector<std::string>& boxes, const std::string& path) {
  return std::any_of(boxes.begin(), boxes.end(), [&](const std::string& box) {
    return box.starts_with("Table " + path) && box.find("cannot be read: ") != std::string::npos;
  });
}

// The one intake: each batch tool, each way an input arrives (typed into the
// input box, the host's selection, as benchkit's --input gives it, the
// browser, a drop of catalog names, a row of a saved batch script), a
// damaged and a good dataset. The damaged one is refused in one box with the
// table manager's reason and makes no row; the good one is taken, without a
// word about its tables. The fixture holds no points, COGO items or items to
// dissolve by: the tools that need them refuse the good one by their own
// test, and a drop on Add XY keeps only point coverages. Copy items, Add
// from ASCII and Clean regions load their saved rows with their input lines
// (their own tests; every loaded row goes through the template's
// PlaceLoadedRow). New COGO coverages' first field is its output, its input
// the tic coverage of an option (EveryToolOneBoxTest).
TEST_F(IntakeTest, EveryWayAnInputArrivesGoesThroughTheOneIntake) {
  UseVmacEngine();
  const std::set<std::string> ownTest = {"BkAddXY", "BkCalculateCogoAttributes", "BkCalculateLegalArea",
                                         "BkDissolve"};
  for (const Tool& tool : kTools) {
    if (tool.input == Input::Workspace || std::string(tool.className) == "BkNewCogoCoverages") continue;
    for (Way way : {Way::Typed, Way::Host, Way::Browse, Way::Drop, Way::SavedRow}) {
      const std::string name = tool.className;
      if (way == Way::SavedRow && (name == "BkCopyItems" || name == "BkAddFromAscii" || name == "BkCleanRegions"))
        continue;
      for (const char* copy : {"bad", "good"}) {
        const std::string path = DatasetOf(tool.input, copy);
        SCOPED_TRACE(name + ", " + WayName(way) + ", " + path);
        browseChoice_ = {path};
        savedRows_.clear();
        Seen s = Start(tool, way == Way::Host ? std::vector<std::string>{path} : std::vector<std::string>{},
                       [&](BatchToolForm& form, ui::ScriptedUser& user) {
                         for (int k = 0; k < 3; ++k) user.AnswerNextBox(ui::vbOK);
                         ASSERT_NE(form.FirstField(), nullptr);
                         switch (way) {
                           case Way::Typed:
                             user.SetText(*form.FirstField(), path);
                             user.Press(*form.FirstField(), ui::vbKeyReturn);
                             break;
                           case Way::Browse:
                             ASSERT_NE(form.InputBrowseButton(), nullptr);
                             user.Click(*form.InputBrowseButton());
                             break;
                           case Way::Drop: {
                             ui::DataObject data = DroppedNames({path});
                             user.Drop(*form.FirstField(), data);
                             break;
                           }
                           case Way::SavedRow: {
                             std::string line = "SAVED " + path;
                             for (std::size_t k = 1; k < form.Spec().columns.size(); ++k) line += " #";
                             savedRows_ = {line};
                             form.ctlBatch1.LoadRequested();
                             break;
                           }
                           case Way::Host: break;
                         }
                       });
        std::vector<std::string> all = s.atStart;
        all.insert(all.end(), s.boxes.begin(), s.boxes.end());
        if (std::string(copy) == "bad") {
          if (name != "BkAddXY" || way != Way::Drop) {
            EXPECT_TRUE(SaysUnreadable(all, path)) << ::testing::PrintToString(all);
          }
          EXPECT_NE(s.input, path);
        } else {
          EXPECT_FALSE(SaysUnreadable(all, path)) << ::testing::PrintToString(all);
          if (!ownTest.count(name)) {
            EXPECT_EQ(s.input, path) << ::testing::PrintToString(all);
          }
        }
        EXPECT_TRUE(s.loaded && s.visible);
      }
    }
  }
}

// The wizards take their input by the same intake: the Project and Define
// projection wizards a grid whose VAT is damaged, the Append wizard a
// coverage whose attribute table is, typed, from the host's selection, the
// browser or a drop. The damaged one is refused with the table manager's
// reason and is neither in the box nor in the list; the good one is taken.
TEST_F(IntakeTest, TheWizardsTakeTheirInputByTheSameIntake) {
  UseVmacEngine();
  struct Wizard {
    const char* className;
    const char* formName;
    const char* dataset;  // in the copy
    const char* box;
    const char* browse;
  };
  const Wizard wizards[] = {
      {"BkProjectWizard", "frmProjectWizard", "elev", "txtInDataset", "cmdGetDataset"},
      {"BkDefineProjection", "frmProjectDefine", "elev", "txtInDataset", "cmdGetDataset"},
      {"BkAppendWizard", "frmMapJoinWiz", "roads", "txtInCov", "cmdGetInCov"},
  };
  for (const Wizard& wizard : wizards) {
    for (Way way : {Way::Typed, Way::Host, Way::Browse, Way::Drop}) {
      for (const char* copy : {"bad", "good"}) {
        const std::string path = std::string("C:\\data\\") + copy + "\\" + wizard.dataset;
        SCOPED_TRACE(std::string(wizard.className) + ", " + WayName(way) + ", " + path);
        browseChoice_ = {path};
        ui::ScriptedUser user;
        for (int k = 0; k < 3; ++k) user.AnswerNextBox(ui::vbOK);
        std::string taken = "?";
        std::vector<std::string> boxes;
        user.OnModal(wizard.formName, [&](ui::Form& f) {
          auto& w = dynamic_cast<StepWizardForm&>(f);
          auto* box = dynamic_cast<ui::TextBox*>(w.FindControl(wizard.box));
          ASSERT_NE(box, nullptr);
          if (way != Way::Host && !box->IsReachable()) user.Click(w.cmdNav[kNavNext]);
          for (int k = 0; k < 3; ++k) user.AnswerNextBox(ui::vbOK);
          switch (way) {
            case Way::Typed:
              user.SetText(*box, path);
              user.Press(*box, ui::vbKeyReturn);
              break;
            case Way::Browse: user.Click(*w.FindControl(wizard.browse)); break;
            case Way::Drop: {
              ui::DataObject data = DroppedNames({path});
              user.Drop(*box, data);
              break;
            }
            case Way::Host:
            case Way::SavedRow: break;
          }
          if (auto* list = dynamic_cast<ui::ListBox*>(w.FindControl("lstInCov")))
            taken = list->ListCount() > 0 ? list->List(0) : "";
          else
            taken = box->Text();
          for (const auto& b : user.Boxes()) boxes.push_back(b.Prompt);
          if (w.IsLoaded()) user.Click(w.cmdNav[kNavCancel]);
        });
        auto started = CreateToolLibraryClass(wizard.className).As<platform::host::IBenchkitTool>();
        ASSERT_TRUE(started);
        started->put_Modality(ui::vbModal);
        started->Execute(way == Way::Host ? platform::com::Variant(Names({path})) : platform::com::Variant::Missing());
        platform::ui::Forms::DiscardAll();
        SaveToolSetting(GetProcessKey(), "Settings", "ToolCurrentlyRunning", "0");
        if (std::string(copy) == "bad") {
          EXPECT_TRUE(SaysUnreadable(boxes, path)) << ::testing::PrintToString(boxes);
          EXPECT_NE(taken, path);
        } else {
          EXPECT_FALSE(SaysUnreadable(boxes, path)) << ::testing::PrintToString(boxes);
          EXPECT_EQ(taken, path) << ::testing::PrintToString(boxes);
        }
      }
    }
  }
}


// Redefine item takes its input as every tool does (it ignored benchkit's
// --input): a damaged INFO table is refused with its reason, a good one fills
// the input box.
TEST_F(IntakeTest, RedefineItemTakesItsInputThroughTheIntake) {
  UseVmacEngine();
  for (const char* copy : {"bad", "good"}) {
    const std::string path = std::string("C:\\data\\") + copy + "\\dflow.tmp";
    SCOPED_TRACE(path);
    ui::ScriptedUser user;
    for (int k = 0; k < 3; ++k) user.AnswerNextBox(ui::vbOK);
    std::string taken = "?";
    user.OnModal("frmRedefineItems", [&](ui::Form& f) {
      auto& form = dynamic_cast<BatchToolForm&>(f);
      taken = form.ctlBatch1.GetCell(1, ColumnAt(1));
      user.Click(form.cmdCancel);
    });
    auto tool = CreateToolLibraryClass("BkRedefineItem").As<platform::host::IToolboxTool>();
    ASSERT_TRUE(tool);
    tool->put_Modality(ui::vbModal);
    tool->ExecuteTool(platform::com::Variant(Names({path})));
    platform::ui::Forms::DiscardAll();
    std::vector<std::string> boxes;
    for (const auto& b : user.Boxes()) boxes.push_back(b.Prompt);
    if (std::string(copy) == "bad") {
      EXPECT_TRUE(SaysUnreadable(boxes, path)) << ::testing::PrintToString(boxes);
      EXPECT_NE(taken, path);
    } else {
      EXPECT_EQ(boxes, std::vector<std::string>{});
      EXPECT_EQ(taken, path);
    }
  }
}


}  // namespace
}  // namespace bkedit::testing
