// FrmAddCogoItems against the scripted engine: the command lines under
// schema-write locks, coverages that hold the COGO items already refused
// everywhere, the report of unusable drops, and a saved block that runs.

#include "CogoToolsTest.h"
#include "FrmAddCogoItems.h"
#include "platform/host/Names.h"
#include "platform/ui/Clipboard.h"

namespace bkedit::testing {
namespace {

using ::testing::ElementsAre;

class AddCogoItemsTest : public CogoToolsTest {
 protected:
  // dynamic_cast to a reference throws std::bad_cast if the callback gets a form of another type,
  // so a wrong form name fails the test instead of reading the wrong object.
  static FrmAddCogoItems& Form(ui::Form& f) { return dynamic_cast<FrmAddCogoItems&>(f); }
};

TEST_F(AddCogoItemsTest, EachCoverageRunsUnderASchemaWriteLockAndIsRefreshed) {
  // C:\data\trails is handed over twice on purpose: it is sent as two commands but locked only
  // once.
  StartTool("BkAddCogoItems", {"C:\\data\\roads", "C:\\data\\trails", "C:\\data\\trails"}, "FrmAddCogoItems",
            [&](ui::Form& f) {
              FrmAddCogoItems& form = Form(f);
              EXPECT_TRUE(form.BatchView());
              user_.Click(form.cmdOK);
            });
  // The precision command goes first, then one AddCogoAtt per input in the order the host gave
  // them, duplicates included.
  EXPECT_THAT(Commands(), ElementsAre("Precision Single Highest", "AddCogoAtt C:\\data\\roads",
                                      "AddCogoAtt C:\\data\\trails", "AddCogoAtt C:\\data\\trails"));
  ASSERT_EQ(jobs_.size(), 1u);
  // Two locks for three inputs: the lock list holds each coverage once, even when it is processed
  // twice.
  EXPECT_THAT(*jobs_[0].locks, ElementsAre("LOCKMANAGER C:\\data\\roads SET SCHEMAWRITE",
                                           "LOCKMANAGER C:\\data\\trails SET SCHEMAWRITE"));
  EXPECT_EQ(jobs_[0].refreshWord, 1);
  EXPECT_EQ(jobs_[0].refreshType, platform::host::kDatasetFeatureDataset);
}

TEST_F(AddCogoItemsTest, ACoverageWithCogoItemsIsRefusedTypedSelectedOrInTheGrid) {
  // The box is queued before StartTool because C:\data\plats, handed over by the host, is refused
  // while the tool starts and before the callback runs.
  user_.AnswerNextBox(ui::vbOK, "The coverage C:\\data\\plats already contains COGO items.");
  StartTool("BkAddCogoItems", {"C:\\data\\plats", "C:\\data\\roads"}, "FrmAddCogoItems", [&](ui::Form& f) {
    FrmAddCogoItems& form = Form(f);
    EXPECT_EQ(form.txtInCov.Text(), "C:\\data\\roads");
    user_.SetText(form.txtInCov, "C:\\data\\parcels");
    // The message shows a typed path in capitals, so C:\data\parcels reads C:\DATA\PARCELS.
    user_.AnswerNextBox(ui::vbOK, "The coverage C:\\DATA\\PARCELS already contains COGO items.");
    user_.Press(form.txtInCov, ui::vbKeyReturn);
    EXPECT_EQ(form.txtInCov.Text(), "");
    // The refused coverage from the host left its row empty, and the second
    // dataset opened the batch view: the empty row is said at OK, first.
    ASSERT_TRUE(form.BatchView());
    EXPECT_EQ(form.ctlBatch1.GetCell(1, ColumnAt(1)), "");
    // The empty first row is reported and highlighted on the first OK; the later rows are checked
    // only after it is filled.
    user_.AnswerNextBox(ui::vbOK, "Row 1: Input coverage must be given.");
    user_.Click(form.cmdOK);
    EXPECT_TRUE(form.ctlBatch1.IsHighlighted(1, ColumnAt(1)));
    form.ctlBatch1.SetCell(1, ColumnAt(1), "C:\\data\\trails");
    form.ctlBatch1.SetCell(2, ColumnAt(1), "C:\\data\\plats");
    user_.AnswerNextBox(ui::vbOK, "C:\\DATA\\PLATS already contains");
    user_.Click(form.cmdOK);
    EXPECT_TRUE(form.IsLoaded());
    // A grid row naming a coverage with COGO items is cleared and the form stays open.
    EXPECT_EQ(form.ctlBatch1.GetCell(2, ColumnAt(1)), "");
    user_.Click(form.cmdCancel);
  });
  // Every OK was refused and the form was cancelled, so no job reaches the batch routines.
  EXPECT_TRUE(jobs_.empty());
}

TEST_F(AddCogoItemsTest, UnusableDropsAreReportedTogether) {
  // Made so that C:\data\folder is an existing folder that is still not a coverage.
  std::filesystem::create_directories(Dir("folder"));
  // Each case lists the files dropped in one drag, the one message expected for all of them, and
  // what the first grid row holds afterwards.
  struct Case {
    std::vector<std::string> files;
    const char* report;
    const char* firstRow;
  } cases[] = {
      {{"C:\\data\\trails", "C:\\data\\links.txt", "C:\\data\\folder", "C:\\data\\soils"},
       "The following drops are not valid coverages:\r\n\tC:\\data\\links.txt\r\n\tC:\\data\\folder\r\n\r\n"
       "C:\\data\\soils is not a valid line coverage.",
       "C:\\data\\trails"},
      {{"C:\\data\\roads", "C:\\data\\soils", "C:\\data\\field"},
       "The following drops are not valid line coverages:\r\n\tC:\\data\\soils\r\n\tC:\\data\\field", "C:\\data\\roads"},
      {{"C:\\data\\plats", "C:\\data\\parcels"},
       "The following drops already contain cogo items:\r\n\tC:\\data\\plats\r\n\tC:\\data\\parcels", ""},
      {{"C:\\data\\plats"}, "C:\\data\\plats already coontains cogo items.", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.report);
    StartTool("BkAddCogoItems", {}, "FrmAddCogoItems", [&](ui::Form& f) {
      FrmAddCogoItems& form = Form(f);
      ui::DataObject data;
      for (const auto& file : c.files) data.AddFile(file);
      // The box is queued without a text to compare, and its prompt is checked afterwards through
      // LastBox.
      user_.AnswerNextBox(ui::vbOK);
      user_.Drop(form.txtInCov, data);
      ASSERT_NE(user_.LastBox(), nullptr);
      EXPECT_EQ(user_.LastBox()->Prompt, c.report);
      // There are two rows in every case, whether or not any dropped coverage was kept.
      EXPECT_EQ(form.ctlBatch1.RowCount(), 2);
      EXPECT_EQ(form.ctlBatch1.GetCell(1, ColumnAt(1)), c.firstRow);
      user_.Click(form.cmdCancel);
    });
  }
}

// Saved rows begin with the command word, so that the block runs as it stands.
TEST_F(AddCogoItemsTest, SavedRowsAreCommandsAndLoadBack) {
  SaveTo();
  LoadFrom();
  StartTool("BkAddCogoItems", {"C:\\data\\roads", "C:\\data\\trails"}, "FrmAddCogoItems", [&](ui::Form& f) {
    user_.AnswerNextBox(ui::vbOK);  // saved
    Form(f).ctlBatch1.SaveRequested();
    user_.Click(Form(f).cmdCancel);
  });
  // Saved rows begin with the upper-case word ADDCOGOATT, while the commands sent begin with
  // AddCogoAtt.
  EXPECT_THAT(SavedRows("ADDCOGOATT"), ElementsAre("ADDCOGOATT C:\\data\\roads", "ADDCOGOATT C:\\data\\trails"));
  StartTool("BkAddCogoItems", {}, "FrmAddCogoItems", [&](ui::Form& f) {
    FrmAddCogoItems& form = Form(f);
    form.ctlBatch1.LoadRequested();
    // Two saved rows load back as three grid rows.
    ASSERT_EQ(form.ctlBatch1.RowCount(), 3);
    EXPECT_EQ(form.ctlBatch1.GetCell(2, ColumnAt(1)), "C:\\data\\trails");
    user_.Click(form.cmdCancel);
  });
}

}  // namespace
}  // namespace bkedit::testing
