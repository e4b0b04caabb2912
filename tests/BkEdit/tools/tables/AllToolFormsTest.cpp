// Every tool form of the library, as the host starts it (no input), stands
// as designed, in the dialog view and in the batch view: no control outside
// its form or container, none covering another, no caption cut
// (tests/support/LayoutCheck.h); and every browse button shows the
// browse picture.

#include <functional>

#include "LayoutCheck.h"
#include "TablesTest.h"

namespace bkedit {
namespace {

// What is wrong with a form as shown; the user may act on it.
using FormCheck = std::function<std::vector<std::string>(platform::ui::ScriptedUser&, platform::ui::Form&)>;

class AllToolFormsTest : public testing::TablesTest {
 protected:
  // Starts every tool as the host does and checks its form; returns the
  // number of forms checked.
  int CheckEveryToolForm(const FormCheck& check) {
    int checked = 0;
    for (const ToolSpec& tool : ToolTable()) {
      if (!tool.formName || tool.kind == ToolKind::RedefineItem || tool.kind == ToolKind::ExecuteVmac) continue;
      SCOPED_TRACE(tool.className);
      std::vector<std::string> problems{"not shown"};
      {
        platform::ui::ScriptedUser user;
        user.OnModal(tool.formName, [&](platform::ui::Form& f) {
          problems = check(user, f);
          platform::ui::Unload(f);
        });
        try {
          auto started = CreateToolLibraryClass(tool.className).As<platform::host::IBenchkitTool>();
          if (started) {
            started->put_Modality(platform::ui::vbModal);
            started->Execute(platform::com::Variant::Missing());
          } else {
            auto command = CreateToolLibraryClass(tool.className).As<platform::host::ICommand>();
            EXPECT_TRUE(command);
            if (command) command->OnClick();
          }
        } catch (const std::exception& e) {
          problems = {e.what()};
        }
        if (problems == std::vector<std::string>{"not shown"}) {
          // A tool that starts from the catalog's selection only (Delete
          // feature classes): its form as loaded.
          problems = check(user, platform::ui::Forms::GetByName(tool.formName));
        }
      }
      EXPECT_EQ(problems, std::vector<std::string>{}) << tool.formName;
      platform::ui::Forms::DiscardAll();
      SaveToolSetting(GetProcessKey(), "Settings", "ToolCurrentlyRunning", "0");
      ++checked;
    }
    return checked;
  }
};

TEST_F(AllToolFormsTest, EveryToolFormFitsItsControls) {
  const int checked = CheckEveryToolForm([](platform::ui::ScriptedUser& user, platform::ui::Form& f) {
    // The batch button carries its arrow picture beside its caption.
    std::vector<std::string> problems = layout::LayoutProblems(f, {{"cmdBatch", "picArrow"}});
    // The batch view too, where the grid is shown: it covers no button.
    platform::ui::Control* batch = f.FindControl("cmdBatch");
    if (f.Visible() && batch && batch->IsReachable()) {
      user.Click(*batch);
      for (const std::string& problem : layout::LayoutProblems(f, {{"cmdBatch", "picArrow"}}))
        problems.push_back("batch view: " + problem);
    }
    return problems;
  });
  EXPECT_GE(checked, 15);
}

TEST_F(AllToolFormsTest, EveryBrowseButtonShowsTheBrowsePicture) {
  int buttons = 0;
  const int checked = CheckEveryToolForm([&](platform::ui::ScriptedUser&, platform::ui::Form& f) {
    std::vector<std::string> problems;
    for (platform::ui::Control* c : f.Controls()) {
      if (!IsBrowseButton(*c)) continue;
      ++buttons;
      const auto& button = dynamic_cast<const platform::ui::CommandButton&>(*c);
      if (button.Style() != 1 || !button.Picture().HasPixels()) problems.push_back(c->Name() + " shows no picture");
    }
    return problems;
  });
  EXPECT_GE(checked, 15);
  EXPECT_GE(buttons, 40);
}

}  // namespace
}  // namespace bkedit
