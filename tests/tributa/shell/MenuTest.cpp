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

TEST_F(MenuTest, MenuLoadSetsTheModelDefaults) {
  EXPECT_EQ(CellSize, 0);
  Menu();
  EXPECT_EQ(CellSize, 10);
  EXPECT_EQ(BackgroundRate, 0.1);
}

TEST_F(MenuTest, ModulesAndDialogsEnableTheMenuAsDesigned) {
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
  EXPECT_THROW(user_.Click(menu.Quit_Cmd), EndProgram);
  EXPECT_TRUE(engine_->Log().empty());
  EXPECT_TRUE(user_.Boxes().empty());
}

TEST_F(MenuTest, QuitDeletesOnlyTheProgramsWorkTables) {
  Tributa_frm& menu = Menu();
  DataDir = "C:\\ws";
  engine_->SetList(platform::interp::ListKind::File, "C:\\ws\\* -INFO",
                   {"calc.tmp", "CALC1995.TMP", "calcium", "calc19.tmp", "calc1995.tmp.bak", "pull.tmp",
                    "tmpsum_roads", "roads.aat",
                    // Names that hold the interpreter's syntax are no work table either.
                    "tmpsum] &THEN;KILLINFO roads.aat;&IF [Exists x", "calc.tmp;killinfo x", "calc1995.tmp x"});
  EXPECT_THROW(user_.Click(menu.Quit_Cmd), EndProgram);
  EXPECT_EQ(Commands(), (std::vector<std::string>{
                            "w C:\\ws",
                            "&IF [Exists calc.tmp -INFO] &THEN;KILLINFO calc.tmp",
                            "&IF [Exists CALC1995.TMP -INFO] &THEN;KILLINFO CALC1995.TMP",
                            "&IF [Exists pull.tmp -INFO] &THEN;KILLINFO pull.tmp",
                            "&IF [Exists dflow.tmp -INFO] &THEN;KILLINFO dflow.tmp",
                            "&IF [Exists spf.tmp -INFO] &THEN;KILLINFO spf.tmp",
                            "&if [exists tmp_ACT -cover] &then; kill tmp_ACT all",
                            "&if [exists tmp_WS -cover] &then; kill tmp_WS all",
                            "w C:\\ws",
                        }));
}

TEST_F(MenuTest, QuitGoesOnAfterAFailingCommandAndEndsTheProgram) {
  Tributa_frm& menu = Menu();
  DataDir = "C:\\ws";
  engine_->On("w C:\\ws").Fail("no such workspace");
  for (int i = 0; i < 2; ++i) {
    user_.AnswerNextBox(vbOK, "Severity = 2:  w C:\\ws");
    user_.AnswerNextBox(vbOK, "no such workspace");
  }
  EXPECT_THROW(user_.Click(menu.Quit_Cmd), EndProgram);
  EXPECT_EQ(Commands().size(), 7u);
}

TEST(WorkTables, NamesOfTheProgramsOwnTables) {
  for (const char* name : {"calc.tmp", "CALC.TMP", "calc2010.tmp", "Calc1000.Tmp"}) {
    EXPECT_TRUE(IsCalcWorkTable(name)) << name;
  }
  for (const char* name : {"calcium", "calc", "calc.tbl", "calc201.tmp", "calc20100.tmp", "calcabcd.tmp",
                           "xcalc.tmp", "pull.tmp"}) {
    EXPECT_FALSE(IsCalcWorkTable(name)) << name;
  }
  // The yearly tables of the flow model and of Accumulate are the program's.
  for (const char* name : {"calc1995.tmp", "dflow1995.tmp", "DFLOW2000.TMP", "Accum1995.tmp", "accum2000.tmp"}) {
    EXPECT_TRUE(IsYearlyWorkTable(name)) << name;
  }
  for (const char* name : {"dflow.tmp", "dflow95.tmp", "accum.tbl", "accumulated.tmp", "spf.tmp"}) {
    EXPECT_FALSE(IsYearlyWorkTable(name)) << name;
  }
  // A user's table whose name begins as a work table's is left alone.
  const auto commands =
      QuitCleanUpCommands("C:\\ws", {"tmpsum1", "TMPSUM_RDS", "pulled.tmp", "dflow1995.tmp", "accum.tbl"});
  EXPECT_EQ(commands, (std::vector<std::string>{"w C:\\ws",
                                                "&IF [Exists dflow1995.tmp -INFO] &THEN;KILLINFO dflow1995.tmp",
                                                "&IF [Exists pull.tmp -INFO] &THEN;KILLINFO pull.tmp",
                                                "&IF [Exists dflow.tmp -INFO] &THEN;KILLINFO dflow.tmp",
                                                "&IF [Exists spf.tmp -INFO] &THEN;KILLINFO spf.tmp",
                                                "&if [exists tmp_ACT -cover] &then; kill tmp_ACT all",
                                                "&if [exists tmp_WS -cover] &then; kill tmp_WS all", "w C:\\ws"}));
}

}  // namespace
}  // namespace tributa
