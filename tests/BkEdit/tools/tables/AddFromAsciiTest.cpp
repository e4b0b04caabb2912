// frmAddFromAscii through its tool class and the scripted engine: the Add
// from script, the write lock on the table, the text file checked against
// the table, paths that would split the script, and a run that added nothing.

#include "TablesTest.h"
#include "frmAddFromAscii.h"

namespace bkedit::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class AddFromAsciiTest : public TablesTest {
 protected:
  static frmAddFromAscii& AddFrom(ui::Form& f) { return dynamic_cast<frmAddFromAscii&>(f); }
};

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
            "expected.");
  EXPECT_THAT(Commands(), ElementsAre("workspace C:\\data", "tables "));
  EXPECT_THAT(Pushed(), ElementsAre("select parcels;Add from C:\\data\\parcels.txt;[unquote ' ']; quit"));
  ASSERT_EQ(jobs_.size(), 1u);
  EXPECT_EQ(jobs_[0].verb, "Add from");
  EXPECT_THAT(*jobs_[0].locks, ElementsAre("LOCKMANAGER C:\\data\\parcels SET WRITE"));
}

TEST_F(AddFromAsciiTest, FilesThatDoNotFitTheTableAreRefusedWithLineAndPosition) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"12,Oak\n12,45\n",
       "Line 2 of the file cannot be added.\r\nThe value at position 2 in C:\\data\\bad.txt is a number, but its item "
       "holds characters."},
      {"Oak,Street\n",
       "Line 1 of the file cannot be added.\r\nThe value at position 1 in C:\\data\\bad.txt is not a number, but its "
       "item is numeric."},
      {"12\n", "Line 1 of the file cannot be added.\r\nEach line of C:\\data\\bad.txt must hold 2 values, one for "
               "each item of the table."},
      {"12,Oak\n\n", "The file holds an empty line: it cannot be added."},
  };
  for (const Case& c : cases) {
    user_.ClearBoxes();
    WriteFile("bad.txt", c.text);
    StartTool("BkAddFromAscii", {"C:\\data\\parcels"}, "frmAddFromAscii", [&](ui::Form& f) {
      frmAddFromAscii& form = AddFrom(f);
      user_.SetText(form.txtAscii, "C:\\data\\bad.txt");
      user_.AnswerNextBox(ui::vbOK);
      user_.Focus(form.cmdGetAscii);
      EXPECT_EQ(form.txtAscii.Text(), "");
      EXPECT_EQ(form.ctlBatch1.GetCell(1, 2), "");
      user_.Click(form.cmdCancel);
    });
    ASSERT_EQ(user_.Boxes().size(), 1u) << c.text;
    EXPECT_EQ(user_.Boxes()[0].Prompt, c.message);
  }
  EXPECT_TRUE(jobs_.empty());
}

TEST_F(AddFromAsciiTest, APathThatWouldSplitTheScriptDoesNotRun) {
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

}  // namespace
}  // namespace bkedit::testing
