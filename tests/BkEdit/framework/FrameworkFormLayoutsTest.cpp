// The framework's own forms fit their controls (see
// tests/support/LayoutCheck.h): the file-exists question, the two
// progress windows (with the progress bar shown) and the message window.

#include <gtest/gtest.h>

#include "LayoutCheck.h"
#include "FormsFixture.h"
#include "bkedit/framework/Localization.h"
#include "bkedit/framework/RunMessages.h"
#include "bkedit/framework/ToolboxStatus.h"
#include "bkedit/framework/frmFileExists.h"
#include "bkedit/framework/frmProcessing.h"

namespace bkedit {
namespace {

namespace ui = platform::ui;

class FrameworkFormLayoutsTest : public testing::FormsFixture {};

TEST_F(FrameworkFormLayoutsTest, EveryFormFitsItsControls) {
  {
    auto& ask = ui::Forms::Get<frmFileExists>();
    // The save writes the file's path into the options' captions.
    ask.OptAppend.SetCaption("Append to C:\\data\\scripts\\build.vmac");
    ask.optOverWrite.SetCaption("Overwrite C:\\data\\scripts\\build.vmac");
    EXPECT_EQ(layout::LayoutProblems(ask), std::vector<std::string>{});
  }
  for (ProcessingWindow* window :
       {static_cast<ProcessingWindow*>(&ui::Forms::Get<frmProcessing>()),
        static_cast<ProcessingWindow*>(&ui::Forms::Get<frmProcessingWizard>())}) {
    SCOPED_TRACE(window->Name());
    window->SetShowProgressBar(true);
    window->SetMessage("Processing... 45%");
    EXPECT_EQ(layout::LayoutProblems(*window), std::vector<std::string>{});
  }
  EXPECT_EQ(layout::LayoutProblems(ui::Forms::Get<frmOutInfo>()), std::vector<std::string>{});
}

}  // namespace
}  // namespace bkedit
