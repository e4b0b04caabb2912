// frmAdjust against the scripted engine: the seven fields with the tics
// words, no data locks, every check counting in the validity of the form,
// link files found and checked however they came, and saved tics words read
// back.

#include "CogoToolsTest.h"
#include "frmAdjust.h"

namespace bkedit::testing {
namespace {

using ::testing::ElementsAre;

class AdjustTest : public CogoToolsTest {
 protected:
  static frmAdjust& Form(ui::Form& f) { return dynamic_cast<frmAdjust&>(f); }
};

TEST_F(AdjustTest, TheDialogSendsSevenFieldsWithTheTicsWordAndTakesNoLocks) {
  StartTool("BkAdjust", {"C:\\data\\roads"}, "frmAdjust", [&](ui::Form& f) {
    frmAdjust& form = Form(f);
    user_.Choose(form.optLink[1], "");
    user_.Type(form.txtLink, "C:\\data\\links.txt");
    user_.Type(form.txtOutDataset, "C:\\data\\roads2");
    EXPECT_EQ(Row(form.ctlBatch1, 1), "C:\\data\\roads|C:\\data\\links.txt|C:\\data\\roads2|Forward|No|Nearest|Bivariate");
    user_.Click(form.cmdBatch);
    form.ctlBatch1.AddRow(
        {"C:\\data\\trails", "C:\\data\\links.txt", "C:\\data\\trails2", "Forward", "No", "Nearest", "Bivariate"});
    user_.ClickCell(form.ctlBatch1, 2, 1);
    user_.Click(form.chkTics);
    user_.Click(form.chkDirection);
    user_.Choose(form.optResample[2], "");
    user_.Choose(form.optTransform[1], "");
    EXPECT_EQ(Row(form.ctlBatch1, 2), "C:\\data\\trails|C:\\data\\links.txt|C:\\data\\trails2|Backward|Yes|Cubic|Linear");
    user_.Click(form.cmdOK);
  });
  EXPECT_THAT(Commands(),
              ElementsAre("Precision Single Highest",
                          "Adjust C:\\data\\roads C:\\data\\links.txt C:\\data\\roads2 Forward notics Nearest Bivariate",
                          "Adjust C:\\data\\trails C:\\data\\links.txt C:\\data\\trails2 Backward tics Cubic Linear"));
  ASSERT_EQ(jobs_.size(), 1u);
  EXPECT_FALSE(jobs_[0].locks.has_value());
}

// A bad row stays bad whatever other columns the checks cover.
TEST_F(AdjustTest, ABadCellKeepsTheFormInvalidWhenTheChecksAlsoCoverTheOptionColumns) {
  StartTool("BkAdjust", {}, "frmAdjust", [&](ui::Form& f) {
    frmAdjust& form = Form(f);
    user_.Click(form.cmdBatch);
    form.ctlBatch1.SetCell(1, ColumnAt(1), "C:\\data\\nothing");
    form.ctlBatch1.SetCell(1, ColumnAt(2), "C:\\data\\links.txt");
    form.ctlBatch1.SetCell(1, ColumnAt(3), "C:\\data\\out1");
    form.ctlBatch1.SelectRow(1);  // the whole row: columns 1 to 7
    user_.AnswerNextBox(ui::vbOK, "C:\\data\\nothing is not a valid Cover or Grid.");
    user_.Click(form.cmdOK);
    EXPECT_TRUE(form.IsLoaded());
    EXPECT_FALSE(form.FormValid());
    user_.Click(form.cmdCancel);
  });
  EXPECT_TRUE(jobs_.empty());
}

TEST_F(AdjustTest, LinkFilesAreFoundByTheirExtensionAndCheckedHoweverTheyCame) {
  StartTool("BkAdjust", {"C:\\data\\roads"}, "frmAdjust", [&](ui::Form& f) {
    frmAdjust& form = Form(f);
    user_.Choose(form.optLink[1], "");
    // A name without its extension: ".txt" first, else ".lnk".
    user_.Type(form.txtLink, "C:\\data\\links\n");
    EXPECT_EQ(form.txtLink.Text(), "C:\\data\\links.txt");
    user_.SetText(form.txtLink, "C:\\data\\control");
    user_.Press(form.txtLink, ui::vbKeyReturn);
    EXPECT_EQ(form.txtLink.Text(), "C:\\data\\control.lnk");
    // A file chosen in the file dialog is checked as a typed one.
    user_.ChooseNextFile("C:\\data\\nolinks.txt");
    user_.AnswerNextBox(ui::vbOK, "does not exist");
    user_.Click(form.cmdGetLink);
    EXPECT_EQ(form.txtLink.Text(), "");
    // A path with a blank never reaches the command line.
    user_.Type(form.txtOutDataset, "C:\\data\\roads2");
    form.ctlBatch1.SetCell(1, ColumnAt(2), "C:\\data\\my links.txt");
    user_.AnswerNextBox(ui::vbOK);
    user_.Click(form.cmdOK);
    EXPECT_TRUE(form.IsLoaded());
    user_.Click(form.cmdCancel);
  });
  EXPECT_TRUE(jobs_.empty());
}

// Only "tics" reads back as "Yes"; "notics", "#" and any other word as "No".
TEST_F(AdjustTest, SavedRowsCarryTheTicsWordsAndOnlyTicsLoadsAsYes) {
  SaveTo();
  LoadFrom();
  StartTool("BkAdjust", {"C:\\data\\roads"}, "frmAdjust", [&](ui::Form& f) {
    frmAdjust& form = Form(f);
    user_.Choose(form.optLink[1], "");
    user_.Type(form.txtLink, "C:\\data\\links.txt");
    user_.Type(form.txtOutDataset, "C:\\data\\roads2");
    user_.Click(form.chkTics);
    user_.AnswerNextBox(ui::vbOK);  // saved
    form.ctlBatch1.SaveRequested();
    user_.Click(form.cmdCancel);
  });
  auto saved = SavedRows("ADJUST");
  EXPECT_THAT(saved, ElementsAre("ADJUST C:\\data\\roads C:\\data\\links.txt C:\\data\\roads2 Forward tics Nearest "
                                 "Bivariate"));
  // Further rows with other words in the tics field.
  std::string file = (root_ / "saved.vmac").string();
  std::string text;
  {
    std::ifstream in(file);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const std::string row = saved.front();
  std::string more;
  for (const char* word : {"notics", "#", "TICS"}) {
    std::string line = row;
    line.replace(line.find(" tics "), 6, std::string(" ") + word + " ");
    more += "\r\n" + line;
  }
  text.insert(text.find(row) + row.size(), more);
  std::ofstream(file) << text;
  StartTool("BkAdjust", {}, "frmAdjust", [&](ui::Form& f) {
    frmAdjust& form = Form(f);
    form.ctlBatch1.LoadRequested();
    ASSERT_EQ(form.ctlBatch1.RowCount(), 5);
    const char* expected[] = {"Yes", "No", "No", "No"};
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(form.ctlBatch1.GetCell(r, ColumnAt(5)), expected[r - 1]) << r;
    EXPECT_EQ(form.chkTics.Value(), ui::vbChecked);  // the first row went into the dialog
    user_.Click(form.cmdCancel);
  });
}

}  // namespace
}  // namespace bkedit::testing
