// FrmPolyToRegion through its tool class and the scripted engine.

#include "FrmPolyToRegion.h"
#include "RegionsTest.h"

namespace bkedit::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

// The fixture adds nothing to RegionsTest but a cast from the shown form to this tool's form.
class PolyToRegionTest : public RegionsTest {
 protected:
  // dynamic_cast to a reference throws std::bad_cast when another form is shown, so the wrong form
  // fails the test at once.
  static FrmPolyToRegion& Form(ui::Form& f) { return dynamic_cast<FrmPolyToRegion&>(f); }
};

TEST_F(PolyToRegionTest, ASelectedCoverageIsInputAndOutputAndTheSubclassFollows) {
  // One selected coverage fills both the input and the output box, so the subclass is the only
  // thing typed.
  StartTool("BkPolyCovToRegions", {"C:\\data\\parcels"}, "FrmPolyToRegion", [&](ui::Form& f) {
    FrmPolyToRegion& form = Form(f);
    EXPECT_EQ(form.txtInCov.Text(), "C:\\data\\parcels");
    EXPECT_EQ(form.TxtOutCov.Text(), "C:\\data\\parcels");
    user_.Type(form.txtOutSub, "lakes");
    user_.Click(form.cmdOK);
  });
  // The command names the input coverage, then the output coverage, then the new subclass.
  EXPECT_THAT(Commands(), Contains("Polyregion C:\\data\\parcels C:\\data\\parcels lakes"));
  ASSERT_EQ(jobs_.size(), 1u);
  EXPECT_THAT(*jobs_[0].locks, ElementsAre("LOCKMANAGER C:\\data\\parcels SET WRITE"));
  EXPECT_EQ(jobs_[0].refreshWord, 1);
  // A run that went through unloads the form.
  EXPECT_EQ(ui::Forms::Find("FrmPolyToRegion"), nullptr);
}

TEST_F(PolyToRegionTest, AnExistingOrMalformedSubclassIsRefusedAndNothingRuns) {
  // "ZONES" is answered as existing by the fixture's engine; the other three names are malformed.
  // Each one is refused and runs nothing.
  for (const char* name : {"ZONES", "two words", "1st", "region.a.b"}) {
    StartTool("BkPolyCovToRegions", {"C:\\data\\parcels"}, "FrmPolyToRegion", [&](ui::Form& f) {
      FrmPolyToRegion& form = Form(f);
      // The box is answered before the click that raises it, and the refused name is cleared from
      // the box.
      user_.AnswerNextBox(ui::vbOK);
      user_.Type(form.txtOutSub, name);
      user_.Click(form.cmdOK);
      EXPECT_EQ(form.txtOutSub.Text(), "") << name;
      user_.Click(form.cmdCancel);
    });
    EXPECT_THAT(Commands(), Not(Contains(::testing::HasSubstr("Polyregion")))) << name;
  }
}

// Two selected coverages give one batch row each, and the form opens in the batch view. Column 3
// holds the subclass, and every row needs one before OK.
TEST_F(PolyToRegionTest, TwoCoveragesMakeTwoRowsRunInTheBatchView) {
  StartTool("BkPolyCovToRegions", {"C:\\data\\parcels", "C:\\data\\blocks"}, "FrmPolyToRegion", [&](ui::Form& f) {
    FrmPolyToRegion& form = Form(f);
    EXPECT_EQ(form.ctlBatch1.GetCell(2, ColumnAt(2)), "C:\\data\\blocks");
    EXPECT_TRUE(form.BatchView());
    EditCell(form.ctlBatch1, 1, 3, "lots");
    EditCell(form.ctlBatch1, 2, 3, "lots");
    user_.Click(form.cmdOK);
  });
  EXPECT_THAT(Commands(), Contains("Polyregion C:\\data\\parcels C:\\data\\parcels lots"));
  EXPECT_THAT(Commands(), Contains("Polyregion C:\\data\\blocks C:\\data\\blocks lots"));
}

}  // namespace
}  // namespace bkedit::testing
