// FrmArcToRegion through its tool class and the scripted engine: the arc
// attribute list and its sixth item, the region attribute check, the relates
// block of saved scripts.

#include <fstream>

#include "FrmArcToRegion.h"
#include "RegionsTest.h"

namespace bkedit::testing {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

class ArcToRegionTest : public RegionsTest {
 protected:
  static FrmArcToRegion& Form(ui::Form& f) { return dynamic_cast<FrmArcToRegion&>(f); }
};

TEST_F(ArcToRegionTest, TheSixthArcItemIsChosenAndTheRowRunsWithIt) {
  StartTool("BkLineCovToRegions", {"C:\\data\\streams"}, "FrmArcToRegion", [&](ui::Form& f) {
    FrmArcToRegion& form = Form(f);
    ASSERT_EQ(form.cboInItem.ListCount(), 11);  // "<optional>" and ten items
    EXPECT_EQ(form.cboInItem.Text(), "STREAMS#");
    EXPECT_EQ(form.txtOutitem.Text(), "STREAMS#");
    EXPECT_EQ(form.FillArcItemList("C:\\data\\roads", true), "");  // one item: nothing preselected
    user_.Type(form.txtInSub, "basins");
    user_.Choose(form.optSingle, "");
    user_.Click(form.cmdOK);
  });
  EXPECT_THAT(Commands(),
              Contains("Regionclass C:\\data\\streams C:\\data\\streams basins STREAMS# STREAMS# # SINGLERING"));
  ASSERT_EQ(jobs_.size(), 1u);
  EXPECT_THAT(*jobs_[0].locks, ::testing::ElementsAre("LOCKMANAGER C:\\data\\streams SET WRITE"));
}

TEST_F(ArcToRegionTest, TheRegionAttributeIsCheckedAgainstTheArcAttribute) {
  struct Case {
    const char* arcItem;
    const char* typed;
    const char* shown;  // after the check
    bool box;
  } cases[] = {
      {"CLASS", "streams-id", "STREAMS-ID", false},  // both 4,5,B,0: capitals
      {"CLASS", "name", "<optional>", true},         // 20,20,C,0 differs
      {"CLASS", "class", "CLASS", false},            // the arc attribute itself
      {"CLASS", "new_item", "NEW_ITEM", false},      // a new item: in capitals
      {"CLASS", "new item", "<optional>", true},     // refused, never made another name
      {"CLASS", "9lives", "<optional>", true},
      {"CLASS", "ñandúgrößeΩαβγδεж", "<optional>", true},  // 17 characters, never cut
      {"CLASS", "owners//parcel", "<optional>", true},  // no item name can hold "//"
  };
  for (const Case& c : cases) {
    StartTool("BkLineCovToRegions", {"C:\\data\\streams"}, "FrmArcToRegion", [&](ui::Form& f) {
      FrmArcToRegion& form = Form(f);
      user_.Choose(form.cboInItem, c.arcItem);
      user_.SetText(form.txtOutitem, "");
      if (c.box) user_.AnswerNextBox(ui::vbOK);
      user_.Type(form.txtOutitem, c.typed);
      user_.Press(form.txtOutitem, ui::vbKeyReturn);
      EXPECT_EQ(form.txtOutitem.Text(), c.shown) << c.typed;
      EXPECT_TRUE(form.IsLoaded());
      user_.Click(form.cmdCancel);
    });
  }
}

TEST_F(ArcToRegionTest, ASavedBlockIsPrecededByARelatesBlockEvenWithoutRelates) {
  StartTool("BkLineCovToRegions", {"C:\\data\\streams"}, "FrmArcToRegion", [&](ui::Form& f) {
    FrmArcToRegion& form = Form(f);
    user_.Type(form.txtInSub, "basins");
    user_.Click(form.cmdBatch);
    user_.ChooseNextFile("C:\\data\\saved.vmac").AnswerNextBox(ui::vbOK);
    user_.Press(form.ctlBatch1, 'S', ui::vbCtrlMask);
    user_.Click(form.cmdCancel);
  });
  std::ifstream in(root_ / "data" / "saved.vmac");
  TextList lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line.substr(0, line.find('\r')));
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "/* Relates Begin");
  EXPECT_EQ(lines[1], "/* Relates End");
  EXPECT_THAT(lines, Contains("REGIONCLASS C:\\data\\streams C:\\data\\streams basins STREAMS# STREAMS# # MULTIRING"));
}

}  // namespace
}  // namespace bkedit::testing
