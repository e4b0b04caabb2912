// Every tool form of the library, as the host starts it (no input), stands
// as designed: no control outside its form or container, no caption cut
// (tests/support/LayoutCheck.h).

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

}  // namespace
}  // namespace bkedit
