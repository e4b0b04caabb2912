// FrmArcToRoute through its tool class and the scripted engine: the item
// lists, a new and an existing route system, BLANK / NOBLANK, the check of
// column 7 and the report of loaded lines whose input is no coverage.

#include <fstream>
#include <iterator>

#include "FrmArcToRoute.h"
#include "RegionsTest.h"

namespace bkedit::testing {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

// Adds to the regions fixture a filter over the recorded commands, so these tests can check the
// route runs while ignoring any other line the tool sends.
class ArcToRouteTest : public RegionsTest {
 protected:
  static FrmArcToRoute& Form(ui::Form& f) { return dynamic_cast<FrmArcToRoute&>(f); }
  std::vector<std::string> Runs() const {
    // Keeps the recorded order; `rfind(..., 0) == 0` is a prefix test, so only lines that start
    // with "ARCROUTE" are kept.
    std::vector<std::string> runs;
    for (const auto& c : Commands())
      if (c.rfind("ARCROUTE", 0) == 0) runs.push_back(c);
    return runs;
  }
};

TEST_F(ArcToRouteTest, ANewRouteSystemTakesTheInItemAsItsRouteItem) {
  // With a single input, the dialog opens in its single-row view.
  StartTool("BkLineCovToRoutes", {"C:\\data\\streams"}, "FrmArcToRoute", [&](ui::Form& f) {
    FrmArcToRoute& form = Form(f);
    EXPECT_EQ(form.cboInItem.Text(), "<optional>");
    EXPECT_FALSE(form.chkBlank.Enabled());
    EXPECT_EQ(form.cboMeasure.Text(), "STREAMS#");  // the fifth numeric item (the first item is left out)
    user_.Type(form.txtOutSubclass, "tributaries");
    // Choosing an in item copies it into the route item and enables BLANK. The expected line shows
    // optLR as LR and the cleared box as NOBLANK.
    user_.Choose(form.cboInItem, "STREAMS-ID");
    EXPECT_EQ(form.txtOutitem.Text(), "STREAMS-ID");
    EXPECT_TRUE(form.chkBlank.Enabled());
    user_.Choose(form.optLR, "");
    user_.Check(form.chkBlank, ui::vbUnchecked);
    user_.Click(form.cmdOK);
  });
  EXPECT_THAT(Runs(), ::testing::ElementsAre(
                          "ARCROUTE C:\\data\\streams tributaries STREAMS-ID STREAMS-ID STREAMS# LR NOBLANK"));
}

TEST_F(ArcToRouteTest, AnExistingRouteSystemOffersItsItemsAndOptionalItemsAreSentAsHash) {
  StartTool("BkLineCovToRoutes", {"C:\\data\\streams"}, "FrmArcToRoute", [&](ui::Form& f) {
    FrmArcToRoute& form = Form(f);
    user_.Type(form.txtOutSubclass, "main");
    // Return on the subclass name swaps the text box for a combo box that lists the existing
    // system's items.
    user_.Press(form.txtOutSubclass, ui::vbKeyReturn);
    EXPECT_TRUE(form.cboOutitem.Visible());
    EXPECT_FALSE(form.txtOutitem.Visible());
    EXPECT_EQ(form.cboOutitem.Text(), "MAIN-ID");  // the second entry
    EXPECT_EQ(form.cboInItem.Text(), "FNODE#");    // the first real item
    user_.Click(form.cmdOK);
  });
  // Nothing else was chosen, so UL and BLANK are what the form sends by default.
  EXPECT_THAT(Runs(), ::testing::ElementsAre("ARCROUTE C:\\data\\streams main FNODE# MAIN-ID STREAMS# UL BLANK"));
}

TEST_F(ArcToRouteTest, AnOutItemNamingAnotherArcItemIsRefused) {
  StartTool("BkLineCovToRoutes", {"C:\\data\\streams"}, "FrmArcToRoute", [&](ui::Form& f) {
    FrmArcToRoute& form = Form(f);
    user_.Type(form.txtOutSubclass, "tributaries");
    user_.Choose(form.cboInItem, "CLASS");
    user_.SetText(form.txtOutitem, "");
    // The answer is queued before Return because the refusal box opens during the key press.
    user_.AnswerNextBox(ui::vbOK);
    user_.Type(form.txtOutitem, "name");
    user_.Press(form.txtOutitem, ui::vbKeyReturn);
    // A refused name falls back to the chosen arc item, CLASS, rather than staying empty.
    EXPECT_EQ(form.txtOutitem.Text(), "CLASS");
    user_.SetText(form.txtOutitem, "");
    user_.Type(form.txtOutitem, "order_rank");
    user_.Press(form.txtOutitem, ui::vbKeyReturn);
    EXPECT_EQ(form.txtOutitem.Text(), "ORDER_RANK");
    // A name the item name rule refuses is said and never made another one.
    for (const char* refused : {"order rank", "9lives", "ñandúgrößeΩαβγδεж"}) {
      user_.SetText(form.txtOutitem, "");
      // The queued answer also expects "Route item" in the prompt. Every refused name ends as
      // "<optional>" instead of falling back to CLASS.
      user_.AnswerNextBox(ui::vbOK, "Route item");
      user_.Type(form.txtOutitem, refused);
      user_.Press(form.txtOutitem, ui::vbKeyReturn);
      EXPECT_EQ(form.txtOutitem.Text(), "<optional>") << refused;
    }
    user_.Click(form.cmdCancel);
  });
}

TEST_F(ArcToRouteTest, AColumnSevenTextOfNeitherKindIsSetBackWithAMessage) {
  StartTool("BkLineCovToRoutes", {"C:\\data\\streams", "C:\\data\\streams"}, "FrmArcToRoute", [&](ui::Form& f) {
    FrmArcToRoute& form = Form(f);
    ASSERT_TRUE(form.BatchView());
    EditCell(form.ctlBatch1, 1, 2, "tributaries");
    EditCell(form.ctlBatch1, 2, 2, "branches");
    // The message comes up while the cell is being edited, so its answer has to be queued first.
    user_.AnswerNextBox(ui::vbOK);
    EditCell(form.ctlBatch1, 2, 7, "sometimes");
    EXPECT_EQ(form.ctlBatch1.GetCell(2, ColumnAt(7)), "From null arcs");
    EXPECT_TRUE(form.IsLoaded());
    user_.Click(form.cmdOK);
  });
  // Row 2 keeps its reset column-7 value and still runs. Its unset items go out as "#".
  EXPECT_THAT(Runs(), Contains("ARCROUTE C:\\data\\streams branches # # STREAMS# UL BLANK"));
}

TEST_F(ArcToRouteTest, LoadedLinesWhoseInputIsNoCoverageAreReported) {
  const fs::path script = root_ / "data" / "routes.vmac";
  StartTool("BkLineCovToRoutes", {"C:\\data\\streams", "C:\\data\\streams"}, "FrmArcToRoute", [&](ui::Form& f) {
    FrmArcToRoute& form = Form(f);
    EditCell(form.ctlBatch1, 1, 2, "tributaries");
    EditCell(form.ctlBatch1, 2, 2, "branches");
    EditCell(form.ctlBatch1, 2, 7, "Not from null arcs");
    user_.ChooseNextFile("C:\\data\\routes.vmac").AnswerNextBox(ui::vbOK);
    // Ctrl+S writes both rows as command lines to the file chosen above.
    user_.Press(form.ctlBatch1, 'S', ui::vbCtrlMask);
    // The second row's coverage is gone by the time the script is loaded.
    std::ifstream in(script);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t at = text.find("ARCROUTE C:\\data\\streams branches");
    ASSERT_NE(at, std::string::npos) << text;
    // "ARCROUTE C:\data\streams" is 9 + 15 = 24 characters. Only the input on the branches line
    // becomes C:\data\nothing, and " branches" stays after it.
    text.replace(at, 24, "ARCROUTE C:\\data\\nothing");
    // The temporary stream closes at the end of the statement, so the edited text is on disk
    // before Ctrl+O reads it.
    std::ofstream(script) << text;
    // This answers the report box that the load raises for the line whose input is missing.
    user_.AnswerNextBox(ui::vbOK);
    user_.ChooseNextFile("C:\\data\\routes.vmac");
    user_.Press(form.ctlBatch1, 'O', ui::vbCtrlMask);  // appended: the grid has entries
    ASSERT_NE(user_.LastBox(), nullptr);
    EXPECT_THAT(user_.LastBox()->Prompt, HasSubstr("C:\\data\\nothing"));
    EXPECT_EQ(form.ctlBatch1.RowCount(), 4);  // the header, the two rows and the loaded one
    // The row that was added is the tributaries line. The branches line with the missing input was
    // only reported. Row 2 keeps the column-7 text it was given before the save.
    EXPECT_EQ(form.ctlBatch1.GetCell(3, ColumnAt(2)), "tributaries");
    EXPECT_EQ(form.ctlBatch1.GetCell(2, ColumnAt(7)), "Not from null arcs");
    user_.Click(form.cmdCancel);
  });
}

}  // namespace
}  // namespace bkedit::testing
