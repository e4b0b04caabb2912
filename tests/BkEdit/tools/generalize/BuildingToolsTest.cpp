// frmCenterlines, frmBuildingSimplify and FrmFindConflicts through the host
// stand-in and the scripted engine: their command lines, number rules and
// checks of the input.

#include <fstream>

#include "FrmFindConflicts.h"
#include "GeneralizeTest.h"
#include "frmBuildingSimplify.h"
#include "frmCenterlines.h"
#include "platform/rt/Locale.h"

namespace bkedit::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Fixture for the three building tools. Its one helper scripts the engine's answers about
// C:\data\bldg, and tests call it before StartTool so that the form's input checks meet those
// answers.
class BuildingToolsTest : public GeneralizeTest {
 protected:
  // The interpreter's answers about the building coverage C:\data\bldg.
  void BuildingAnswers(bool subclass, const char* topology, bool item) {
    // The form reads .toolbox_request back as .TRUE. or .FALSE.; a false answer here gives the
    // "has no region subclass BLDGSIM" box.
    engine_->On("&set .toolbox_request [exists C:\\data\\bldg -Region.BLDGSIM]")
        .Set(".toolbox_request", subclass ? ".TRUE." : ".FALSE.");
    // A topology of "2" passes; "1" is refused with the level-2 message.
    engine_->On("&describe C:\\data\\bldg").Set("dsc$topology_polygons", topology);
    // A false answer to this item check gives the "has no item BDS-GROUP" box, even when the
    // subclass and topology pass.
    engine_->On("&s .toolbox_request [iteminfo C:\\data\\bldg.patbldgsim -info BDS-GROUP -exists]")
        .Set(".toolbox_request", item ? ".TRUE." : ".FALSE.");
  }
};

TEST_F(BuildingToolsTest, CenterlineWidthsGoWithAPointAndTheirRulesHold) {
  // The user's notation has ',' as its decimal separator: widths are typed as "0,5" and "2,5" but
  // must reach the command line as 0.5 and 2.5.
  platform::rt::ScopedLocale comma({',', '.', 1031});
  StartTool("BkCreateCenterlines", {"C:\\data\\roads"}, "frmCenterlines", [&](ui::Form& f) {
    auto& form = dynamic_cast<frmCenterlines&>(f);
    EXPECT_EQ(form.txtMin.Text(), "0");
    EXPECT_EQ(form.lblUnits[0].Caption(), "m");
    // Each case types into one field and presses Enter (key 13). The field must then read `after`.
    // A non-empty `message` is the prompt of a box that is answered OK.
    struct Case {
      ui::TextBox* field;
      const char* typed;
      const char* after;    // the field after the check
      const char* message;  // of the box, "" for none
    } cases[] = {
        {&form.txtMax, "0", "", "The maximum width must be greater than 0."},
        {&form.txtMax, "wide", "", "The value must be a number."},
        {&form.txtMin, "-1", "0", "The minimum width must be 0 or more."},
        {&form.txtMin, "narrow", "0", "The value must be a number."},
        {&form.txtMin, "0", "0", ""},
        {&form.txtMin, "0,5", "0,5", ""},
        {&form.txtMax, "2,5", "2,5", ""},
    };
    // The cases run in order, so the last two leave min 0,5 and max 2,5 for the command. A refused
    // max is emptied, while a refused min falls back to "0".
    for (const Case& c : cases) {
      c.field->SetText(c.typed);
      // *c.message is false only for "". The box's answer is queued before the Enter that raises
      // it.
      if (*c.message) user_.AnswerNextBox(ui::vbOK, c.message);
      user_.Press(*c.field, 13);
      EXPECT_EQ(c.field->Text(), c.after) << c.typed;
    }
    // The grid cell keeps the minimum as typed, with its comma.
    EXPECT_EQ(form.ctlBatch1.GetCell(1, ColumnAt(4)), "0,5");
    user_.Type(form.txtOutCov, "C:\\data\\center");
    user_.Click(form.cmdOK);
  });
  // The maximum comes before the minimum (2.5 then 0.5), both with points, after the precision
  // command.
  EXPECT_THAT(Commands(), ElementsAre("Precision Single Highest", "Centerline C:\\data\\roads C:\\data\\center 2.5 0.5"));
  ASSERT_EQ(jobs_.size(), 1u);
  // One job, locking only the input, and only for reading.
  EXPECT_THAT(*jobs_[0].locks, ElementsAre("LOCKMANAGER C:\\data\\roads SET READ"));
}

TEST_F(BuildingToolsTest, ThreeSelectedLineCoveragesGiveThreeRows) {
  StartTool("BkCreateCenterlines", {"C:\\data\\roads", "C:\\data\\streams", "C:\\data\\both"}, "frmCenterlines",
            [&](ui::Form& f) {
              auto& form = dynamic_cast<frmCenterlines&>(f);
              // RowCount is one more than the filled rows: three selected coverages give 4.
              ASSERT_EQ(form.ctlBatch1.RowCount(), 4);
              // Joined with '|': input, empty output, empty maximum, minimum "0".
              EXPECT_EQ(Join(form.ctlBatch1.GetRowValues(1)), "C:\\data\\roads|||0");
              EXPECT_EQ(Join(form.ctlBatch1.GetRowValues(2)), "C:\\data\\streams|||0");
              EXPECT_EQ(Join(form.ctlBatch1.GetRowValues(3)), "C:\\data\\both|||0");
              user_.Click(form.cmdCancel);
            });
}

TEST_F(BuildingToolsTest, TheAreaDefaultsToTheToleranceSquaredInTheUsersNotation) {
  platform::rt::ScopedLocale comma({',', '.', 1031});
  StartTool("BkSimplifyBuildings", {"C:\\data\\stands"}, "frmBuildingSimplify", [&](ui::Form& f) {
    auto& form = dynamic_cast<frmBuildingSimplify&>(f);
    EXPECT_EQ(form.txtSelect.Text(), "<optional>");
    // The area defaults to the tolerance squared: 0,5 × 0,5 = 0,25, written with the user's comma.
    user_.Type(form.txtTolerance, "0,5\r");
    EXPECT_EQ(form.txtArea.Text(), "0,25");
    EXPECT_EQ(form.ctlBatch1.GetCell(1, ColumnAt(4)), "0,25");
    // A second tolerance leaves an area already there.
    form.txtTolerance.SetText("2");
    user_.Press(form.txtTolerance, 13);
    EXPECT_EQ(form.txtArea.Text(), "0,25");
    // The tolerance goes back to 0,5 so that the command carries 0.5 and 0.25.
    form.txtTolerance.SetText("0,5");
    user_.Press(form.txtTolerance, 13);
    user_.Type(form.txtOutCov, "C:\\data\\simple");
    user_.Click(form.cmdOK);
  });
  // "#" stands where the selection file is still "<optional>".
  EXPECT_THAT(Commands(), ElementsAre("Precision Single Highest",
                                      "buildingsimplify C:\\data\\stands C:\\data\\simple 0.5 0.25 # NOTCHECK"));
}

// A refused area is emptied, so OK runs nothing until an area is given.
TEST_F(BuildingToolsTest, ARefusedAreaKeepsTheFormFromRunning) {
  StartTool("BkSimplifyBuildings", {"C:\\data\\stands"}, "frmBuildingSimplify", [&](ui::Form& f) {
    auto& form = dynamic_cast<frmBuildingSimplify&>(f);
    // Tolerance 2 gives the default area 4.
    user_.Type(form.txtTolerance, "2\r");
    EXPECT_EQ(form.txtArea.Text(), "4");
    form.txtArea.SetText("-1");
    user_.AnswerNextBox(ui::vbOK, "The minimum area must be 0 or more.");
    user_.Press(form.txtArea, 13);
    // The refused area is emptied in both the field and its grid cell.
    EXPECT_EQ(form.txtArea.Text(), "");
    EXPECT_EQ(form.ctlBatch1.GetCell(1, ColumnAt(4)), "");
    user_.Type(form.txtOutCov, "C:\\data\\simple");
    // No prompt is matched: the box only says an area is required.
    user_.AnswerNextBox(ui::vbOK);  // the area is required
    user_.Click(form.cmdOK);
    // OK leaves the form loaded, so no command and no job follow.
    EXPECT_TRUE(form.IsLoaded());
    user_.Click(form.cmdCancel);
  });
  EXPECT_TRUE(Commands().empty());
  EXPECT_TRUE(jobs_.empty());
}

// The selection-file browse button takes the focus without a check: while
// an edit of the input, the output or the selection file waits for its
// check, a click on it does nothing; once checked, it opens the file dialog.
TEST_F(BuildingToolsTest, TheSelectionBrowseWaitsUntilTheEditedFieldsAreChecked) {
  std::ofstream(root_ / "data" / "stands.sel") << "1\n";
  StartTool("BkSimplifyBuildings", {"C:\\data\\stands"}, "frmBuildingSimplify", [&](ui::Form& f) {
    auto& form = dynamic_cast<frmBuildingSimplify&>(f);
    // Each field is typed into without Enter, so its edit is left waiting for its check.
    for (ui::TextBox* edited : {&form.txtOutCov, &form.txtInCov, &form.txtSelect}) {
      const std::string before = edited->Text();
      user_.Type(*edited, "x");  // the focus selects the whole text: "x" takes its place
      user_.Click(form.cmdGetSelect);  // no dialog
      // Only the selection edit shows "x" in its cell before any check; the other edits leave
      // "<optional>".
      EXPECT_EQ(form.ctlBatch1.GetCell(1, ColumnAt(5)), edited == &form.txtSelect ? "x" : "<optional>");
      // The old text is put back so that the next field starts from an untouched form.
      user_.SetText(*edited, before);
    }
    // The "\r" runs the output's check, so the next click on the browse button opens the dialog.
    user_.Type(form.txtOutCov, "C:\\data\\simple\r");  // checked
    user_.ChooseNextFile("C:\\data\\stands.sel");
    user_.Click(form.cmdGetSelect);
    EXPECT_EQ(form.txtSelect.Text(), "C:\\data\\stands.sel");
    EXPECT_EQ(form.ctlBatch1.GetCell(1, ColumnAt(5)), "C:\\data\\stands.sel");
    user_.Click(form.cmdCancel);
  });
  // Pending() is empty: the queued file choice was taken by the last click, and the earlier clicks
  // opened no dialog.
  EXPECT_TRUE(user_.Pending().empty());
}

// In the batch view each added row makes the grid 250 twips taller while the
// form is lower than 8000 twips, and each removed row 250 shorter while the
// grid is higher than 1560; the form stays as high as its panel, the grid and
// the margin below them.
TEST_F(BuildingToolsTest, FindConflictsGridGrowsAndShrinksWithItsRows) {
  // All three checks pass, so C:\data\bldg is taken as the input.
  BuildingAnswers(true, "2", true);
  StartTool("BkFindBuildingConflicts", {"C:\\data\\bldg"}, "FrmFindConflicts", [&](ui::Form& f) {
    auto& form = dynamic_cast<FrmFindConflicts&>(f);
    user_.Click(form.cmdBatch);
    const double panel = form.picParameters.Height();
    // The margin is measured once; after every press the form's height must equal panel + grid +
    // margin.
    const double margin = form.Height() - panel - form.ctlBatch1.Height();
    double grid = form.ctlBatch1.Height();
    int grown = 0, shrunk = 0;
    for (int i = 0; i < 30; ++i) {
      // Growth is decided on the height before the press. Each insert adds 250, so growing stops
      // once the form first reaches 8000 or more, and it ends below 8250.
      const bool grows = form.Height() < 8000;
      user_.Press(form.ctlBatch1, ui::vbKeyInsert);
      if (grows) grid += 250, ++grown;
      ASSERT_EQ(form.ctlBatch1.Height(), grid) << i;
      ASSERT_EQ(form.Height(), panel + grid + margin) << i;
    }
    // 30 inserts on top of the 2 starting rows give 32.
    EXPECT_EQ(form.ctlBatch1.Rows(), 32);
    EXPECT_GE(form.Height(), 8000);
    EXPECT_LT(form.Height(), 8000 + 250);
    EXPECT_GT(grown, 10);
    EXPECT_LT(grown, 30);
    for (int i = 0; i < 30; ++i) {
      // Shrinking is decided on the grid height before the press. Each delete takes 250, so
      // shrinking stops once the grid first falls to 1560 or less, and it ends above 1310.
      const bool shrinks = form.ctlBatch1.Height() > 1560;
      user_.Press(form.ctlBatch1, ui::vbKeyDelete, ui::vbCtrlMask);
      if (shrinks) grid -= 250, ++shrunk;
      ASSERT_EQ(form.ctlBatch1.Height(), grid) << i;
      ASSERT_EQ(form.Height(), panel + grid + margin) << i;
    }
    EXPECT_EQ(form.ctlBatch1.Rows(), 2);
    EXPECT_LE(grid, 1560);
    EXPECT_GT(grid, 1560 - 250);
    EXPECT_GE(shrunk, grown);
    user_.Click(form.cmdCancel);
  });
}

TEST_F(BuildingToolsTest, FindConflictsTakesOnlyABuildingCoverage) {
  struct Case {
    bool subclass;
    const char* topology;
    bool item;
    const char* message;  // "" passes
  } cases[] = {
      {false, "2", true, "C:\\data\\bldg has no region subclass BLDGSIM."},
      {true, "1", true, "C:\\data\\bldg does not have polygon topology of level 2."},
      {true, "2", false, "C:\\data\\bldg has no item BDS-GROUP in its region subclass BLDGSIM."},
      {true, "2", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // The old scope is ended before a fresh engine is made. Each case then sees only its own three
    // answers.
    hook_.reset();
    engine_ = std::make_shared<platform::interp::ScriptedEngine>();
    hook_ = std::make_unique<platform::interp::ScopedEngine>(engine_);
    BuildingAnswers(c.subclass, c.topology, c.item);
    // No coverage is preselected: the input is typed, and its check runs on "\r".
    StartTool("BkFindBuildingConflicts", {}, "FrmFindConflicts", [&](ui::Form& f) {
      auto& form = dynamic_cast<FrmFindConflicts&>(f);
      if (*c.message) user_.AnswerNextBox(ui::vbOK, c.message);
      user_.Type(form.txtInCov, "C:\\data\\bldg\r");
      // A refusal empties both the field and row 1's input cell; the passing case keeps both.
      EXPECT_EQ(form.txtInCov.Text(), *c.message ? "" : "C:\\data\\bldg");
      EXPECT_EQ(form.ctlBatch1.GetCell(1, ColumnAt(1)), *c.message ? "" : "C:\\data\\bldg");
      user_.Click(form.cmdCancel);
    });
  }
}

TEST_F(BuildingToolsTest, FindConflictsSendsTheDistanceWithAPoint) {
  platform::rt::ScopedLocale comma({',', '.', 1031});
  BuildingAnswers(true, "2", true);
  StartTool("BkFindBuildingConflicts", {"C:\\data\\bldg"}, "FrmFindConflicts", [&](ui::Form& f) {
    auto& form = dynamic_cast<FrmFindConflicts&>(f);
    EXPECT_EQ(form.txtInCov.Text(), "C:\\data\\bldg");
    // "0" is refused as not greater than 0 and the field is emptied; the box is queued before the
    // typing that raises it.
    user_.AnswerNextBox(ui::vbOK, "Search tolerance must have a value greater than 0.");
    user_.Type(form.txtDistance, "0\r");
    EXPECT_EQ(form.txtDistance.Text(), "");
    user_.Type(form.txtDistance, "0,5");
    // This form's output box is named TxtOutCov, with a capital T.
    user_.Type(form.TxtOutCov, "C:\\data\\conflicts");
    user_.Click(form.cmdOK);
  });
  // The distance typed as "0,5" goes out as 0.5.
  EXPECT_THAT(Commands(), ElementsAre("Precision Single Highest", "Findconflicts C:\\data\\bldg C:\\data\\conflicts 0.5"));
  ASSERT_EQ(jobs_.size(), 1u);
  EXPECT_THAT(*jobs_[0].locks, ElementsAre("LOCKMANAGER C:\\data\\bldg SET READ"));
}

}  // namespace
}  // namespace bkedit::testing
