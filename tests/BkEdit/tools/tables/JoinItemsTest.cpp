// frmJoinItems through its tool class and the scripted engine: the item
// lists of both tables and the method, the JoinItem line and its locks, a
// join table without a relate item, dropped table files, and grid words
// that must not reach the command line.

#include "TablesTest.h"
#include "TestTables.h"
#include "frmJoinItems.h"
#include "platform/host/Names.h"

namespace bkedit::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class JoinItemsTest : public TablesTest {
 protected:
  void MakeWorkspace() override {
    TablesTest::MakeWorkspace();
    ws::Table owners;  // shares ID with parcels
    owners.AddItem({"ID", 8, 8, 'I', 0});
    owners.AddItem({"OWNER", 20, 20, 'C', 0});
    owners.AddItem({"SHARE", 4, 12, 'F', 3});
    varnell::testing::WriteTable(Data(), "owners", owners);
    ws::Table codes;  // shares nothing
    codes.AddItem({"KEY", 4, 4, 'C', 0});
    codes.AddItem({"VALUE", 8, 8, 'I', 0});
    varnell::testing::WriteTable(Data(), "codes", codes);
  }
  static frmJoinItems& Join(ui::Form& f) { return dynamic_cast<frmJoinItems&>(f); }
};

TEST_F(JoinItemsTest, ADialogRunSendsJoinItemWithTheListsChoices) {
  StartTool("BkJoinTables", {"C:\\data\\parcels"}, "frmJoinItems", [&](ui::Form& f) {
    frmJoinItems& form = Join(f);
    // The redefined CODE is no place to insert after; no join table, no relate item.
    EXPECT_THAT(Entries(form.cboStartItem), ElementsAre("ID", "NAME"));
    EXPECT_EQ(form.cboStartItem.Text(), "NAME");
    EXPECT_TRUE(Entries(form.cboRelateItem).empty());
    EXPECT_EQ(form.txtOutTable.Text(), "C:\\data\\parcels");
    user_.SetText(form.txtJoinTable, "C:\\data\\owners");
    user_.Focus(form.cboRelateItem);
    EXPECT_THAT(Entries(form.cboRelateItem), ElementsAre("ID"));
    EXPECT_EQ(form.ctlBatch1.GetCell(1, ColumnAt(4)), "ID");
    user_.Choose(form.optType[2], "Link");  // the join table's numbers, in its order
    EXPECT_THAT(Entries(form.cboRelateItem), ElementsAre("ID", "SHARE"));
    user_.Choose(form.cboRelateItem, "SHARE");
    user_.Choose(form.cboStartItem, "ID");
    user_.Click(form.cmdOK);
  });
  EXPECT_TRUE(user_.Boxes().empty()) << user_.Boxes()[0].Prompt;
  ASSERT_EQ(toolJobs_.size(), 1u);
  EXPECT_EQ(toolJobs_[0].verb, "JoinItem");
  EXPECT_THAT(toolJobs_[0].arguments, ElementsAre("C:\\data\\parcels C:\\data\\owners C:\\data\\parcels SHARE ID Link"));
  EXPECT_THAT(*toolJobs_[0].locks, ElementsAre("LOCKMANAGER C:\\data\\info\\parcels SET SCHEMAWRITE",
                                               "LOCKMANAGER C:\\data\\info\\owners SET READ"));
  EXPECT_EQ(toolJobs_[0].refreshWord, 1);
  EXPECT_EQ(toolJobs_[0].refreshType, platform::host::kDatasetTable);
  EXPECT_THAT(ToolCommands(), Contains("JoinItem C:\\data\\parcels C:\\data\\owners C:\\data\\parcels SHARE ID Link"));
  EXPECT_EQ(Running(), "0");
}

TEST_F(JoinItemsTest, AJoinTableWithoutARelateItemIsRefusedAndEmptied) {
  StartTool("BkJoinTables", {"C:\\data\\parcels"}, "frmJoinItems", [&](ui::Form& f) {
    frmJoinItems& form = Join(f);
    user_.SetText(form.txtJoinTable, "C:\\data\\codes");
    user_.AnswerNextBox(ui::vbOK);
    user_.Focus(form.txtOutTable);
    EXPECT_EQ(form.txtJoinTable.Text(), "");
    EXPECT_EQ(form.ctlBatch1.GetCell(1, ColumnAt(2)), "");
    // The output may be any existing table; a folder without INFO tables may not.
    user_.SetText(form.txtOutTable, "C:\\data\\owners");
    user_.Focus(form.txtInTable);
    EXPECT_EQ(form.txtOutTable.Text(), "C:\\data\\owners");
    user_.Click(form.cmdCancel);
  });
  ASSERT_EQ(user_.Boxes().size(), 1u);
  EXPECT_THAT(user_.Boxes()[0].Prompt, HasSubstr("\r\n"));
  EXPECT_TRUE(toolJobs_.empty());
}

TEST_F(JoinItemsTest, DroppedTableFilesBecomeRowsWithTheirOwnItems) {
  StartTool("BkJoinTables", {}, "frmJoinItems", [&](ui::Form& f) {
    frmJoinItems& form = Join(f);
    ui::DataObject files;
    files.AddFile("C:\\data\\Info\\parcels");  // a file of the INFO folder names the table
    files.AddFile("C:\\data\\owners");
    files.AddFile("C:\\data\\codes");
    user_.Drop(form.txtInTable, files);
    EXPECT_EQ(form.ctlBatch1.GetCell(1, ColumnAt(1)), "C:\\data\\parcels");
    EXPECT_EQ(form.ctlBatch1.GetCell(1, ColumnAt(5)), "NAME");
    // Further rows: the relate item needs a join table; the start item is the table's last item.
    EXPECT_THAT(form.ctlBatch1.GetRowValues(2),
                ElementsAre("C:\\data\\owners", "", "", "", "SHARE", "Linear"));
    EXPECT_THAT(form.ctlBatch1.GetRowValues(3), ElementsAre("C:\\data\\codes", "", "", "", "VALUE", "Linear"));
    EXPECT_TRUE(form.BatchView());
    user_.Click(form.cmdCancel);
  });
  EXPECT_TRUE(user_.Boxes().empty()) << user_.Boxes()[0].Prompt;
}

TEST_F(JoinItemsTest, ItemCellsThatAreNoItemNamesStopTheRun) {
  struct Case {
    const char* relate;
    const char* start;
    const char* method;
    const char* why;
  };
  const Case cases[] = {
      {"ID;kill", "NAME", "Linear", "Relate item"},
      {"ID", "NA ME", "Linear", "Start item"},
      {"ID", "NAME", "Linear;quit", "Merge method"},
  };
  for (const Case& c : cases) {
    user_.ClearBoxes();
    StartTool("BkJoinTables", {}, "frmJoinItems", [&](ui::Form& f) {
      frmJoinItems& form = Join(f);
      user_.Click(form.cmdBatch);
      form.ctlBatch1.SetCell(1, ColumnAt(1), "C:\\data\\parcels");
      form.ctlBatch1.SetCell(1, ColumnAt(2), "C:\\data\\owners");
      form.ctlBatch1.SetCell(1, ColumnAt(3), "C:\\data\\parcels");
      form.ctlBatch1.SetCell(1, ColumnAt(4), c.relate);
      form.ctlBatch1.SetCell(1, ColumnAt(5), c.start);
      form.ctlBatch1.SetCell(1, ColumnAt(6), c.method);
      // The cells' word check, before the run, names the column.
      user_.AnswerNextBox(ui::vbOK, c.why);
      user_.Click(form.cmdOK);
      EXPECT_TRUE(form.IsLoaded());
      user_.Click(form.cmdCancel);
    });
    ASSERT_FALSE(user_.Boxes().empty()) << c.relate;
    EXPECT_THAT(user_.Boxes().back().Prompt, HasSubstr(c.why));
  }
  EXPECT_TRUE(toolJobs_.empty());
}

TEST_F(JoinItemsTest, JoinItemRunsOnTheVmacEngine) {
  // parcels gets OWNER after NAME from the owner with the same ID.
  std::vector<ws::Item> items = Data().ReadInfoTable("parcels").Items();
  items.pop_back();  // no redefined item here
  ws::Table parcels(items);
  parcels.SetRecords({{"12", "Oak Street"}, {"13", "Elm Road"}});
  varnell::testing::WriteTable(Data(), "parcels", parcels);
  ws::Table owners = Data().ReadInfoTable("owners");
  owners.SetRecords({{"13", "Ruth Ames", "0.5"}, {"12", "Ben Ode", "1"}});
  varnell::testing::WriteTable(Data(), "owners", owners);
  UseVmacEngine();
  StartTool("BkJoinTables", {"C:\\data\\parcels"}, "frmJoinItems", [&](ui::Form& f) {
    frmJoinItems& form = Join(f);
    user_.SetText(form.txtJoinTable, "C:\\data\\owners");
    user_.SetText(form.txtOutTable, "C:\\data\\joined");
    user_.Focus(form.cboRelateItem);
    user_.Click(form.cmdOK);
  });
  EXPECT_TRUE(user_.Boxes().empty()) << user_.Boxes()[0].Prompt;
  ws::Table joined = Data().ReadInfoTable("joined");
  ASSERT_EQ(joined.Items().size(), 4u);
  EXPECT_EQ(joined.Items()[2].name, "OWNER");
  EXPECT_EQ(joined.Shown(0, 2), "Ben Ode");
  EXPECT_EQ(joined.Shown(1, 2), "Ruth Ames");
  EXPECT_EQ(joined.Shown(1, 3), "0.500");
}

}  // namespace
}  // namespace bkedit::testing
