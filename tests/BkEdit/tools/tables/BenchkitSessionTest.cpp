// The tool host benchkit runs a session of each table tool on a workspace:
// the session fills the dialog, adds a second row in the batch view, runs
// both rows through the Vmac engine and prints what the form shows.

#include "TablesTest.h"

namespace bkedit::testing {
namespace {

using ::testing::HasSubstr;

std::size_t CountOf(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class TablesBenchkitTest : public TablesTest {
 protected:
  void SetUp() override {
    TablesTest::SetUp();
    // parcels: a 2-byte binary ID and a name, nothing redefined.
    ws::InfoTable parcels;
    parcels.AddItem({"ID", 2, 5, 'B', 0});
    parcels.AddItem({"NAME", 20, 20, 'C', 0});
    Data().WriteInfoTable("parcels", parcels);
    WriteFile("big.txt", "40000,Big Lot\r\n");
    platform::registry::Registry::Default().SetValue(
        "HKEY_LOCAL_MACHINE\\SOFTWARE\\Varnell\\Tessaly\\Workstation\\8.0", "SourceDir", root_.string());
  }
};

TEST_F(TablesBenchkitTest, DefineTableSession) {
  auto [output, status] = PlaySession("BkDefineTable", "C:\\data", "define-session.txt");
  EXPECT_EQ(status, 0) << output;
  EXPECT_THAT(output, HasSubstr("frmDefineTable.txtOutINFOFile:\nC:\\data\\newtable\n"));
  EXPECT_THAT(output, HasSubstr("1\tC:\\data\\trees\tID,8,8,I;NAME,12,25,C;\n"
                                "2\tC:\\data\\shrubs\tCODE,4,5,B;HEIGHT,6,6,N,1;\n"));
  ws::InfoTable trees = Data().ReadInfoTable("trees"), shrubs = Data().ReadInfoTable("shrubs");
  ASSERT_EQ(trees.items.size(), 2u);
  EXPECT_EQ(trees.items[1].name, "NAME");
  EXPECT_EQ(trees.items[1].Definition(), "12,25,C,0");
  ASSERT_EQ(shrubs.items.size(), 2u);
  EXPECT_EQ(shrubs.items[1].Definition(), "6,6,N,1");
}

TEST_F(TablesBenchkitTest, AddFromAsciiSession) {
  auto [output, status] = PlaySession("BkAddFromAscii", "C:\\data\\parcels", "addfrom-session.txt");
  EXPECT_EQ(status, 0) << output;
  EXPECT_THAT(output, HasSubstr("1\tC:\\data\\parcels\tC:\\data\\parcels.txt\n2\tC:\\data\\parcels\tC:\\data\\big.txt\n"));
  // The table manager's refusal of row 2 is the run log; row 1's records stay.
  EXPECT_THAT(output, HasSubstr("while executing Add From ASCII.\nWould you like to see the output? -> Yes\n"
                                "frmOutInfo.rtbErrors:\n\nLine 1 of big.txt: Item ID cannot hold 40000 (-32768 to "
                                "32767)\n"));
  ws::InfoTable parcels = Data().ReadInfoTable("parcels");
  ASSERT_EQ(parcels.records.size(), 2u);
  EXPECT_EQ(parcels.Shown(1, 0), "13");
  EXPECT_EQ(parcels.Shown(1, 1), "Elm Road");
}

TEST_F(TablesBenchkitTest, RedefineItemSession) {
  auto [output, status] = PlaySession("BkRedefineItem", "", "redefine-session.txt");
  EXPECT_EQ(status, 0) << output;
  EXPECT_THAT(output, HasSubstr("1\tC:\\data\\parcels\t3;CODE;4;4;C; \n2\tC:\\data\\parcels\t3;CODE;4;4;C;\n"));
  EXPECT_THAT(output, HasSubstr("while executing Create redefined item.\nWould you like to see the output? -> Yes\n"
                                "frmOutInfo.rtbErrors:\n\nItem CODE already exists\n"));
  ws::InfoTable parcels = Data().ReadInfoTable("parcels");
  ASSERT_EQ(parcels.items.size(), 3u);
  EXPECT_EQ(parcels.items[2].name, "CODE");
  EXPECT_EQ(parcels.items[2].start, 3);
}

// The item viewer of Redefine item lists the table's items with where each
// starts; a Date item takes any display width of the general rule.
TEST_F(TablesBenchkitTest, RedefineItemViewerAndADateItemSession) {
  auto [output, status] = PlaySession("BkRedefineItem", "", "redefine-date-session.txt");
  EXPECT_EQ(status, 0) << output;
  EXPECT_THAT(output, HasSubstr("frmTableItems.lblTable:\nC:\\data\\parcels\n"
                                "frmTableItems.lvwItems:\nID\t2\t5\tB\t\t1\nNAME\t20\t20\tC\t\t3\n"));
  EXPECT_THAT(output, HasSubstr("frmRedefineItems.txtItemWidth:\n8\nfrmRedefineItems.txtItemOutput:\n10\n"));
  // The word is refused; width, display width and decimals are the type's again.
  EXPECT_THAT(output, HasSubstr("-> OK\nfrmRedefineItems.txtItemOutput:\n10\n"));
  EXPECT_EQ(CountOf(output, "box "), 1u) << output;
  EXPECT_THAT(output, HasSubstr("1\tC:\\data\\parcels\t3;DAY;8;12;D; \n"));
  ws::InfoTable parcels = Data().ReadInfoTable("parcels");
  ASSERT_EQ(parcels.items.size(), 3u) << output;
  EXPECT_EQ(parcels.items[2].name, "DAY");
  EXPECT_EQ(parcels.items[2].type, 'D');
  EXPECT_EQ(parcels.items[2].width, 8);
  EXPECT_EQ(parcels.items[2].outputWidth, 12);
  EXPECT_EQ(parcels.items[2].start, 3);
}

TEST_F(TablesBenchkitTest, JoinTablesSession) {
  ws::InfoTable parcels = Data().ReadInfoTable("parcels");
  parcels.records = {{"12", "Oak Street"}, {"13", "Elm Road"}};
  Data().WriteInfoTable("parcels", parcels);
  ws::InfoTable owners;
  owners.AddItem({"ID", 2, 5, 'B', 0});
  owners.AddItem({"OWNER", 12, 12, 'C', 0});
  owners.records = {{"13", "Ruth Ames"}, {"12", "Ben Ode"}};
  Data().WriteInfoTable("owners", owners);
  auto [output, status] = PlaySession("BkJoinTables", "C:\\data\\parcels", "join-session.txt");
  EXPECT_EQ(status, 0) << output;
  EXPECT_THAT(output, HasSubstr("frmJoinItems.txtOutTable:\nC:\\data\\parcels\n"));
  EXPECT_THAT(output, HasSubstr("1\tC:\\data\\parcels\tC:\\data\\owners\tC:\\data\\parcel_owners\tID\tNAME\tLinear\n"
                                "2\tC:\\data\\parcels\tC:\\data\\owners\tC:\\data\\parcels\tID\tAREA\tLinear\n"));
  EXPECT_THAT(output, HasSubstr("frmOutInfo.rtbErrors:\n"));
  EXPECT_THAT(output, HasSubstr("Item AREA not found in the input table"));
  ws::InfoTable joined = Data().ReadInfoTable("parcel_owners");
  ASSERT_EQ(joined.items.size(), 3u);
  EXPECT_EQ(joined.Shown(0, 2), "Ben Ode");
  EXPECT_EQ(joined.Shown(1, 2), "Ruth Ames");
  EXPECT_EQ(Data().ReadInfoTable("parcels").items.size(), 2u);  // row 2 changed nothing
}

TEST_F(TablesBenchkitTest, CopyItemsSession) {
  ws::InfoTable parcels = Data().ReadInfoTable("parcels");
  parcels.records = {{"12", "Oak Street"}, {"13", "Elm Road"}};
  Data().WriteInfoTable("parcels", parcels);
  auto [output, status] = PlaySession("BkCopyItems", "C:\\data\\parcels", "copy-session.txt");
  EXPECT_EQ(status, 0) << output;
  EXPECT_THAT(output, HasSubstr("1\tC:\\data\\parcels\tC:\\data\\names\t NAME\n2\tC:\\data\\parcels\tC:\\data\\names\tID\n"));
  EXPECT_THAT(output, HasSubstr("frmOutInfo.rtbErrors:\n"));
  EXPECT_THAT(output, HasSubstr("already exists"));
  ws::InfoTable names = Data().ReadInfoTable("names");
  ASSERT_EQ(names.items.size(), 1u);
  EXPECT_EQ(names.items[0].name, "NAME");
  EXPECT_EQ(names.Shown(1, 0), "Elm Road");
}

TEST_F(TablesBenchkitTest, AddXYSession) {
  MakeCoverage("wells", Cover::Points);
  auto [output, status] = PlaySession("BkAddXY", "C:\\data\\wells", "addxy-session.txt");
  EXPECT_EQ(status, 0) << output;
  EXPECT_THAT(output, HasSubstr("frmAddxy.cboFeatureClass:\nPoint\n"));
  EXPECT_THAT(output, HasSubstr("1\tC:\\data\\wells\tPoint\n2\tC:\\data\\wells\tNode\n"));
  EXPECT_THAT(output, HasSubstr("Coverage wells has no node attribute table"));
  ws::InfoTable pat = ws::Coverage(root_ / "data" / "wells").ReadTable("pat");
  ASSERT_EQ(pat.items.size(), 6u);
  EXPECT_EQ(*pat.Number(1, 4), 4);
  EXPECT_EQ(*pat.Number(1, 5), -1);
}

TEST_F(TablesBenchkitTest, DeleteFeatureClassSession) {
  MakeCoverage("fields", Cover::Polygons);
  auto [output, status] = PlaySession("BkDeleteFeatureClass", "C:\\data\\fields", "delete-session.txt");
  EXPECT_EQ(status, 0) << output;
  EXPECT_THAT(output, HasSubstr("frmDropFeatures.cboFeatures:\nPolygon\n"));
  EXPECT_THAT(output, HasSubstr("1\tC:\\data\\fields\tPolygon\tAttributes and geometry\n"
                                "2\tC:\\data\\fields\tPolygon\tAttributes only\n"));
  EXPECT_THAT(output, HasSubstr("Coverage fields has no polygons"));
  ws::Coverage fields(root_ / "data" / "fields");
  EXPECT_FALSE(fields.HasPolygons());
  EXPECT_FALSE(fields.HasTable("pat"));
}

TEST_F(TablesBenchkitTest, AppendWizardSession) {
  MakeCoverage("roads", Cover::Lines);
  MakeCoverage("trails", Cover::Lines);
  auto [output, status] = PlaySession("BkAppendWizard", "C:\\data\\roads", "append-session.txt");
  EXPECT_EQ(status, 0) << output;
  EXPECT_THAT(output, HasSubstr("frmMapJoinWiz.lstInCov:\nC:\\data\\roads\nC:\\data\\trails\n"));
  EXPECT_THAT(output, HasSubstr("     C:\\data\\roads\n     C:\\data\\trails\n\nOutput coverage: C:\\data\\allroads\n"));
  EXPECT_THAT(output, HasSubstr("Create unique IDs: Features only\n\nCommand: Append\n"));
  ws::InfoTable aat = ws::Coverage(root_ / "data" / "allroads").ReadTable("aat");
  ASSERT_EQ(aat.records.size(), 2u);
  EXPECT_EQ(*aat.Number(1, 6), 2);
}

}  // namespace
}  // namespace bkedit::testing
