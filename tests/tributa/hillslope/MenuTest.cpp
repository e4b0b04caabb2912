// The erosion-suite menu and the Help buttons that open documents in the
// word processor.

#include <fstream>

#include "HillslopeTestSupport.h"
#include "platform/com/Call.h"
#include "hillslope/ParameterFiles.h"
#include "hillslope/SP_frm.h"
#include "hillslope/SP_frm2.h"
#include "hillslope/frmSplash_SP.h"
#include "shell/HelpDocument.h"
#include "shell/Nav_workspace_frm.h"
#include "shell/Tributa_frm.h"
#include "shell/VaskCalls.h"

namespace tributa {
namespace {

using platform::ui::Forms;
using platform::ui::vbOK;

// The delivery menu as far as the erosion-suite menu sees it: its load reads
// the delivery parameter file and disables the menu when that fails.
struct DeliveryMenu : platform::ui::Form {
  DeliveryMenu() : Form("frmSplash_sed") {}
  void Form_Load() override {
    if (!LoadParameterFile("frmSplash_sed")) SetEnabled(false);
  }
};

class MenuTest : public testing::HillslopeTest {
 protected:
  frmSplash_SP& Menu() {
    frmSplash_SP& menu = Forms::Get<frmSplash_SP>();
    menu.Show();
    return menu;
  }
};

TEST_F(MenuTest, ButtonsLeadToTheirPlaces) {
  user_.Click(Menu().HSP_Cmd);
  EXPECT_FALSE(Forms::IsLoaded<frmSplash_SP>());
  EXPECT_TRUE(Forms::Get<SP_frm>().Visible());

  user_.Click(Menu().ST_Cmd);  // not yet: nothing happens
  EXPECT_TRUE(Menu().Visible());
  EXPECT_TRUE(user_.Boxes().empty());

  user_.Click(Menu().Cancel_cmd);
  EXPECT_FALSE(Forms::IsLoaded<frmSplash_SP>());
  EXPECT_TRUE(Forms::Get<Tributa_frm>().Visible());

  Forms::DiscardAll();
  int key = 'q';
  Menu().Form_KeyPress(key);  // a key closes the menu and shows nothing else
  EXPECT_FALSE(Forms::IsLoaded<frmSplash_SP>());
  EXPECT_FALSE(Forms::IsLoaded<Tributa_frm>());
}

// Each Help click starts a new word processor; the document is asked for
// read-only. The program folder holds no help document in this build, so
// each click says that it is not installed and where it goes.
TEST_F(MenuTest, HelpAsksANewWordProcessorForTheSuiteDocument) {
  const std::string document = platform::files::AppPath() + "\\documentation\\SILTRA.doc";
  frmSplash_SP& menu = Menu();
  user_.AnswerNextBox(vbOK, "SILTRA.doc is not installed");
  user_.Click(menu.Help_cmd);
  const DispatchPtr first = WordApp;
  user_.AnswerNextBox(vbOK, "SILTRA.doc is not installed");
  user_.Click(menu.Help_cmd);
  ASSERT_TRUE(first);
  EXPECT_NE(WordApp.get(), first.get());  // the newest
  const auto requests = platform::office::OpenedDocuments();
  ASSERT_EQ(requests.size(), 2u);
  for (const auto& request : requests) {
    EXPECT_EQ(request.path, document);
    EXPECT_TRUE(request.readOnly);
  }
  EXPECT_TRUE(shown_.empty());
  EXPECT_TRUE(menu.Visible());
}

TEST_F(MenuTest, HelpDocumentThatExistsIsShownWithoutABox) {
  std::ofstream(dir_ / "ws" / "Guide.doc") << "guide";
  EXPECT_TRUE(OpenHelpDocument("D:\\ws\\Guide.doc"));
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_TRUE(std::filesystem::equivalent(shown_[0], dir_ / "ws" / "Guide.doc"));
  EXPECT_TRUE(platform::com::Call(WordApp, "Visible").ToBool());
  EXPECT_TRUE(user_.Boxes().empty());
}

// "Calculate sediment delivery": the data-directory dialog (here
// cancelled), then the delivery menu, which opens only when its parameter
// file loads.
TEST_F(MenuTest, DeliveryMenuOpensOnlyWithItsParameterFile) {
  if (!Forms::IsRegistered("frmSplash_sed")) Forms::Register<DeliveryMenu>("frmSplash_sed");
  auto cancel = [this](platform::ui::Form& dialog) {
    EXPECT_EQ(dialog.Tag(), "SDR");
    user_.Click(static_cast<Nav_workspace_frm&>(dialog).Cancel_cmd);
  };

  user_.OnModal("Nav_workspace_frm", cancel);
  user_.AnswerNextBox(vbOK, "file may be obsolete or\r is missing.");
  user_.Click(Menu().SD_cmd);
  EXPECT_EQ(Forms::Find("frmSplash_sed"), nullptr);
  EXPECT_TRUE(Forms::Get<frmSplash_SP>().Visible());

  // A file of a run whose layers exist.
  std::ofstream(dir_ / "ws" / "parameter_file.txt") << "Pathname D:\\ws\r\nWS_Field WS_ID\r\nYr_SimBegin 1995\r\n";
  user_.OnModal("Nav_workspace_frm", cancel);
  user_.Click(Menu().SD_cmd);
  ASSERT_NE(Forms::Find("frmSplash_sed"), nullptr);
  EXPECT_TRUE(Forms::Find("frmSplash_sed")->Visible());
  EXPECT_EQ(YearBegin, 1995);
  EXPECT_TRUE(user_.Pending().empty());
}

}  // namespace
}  // namespace tributa
