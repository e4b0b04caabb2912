#pragma once
// The flow module's tests start from a fresh program (DataDirTest): a private
// registry, the scripted engine, the scripted user, the state record at its
// start values. The data directory is "D:\ws", D: being the test's folder.

#include "ShellTestSupport.h"
#include "platform/ui/Ui.h"

namespace tributa::testing {

class FlowTest : public DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    ActYearItem = "YEAR";
    ClassItem = "TYPE";
    WsItem = "WS_ID";
    WsItemWidth = 4;
    WsItemOutWidth = 5;
    WsItemType = "B";
    WsItemDecimals = 0;
    FlowResultsTbl = "results.tbl";
    FlowAccumTbl = "accum.tbl";
  }

  // A statistics run of the road models fails on `item` after an earlier
  // run left its totals in junk2 and junk3: the run deletes them first, and
  // the three boxes that stop it are answered.
  void StatisticsFailAfterEarlierTotals(const std::string& item, const std::string& sp, const std::string& length) {
    engine_->SetVariable("junk2", sp);
    engine_->SetVariable("junk3", length);
    engine_->On("statistics *").Fail("Item " + item + " not found");
    engine_->On("&dv junk2 junk3").Unset("junk2").Unset("junk3");
    user_.AnswerNextBox(platform::ui::vbOK, "Severity = 2:  statistics");
    user_.AnswerNextBox(platform::ui::vbOK, "Item " + item + " not found");
    user_.AnswerNextBox(platform::ui::vbOK, "The totals of the run could not be read");
  }
};

}  // namespace tributa::testing
