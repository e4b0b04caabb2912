// frmAddFromAscii through its tool class and the scripted engine: the Add
// from script, the write lock on the table, the text file checked against
// the table, paths that would split the script, and a run that added nothing.

#include "TablesTest.h"
#include "TestTables.h"
#include "frmAddFromAscii.h"

namespace bkedit::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The fixture only casts to the Add from form.
class AddFromAsciiTest : public TablesTest {
 protected:
  static frmAddFromAscii& AddFrom(ui::Form& f) { return dynamic_cast<frmAddFromAscii&>(f); }
};

// The engine answers without adding anything, so the table read back holds 0 of the 2 expected
// records. The box reports this, and the form stays for another try.
TEST_F(AddFromAsciiTest, TheScriptAddsFromTheFileAndARunThatAddedNothingIsNoSuccess) {
  // The scripted engine answers without adding a record: read back, the table says so.
  StartTool("BkAddFromAscii", {"C:\\data\\parcels"}, "frmAddFromAscii", [&](ui::Form& f) {
    frmAddFromAscii& form = AddFrom(f);
    EXPECT_EQ(form.txtINFO.Text(), "C:\\data\\parcels");
    user_.SetText(form.txtAscii, "C:\\data\\parcels.txt");
    user_.AnswerNextBox(ui::vbOK, "C:\\data\\parcels does not hold the records");
    user_.Click(form.cmdOK);
    EXPECT_TRUE(form.IsLoaded());
    user_.Click(form.cmdCancel);
  });
  ASSERT_EQ(user_.Boxes().size(), 1u);
  EXPECT_EQ(user_.Boxes()[0].Prompt,
            "C:\\data\\parcels does not hold the records that were to be added: it holds 0 records where 2 were "
            "expected. The first record missing from it starts on line 1 of C:\\data\\parcels.txt.");
  // Only the workspace and tables commands are sent as commands. The Add from work goes as the
  // pushed script below.
  EXPECT_THAT(Commands(), ElementsAre("workspace C:\\data", "tables "));
  // The script selects the table, adds from the file, answers with "[unquote ' ']" and quits. The
  // ";" separators are why a path holding one cannot run.
  EXPECT_THAT(Pushed(), ElementsAre("select parcels;Add from C:\\data\\parcels.txt;[unquote ' ']; quit"));
  ASSERT_EQ(jobs_.size(), 1u);
  EXPECT_EQ(jobs_[0].verb, "Add from");
  // The write lock is taken on the table inside the info folder, not on the workspace.
  EXPECT_THAT(*jobs_[0].locks, ElementsAre("LOCKMANAGER C:\\data\\info\\parcels SET WRITE"));
}

// A run that added some of the records: the box names the line of the file
// on which the first record the table does not hold starts (a blank line and
// a value over two lines come before it).
TEST_F(AddFromAsciiTest, ARunThatAddedSomeRecordsNamesTheLineOfTheFirstMissing) {
  WriteFile("more.txt", "\r\n12,Oak Street\r\n13,\"Elm\r\nRoad\"\r\n14,Ash Lane\r\n");
  // The table manager adds the first two records and stops without a word.
  afterTables_ = [this] {
    ws::Table parcels = Data().ReadInfoTable("parcels");
    for (const auto& [id, name] : {std::pair<const char*, const char*>{"12", "Oak Street"}, {"13", "Elm Road"}}) {
      const size_t r = parcels.AddRecord();
      parcels.SetValue(r, 0, id);
      parcels.SetValue(r, 1, name);
    }
    varnell::testing::WriteTable(Data(), "parcels", parcels);
  };
  StartTool("BkAddFromAscii", {"C:\\data\\parcels"}, "frmAddFromAscii", [&](ui::Form& f) {
    frmAddFromAscii& form = AddFrom(f);
    user_.SetText(form.txtAscii, "C:\\data\\more.txt");
    user_.AnswerNextBox(ui::vbOK, "does not hold the records");
    user_.Click(form.cmdOK);
    user_.Click(form.cmdCancel);
  });
  ASSERT_EQ(user_.Boxes().size(), 1u);
  EXPECT_EQ(user_.Boxes()[0].Prompt,
            "C:\\data\\parcels does not hold the records that were to be added: it holds 2 records where 3 were "
            "expected. The first record missing from it starts on line 5 of C:\\data\\more.txt.");
}

TEST_F(AddFromAsciiTest, FilesThatDoNotFitTheTableAreRefusedWithLineAndPosition) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"Oak,Street\n",
       "Line 1 of the file cannot be added.\r\nThe value at position 1 in C:\\data\\bad.txt is not a number, but its "
       "item is numeric."},
      {"12\n", "Line 1 of the file cannot be added.\r\nEach line of C:\\data\\bad.txt must hold 2 values, one for "
               "each item of the table."},
      {"12,Oak\n13,caf\xE9\n",
       "Line 2 of the file cannot be added.\r\nIt holds bytes that are not UTF-8 text."},
      {"8,\"unterminated\n", "Line 1 of the file cannot be added.\r\nA value in double quotes has no closing quote."},
      {"12,Oak\n123456789012345,Elm\n",
       "Line 2 of the file cannot be added.\r\nThe value at position 1 in C:\\data\\bad.txt is wider than its "
       "integer item, which holds 8 characters."},
  };
  // Each case clears the boxes and rewrites bad.txt, then expects exactly one box.
  for (const Case& c : cases) {
    user_.ClearBoxes();
    WriteFile("bad.txt", c.text);
    StartTool("BkAddFromAscii", {"C:\\data\\parcels"}, "frmAddFromAscii", [&](ui::Form& f) {
      frmAddFromAscii& form = AddFrom(f);
      user_.SetText(form.txtAscii, "C:\\data\\bad.txt");
      user_.AnswerNextBox(ui::vbOK);
      // Moving the focus off txtAscii runs the check. A refused file is cleared from both the box
      // and the grid cell.
      user_.Focus(form.cmdGetAscii);
      EXPECT_EQ(form.txtAscii.Text(), "");
      EXPECT_EQ(form.ctlBatch1.GetCell(1, ColumnAt(2)), "");
      user_.Click(form.cmdCancel);
    });
    ASSERT_EQ(user_.Boxes().size(), 1u) << c.text;
    EXPECT_EQ(user_.Boxes()[0].Prompt, c.message);
  }
  // No case starts a job.
  EXPECT_TRUE(jobs_.empty());
}

// The path checks speak of what was given: a text file, not a coverage's
// folders; a table's name, not an item name.
TEST_F(AddFromAsciiTest, PathChecksNameWhatWasGiven) {
  StartTool("BkAddFromAscii", {"C:\\data\\parcels"}, "frmAddFromAscii", [&](ui::Form& f) {
    frmAddFromAscii& form = AddFrom(f);
    user_.AnswerNextBox(ui::vbOK);
    user_.SetText(form.txtAscii, "C:\\data\\my parcels.txt");
    // Enter in the box runs the path check, and the path with a space is cleared.
    user_.Press(form.txtAscii, ui::vbKeyReturn);
    EXPECT_EQ(form.txtAscii.Text(), "");
    user_.Click(form.cmdCancel);
  });
  ASSERT_EQ(user_.Boxes().size(), 1u);
  EXPECT_EQ(user_.Boxes()[0].Prompt,
            "Invalid entry.\r\nThe path contains a space. Paths of datasets and files cannot contain spaces: rename "
            "the folder or file that holds one, or choose another.");
}

TEST_F(AddFromAsciiTest, APathThatWouldSplitTheScriptDoesNotRun) {
  // The file exists, so only the ";" in its name can stop the run. Nothing is pushed, and no
  // command is sent.
  WriteFile("a;quit;kill parcels.txt", "12,Oak\n");
  StartTool("BkAddFromAscii", {"C:\\data\\parcels"}, "frmAddFromAscii", [&](ui::Form& f) {
    frmAddFromAscii& form = AddFrom(f);
    user_.SetText(form.txtAscii, "C:\\data\\a;quit;kill parcels.txt");
    user_.AnswerNextBox(ui::vbOK);
    user_.Click(form.cmdOK);
    EXPECT_TRUE(form.IsLoaded());
    user_.Click(form.cmdCancel);
  });
  EXPECT_TRUE(jobs_.empty());
  EXPECT_TRUE(Commands().empty());
}

TEST_F(AddFromAsciiTest, DroppedFilesGoToTheTableAndTheTextFileFields) {
  StartTool("BkAddFromAscii", {}, "frmAddFromAscii", [&](ui::Form& f) {
    frmAddFromAscii& form = AddFrom(f);
    ui::DataObject table;
    table.AddFile("C:\\data\\parcels");
    // A table dropped on its field also fills grid column 1.
    user_.Drop(form.txtINFO, table);
    EXPECT_EQ(form.txtINFO.Text(), "C:\\data\\parcels");
    EXPECT_EQ(form.ctlBatch1.GetCell(1, ColumnAt(1)), "C:\\data\\parcels");
    // A dropped text file is checked against the table at once.
    WriteFile("short.txt", "12\r\n");
    ui::DataObject bad;
    bad.AddFile("C:\\data\\short.txt");
    user_.AnswerNextBox(ui::vbOK, "must hold 2 values");
    // The dropped file has one value where the table needs two, so it is refused at once and the
    // box is cleared.
    user_.Drop(form.txtAscii, bad);
    EXPECT_EQ(form.txtAscii.Text(), "");
    ui::DataObject good;
    good.AddFile("C:\\data\\parcels.txt");
    user_.Drop(form.txtAscii, good);
    EXPECT_EQ(form.txtAscii.Text(), "C:\\data\\parcels.txt");
    EXPECT_EQ(form.ctlBatch1.GetCell(1, ColumnAt(2)), "C:\\data\\parcels.txt");
    user_.Click(form.cmdCancel);
  });
  // Only the refused drop raised a box; the good file raised none.
  EXPECT_EQ(user_.Boxes().size(), 1u);
}

TEST_F(AddFromAsciiTest, ASelectedTableInAReadOnlyInfoFolderIsReportedAndOnlyTheFirstStays) {
  fs::create_directories(root_ / "data" / "ro");
  ws::Workspace::Create(root_ / "data" / "ro");
  ws::Table t;
  t.AddItem({"ID", 8, 8, 'I', 0});
  varnell::testing::WriteTable(ws::Workspace(root_ / "data" / "ro"), "a", t);
  varnell::testing::WriteTable(ws::Workspace(root_ / "data" / "ro"), "b", t);
  // Taking away owner write on info makes both tables in ro unwritable.
  fs::permissions(root_ / "data" / "ro" / "info", fs::perms::owner_write, fs::perm_options::remove);
  // Both boxes come while the selection is taken, before the form's handler runs, so they are
  // queued first.
  user_.AnswerNextBox(ui::vbOK, "C:\\data\\ro\\a");  // while the selection is taken
  user_.AnswerNextBox(ui::vbOK, "C:\\data\\ro\\b");
  StartTool("BkAddFromAscii", {"C:\\data\\ro\\a", "C:\\data\\ro\\b", "C:\\data\\parcels"}, "frmAddFromAscii",
            [&](ui::Form& f) {
              frmAddFromAscii& form = AddFrom(f);
              // Row 1 keeps a and row 2 holds parcels; b is not kept.
              EXPECT_EQ(form.ctlBatch1.GetCell(1, ColumnAt(1)), "C:\\data\\ro\\a");
              EXPECT_EQ(form.ctlBatch1.GetCell(2, ColumnAt(1)), "C:\\data\\parcels");
              EXPECT_EQ(form.ctlBatch1.RowCount(), 3);
              user_.Click(form.cmdCancel);
            });
  // Write access is restored before any ASSERT can return early, so the folder is never left
  // unwritable.
  fs::permissions(root_ / "data" / "ro" / "info", fs::perms::owner_write, fs::perm_options::add);
  ASSERT_EQ(user_.Boxes().size(), 2u);
  EXPECT_EQ(user_.Boxes()[0].Prompt, "You do not have WRITE access to C:\\data\\ro\\a.");
  EXPECT_EQ(user_.Boxes()[1].Prompt, "You do not have WRITE access to C:\\data\\ro\\b.");
}

}  // namespace
}  // namespace bkedit::testing
