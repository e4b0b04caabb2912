// frmBuild through the host stand-in and the scripted engine: the command
// lines, the default class of each kind of coverage, annotation subclasses,
// the question for points without topology and the reset of a polygon
// coverage's "Point" row.

#include "TopologyTest.h"
#include "frmBuild.h"

namespace bkedit::testing {
namespace {

using ::testing::ElementsAre;

class BuildTest : public TopologyTest {
 protected:
  // Casts the form that StartTool hands to the callback. A dynamic_cast on a reference throws
  // std::bad_cast if another form opened, so the test stops at once instead of reading the wrong
  // controls.
  static frmBuild& Build(ui::Form& f) { return dynamic_cast<frmBuild&>(f); }
  // Copies the combo's list in index order, 0 to ListCount()-1, so Join can compare it with one
  // "|"-separated string. An empty combo gives an empty list.
  static TextList Entries(const frmBuild& form) {
    TextList entries;
    for (int i = 0; i < form.cboFeatureClass.ListCount(); ++i) entries.push_back(form.cboFeatureClass.List(i));
    return entries;
  }
};

TEST_F(BuildTest, ADialogRunBuildsTheCoverageWithItsDefaultClassUnderASchemaWriteLock) {
  StartTool("BkBuild", {"C:\\data\\roads"}, "frmBuild", [&](ui::Form& f) {
    frmBuild& form = Build(f);
    // roads is scripted as a line coverage, so both the combo and the class column of grid row 1
    // start at Line.
    EXPECT_EQ(form.cboFeatureClass.Text(), "Line");
    EXPECT_EQ(form.ctlBatch1.GetCell(1, ColumnAt(2)), "Line");
    // A successful run says so and offers its messages.
    user_.AnswerNextBox(ui::vbNo, "Build was successfully executed.");
    user_.Click(form.cmdOK);
  });
  // The precision line is sent once, before the build line.
  EXPECT_THAT(Commands(), ElementsAre("Precision Single Highest", "Build C:\\data\\roads Line"));
  ASSERT_EQ(jobs_.size(), 1u);
  EXPECT_TRUE(jobs_[0].showLogOnSuccess);
  EXPECT_THAT(*jobs_[0].locks, ElementsAre("LOCKMANAGER C:\\data\\roads SET SCHEMAWRITE"));
  EXPECT_EQ(ui::Forms::Find("frmBuild"), nullptr);
}

TEST_F(BuildTest, EachKindOfCoverageGetsItsDefaultClassAndAnnotationSubclassesFollowNode) {
  struct Case {
    const char* coverage;
    const char* defaultClass;
    const char* entries;
  } cases[] = {
      {"roads", "Line", "Poly|Line|Point|Node"},
      {"mixed", "Point", "Poly|Line|Point|Node"},
      {"soils", "Poly", "Poly|Line|Point|Node"},
      {"sites", "Point", "Point|Poly|Line|Node"},
      {"notes", "Line", "Poly|Line|Point|Node|Anno.roads|Anno.towns"},
  };
  // Drives the form directly, without StartTool, so AssignFeatures can be called on each coverage
  // in turn.
  frmBuild& form = ui::Forms::Get<frmBuild>();
  for (const Case& c : cases) {
    std::string path = std::string("C:\\data\\") + c.coverage;
    // With true the call returns the default class. For sites that is Point, which also moves to
    // the head of the list.
    EXPECT_EQ(form.AssignFeatures(path, true), c.defaultClass) << path;
    EXPECT_EQ(form.AssignFeatures(path, false), "");
    // The list is read after the call with false, so that call returns "" yet still leaves the
    // list filled. For notes, the annotation subclasses Anno.roads and Anno.towns follow Node.
    EXPECT_EQ(Join(Entries(form)), c.entries) << path;
  }
}

TEST_F(BuildTest, PolyForPointsWithoutTopologyIsAskedAndNoKeepsPoint) {
  StartTool("BkBuild", {"C:\\data\\sites"}, "frmBuild", [&](ui::Form& f) {
    frmBuild& form = Build(f);
    EXPECT_EQ(form.cboFeatureClass.Text(), "Point");
    // The answer is queued before the choice, so the question raised by choosing Poly gets No. The
    // combo and the grid cell then keep Point.
    user_.AnswerNextBox(ui::vbNo);
    user_.Choose(form.cboFeatureClass, "Poly");
    EXPECT_EQ(user_.Boxes().back().Buttons, ui::vbYesNo);
    EXPECT_EQ(form.cboFeatureClass.Text(), "Point");
    EXPECT_EQ(form.ctlBatch1.GetCell(1, ColumnAt(2)), "Point");
    user_.AnswerNextBox(ui::vbYes);
    user_.Choose(form.cboFeatureClass, "Poly");
    EXPECT_EQ(form.ctlBatch1.GetCell(1, ColumnAt(2)), "Poly");
    user_.AnswerNextBox(ui::vbNo, "Build was successfully executed.");
    user_.Click(form.cmdOK);
  });
  EXPECT_THAT(Commands(), ElementsAre("Precision Single Highest", "Build C:\\data\\sites Poly"));
}

TEST_F(BuildTest, APolygonCoverageSetToPointInTheGridIsResetAndAFailedRowKeepsTheFormOpen) {
  // The "*" matches any class word, so only the roads row fails, and soils still builds.
  engine_->On("Build C:\\data\\roads *").Fail("Cannot build roads");
  StartTool("BkBuild", {"C:\\data\\soils", "C:\\data\\roads"}, "frmBuild", [&](ui::Form& f) {
    frmBuild& form = Build(f);
    EXPECT_TRUE(form.BatchView());
    user_.ClickCell(form.ctlBatch1, 1, 2);  // another row: the dialog shows it and takes the focus
    user_.AnswerNextBox(ui::vbOK, "polygon coverage");
    // Point in a polygon coverage's class cell brings up the OK box, and the cell is put back to
    // Poly.
    user_.TypeIntoCell(form.ctlBatch1, 1, 2, "Point\n");
    EXPECT_EQ(form.ctlBatch1.GetCell(1, ColumnAt(2)), "Poly");
    user_.AnswerNextBox(ui::vbNo, "Build");  // the log is offered after a failure
    user_.Click(form.cmdOK);
    EXPECT_TRUE(form.IsLoaded());  // status 2: the rows stay for another try
    // Three rows: the caption row and the two inputs, kept after the failed run.
    EXPECT_EQ(form.ctlBatch1.Rows(), 3);
    user_.Click(form.cmdCancel);
  });
  EXPECT_THAT(Commands(), ElementsAre("Precision Single Highest", "Build C:\\data\\soils Poly",
                                      "Build C:\\data\\roads Line"));
  // Each row logs a status header, its command, any engine message and a blank line. The
  // successful soils row has no message line.
  EXPECT_THAT(Runner().runLog, ElementsAre("Row: 1 succeeded:", "Build C:\\data\\soils Poly", "", "Row: 2 failed:",
                                           "Build C:\\data\\roads Line", "Cannot build roads", ""));
  EXPECT_EQ(Running(), "0");
}

TEST_F(BuildTest, TheBuildFormReplacesItsPlaceholderAndStartsEmptyWithoutInput) {
  StartTool("BkBuild", {}, "frmBuild", [&](ui::Form& f) {
    frmBuild& form = Build(f);
    EXPECT_EQ(form.Caption(), "Build");
    EXPECT_EQ(form.txtInCov.Text(), "");
    // With no input, grid row 1 has an empty coverage cell and the class column's default, Poly.
    EXPECT_EQ(Join(form.ctlBatch1.GetRowValues(1)), "|Poly");
    // The required coverage is empty: one box names it, its field takes the
    // focus, nothing runs.
    user_.AnswerNextBox(ui::vbOK, "must be given.");
    user_.Click(form.cmdOK);
    EXPECT_TRUE(form.IsLoaded());
    EXPECT_EQ(form.ActiveControl(), &form.txtInCov);
    user_.Close(form);
  });
  // The refused OK queued no job, so nothing ran.
  EXPECT_TRUE(jobs_.empty());
  EXPECT_EQ(Running(), "0");
}

}  // namespace
}  // namespace bkedit::testing
