// FrmCalculateLegal started by its tool class against the scripted engine:
// the command lines with the lists' words, the write lock, the two checks of
// the input, rows from a selection and a drop, and a saved block read back.

#include "CogoToolsTest.h"
#include "FrmCalculateLegal.h"
#include "platform/host/Names.h"
#include "platform/host/StringService.h"
#include "platform/ui/Clipboard.h"

namespace bkedit::testing {
namespace {

using ::testing::ElementsAre;

class LegalAreaTest : public CogoToolsTest {
 protected:
  static FrmCalculateLegal& Form(ui::Form& f) { return dynamic_cast<FrmCalculateLegal&>(f); }
};

TEST_F(LegalAreaTest, ADialogRunSendsTheListsWordsAndLocksTheCoverageForWriting) {
  StartTool("BkCalculateLegalArea", {"C:\\data\\parcels"}, "FrmCalculateLegal", [&](ui::Form& f) {
    FrmCalculateLegal& form = Form(f);
    EXPECT_EQ(Row(form.ctlBatch1, 1), "C:\\data\\parcels|All|Compass");
    user_.Choose(form.cboCalculate, "Closure");
    user_.Choose(form.cboAdjustment, "Transit");
    user_.Click(form.cmdOK);
  });
  EXPECT_THAT(Commands(), ElementsAre("Precision Single Highest", "LOTAREA C:\\data\\parcels Closure Transit"));
  ASSERT_EQ(jobs_.size(), 1u);
  EXPECT_THAT(*jobs_[0].locks, ElementsAre("LOCKMANAGER C:\\data\\parcels SET WRITE"));
  EXPECT_EQ(jobs_[0].refreshWord, 1);
  EXPECT_EQ(jobs_[0].refreshType, platform::host::kDatasetFeatureDataset);
}

TEST_F(LegalAreaTest, OnlyPolygonCoveragesWithCogoItemsRun) {
  struct Case {
    const char* typed;
    const char* shown;
  } cases[] = {
      {"C:\\data\\roads", "polygon coverage."},  // lines only: the first check
      {"C:\\data\\soils", "COGO coverage."},     // polygons without the COGO items: the second
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    StartTool("BkCalculateLegalArea", {}, "FrmCalculateLegal", [&](ui::Form& f) {
      FrmCalculateLegal& form = Form(f);
      user_.Type(form.txtInCov, c.typed);
      user_.AnswerNextBox(ui::vbOK, c.shown);
      user_.Click(form.cmdOK);  // checked inside OK: nothing runs
      EXPECT_TRUE(form.IsLoaded());
      EXPECT_EQ(form.txtInCov.Text(), "");
      user_.Click(form.cmdCancel);
    });
  }
  EXPECT_TRUE(jobs_.empty());
}

// Rows made from a selection or a drop carry the command's words even where
// the lists show translated texts.
TEST_F(LegalAreaTest, RowsFromASelectionOrADropCarryTheCommandWordsUnderAnyWording) {
  platform::host::ScopedStringText all(texts::Numbered(217), "Alles"), compass(texts::Numbered(214), "Kompass");
  MakeCoverage("blocks", true, true, {"DISTANCE", "ANGLE"});
  user_.AnswerNextBox(ui::vbOK, "not a COGO coverage");
  StartTool("BkCalculateLegalArea", {"C:\\data\\parcels", "C:\\data\\soils", "C:\\data\\blocks"}, "FrmCalculateLegal",
            [&](ui::Form& f) {
              FrmCalculateLegal& form = Form(f);
              EXPECT_EQ(form.cboCalculate.Text(), "Alles");
              ASSERT_EQ(form.ctlBatch1.RowCount(), 3);  // soils is no COGO coverage: no row
              EXPECT_EQ(Row(form.ctlBatch1, 2), "C:\\data\\blocks|All|Compass");
              ui::DataObject data;
              data.AddFile("C:\\data\\field");
              data.AddFile("C:\\data\\parcels");
              user_.AnswerNextBox(ui::vbOK, "C:\\data\\field is not a line coverage.");
              user_.Drop(form.txtInCov, data);
              ASSERT_EQ(form.ctlBatch1.RowCount(), 4);
              EXPECT_EQ(Row(form.ctlBatch1, 3), "C:\\data\\parcels|All|Compass");
              user_.Click(form.cmdOK);
            });
  EXPECT_EQ(user_.Boxes().front().Prompt, "C:\\data\\soils is not a COGO coverage.");
  EXPECT_THAT(Commands(), ElementsAre("Precision Single Highest", "LOTAREA C:\\data\\parcels All Compass",
                                      "LOTAREA C:\\data\\blocks All Compass", "LOTAREA C:\\data\\parcels All Compass"));
}

TEST_F(LegalAreaTest, SavedRowsLoadBackAndShowTheirEntries) {
  SaveTo();
  LoadFrom();
  StartTool("BkCalculateLegalArea", {"C:\\data\\parcels"}, "FrmCalculateLegal", [&](ui::Form& f) {
    FrmCalculateLegal& form = Form(f);
    user_.Choose(form.cboCalculate, "Perimeter");
    user_.Choose(form.cboAdjustment, "Crandall");
    user_.AnswerNextBox(ui::vbOK);  // saved
    form.ctlBatch1.SaveRequested();
    user_.Click(form.cmdCancel);
  });
  EXPECT_THAT(SavedRows("LOTAREA"), ElementsAre("LOTAREA C:\\data\\parcels Perimeter Crandall"));
  StartTool("BkCalculateLegalArea", {}, "FrmCalculateLegal", [&](ui::Form& f) {
    FrmCalculateLegal& form = Form(f);
    form.ctlBatch1.LoadRequested();
    EXPECT_EQ(form.txtInCov.Text(), "C:\\data\\parcels");
    EXPECT_EQ(form.cboCalculate.Text(), "Perimeter");
    EXPECT_EQ(form.cboAdjustment.Text(), "Crandall");
    user_.Click(form.cmdCancel);
  });
}

}  // namespace
}  // namespace bkedit::testing
