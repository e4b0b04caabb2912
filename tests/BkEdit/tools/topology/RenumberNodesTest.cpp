// frmRenumberNodes through the host stand-in and the scripted engine: the
// command line of a selection, the item lists, the check of item cells
// against the coverage's arc attribute table, the arc table test of a
// selection and the script block round trip.

#include "TopologyTest.h"
#include "frmRenumberNodes.h"

namespace bkedit::testing {
namespace {

using ::testing::ElementsAre;

class RenumberNodesTest : public TopologyTest {
 protected:
  void MakeWorkspace() override {
    TopologyTest::MakeWorkspace();
    engine_->SetVariable("dsc$aat_bytes", "16");  // every coverage described has an arc table
  }
  static frmRenumberNodes& Renode(ui::Form& f) { return dynamic_cast<frmRenumberNodes&>(f); }
  static std::string Entries(const ui::ComboBox& list) {
    TextList entries;
    for (int i = 0; i < list.ListCount(); ++i) entries.push_back(list.List(i));
    return Join(entries);
  }
};

TEST_F(RenumberNodesTest, ASelectionSendsTheNodeItemsAndOffersTheLogAfterASuccess) {
  StartTool("BkRenumberNodes", {"C:\\data\\brooks"}, "frmRenumberNodes", [&](ui::Form& f) {
    frmRenumberNodes& form = Renode(f);
    EXPECT_EQ(Entries(form.cboFromElevItem), "<optional>|FNODE#|TNODE#|ELEVF|ELEVT");
    EXPECT_EQ(form.cboFromElevItem.Text(), "FNODE#");
    EXPECT_EQ(form.cboToElevItem.Text(), "TNODE#");
    EXPECT_EQ(Join(form.ctlBatch1.GetRowValues(1)), "C:\\data\\brooks|FNODE#|TNODE#");
    user_.AnswerNextBox(ui::vbNo);  // the log is offered after a clean run too
    user_.Click(form.cmdOK);
  });
  EXPECT_THAT(Commands(), ElementsAre("Precision Single Highest", "RENODE C:\\data\\brooks FNODE# TNODE#"));
  ASSERT_EQ(jobs_.size(), 1u);
  EXPECT_TRUE(jobs_[0].showLogOnSuccess);
  EXPECT_EQ(jobs_[0].verb, "RENODE");
  EXPECT_THAT(*jobs_[0].locks, ElementsAre("LOCKMANAGER C:\\data\\brooks SET SCHEMAWRITE"));
  EXPECT_EQ(Running(), "0");
}

// Items left at "<optional>" go as "#"; an item cell typed by hand must be an
// item of that row's arc attribute table: a word that is not is refused and
// the cell gets "<optional>" back, so it never reaches the command line.
TEST_F(RenumberNodesTest, ItemCellsAreCheckedAgainstTheArcAttributeTable) {
  struct Case {
    const char* from;
    const char* to;
    const char* sent;
    int refused;  // the column refused, 0 none
  } cases[] = {
      {"<optional>", "<optional>", "RENODE C:\\data\\brooks # #", 0},
      {"ELEVF", "ELEVT", "RENODE C:\\data\\brooks ELEVF ELEVT", 0},
      {"elevf", "TNODE#", "RENODE C:\\data\\brooks elevf TNODE#", 0},
      {"HEIGHT", "ELEVT", "RENODE C:\\data\\brooks # ELEVT", 2},
      {"ELEVF", "ELEVT;kill", "RENODE C:\\data\\brooks ELEVF #", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " " + c.to);
    engine_->ClearLog();
    StartTool("BkRenumberNodes", {"C:\\data\\brooks"}, "frmRenumberNodes", [&](ui::Form& f) {
      frmRenumberNodes& form = Renode(f);
      user_.Click(form.cmdBatch);
      const std::string refusal = "is not an item of the arc attribute table of C:\\data\\brooks.";
      if (c.refused == 2) user_.AnswerNextBox(ui::vbOK, refusal);
      user_.TypeIntoCell(form.ctlBatch1, 1, 2, std::string(c.from) + "\n");
      if (c.refused == 3) user_.AnswerNextBox(ui::vbOK, refusal);
      user_.TypeIntoCell(form.ctlBatch1, 1, 3, std::string(c.to) + "\n");
      if (c.refused) {
        EXPECT_EQ(form.ctlBatch1.GetCell(1, ColumnAt(c.refused)), "<optional>");
      }
      user_.AnswerNextBox(ui::vbNo);
      user_.Click(form.cmdOK);
    });
    EXPECT_THAT(Commands(), ElementsAre("Precision Single Highest", c.sent));
  }
}

TEST_F(RenumberNodesTest, ASelectionWithoutArcRecordsIsRefusedAndFurtherCoveragesBecomeRows) {
  engine_->On("&describe C:\\data\\brooks").Set("dsc$aat_bytes", "16");
  engine_->On("&describe C:\\data\\roads").Set("dsc$aat_bytes", "0");
  engine_->On("&describe C:\\data\\mixed").Set("dsc$aat_bytes", "16");
  user_.AnswerNextBox(ui::vbOK, "roads has no arc attribute table");
  StartTool("BkRenumberNodes", {"C:\\data\\brooks", "C:\\data\\roads", "C:\\data\\mixed", "C:\\data\\brooks"},
            "frmRenumberNodes", [&](ui::Form& f) {
              frmRenumberNodes& form = Renode(f);
              EXPECT_TRUE(form.BatchView());
              EXPECT_EQ(form.ctlBatch1.Rows(), 4);
              EXPECT_EQ(Join(form.ctlBatch1.GetRowValues(2)), "C:\\data\\mixed|FNODE#|TNODE#");
              user_.Click(form.cmdCancel);
            });
  ASSERT_GE(user_.Boxes().size(), 1u);
  EXPECT_EQ(user_.Boxes()[0].Prompt, "C:\\data\\roads has no arc attribute table.");
  EXPECT_EQ(user_.Boxes()[0].Title, "Benchkit Warning");
}

TEST_F(RenumberNodesTest, SavedRowsLoadBackIntoTheSameRows) {
  const std::string script = "C:\\data\\renode.vmac";
  StartTool("BkRenumberNodes", {"C:\\data\\brooks"}, "frmRenumberNodes", [&](ui::Form& f) {
    frmRenumberNodes& form = Renode(f);
    user_.Choose(form.cboToElevItem, "ELEVT");
    user_.Choose(form.cboFromElevItem, "<optional>");
    user_.Click(form.cmdBatch);
    user_.ChooseNextFile(script).AnswerNextBox(ui::vbOK);
    user_.Press(form.ctlBatch1, 'S', ui::vbCtrlMask);
    user_.Press(form.ctlBatch1, 'R', ui::vbCtrlMask);
    EXPECT_EQ(form.txtInCov.Text(), "");
    user_.ChooseNextFile(script);
    user_.Press(form.ctlBatch1, 'O', ui::vbCtrlMask);
    EXPECT_EQ(Join(form.ctlBatch1.GetRowValues(1)), "C:\\data\\brooks|<optional>|ELEVT");
    EXPECT_EQ(form.cboFromElevItem.Text(), "<optional>");
    EXPECT_EQ(form.cboToElevItem.Text(), "ELEVT");
    user_.AnswerNextBox(ui::vbNo);
    user_.Click(form.cmdOK);
  });
  std::ifstream in(root_ / "data" / "renode.vmac");
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_THAT(all, ::testing::HasSubstr("RENODE C:\\data\\brooks # ELEVT\r\n"));
  EXPECT_THAT(Commands(), ElementsAre("Precision Single Highest", "RENODE C:\\data\\brooks # ELEVT"));
}

}  // namespace
}  // namespace bkedit::testing
