// frmExtractItems through its tool class: the arranged item list and its
// "only the checked items" view, the PULLITEMS line with its "A;B;end"
// input, saved blocks (and those of the old tool word), item cells that are
// no item names, and PULLITEMS end to end on the Vmac engine.

#include <fstream>
#include <sstream>

#include "TablesTest.h"
#include "TestTables.h"
#include "frmExtractItems.h"
#include "platform/host/TableItemViewer.h"

namespace bkedit::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class CopyItemsTest : public TablesTest {
 protected:
  // Builds the base workspace first and then writes trees with HEIGHT, SPECIES and AGE in that
  // order. Every list and viewer row in these tests follows that order.
  void MakeWorkspace() override {
    TablesTest::MakeWorkspace();
    ws::Table trees;
    trees.AddItem({"HEIGHT", 4, 8, 'F', 2});
    trees.AddItem({"SPECIES", 12, 12, 'C', 0});
    trees.AddItem({"AGE", 4, 4, 'I', 0});
    // Record values follow item order. Record 0 is fir with AGE 40, and record 1 is alder with AGE
    // 7; the Vmac test reads these back after AGE is moved first.
    trees.SetRecords({{"12.5", "fir", "40"}, {"3.25", "alder", "7"}});
    varnell::testing::WriteTable(Data(), "trees", trees);
  }
  // A dynamic_cast on a reference throws std::bad_cast if the started form is not an
  // frmExtractItems.
  static frmExtractItems& Copy(ui::Form& f) { return dynamic_cast<frmExtractItems&>(f); }
  // Marks each entry with "[x] " or "[ ] " by its selected state, so a single ElementsAre checks
  // both the order and the ticks.
  static std::vector<std::string> Entries(const ui::ListBox& list) {
    std::vector<std::string> entries;
    for (int i = 0; i < list.ListCount(); ++i)
      entries.push_back(std::string(list.Selected(i) ? "[x] " : "[ ] ") + list.List(i));
    return entries;
  }
  // Choosing the entry makes it current, and Space toggles its tick. Calling this twice on one
  // item unchecks it again.
  void Tick(frmExtractItems& form, const std::string& item) {
    user_.Choose(form.lstItems, item);
    user_.Press(form.lstItems, ui::vbKeySpace);
  }
  std::string ReadFile(const std::string& name) const {
    std::ifstream in(root_ / "data" / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

// This test checks the whole arrangement path: the viewer, ticking, moving, the checked-only view,
// the item cell, and the PULLITEMS job that OK queues.
TEST_F(CopyItemsTest, TheArrangedItemsGoToPullItemsAsItsInput) {
  StartTool("BkCopyItems", {"C:\\data\\trees"}, "frmExtractItems", [&](ui::Form& f) {
    frmExtractItems& form = Copy(f);
    EXPECT_THAT(Entries(form.lstItems), ElementsAre("[ ] HEIGHT", "[ ] SPECIES", "[ ] AGE"));
    EXPECT_TRUE(form.cmdShowTable.Enabled());
    // The host's item viewer: each item with its definition and start column.
    bool viewed = false;
    user_.OnModal("frmTableItems", [&](ui::Form& v) {
      auto& viewer = dynamic_cast<platform::host::frmTableItems&>(v);
      std::vector<std::string> rows;
      for (int i = 1; i <= viewer.lvwItems.ListItems().Count(); ++i) {
        const ui::ListItem& item = viewer.lvwItems.ListItems().Item(i);
        std::string row = item.Text;
        for (int k = 1; k <= 5; ++k) row += "|" + item.SubItems(k);
        rows.push_back(row);
      }
      // Start columns add up from the first number of each item: HEIGHT starts at 1, SPECIES at
      // 1+4=5, and AGE at 5+12=17. Items with 0 decimals show that cell empty.
      EXPECT_THAT(rows, ElementsAre("HEIGHT|4|8|F|2|1", "SPECIES|12|12|C||5", "AGE|4|4|I||17"));
      EXPECT_EQ(viewer.Caption(), "Items of trees");
      viewed = true;
      user_.Click(viewer.cmdClose);
    });
    user_.Click(form.cmdShowTable);
    EXPECT_TRUE(viewed);
    Tick(form, "SPECIES");
    Tick(form, "AGE");
    // AGE was ticked last and stays chosen, so it is the last entry: Up is enabled and Down is
    // not.
    EXPECT_TRUE(form.cmdUp.Enabled());
    EXPECT_FALSE(form.cmdDown.Enabled());
    user_.Click(form.cmdUp);  // AGE above SPECIES
    EXPECT_THAT(Entries(form.lstItems), ElementsAre("[ ] HEIGHT", "[x] AGE", "[x] SPECIES"));
    // The item cell in column 3 holds the checked items in list order, each preceded by a space,
    // not in tick order.
    EXPECT_EQ(form.ctlBatch1.GetCell(1, ColumnAt(3)), " AGE SPECIES");
    // Only the checked ones: unchecking one there takes it out of the list.
    user_.Check(form.chkSelected, 1);
    EXPECT_THAT(Entries(form.lstItems), ElementsAre("[x] AGE", "[x] SPECIES"));
    Tick(form, "AGE");
    EXPECT_THAT(Entries(form.lstItems), ElementsAre("[x] SPECIES"));
    user_.Check(form.chkSelected, 0);
    // Leaving the checked-only view brings HEIGHT back and keeps the moved order. AGE is shown
    // unchecked because it was unticked inside the view.
    EXPECT_THAT(Entries(form.lstItems), ElementsAre("[ ] HEIGHT", "[ ] AGE", "[x] SPECIES"));
    Tick(form, "AGE");
    user_.SetText(form.txtOutTab, "C:\\data\\trees2");
    user_.Click(form.cmdOK);
  });
  // The streamed prompt is evaluated only when the expectation fails, and then at least one box
  // exists.
  EXPECT_TRUE(user_.Boxes().empty()) << user_.Boxes()[0].Prompt;
  ASSERT_EQ(toolJobs_.size(), 1u);
  EXPECT_EQ(toolJobs_[0].verb, "PULLITEMS");
  // Input and output go as one argument, separated by a space.
  EXPECT_THAT(toolJobs_[0].arguments, ElementsAre("C:\\data\\trees C:\\data\\trees2"));
  ASSERT_TRUE(toolJobs_[0].followUps.has_value());
  // The items reach the engine as one pushed line: the checked names in order, joined by ";" and
  // ended by "end".
  EXPECT_THAT(*toolJobs_[0].followUps, ElementsAre("AGE;SPECIES;end"));
  // The run takes only a READ lock, on the input table's entry in the info folder.
  EXPECT_THAT(*toolJobs_[0].locks, ElementsAre("LOCKMANAGER C:\\data\\info\\trees SET READ"));
  EXPECT_THAT(ToolCommands(), Contains("PULLITEMS C:\\data\\trees C:\\data\\trees2"));
  EXPECT_THAT(Pushed(), Contains("AGE;SPECIES;end"));
}

TEST_F(CopyItemsTest, ASavedBlockRunsAsAScriptAndOldBlocksStillLoad) {
  // Ends the fixture's routines scope before installing a copy whose file browse always answers
  // copy.vmac.
  routines_.reset();
  BatchToolRoutines r = Routines();
  r.BrowseForFile = [](bool, ScriptFileKind) { return std::string("C:\\data\\copy.vmac"); };
  routines_ = std::make_unique<ScopedBatchToolRoutines>(r);
  StartTool("BkCopyItems", {"C:\\data\\trees"}, "frmExtractItems", [&](ui::Form& f) {
    frmExtractItems& form = Copy(f);
    Tick(form, "AGE");
    // AGE is ticked before HEIGHT, yet the saved block lists HEIGHT first: items are saved in list
    // order.
    Tick(form, "HEIGHT");
    user_.SetText(form.txtOutTab, "C:\\data\\trees2");
    user_.AnswerNextBox(ui::vbOK);  // saved
    form.ctlBatch1.SaveRequested();
    user_.Click(form.cmdCancel);
  });
  const std::string saved = ReadFile("copy.vmac");
  // The block is the PULLITEMS line, then one item per line, then end, each ending in CRLF.
  // ReadFile reads in binary so the CR characters stay.
  EXPECT_THAT(saved, HasSubstr("\r\nPULLITEMS C:\\data\\trees C:\\data\\trees2\r\nHEIGHT\r\nAGE\r\nend\r\n"));
  // The same block under the tool's old word loads as well.
  std::string old = saved;
  // 9 is the length of "PULLITEMS", which "EXTRACTITEMS" replaces in place.
  old.replace(old.find("PULLITEMS"), 9, "EXTRACTITEMS");
  std::ofstream(root_ / "data" / "copy.vmac", std::ios::binary) << old;
  StartTool("BkCopyItems", {}, "frmExtractItems", [&](ui::Form& f) {
    frmExtractItems& form = Copy(f);
    form.ctlBatch1.LoadRequested();
    EXPECT_THAT(form.ctlBatch1.GetRowValues(1), ElementsAre("C:\\data\\trees", "C:\\data\\trees2", "HEIGHT AGE"));
    // Loading restores both the row's cells and the ticks in the list.
    EXPECT_THAT(Entries(form.lstItems), ElementsAre("[x] HEIGHT", "[ ] SPECIES", "[x] AGE"));
    user_.Click(form.cmdCancel);
  });
}

TEST_F(CopyItemsTest, AnItemCellThatIsNoItemNameStopsTheRun) {
  StartTool("BkCopyItems", {}, "frmExtractItems", [&](ui::Form& f) {
    frmExtractItems& form = Copy(f);
    user_.Click(form.cmdBatch);
    form.ctlBatch1.SetCell(1, ColumnAt(1), "C:\\data\\trees");
    form.ctlBatch1.SetCell(1, ColumnAt(2), "C:\\data\\trees3");
    // Inside the pushed "A;B;end" input, a ";" in this cell would act as a separator.
    form.ctlBatch1.SetCell(1, ColumnAt(3), " AGE;kill");
    // The column's item check at OK refuses it with the reason.
    user_.AnswerNextBox(ui::vbOK, "holds \";\"");
    user_.Click(form.cmdOK);
    // The refused OK leaves the form open, and no job is queued (checked below).
    EXPECT_TRUE(form.IsLoaded());
    user_.Click(form.cmdCancel);
  });
  EXPECT_TRUE(toolJobs_.empty());
}

TEST_F(CopyItemsTest, FurtherSelectedNamesThatAreNoTablesAreReportedTogether) {
  WriteFile("none1.txt", "a\r\n");
  WriteFile("none2.txt", "b\r\n");
  // This box is answered before StartTool because it is shown while the selection is taken, before
  // the form's own code runs.
  user_.AnswerNextBox(ui::vbOK, "The following files");  // while the selection is taken
  StartTool("BkCopyItems", {"C:\\data\\trees", "C:\\data\\parcels", "C:\\data\\none1.txt", "C:\\data\\none2.txt"},
            "frmExtractItems", [&](ui::Form& f) {
              frmExtractItems& form = Copy(f);
              EXPECT_EQ(form.ctlBatch1.GetCell(1, ColumnAt(1)), "C:\\data\\trees");
              EXPECT_EQ(form.ctlBatch1.GetCell(2, ColumnAt(1)), "C:\\data\\parcels");
              // Only trees and parcels become rows. The two text files make none.
              EXPECT_EQ(form.ctlBatch1.RowCount(), 3);
              user_.Click(form.cmdCancel);
            });
  ASSERT_EQ(user_.Boxes().size(), 1u);
  // Both refused names appear in a single box, each on its own tab-indented line.
  EXPECT_EQ(user_.Boxes()[0].Prompt,
            "The following files are not valid INFO tables:\r\n\tC:\\data\\none1.txt\r\n\tC:\\data\\none2.txt");
}

TEST_F(CopyItemsTest, PullItemsRunsOnTheVmacEngine) {
  UseVmacEngine();
  StartTool("BkCopyItems", {"C:\\data\\trees"}, "frmExtractItems", [&](ui::Form& f) {
    frmExtractItems& form = Copy(f);
    Tick(form, "SPECIES");
    Tick(form, "AGE");
    // AGE was ticked last and is still chosen, so Up puts it above SPECIES.
    user_.Click(form.cmdUp);
    user_.SetText(form.txtOutTab, "C:\\data\\trees2");
    user_.Click(form.cmdOK);
  });
  EXPECT_TRUE(user_.Boxes().empty()) << user_.Boxes()[0].Prompt;
  ws::Table copy = Data().ReadInfoTable("trees2");
  ASSERT_EQ(copy.Items().size(), 2u);
  EXPECT_EQ(copy.Items()[0].name, "AGE");
  EXPECT_EQ(copy.Items()[1].name, "SPECIES");
  ASSERT_EQ(copy.Records().size(), 2u);
  // Shown(record, item) on the copy: item 0 is now AGE, so record 0 gives "40". Item 1 is SPECIES,
  // so record 1 gives "alder".
  EXPECT_EQ(copy.Shown(0, 0), "40");
  EXPECT_EQ(copy.Shown(1, 1), "alder");
}

}  // namespace
}  // namespace bkedit::testing
