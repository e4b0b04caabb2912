/*
 * Tests the splash and menu forms through the Forms registry and through user_, which clicks
 * controls and answers boxes. SetUp registers the caller forms once the shell fixture is ready.
 * Menu() shows the main menu so that its load step runs before a test reads its state.
 */
#include "CallerForms.h"
#include "ShellTestSupport.h"
#include "shell/Copy_frm.h"
#include "shell/Export_frm.h"
#include "shell/Tributa_frm.h"
#include "shell/frmSplash.h"

namespace tributa {
namespace {

using platform::ui::EndProgram;
using platform::ui::Forms;
using platform::ui::vbOK;

class MenuTest : public testing::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    testing::RegisterCallerForms();
  }
  Tributa_frm& Menu() {
    Tributa_frm& menu = Forms::Get<Tributa_frm>();
    menu.Show();
    return menu;
  }
};

TEST_F(MenuTest, SplashLeadsToTheMenuByKeyOrClick) {
  frmSplash& splash = Forms::Get<frmSplash>();
  splash.Show();
  int key = ' ';
  splash.Form_KeyPress(key);
  EXPECT_TRUE(Forms::IsLoaded<frmSplash>());  // a key hides it
  EXPECT_FALSE(splash.Visible());
  ASSERT_TRUE(Forms::IsLoaded<Tributa_frm>());
  EXPECT_TRUE(Forms::Get<Tributa_frm>().Visible());

  // Unloads every form so the click case starts with none loaded.
  Forms::DiscardAll();
  Forms::Get<frmSplash>().Show();
  user_.Click(Forms::Get<frmSplash>().lblVersion);
  EXPECT_FALSE(Forms::IsLoaded<frmSplash>());  // a click unloads it
  EXPECT_TRUE(Forms::Get<Tributa_frm>().Visible());
}

// The splash shows the program folder's photograph, filling its area.
TEST_F(MenuTest, SplashShowsItsPhotograph) {
  frmSplash& splash = Forms::Get<frmSplash>();
  const platform::ui::Picture& photograph = splash.imgLogo.Picture();
  ASSERT_TRUE(photograph.HasPixels());
  EXPECT_EQ(photograph.WidthTwips(), splash.imgLogo.WidthTwips());
  EXPECT_EQ(photograph.HeightTwips(), splash.imgLogo.HeightTwips());
}

// The erosion-suite menu and the Flowshift entry screen show their pictures
// of the program folder, each filling its area (a picture box within its
// border), never an empty frame.
TEST_F(MenuTest, TheModuleScreensShowTheirPictures) {
  struct Case {
    const char* form;
    const char* control;
    double inset;  // twips of border on each side
  } cases[] = {{"frmSplash_SP", "Picture1", 15}, {"frmSplash_flow", "Image1", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    platform::ui::Control* control = Forms::GetByName(c.form).FindControl(c.control);
    ASSERT_NE(control, nullptr);
    const platform::ui::Picture* picture = nullptr;
    // At most one of the two casts matches a control. If neither does, picture stays null and the
    // assertion below stops the case.
    if (auto* box = dynamic_cast<platform::ui::PictureBox*>(control)) picture = &box->Picture();
    if (auto* image = dynamic_cast<platform::ui::Image*>(control)) picture = &image->Picture();
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(picture->HasPixels());
    EXPECT_EQ(picture->WidthTwips(), control->WidthTwips() - 2 * c.inset);
    EXPECT_EQ(picture->HeightTwips(), control->HeightTwips() - 2 * c.inset);
    // A picture, not one colour: its corners differ from its middle.
    EXPECT_NE(picture->PixelAt(0, 0), picture->PixelAt(picture->Width / 2, picture->Height / 2));
    // Unloads the forms so the next case loads its form anew.
    Forms::DiscardAll();
  }
}

TEST_F(MenuTest, MenuLoadSetsTheModelDefaults) {
  // Before the menu loads, the cell size is still 0.
  EXPECT_EQ(CellSize, 0);
  Menu();
  EXPECT_EQ(CellSize, 10);
  EXPECT_EQ(BackgroundRate, 0.1);
}

TEST_F(MenuTest, ModulesAndDialogsEnableTheMenuAsDesigned) {
  // The erosion-suite module and the export dialog leave the menu enabled, and the export dialog
  // records the menu's name in its Tag. The copy dialog and Flowshift disable the menu, and
  // cancelling the copy dialog enables it again.
  Tributa_frm& menu = Menu();
  user_.Click(menu.SP_Cmd);
  EXPECT_TRUE(Forms::Find("frmSplash_SP")->Visible());
  EXPECT_TRUE(menu.Enabled());

  user_.Click(menu.Export_Cmd);
  EXPECT_EQ(Forms::Get<Export_frm>().Tag(), "Tributa_frm");
  EXPECT_TRUE(menu.Enabled());
  user_.Click(Forms::Get<Export_frm>().Cancel_Cmd);
  EXPECT_FALSE(Forms::Get<Export_frm>().Visible());
  EXPECT_TRUE(menu.Enabled());

  user_.Click(menu.Copy_Cmd);
  EXPECT_FALSE(menu.Enabled());
  user_.Click(Forms::Get<Copy_frm>().Cancel_Cmd);
  EXPECT_TRUE(menu.Enabled());

  user_.Click(menu.Flow_Cmd);
  EXPECT_TRUE(Forms::Find("frmSplash_flow")->Visible());
  EXPECT_FALSE(menu.Enabled());
}

TEST_F(MenuTest, QuitWithoutDataDirectorySendsNothing) {
  Tributa_frm& menu = Menu();
  // Quitting ends the program by throwing EndProgram. With no data directory chosen, no command
  // reaches the engine and no box is shown.
  EXPECT_THROW(user_.Click(menu.Quit_Cmd), EndProgram);
  EXPECT_TRUE(engine_->Log().empty());
  EXPECT_TRUE(user_.Boxes().empty());
}

}  // namespace
}  // namespace tributa
