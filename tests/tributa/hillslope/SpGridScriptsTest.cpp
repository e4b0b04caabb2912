// The model script runner against the scripted engine.

#include "HillslopeTestSupport.h"
#include "platform/rt/Locale.h"
#include "hillslope/SpGridScripts.h"

namespace tributa {
namespace {

using platform::ui::vbOK;

class SpGridScriptsTest : public testing::HillslopeTest {
 protected:
  void SetUp() override {
    HillslopeTest::SetUp();
    WsItem = "WS_ID";
    FireTypeItem = "SEV";
    FireYearItem = "FIRE_YR";
    FireCtrlItem = "CF";
    ThTypeItem = "TH_TYPE";
    ThYearItem = "TH_YR";
    ThCtrlItem = "None";
    FireSpGrid = "FireSP";
    ThSpGrid = "THSP";
    CellSize = 30;
    YearBegin = 1995;
    YearEnd = 2005;
  }
  static std::string Fire(const std::string& rate) {
    return Script() + "spgrid D:\\ws sp_Ftmp_act sp_tmp_Fcf sp_tmp_ws WS_ID sp_Firetmp_hyd sp_Firetmp_rates SEV "
                      "FIRE_YR CF 30 1995 2005 FireSP " + rate;
  }
  static std::string Harvest(const std::string& rate) {
    return Script() + "spgrid D:\\ws sp_THtmp_act sp_tmp_THcf sp_tmp_ws WS_ID sp_THtmp_hyd sp_THtmp_rates TH_TYPE "
                      "TH_YR None 30 1995 2005 THSP " + rate;
  }
};

TEST_F(SpGridScriptsTest, OneRunPerKindInUseFireFirst) {
  struct Case {
    bool fire, harvest;
    double rate;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {true, false, 0.1, {Fire("0.1")}},
      {false, true, 0.1, {Harvest("0.1")}},
      {true, true, 2.25, {Fire("2.25"), Harvest("2.25")}},
      {false, false, 0.1, {}},
  };
  for (const Case& c : cases) {
    engine_->ClearLog();
    FlagFire = c.fire;
    FlagTH = c.harvest;
    BackgroundRate = c.rate;
    RunSpGridScripts();
    EXPECT_EQ(Commands(), c.lines);
  }
  EXPECT_TRUE(user_.Boxes().empty());
}

// The rate goes into the command with a full stop whatever the user's
// locale.
TEST_F(SpGridScriptsTest, RateKeepsItsFullStopInACommaLocale) {
  platform::rt::ScopedLocale comma(platform::rt::Locale{',', '.'});
  FlagTH = true;
  BackgroundRate = 0.125;
  RunSpGridScripts();
  EXPECT_EQ(Commands(), std::vector<std::string>{Harvest("0.125")});
}

// An empty item would leave two blanks in a row and shift every later
// argument: that kind is not run; the other still is.
TEST_F(SpGridScriptsTest, KindWithAnEmptyItemIsNotRun) {
  FlagFire = true;
  FlagTH = true;
  FireCtrlItem.clear();
  user_.AnswerNextBox(vbOK, "Fire control field");
  RunSpGridScripts();
  EXPECT_EQ(Commands(), std::vector<std::string>{Harvest("0.1")});
}

}  // namespace
}  // namespace tributa
