// FrmCreateCogoCovers against the scripted engine: the curve item guessed
// from the arc table, the command words of the lists, the value checks that
// stop a run, the read-only check in the grid, relate items, and saved
// blocks that run as they stand and load back in a comma locale.

#include "CogoToolsTest.h"
#include "TestTables.h"
#include "FrmCreateCogoCovers.h"
#include "platform/rt/Locale.h"

namespace bkedit::testing {
namespace {

using ::testing::ElementsAre;

class CogoAttributesTest : public CogoToolsTest {
 protected:
  static FrmCreateCogoCovers& Form(ui::Form& f) { return dynamic_cast<FrmCreateCogoCovers&>(f); }
  static TextList Entries(const ui::ComboBox& list) {
    TextList entries;
    for (int i = 0; i < list.ListCount(); ++i) entries.push_back(list.List(i));
    return entries;
  }
  // The relate "lots" from PARCEL of the arcs to the INFO table C:\data\lotinfo
  // (items PARCEL and LOT_CURVE), as the interpreter answers for it.
  void HoldRelate() {
    ws::Table table;
    table.AddItem({"PARCEL", 8, 18, 'F', 5});
    table.AddItem({"LOT_CURVE", 8, 18, 'F', 5});
    varnell::testing::WriteTable(root_ / "data" / "info" / "lotinfo.tdf", table);
    engine_->On("&set .toolbox_request [show relates]").Set(".toolbox_request", "lots");
    engine_->On("&set .toolbox_request [show relate lots]")
        .Set(".toolbox_request", "C:\\data\\lotinfo info PARCEL PARCEL linear ro");
    engine_->On("&set .toolbox_request [iteminfo *").Set(".toolbox_request", ".TRUE.");
  }
};

TEST_F(CogoAttributesTest, ADialogRunSendsTheGuessedCurveItemAndTheListsWords) {
  StartTool("BkCalculateCogoAttributes", {"C:\\data\\roads"}, "FrmCreateCogoCovers", [&](ui::Form& f) {
    FrmCreateCogoCovers& form = Form(f);
    EXPECT_EQ(Join(Entries(form.cboCurveItem)), "PARCEL|CRV_ID|LOT_RVAL");
    EXPECT_EQ(Join(Entries(form.cboUnits)), "Degree Minutes Seconds|Decimal Degrees|Grads");
    EXPECT_EQ(Row(form.ctlBatch1, 1), "C:\\data\\roads||LOT_RVAL|Bearing|DMS|2|0|1");
    user_.Type(form.txtOutCov, "C:\\data\\roadcogo");
    user_.Choose(form.cboReference, "North Bearing");
    user_.Choose(form.cboUnits, "Decimal Degrees");
    user_.Type(form.txtDecimal, "\b3");
    user_.Click(form.cmdOK);
  });
  EXPECT_THAT(Commands(), ElementsAre("Precision Single Highest",
                                      "ARCCOGO C:\\data\\roads C:\\data\\roadcogo LOT_RVAL NorthBearing Degrees 3 0 1"));
  ASSERT_EQ(jobs_.size(), 1u);
  EXPECT_THAT(*jobs_[0].locks, ElementsAre("LOCKMANAGER C:\\data\\roads SET WRITE"));
}

TEST_F(CogoAttributesTest, TheCurveItemIsTheLastNameWithRvElseTheEighth) {
  MakeCoverage("blocks", false, true, {"PARCEL", "NAME"});
  struct Case {
    const char* coverage;
    bool usable;
    const char* guess;
  } cases[] = {
      {"C:\\data\\roads", true, "LOT_RVAL"},  // PARCEL, CRV_ID, LOT_RVAL
      {"C:\\data\\blocks", true, "PARCEL"},   // no name holds RV
      {"C:\\data\\trails", false, ""},        // the standard seven only
  };
  FrmCreateCogoCovers& form = ui::Forms::Get<FrmCreateCogoCovers>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coverage);
    EXPECT_EQ(form.LoadArcItemNames(c.coverage), c.usable);
    EXPECT_EQ(form.GuessCurveItem(), c.guess);
  }
}

// Each bad value shows its message, gets its default back and stops the run.
TEST_F(CogoAttributesTest, BadValuesAreResetAndStopTheRun) {
  struct Case {
    const char* field;
    const char* typed;
    const char* shown;
    const char* reset;
  } cases[] = {
      {"txtDecimal", "11", "from 0 to 10", "2"},    {"txtDecimal", "-1", "from 0 to 10", "2"},
      {"txtDecimal", "two", "must be a number", "2"}, {"txtRotation", "north", "must be a number", "0"},
      {"txtScaleFactor", "1,000.5", "must be a number", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.typed);
    StartTool("BkCalculateCogoAttributes", {"C:\\data\\roads"}, "FrmCreateCogoCovers", [&](ui::Form& f) {
      FrmCreateCogoCovers& form = Form(f);
      user_.Type(form.txtOutCov, "C:\\data\\roadcogo");
      auto& box = dynamic_cast<ui::TextBox&>(*form.FindControl(c.field));
      user_.SetText(box, c.typed);
      user_.AnswerNextBox(ui::vbOK, c.shown);
      user_.Click(form.cmdOK);
      EXPECT_TRUE(form.IsLoaded());
      EXPECT_EQ(box.Text(), c.reset);
      user_.Click(form.cmdCancel);
    });
  }
  EXPECT_TRUE(jobs_.empty());
  // 0, 10 and 2.5 decimal places are accepted.
  for (const char* places : {"0", "10", "2.5"}) {
    StartTool("BkCalculateCogoAttributes", {"C:\\data\\roads"}, "FrmCreateCogoCovers", [&](ui::Form& f) {
      FrmCreateCogoCovers& form = Form(f);
      user_.Type(form.txtOutCov, "C:\\data\\roadcogo");
      user_.SetText(form.txtDecimal, places);
      user_.Click(form.cmdOK);
    });
  }
  EXPECT_EQ(jobs_.size(), 3u);
}

// The command writes into its input: a read-only coverage is refused in the
// grid as in the dialog.
TEST_F(CogoAttributesTest, AReadOnlyInputIsRefusedInTheGridToo) {
  fs::permissions(Dir("roads"), fs::perms::owner_write, fs::perm_options::remove);
  StartTool("BkCalculateCogoAttributes", {}, "FrmCreateCogoCovers", [&](ui::Form& f) {
    FrmCreateCogoCovers& form = Form(f);
    user_.Click(form.cmdBatch);
    form.ctlBatch1.SetCell(1, ColumnAt(1), "C:\\data\\roads");
    form.ctlBatch1.SetCell(1, ColumnAt(2), "C:\\data\\roadcogo");
    form.ctlBatch1.SetCell(1, ColumnAt(3), "LOT_RVAL");
    user_.AnswerNextBox(ui::vbOK, "You do not have WRITE access to C:\\data\\roads.");
    user_.Click(form.cmdOK);
    EXPECT_TRUE(form.IsLoaded());
    user_.Click(form.cmdCancel);
  });
  fs::permissions(Dir("roads"), fs::perms::owner_write, fs::perm_options::add);
  EXPECT_TRUE(jobs_.empty());
}

TEST_F(CogoAttributesTest, RelateItemsServeAsCurveItemsAndTheRelatesHoldForTheRunAndTheBlock) {
  HoldRelate();
  SaveTo();
  StartTool("BkCalculateCogoAttributes", {}, "FrmCreateCogoCovers", [&](ui::Form& f) {
    FrmCreateCogoCovers& form = Form(f);
    // Loaded at activation: trails alone has no curve item, the relate gives one.
    user_.SetText(form.txtInCov, "C:\\data\\trails");
    user_.Press(form.txtInCov, ui::vbKeyReturn);
    EXPECT_EQ(Join(Entries(form.cboCurveItem)), "lots//LOT_CURVE");
    user_.Type(form.txtOutCov, "C:\\data\\trailcogo");
    user_.AnswerNextBox(ui::vbOK);  // saved
    form.ctlBatch1.SaveRequested();
    user_.Click(form.cmdOK);
  });
  const std::string relate = "relate add lots C:\\data\\lotinfo info PARCEL PARCEL linear ro";
  EXPECT_THAT(Commands(), ElementsAre(relate, "Precision Single Highest",
                                      "ARCCOGO C:\\data\\trails C:\\data\\trailcogo lots//LOT_CURVE Bearing DMS 2 0 1"));
  auto lines = FileLines(root_ / "saved.vmac");
  auto at = std::find(lines.begin(), lines.end(), relate);
  auto row = std::find(lines.begin(), lines.end(),
                       "ARCCOGO C:\\data\\trails C:\\data\\trailcogo lots//LOT_CURVE Bearing DMS 2 0 1");
  EXPECT_NE(at, lines.end());
  EXPECT_LT(at, row);
}

// Saved rows begin with the command word; a block of the old word loads too.
// In a comma locale rotation and scale read back with commas.
TEST_F(CogoAttributesTest, SavedRowsRunAsTheyStandAndLoadBackInACommaLocale) {
  platform::rt::ScopedLocale comma({',', '.', 1031});
  SaveTo();
  LoadFrom();
  StartTool("BkCalculateCogoAttributes", {"C:\\data\\roads"}, "FrmCreateCogoCovers", [&](ui::Form& f) {
    FrmCreateCogoCovers& form = Form(f);
    user_.Type(form.txtOutCov, "C:\\data\\roadcogo");
    user_.SetText(form.txtRotation, "1,5");
    user_.SetText(form.txtScaleFactor, "0,9996");
    user_.AnswerNextBox(ui::vbOK);  // saved
    form.ctlBatch1.SaveRequested();
    user_.Click(form.cmdOK);
  });
  EXPECT_THAT(Commands(), ElementsAre("Precision Single Highest",
                                      "ARCCOGO C:\\data\\roads C:\\data\\roadcogo LOT_RVAL Bearing DMS 2 1.5 0.9996"));
  EXPECT_THAT(SavedRows("ARCCOGO"),
              ElementsAre("ARCCOGO C:\\data\\roads C:\\data\\roadcogo LOT_RVAL Bearing DMS 2 1.5 0.9996"));
  // The same block with the old word at the head of a second row.
  std::string file = (root_ / "saved.vmac").string(), text;
  {
    std::ifstream in(file);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const std::string row = "ARCCOGO C:\\data\\roads C:\\data\\roadcogo LOT_RVAL Bearing DMS 2 1.5 0.9996";
  text.insert(text.find(row) + row.size(),
              "\r\nCREATECOGOCOVERS C:\\data\\roads C:\\data\\roadcogo2 CRV_ID NorthBearing Degrees 2 0 1");
  std::ofstream(file) << text;
  StartTool("BkCalculateCogoAttributes", {}, "FrmCreateCogoCovers", [&](ui::Form& f) {
    FrmCreateCogoCovers& form = Form(f);
    form.ctlBatch1.LoadRequested();
    ASSERT_EQ(form.ctlBatch1.RowCount(), 3);
    EXPECT_EQ(form.txtRotation.Text(), "1,5");
    EXPECT_EQ(form.txtScaleFactor.Text(), "0,9996");
    EXPECT_EQ(Row(form.ctlBatch1, 2), "C:\\data\\roads|C:\\data\\roadcogo2|CRV_ID|NorthBearing|Degrees|2|0|1");
    user_.Click(form.cmdBatch);
    user_.ClickCell(form.ctlBatch1, 2, 1);
    EXPECT_EQ(form.cboReference.Text(), "North Bearing");
    EXPECT_EQ(form.cboUnits.Text(), "Decimal Degrees");
    EXPECT_EQ(form.cboCurveItem.Text(), "CRV_ID");
    user_.Click(form.cmdCancel);
  });
}

}  // namespace
}  // namespace bkedit::testing
