// FrmRegionToPoly through its tool class and the scripted engine: the
// subclass list, the output table that overlapping regions require, the
// trailing "#" cut off, and the overlap tested in the batch view.

#include "FrmRegionToPoly.h"
#include "RegionsTest.h"

namespace bkedit::testing {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

class RegionToPolyTest : public RegionsTest {
 protected:
  static FrmRegionToPoly& Form(ui::Form& f) { return dynamic_cast<FrmRegionToPoly&>(f); }
  std::vector<std::string> Runs() const {
    std::vector<std::string> runs;
    for (const auto& c : Commands())
      if (c.rfind("Regionpoly", 0) == 0) runs.push_back(c);
    return runs;
  }
};

TEST_F(RegionToPolyTest, TheTableFollowsTheOverlapOfTheChosenSubclassAndALeftOutTableEndsTheLineWithABlank) {
  StartTool("BkRegionToPolyCov", {"C:\\data\\parcels"}, "FrmRegionToPoly", [&](ui::Form& f) {
    FrmRegionToPoly& form = Form(f);
    ASSERT_EQ(form.cboSubclass.ListCount(), 4);
    EXPECT_EQ(form.cboSubclass.Text(), "OVER");  // the first subclass: its regions overlap
    EXPECT_EQ(form.txtOutTable.Text(), "");
    user_.Choose(form.cboSubclass, "ZONES");
    EXPECT_EQ(form.txtOutTable.Text(), "<optional>");
    EXPECT_EQ(form.ctlBatch1.GetCell(1, ColumnAt(4)), "<optional>");
    user_.Type(form.TxtOutCov, "C:\\data\\zonepolys");
    user_.Click(form.cmdOK);
  });
  EXPECT_THAT(Runs(), ::testing::ElementsAre("Regionpoly C:\\data\\parcels C:\\data\\zonepolys ZONES "));
}

// A subclass named with letters beyond A to Z is listed as it is stored, not
// half in capitals ("GRößE"): the workspace finds a subclass by its name
// without regard to the case of A to Z only, so "GRÖßE" would name none.
// Chosen, its regions are read.
TEST_F(RegionToPolyTest, ASubclassBeyondAToZIsListedAsStoredAndFound) {
  AddRegions("blocks", "gr\xc3\xb6\xc3\x9f" "e", {{Square(0, 0)}});
  StartTool("BkRegionToPolyCov", {"C:\\data\\blocks"}, "FrmRegionToPoly", [&](ui::Form& f) {
    FrmRegionToPoly& form = Form(f);
    const std::string stored = "gr\xc3\xb6\xc3\x9f" "e";
    EXPECT_THAT(Entries(form.cboSubclass), ::testing::UnorderedElementsAre("HALVES", stored));
    user_.Choose(form.cboSubclass, stored);
    EXPECT_EQ(form.ctlBatch1.GetCell(1, ColumnAt(3)), stored);
    user_.Click(form.cmdCancel);
  });
  EXPECT_TRUE(user_.Boxes().empty());
}

TEST_F(RegionToPolyTest, OverlappingRegionsRunOnlyWithATable) {
  StartTool("BkRegionToPolyCov", {"C:\\data\\parcels"}, "FrmRegionToPoly", [&](ui::Form& f) {
    FrmRegionToPoly& form = Form(f);
    user_.Choose(form.cboSubclass, "THREE");
    EXPECT_EQ(form.txtOutTable.Text(), "");
    user_.Type(form.TxtOutCov, "C:\\data\\threepolys");
    user_.AnswerNextBox(ui::vbOK, "must be given.");
    user_.Click(form.cmdOK);
    EXPECT_TRUE(Runs().empty());  // the required table is missing, and said so
    EXPECT_EQ(form.ActiveControl(), &form.txtOutTable);
    user_.Type(form.txtOutTable, "C:\\data\\threetab");
    user_.Click(form.cmdOK);
  });
  EXPECT_THAT(Runs(), ::testing::ElementsAre("Regionpoly C:\\data\\parcels C:\\data\\threepolys THREE C:\\data\\threetab"));
}

TEST_F(RegionToPolyTest, TheBatchViewTestsOverlapOfRowsWithoutATable) {
  StartTool("BkRegionToPolyCov", {"C:\\data\\parcels", "C:\\data\\blocks"}, "FrmRegionToPoly", [&](ui::Form& f) {
    FrmRegionToPoly& form = Form(f);
    ASSERT_TRUE(form.BatchView());
    EXPECT_EQ(form.ctlBatch1.GetCell(2, ColumnAt(3)), "HALVES");
    EXPECT_EQ(form.ctlBatch1.GetCell(2, ColumnAt(4)), "<optional>");
    EXPECT_EQ(form.ctlBatch1.GetCell(1, ColumnAt(4)), "");
    EXPECT_EQ(form.ctlBatch1.GetCell(1, ColumnAt(3)), "OVER");
    EditCell(form.ctlBatch1, 1, 2, "C:\\data\\out1");
    EditCell(form.ctlBatch1, 1, 3, "THREE");
    user_.ClearBoxes();
    user_.AnswerNextBox(ui::vbOK);
    EditCell(form.ctlBatch1, 1, 4, "<optional>");  // regions that overlap need a table
    ASSERT_NE(user_.LastBox(), nullptr);
    EXPECT_THAT(user_.LastBox()->Prompt, HasSubstr("THREE overlap"));
    EXPECT_EQ(form.ctlBatch1.GetCell(1, ColumnAt(4)), "");
    EditCell(form.ctlBatch1, 2, 2, "C:\\data\\out2");
    user_.AnswerNextBox(ui::vbOK, "Row 1: ");
    user_.Click(form.cmdOK);
    EXPECT_TRUE(Runs().empty());
    EXPECT_TRUE(form.ctlBatch1.IsHighlighted(1, ColumnAt(4)));
    EditCell(form.ctlBatch1, 1, 4, "C:\\data\\threetab");
    user_.Click(form.cmdOK);
  });
  EXPECT_THAT(Runs(), ::testing::ElementsAre("Regionpoly C:\\data\\parcels C:\\data\\out1 THREE C:\\data\\threetab",
                                            "Regionpoly C:\\data\\blocks C:\\data\\out2 HALVES "));
}

TEST_F(RegionToPolyTest, RegionsThatCannotBeReadAreReportedAndTheFormStays) {
  StartTool("BkRegionToPolyCov", {"C:\\data\\parcels"}, "FrmRegionToPoly", [&](ui::Form& f) {
    FrmRegionToPoly& form = Form(f);
    user_.Choose(form.cboSubclass, "ZONES");
    fs::remove(Dir("parcels") / "regzones.geo");
    fs::remove(Dir("parcels") / "pat.tdf");
    user_.ClearBoxes();
    user_.AnswerNextBox(ui::vbOK);
    user_.Choose(form.cboSubclass, "SINGLE");
    ASSERT_NE(user_.LastBox(), nullptr);
    EXPECT_THAT(user_.LastBox()->Prompt, HasSubstr("cannot be read"));
    EXPECT_TRUE(form.IsLoaded());
    user_.Click(form.cmdCancel);
  });
  EXPECT_TRUE(Runs().empty());
}

}  // namespace
}  // namespace bkedit::testing
