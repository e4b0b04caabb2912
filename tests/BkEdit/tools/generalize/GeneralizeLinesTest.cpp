// frmGeneralize through the host stand-in and the scripted engine: the
// command lines, the output that defaults to the input, the question and the
// write lock before a coverage is changed in place, and a refused output that
// gets its previous value back.

#include "GeneralizeTest.h"
#include "frmGeneralize.h"
#include "platform/rt/Locale.h"

namespace bkedit::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class GeneralizeLinesTest : public GeneralizeTest {
 protected:
  static frmGeneralize& Generalize(ui::Form& f) { return dynamic_cast<frmGeneralize&>(f); }
};

TEST_F(GeneralizeLinesTest, AnInPlaceRunIsConfirmedAndLocksTheCoverageForWriting) {
  for (int answer : {ui::vbNo, ui::vbYes}) {
    StartTool("BkGeneralizeLines", {}, "frmGeneralize", [&](ui::Form& f) {
      frmGeneralize& form = Generalize(f);
      user_.Type(form.txtInCov, "C:\\data\\roads\r");
      EXPECT_EQ(form.txtOutCov.Text(), "C:\\data\\roads");
      EXPECT_EQ(form.lblUnits[0].Caption(), "m");
      user_.Type(form.txtWeed, "2");
      user_.AnswerNextBox(answer, "C:\\data\\roads");
      user_.Click(form.cmdOK);
      EXPECT_EQ(user_.Boxes().back().Buttons & 7, ui::vbYesNo);
      if (form.IsLoaded()) user_.Click(form.cmdCancel);
    });
  }
  EXPECT_THAT(user_.Boxes().front().Prompt, HasSubstr("changed in place"));
  EXPECT_THAT(Commands(), ElementsAre("Precision Single Highest", "Generalize C:\\data\\roads C:\\data\\roads 2 Pointremove NoErrorCheck"));
  ASSERT_EQ(jobs_.size(), 1u);
  EXPECT_THAT(*jobs_[0].locks, ElementsAre("LOCKMANAGER C:\\data\\roads SET WRITE"));
}

TEST_F(GeneralizeLinesTest, ANewOutputRunsWithoutAQuestionUnderAReadLock) {
  platform::rt::ScopedLocale comma({',', '.', 1031});
  StartTool("BkGeneralizeLines", {"C:\\data\\roads", "C:\\data\\streams"}, "frmGeneralize", [&](ui::Form& f) {
    frmGeneralize& form = Generalize(f);
    EXPECT_TRUE(form.BatchView());
    EXPECT_EQ(Join(form.ctlBatch1.GetRowValues(2)), "C:\\data\\streams|C:\\data\\streams||Pointremove|NoErrorCheck");
    form.ctlBatch1.SetCell(1, ColumnAt(2), "C:\\data\\gen1");
    form.ctlBatch1.SetCell(1, ColumnAt(3), "0,5");
    form.ctlBatch1.SetCell(1, ColumnAt(5), "ErrorCheck");
    form.ctlBatch1.SetCell(2, ColumnAt(2), "C:\\data\\gen2");
    form.ctlBatch1.SetCell(2, ColumnAt(3), "0");
    user_.AnswerNextBox(ui::vbNo);  // the run log
    user_.Click(form.cmdOK);
  });
  EXPECT_THAT(Commands(), ElementsAre("Precision Single Highest", "Generalize C:\\data\\roads C:\\data\\gen1 0.5 Pointremove ErrorCheck",
                                      "Generalize C:\\data\\streams C:\\data\\gen2 0 Pointremove NoErrorCheck"));
  ASSERT_EQ(jobs_.size(), 1u);
  EXPECT_THAT(*jobs_[0].locks, ElementsAre("LOCKMANAGER C:\\data\\roads SET READ", "LOCKMANAGER C:\\data\\streams SET READ"));
  for (const auto& box : user_.Boxes()) EXPECT_THAT(box.Prompt, ::testing::Not(HasSubstr("changed in place")));
}

// An output that names another existing coverage is neither replaced by the
// input nor kept: it is refused and gets back the output it held before.
TEST_F(GeneralizeLinesTest, ARefusedOutputGetsItsPreviousValueBack) {
  StartTool("BkGeneralizeLines", {}, "frmGeneralize", [&](ui::Form& f) {
    frmGeneralize& form = Generalize(f);
    user_.Type(form.txtInCov, "C:\\data\\roads\r");
    user_.Type(form.txtOutCov, "\r");  // checked as it is: the input itself
    form.txtOutCov.SetText("C:\\data\\streams");
    user_.AnswerNextBox(ui::vbOK, "streams");
    user_.Type(form.txtOutCov, "\r");
    EXPECT_EQ(form.txtOutCov.Text(), "C:\\data\\roads");
    EXPECT_EQ(form.ctlBatch1.GetCell(1, ColumnAt(2)), "C:\\data\\roads");
    // A new input does not move the output onto it.
    form.txtInCov.SetText("C:\\data\\streams");
    user_.Type(form.txtInCov, "\r");
    EXPECT_EQ(form.txtOutCov.Text(), "C:\\data\\roads");
    user_.Click(form.cmdCancel);
  });
  EXPECT_TRUE(Commands().empty());
}

TEST_F(GeneralizeLinesTest, WordsOfTheOptionsAndTheCheckBoxAndTheWeedTolerance) {
  StartTool("BkGeneralizeLines", {"C:\\data\\roads"}, "frmGeneralize", [&](ui::Form& f) {
    frmGeneralize& form = Generalize(f);
    user_.Click(form.optSimple[1]);
    user_.Check(form.chkError, ui::vbChecked);
    EXPECT_EQ(form.ctlBatch1.GetCell(1, ColumnAt(4)), "Bendsimplify");
    EXPECT_EQ(form.ctlBatch1.GetCell(1, ColumnAt(5)), "ErrorCheck");
    user_.Press(form.chkError, 13);  // Enter toggles the box
    EXPECT_EQ(form.ctlBatch1.GetCell(1, ColumnAt(5)), "NoErrorCheck");
    struct Case {
      const char* typed;
      bool accepted;
    } cases[] = {{"0", true}, {"-1", false}, {"abc", false}, {"1 2", false}, {"0.25", true}};
    for (const Case& c : cases) {
      form.txtWeed.SetText(c.typed);
      if (!c.accepted) user_.AnswerNextBox(ui::vbOK);
      user_.Press(form.txtWeed, 13);
      EXPECT_EQ(form.txtWeed.Text(), c.accepted ? c.typed : "") << c.typed;
    }
    // A row shown from the grid: "#" and "Pointremove" choose Remove points.
    for (const char* word : {"#", "Pointremove", "Other"}) {
      form.ctlBatch1.SetCell(1, ColumnAt(4), word);
      form.ctlBatch1.SelectRow(1);
      form.ctlBatch1.RowSelected(form.ctlBatch1.GetRowValues(1));
      EXPECT_EQ(form.optSimple[0].Value(), std::string(word) != "Other") << word;
    }
    user_.Click(form.cmdCancel);
  });
}

}  // namespace
}  // namespace bkedit::testing
