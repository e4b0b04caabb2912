// Every tool form of the library, as the host starts it (no input), stands
// as designed: no control outside its form or container, no caption cut
// (tests/tributa/layout/LayoutCheck.h).

#include "LayoutCheck.h"
#include "TablesTest.h"

namespace bkedit {
namespace {

class AllToolFormsTest : public testing::TablesTest {};

TEST_F(AllToolFormsTest, EveryToolFormFitsItsControls) {
  int checked = 0;
  for (const ToolSpec& tool : ToolTable()) {
    if (!tool.formName || tool.kind == ToolKind::RedefineItem || tool.kind == ToolKind::ExecuteVmac) continue;
    SCOPED_TRACE(tool.className);
    std::vector<std::string> problems{"not shown"};
    {
      platform::ui::ScriptedUser user;
      user.OnModal(tool.formName, [&](platform::ui::Form& f) {
        // The batch button carries its arrow picture beside its caption.
        problems = layout::LayoutProblems(f, {{"cmdBatch", "picArrow"}});
        platform::ui::Unload(f);
      });
      try {
        auto started = CreateToolLibraryClass(tool.className).As<platform::host::IBenchkitTool>();
        if (started) {
          started->put_Modality(platform::ui::vbModal);
          started->Execute(platform::com::Variant::Missing());
        } else {
          auto command = CreateToolLibraryClass(tool.className).As<platform::host::ICommand>();
          ASSERT_TRUE(command);
          command->OnClick();
        }
      } catch (const std::exception& e) {
        problems = {e.what()};
      }
    }
    if (problems == std::vector<std::string>{"not shown"}) {
      // A tool that starts from the catalog's selection only (Delete feature
      // classes): its form as loaded.
      problems = layout::LayoutProblems(platform::ui::Forms::GetByName(tool.formName), {{"cmdBatch", "picArrow"}});
    }
    EXPECT_EQ(problems, std::vector<std::string>{}) << tool.formName;
    platform::ui::Forms::DiscardAll();
    SaveToolSetting(GetProcessKey(), "Settings", "ToolCurrentlyRunning", "0");
    ++checked;
  }
  EXPECT_GE(checked, 15);
}

// Every tool form closed by its close box does what its Cancel does: the
// form goes, the tool is no longer marked as running, and the tool starts
// again. No picture box of a tool form is a Tab stop (it shows no focus).
TEST_F(AllToolFormsTest, EveryToolFormClosedByItsBoxIsLeftAsByCancel) {
  int checked = 0;
  for (const ToolSpec& tool : ToolTable()) {
    if (!tool.formName || tool.kind == ToolKind::RedefineItem || tool.kind == ToolKind::ExecuteVmac) continue;
    SCOPED_TRACE(tool.className);
    auto start = [&] {
      auto started = CreateToolLibraryClass(tool.className).As<platform::host::IBenchkitTool>();
      if (!started) return false;  // started from the catalog's selection only
      started->put_Modality(platform::ui::vbModal);
      started->Execute(platform::com::Variant::Missing());
      return true;
    };
    int shown = 0;
    {
      platform::ui::ScriptedUser user;
      for (int round = 0; round < 2; ++round)
        user.OnModal(tool.formName, [&](platform::ui::Form& f) {
          ++shown;
          // Tab passes by what shows no focus (picture boxes).
          for (platform::ui::Control* c : f.Controls())
            EXPECT_FALSE(dynamic_cast<platform::ui::PictureBox*>(c) && c->TabStop()) << c->Name() << " is a Tab stop";
          user.Close(f);
        });
      try {
        if (!start()) continue;
        EXPECT_FALSE(platform::ui::Forms::Find(tool.formName) && platform::ui::Forms::Find(tool.formName)->Visible());
        EXPECT_EQ(GetToolSetting(GetProcessKey(), "Settings", "ToolCurrentlyRunning", "?"), "0");
        start();
      } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
      }
      EXPECT_TRUE(user.Pending().empty());
    }
    EXPECT_EQ(shown, 2) << tool.formName << " does not start again";
    platform::ui::Forms::DiscardAll();
    SaveToolSetting(GetProcessKey(), "Settings", "ToolCurrentlyRunning", "0");
    ++checked;
  }
  EXPECT_GE(checked, 15);
}

}  // namespace
}  // namespace bkedit
