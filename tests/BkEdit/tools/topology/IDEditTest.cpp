// frmIDEdit through the host stand-in and the scripted engine: the feature
// classes of each kind of coverage (annotation subclasses asked of the
// interpreter), the command line, the check of class cells against the
// coverage's classes and the script block round trip.

#include "NewDatasets.h"
#include "TopologyTest.h"
#include "frmIDEdit.h"

using varnell::testing::NewCoverage;

namespace bkedit::testing {
namespace {

using ::testing::ElementsAre;

class IDEditTest : public TopologyTest {
 protected:
  void MakeWorkspace() override {
    TopologyTest::MakeWorkspace();
    engine_->On("&set .toolbox_request [exists C:\\data\\notes -tat.roads]").Set(".toolbox_request", ".TRUE.");
    engine_->On("&set .toolbox_request [exists C:\\data\\notes -tat.towns]").Set(".toolbox_request", ".FALSE.");
  }
  static frmIDEdit& IDEdit(ui::Form& f) { return dynamic_cast<frmIDEdit&>(f); }
};

TEST_F(IDEditTest, EachCoverageListsItsClassesAndAnnotationWithoutATableIsLeftOut) {
  struct Case {
    const char* coverage;
    const char* classes;
  } cases[] = {
      {"soils", "Poly"}, {"roads", "Line"}, {"mixed", "Line|Point"}, {"wells", "Point"},
      {"notes", "Line|Anno.roads"},  // towns has no attribute table the interpreter finds
      {"nothing", ""},
  };
  frmIDEdit& form = ui::Forms::Get<frmIDEdit>();
  Ptr<IDispatch> vask;
  form.VaskInit(vask);  // the annotation tables are asked of the interpreter
  for (const Case& c : cases) EXPECT_EQ(Join(form.FeatureClasses(std::string("C:\\data\\") + c.coverage)), c.classes) << c.coverage;
  EXPECT_THAT(engine_->Log(), ::testing::Contains("Execute: &set .toolbox_request [exists C:\\data\\notes -tat.towns]"));
}

TEST_F(IDEditTest, ADialogRunSendsTheChosenAnnotationSubclass) {
  StartTool("BkUpdateIDs", {"C:\\data\\notes"}, "frmIDEdit", [&](ui::Form& f) {
    frmIDEdit& form = IDEdit(f);
    EXPECT_EQ(form.cboFeatureClass.Text(), "Line");
    user_.Choose(form.cboFeatureClass, "Anno.roads");
    EXPECT_EQ(form.ctlBatch1.GetCell(1, ColumnAt(2)), "Anno.roads");
    user_.AnswerNextBox(ui::vbNo, "Update IDs was successfully executed.");
    user_.Click(form.cmdOK);
  });
  EXPECT_THAT(Commands(), ElementsAre("Precision Single Highest", "IDEdit C:\\data\\notes Anno.roads"));
  ASSERT_EQ(jobs_.size(), 1u);
  EXPECT_EQ(jobs_[0].title, "Update IDs");
  EXPECT_TRUE(jobs_[0].showLogOnSuccess);
  EXPECT_THAT(*jobs_[0].locks, ElementsAre("LOCKMANAGER C:\\data\\notes SET SCHEMAWRITE"));
}

// A class typed into the grid must be one its row's coverage has; with three
// coverages selected the first fills the dialog and the others become rows
// holding their first class.
TEST_F(IDEditTest, ClassCellsAreCheckedAgainstEachRowsCoverage) {
  StartTool("BkUpdateIDs", {"C:\\data\\soils", "C:\\data\\roads", "C:\\data\\wells"}, "frmIDEdit", [&](ui::Form& f) {
    frmIDEdit& form = IDEdit(f);
    ASSERT_TRUE(form.BatchView());
    EXPECT_EQ(Join(form.ctlBatch1.GetRowValues(2)), "C:\\data\\roads|Line");
    EXPECT_EQ(Join(form.ctlBatch1.GetRowValues(3)), "C:\\data\\wells|Point");
    user_.ClickCell(form.ctlBatch1, 2, 2);  // another row: the dialog shows it and takes the focus
    user_.AnswerNextBox(ui::vbOK, "Poly is not a feature class of C:\\data\\roads");
    user_.TypeIntoCell(form.ctlBatch1, 2, 2, "Poly\n");
    EXPECT_EQ(form.ctlBatch1.GetCell(2, ColumnAt(2)), "Line");  // back to the coverage's first class
    user_.AnswerNextBox(ui::vbNo, "Update IDs was successfully executed.");
    user_.Click(form.cmdOK);
  });
  EXPECT_THAT(Commands(), ElementsAre("Precision Single Highest", "IDEdit C:\\data\\soils Poly",
                                      "IDEdit C:\\data\\roads Line", "IDEdit C:\\data\\wells Point"));
}

TEST_F(IDEditTest, ACoverageWithoutClassesIsRefusedAndSavedRowsLoadBack) {
  fs::create_directories(Dir("empty"));
  NewCoverage(Dir("bare"));
  const std::string script = "C:\\data\\idedit.vmac";
  StartTool("BkUpdateIDs", {}, "frmIDEdit", [&](ui::Form& f) {
    frmIDEdit& form = IDEdit(f);
    user_.AnswerNextBox(ui::vbOK, "C:\\data\\bare has none of the feature classes");
    user_.SetText(form.txtInCov, "C:\\data\\bare");
    user_.Type(form.txtInCov, "\n");
    EXPECT_EQ(form.txtInCov.Text(), "");
    user_.SetText(form.txtInCov, "C:\\data\\mixed");
    user_.Type(form.txtInCov, "\n");
    user_.Choose(form.cboFeatureClass, "Point");
    user_.Click(form.cmdBatch);
    user_.ChooseNextFile(script).AnswerNextBox(ui::vbOK);
    user_.Press(form.ctlBatch1, 'S', ui::vbCtrlMask);
    user_.Press(form.ctlBatch1, 'R', ui::vbCtrlMask);
    user_.ChooseNextFile(script);
    user_.Press(form.ctlBatch1, 'O', ui::vbCtrlMask);
    EXPECT_EQ(Join(form.ctlBatch1.GetRowValues(1)), "C:\\data\\mixed|Point");
    EXPECT_EQ(form.cboFeatureClass.Text(), "Point");
    user_.Click(form.cmdCancel);
  });
  std::ifstream in(root_ / "data" / "idedit.vmac");
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_THAT(all, ::testing::HasSubstr("IDEDIT C:\\data\\mixed Point\r\n"));
  EXPECT_TRUE(jobs_.empty());
}

}  // namespace
}  // namespace bkedit::testing
