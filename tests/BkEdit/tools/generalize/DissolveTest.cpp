// frmDissolve through the host stand-in and the scripted engine: its lists,
// the command lines ("#ALL", "NET"), the relates put in force and saved, the
// checks of its item and class words, and errors of the relate manager.

#include "GeneralizeTest.h"
#include "ItemNameCases.h"
#include "frmDissolve.h"

namespace bkedit::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

class DissolveTest : public GeneralizeTest {
 protected:
  static frmDissolve& Dissolve(ui::Form& f) { return dynamic_cast<frmDissolve&>(f); }
};

TEST_F(DissolveTest, ADialogRunDissolvesByTheChosenItemUnderAReadLock) {
  StartTool("BkDissolve", {"C:\\data\\stands"}, "frmDissolve", [&](ui::Form& f) {
    frmDissolve& form = Dissolve(f);
    EXPECT_THAT(Entries(form.cboFeatureClass), ElementsAre("Poly"));
    EXPECT_THAT(Entries(form.cboDissolveItem),
                ElementsAre("All items", "AREA", "PERIMETER", "STANDS#", "STANDS-ID", "KIND", "WS_ID"));
    EXPECT_EQ(Join(form.ctlBatch1.GetRowValues(1)), "C:\\data\\stands||All items|Poly");
    user_.Choose(form.cboDissolveItem, "KIND");
    user_.Type(form.txtOutCov, "C:\\data\\bykind");
    user_.Click(form.cmdOK);
  });
  EXPECT_THAT(Commands(), ElementsAre("Precision Single Highest", "Dissolve C:\\data\\stands C:\\data\\bykind KIND Poly"));
  ASSERT_EQ(jobs_.size(), 1u);
  EXPECT_THAT(*jobs_[0].locks, ElementsAre("LOCKMANAGER C:\\data\\stands SET READ"));
}

// The all-items entry comes at 8 items for lines and at 5 otherwise; the net
// entry lists the polygon items.
TEST_F(DissolveTest, ItemListsAndTheAllItemsThreshold) {
  struct Case {
    const char* coverage;
    const char* featureClass;
    const char* classes;
    const char* items;
  } cases[] = {
      {"stands", "Poly", "Poly", "All items|AREA|PERIMETER|STANDS#|STANDS-ID|KIND|WS_ID"},
      {"roads", "Line", "Line", "All items|FNODE#|TNODE#|LPOLY#|RPOLY#|LENGTH|ROADS#|ROADS-ID|ROUTE"},
      {"streams", "Line", "Line", "FNODE#|TNODE#|LPOLY#|RPOLY#|LENGTH|STREAMS#|STREAMS-ID"},
      // All items wherever the table holds an item of its own, as for the
      // polygons: also an arc table without the polygon items.
      {"lanes", "Line", "Line", "All items|FNODE#|TNODE#|LENGTH|LANES#|LANES-ID|SPEED"},
      {"both", "Line", "Poly|Line|Net", "FNODE#|TNODE#|LPOLY#|RPOLY#|LENGTH|BOTH#|BOTH-ID"},
      {"both", "Net", "Poly|Line|Net", "All items|AREA|PERIMETER|BOTH#|BOTH-ID|ZONE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coverage + std::string(" ") + c.featureClass);
    StartTool("BkDissolve", {std::string("C:\\data\\") + c.coverage}, "frmDissolve", [&](ui::Form& f) {
      frmDissolve& form = Dissolve(f);
      user_.Choose(form.cboFeatureClass, c.featureClass);
      EXPECT_EQ(Join(Entries(form.cboFeatureClass)), c.classes);
      EXPECT_EQ(Join(Entries(form.cboDissolveItem)), c.items);
      EXPECT_EQ(form.ctlBatch1.GetCell(1, ColumnAt(4)), c.featureClass);
      user_.Click(form.cmdCancel);
    });
  }
}

TEST_F(DissolveTest, AllItemsAndTheNetGoAsTheirWordsAndTheRowsAreSavedAfterTheRelates) {
  HoldRelate();
  StartTool("BkDissolve", {"C:\\data\\both", "C:\\data\\stands"}, "frmDissolve", [&](ui::Form& f) {
    frmDissolve& form = Dissolve(f);
    ASSERT_EQ(form.ctlBatch1.RowCount(), 3);
    EXPECT_EQ(Join(form.ctlBatch1.GetRowValues(2)), "C:\\data\\stands||All items|Poly");
    form.ctlBatch1.SetCell(1, ColumnAt(2), "C:\\data\\net");
    form.ctlBatch1.SetCell(1, ColumnAt(3), "All items");
    form.ctlBatch1.SetCell(1, ColumnAt(4), "Net");
    form.ctlBatch1.SetCell(2, ColumnAt(2), "C:\\data\\byname");
    form.ctlBatch1.SetCell(2, ColumnAt(3), "names//WSNAME");
    user_.AnswerNextBox(ui::vbOK);  // saved
    form.ctlBatch1.SaveRequested();
    user_.AnswerNextBox(ui::vbNo);  // the log is offered: the scripted engine answers every row
    user_.Click(form.cmdOK);
  });
  EXPECT_THAT(ReadScript(), HasSubstr("/* Relates Begin\r\n"
                                      "relate add names C:\\data\\wsnames info WS_ID WS_ID linear rw\r\n"
                                      "/* Relates End\r\n"));
  EXPECT_THAT(ReadScript(), HasSubstr("DISSOLVE C:\\data\\both C:\\data\\net #ALL NET\r\n"
                                      "DISSOLVE C:\\data\\stands C:\\data\\byname names//WSNAME Poly\r\n"));
  // The relates are in force before the rows run.
  EXPECT_THAT(Commands(), ElementsAre("relate add names C:\\data\\wsnames info WS_ID WS_ID linear rw",
                                      "Precision Single Highest", "Dissolve C:\\data\\both C:\\data\\net #ALL NET",
                                      "Dissolve C:\\data\\stands C:\\data\\byname names//WSNAME Poly"));

  // Loaded back: "NET" shows as the net entry, "#ALL" stays as it is.
  StartTool("BkDissolve", {}, "frmDissolve", [&](ui::Form& f) {
    frmDissolve& form = Dissolve(f);
    form.ctlBatch1.LoadRequested();
    ASSERT_EQ(form.ctlBatch1.RowCount(), 3);
    EXPECT_EQ(Join(form.ctlBatch1.GetRowValues(1)), "C:\\data\\both|C:\\data\\net|#ALL|Net");
    EXPECT_EQ(form.cboFeatureClass.Text(), "Net");
    user_.Click(form.cmdCancel);
  });
}

TEST_F(DissolveTest, WithoutRelatesTheSavedBlockHasTheMarkersAlone) {
  StartTool("BkDissolve", {"C:\\data\\stands"}, "frmDissolve", [&](ui::Form& f) {
    frmDissolve& form = Dissolve(f);
    user_.Type(form.txtOutCov, "C:\\data\\all");
    user_.AnswerNextBox(ui::vbOK);
    form.ctlBatch1.SaveRequested();
    user_.Click(form.cmdCancel);
  });
  EXPECT_THAT(ReadScript(), HasSubstr("/* Relates Begin\r\n/* Relates End\r\n/* Begin: Dissolve\r\n"));
  EXPECT_THAT(ReadScript(), HasSubstr("DISSOLVE C:\\data\\stands C:\\data\\all #ALL Poly\r\n"));
  // Activation asked the interpreter for its relates.
  EXPECT_THAT(engine_->Commands(), ::testing::Contains("&set .toolbox_request [show relates]"));
}

TEST_F(DissolveTest, RelateItemsAreOfferedAfterTheTablesItems) {
  HoldRelate();
  StartTool("BkDissolve", {"C:\\data\\stands"}, "frmDissolve", [&](ui::Form& f) {
    frmDissolve& form = Dissolve(f);
    EXPECT_THAT(Entries(form.cboDissolveItem),
                ElementsAre("All items", "AREA", "PERIMETER", "STANDS#", "STANDS-ID", "KIND", "WS_ID", "names//WSNAME",
                            "names//AREA_HA"));
    user_.Click(form.cmdCancel);
  });
}

TEST_F(DissolveTest, ItemAndClassWordsThatWouldChangeTheCommandAreRefused) {
  const char* bad[][2] = {{"KIND;kill", "Poly"}, {"KIND]", "Poly"}, {"KIND", "Poly&x"}, {"two words", "Poly"}};
  for (const auto& words : bad) {
    SCOPED_TRACE(words[0] + std::string(" ") + words[1]);
    engine_->ClearLog();
    StartTool("BkDissolve", {"C:\\data\\stands"}, "frmDissolve", [&](ui::Form& f) {
      frmDissolve& form = Dissolve(f);
      user_.Type(form.txtOutCov, "C:\\data\\out");
      form.ctlBatch1.SetCell(1, ColumnAt(3), words[0]);
      form.ctlBatch1.SetCell(1, ColumnAt(4), words[1]);
      user_.AnswerNextBox(ui::vbOK);
      user_.Click(form.cmdOK);
      EXPECT_TRUE(form.IsLoaded());
      user_.Click(form.cmdCancel);
    });
    EXPECT_TRUE(Commands().empty());
  }
  EXPECT_TRUE(jobs_.empty());
}

// The dissolve item goes by the one rule of item names (the table every
// form that takes an item name is run through); Dissolve follows relates.
TEST_F(DissolveTest, TheDissolveItemGoesByTheOneItemNameRule) {
  for (const auto& c : varnell::testing::kItemNameCases) {
    SCOPED_TRACE(c.name);
    bool refused = false;
    StartTool("BkDissolve", {"C:\\data\\stands"}, "frmDissolve", [&](ui::Form& f) {
      frmDissolve& form = Dissolve(f);
      user_.Type(form.txtOutCov, "C:\\data\\out");
      form.ctlBatch1.SetCell(1, ColumnAt(3), c.name);
      if (!c.takenThroughRelates) user_.AnswerNextBox(ui::vbOK, "Dissolve item");
      user_.Click(form.cmdOK);
      refused = form.IsLoaded();
      if (refused) user_.Click(form.cmdCancel);
    });
    EXPECT_EQ(!refused, c.takenThroughRelates);
  }
}

// The feature column takes only a class the tool dissolves: "xx" is refused
// as it is typed, in one box, and the cell is reset and marked.
TEST_F(DissolveTest, TheFeatureColumnTakesOnlyAClassTheToolDissolves) {
  StartTool("BkDissolve", {"C:\\data\\stands"}, "frmDissolve", [&](ui::Form& f) {
    frmDissolve& form = Dissolve(f);
    user_.Click(form.cmdBatch);
    user_.TypeIntoCell(form.ctlBatch1, 1, 4, "Line\n");
    EXPECT_EQ(form.ctlBatch1.GetCell(1, ColumnAt(4)), "Line");
    user_.AnswerNextBox(ui::vbOK, "\"xx\" is none of Poly, Line");
    user_.TypeIntoCell(form.ctlBatch1, 1, 4, "xx\n");
    EXPECT_EQ(form.ctlBatch1.GetCell(1, ColumnAt(4)), "");
    EXPECT_TRUE(form.ctlBatch1.IsHighlighted(1, ColumnAt(4)));
    user_.Click(form.cmdCancel);
  });
  EXPECT_EQ(user_.Boxes().size(), 1u);
}

TEST_F(DissolveTest, ACoverageWithoutAListedClassIsRefusedAndSelectionRowsSkipIt) {
  user_.AnswerNextBox(ui::vbOK, "holds no feature class");
  StartTool("BkDissolve", {"C:\\data\\stands", "C:\\data\\wells", "C:\\data\\roads"}, "frmDissolve", [&](ui::Form& f) {
    frmDissolve& form = Dissolve(f);
    ASSERT_EQ(form.ctlBatch1.RowCount(), 3);
    EXPECT_EQ(Join(form.ctlBatch1.GetRowValues(1)), "C:\\data\\stands||All items|Poly");
    EXPECT_EQ(Join(form.ctlBatch1.GetRowValues(2)), "C:\\data\\roads||All items|Line");
    user_.Click(form.cmdCancel);
  });
  ASSERT_FALSE(user_.Boxes().empty());
  EXPECT_THAT(user_.Boxes()[0].Prompt, HasSubstr("C:\\data\\wells holds no feature class that can be dissolved."));
  StartTool("BkDissolve", {}, "frmDissolve", [&](ui::Form& f) {
    frmDissolve& form = Dissolve(f);
    user_.AnswerNextBox(ui::vbOK, "holds no feature class");
    user_.Type(form.txtInCov, "C:\\data\\wells\r");
    EXPECT_EQ(form.txtInCov.Text(), "");
    EXPECT_EQ(form.ctlBatch1.GetCell(1, ColumnAt(1)), "");
    user_.Click(form.cmdCancel);
  });
}

// Errors of the relate manager are reported by the tool's error exit; the
// form stays, and a relate that cannot be put in force stops the run.
TEST_F(DissolveTest, RelateManagerErrorsAreReportedAndTheFormStays) {
  HoldRelate();
  std::ofstream(root_ / "data" / "info" / "wsnames.tdf", std::ios::binary | std::ios::trunc) << "damaged\r\n";
  engine_->On("relate add *").Fail("INFO table C:\\data\\wsnames cannot be read");
  StartTool("BkDissolve", {}, "frmDissolve", [&](ui::Form& f) {
    frmDissolve& form = Dissolve(f);
    user_.AnswerNextBox(ui::vbOK, "An error occurred while running 'Dissolve'.");
    user_.Type(form.txtInCov, "C:\\data\\stands\r");  // the relate table cannot be read
    // The box gives the reason the relate manager has: the relate, its table.
    ASSERT_FALSE(user_.Boxes().empty());
    EXPECT_THAT(user_.Boxes().back().Prompt,
                StartsWith("An error occurred while running 'Dissolve'.\r\n"
                           "The relate table C:\\data\\wsnames of names could not be read: "));
    EXPECT_TRUE(form.IsLoaded());
    EXPECT_EQ(form.cboDissolveItem.ListCount(), 7);  // the table's own items
    user_.Type(form.txtOutCov, "C:\\data\\out");
    user_.AnswerNextBox(ui::vbOK, "An error occurred while running 'Dissolve'.");
    user_.Click(form.cmdOK);
    EXPECT_TRUE(form.IsLoaded());
    user_.Click(form.cmdCancel);
  });
  EXPECT_THAT(Commands(), ElementsAre("relate add names C:\\data\\wsnames info WS_ID WS_ID linear rw"));
  EXPECT_TRUE(jobs_.empty());

}

TEST_F(DissolveTest, RelatesThatCannotBeReadAreReportedAtActivation) {
  engine_->On("&set .toolbox_request [show relates]").Fail("no relates today");
  user_.AnswerNextBox(ui::vbOK, "An error occurred while running 'Dissolve'.");
  StartTool("BkDissolve", {"C:\\data\\stands"}, "frmDissolve", [&](ui::Form& f) {
    frmDissolve& form = Dissolve(f);
    EXPECT_EQ(form.cboDissolveItem.ListCount(), 7);
    user_.Click(form.cmdCancel);
  });
  EXPECT_THAT(user_.Boxes().front().Prompt, HasSubstr("An error occurred while running 'Dissolve'."));
}

}  // namespace
}  // namespace bkedit::testing
