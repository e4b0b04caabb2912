// frmTransform started by its tool class against the scripted engine: the
// command lines of a dialog run and of a batch, the lock lines, the checks
// of the output's tics coverage, drops and a saved block read back.

#include "CogoToolsTest.h"
#include "frmTransform.h"
#include "platform/ui/Clipboard.h"

namespace bkedit::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class TransformFormTest : public CogoToolsTest {
 protected:
  static frmTransform& Form(ui::Form& f) { return dynamic_cast<frmTransform&>(f); }
};

TEST_F(TransformFormTest, ADialogRunSendsTheChosenKindUnderAReadAndAWriteLock) {
  StartTool("BkTransform", {"C:\\data\\field"}, "frmTransform", [&](ui::Form& f) {
    frmTransform& form = Form(f);
    EXPECT_EQ(form.txtInCov.Text(), "C:\\data\\field");
    user_.Type(form.txtOutCov, "C:\\data\\placed");
    user_.Choose(form.optTransformation[1], "");
    EXPECT_EQ(Row(form.ctlBatch1, 1), "C:\\data\\field|C:\\data\\placed|Projective");
    // placed holds lines of its own, which the run replaces: it asks first,
    // and No runs nothing.
    user_.AnswerNextBox(ui::vbNo, "These coverages will be replaced by the transformed input:\r\nC:\\data\\placed\r\n"
                                  "Replace them all the same?");
    user_.Click(form.cmdOK);
    ASSERT_TRUE(form.IsLoaded());
    EXPECT_TRUE(Commands().empty());
    user_.AnswerNextBox(ui::vbYes, "will be replaced");
    user_.AnswerNextBox(ui::vbNo, "successfully");  // a run without failures offers its log
    user_.Click(form.cmdOK);
  });
  EXPECT_THAT(Commands(),
              ElementsAre("Precision Single Highest", "Transform C:\\data\\field C:\\data\\placed Projective"));
  ASSERT_EQ(jobs_.size(), 1u);
  EXPECT_THAT(*jobs_[0].locks,
              ElementsAre("LOCKMANAGER C:\\data\\field SET READ", "LOCKMANAGER C:\\data\\placed SET WRITE"));
  EXPECT_EQ(ui::Forms::Find("frmTransform"), nullptr);
}

// After the dataset browser the focus is back on the browse button that
// opened it, as after any dialog, not on the field it filled.
TEST_F(TransformFormTest, TheBrowserGivesTheFocusBackToItsButton) {
  browseChoice_ = {"C:\\data\\field"};
  StartTool("BkTransform", {}, "frmTransform", [&](ui::Form& f) {
    frmTransform& form = Form(f);
    user_.Click(form.cmdGetInCov);
    EXPECT_EQ(form.txtInCov.Text(), "C:\\data\\field");
    EXPECT_EQ(form.ActiveControl(), &form.cmdGetInCov);
    user_.Click(form.cmdCancel);
  });
}

TEST_F(TransformFormTest, BrowsedInputsTakeTheChosenKindAndTwoRowsCannotShareAnOutput) {
  browseChoice_ = {"C:\\data\\field", "C:\\data\\soils", "C:\\data\\roads"};
  StartTool("BkTransform", {}, "frmTransform", [&](ui::Form& f) {
    frmTransform& form = Form(f);
    user_.Choose(form.optTransformation[2], "");
    user_.Click(form.cmdGetInCov);
    ASSERT_TRUE(form.BatchView());
    EXPECT_EQ(Row(form.ctlBatch1, 1), "C:\\data\\field||Similarity");
    EXPECT_EQ(Row(form.ctlBatch1, 2), "C:\\data\\soils||Similarity");
    EXPECT_EQ(Row(form.ctlBatch1, 3), "C:\\data\\roads||Similarity");
    form.ctlBatch1.RemoveRow(3);
    for (int r = 1; r <= 2; ++r) form.ctlBatch1.SetCell(r, ColumnAt(2), "C:\\data\\placed");
    user_.AnswerNextBox(ui::vbOK, "Output coverage C:\\data\\placed is named by more than one row: rows 1 and 2.");
    user_.Click(form.cmdOK);
    ASSERT_TRUE(form.IsLoaded());
    form.ctlBatch1.SetCell(2, ColumnAt(2), "C:\\data\\plats");
    user_.AnswerNextBox(ui::vbYes, "will be replaced");
    user_.AnswerNextBox(ui::vbNo, "successfully");
    user_.Click(form.cmdOK);
  });
  EXPECT_EQ(browsed_, (std::vector<std::string>{"Input coverages|COVERAGE|several"}));
  EXPECT_THAT(Commands(), ElementsAre("Precision Single Highest", "Transform C:\\data\\field C:\\data\\placed Similarity",
                                      "Transform C:\\data\\soils C:\\data\\plats Similarity"));
}

TEST_F(TransformFormTest, TheOutputMustBeAnExistingCoverageWhatEverWayItCame) {
  std::filesystem::create_directories(Dir("empty"));
  StartTool("BkTransform", {"C:\\data\\field"}, "frmTransform", [&](ui::Form& f) {
    frmTransform& form = Form(f);
    // A folder that holds no coverage, dropped on the output box, is refused.
    ui::DataObject data;
    data.AddFile("C:\\data\\empty");
    user_.AnswerNextBox(ui::vbOK, "tic coverage.");
    user_.Drop(form.txtOutCov, data);
    EXPECT_EQ(form.txtOutCov.Text(), "");
    // A dropped coverage file on the input box empties the output box.
    user_.Type(form.txtOutCov, "C:\\data\\placed\n");
    ui::DataObject input;
    input.AddFile("C:\\data\\soils");
    input.AddFile("C:\\data\\links.txt");
    user_.AnswerNextBox(ui::vbOK, "C:\\data\\links.txt is not a coverage.");
    user_.Drop(form.txtInCov, input);
    EXPECT_EQ(form.txtInCov.Text(), "C:\\data\\soils");
    EXPECT_EQ(form.txtOutCov.Text(), "");
    // Typed at once and OK: the output is checked inside OK and nothing runs.
    user_.Type(form.txtOutCov, "C:\\data\\nothing");
    user_.AnswerNextBox(ui::vbOK, "C:\\data\\nothing does not exist.");
    user_.Click(form.cmdOK);
    EXPECT_TRUE(form.IsLoaded());
    user_.Click(form.cmdCancel);
  });
  EXPECT_TRUE(jobs_.empty());
}

TEST_F(TransformFormTest, SavedRowsLoadBackIntoTheGrid) {
  SaveTo();
  LoadFrom();
  StartTool("BkTransform", {"C:\\data\\field", "C:\\data\\soils"}, "frmTransform", [&](ui::Form& f) {
    frmTransform& form = Form(f);
    form.ctlBatch1.SetCell(1, ColumnAt(2), "C:\\data\\placed");
    form.ctlBatch1.SetCell(2, ColumnAt(2), "C:\\data\\plats");
    form.ctlBatch1.SetCell(2, ColumnAt(3), "Projective");
    user_.AnswerNextBox(ui::vbOK);  // saved
    form.ctlBatch1.SaveRequested();
    user_.Click(form.cmdCancel);
  });
  EXPECT_THAT(SavedRows("TRANSFORM"), ElementsAre("TRANSFORM C:\\data\\field C:\\data\\placed Affine",
                                                  "TRANSFORM C:\\data\\soils C:\\data\\plats Projective"));
  StartTool("BkTransform", {}, "frmTransform", [&](ui::Form& f) {
    frmTransform& form = Form(f);
    form.ctlBatch1.LoadRequested();
    ASSERT_EQ(form.ctlBatch1.RowCount(), 3);
    EXPECT_EQ(Row(form.ctlBatch1, 1), "C:\\data\\field|C:\\data\\placed|Affine");
    EXPECT_EQ(Row(form.ctlBatch1, 2), "C:\\data\\soils|C:\\data\\plats|Projective");
    user_.Click(form.cmdCancel);
  });
  EXPECT_TRUE(jobs_.empty());
}

}  // namespace
}  // namespace bkedit::testing
