// The tool host benchkit runs a session of each table tool on a workspace:
// the session fills the dialog, adds a second row in the batch view, runs
// both rows through the Vmac engine and prints what the form shows.

#include <fstream>

#include "NewDatasets.h"
#include "TablesTest.h"
#include "TestTables.h"
#include "frmAddFromAscii.h"
#include "platform/host/LockService.h"

using varnell::testing::NewGrid;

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
    ws::Table parcels;
    parcels.AddItem({"ID", 2, 5, 'B', 0});
    parcels.AddItem({"NAME", 20, 20, 'C', 0});
    varnell::testing::WriteTable(Data(), "parcels", parcels);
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
  ws::Table trees = Data().ReadInfoTable("trees"), shrubs = Data().ReadInfoTable("shrubs");
  ASSERT_EQ(trees.Items().size(), 2u);
  EXPECT_EQ(trees.Items()[1].name, "NAME");
  EXPECT_EQ(trees.Items()[1].Definition(), "12,25,C,0");
  ASSERT_EQ(shrubs.Items().size(), 2u);
  EXPECT_EQ(shrubs.Items()[1].Definition(), "6,6,N,1");
}

TEST_F(TablesBenchkitTest, AddFromAsciiSession) {
  WriteFile("written.txt", "0999,Ash Lane\r\n+123,Birch Row\r\n12.0,Cedar Way\r\n");
  auto [output, status] = PlaySession("BkAddFromAscii", "C:\\data\\parcels", "addfrom-session.txt");
  EXPECT_EQ(status, 0) << output;
  EXPECT_THAT(output, HasSubstr("The value at position 1 in C:\\data\\big.txt is beyond what its item can hold: "
                                "-32768 to 32767."));
  EXPECT_THAT(output,
              HasSubstr("1\tC:\\data\\parcels\tC:\\data\\parcels.txt\n2\tC:\\data\\parcels\tC:\\data\\written.txt\n"));
  // Both files' records, the integers as the table manager reads them.
  ws::Table parcels = Data().ReadInfoTable("parcels");
  ASSERT_EQ(parcels.Records().size(), 5u);
  EXPECT_EQ(parcels.Shown(1, 1), "Elm Road");
  EXPECT_EQ(parcels.Shown(2, 0), "999");
  EXPECT_EQ(parcels.Shown(3, 0), "123");
  EXPECT_EQ(parcels.Shown(4, 0), "12");
}

TEST_F(TablesBenchkitTest, RedefineItemSession) {
  auto [output, status] = PlaySession("BkRedefineItem", "", "redefine-session.txt");
  EXPECT_EQ(status, 0) << output;
  EXPECT_THAT(output, HasSubstr("1\tC:\\data\\parcels\t3;CODE;4;4;C; \n2\tC:\\data\\parcels\t3;CODE;4;4;C;\n"));
  EXPECT_THAT(output, HasSubstr("while executing Create redefined item.\nWould you like to see the output? -> Yes\n"
                                "frmOutInfo.rtbErrors:\nRow: 1 succeeded:\n\nRow: 2 failed:\nItem CODE already exists\n"));
  ws::Table parcels = Data().ReadInfoTable("parcels");
  ASSERT_EQ(parcels.Items().size(), 3u);
  EXPECT_EQ(parcels.Items()[2].name, "CODE");
  EXPECT_EQ(parcels.Items()[2].start, 3);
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
  ws::Table parcels = Data().ReadInfoTable("parcels");
  ASSERT_EQ(parcels.Items().size(), 3u) << output;
  EXPECT_EQ(parcels.Items()[2].name, "DAY");
  EXPECT_EQ(parcels.Items()[2].type, 'D');
  EXPECT_EQ(parcels.Items()[2].width, 8);
  EXPECT_EQ(parcels.Items()[2].outputWidth, 12);
  EXPECT_EQ(parcels.Items()[2].start, 3);
}

TEST_F(TablesBenchkitTest, JoinTablesSession) {
  ws::Table parcels = Data().ReadInfoTable("parcels");
  parcels.SetRecords({{"12", "Oak Street"}, {"13", "Elm Road"}});
  varnell::testing::WriteTable(Data(), "parcels", parcels);
  ws::Table owners;
  owners.AddItem({"ID", 2, 5, 'B', 0});
  owners.AddItem({"OWNER", 12, 12, 'C', 0});
  owners.SetRecords({{"13", "Ruth Ames"}, {"12", "Ben Ode"}});
  varnell::testing::WriteTable(Data(), "owners", owners);
  auto [output, status] = PlaySession("BkJoinTables", "C:\\data\\parcels", "join-session.txt");
  EXPECT_EQ(status, 0) << output;
  EXPECT_THAT(output, HasSubstr("frmJoinItems.txtOutTable:\nC:\\data\\parcels\n"));
  EXPECT_THAT(output, HasSubstr("1\tC:\\data\\parcels\tC:\\data\\owners\tC:\\data\\parcel_owners\tID\tNAME\tLinear\n"
                                "2\tC:\\data\\parcels\tC:\\data\\owners\tC:\\data\\parcels\tID\tAREA\tLinear\n"));
  EXPECT_THAT(output, HasSubstr("frmOutInfo.rtbErrors:\n"));
  EXPECT_THAT(output, HasSubstr("Item AREA not found in the input table"));
  ws::Table joined = Data().ReadInfoTable("parcel_owners");
  ASSERT_EQ(joined.Items().size(), 3u);
  EXPECT_EQ(joined.Shown(0, 2), "Ben Ode");
  EXPECT_EQ(joined.Shown(1, 2), "Ruth Ames");
  EXPECT_EQ(Data().ReadInfoTable("parcels").Items().size(), 2u);  // row 2 changed nothing
}

TEST_F(TablesBenchkitTest, CopyItemsSession) {
  ws::Table parcels = Data().ReadInfoTable("parcels");
  parcels.SetRecords({{"12", "Oak Street"}, {"13", "Elm Road"}});
  varnell::testing::WriteTable(Data(), "parcels", parcels);
  auto [output, status] = PlaySession("BkCopyItems", "C:\\data\\parcels", "copy-session.txt");
  EXPECT_EQ(status, 0) << output;
  EXPECT_THAT(output, HasSubstr("1\tC:\\data\\parcels\tC:\\data\\names\t NAME\n2\tC:\\data\\parcels\tC:\\data\\names\tID\n"));
  EXPECT_THAT(output, HasSubstr("frmOutInfo.rtbErrors:\n"));
  EXPECT_THAT(output, HasSubstr("already exists"));
  ws::Table names = Data().ReadInfoTable("names");
  ASSERT_EQ(names.Items().size(), 1u);
  EXPECT_EQ(names.Items()[0].name, "NAME");
  EXPECT_EQ(names.Shown(1, 0), "Elm Road");
}

TEST_F(TablesBenchkitTest, AddXYSession) {
  MakeCoverage("wells", Cover::Points);
  auto [output, status] = PlaySession("BkAddXY", "C:\\data\\wells", "addxy-session.txt");
  EXPECT_EQ(status, 0) << output;
  EXPECT_THAT(output, HasSubstr("frmAddxy.cboFeatureClass:\nPoint\n"));
  EXPECT_THAT(output, HasSubstr("1\tC:\\data\\wells\tPoint\n2\tC:\\data\\wells\tNode\n"));
  EXPECT_THAT(output, HasSubstr("Coverage wells has no node attribute table"));
  ws::Table pat = ws::Coverage(root_ / "data" / "wells").ReadTable("pat");
  ASSERT_EQ(pat.Items().size(), 6u);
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
  // The row deleting geometry was asked about first.
  EXPECT_THAT(output, HasSubstr("These feature classes will lose their geometry with their attributes:"));
  EXPECT_THAT(output, HasSubstr("C:\\data\\fields Polygon"));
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
  ws::Table aat = ws::Coverage(root_ / "data" / "allroads").ReadTable("aat");
  ASSERT_EQ(aat.Records().size(), 2u);
  EXPECT_EQ(*aat.Number(1, 6), 2);
}

}  // namespace
}  // namespace bkedit::testing

namespace bkedit::testing {
namespace {

class TablesSessionFaults : public TablesBenchkitTest {
 protected:
  // Plays the session lines on the tool started on input.
  std::pair<std::string, int> Play(const std::string& tool, const std::string& input, const std::string& lines) {
    WriteFile("session.txt", lines);
    return RunBenchkit("--run " + tool + (input.empty() ? "" : " --input '" + input + "'") + " --play '" +
                       (root_ / "data" / "session.txt").string() + "'");
  }
};

// Item names are counted in characters and compared in the case the cleaned
// name has: a name that differs from its cleaned form only in case is taken
// without a word, and a 16-character name with a two-byte letter is not too
// long.
TEST_F(TablesSessionFaults, DefineTableTakesItemNamesByCharactersAndCase) {
  auto [output, status] = Play("BkDefineTable", "C:\\data",
                               "set frmDefineTable.txtOutINFOFile C:\\data\\sizes\n"
                               "type frmDefineTable.txtItemName größe\nclick frmDefineTable.cmdInsert\n"
                               "type frmDefineTable.txtItemName größenklasse_abc\nclick frmDefineTable.cmdInsert\n"
                               "print frmDefineTable.ctlBatch1\nclick frmDefineTable.cmdOK\n"
                               "expect frmDefineTable unloaded\n");
  EXPECT_EQ(status, 0) << output;
  EXPECT_THAT(output, ::testing::Not(HasSubstr("box "))) << output;
  EXPECT_THAT(output, HasSubstr("1\tC:\\data\\sizes\tGRÖßE,8,8,I;GRÖßENKLASSE_ABC,8,8,I;")) << output;
}

}  // namespace
}  // namespace bkedit::testing

namespace bkedit::testing {
namespace {

// Add XY's refusal of a coverage without points or nodes names the
// coverage; an input given with "/" is the same path as with "\".
TEST_F(TablesSessionFaults, AddXYNamesTheCoverageItRefusesAndTakesSlashes) {
  MakeCoverage("fields", Cover::Polygons);
  MakeCoverage("wells", Cover::Points);
  auto [refused, status] =
      Play("BkAddXY", "C:\\data\\fields",
           "answer OK\nexpect-box neither point\nclick frmAddxy.cmdCancel\n");
  EXPECT_EQ(status, 0) << refused;
  EXPECT_THAT(refused, HasSubstr("The coverage C:\\data\\fields has neither point features with topology nor nodes."))
      << refused;
  auto [slashes, status2] = Play("BkAddXY", "C:/data/wells", "print frmAddxy.txtInCov\nclick frmAddxy.cmdCancel\n");
  EXPECT_EQ(status2, 0) << slashes;
  EXPECT_THAT(slashes, HasSubstr("frmAddxy.txtInCov:\nC:\\data\\wells\n")) << slashes;
}

}  // namespace
}  // namespace bkedit::testing

namespace bkedit::testing {
namespace {

// Define table refuses a new table inside a dataset of any kind (a coverage,
// a grid, a TIN, a stack, a workspace's info folder), at any depth, typed in
// the dialog or in the grid, in the engine's words: no info folder is made
// there.
TEST_F(TablesSessionFaults, DefineTableRefusesAnOutputInsideADataset) {
  MakeCoverage("fields", Cover::Polygons);
  ws::Grid grid;
  grid.cellSize = 1;
  grid.ncols = grid.nrows = 1;
  grid.cells = {1.0};
  NewGrid(root_ / "data" / "elev", grid);
  for (const char* folder : {"surf/deep", "stk"}) fs::create_directories(root_ / "data" / folder);
  std::ofstream(root_ / "data" / "surf" / "tin.tdf") << "TIN\n";
  std::ofstream(root_ / "data" / "stk" / "stk.tdf") << "STACK\n";
  // One session types each in the dialog, then each in the grid.
  const std::vector<std::string> insides = {"C:\\data\\fields\\inner", "C:\\data\\elev\\inner",
                                            "C:\\data\\info\\inner",   "C:\\data\\surf\\t4",
                                            "C:\\data\\surf\\deep\\t4", "C:\\data\\stk\\t4"};
  std::string inDialog, inGrid;
  for (const std::string& inside : insides) {
    inDialog += "set frmDefineTable.txtOutINFOFile " + inside +
              "\nanswer OK\nkey frmDefineTable.txtOutINFOFile Enter\nexpect-box Cannot make " + inside +
              ": it would lie in \nprint frmDefineTable.txtOutINFOFile\n";
    inGrid += "cell frmDefineTable.ctlBatch1 1 1 " + inside +
            "\nanswer OK\nkey frmDefineTable.ctlBatch1 Enter\nexpect-box Cannot make " + inside +
            ": it would lie in \nprint frmDefineTable.ctlBatch1\n";
  }
  auto [output, status] =
      Play("BkDefineTable", "C:\\data",
           inDialog + "click frmDefineTable.cmdBatch\n" + inGrid + "click frmDefineTable.cmdCancel\n");
  EXPECT_EQ(status, 0) << output;
  // Each refused in the dialog leaves the field empty.
  std::size_t emptied = 0;
  for (std::size_t at = output.find("frmDefineTable.txtOutINFOFile:\n\n"); at != std::string::npos;
       at = output.find("frmDefineTable.txtOutINFOFile:\n\n", at + 1))
    ++emptied;
  EXPECT_EQ(emptied, insides.size()) << output;
  EXPECT_FALSE(fs::exists(root_ / "data" / "fields" / "info"));
  EXPECT_FALSE(fs::exists(root_ / "data" / "elev" / "info"));
  EXPECT_FALSE(fs::exists(root_ / "data" / "info" / "info"));
  EXPECT_FALSE(fs::exists(root_ / "data" / "surf" / "info"));
  EXPECT_FALSE(fs::exists(root_ / "data" / "surf" / "deep" / "info"));
  EXPECT_FALSE(fs::exists(root_ / "data" / "stk" / "info"));
}

}  // namespace
}  // namespace bkedit::testing

namespace bkedit::testing {
namespace {

// A batch of Redefine item whose row 2 adds the item row 1 adds: the run
// logs each row's outcome, row 3 runs all the same, and OK after mending
// row 2 asks before rows 1 and 3 run a second time (No: only row 2 runs).
TEST_F(TablesSessionFaults, ATableBatchThatFailsAtRow2LogsEachRowAndRunsNoRowTwiceUnasked) {
  ws::Table parcels;
  parcels.AddItem({"ID", 2, 5, 'B', 0});
  parcels.AddItem({"NAME", 20, 20, 'C', 0});
  varnell::testing::WriteTable(Data(), "parcels", parcels);
  auto [output, status] =
      Play("BkRedefineItem", "",
           "set frmRedefineItems.txtInTab C:\\data\\parcels\nset frmRedefineItems.txtItemName code\n"
           "set frmRedefineItems.txtItemColumn 3\nset frmRedefineItems.txtItemWidth 4\n"
           "set frmRedefineItems.txtItemOutput 4\nclick frmRedefineItems.cmdBatch\n"
           "key frmRedefineItems.ctlBatch1 Insert\ncell frmRedefineItems.ctlBatch1 2 1 C:\\data\\parcels\n"
           "key frmRedefineItems.ctlBatch1 Enter\ncell frmRedefineItems.ctlBatch1 2 2 3;CODE;4;4;C;\n"
           "key frmRedefineItems.ctlBatch1 Enter\nkey frmRedefineItems.ctlBatch1 Insert\n"
           "cell frmRedefineItems.ctlBatch1 3 1 C:\\data\\parcels\nkey frmRedefineItems.ctlBatch1 Enter\n"
           "cell frmRedefineItems.ctlBatch1 3 2 5;TAIL;6;6;C;\nkey frmRedefineItems.ctlBatch1 Enter\n"
           "print frmRedefineItems.ctlBatch1\nanswer Yes\nclick frmRedefineItems.cmdOK\n"
           "print frmOutInfo.rtbErrors\nclick frmOutInfo.cmdOK\nexpect frmRedefineItems visible\n"
           "print frmRedefineItems.ctlBatch1\n"
           "cell frmRedefineItems.ctlBatch1 2 1 C:\\data\\parcels\nkey frmRedefineItems.ctlBatch1 Enter\n"
           "cell frmRedefineItems.ctlBatch1 2 2 3;PART;4;4;C;\nkey frmRedefineItems.ctlBatch1 Enter\n"
           "print frmRedefineItems.ctlBatch1\n"
           "answer No\nclick frmRedefineItems.cmdOK\nexpect-box ran without an error in the last run: 1 3\n"
           "expect frmRedefineItems unloaded\n");
  EXPECT_EQ(status, 0) << output;
  EXPECT_THAT(output, HasSubstr("Row: 1 succeeded:\n")) << output;
  EXPECT_THAT(output, HasSubstr("Row: 2 failed:\nItem CODE already exists\n")) << output;
  EXPECT_THAT(output, HasSubstr("Row: 3 succeeded:\n")) << output;
  EXPECT_THAT(output, HasSubstr("marked: row 2")) << output;
  // Rows 1 and 3 ran once, row 2 once mended: CODE, TAIL and PART, no error.
  ws::Table table = Data().ReadInfoTable("parcels");
  std::string names;
  for (const auto& item : table.Items()) names += item.name + " ";
  EXPECT_EQ(names, "ID NAME CODE TAIL PART ") << output;
}

}  // namespace
}  // namespace bkedit::testing


namespace bkedit::testing {
namespace {

// An INFO table "lots" and a coverage "lots" of one workspace are two
// datasets: the table tools lock the table where it is, so a WRITE lock held
// on the table (as Add from ASCII takes it) leaves Update IDs on the
// coverage free to run; and Join tables takes the table as Copy items does.
TEST_F(TablesSessionFaults, ATableAndACoverageOfOneNameAreTwoDatasets) {
  MakeCoverage("lots", Cover::Polygons);
  ws::Table lots;
  lots.AddItem({"ID", 4, 5, 'B', 0});
  varnell::testing::WriteTable(Data(), "lots", lots);
  WriteFile("lots.txt", "7\r\n");
  // The locks Add from ASCII takes for the table.
  StartTool("BkAddFromAscii", {"C:\\data\\lots"}, "frmAddFromAscii", [&](ui::Form& f) {
    auto& form = dynamic_cast<frmAddFromAscii&>(f);
    user_.SetText(form.txtAscii, "C:\\data\\lots.txt");
    user_.AnswerNextBox(ui::vbOK);  // the scripted engine adds nothing: the form says so
    user_.Click(form.cmdOK);
    if (form.IsLoaded()) user_.Click(form.cmdCancel);
  });
  ASSERT_EQ(jobs_.size(), 1u);
  ASSERT_TRUE(jobs_[0].locks.has_value());
  platform::host::DatasetLockService other(root_ / "locks");
  for (const std::string& line : *jobs_[0].locks) {
    const std::string path = line.substr(12, line.find(" SET ") - 12);  // "LOCKMANAGER <path> SET <type>"
    ASSERT_EQ(other.SetLock(path, platform::host::kLockWrite), platform::host::kLockHeld) << line;
  }
  auto [idedit, status] = Play("BkUpdateIDs", "C:\\data\\lots",
                               "print frmIDEdit.txtInCov\nanswer No\nclick frmIDEdit.cmdOK\nexpect frmIDEdit unloaded\n");
  EXPECT_EQ(status, 0) << idedit;
  // The one box is the run's success, offering its messages.
  EXPECT_THAT(idedit, HasSubstr("box \"Execution Complete\" [Yes/No]: Update IDs was successfully executed.")) << idedit;
  EXPECT_THAT(idedit, ::testing::Not(HasSubstr("box \"Benchkit"))) << idedit;

  auto [join, joinStatus] = Play("BkJoinTables", "C:\\data\\lots", "print frmJoinItems.txtInTable\nclick frmJoinItems.cmdCancel\n");
  EXPECT_EQ(joinStatus, 0) << join;
  EXPECT_THAT(join, HasSubstr("frmJoinItems.txtInTable:\nC:\\data\\lots\n")) << join;
  EXPECT_THAT(join, ::testing::Not(HasSubstr("is not an INFO table"))) << join;
}

}  // namespace
}  // namespace bkedit::testing

namespace bkedit::testing {
namespace {

// Redefine item shows a name typed in small letters in capitals and takes
// it: the focus moves on from the name box (Tab to the next box) as from any
// other, so the next entry goes into its own box and the item is defined as
// typed.
TEST_F(TablesSessionFaults, RedefineItemMovesOnFromANameTypedInSmallLetters) {
  auto [output, status] = Play("BkRedefineItem", "",
                               "type frmRedefineItems.txtInTab C:\\data\\parcels\n"
                               "key frmRedefineItems.txtInTab Enter\n"
                               "type frmRedefineItems.txtItemName jour\n"
                               "type frmRedefineItems.txtItemColumn 5\n"
                               "choose frmRedefineItems.cboItemType Date\n"
                               "print frmRedefineItems.txtItemName\nprint frmRedefineItems.txtItemColumn\n"
                               "click frmRedefineItems.cmdBatch\nprint frmRedefineItems.ctlBatch1\n"
                               "click frmRedefineItems.cmdCancel\nexpect frmRedefineItems unloaded\n");
  EXPECT_EQ(status, 0) << output;
  EXPECT_THAT(output, HasSubstr("frmRedefineItems.txtItemName:\nJOUR\nfrmRedefineItems.txtItemColumn:\n5\n")) << output;
  EXPECT_THAT(output, HasSubstr("1\tC:\\data\\parcels\t5;JOUR;8;10;D; \n")) << output;
  EXPECT_THAT(output, ::testing::Not(HasSubstr("box "))) << output;
}

// A damaged table (its head without the RECORDS line) is refused in the
// table box of Redefine item, with the reason the table manager gives; the
// box is emptied (View items has no table to show) and the form stays.
TEST_F(TablesSessionFaults, RedefineItemRefusesADamagedTableInItsBoxWithTheReason) {
  std::ofstream(root_ / "data" / "info" / "evts.tdf", std::ios::binary) << "INFO 1\nITEMS 1\nEID 4 5 B 0\n";
  auto [output, status] = Play("BkRedefineItem", "",
                               "type frmRedefineItems.txtInTab C:\\data\\evts\nanswer OK\n"
                               "key frmRedefineItems.txtInTab Enter\nexpect-box cannot be read\n"
                               "print frmRedefineItems.txtInTab\nexpect frmRedefineItems visible\n"
                               "click frmRedefineItems.cmdCancel\n");
  EXPECT_EQ(status, 0) << output;
  EXPECT_THAT(output, HasSubstr("Table C:\\data\\evts cannot be read: C:\\data\\info\\evts.tdf, line 4: missing RECORDS"))
      << output;
  EXPECT_THAT(output, HasSubstr("frmRedefineItems.txtInTab:\n\n")) << output;
  EXPECT_THAT(output, ::testing::Not(HasSubstr("An error occurred"))) << output;
}

// A text file's name is a file name: Add from ASCII takes one with letters
// beyond A to Z and the table manager adds its records.
TEST_F(TablesSessionFaults, AddFromAsciiTakesAFileNameWithLettersBeyondAToZ) {
  WriteFile("données.txt", "14,Ash Lane\r\n");
  auto [output, status] = Play("BkAddFromAscii", "C:\\data\\parcels",
                               "type frmAddFromAscii.txtAscii C:\\data\\données.txt\n"
                               "key frmAddFromAscii.txtAscii Enter\nclick frmAddFromAscii.cmdBatch\n"
                               "print frmAddFromAscii.ctlBatch1\nclick frmAddFromAscii.cmdOK\n"
                               "expect frmAddFromAscii unloaded\n");
  EXPECT_EQ(status, 0) << output;
  EXPECT_THAT(output, HasSubstr("1\tC:\\data\\parcels\tC:\\data\\données.txt\n")) << output;
  ws::Table parcels = Data().ReadInfoTable("parcels");
  ASSERT_EQ(parcels.Records().size(), 1u) << output;
  EXPECT_EQ(parcels.Shown(0, 1), "Ash Lane");
}

}  // namespace
}  // namespace bkedit::testing
