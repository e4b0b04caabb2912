// frmRedefineItems through its tool class and the scripted engine: the
// SELECT ... REDEFINE script, the schema-write lock, the running mark in the
// process's settings, rows kept when nothing ran, names the table holds, and
// saved F rows that keep their decimal places.

#include "TablesTest.h"
#include "TestTables.h"
#include "frmRedefineItems.h"

namespace bkedit::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Each test gets a fresh ws1 workspace whose parcels table has two items, ID and NAME, and the
// tests name it as C:\data\ws1\parcels.
class RedefineItemTest : public TablesTest {
 protected:
  static frmRedefineItems& Redefine(ui::Form& f) { return dynamic_cast<frmRedefineItems&>(f); }
  // The base setup runs first; the workspace must exist before WriteTable puts parcels into it.
  void SetUp() override {
    TablesTest::SetUp();
    ws::Workspace::Create(root_ / "data" / "ws1");
    ws::Table parcels;
    parcels.AddItem({"ID", 8, 8, 'I', 0});
    parcels.AddItem({"NAME", 20, 20, 'C', 0});
    varnell::testing::WriteTable(ws::Workspace(root_ / "data" / "ws1"), "parcels", parcels);
  }
};

// With no input the form opens as Character, width and output 25, column 1, and decimals disabled;
// OK sends one tables run against ws1 and then clears the running mark.
TEST_F(RedefineItemTest, TheFormShowsItselfAndSendsTheRedefineScript) {
  StartRedefine([&](ui::Form& f) {
    frmRedefineItems& form = Redefine(f);
    // The running mark is where the other tools look for it.
    EXPECT_EQ(Running(), "1");
    EXPECT_EQ(form.cboItemType.Text(), "Character");
    EXPECT_EQ(form.txtItemWidth.Text(), "25");
    EXPECT_EQ(form.txtItemOutput.Text(), "25");
    EXPECT_EQ(form.txtItemColumn.Text(), "1");
    EXPECT_FALSE(form.txtItemDecimal.Enabled());
    user_.SetText(form.txtInTab, "C:\\data\\ws1\\parcels");
    user_.SetText(form.txtItemName, "code");
    user_.SetText(form.txtItemWidth, "4");
    user_.SetText(form.txtItemOutput, "4");
    // Row 1's item cell is column;name;width;output;type;decimals: 1, the typed "code" in
    // capitals, 4, 4, C, and a blank where Character takes no decimal places.
    EXPECT_EQ(form.ctlBatch1.GetCell(1, ColumnAt(2)), "1;CODE;4;4;C; ");
    user_.Click(form.cmdOK);
  });
  EXPECT_TRUE(user_.Boxes().empty()) << user_.Boxes()[0].Prompt;
  EXPECT_THAT(Commands(), ElementsAre("workspace C:\\data\\ws1", "tables "));
  // The item cell's fields follow SELECT and REDEFINE, and the script ends with quit.
  EXPECT_THAT(Pushed(), ElementsAre("SELECT parcels;REDEFINE;1;CODE;4;4;C;;[unquote ''];quit"));
  ASSERT_EQ(jobs_.size(), 1u);
  EXPECT_EQ(jobs_[0].verb, "Redefine");
  EXPECT_THAT(*jobs_[0].locks, ElementsAre("LOCKMANAGER C:\\data\\ws1\\info\\parcels SET SCHEMAWRITE"));
  EXPECT_EQ(ui::Forms::Find("frmRedefineItems"), nullptr);
  EXPECT_EQ(Running(), "0");
}

// The engine refuses to start the table manager, so the job is recorded but nothing changes the
// table.
TEST_F(RedefineItemTest, WhenNothingRanTheRowsStay) {
  engine_->On("tables*").Fail("Table manager could not start");
  StartRedefine([&](ui::Form& f) {
    frmRedefineItems& form = Redefine(f);
    user_.SetText(form.txtInTab, "C:\\data\\ws1\\parcels");
    user_.SetText(form.txtItemName, "code");
    // No declines the run log, so the form stays open and row 1 keeps its item with the default
    // widths of 25.
    user_.AnswerNextBox(ui::vbNo, "Create redefined item");  // the run log is offered
    user_.Click(form.cmdOK);
    EXPECT_TRUE(form.IsLoaded());
    EXPECT_EQ(form.ctlBatch1.GetCell(1, ColumnAt(2)), "1;CODE;25;25;C; ");
    user_.Click(form.cmdCancel);
  });
  EXPECT_EQ(jobs_.size(), 1u);
}

// Each refused value raises one box naming the problem and is emptied or restored when the focus
// leaves.
TEST_F(RedefineItemTest, ANameTheTableHoldsIsEmptiedAndNumbersFollowTheRules) {
  StartRedefine([&](ui::Form& f) {
    frmRedefineItems& form = Redefine(f);
    user_.SetText(form.txtInTab, "C:\\data\\ws1\\parcels");
    user_.SetText(form.txtItemName, "name");
    // NAME is already an item of parcels, so the box names it and the field is emptied.
    user_.AnswerNextBox(ui::vbOK, "NAME");
    user_.Focus(form.txtItemWidth);
    EXPECT_EQ(form.txtItemName.Text(), "");
    // A name the item name rule refuses is said, never cleaned into another.
    user_.SetText(form.txtItemName, "area%");
    user_.AnswerNextBox(ui::vbOK, "holds \"%\"");
    user_.Focus(form.txtItemOutput);
    EXPECT_EQ(form.txtItemName.Text(), "");
    user_.SetText(form.txtItemName, "area_");
    user_.Focus(form.txtItemOutput);
    EXPECT_EQ(form.txtItemName.Text(), "AREA_");  // in capitals without a word
    user_.Choose(form.cboItemType, "Floating point");
    // Floating point gives 3 decimal places by default; the 0 typed next is refused and the field
    // goes back to 3.
    EXPECT_EQ(form.txtItemDecimal.Text(), "3");
    user_.SetText(form.txtItemDecimal, "0");
    user_.AnswerNextBox(ui::vbOK, "Decimal places");
    user_.Focus(form.txtItemColumn);
    EXPECT_EQ(form.txtItemDecimal.Text(), "3");
    user_.SetText(form.txtItemOutput, "abc");
    user_.AnswerNextBox(ui::vbOK, "must be a number");
    user_.Focus(form.txtItemName);
    user_.SetText(form.txtItemDecimal, "");
    EXPECT_EQ(form.ctlBatch1.GetCell(1, ColumnAt(2)), "");  // F without decimals: OK stops at the empty cell
    user_.Click(form.cmdCancel);
  });
  // Four boxes: the held name, the "%", the decimal places and the output width that is not a
  // number.
  EXPECT_EQ(user_.Boxes().size(), 4u);
}

// Two runs share one script file: the first saves a batch row, the second loads it and runs it.
TEST_F(RedefineItemTest, SavedFloatingPointRowsKeepTheirDecimalPlaces) {
  // The fixture's scoped routines are dropped before the new set, with BrowseForFile fixed to one
  // file, is installed.
  routines_.reset();
  BatchToolRoutines r = Routines();
  r.BrowseForFile = [](bool, ScriptFileKind) { return std::string("C:\\data\\redefine.vmac"); };
  routines_ = std::make_unique<ScopedBatchToolRoutines>(r);
  StartRedefine([&](ui::Form& f) {
    frmRedefineItems& form = Redefine(f);
    user_.Click(form.cmdBatch);
    form.ctlBatch1.SetCell(1, ColumnAt(1), "C:\\data\\ws1\\parcels");
    // Column 9, RATE, width 4, output 12, floating point with 2 decimal places.
    form.ctlBatch1.SetCell(1, ColumnAt(2), "9;RATE;4;12;F;2; ");
    user_.AnswerNextBox(ui::vbOK);
    form.ctlBatch1.SaveRequested();
    user_.Click(form.cmdCancel);
  });
  StartRedefine([&](ui::Form& f) {
    frmRedefineItems& form = Redefine(f);
    form.ctlBatch1.LoadRequested();
    EXPECT_EQ(form.ctlBatch1.GetCell(1, ColumnAt(1)), "C:\\data\\ws1\\parcels");
    EXPECT_EQ(form.ctlBatch1.GetCell(1, ColumnAt(2)), "9;RATE;4;12;F;2; ");
    user_.Click(form.cmdOK);
  });
  // The 2 decimal places survive the save and load and reach the pushed script.
  EXPECT_THAT(Pushed(), ElementsAre("SELECT parcels;REDEFINE;9;RATE;4;12;F;2;;[unquote ''];quit"));
}

// Of three dropped files, notes.txt is refused with one box; the two tables become rows 1 and 2 in
// drop order.
TEST_F(RedefineItemTest, DroppedTableFilesFillTheFieldAndRows) {
  ws::Table roads;
  roads.AddItem({"RCODE", 4, 4, 'I', 0});
  // roads is written as a real INFO table so the drop takes it as a second row.
  varnell::testing::WriteTable(Data(), "roads", roads);
  StartRedefine([&](ui::Form& f) {
    frmRedefineItems& form = Redefine(f);
    ui::DataObject files;
    files.AddFile("C:\\data\\parcels");
    files.AddFile("C:\\data\\notes.txt");
    files.AddFile("C:\\data\\roads");
    user_.AnswerNextBox(ui::vbOK, "C:\\data\\notes.txt");
    EXPECT_EQ(user_.Drop(form.txtInTab, files), ui::vbDropEffectCopy);
    EXPECT_EQ(form.txtInTab.Text(), "C:\\data\\roads");  // the last row is shown
    EXPECT_EQ(form.ctlBatch1.GetCell(1, ColumnAt(1)), "C:\\data\\parcels");
    EXPECT_EQ(form.ctlBatch1.GetCell(2, ColumnAt(1)), "C:\\data\\roads");
    EXPECT_TRUE(form.BatchView());
    user_.Click(form.cmdCancel);
  });
  ASSERT_EQ(user_.Boxes().size(), 1u);
  // The single box names the refused file rather than the accepted tables.
  EXPECT_THAT(user_.Boxes()[0].Prompt, HasSubstr("C:\\data\\notes.txt is not an INFO table"));
}

}  // namespace
}  // namespace bkedit::testing
