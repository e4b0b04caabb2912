// FrmNewCogoCoverages against the scripted engine: the type words the
// command takes, the precision words matched exactly, the checks of a
// precision coverage however it came, and a saved block read back.

#include "CogoToolsTest.h"
#include "FrmNewCogoCoverages.h"
#include "platform/host/StringService.h"
#include "platform/ui/Clipboard.h"

namespace bkedit::testing {
namespace {

using ::testing::ElementsAre;

// Each test starts the tool, drives its form through the scripted user and then checks the
// commands the scripted engine received.
class NewCogoCoveragesTest : public CogoToolsTest {
 protected:
  // The reference cast throws std::bad_cast if the tool brought up a form of another type, so a
  // wrong form fails the test at once.
  static FrmNewCogoCoverages& Form(ui::Form& f) { return dynamic_cast<FrmNewCogoCoverages&>(f); }
};

// The options' captions may read otherwise (here as translated); the
// command takes ARC and COGOPOINT.
TEST_F(NewCogoCoveragesTest, TheTypeGoesOutAsTheCommandWordUnderAnyWording) {
  platform::host::ScopedStringText line(texts::Numbered(316), "Linie"), point(texts::Numbered(317), "Punkt");
  StartTool("BkNewCogoCoverages", {}, "FrmNewCogoCoverages", [&](ui::Form& f) {
    FrmNewCogoCoverages& form = Form(f);
    user_.Type(form.txtOutCov, "C:\\data\\lots");
    // Typing the output coverage alone fills row 1, with Line and Double as the type and precision
    // it starts with.
    EXPECT_EQ(Row(form.ctlBatch1, 1), "Line|C:\\data\\lots|Double");
    user_.Click(form.cmdBatch);
    form.ctlBatch1.AddRow({"Line", "C:\\data\\points", "Single"});
    // Clicking a cell of row 2 selects that row, so the option chosen next changes its type from
    // Line to Point, and its command goes out with COGOPOINT.
    user_.ClickCell(form.ctlBatch1, 2, 1);
    user_.Choose(form.optPoint, "");
    user_.Click(form.cmdOK);
  });
  // The precision command comes first, then one CREATECOGO per grid row in row order.
  EXPECT_THAT(Commands(), ElementsAre("Precision Single Highest", "CREATECOGO ARC C:\\data\\lots Double",
                                      "CREATECOGO COGOPOINT C:\\data\\points Single"));
  ASSERT_EQ(jobs_.size(), 1u);
  // No lock list is recorded for this job, unlike the legal area tool, which locks its coverage
  // for writing.
  EXPECT_FALSE(jobs_[0].locks.has_value());
}

// A path that holds "Double" or "Single" is a coverage to copy the
// precision from; showing its row and switching views keeps it.
TEST_F(NewCogoCoveragesTest, APrecisionCoverageInAFolderNamedDoubleStaysAPath) {
  // The folder named Double is made a workspace holding a copy of soils, so the third cell of the
  // row names a real coverage and not a precision word.
  std::filesystem::create_directories(root_ / "Double");
  ws::Workspace::Create(root_ / "Double");
  std::filesystem::copy(Dir("soils"), root_ / "Double" / "soils", std::filesystem::copy_options::recursive);
  StartTool("BkNewCogoCoverages", {}, "FrmNewCogoCoverages", [&](ui::Form& f) {
    FrmNewCogoCoverages& form = Form(f);
    user_.Click(form.cmdBatch);
    form.ctlBatch1.AddRow({"Point", "C:\\data\\wells", "C:\\Double\\soils"});
    user_.ClickCell(form.ctlBatch1, 2, 1);
    // Because the third cell is a path, selecting the row sets the tic option and puts the path in
    // the enabled tic box.
    EXPECT_TRUE(form.optTic.Value());
    EXPECT_TRUE(form.optPoint.Value());
    EXPECT_EQ(form.txtTicCov.Text(), "C:\\Double\\soils");
    EXPECT_TRUE(form.txtTicCov.Enabled());
    // Two clicks leave the grid and come back to it; the cell must still hold the path and not be
    // rewritten to Double.
    user_.Click(form.cmdBatch);
    user_.Click(form.cmdBatch);
    EXPECT_EQ(form.ctlBatch1.GetCell(2, ColumnAt(3)), "C:\\Double\\soils");
    // Row 1 gets an output coverage so that OK's checks pass; it keeps its Double default.
    form.ctlBatch1.SetCell(1, ColumnAt(2), "C:\\data\\lots");
    user_.Click(form.cmdOK);
  });
  EXPECT_THAT(Commands(), ElementsAre("Precision Single Highest", "CREATECOGO ARC C:\\data\\lots Double",
                                      "CREATECOGO COGOPOINT C:\\data\\wells C:\\Double\\soils"));
}

TEST_F(NewCogoCoveragesTest, APrecisionCoverageIsCheckedHoweverItCame) {
  struct Case {
    const char* name;
    std::function<void(FrmNewCogoCoverages&)> enter;
    const char* shown;
    bool refusedWhereEntered;  // not at OK, which then finds the field empty
  } cases[] = {
      {"dropped file",
       [&](FrmNewCogoCoverages& form) {
         ui::DataObject data;
         data.AddFile("C:\\data\\links.txt");
         user_.Drop(form.txtTicCov, data);
       },
       "tic coverage.", true},
      {"typed with a blank",
       [&](FrmNewCogoCoverages& form) { user_.SetText(form.txtTicCov, "C:\\my data\\soils"); },
       "contains a space", false},
      {"grid cell",
       [&](FrmNewCogoCoverages& form) {
         user_.Click(form.cmdBatch);
         form.ctlBatch1.SetCell(1, ColumnAt(3), "C:\\data\\nothing");
       },
       "C:\\data\\nothing is not a valid tic coverage.", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartTool("BkNewCogoCoverages", {}, "FrmNewCogoCoverages", [&](ui::Form& f) {
      FrmNewCogoCoverages& form = Form(f);
      user_.Type(form.txtOutCov, "C:\\data\\lots");
      user_.Choose(form.optTic, "");
      user_.AnswerNextBox(ui::vbOK, c.shown);
      // A dropped file is refused at once; a typed path or a grid cell is only refused at OK, so
      // the one answer armed above serves every case.
      c.enter(form);
      // A coverage refused where it was entered is gone: OK says that it
      // must be given.
      if (c.refusedWhereEntered) user_.AnswerNextBox(ui::vbOK, "must be given.");
      // Every case is refused, so the form stays loaded and Cancel closes it.
      user_.Click(form.cmdOK);
      EXPECT_TRUE(form.IsLoaded());
      user_.Click(form.cmdCancel);
    });
  }
  EXPECT_TRUE(jobs_.empty());
  EXPECT_TRUE(Commands().empty());
}

TEST_F(NewCogoCoveragesTest, SavedRowsCarryTheCommandWordsAndLoadBackAsRows) {
  SaveTo();
  LoadFrom();
  StartTool("BkNewCogoCoverages", {}, "FrmNewCogoCoverages", [&](ui::Form& f) {
    FrmNewCogoCoverages& form = Form(f);
    user_.Click(form.cmdBatch);
    form.ctlBatch1.SetCell(1, ColumnAt(2), "C:\\data\\lots");
    form.ctlBatch1.AddRow({"Point", "C:\\data\\wells", "Single"});
    user_.AnswerNextBox(ui::vbOK);  // saved
    form.ctlBatch1.SaveRequested();
    user_.Click(form.cmdCancel);
  });
  // The saved rows hold the command words ARC and COGOPOINT, not the type captions.
  EXPECT_THAT(SavedRows("CREATECOGO"),
              ElementsAre("CREATECOGO ARC C:\\data\\lots Double", "CREATECOGO COGOPOINT C:\\data\\wells Single"));
  StartTool("BkNewCogoCoverages", {}, "FrmNewCogoCoverages", [&](ui::Form& f) {
    FrmNewCogoCoverages& form = Form(f);
    form.ctlBatch1.LoadRequested();
    ASSERT_EQ(form.ctlBatch1.RowCount(), 3);
    // The loaded rows sit at indices 1 and 2, the Point row second.
    EXPECT_EQ(Row(form.ctlBatch1, 2), "Point|C:\\data\\wells|Single");
    user_.Click(form.cmdBatch);
    user_.ClickCell(form.ctlBatch1, 2, 1);
    EXPECT_TRUE(form.optPoint.Value());
    EXPECT_TRUE(form.optSingle.Value());
    // The row's third cell holds the precision word Single and not a path, so the tic box stays
    // disabled.
    EXPECT_FALSE(form.txtTicCov.Enabled());
    user_.Click(form.cmdCancel);
  });
}

}  // namespace
}  // namespace bkedit::testing
